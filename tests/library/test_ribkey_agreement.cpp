// dorvak_check, dorvak_rib_key and dorvak_iban_from_rib give ribkey's answers byte for byte:
// each text of the shared file (answers.tsv, which holds the library's answers beside them)
// through the C interface, and the whole file's texts through ribkey;
// dorvak_examine says the same in either language, and takes apart what --details does.

#include "../ribkey/RibkeyRun.h"

#include <array>
#include <cstring>
#include <dorvak.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One case of the shared file: the text, and the library's answer in its columns' order.
struct Case {
    std::string text;
    std::vector<std::string> columns; // verdict, kind, reason, country, position, normal,
                                      // correction, message, message_en
};

std::string Unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash that ends the field has nothing to escape and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const char c = field[++i];
        text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return text;
}

// Reads the file in order, one case a line, leaving out the comments and the first line after
// them. The stream is not tested, so a file that cannot be opened gives an empty list, which the
// callers' size checks turn into a failure.
std::vector<Case> SharedCases() {
    std::ifstream file(DORVAK_ANSWERS, std::ios::binary);
    std::vector<Case> cases;
    bool named = false; // the column names' line, after the comments
    for (std::string line; std::getline(file, line);) {
        // exchange returns the old value, so the first line that is not a comment finds named
        // false and is skipped, and later ones pass. A comment never reaches the exchange. A text
        // that begins with # has to be written \# to be kept as a case.
        if (line.starts_with("#") || !std::exchange(named, true)) {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');) {
            // Unescaping comes after the split, so a tab written \t inside a text does not open a
            // new column.
            fields.push_back(Unescaped(field));
        }
        // getline gives no field after a final tab: "a", tab, "b", tab yields two fields, not
        // three. The resize restores the lost ones, to one text and nine columns, so the vectors
        // compared later have equal lengths.
        fields.resize(10); // empty last columns
        cases.push_back({fields[0], std::vector<std::string>(fields.begin() + 1, fields.end())});
    }
    return cases;
}

std::vector<std::string> SharedLines() {
    std::vector<std::string> lines;
    for (const Case& c : SharedCases()) {
        lines.push_back(c.text);
    }
    return lines;
}

// What one run of ribkey wrote, sorted by line. The two members count differently: the input line
// at index i has its answer at answers[i] without a header, but its error under i + 1.
struct RibkeySaid {
    std::vector<std::string> answers;          // standard output, line by line
    std::map<std::size_t, std::string> errors; // 1-based line, what follows "ligne N"
};

// Runs ribkey with the input as a file in memory, then splits its two outputs into lines.
RibkeySaid RunRibkey(const std::vector<std::string>& arguments, const std::string& input) {
    ribkey_test::MemoryFile in;
    in.Fill(input);
    const ribkey_test::Outcome outcome = ribkey_test::RunRibkeyOn(in.Fd(), arguments);
    RibkeySaid said;
    std::istringstream out(outcome.out);
    for (std::string line; std::getline(out, line);) {
        // Empty lines are kept, as a refused text has an empty answer and dropping it would shift
        // those after it.
        said.answers.push_back(line);
    }
    std::istringstream err(outcome.err);
    for (std::string line; std::getline(err, line);) {
        const std::string prefix = "ribkey : ligne ";
        // Lines of standard error without this prefix are ignored. From "ribkey : ligne 12,
        // position 3 : ..." stoul reads 12 and sets digits to 2, so what is stored under 12 begins
        // at the comma.
        if (line.starts_with(prefix)) {
            std::size_t digits = 0;
            const std::size_t number = std::stoul(line.substr(prefix.size()), &digits);
            said.errors[number] = line.substr(prefix.size() + digits);
        }
    }
    return said;
}

// What ribkey writes after "ligne N" for the library's message of an error.
std::string AfterLineNumber(const std::string& message) {
    // A message that starts with its position follows the number after a comma, as in "ligne 12,
    // position 3"; the others follow a spaced colon.
    return (message.starts_with("position ") ? ", " : " : ") + message;
}

// Holds the shared texts both one by one, for the library, and joined into one input, for ribkey.
// SetUp runs before each test, so none sees another's changes.
class Agreement : public testing::Test {
protected:
    void SetUp() override {
        lines = SharedLines();
        // A failure here keeps the test's body from running; without it, an empty list would let
        // the loops pass without comparing anything.
        ASSERT_GT(lines.size(), 40u);
        for (const std::string& line : lines) {
            // Each text must stay a single line of the input, since lines[i] is matched with
            // ribkey's line i + 1.
            input += line + "\n";
        }
    }

