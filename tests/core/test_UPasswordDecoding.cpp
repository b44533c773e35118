#include "EConvertError.h"
#include "FormatSettings.h"
#include "FrenchTexts.h"
#include "NumberText.h"
#include "TextbookKey.h"
#include "UPasswordDecoding.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct KeyCase {
    std::string account;
    char separator;
    std::string key;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << '"' << c.account << "\" with '" << c.separator << "' gives \"" << c.key << '"';
}

const KeyCase keyCases[] = {
    {"000000000000000000000", ',', "97"},    // zero remainder becomes 97
    {"123450055000000000001", ',', "06"},    // one digit gets a leading 0
    {"300040000112345678901", ',', "73"},    // an ordinary account
    {"12345005500123456789A", ',', "97"},    // A counts as 1
    {"ABCDEFGHIJKLMNOPQRSTU", ',', "26"},    // the letter table
    {"abcdefghijklmnopqrstu", ',', "26"},    // lower case alike
    {"20041010050500013M026", ',', "06"},    // a published account with a letter
    {"  3450055000000000001", ',', "36"},    // spaces at the ends of a group
    {"-02230100000000000032", ',', "-2"},    // a sign; two characters get no 0
    {"1,2340055000000000001", ',', "1,872"}, // the separator, read and written
    {"1.2340055000000000001", '.', "1.872"},
    {"0,068000000000064,848", ',', "1,38777878078145E-17"}, // not quite zero, written out
    {"  ,  0055000000000001", ',', "89"}, // spaces round a lone separator read as zero
    {"+00010055000000000000", ',', "03"},
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheKeyText) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(ComputeRibKey(c.account, c.separator), c.key);
    EXPECT_EQ(rib_detail::ComputeRibKeyExtended(c.account, c.separator), c.key);
}

INSTANTIATE_TEST_SUITE_P(Accounts, KeyTable, testing::ValuesIn(keyCases));

TEST(ComputeRibKey, UsesTheCurrentDecimalSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(ComputeRibKey("1,2340055000000000001"), "1,872");
    SetDecimalSeparator('.');
    EXPECT_EQ(ComputeRibKey("1.2340055000000000001"), "1.872");
    EXPECT_THROW((void)ComputeRibKey("1,2340055000000000001"), EConvertError);
}

struct FailureCase {
    std::string account;
    char separator;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << '"' << c.account << "\" with '" << c.separator << '\'';
}

const FailureCase failureCases[] = {
    {"1,2340055000000000001", '.', ConversionMessage("1,234")},
    {"12 450055000000000001", ',', ConversionMessage("12 45")},
    // Named after the letter table, and only the first failing group.
    {"30 0a0000112345678901", ',', ConversionMessage("30 01")},
    {"30004000/112345678901", ',', ConversionMessage("000/1")},
    {"1234500550000000000/1", ',', ConversionMessage("000000000/1")},
    {"1234500550000000000/z", ',', ConversionMessage("000000000/9")},
    // Two or three groups fail: read bank, branch, account, the first is named.
    {"1/3452/3451234567890/", ',', ConversionMessage("1/345")},
    {"12345/23451234567890/", ',', ConversionMessage("/2345")},
    {"1/345123451234567890/", ',', ConversionMessage("1/345")},
    // Groups of spaces, a bare sign, a tab, a signed separator followed by a sign.
    {"     0000000000000000", ',', ConversionMessage("     ")},
    {"12345 -   00000000000", ',', ConversionMessage(" -   ")},
    {"\t23450000000000000000", ',', ConversionMessage("\t2345")},
    {"- 1230000000000000000", ',', ConversionMessage("- 123")},
    {"1,2,30000000000000000", ',', ConversionMessage("1,2,3")},
    // A NUL would end the message: it is shown as its symbol.
    {std::string("3000\0"
                 "0000112345678901",
                 21),
     ',', ConversionMessage("3000␀")},
    // An accented letter is not converted and is named as typed.
    {"1234é0000000000000000", ',', ConversionMessage("1234é")},
    {"12345000001234567890é", ',', ConversionMessage("1234567890é")},
};

