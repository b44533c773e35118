#include "EConvertError.h"
#include "FormatSettings.h"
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
    {"1,2340055000000000001", '.', "'1,234' n'est pas une valeur en virgule flottante correcte"},
    {"12 450055000000000001", ',', "'12 45' n'est pas une valeur en virgule flottante correcte"},
    // Named after the letter table, and only the first failing group.
    {"30 0a0000112345678901", ',', "'30 01' n'est pas une valeur en virgule flottante correcte"},
    {"30004000/112345678901", ',', "'000/1' n'est pas une valeur en virgule flottante correcte"},
    {"1234500550000000000/1", ',',
     "'000000000/1' n'est pas une valeur en virgule flottante correcte"},
    {"1234500550000000000/z", ',',
     "'000000000/9' n'est pas une valeur en virgule flottante correcte"},
    // Groups of spaces, a bare sign, a tab, a signed separator followed by a sign.
    {"     0000000000000000", ',', "'     ' n'est pas une valeur en virgule flottante correcte"},
    {"12345 -   00000000000", ',', "' -   ' n'est pas une valeur en virgule flottante correcte"},
    {"\t23450000000000000000", ',', "'\t2345' n'est pas une valeur en virgule flottante correcte"},
    {"- 1230000000000000000", ',', "'- 123' n'est pas une valeur en virgule flottante correcte"},
    {"1,2,30000000000000000", ',', "'1,2,3' n'est pas une valeur en virgule flottante correcte"},
    // A NUL would end the message: it is shown as its symbol.
    {std::string("3000\0"
                 "0000112345678901",
                 21),
     ',', "'3000␀' n'est pas une valeur en virgule flottante correcte"},
    // An accented letter is not converted and is named as typed.
    {"1234é0000000000000000", ',', "'1234é' n'est pas une valeur en virgule flottante correcte"},
    {"12345000001234567890é", ',',
     "'1234567890é' n'est pas une valeur en virgule flottante correcte"},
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

TEST(ComputeRibKey, RefusesMalformedUtf8) {
    const std::string texts[] = {
        "1234\xE9"
        "0000000000000000",                   // Latin-1 é
        "12345000001234567890\xC3",           // cut sequence at the very end
        "12345000001234567890\xC0\xAF",       // overlong
        "1234500000123456789\xED\xA0\x80",    // surrogate
        "123450000012345678\xF4\x90\x80\x80", // above U+10FFFF
        "12345000001234567890\x80",           // stray continuation byte
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)ComputeRibKey(text, ','), EAccountText);
    }
    try {
        (void)ComputeRibKey(texts[0], ',');
        ADD_FAILURE() << "no error";
    } catch (const EAccountText& e) {
        EXPECT_STREQ(e.what(), "Le numéro de compte n'est pas un texte UTF-8 valide "
                               "(octet 0xE9 à la position 5).");
    }
}