    // One line's answer from ribkey in `said` against the library's verdict and message,
    // with `valid` what ribkey writes for a right one.
    static void Compare(const RibkeySaid& said, std::size_t index, dorvak_verdict verdict,
                        const dorvak_result& result, const std::string& valid) {
        // An ASSERT leaves only Compare, so the caller's loop goes on to the next text.
        ASSERT_LT(index, said.answers.size());
        const auto error = said.errors.find(index + 1);
        // A refused text has an empty answer on standard output and its message on standard error.
        // For index 4, that is answers[4] and errors[5].
        if (verdict == DORVAK_INVALID) {
            EXPECT_EQ(said.answers[index], "");
            ASSERT_NE(error, said.errors.end());
            EXPECT_EQ(error->second, AfterLineNumber(result.message));
            return;
        }
        EXPECT_EQ(error, said.errors.end());
        // Correctable and doubtful texts are no errors for ribkey here: their message takes the
        // place of the answer on standard output.
        EXPECT_EQ(said.answers[index], verdict == DORVAK_VALID ? valid : result.message);
    }

    std::vector<std::string> lines;
    std::string input;
};

TEST_F(Agreement, Check) {
    const RibkeySaid said = RunRibkey({"--check"}, input);
    // Indexed by the verdict itself, so the enumeration's values have to run from 0 to 3.
    std::size_t verdicts[4] = {};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        dorvak_result result;
        const dorvak_verdict verdict = dorvak_check(lines[i].data(), lines[i].size(), &result);
        ++verdicts[verdict];
        Compare(said, i, verdict, result, "juste");
    }
    // The file holds every verdict.
    for (const std::size_t count : verdicts) {
        EXPECT_GT(count, 0u);
    }
}

// Without options ribkey answers a right text with its key, so key is passed as the valid answer.
TEST_F(Agreement, Key) {
    const RibkeySaid said = RunRibkey({}, input);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        dorvak_result result;
        char key[3];
        const dorvak_verdict verdict =
            dorvak_rib_key(lines[i].data(), lines[i].size(), key, &result);
        // key becomes a string whatever the verdict, so the library has to leave it
        // null-terminated even when it refuses the text.
        Compare(said, i, verdict, result, key);
    }
}

TEST_F(Agreement, Iban) {
    for (const char* country : {"FR", "MC", "NC"}) {
        SCOPED_TRACE(country);
        // ribkey runs once per country on the whole input, and the library gets the same country
        // for each text.
        const RibkeySaid said = RunRibkey({"--iban", "--electronique", "--pays", country}, input);
        std::size_t valid = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            dorvak_result result;
            char iban[DORVAK_IBAN_SIZE];
            const dorvak_verdict verdict =
                dorvak_iban_from_rib(lines[i].data(), lines[i].size(), country, iban, &result);
            valid += verdict == DORVAK_VALID ? 1 : 0;
            Compare(said, i, verdict, result, iban);
        }
        // Requires at least three IBANs for each country; otherwise agreement on refusals alone
        // would pass.
        EXPECT_GT(valid, 2u);
    }
}

// The shared file's answers are the library's, in both languages.
TEST(SharedFile, HoldsTheLibrarysAnswers) {
    const std::vector<Case> cases = SharedCases();
    ASSERT_GT(cases.size(), 60u);
    // Both tables are indexed by the library's values, so their order must follow the
    // enumerations; a kind of 0 is written as an empty column.
    static constexpr const char* Verdicts[] = {"VALID", "CORRECTABLE", "DOUBTFUL", "INVALID"};
    static constexpr const char* Kinds[] = {"", "RIB", "IBAN", "BIC"};
    std::set<std::string> reasons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dorvak_answer french{};
        french.size = sizeof french;
        dorvak_answer english{};
        english.size = sizeof english;
        const dorvak_verdict verdict =
            dorvak_examine(c.text.data(), c.text.size(), DORVAK_FRENCH, &french);
        dorvak_examine(c.text.data(), c.text.size(), DORVAK_ENGLISH, &english);
        // The order is that of the file's columns. Comparing whole vectors shows all nine values
        // when one differs.
        const std::vector<std::string> answer = {
            Verdicts[verdict],
            Kinds[french.kind],
            dorvak_reason_name(static_cast<dorvak_reason>(french.reason)),
            french.country,
            std::to_string(french.position),
            french.normal,
            french.correction,
            french.message,
            english.message};
        EXPECT_EQ(answer, c.columns);
        // Collected from the file's third column; the comparison above ties it to the library's
        // own reason.
        reasons.insert(c.columns[2]);
    }
    // Every reason a single text can have.
    EXPECT_EQ(reasons,
              (std::set<std::string>{"none", "character", "length", "not_identifier",
                                     "unknown_country", "format", "iban_check_digits",
                                     "national_check", "rib_key", "both_checks", "bic_country"}));
}