class FailureTable : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTable, NamesTheFirstBadGroup) {
    const FailureCase& c = GetParam();
    try {
        (void)ComputeRibKey(c.account, c.separator);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, FailureTable, testing::ValuesIn(failureCases));

TEST(ComputeRibKey, RefusesTextsThatAreNot21Characters) {
    const std::string texts[] = {
        "",
        std::string(20, '1'),
        std::string(22, '1'),
        std::string(10000, '1'),
        "300040000112345678901 ",    // 21 visible and a space: 22
        "3000400001123456789é",      // 21 bytes but 20 characters
        std::string(21, '\0') + "1", // NULs are characters too
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        EXPECT_THROW((void)ComputeRibKey(text, ','), EAccountText);
    }
    try {
        (void)ComputeRibKey(std::string(20, '1'), ',');
        ADD_FAILURE() << "no error";
    } catch (const EAccountText& e) {
        EXPECT_STREQ(e.what(),
                     "Le numéro de compte doit comporter exactement 21 caractères, et non 20.");
    }
}

// Each text is 21 characters if its bad sequence were taken for one, so that only the
// decoder, never the length, can refuse it: the message names the first bad byte.
TEST(ComputeRibKey, RefusesMalformedUtf8) {
    const struct {
        std::string text;
        const char* byte;
        int position;
    } cases[] = {
        {"1234\xE9"
         "0000000000000000",
         "E9", 5}, // Latin-1 é
        {"1234\xC0\xAF"
         "0000000000000000",
         "C0", 5}, // overlong "/"
        {"1234\xC1\xBF"
         "0000000000000000",
         "C1", 5}, // overlong
        {"1234\xE0\x80\xAF"
         "0000000000000000",
         "E0", 5}, // overlong, three bytes
        {"1234\xE0\x9F\xBF"
         "0000000000000000",
         "E0", 5}, // overlong, three bytes
        {"1234\xF0\x80\x80\xAF"
         "0000000000000000",
         "F0", 5}, // overlong, four bytes
        {"1234\xF0\x8F\xBF\xBF"
         "0000000000000000",
         "F0", 5}, // overlong, four bytes
        {"1234\xED\xA0\x80"
         "0000000000000000",
         "ED", 5}, // a surrogate
        {"1234\xED\xBF\xBF"
         "0000000000000000",
         "ED", 5}, // a surrogate
        {"1234\xF4\x90\x80\x80"
         "0000000000000000",
         "F4", 5}, // above U+10FFFF
        {"1234\xF5\x80\x80\x80"
         "0000000000000000",
         "F5", 5}, // above U+10FFFF
        {"1234\xFF"
         "0000000000000000",
         "FF", 5},
        {"1234\xE2\x82"
         "0000000000000000",
         "E2", 5}, // cut before a digit
        {"1234\xF0\x9F\x98"
         "0000000000000000",
         "F0", 5},                              // cut
        {"12345000001234567890\xC3", "C3", 21}, // cut by the end of the text
        {"12345000001234567890\x80", "80", 21}, // a stray continuation byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)ComputeRibKey(c.text, ',');
            ADD_FAILURE() << "no error";
        } catch (const EAccountText& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Le numéro de compte n'est pas un texte UTF-8 valide (octet 0x") +
                          c.byte + " à la position " + std::to_string(c.position) + ").");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another error: " << e.what();
        }
    }
}

TEST(ComputeRibKey, CountsCharactersNotBytes) {
    // "€" is three bytes and one character: 21 characters, and the group fails by name.
    try {
        (void)ComputeRibKey("€2345000001234567890A", ',');
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.what(), ConversionMessage("€2345"));
    }
}

TEST(ComputeRibKey, LeavesTheCallersTextAlone) {
    const std::string account = "abcdefghijklmnopqrstu";
    const std::string copy = account;
    (void)ComputeRibKey(account, ',');
    (void)rib_detail::ComputeRibKeyExtended(account, ',');
    EXPECT_EQ(account, copy);
}

