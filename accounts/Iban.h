#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

/// IBANs (ISO 13616): the check digits and the printed form, and the countries whose IBANs
/// carry a French RIB.

/// An IBAN of these countries: country code, two check digits, and the 23 characters of the
/// RIB (bank code, branch code, account number, key).
inline constexpr std::size_t IbanLength = 27;

/// The countries whose IBANs carry a French RIB: France, Monaco, and the overseas territories
/// that have a country code of their own in the IBAN registry.
inline constexpr std::array<std::string_view, 14> RibCountries = {
    "FR", "MC", "BL", "GF", "GP", "MF", "MQ", "NC", "PF", "PM", "RE", "TF", "WF", "YT"};

/// Them, as a sentence names them.
inline constexpr std::string_view RibCountryList =
    "FR, MC, BL, GF, GP, MF, MQ, NC, PF, PM, RE, TF, WF ou YT";

/// Whether a country code (upper case) is one of them.
[[nodiscard]] bool IsRibCountry(std::string_view country) noexcept;

/// 10^e modulo 97, for e up to the digits of the longest IBAN (34) with every BBAN character a
/// letter counted as two digits: what a character weighs in an IBAN's number, from the count
/// of digits after it, so that the remainder needs one division at the end.
inline constexpr std::array<unsigned, 72> IbanPowersOfTen = [] {
    std::array<unsigned, 72> powers{};
    unsigned power = 1;
    for (unsigned& p : powers) {
        p = power;
        power = power * 10 % 97;
    }
    return powers;
}();

/// The IBAN remainder modulo 97 of a text of digits and upper-case letters, letters counting
/// 10 to 35, continued from `remainder`.
[[nodiscard]] unsigned IbanRemainder(std::string_view text, unsigned remainder = 0) noexcept;

/// Whether an IBAN without spaces has the right check digits, 02 to 98.
[[nodiscard]] bool IbanCheckDigitsHold(std::string_view iban) noexcept;

/// The IBAN of a BBAN (upper case) in a country, grouped by four unless `grouped` is false;
/// by default a French RIB's 23 characters (account and key).
[[nodiscard]] std::string IbanOf(std::string_view bban, std::string_view country = "FR",
                                 bool grouped = true);
/// The same, appended to `out`.
void AppendIban(std::string_view bban, std::string_view country, bool grouped, std::string& out);

/// The most bytes an IBAN takes, grouped by four.
inline constexpr std::size_t MaxGroupedIbanLength = 34 + 34 / 4;

/// The same, written at `out`, which has room for MaxGroupedIbanLength bytes: how many.
std::size_t WriteIban(std::string_view bban, std::string_view country, bool grouped,
                      char* out) noexcept;