// The full answer in French is dorvak_check's; in English, the same answer but for its words.
TEST_F(Agreement, ExamineInBothLanguages) {
    // Counts the English messages that are not empty, so that the search for French words cannot
    // pass for want of text.
    std::size_t english = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        dorvak_result result;
        const dorvak_verdict verdict = dorvak_check(line.data(), line.size(), &result);
        dorvak_answer french{};
        french.size = sizeof french;
        ASSERT_EQ(dorvak_examine(line.data(), line.size(), DORVAK_FRENCH, &french), verdict);
        EXPECT_EQ(french.kind, result.kind);
        EXPECT_STREQ(french.country, result.country);
        EXPECT_STREQ(french.correction, result.correction);
        EXPECT_STREQ(french.message, result.message);
        // Valid, no reason and a filled normal form go together: each of the two lines fails if
        // one comes without the other.
        EXPECT_EQ(verdict == DORVAK_VALID, french.reason == DORVAK_REASON_NONE);
        EXPECT_EQ(verdict == DORVAK_VALID, french.normal[0] != '\0');
        dorvak_answer answer{};
        answer.size = sizeof answer;
        ASSERT_EQ(dorvak_examine(line.data(), line.size(), DORVAK_ENGLISH, &answer), verdict);
        EXPECT_EQ(answer.kind, french.kind);
        EXPECT_EQ(answer.reason, french.reason);
        EXPECT_STREQ(answer.country, french.country);
        EXPECT_STREQ(answer.correction, french.correction);
        EXPECT_STREQ(answer.normal, french.normal);
        EXPECT_EQ(answer.position, french.position);
        EXPECT_EQ(answer.offset, french.offset);
        const std::string message = answer.message;
        // Wording may differ between the languages, but a message must be present in both or in
        // neither.
        EXPECT_EQ(message.empty(), std::string(french.message).empty());
        // No French word left in it (the texts of the file are ASCII but for « é »).
        for (const char* word : {"«", "chiffre", "lettre", "au lieu", "vérifier", "corriger"}) {
            EXPECT_EQ(message.find(word), std::string::npos) << word << " : " << message;
        }
        english += message.empty() ? 0U : 1U;
    }
    EXPECT_GT(english, 20u);
}

