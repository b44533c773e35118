#include "Iban.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

bool IsRibCountry(std::string_view country) noexcept {
    return std::find(RibCountries.begin(), RibCountries.end(), country) != RibCountries.end();
}

unsigned IbanRemainder(std::string_view text, unsigned remainder) noexcept {
    // The digits go into a 64-bit sum whole; the remainder is taken only when the next
    // character could overflow it, once in a dozen characters or so.
    std::uint64_t sum = remainder;
    for (const char c : text) {
        sum = c >= 'A' && c <= 'Z' ? sum * 100 + static_cast<unsigned>(c - 'A' + 10)
                                   : sum * 10 + static_cast<unsigned>(c - '0');
        if (sum >= std::uint64_t{1} << 56) {
            sum %= 97;
        }
    }
    return static_cast<unsigned>(sum % 97);
}

bool IbanCheckDigitsHold(std::string_view iban) noexcept {
    // The BBAN, then the country code and the check digits, leave 1 modulo 97; and the check
    // digits run from 02 to 98, so 00, 01 and 99, which leave the same remainders as 97, 98
    // and 02, are never right.
    if (iban.size() <= 4) {
        return false;
    }
    const std::string_view check = iban.substr(2, 2);
    return check >= "02" && check <= "98" &&
           IbanRemainder(iban.substr(0, 4), IbanRemainder(iban.substr(4))) == 1;
}

namespace {

// The number that eight ASCII digits write, the first the most significant; false when any
// of the bytes is not a digit.
bool EightDigits(const char* text, std::uint64_t& value) noexcept {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, text, 8);
    const std::uint64_t digits = chunk - 0x3030303030303030;
    if (((digits | (chunk + 0x4646464646464646)) & 0x8080808080808080) != 0) {
        return false;
    }
    // Little-endian lanes: pairs, then fours, then the eight, each step one multiplication.
    std::uint64_t v = digits;
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
    value = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFF;
    return true;
}

// The check digits of a BBAN (upper case) in a country: 98 − (BBAN, country code, "00",
// modulo 97). A BBAN of digits is read eight at a time. Otherwise each character weighs 10
// to the number of digits after it, so the sum needs no remainder on the way: letters (10 to
// 35) count two digits, and shift the weights of all that comes before them.
unsigned CheckDigitsOf(std::string_view bban, std::string_view country) noexcept {
    // The last six digits: the country's letters, 10 to 35 each, then "00".
    const bool letters = country.size() == 2 && country[0] >= 'A' && country[0] <= 'Z' &&
                         country[1] >= 'A' && country[1] <= 'Z';
    const unsigned tail = letters ? (static_cast<unsigned>(country[0] - 'A' + 10) * 100 +
                                     static_cast<unsigned>(country[1] - 'A' + 10)) *
                                        100 % 97
                                  : IbanRemainder("00", IbanRemainder(country));
    if constexpr (std::endian::native == std::endian::little) {
        // Up to seven digits first, whose number stays far below 2^64, then eights.
        std::uint64_t remainder = 0;
        std::size_t i = 0;
        for (; i < bban.size() % 8 && bban[i] >= '0' && bban[i] <= '9'; ++i) {
            remainder = remainder * 10 + static_cast<unsigned>(bban[i] - '0');
        }
        remainder %= 97;
        const bool digitsSoFar = i == bban.size() % 8;
        for (std::uint64_t value = 0;
             digitsSoFar && i + 8 <= bban.size() && EightDigits(bban.data() + i, value); i += 8) {
            remainder = (remainder * 100'000'000 + value) % 97;
        }
        if (i == bban.size()) {
            return 98 - static_cast<unsigned>((remainder * IbanPowersOfTen[6] + tail) % 97);
        }
    }
    unsigned sum = tail;
    unsigned digitsAfter = 6;
    for (std::size_t i = bban.size(); i-- > 0;) {
        const char c = bban[i];
        const bool letter = c >= 'A' && c <= 'Z';
        const auto value = static_cast<unsigned>(letter ? c - 'A' + 10 : c - '0');
        sum += value * IbanPowersOfTen[digitsAfter];
        digitsAfter += letter ? 2 : 1;
    }
    return 98 - sum % 97;
}

} // namespace

std::size_t WriteIban(std::string_view bban, std::string_view country, bool grouped,
                      char* out) noexcept {
    constexpr std::size_t MaxLength = 34; // the longest IBAN of the registry
    const unsigned check = CheckDigitsOf(bban, country);
    const std::size_t length = std::min(4 + bban.size(), MaxLength);
    char plain[MaxLength] = {};
    country.copy(plain, 2);
    plain[2] = static_cast<char>('0' + check / 10);
    plain[3] = static_cast<char>('0' + check % 10);
    bban.copy(plain + 4, length - 4);
    if (!grouped) {
        std::memcpy(out, plain, length);
        return length;
    }
    // Groups of four, a space after each but the last, written where they go.
    std::size_t written = 0;
    std::size_t i = 0;
    for (; i + 4 < length; i += 4) {
        std::memcpy(out + written, plain + i, 4);
        out[written + 4] = ' ';
        written += 5;
    }
    for (; i < length; ++i) {
        out[written++] = plain[i];
    }
    return written;
}

void AppendIban(std::string_view bban, std::string_view country, bool grouped, std::string& out) {
    char iban[MaxGroupedIbanLength];
    out.append(iban, WriteIban(bban, country, grouped, iban));
}

std::string IbanOf(std::string_view bban, std::string_view country, bool grouped) {
    std::string iban;
    AppendIban(bban, country, grouped, iban);
    return iban;
}
