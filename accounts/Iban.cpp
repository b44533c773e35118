#include "Iban.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// 10^e modulo 97, for e up to the digits of the longest IBAN (34) with every BBAN character
// a letter counted as two digits.
constexpr std::array<unsigned, 72> PowersOfTen = [] {
    std::array<unsigned, 72> powers{};
    unsigned power = 1;
    for (unsigned& p : powers) {
        p = power;
        power = power * 10 % 97;
    }
    return powers;
}();

// The check digits of a BBAN (upper case) in a country: 98 − (BBAN, country code, "00",
// modulo 97). Each character weighs 10 to the number of digits after it, so the sum needs no
// remainder on the way: letters (10 to 35) count two digits, and shift the weights of all
// that comes before them.
unsigned CheckDigitsOf(std::string_view bban, std::string_view country) noexcept {
    unsigned sum = IbanRemainder("00", IbanRemainder(country)); // the last six digits
    unsigned digitsAfter = 6;
    for (std::size_t i = bban.size(); i-- > 0;) {
        const char c = bban[i];
        const bool letter = c >= 'A' && c <= 'Z';
        const auto value = static_cast<unsigned>(letter ? c - 'A' + 10 : c - '0');
        sum += value * PowersOfTen[digitsAfter];
        digitsAfter += letter ? 2 : 1;
    }
    return 98 - sum % 97;
}

} // namespace

void AppendIban(std::string_view bban, std::string_view country, bool grouped, std::string& out) {
    constexpr std::size_t MaxLength = 34; // the longest IBAN of the registry
    const unsigned check = CheckDigitsOf(bban, country);
    const std::size_t length = std::min(4 + bban.size(), MaxLength);
    char plain[MaxLength];
    country.copy(plain, 2);
    plain[2] = static_cast<char>('0' + check / 10);
    plain[3] = static_cast<char>('0' + check % 10);
    bban.copy(plain + 4, length - 4);
    if (!grouped) {
        out.append(plain, length);
        return;
    }
    char spaced[MaxLength + MaxLength / 4];
    std::size_t written = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0 && i % 4 == 0) {
            spaced[written++] = ' ';
        }
        spaced[written++] = plain[i];
    }
    out.append(spaced, written);
}

std::string IbanOf(std::string_view bban, std::string_view country, bool grouped) {
    std::string iban;
    AppendIban(bban, country, grouped, iban);
    return iban;
}