// A row's identifiers checked together: dorvak_check_row answers as ribkey --csv --check
// answers the row of a list whose columns bear the names the library gives them.
TEST(Rows, AsRibkeyAnswersAList) {
    // RIB, its four parts, IBAN, BIC: no cell holds the separator.
    const std::vector<std::array<std::string, 7>> rows = {
        {"30004000011234567890173", "", "", "", "", "FR7630004000011234567890173", "BNPAFRPP"},
        {"", "30004", "1", "12345678901", "73", "", ""},
        {"", "30004", "00001", "12345678901", "73", "FR7730004000011234567890173", "DEUTDEFF"},
        {"30004000011234567890174", "", "", "", "", "DE89370400440532013000", ""},
        {"30004000011234567890173", "", "", "", "", "FR1420041010050500013M02606", ""},
        {"30004 00001 12345678901 73", "", "", "", "", "DE89 3704 0044 0532 0130 00", ""},
        {"", "", "", "", "", "DE89370400440532013000", "BNPAFRPP"},
        {"", "", "", "", "", "MC5830004000011234567890173", "BNPAFRPPXXX"},
        {"20041010050500013M02606", "30004", "00001", "12345678901", "73", "", ""},
        {"", "", "", "", "", "", "DEUTDEFF"},
        {"", "", "", "", "", "FR76 3000 4000 0112 3456 7890 17é", ""},
        {"", "30004", "00001", "12345678901", "7A", "", ""},
        {"", "3000A", "00001", "12345678901", "73", "", ""},
        {"", "30004", "", "12345678901", "73", "", ""},
        {"30004000011234567890173", "", "", "", "", "", "BNPA1RPP"},
        {"", "", "", "", "", "FR7630004000011234567890174", "BNPAFRPP"},
        {"3000400001123456789017", "", "", "", "", "BE69539007547034", "GEBABEBB"},
        {"", "", "", "", "", "FR7730004000011234567890173", "BNPAFRPP"},
    };
    // ribkey finds the columns by these names, and their order is that of the cells in rows.
    std::string input = "RIB;Code banque;Code guichet;Numéro de compte;Clé RIB;IBAN;BIC\n";
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            input += (i == 0 ? "" : ";") + row[i];
        }
        input += "\n";
    }
    const RibkeySaid said = RunRibkey({"--csv", "--check"}, input);
    // The header is answered too, so rows[r] is at answers[r + 1].
    ASSERT_EQ(said.answers.size(), rows.size() + 1);
    std::size_t verdicts[4] = {};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& cells = rows[r];
        SCOPED_TRACE(said.answers[r + 1]);
        dorvak_row row{};
        row.size = sizeof row;
        // The texts point into rows, which outlives the call; an empty cell is a text of length 0.
        const auto text = [&](std::size_t i) {
            return dorvak_text{cells[i].data(), cells[i].size()};
        };
        row.rib = text(0);
        // Cells 1 to 4 are the bank, branch, account number and key, in that order.
        for (std::size_t part = 0; part < 4; ++part) {
            row.rib_parts[part] = text(1 + part);
        }
        row.iban = text(5);
        row.bic = text(6);
        dorvak_answer answer{};
        answer.size = sizeof answer;
        const dorvak_verdict verdict = dorvak_check_row(&row, DORVAK_FRENCH, &answer);
        ++verdicts[verdict];
        const auto error = said.errors.find(r + 2); // the header is line 1
        if (verdict == DORVAK_VALID) {
            // A right row ends with an added cell, hence the test of the end only.
            EXPECT_TRUE(said.answers[r + 1].ends_with(";juste"));
            EXPECT_EQ(error, said.errors.end());
        } else {
            ASSERT_NE(error, said.errors.end());
            // In a list, every verdict but valid is reported on standard error, unlike what
            // Compare expects of single texts, and a spaced colon always comes first.
            EXPECT_EQ(error->second, " : " + std::string(answer.message));
            EXPECT_NE(answer.reason, DORVAK_REASON_NONE);
        }
        // In English, the same answer in other words.
        dorvak_answer english{};
        english.size = sizeof english;
        EXPECT_EQ(dorvak_check_row(&row, DORVAK_ENGLISH, &english), verdict);
        EXPECT_EQ(english.reason, answer.reason);
        EXPECT_STREQ(english.normal, answer.normal);
        EXPECT_STREQ(english.correction, answer.correction);
        for (const char* word : {"«", "vérifier", "corriger", "caractère", "pays"}) {
            EXPECT_EQ(std::string(english.message).find(word), std::string::npos)
                << english.message;
        }
    }
    for (const std::size_t count : verdicts) {
        // The rows must between them give each verdict, or a branch above could go untested; keep
        // this true when changing them.
        EXPECT_GT(count, 0u);
    }
}

// Every country's example taken apart by the library as ribkey --details writes it, with its
// bank where the country has a list.
TEST(Details, EveryCountrysExample) {
    std::string input;
    for (std::size_t i = 0; i < dorvak_country_count(); ++i) {
        input += dorvak_country_at(i)->example;
        input += "\n";
    }
    const RibkeySaid said = RunRibkey({"--details"}, input);
    ASSERT_EQ(said.answers.size(), dorvak_country_count() + 1); // and the header
    for (std::size_t i = 0; i < dorvak_country_count(); ++i) {
        const dorvak_country* country = dorvak_country_at(i);
        SCOPED_TRACE(country->example);
        dorvak_answer answer{};
        answer.size = sizeof answer;
        ASSERT_EQ(
            dorvak_examine(country->example, std::strlen(country->example), DORVAK_FRENCH, &answer),
            DORVAK_VALID);
        // Cuts a part out of answer.iban by its start and length; a length of 0 gives an empty
        // column. It reads answer by reference, so it is used only after dorvak_examine has filled
        // it.
        const auto part = [&](const dorvak_part& p) {
            return std::string(answer.iban + p.start, p.length);
        };
        dorvak_bank bank{};
        bank.size = sizeof bank;
        // The verdict is on the IBAN, not on the bank: it must be valid for a country without a
        // list as well.
        EXPECT_EQ(dorvak_find_bank(country->example, std::strlen(country->example), DORVAK_FRENCH,
                                   &bank, nullptr),
                  DORVAK_VALID);
        // Rebuilds ribkey's line, columns parted by tabs. The last is the bank's first BIC, read
        // only when there is one.
        const std::string fields = std::string(answer.country) + "\t" + part(answer.check_digits) +
                                   "\t" + part(answer.bank) + "\t" + part(answer.branch) + "\t" +
                                   part(answer.account) + "\t" + part(answer.key) + "\t" +
                                   bank.name + "\t" + (bank.bic_count > 0 ? bank.bics[0] : "");
        EXPECT_EQ(fields, said.answers[i + 1]);
        // Holds only while the examples are written without spaces, as the library gives the IBAN
        // back.
        EXPECT_STREQ(answer.iban, country->example);
    }
}

} // namespace
