#include "NumberText.h"

#include "DecimalDigits.h"

#include <algorithm>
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

using Digits = EighteenDigits;

// A whole number below 10^18 has all its digits, exactly, from the integer writing, padded
// with zeros to 18. False for any other value.
bool WholeDigits(Extended value, Digits& digits, int& point) noexcept {
    const int exponent = value.Exponent();
    if (exponent > 0 || exponent <= -64 ||
        (value.Significand() & ((std::uint64_t{1} << -exponent) - 1)) != 0) {
        return false;
    }
    const std::uint64_t whole = value.Significand() >> -exponent;
    if (whole >= 1000000000000000000) {
        return false;
    }
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), whole);
    point = static_cast<int>(written.ptr - digits.data());
    std::fill(written.ptr, digits.data() + digits.size(), '0');
    return true;
}

} // namespace

bool ReadNumber(std::string_view text, char decimalSeparator, Extended& value) {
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
    const Extended ten = Extended::FromWhole(10);
    std::uint64_t exact = 0;
    Extended extended;
    int count = 0;
    const auto add = [&](char digit) {
        const auto d = static_cast<std::uint64_t>(digit - '0');
        if (count < 19) {
            exact = exact * 10 + d;
        } else {
            if (count == 19) {
                extended = Extended::FromWhole(exact);
            }
            extended = extended * ten + Extended::FromWhole(d);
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
    Extended digits = count <= 19 ? Extended::FromWhole(exact) : extended;
    if (fractionDigits > 0) {
        Extended scale = Extended::FromWhole(1);
        for (int k = 0; k < fractionDigits; ++k) {
            scale = scale * ten;
        }
        digits = digits / scale;
    }
    value = negative ? -digits : digits;
    return true;
}

std::string WriteNumber(Extended value, char decimalSeparator) {
    if (value.IsZero()) {
        return "0";
    }
    std::string text;
    if (value.IsNegative()) {
        text += '-';
        value = -value;
    }

    Digits digits{};
    int point = 0; // value = 0.digits × 10^point
    if (!WholeDigits(value, digits, point)) {
        FirstDigits(value, digits, point);
    }

    // Cut to 15, a 16th digit of 5 or more carrying up.
    constexpr std::size_t precision = 15;
    const bool up = digits[precision] >= '5';
    std::size_t count = precision;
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
