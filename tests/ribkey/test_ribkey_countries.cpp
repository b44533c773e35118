// ribkey --check on each national rule's worked examples and on every position of every
// country's format.
#include "Banks.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "NationalChecks.h"
#include "NationalExamples.h"
#include "RegistryFormats.h"
#include "RibkeyRun.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ribkey_test;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each worked example is right, written either way. Its national check characters made
// wrong under right IBAN check digits: those vouch for the account, and the national ones are
// made right. Its IBAN check digits made wrong: the national ones make them right where they
// cover the whole account, and leave it to verify where they do not.
TEST(RibkeyCountries, WorkedExamplesOfEveryNationalRule) {
    for (const auto& rule : national_examples::Rules()) {
        SCOPED_TRACE(std::string(rule.name));
        for (const auto& example : rule.examples) {
            SCOPED_TRACE(std::string(example.iban) + " (" + std::string(example.why) + ")");
            const std::string iban(example.iban);
            EXPECT_EQ(RunRibkey({"--check"}, iban + "\n" + Printed(iban, true) + "\n").out,
                      "juste\njuste\n");

            const accounts::IbanCountry* country = accounts::FindIbanCountry(iban.substr(0, 2));
            ASSERT_NE(country, nullptr);
            const std::size_t check =
                national_examples::CheckPositions(rule, country->bbanLength).back();
            std::string bban = iban.substr(4);
            bban[check] = national_examples::Other(bban[check]);
            const std::string wrongNational = IbanOf(bban, iban.substr(0, 2), false);
            // A digit of the account mistyped: neither check holds any more.
            std::string typo = iban;
            const std::size_t covered = 4 + (rule.covered.empty() ? 0 : rule.covered.front().first);
            std::size_t at = covered;
            while (typo[at] < '0' || typo[at] > '9') {
                ++at;
            }
            typo[at] = national_examples::Other(typo[at]);
            const Outcome typoAnswer = RunRibkey({"--check"}, typo + "\n");
            EXPECT_EQ(typoAnswer.out.rfind("à vérifier : ", 0), 0u)
                << typo << " : " << typoAnswer.out;
            EXPECT_EQ(typoAnswer.status, 1);

            std::string wrongIban = iban;
            wrongIban[3] = national_examples::Other(wrongIban[3]);
            if (wrongIban.substr(2, 2) < "02") {
                wrongIban[2] = '5';
            }
            for (const bool typed : {false, true}) {
                SCOPED_TRACE(typed ? "typed" : "electronic");
                const auto answer = [typed](const std::string& line) {
                    const Outcome outcome =
                        RunRibkey({"--check", "-e"}, (typed ? Printed(line, true) : line) + "\n");
                    EXPECT_EQ(outcome.status, 1);
                    return outcome.out;
                };
                EXPECT_EQ(answer(wrongNational), "à corriger : " + iban + "\n");
                const std::string out = answer(wrongIban);
                if (accounts::NationalCheckCoversAll(country->check)) {
                    EXPECT_EQ(out, "à corriger : " + iban + "\n");
                } else {
                    EXPECT_EQ(out.rfind("à vérifier : ", 0), 0u) << out;
                }
            }
        }
    }
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Every country's example taken apart, then built again from its parts: the same IBAN, with
// its national check characters given and left out for the rule to compute.
TEST(RibkeyCountries, TakenApartAndBuiltAgain) {
    std::string examples;
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        examples += Printed(country.example, examples.size() % 3 == 0) + "\n";
    }
    const Outcome details = RunRibkey({"--details"}, examples);
    EXPECT_EQ(details.status, 0) << details.err;
    const std::vector<std::string> lines = Lines(details.out);
    ASSERT_EQ(lines.size(), accounts::IbanCountries().size() + 1);
    EXPECT_EQ(lines[0], "Pays\tChiffres de contrôle\tCode banque\tCode guichet\tNuméro de "
                        "compte\tClé nationale\tBanque\tBIC");
    std::size_t row = 1;
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        SCOPED_TRACE(std::string(country.example));
        const std::vector<std::string> parts = Fields(lines[row++]);
        ASSERT_EQ(parts.size(), 8u) << lines[row - 1];
        const std::string example(country.example);
        EXPECT_EQ(parts[0], example.substr(0, 2));
        EXPECT_EQ(parts[1], example.substr(2, 2));
        EXPECT_EQ(parts[2].size(), country.bankLength);
        EXPECT_EQ(parts[3].size(), country.branchLength);
        EXPECT_FALSE(parts[4].empty());
        // Nothing lost, nothing twice: the parts make the BBAN.
        EXPECT_EQ(parts[2].size() + parts[3].size() + parts[4].size() + parts[5].size(),
                  country.bbanLength);
        // The bank where its country's list has the code: France's example is La Banque
        // Postale's; Monaco's code is not a bank's.
        const std::optional<accounts::Bank> bank = accounts::BankOfAccount(country.example);
        EXPECT_EQ(parts[6], bank ? bank->Name() : "");
        EXPECT_EQ(parts[7], bank ? bank->Bic() : "");
        if (country.code == "FR") {
            EXPECT_EQ(parts[6], "La Banque Postale");
        }
        const std::string code(country.code);
        const std::string withoutKey = parts[2] + " " + parts[3] + " " + parts[4];
        const Outcome built = RunRibkey({"--iban", "-e", "--pays", code}, withoutKey + "\n");
        EXPECT_EQ(built.out, example + "\n") << withoutKey << built.err;
        // The whole BBAN, its check characters given and checked.
        const Outcome whole = RunRibkey({"--iban", "-e", "--pays", code}, example.substr(4) + "\n");
        EXPECT_EQ(whole.out, example + "\n") << whole.err;
    }
}

