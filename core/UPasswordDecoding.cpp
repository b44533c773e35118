#include "UPasswordDecoding.h"

#include "AccountLayout.h"
#include "EConvertError.h"
#include "Extended.h"
#include "FormatSettings.h"
#include "NumberText.h"
#include "Utf8.h"

#include <array>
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
        std::uint64_t& group = groups[i < BranchStart ? 0 : i < AccountNumberStart ? 1 : 2];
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
