#include "Iban.h"

unsigned IbanRemainder(std::string_view text, unsigned remainder) noexcept {
    for (const char c : text) {
        remainder = c >= 'A' && c <= 'Z'
                        ? (remainder * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97
                        : (remainder * 10 + static_cast<unsigned>(c - '0')) % 97;
    }
    return remainder;
}

std::string IbanOf(std::string_view bban) {
    // Check digits: 98 − (BBAN, then "FR00", modulo 97).
    const unsigned check = 98 - IbanRemainder("FR00", IbanRemainder(bban));
    std::string plain = "FR";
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
