#include "UPasswordDecoding.h"

#include "EConvertError.h"
#include "FormatSettings.h"
#include "Utf8.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the key arithmetic needs the 80-bit extended long double (64-bit significand)");

namespace {

constexpr std::size_t AccountLength = 21;
constexpr std::size_t BankEnd = 5;    // characters 1 to 5: bank code
constexpr std::size_t BranchEnd = 10; // characters 6 to 10: branch code; the rest: account

constexpr char LetterToDigit(char c) noexcept {
    // clang-format off
    constexpr char digitOf[26] = {'1', '2', '3', '4', '5', '6', '7', '8', '9',  // A to I
                                  '1', '2', '3', '4', '5', '6', '7', '8', '9',  // J to R
                                       '2', '3', '4', '5', '6', '7', '8', '9'}; // S to Z
    // clang-format on
    if (c >= 'a' && c <= 'z') {
        return digitOf[c - 'a'];
    }
    if (c >= 'A' && c <= 'Z') {
        return digitOf[c - 'A'];
    }
    return c;
}

// Byte offsets of the character boundaries that cut the groups, once the text is known to be
// 21 characters of well-formed UTF-8.
struct GroupCuts {
    std::size_t branchStart;
    std::size_t accountStart;
};

[[noreturn]] void ThrowInvalidText(std::size_t badByteOffset, unsigned char badByte) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string message = "Le numéro de compte n'est pas un texte UTF-8 valide (octet 0x";
    message += hex[badByte >> 4];
    message += hex[badByte & 0xF];
    message += " à la position ";
    message += std::to_string(badByteOffset + 1);
    message += ").";
    throw EAccountText(message);
}

[[noreturn]] void ThrowWrongLength(std::size_t characters) {
    throw EAccountText("Le numéro de compte doit comporter exactement 21 caractères, et non " +
                       std::to_string(characters) + ".");
}

// Checks that the text is 21 characters of UTF-8 and finds where its groups begin. Reads the
// whole text once, however long, and never past its end.
GroupCuts CutGroups(std::string_view text) {
    GroupCuts cuts{};
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            ThrowInvalidText(i, static_cast<unsigned char>(text[i]));
        }
        if (characters == BankEnd) {
            cuts.branchStart = i;
        } else if (characters == BranchEnd) {
            cuts.accountStart = i;
        }
        ++characters;
        i += length;
    }
    if (characters != AccountLength) {
        ThrowWrongLength(characters);
    }
    return cuts;
}

// Digit value of each byte after the letter table, or -1; the shortcut for real accounts.
constexpr std::array<std::int8_t, 256> AlnumValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const char decoded = LetterToDigit(static_cast<char>(c));
        values[static_cast<std::size_t>(c)] = decoded >= '0' && decoded <= '9' && c < 0x80
                                                  ? static_cast<std::int8_t>(decoded - '0')
                                                  : std::int8_t{-1};
    }
    return values;
}();

// For 21 ASCII digits and letters every step of the extended arithmetic is exact, so whole
// numbers give the same key. False when the text is anything else.
bool TryWholeNumberKey(std::string_view text, std::string& key) {
    if (text.size() != AccountLength) {
        return false;
    }
    std::uint64_t groups[3] = {0, 0, 0};
    for (std::size_t i = 0; i < AccountLength; ++i) {
        const int digit = AlnumValues[static_cast<unsigned char>(text[i])];
        if (digit < 0) {
            return false;
        }
        std::uint64_t& group = groups[i < BankEnd ? 0 : i < BranchEnd ? 1 : 2];
        group = group * 10 + static_cast<std::uint64_t>(digit);
    }
    const std::uint64_t t1 = groups[0] * 8 % 97;
    const std::uint64_t t2 = 97 - groups[1] * 15 % 97;
    const std::uint64_t t3 = 97 - groups[2] * 3 % 97;
    std::uint64_t r = (t1 + t2 + t3) % 97;
    if (r == 0) {
        r = 97;
    }
    key.assign({static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)});
    return true;
}

// x − Int(x / 97) × 97, each operation rounded to extended.
long double Mod97(long double x) {
    const long double quotient = std::trunc(x / 97.0L);
    const long double multiple = quotient * 97.0L;
    return x - multiple;
}

long double ReadGroup(std::string_view group, char decimalSeparator) {
    long double value = 0;
    if (!rib_detail::ReadNumber(group, decimalSeparator, value)) {
        std::string message = "'";
        for (const char c : group) {
            // A message is a C string: a NUL would end it there, so it shows as its symbol.
            message += c == '\0' ? std::string_view("\u2400") : std::string_view(&c, 1);
        }
        message += "' n'est pas une valeur en virgule flottante correcte";
        throw EConvertError(message);
    }
    return value;
}