TEST(DecodeLetter, MapsEveryLetterByTheTableAndNothingElse) {
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string digits = "12345678912345678923456789";
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const auto at =
            upper.find(static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code));
        const char expected = at != std::string::npos ? digits[at] : c;
        EXPECT_EQ(DecodeLetter(c), expected) << "code " << code;
    }
}

// The whole-number shortcut against the extended path: every digit and letter of either case
// in every position, over accounts whose keys include 97 (a zero remainder).
TEST(ComputeRibKey, ShortcutGivesTheExtendedPathsKeyForEveryCharacterInEveryPosition) {
    const std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string bases[] = {"000000000000000000000", "12345005500123456789A",
                                 "300040000112345678901", "999999999999999999999"};
    int zeroRemainders = 0;
    for (const std::string& base : bases) {
        for (std::size_t position = 0; position < base.size(); ++position) {
            for (const char c : characters) {
                std::string account = base;
                account[position] = c;
                const int shortcut = rib_detail::KeyOfLettersAndDigits(account.data());
                const std::string key = ComputeRibKey(account, ',');
                ASSERT_EQ(key, rib_detail::ComputeRibKeyExtended(account, ',')) << account;
                ASSERT_EQ(std::stoi(key), shortcut) << account;
                zeroRemainders += shortcut == 97 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(zeroRemainders, 0);
    // Any other byte anywhere leaves the shortcut to the extended path.
    for (std::size_t position = 0; position < 21; ++position) {
        for (const char c :
             {' ', '/', ',', '-', '@', '[', '`', '{', '\0', '\x80', '\xC1', '\xFF'}) {
            std::string account = "300040000112345678901";
            account[position] = c;
            ASSERT_EQ(rib_detail::KeyOfLettersAndDigits(account.data()), -1) << position << c;
        }
    }
}

// Random accounts of digits and letters: the shortcut, the extended path and the textbook
// formula agree; case does not matter; a letter and its digit give the same key.
TEST(ComputeRibKey, AgreesWithTheTextbookFormulaOnManyAccounts) {
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int n = 0; n < 200000; ++n) {
        std::string account(21, '0');
        for (char& c : account) {
            // Mostly digits, as real accounts are, with letters and all-9/all-0 stretches.
            const int k = kind(random);
            c = k == 0 ? alphabet[pick(random)] : k == 1 ? '9' : alphabet[pick(random) % 10];
        }
        const std::string key = ComputeRibKey(account, ',');
        ASSERT_EQ(key, rib_detail::ComputeRibKeyExtended(account, ',')) << account;
        ASSERT_EQ(key, TextbookKey(account)) << account;

        std::string swapped = account;
        std::string digitsOnly = account;
        for (std::size_t i = 0; i < account.size(); ++i) {
            const char c = account[i];
            swapped[i] = c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c;
            digitsOnly[i] = DecodeLetter(c);
        }
        ASSERT_EQ(ComputeRibKey(swapped, ','), key) << swapped;
        ASSERT_EQ(rib_detail::ComputeRibKeyExtended(digitsOnly, '.'), key) << digitsOnly;
    }
}

// The number reading and writing ignore the C library's locale, which Qt sets from the
// environment. This test runs once as it is and once under LC_ALL=fr_FR.UTF-8.
TEST(ComputeRibKey, IgnoresTheProcessLocale) {
    // Under CTest's French run the locale must really be in force, or the test proves nothing.
    const char* expectedPoint = std::getenv("DORVAK_EXPECT_DECIMAL_POINT");
    if (std::setlocale(LC_ALL, "") == nullptr) {
        ASSERT_EQ(expectedPoint, nullptr) << "the French locale could not be set";
        GTEST_SKIP() << "the environment's locale is not installed";
    }
    if (expectedPoint != nullptr) {
        ASSERT_STREQ(std::localeconv()->decimal_point, expectedPoint);
    }
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(ComputeRibKey(c.account, c.separator), c.key);
    }
    EXPECT_EQ(rib_detail::WriteNumber(Extended::FromWhole(3) / Extended::FromWhole(2), '.'), "1.5");
    Extended value;
    EXPECT_FALSE(rib_detail::ReadNumber("1,5", '.', value));
    std::setlocale(LC_ALL, "C");
}

} // namespace
