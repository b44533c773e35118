#include "UPasswordDecoding.h"

#include "AccountLayout.h"
#include "EConvertError.h"
#include "Extended.h"
#include "FormatSettings.h"
#include "NumberText.h"
#include "Utf8.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>
#include <cstdint>

namespace {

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
    std::string message = "Le numéro de compte n'est pas un texte UTF-8 valide (octet 0x";
    message += HexByte(badByte);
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
        if (characters == BranchStart) {
            cuts.branchStart = i;
        } else if (characters == AccountNumberStart) {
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

// The weight of each position in the textbook key, 97 − ((89 × bank + 15 × branch + 3 ×
// account) mod 97): the factor of its group times its place value, modulo 97.
constexpr std::array<std::int16_t, AccountLength> PositionWeights = [] {
    std::array<std::int16_t, AccountLength> weights{};
    int placeValue = 1;
    for (std::size_t i = AccountLength; i-- > 0;) {
        if (i == AccountNumberStart - 1 || i == BranchStart - 1) {
            placeValue = 1; // the last digit of the group before
        }
        const int factor = i < BranchStart ? 89 : i < AccountNumberStart ? 15 : 3;
        weights[i] = static_cast<std::int16_t>(factor * placeValue % 97);
        placeValue = placeValue * 10 % 97;
    }
    return weights;
}();

#if defined(__SSE2__)

// Digit values of 16 bytes by the letter table, and where they are digits or letters.
__m128i DecodeSixteen(__m128i bytes, __m128i& valid) noexcept {
    const __m128i digit = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                          _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    // Letters of either case: A to I are 1 to 9, J to R again, S to Z 2 to 9.
    const __m128i upper = _mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xDF)));
    const __m128i isLetter = _mm_and_si128(_mm_cmpgt_epi8(upper, _mm_set1_epi8('A' - 1)),
                                           _mm_cmplt_epi8(upper, _mm_set1_epi8('Z' + 1)));
    const __m128i index = _mm_sub_epi8(upper, _mm_set1_epi8('A'));
    __m128i letter = _mm_add_epi8(index, _mm_set1_epi8(1));
    letter = _mm_sub_epi8(letter,
                          _mm_and_si128(_mm_cmpgt_epi8(index, _mm_set1_epi8(8)), _mm_set1_epi8(9)));
    letter = _mm_sub_epi8(
        letter, _mm_and_si128(_mm_cmpgt_epi8(index, _mm_set1_epi8(17)), _mm_set1_epi8(8)));
    valid = _mm_or_si128(isDigit, isLetter);
    return _mm_or_si128(_mm_and_si128(isDigit, digit), _mm_and_si128(isLetter, letter));
}

// Weights of positions 0 to 15, and of 13 to 20 for the second load, which starts at
// position 5 (positions it shares with the first weigh nothing there).
alignas(16) constexpr std::array<std::int16_t, 24> LoadWeights = [] {
    std::array<std::int16_t, 24> weights{};
    for (std::size_t i = 0; i < 16; ++i) {
        weights[i] = PositionWeights[i];
    }
    for (std::size_t i = 16; i < AccountLength; ++i) {
        weights[16 + (i - 13)] = PositionWeights[i]; // lane i − 5 of the second load
    }
    return weights;
}();

#else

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

#endif

} // namespace