// Unsigned big integer, 32-bit limbs, least significant first: exact decimal digits of any
// finite extended value.
class BigNat {
public:
    BigNat(std::uint64_t value, std::size_t expectedLimbs) {
        limbs_.reserve(expectedLimbs);
        limbs_.push_back(static_cast<std::uint32_t>(value));
        limbs_.push_back(static_cast<std::uint32_t>(value >> 32));
        Trim();
    }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
    }

    void MultiplyByPowerOf5(int exponent) {
        constexpr std::uint32_t fivePow13 = 1220703125; // largest power of 5 below 2^32
        for (; exponent >= 13; exponent -= 13) {
            Multiply(fivePow13);
        }
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) {
            rest *= 5;
        }
        Multiply(rest);
    }

    void MultiplyByPowerOf2(int exponent) {
        for (; exponent >= 31; exponent -= 31) {
            Multiply(std::uint32_t{1} << 31);
        }
        Multiply(std::uint32_t{1} << exponent);
    }

    // Decimal digits, most significant first, no leading zero (the value is never zero
    // here). Uses the number up.
    [[nodiscard]] std::string TakeDigits() && {
        std::string digits((limbs_.size() + 1) * 10, '0'); // 9 digits a round, 2^32 < 10^10
        std::size_t end = digits.size();
        while (!limbs_.empty()) {
            std::uint64_t remainder = 0;
            for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
                const std::uint64_t current = (remainder << 32) | *it;
                *it = static_cast<std::uint32_t>(current / 1000000000);
                remainder = current % 1000000000;
            }
            Trim();
            for (int k = 0; k < 9; ++k) {
                digits[--end] = static_cast<char>('0' + remainder % 10);
                remainder /= 10;
            }
        }
        digits.erase(0, digits.find_first_not_of('0'));
        return digits;
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<std::uint32_t> limbs_;
};

// The first 19 significant digits of significand × 2^binaryExponent, in 128-bit arithmetic,
// for the common values: below 2^63, with at most 120 fraction bits. False for any other: the
// caller then takes every digit the long way.
bool SignificantDigitsOfSmallValue(std::uint64_t significand, int binaryExponent,
                                   std::string& digits, int& point, bool& sticky) {
    constexpr int maxFractionBits = 120; // a fraction times 10 still fits in 128 bits
    constexpr std::size_t wanted = 19;
    if (binaryExponent < -maxFractionBits || binaryExponent > 62) {
        return false;
    }
    const int fractionBits = binaryExponent < 0 ? -binaryExponent : 0;
    std::uint64_t whole = 0;
    if (binaryExponent >= 0) {
        if (significand > (std::numeric_limits<std::uint64_t>::max() >> 1) >> binaryExponent) {
            return false;
        }
        whole = significand << binaryExponent;
    } else if (fractionBits < 64) {
        whole = significand >> fractionBits;
    }
    const unsigned __int128 mask = (static_cast<unsigned __int128>(1) << fractionBits) - 1;
    unsigned __int128 fraction = significand & mask;
    digits.clear();
    point = 0;
    if (whole != 0) {
        digits = std::to_string(whole);
        point = static_cast<int>(digits.size());
    }
    while (fraction != 0 && digits.size() < wanted) {
        fraction *= 10;
        const auto digit = static_cast<char>('0' + static_cast<int>(fraction >> fractionBits));
        fraction &= mask;
        if (digits.empty() && digit == '0') {
            --point; // a leading zero of the fraction
        } else {
            digits += digit;
        }
    }
    sticky = fraction != 0;
    return true;
}

// Adds one unit at the last digit of a digit string; returns true when it carried out of the
// first digit (the string then reads 1 followed by zeros, one digit longer than before).
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    return true;
}

} // namespace

char DecodeLetter(char c) noexcept {
    return LetterToDigit(c);
}

std::string ComputeRibKey(std::string_view accountText) {
    return ComputeRibKey(accountText, DecimalSeparator());
}

std::string ComputeRibKey(std::string_view accountText, char decimalSeparator) {
    std::string key;
    if (TryWholeNumberKey(accountText, key)) {
        return key;
    }
    return rib_detail::ComputeRibKeyExtended(accountText, decimalSeparator);
}