// Where each rule keeps its check characters: apart as the national key, wherever they stand
// in the BBAN (after the branch in Albania and Spain, first in Italy, last in Belgium and
// France), so that no code or account begins or ends with them; kept inside what they check
// where they are part of it (Croatia).
TEST(RibkeyCountries, EachNationalKeyApart) {
    const struct {
        const char* iban;
        const char* parts;
    } rows[] = {
        {"AL47212110090000000235698741", "AL\t47\t212\t1100\t0000000235698741\t9\t\t"},
        {"ES9121000418450200051332", "ES\t91\t2100\t0418\t0200051332\t45\t\t"},
        {"IT60X0542811101000000123456", "IT\t60\t05428\t11101\t000000123456\tX\t\t"},
        {"BE68539007547034", "BE\t68\t539\t\t0075470\t34\t\t"},
        {"FR7630006000011234567890189",
         "FR\t76\t30006\t00001\t12345678901\t89\tCrédit Agricole S.A.\tAGRIFRPP"},
        {"HR1210010051863000160", "HR\t12\t1001005\t\t1863000160\t\t\t"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.iban);
        const Outcome outcome = RunRibkey({"--details", row.iban});
        EXPECT_EQ(Lines(outcome.out).back(), row.parts);
        EXPECT_EQ(outcome.status, 0);
    }
}

// --help names every country under the check it gets, a national format with its star, and
// none twice: what it says is the table.
TEST(RibkeyCountries, HelpListsEveryCountryByItsCheck) {
    const std::string help = RunRibkey({"--help"}).out;
    const std::size_t start = help.find("Pays des IBAN, par contrôle");
    ASSERT_NE(start, std::string::npos);
    const std::string section = help.substr(start, help.find("\n\n", start) - start);
    std::map<std::string, std::string> kindOf; // "AL" or "CM*" to its heading
    std::string heading;
    for (const std::string& line : Lines(section)) {
        std::string items = line;
        if (line.starts_with("  ") && !line.starts_with("    ")) {
            const std::size_t colon = line.find(" : ");
            ASSERT_NE(colon, std::string::npos) << line;
            heading = line.substr(2, colon - 2);
            items = line.substr(colon + 3);
        } else if (!line.starts_with("    ")) {
            continue; // the section's title
        }
        std::istringstream words(items);
        for (std::string word; words >> word;) {
            if (word.back() == ',') {
                word.pop_back();
            }
            EXPECT_TRUE(kindOf.emplace(word, heading).second) << word << " deux fois";
        }
    }
    EXPECT_EQ(kindOf.size(), accounts::IbanCountries().size());
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        const std::string listed = std::string(country.code) + (country.national ? "*" : "");
        const std::string expected = country.check == accounts::NationalCheck::RibKey ? "clé RIB"
                                     : country.check == accounts::NationalCheck::None
                                         ? "chiffres de contrôle de l'IBAN seuls"
                                         : "autres chiffres de contrôle nationaux";
        EXPECT_EQ(kindOf[listed], expected) << listed;
    }
    // Every line of the help fits an 80-column console: characters, not bytes.
    for (const std::string& line : Lines(help)) {
        const auto continuation = [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        };
        const auto columns =
            line.size() -
            static_cast<std::size_t>(std::count_if(line.begin(), line.end(), continuation));
        EXPECT_LE(columns, 79u) << line;
    }
}