TEST(ComputeRibKey, CountsCharactersNotBytes) {
    // "€" is three bytes and one character: 21 characters, and the group fails by name.
    try {
        (void)ComputeRibKey("€2345000001234567890A", ',');
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'€2345' n'est pas une valeur en virgule flottante correcte");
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

struct ReadCase {
    std::string text;
    char separator;
    bool ok;
    long double value;
};

TEST(ReadNumber, FollowsTheGroupGrammar) {
    const ReadCase cases[] = {
        {"12345", ',', true, 12345.0L},
        {"  12 ", ',', true, 12.0L},
        {"+5", ',', true, 5.0L},
        {"-07", ',', true, -7.0L},
        {"1,25", ',', true, 1.25L},
        {",5", ',', true, 0.5L},
        {"5,", ',', true, 5.0L},
        {",", ',', true, 0.0L},
        {"  ,  ", ',', true, 0.0L},
        {"-,", ',', true, 0.0L},
        {"", ',', false, 0},
        {"   ", ',', false, 0},
        {"+", ',', false, 0},
        {"- ", ',', false, 0},
        {"- 1", ',', false, 0},
        {"1 2", ',', false, 0},
        {"1.5", ',', false, 0},
        {"1,5", '.', false, 0},
        {"\t1", ',', false, 0},
        {"1\t", ',', false, 0},
        {"++1", ',', false, 0},
        {"1e5", ',', false, 0},
        {std::string("1\0", 2), ',', false, 0},
        // Past 19 digits the whole number is built on in extended precision.
        {"1234567890123456789", ',', true, 1234567890123456789.0L},
        {"12345678901234567891", ',', true, 12345678901234567891.0L},
        {"123456789012345678901,5", ',', true, 1234567890123456789015.0L / 10.0L},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        long double value = -42.0L;
        ASSERT_EQ(rib_detail::ReadNumber(c.text, c.separator, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ReadNumber, DividesOnceByAnExactPowerOfTen) {
    long double value = 0;
    ASSERT_TRUE(rib_detail::ReadNumber("0,068", ',', value));
    EXPECT_EQ(value, 68.0L / 1000.0L);
    ASSERT_TRUE(rib_detail::ReadNumber("000000064,8", ',', value));
    EXPECT_EQ(value, 648.0L / 10.0L);
}

TEST(WriteNumber, UsesTheGeneralFormat) {
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {97.0L, "97"},
        {1.0L, "1"},
        {-2.0L, "-2"},
        {100.0L, "100"},
        {1.872L, "1,872"},
        {0.5L, "0,5"},
        {-0.25L, "-0,25"},
        {0.0001L, "0,0001"},
        {0.00001L, "1E-5"},
        {0.000123L, "0,000123"},
        {0.0000123L, "1,23E-5"},
        {1.0L / 3.0L, "0,333333333333333"},
        {2.0L / 3.0L, "0,666666666666667"},
        {96.99999999999999999L, "97"}, // carries up to a new first digit
        {9.9999999999999995L, "10"},
        {123456789012345.0L, "123456789012345"},
        {1234567890123456.0L, "1,23456789012346E15"},
        {1e16L, "1E16"},
        {0x1p-56L, "1,38777878078145E-17"},
        {0x1p-16000L, "3,3118402219455E-4817"},  // any finite value, however small
        {0x1p-16400L, "1,28254056667789E-4937"}, // subnormal
        {0.0L, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rib_detail::WriteNumber(c.value, ','), c.text);
    }
    EXPECT_EQ(rib_detail::WriteNumber(-1.5L, '.'), "-1.5");
}

// Significant digits and decimal point of a written number: 0.digits × 10^point.
struct Written {
    std::string digits;
    int point = 0;
    bool scientific = false;
};

Written ParseWritten(std::string text, char separator) {
    Written written;
    if (!text.empty() && text[0] == '-') {
        text.erase(0, 1);
    }
    const std::size_t e = text.find('E');
    if (e != std::string::npos) {
        written.scientific = true;
        written.digits = text.substr(0, e);
        std::erase(written.digits, separator);
        written.point = std::stoi(text.substr(e + 1)) + 1;
        return written;
    }
    const std::size_t at = text.find(separator);
    const std::string whole = text.substr(0, at);
    const std::string fraction = at == std::string::npos ? "" : text.substr(at + 1);
    if (whole == "0") {
        const std::size_t zeros = fraction.find_first_not_of('0');
        written.digits = fraction.substr(zeros);
        written.point = -static_cast<int>(zeros);
    } else {
        written.digits = whole + fraction;
        written.point = static_cast<int>(whole.size());
    }
    written.digits.erase(written.digits.find_last_not_of('0') + 1);
    return written;
}

// Random values over the range the key can take and far beyond: the digits written are those
// of the correctly rounded 18-digit form (from std::to_chars), cut to 15 with a 16th digit of
// 5 or more carrying up, and the layout follows the decimal point.
TEST(WriteNumber, AgreesWithCorrectlyRoundedDigitsOnManyValues) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> exponents(-150, 80);
    for (int n = 0; n < 200000; ++n) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        // Whole numbers, short fractions and full 64-bit significands alike.
        const int dropped = static_cast<int>(random() % 4) * 20;
        const long double value = std::ldexp(
            static_cast<long double>(significand >> dropped << dropped), exponents(random) - 63);

        char buffer[64];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
        ASSERT_EQ(result.ec, std::errc());
        const std::string reference(buffer, result.ptr); // d.ddddddddddddddddde±x
        std::string digits = reference.substr(0, 1) + reference.substr(2, 17);
        int point = std::stoi(reference.substr(20)) + 1;
        const bool up = digits[15] >= '5';
        digits.resize(15);
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') {
                digits[--i] = '0';
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
        digits.erase(digits.find_last_not_of('0') + 1);

        const std::string text = rib_detail::WriteNumber(value, ',');
        const Written written = ParseWritten(text, ',');
        ASSERT_EQ(written.digits, digits) << reference << " written " << text;
        ASSERT_EQ(written.point, point) << reference << " written " << text;
        ASSERT_EQ(written.scientific, point > 15 || point < -3) << text;
        ASSERT_EQ(rib_detail::WriteNumber(-value, ','), "-" + text);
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
    EXPECT_EQ(rib_detail::WriteNumber(1.5L, '.'), "1.5");
    long double value = 0;
    EXPECT_FALSE(rib_detail::ReadNumber("1,5", '.', value));
    std::setlocale(LC_ALL, "C");
}

} // namespace