namespace rib_detail {

int KeyOfLettersAndDigits(const char* text) noexcept {
    // For 21 ASCII digits and letters every step of the extended arithmetic is exact, so the
    // sum of weighted digits gives the same key; one remainder at the end.
#if defined(__SSE2__)
    // Two overlapping loads of 16 bytes cover the 21, and read nothing past them.
    const __m128i firstBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i secondBytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + AccountLength - 16));
    // Most accounts are digits alone: their values are the bytes less '0', 0 to 9. Only a
    // load that holds something else is read by the letter table. The second load's first
    // eleven lanes are the first's positions again, and weigh nothing there.
    const __m128i nine = _mm_set1_epi8(9);
    __m128i first = _mm_sub_epi8(firstBytes, _mm_set1_epi8('0'));
    __m128i second = _mm_sub_epi8(secondBytes, _mm_set1_epi8('0'));
    constexpr int SecondOwn = 0xF800;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(first, nine), first)) != 0xFFFF) {
        __m128i valid;
        first = DecodeSixteen(firstBytes, valid);
        if (_mm_movemask_epi8(valid) != 0xFFFF) {
            return -1;
        }
    }
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(second, nine), second)) & SecondOwn) !=
        SecondOwn) {
        __m128i valid;
        second = DecodeSixteen(secondBytes, valid);
        if ((_mm_movemask_epi8(valid) & SecondOwn) != SecondOwn) {
            return -1;
        }
    }
    const __m128i zero = _mm_setzero_si128();
    const auto* weights = reinterpret_cast<const __m128i*>(LoadWeights.data());
    __m128i sums = _mm_madd_epi16(_mm_unpacklo_epi8(first, zero), _mm_load_si128(weights));
    sums = _mm_add_epi32(
        sums, _mm_madd_epi16(_mm_unpackhi_epi8(first, zero), _mm_load_si128(weights + 1)));
    sums = _mm_add_epi32(
        sums, _mm_madd_epi16(_mm_unpackhi_epi8(second, zero), _mm_load_si128(weights + 2)));
    sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0x4E));
    sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0xB1));
    const int sum = _mm_cvtsi128_si32(sums);
#else
    int sum = 0;
    int invalid = 0;
    for (std::size_t i = 0; i < AccountLength; ++i) {
        const int digit = AlnumValues[static_cast<unsigned char>(text[i])];
        invalid |= digit; // negative once any byte is no digit or letter
        sum += digit * PositionWeights[i];
    }
    if (invalid < 0) {
        return -1;
    }
#endif
    return 97 - sum % 97;
}

} // namespace rib_detail

namespace {

const Extended Ninety7 = Extended::FromWhole(97);

// x − Int(x / 97) × 97, each operation rounded to extended.
Extended Mod97(Extended x) {
    const Extended quotient = (x / Ninety7).Trunc();
    const Extended multiple = quotient * Ninety7;
    return x - multiple;
}

Extended ReadGroup(std::string_view group, char decimalSeparator) {
    Extended value;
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

} // namespace

char DecodeLetter(char c) noexcept {
    return LetterToDigit(c);
}

std::string ComputeRibKey(std::string_view accountText) {
    return ComputeRibKey(accountText, DecimalSeparator());
}

std::string ComputeRibKey(std::string_view accountText, char decimalSeparator) {
    if (accountText.size() == AccountLength) {
        const int key = rib_detail::KeyOfLettersAndDigits(accountText.data());
        if (key > 0) {
            return {static_cast<char>('0' + key / 10), static_cast<char>('0' + key % 10)};
        }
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
    const Extended bank = ReadGroup(text.substr(0, cuts.branchStart), decimalSeparator);
    const Extended branch = ReadGroup(
        text.substr(cuts.branchStart, cuts.accountStart - cuts.branchStart), decimalSeparator);
    const Extended account = ReadGroup(text.substr(cuts.accountStart), decimalSeparator);

    const Extended t1 = Mod97(bank * Extended::FromWhole(8));
    const Extended t2 = Ninety7 - Mod97(branch * Extended::FromWhole(15));
    const Extended t3 = Ninety7 - Mod97(account * Extended::FromWhole(3));
    const Extended sum = (t1 + t2) + t3;
    Extended r = Mod97(sum);
    if (r.IsZero()) { // negative zero included
        r = Ninety7;
    }
    std::string key = WriteNumber(r, decimalSeparator);
    if (key.size() == 1) {
        key.insert(key.begin(), '0');
    }
    return key;
}

} // namespace rib_detail
