// The registry's table against a copy of the registry's formats; BICs' countries against
// ISO 3166's list.
#include "Bic.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "RegistryFormats.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every country, every position: what the table lets stand there is what the registry, or
// the country's national format, says; and which of the two it is.
TEST(IbanRegistry, EveryPositionOfEveryCountryAsTheRegistryWritesIt) {
    std::set<std::string_view> seen;
    std::vector<std::pair<registry_formats::Format, bool>> formats;
    for (const auto& format : registry_formats::Formats) {
        formats.emplace_back(format, false);
    }
    for (const auto& format : registry_formats::NationalFormats) {
        formats.emplace_back(format, true);
    }
    for (const auto& [format, national] : formats) {
        SCOPED_TRACE(std::string(format.country));
        EXPECT_TRUE(seen.insert(format.country).second);
        const accounts::IbanCountry* country = accounts::FindIbanCountry(format.country);
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(country->code, format.country);
        EXPECT_EQ(country->national, national);
        const std::string positions = registry_formats::Positions(format.bban);
        ASSERT_EQ(country->bbanLength, positions.size());
        EXPECT_EQ(country->example.size(), 4 + positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            SCOPED_TRACE("position " + std::to_string(i + 5) + " de l'IBAN");
            const bool digit = positions[i] != 'a';
            const bool letter = positions[i] != 'n';
            EXPECT_EQ((country->allowed[i] & accounts::DigitKind) != 0, digit);
            EXPECT_EQ((country->allowed[i] & accounts::LetterKind) != 0, letter);
            EXPECT_EQ(((country->digitsAllowed >> i) & 1) != 0, digit);
        }
        EXPECT_EQ(country->digitsAllowed >> positions.size(), 0u);
    }
    EXPECT_EQ(seen.size(), accounts::IbanCountries().size());
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        EXPECT_EQ(seen.count(country.code), 1u) << country.code;
    }
}

// Every code from AA to ZZ: a country of the registry's table exactly when it is in it.
TEST(IbanRegistry, FindsItsCountriesAndNoOther) {
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (char second = 'A'; second <= 'Z'; ++second) {
            const std::string code{first, second};
            bool listed = false;
            for (const auto& format : registry_formats::Formats) {
                listed = listed || format.country == code;
            }
            for (const auto& format : registry_formats::NationalFormats) {
                listed = listed || format.country == code;
            }
            const accounts::IbanCountry* country = accounts::FindIbanCountry(code);
            EXPECT_EQ(country != nullptr, listed) << code;
            if (country != nullptr) {
                EXPECT_EQ(country->code, code);
            }
        }
    }
    for (const char* notCode : {"", "F", "FRA", "fr", "F1", "[A", "A@"}) {
        EXPECT_EQ(accounts::FindIbanCountry(notCode), nullptr) << notCode;
    }
}

// ISO 3166-1's codes (Debian's iso-codes), and XK, which banks use for Kosovo.
const std::string IsoCountries =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR "
    "BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ "
    "EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW "
    "GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY "
    "KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV "
    "MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY "
    "QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG "
    "TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM "
    "ZW";

// A BIC's country is one of them: each code is, and no other pair of letters, not even one
// that two neighbouring codes of a list would spell ("DA" in "AD AE").
TEST(Bic, CountryIsAnIso3166Code) {
    std::set<std::string> codes{"XK"};
    for (std::size_t i = 0; i + 2 <= IsoCountries.size(); i += 3) {
        codes.insert(IsoCountries.substr(i, 2));
    }
    ASSERT_EQ(codes.size(), 250u);
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (char second = 'A'; second <= 'Z'; ++second) {
            const std::string code{first, second};
            SCOPED_TRACE(code);
            const bool known = codes.count(code) == 1;
            for (const std::string& bic : {"BNPA" + code + "PP", "BNPA" + code + "PPXXX"}) {
                std::size_t position = 99;
                const std::string error(accounts::BicError(bic, position).View());
                EXPECT_EQ(position, 0u) << bic;
                if (known) {
                    EXPECT_EQ(error, "") << bic;
                } else {
                    EXPECT_EQ(error, " : pays « " + code + " » inconnu (ISO 3166)") << bic;
                }
            }
        }
    }
}

TEST(Bic, FormErrorsNamed) {
    const struct {
        const char* bic;
        const char* error;
        std::size_t position; // of the character the error names
    } cases[] = {
        {"BNPAFRPP", "", 0},
        {"DEUTDEFF500", "", 0},
        {"BNPAFRP", " : 7 caractères au lieu de 8 ou 11", 0},
        {"BNPAFRPPXX", " : 10 caractères au lieu de 8 ou 11", 0},
        {"BNPAFRPPXXXX", " : 12 caractères au lieu de 8 ou 11", 0},
        {"BNP1FRPP", ", position 4 : « 1 » au lieu d'une lettre (code de la banque)", 4},
        {"1NPAFRPP", ", position 1 : « 1 » au lieu d'une lettre (code de la banque)", 1},
        {"BNPAF1PP", ", position 6 : « 1 » au lieu d'une lettre (code du pays)", 6},
        {"BNPA1RPP", ", position 5 : « 1 » au lieu d'une lettre (code du pays)", 5},
        {"BNPAFR1P", "", 0}, // the location: letters or digits
        {"BNPAFR12345", "", 0},
    };
    for (const auto& c : cases) {
        std::size_t position = 99;
        EXPECT_EQ(accounts::BicError(c.bic, position).View(), c.error) << c.bic;
        EXPECT_EQ(position, c.position) << c.bic;
    }
}

} // namespace
