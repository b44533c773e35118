#include "DecimalDigits.h"
#include "NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Exact values, and quotients of exact values rounded once: the correctly rounded extended
// value of a decimal fraction, as a literal would give it on x86.
Extended Whole(std::int64_t n) {
    const Extended magnitude = Extended::FromWhole(static_cast<std::uint64_t>(n < 0 ? -n : n));
    return n < 0 ? -magnitude : magnitude;
}

Extended Ratio(std::int64_t numerator, std::uint64_t denominator) {
    return Whole(numerator) / Extended::FromWhole(denominator);
}

Extended PowerOfTwo(int exponent) {
    return Extended::FromParts(false, 1, exponent);
}

struct ReadCase {
    std::string text;
    char separator;
    bool ok;
    Extended value;
};

TEST(ReadNumber, FollowsTheGroupGrammar) {
    const ReadCase cases[] = {
        {"12345", ',', true, Whole(12345)},
        {"  12 ", ',', true, Whole(12)},
        {"+5", ',', true, Whole(5)},
        {"-07", ',', true, Whole(-7)},
        {"1,25", ',', true, Ratio(5, 4)},
        {",5", ',', true, Ratio(1, 2)},
        {"5,", ',', true, Whole(5)},
        {",", ',', true, Whole(0)},
        {"  ,  ", ',', true, Whole(0)},
        {"-,", ',', true, -Whole(0)},
        {"", ',', false, {}},
        {"   ", ',', false, {}},
        {"+", ',', false, {}},
        {"- ", ',', false, {}},
        {"- 1", ',', false, {}},
        {"1 2", ',', false, {}},
        {"1.5", ',', false, {}},
        {"1,5", '.', false, {}},
        {"\t1", ',', false, {}},
        {"1\t", ',', false, {}},
        {"++1", ',', false, {}},
        {"1e5", ',', false, {}},
        {std::string("1\0", 2), ',', false, {}},
        // Past 19 digits the whole number is built on in extended precision.
        {"1234567890123456789", ',', true, Whole(1234567890123456789)},
        {"12345678901234567891", ',', true, Extended::FromWhole(12345678901234567891u)},
        // 1234567890123456789015 rounded to 64 bits, then divided by 10.
        {"123456789012345678901,5", ',', true,
         Extended::FromParts(false, 9645061641589506164u, 7) / Extended::FromWhole(10)},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        Extended value = Whole(-42);
        ASSERT_EQ(rib_detail::ReadNumber(c.text, c.separator, value), c.ok);
        if (c.ok) {
            EXPECT_TRUE(value == c.value) << rib_detail::WriteNumber(value, '.');
        }
    }
}

TEST(ReadNumber, DividesOnceByAnExactPowerOfTen) {
    Extended value;
    ASSERT_TRUE(rib_detail::ReadNumber("0,068", ',', value));
    EXPECT_TRUE(value == Ratio(68, 1000));
    ASSERT_TRUE(rib_detail::ReadNumber("000000064,8", ',', value));
    EXPECT_TRUE(value == Ratio(648, 10));
}