// Lines of anything, close to accounts and not: taken apart and built in every country, each
// gets its line of output, at most one message, and no crash (the sanitizers watch).
TEST(RibkeyCountries, AnyLineTakenApartOrBuilt) {
    std::mt19937 random(37);
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcz -\t\xC2\xA0\xE9\x80";
    std::string input;
    for (int i = 0; i < 400; ++i) {
        const accounts::IbanCountry& country =
            accounts::IbanCountries()[random() % accounts::IbanCountries().size()];
        std::string line = random() % 2 == 0 ? std::string(country.example) : std::string();
        const std::size_t length = random() % 40;
        for (std::size_t j = 0; j < length; ++j) {
            const char c = alphabet[random() % alphabet.size()];
            if (line.empty() || random() % 3 == 0) {
                line += c;
            } else {
                line[random() % line.size()] = c;
            }
        }
        input += line + "\n";
    }
    const auto check = [&](const std::vector<std::string>& arguments, std::size_t header) {
        const Outcome outcome = RunRibkey(arguments, input);
        EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << outcome.status;
        EXPECT_EQ(Lines(outcome.out).size(), 400 + header);
        EXPECT_LE(Lines(outcome.err).size(), 401u);
    };
    check({"--details"}, 1);
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        SCOPED_TRACE(std::string(country.code));
        check({"--iban", "--pays", std::string(country.code)}, 0);
    }
}

// An account that no national check character can make right is never given one, though
// the IBAN's check digits hold, nor called right.
TEST(RibkeyCountries, NoCheckCharacterMadeUp) {
    for (const std::string_view iban : national_examples::Uncheckable) {
        SCOPED_TRACE(std::string(iban));
        const Outcome outcome =
            RunRibkey({"--check"}, std::string(iban) + "\n" + Printed(iban, true) + "\n");
        const std::string answer = "à vérifier : aucun chiffre de contrôle national ne peut "
                                   "convenir à ce compte, qui a donc une erreur\n";
        EXPECT_EQ(outcome.out, answer + answer);
        EXPECT_EQ(outcome.status, 1);
    }
}

// Every country's example with each BBAN position given a character of the other kind, its
// IBAN check digits made right for it: an error that names the position where the registry
// wants one kind, no error where it takes both.
TEST(RibkeyCountries, EveryPositionOfEveryFormat) {
    std::vector<registry_formats::Format> formats(std::begin(registry_formats::Formats),
                                                  std::end(registry_formats::Formats));
    formats.insert(formats.end(), std::begin(registry_formats::NationalFormats),
                   std::end(registry_formats::NationalFormats));
    for (const auto& format : formats) {
        SCOPED_TRACE(std::string(format.country));
        const accounts::IbanCountry* country = accounts::FindIbanCountry(format.country);
        ASSERT_NE(country, nullptr);
        const std::string positions = registry_formats::Positions(format.bban);
        const std::string example(country->example);
        ASSERT_EQ(example.size(), 4 + positions.size());
        std::string input;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            std::string bban = example.substr(4);
            const bool digit = bban[i] >= '0' && bban[i] <= '9';
            bban[i] = digit ? 'K' : '7';
            input += IbanOf(bban, format.country, false) + "\n";
        }
        const Outcome outcome = RunRibkey({"--check"}, input);
        const std::vector<std::string> out = Lines(outcome.out);
        ASSERT_EQ(out.size(), positions.size()) << outcome.out;
        std::string errors;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            SCOPED_TRACE("position " + std::to_string(i + 5) + " (" + positions[i] + ")");
            const bool refused = positions[i] != 'c';
            EXPECT_EQ(out[i].empty(), refused) << out[i];
            if (!refused) {
                continue;
            }
            const std::string line = "ribkey : ligne " + std::to_string(i + 1) + " : ";
            const std::size_t at = outcome.err.find(line);
            ASSERT_NE(at, std::string::npos) << outcome.err;
            const std::string error = outcome.err.substr(at, outcome.err.find('\n', at) - at);
            if (!IsRibCountry(format.country)) {
                EXPECT_NE(error.find(", position " + std::to_string(i + 5) + " : « "),
                          std::string::npos)
                    << error;
            }
            // A format outside the registry is named as such.
            EXPECT_EQ(error.find("format national hors registre ISO") != std::string::npos,
                      country->national)
                << error;
        }
    }
}

} // namespace
