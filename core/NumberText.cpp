#include "NumberText.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace rib_detail {

namespace {

constexpr bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Adds one unit at the last of `count` digits; true when it carried out of the first digit
// (the digits then read 1 followed by zeros).
bool IncrementDigits(char* digits, std::size_t count) noexcept {
    for (std::size_t i = count; i > 0; --i) {
        if (digits[i - 1] != '9') {
            ++digits[i - 1];
            return false;
        }
        digits[i - 1] = '0';
    }
    digits[0] = '1';
    return true;
}

} // namespace

bool ReadNumber(std::string_view text, char decimalSeparator, long double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // All the digits make one whole number, built as value × 10 + digit. Up to 19 digits every
    // step is exact, so those are gathered in 64 bits; any further digit is added in extended.
    std::uint64_t exact = 0;
    long double extended = 0;
    int count = 0;
    const auto add = [&](char digit) {
        const auto d = static_cast<std::uint64_t>(digit - '0');
        if (count < 19) {
            exact = exact * 10 + d;
        } else {
            if (count == 19) {
                extended = static_cast<long double>(exact);
            }
            extended = extended * 10.0L + static_cast<long double>(d);
        }
        ++count;
    };
    bool sawNumber = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        add(text[i]);
        sawNumber = true;
    }
    int fractionDigits = 0;
    if (i < n && text[i] == decimalSeparator) {
        sawNumber = true;
        for (++i; i < n && IsDigit(text[i]); ++i) {
            add(text[i]);
            ++fractionDigits;
        }
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (!sawNumber || i != n) {
        return false;
    }
    long double digits = count <= 19 ? static_cast<long double>(exact) : extended;
    if (fractionDigits > 0) {
        long double scale = 1.0L;
        for (int k = 0; k < fractionDigits; ++k) {
            scale *= 10.0L;
        }
        digits /= scale;
    }
    value = negative ? -digits : digits;
    return true;
}

std::string WriteNumber(long double value, char decimalSeparator) {
    if (value == 0.0L) {
        return "0";
    }
    std::string text;
    if (value < 0.0L) {
        text += '-';
        value = -value;
    }

    // The value's first 18 significant digits, correctly rounded (to nearest, ties to even),
    // as "d.ddddddddddddddddde±x".
    constexpr std::size_t firstRounding = 18;
    char buffer[48];
    const auto written = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                       std::chars_format::scientific, firstRounding - 1);
    std::array<char, firstRounding> digits{};
    std::size_t count = 0;
    const char* p = buffer;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (IsDigit(*p)) {
            digits[count++] = *p;
        }
    }
    ++p; // 'e'
    const bool negativeExponent = *p == '-';
    ++p; // the exponent's sign
    int exponent = 0;
    std::from_chars(p, written.ptr, exponent);
    int point = (negativeExponent ? -exponent : exponent) + 1; // value = 0.digits × 10^point

    // Then 15, a 16th digit of 5 or more carrying up.
    constexpr std::size_t precision = 15;
    const bool up = digits[precision] >= '5';
    count = precision;
    if (up && IncrementDigits(digits.data(), count)) {
        ++point;
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }

    const std::string_view significant(digits.data(), count);
    const auto whole = static_cast<std::size_t>(point);
    if (point > 15 || point < -3) {
        text += significant[0];
        if (count > 1) {
            text += decimalSeparator;
            text += significant.substr(1);
        }
        text += 'E';
        char exponentText[8];
        text.append(exponentText,
                    std::to_chars(std::begin(exponentText), std::end(exponentText), point - 1).ptr);
    } else if (point >= 1) {
        if (count <= whole) {
            text += significant;
            text.append(whole - count, '0');
        } else {
            text += significant.substr(0, whole);
            text += decimalSeparator;
            text += significant.substr(whole);
        }
    } else {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-point), '0');
        text += significant;
    }
    return text;
}

} // namespace rib_detail