namespace rib_detail {

std::string ComputeRibKeyExtended(std::string_view accountText, char decimalSeparator) {
    const GroupCuts cuts = CutGroups(accountText);

    // 21 characters of UTF-8 are at most 84 bytes: the working copy fits on the stack.
    std::array<char, AccountLength * 4> work{};
    for (std::size_t i = 0; i < accountText.size(); ++i) {
        work[i] = LetterToDigit(accountText[i]);
    }
    const std::string_view text(work.data(), accountText.size());
    const long double bank = ReadGroup(text.substr(0, cuts.branchStart), decimalSeparator);
    const long double branch = ReadGroup(
        text.substr(cuts.branchStart, cuts.accountStart - cuts.branchStart), decimalSeparator);
    const long double account = ReadGroup(text.substr(cuts.accountStart), decimalSeparator);

    const long double t1 = Mod97(bank * 8.0L);
    const long double t2 = 97.0L - Mod97(branch * 15.0L);
    const long double t3 = 97.0L - Mod97(account * 3.0L);
    const long double sum = (t1 + t2) + t3;
    long double r = Mod97(sum);
    if (r == 0.0L) { // negative zero included
        r = 97.0L;
    }
    std::string key = WriteNumber(r, decimalSeparator);
    if (key.size() == 1) {
        key.insert(key.begin(), '0');
    }
    return key;
}

bool ReadNumber(std::string_view text, char decimalSeparator, long double& value) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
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
    struct WholeNumber {
        std::uint64_t exact = 0;
        int count = 0;
        long double extended = 0;
        void Add(char digit) {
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
        }
        [[nodiscard]] long double Value() const {
            return count <= 19 ? static_cast<long double>(exact) : extended;
        }
    } whole;
    bool sawNumber = false;
    for (; i < n && isDigit(text[i]); ++i) {
        whole.Add(text[i]);
        sawNumber = true;
    }
    int fractionDigits = 0;
    if (i < n && text[i] == decimalSeparator) {
        sawNumber = true;
        for (++i; i < n && isDigit(text[i]); ++i) {
            whole.Add(text[i]);
            ++fractionDigits;
        }
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (!sawNumber || i != n) {
        return false;
    }
    long double digits = whole.Value();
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

    // value = significand × 2^binaryExponent exactly, the significand a 64-bit whole number:
    // read straight from the extended format (64-bit significand with its integer bit, then
    // 15 bits of exponent biased by 16383 and the sign).
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
                sizeof signAndExponent);
    const int biasedExponent = signAndExponent & 0x7FFF;
    int binaryExponent = (biasedExponent == 0 ? 1 : biasedExponent) - 16383 - 63;
    while ((significand & 1) == 0 && binaryExponent < 0) {
        significand >>= 1;
        ++binaryExponent;
    }

    std::string digits;
    int point = 0;       // value = 0.digits × 10^point
    bool sticky = false; // something other than zeros follows the digits
    if (!SignificantDigitsOfSmallValue(significand, binaryExponent, digits, point, sticky)) {
        // value = whole × 10^decimalShift exactly. The whole number needs 64 bits, and
        // log2(5) < 2.33 more for each power of 5 or 1 more for each power of 2.
        const auto shift =
            static_cast<std::size_t>(binaryExponent < 0 ? -binaryExponent : binaryExponent);
        BigNat whole(significand, 3 + (binaryExponent < 0 ? shift * 233 / 100 : shift) / 32);
        int decimalShift = 0;
        if (binaryExponent >= 0) {
            whole.MultiplyByPowerOf2(binaryExponent);
        } else {
            whole.MultiplyByPowerOf5(-binaryExponent);
            decimalShift = binaryExponent;
        }
        digits = std::move(whole).TakeDigits();
        point = static_cast<int>(digits.size()) + decimalShift;
    }

    // 18 significant digits, to nearest with ties to even.
    constexpr std::size_t firstRounding = 18;
    if (digits.size() > firstRounding) {
        const char next = digits[firstRounding];
        const bool beyondHalf =
            sticky || digits.find_first_not_of('0', firstRounding + 1) != std::string::npos;
        const bool odd = (digits[firstRounding - 1] - '0') % 2 == 1;
        digits.resize(firstRounding);
        if (next > '5' || (next == '5' && (beyondHalf || odd))) {
            point += IncrementDigits(digits) ? 1 : 0;
        }
    }
    // Then 15, a 16th digit of 5 or more carrying up.
    constexpr std::size_t precision = 15;
    if (digits.size() > precision) {
        const bool up = digits[precision] >= '5';
        digits.resize(precision);
        if (up) {
            point += IncrementDigits(digits) ? 1 : 0;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    const int count = static_cast<int>(digits.size());
    if (point > 15 || point < -3) {
        text += digits[0];
        if (count > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(point - 1);
    } else if (point >= 1) {
        if (count <= point) {
            text += digits;
            text.append(static_cast<std::size_t>(point - count), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(point));
            text += decimalSeparator;
            text.append(digits, static_cast<std::size_t>(point));
        }
    } else {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-point), '0');
        text += digits;
    }
    return text;
}

} // namespace rib_detail
