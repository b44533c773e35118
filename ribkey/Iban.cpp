#include "Iban.h"

#include <algorithm>

bool IsRibCountry(std::string_view country) noexcept {
    return std::find(RibCountries.begin(), RibCountries.end(), country) != RibCountries.end();
}

unsigned IbanRemainder(std::string_view text, unsigned remainder) noexcept {
    for (const char c : text) {
        remainder = c >= 'A' && c <= 'Z'
                        ? (remainder * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97
                        : (remainder * 10 + static_cast<unsigned>(c - '0')) % 97;
    }
    return remainder;
}

bool IbanCheckDigitsHold(std::string_view iban) noexcept {
    // The BBAN, then the country code and the check digits, leave 1 modulo 97.
    return iban.size() > 4 && IbanRemainder(iban.substr(0, 4), IbanRemainder(iban.substr(4))) == 1;
}

std::string IbanOf(std::string_view bban, std::string_view country) {
    // Check digits: 98 − (BBAN, country code, "00", modulo 97).
    const unsigned check = 98 - IbanRemainder("00", IbanRemainder(country, IbanRemainder(bban)));
    std::string plain(country);
    plain += static_cast<char>('0' + check / 10);
    plain += static_cast<char>('0' + check % 10);
    plain.append(bban);
    std::string grouped;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            grouped += ' ';
        }
        grouped += plain[i];
    }
    return grouped;
}
