#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// IBANs of French RIBs (ISO 13616): the check digits and the printed form.

/// A French IBAN: country code, two check digits, and the 23 characters of the RIB.
inline constexpr std::size_t IbanLength = 27;

/// The IBAN remainder modulo 97 of a text of digits and upper-case letters, letters counting
/// 10 to 35, continued from `remainder`.
[[nodiscard]] unsigned IbanRemainder(std::string_view text, unsigned remainder = 0) noexcept;

/// The French IBAN of a 23-character BBAN (account and key), grouped by four.
[[nodiscard]] std::string IbanOf(std::string_view bban);