TEST(WriteNumber, UsesTheGeneralFormat) {
    const struct {
        Extended value;
        const char* text;
    } cases[] = {
        {Whole(97), "97"},
        {Whole(1), "1"},
        {Whole(-2), "-2"},
        {Whole(100), "100"},
        {Ratio(1872, 1000), "1,872"},
        {Ratio(1, 2), "0,5"},
        {Ratio(-1, 4), "-0,25"},
        {Ratio(1, 10000), "0,0001"},
        {Ratio(1, 100000), "1E-5"},
        {Ratio(123, 1000000), "0,000123"},
        {Ratio(123, 10000000), "1,23E-5"},
        {Ratio(1, 3), "0,333333333333333"},
        {Ratio(2, 3), "0,666666666666667"},
        {Extended::FromWhole(9699999999999999999u) / Extended::FromWhole(100000000000000000),
         "97"}, // carries up to a new first digit
        {Ratio(99999999999999995, 10000000000000000), "10"},
        {Whole(123456789012345), "123456789012345"},
        {Whole(1234567890123456), "1,23456789012346E15"},
        {Whole(10000000000000000), "1E16"},
        {PowerOfTwo(-56), "1,38777878078145E-17"},
        {PowerOfTwo(-16000), "3,3118402219455E-4817"},  // any finite value, however small
        {PowerOfTwo(-16400), "1,28254056667789E-4937"}, // subnormal
        {Whole(0), "0"},
        {-Whole(0), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rib_detail::WriteNumber(c.value, ','), c.text);
    }
    EXPECT_EQ(rib_detail::WriteNumber(Ratio(-3, 2), '.'), "-1.5");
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

// The first 18 significant digits of a value, correctly rounded, from the C library (which
// the program itself never calls for numbers), and the decimal point: 0.digits × 10^point.
Written ReferenceDigits(Extended value) {
    const long double exact =
        std::ldexp(static_cast<long double>(value.Significand()), value.Exponent());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", exact); // d.ddddddddddddddddde±x
    const std::string text = buffer;
    Written reference;
    reference.digits = text.substr(0, 1) + text.substr(2, 17);
    reference.point = std::stoi(text.substr(20)) + 1;
    return reference;
}

// What the number writing must show of the 18 digits: cut to 15, a 16th digit of 5 or more
// carrying up, trailing zeros dropped.
Written CutToFifteen(Written w) {
    const bool up = w.digits[15] >= '5';
    w.digits.resize(15);
    if (up) {
        std::size_t i = w.digits.size();
        while (i > 0 && w.digits[i - 1] == '9') {
            w.digits[--i] = '0';
        }
        if (i == 0) {
            w.digits.insert(w.digits.begin(), '1');
            w.digits.pop_back();
            ++w.point;
        } else {
            ++w.digits[i - 1];
        }
    }
    w.digits.erase(w.digits.find_last_not_of('0') + 1);
    w.scientific = w.point > 15 || w.point < -3;
    return w;
}

void ExpectWrittenAsReference(Extended value) {
    const std::string text = rib_detail::WriteNumber(value, ',');
    const Written written = ParseWritten(text, ',');
    const Written expected = CutToFifteen(ReferenceDigits(value));
    ASSERT_EQ(written.digits, expected.digits) << text;
    ASSERT_EQ(written.point, expected.point) << text;
    ASSERT_EQ(written.scientific, expected.scientific) << text;
    ASSERT_EQ(rib_detail::WriteNumber(-value, ','), "-" + text);
}

// Random significands across the whole exponent range of the extended format, subnormals,
// the range the key takes, and values that lie exactly halfway at the 18th digit (which
// round to even there before the cut to 15).
Extended SampleValue(std::mt19937_64& random, int n) {
    std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    int exponent = 0;
    switch (n % 4) {
    case 0: // anywhere in the format's range
        exponent = static_cast<int>(random() % 32766) - 16445;
        break;
    case 1: // subnormal
        significand >>= 1 + random() % 63;
        exponent = -16445;
        break;
    case 2: // around the key's values, whole numbers and short fractions among them
        significand = significand >> (random() % 4 * 20);
        exponent = static_cast<int>(random() % 230) - 213;
        break;
    default: // an 18-digit whole number and a half
        significand = (100000000000000000 + random() % 900000000000000000) * 2 + 1;
        exponent = -1;
        break;
    }
    return Extended::FromParts(false, significand, exponent);
}

TEST(WriteNumber, AgreesWithCorrectlyRoundedDigitsOnManyValues) {
    std::mt19937_64 random(3);
    for (int n = 0; n < 200000; ++n) {
        const Extended value = SampleValue(random, n);
        SCOPED_TRACE(testing::Message() << value.Significand() << " x 2^" << value.Exponent());
        ExpectWrittenAsReference(value);
    }
}

// The 18 digits themselves, before the cut to 15 hides most of their rounding: ties to even
// at the 18th digit, and a 5 in the 19th with more digits after it rounding up.
TEST(FirstDigits, AreTheCorrectlyRoundedDigitsOnManyValues) {
    std::mt19937_64 random(4);
    for (int n = 0; n < 100000; ++n) {
        const Extended value = SampleValue(random, n);
        if (value.IsZero()) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << value.Significand() << " x 2^" << value.Exponent());
        rib_detail::EighteenDigits digits{};
        int point = 0;
        rib_detail::FirstDigits(value, digits, point);
        const Written expected = ReferenceDigits(value);
        ASSERT_EQ(std::string(digits.data(), digits.size()), expected.digits);
        ASSERT_EQ(point, expected.point);
    }
}

// The digits are rounded twice, to 18 and then to 15: a value whose 16th to 19th digits are
// 4995 carries up at the 15th, where one rounding straight to 15 digits would not.
TEST(WriteNumber, RoundsToEighteenDigitsBeforeFifteen) {
    EXPECT_EQ(rib_detail::WriteNumber(Whole(1000000000000004995), ','), "1,00000000000001E18");
    EXPECT_EQ(rib_detail::WriteNumber(Whole(1000000000000004985), ','), "1E18"); // tie to even: 498
    EXPECT_EQ(rib_detail::WriteNumber(Whole(1000000000000004994), ','), "1E18");
}

} // namespace
