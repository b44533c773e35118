#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// The IBAN registry (ISO 13616): for each country, the IBAN's length and what each position
/// of its BBAN holds, the registry's example, and the national check digits that the BBAN
/// carries, where it carries some.

namespace accounts {

/// The language of messages and names: French is ribkey's.
enum class Language : unsigned char { French, English };

/// The longest IBAN of any country.
inline constexpr std::size_t MaxIbanLength = 34;

/// What may stand at a BBAN position, as bits.
inline constexpr std::uint8_t DigitKind = 1;
inline constexpr std::uint8_t LetterKind = 2;

/// National check digits, by their rule (NationalChecks.h).
enum class NationalCheck : std::uint8_t {
    None,
    RibKey,    // the RIB key: France, Monaco, the territories, and the countries whose banks
               // number accounts the French way (Central and West Africa, the Maghreb, ...)
    Belgian,   // the account's first ten digits modulo 97
    Spanish,   // two digits, modulo 11, of the bank and branch and of the account
    Italian,   // the CIN letter (Italy, San Marino)
    Mod97_10,  // ISO 7064 MOD 97-10 over the BBAN (Portugal, Slovenia, Montenegro, Serbia, Bosnia)
    Norwegian, // modulo 11
    Finnish,   // Luhn
    Estonian,  // 7-3-1
    Croatian,  // ISO 7064 MOD 11,10 of the bank code and of the account
    CzechSlovak, // modulo 11 of the prefix and of the account
    Polish,      // the bank and branch code's last digit, 3-9-7-1
    Hungarian,   // 9-7-3-1 of the bank and branch and of the account
    Albanian,    // the bank and branch code's check digit, 9-7-3-1
    Icelandic,   // the holder's identity number (kennitala) closing the account, modulo 11
};

/// An IBAN of a country as a line holds it, character by character: what may stand where,
/// and what each character weighs in the IBAN's number modulo 97.
struct IbanLayout {
    std::size_t length = 0;    // characters, spaces included
    std::uint64_t digits = 0;  // bit i set where character i may be a digit
    std::uint64_t letters = 0; // ... an upper-case letter
    std::uint64_t spaces = 0;  // ... is a space, between groups of four
    /// 10 to the count of digits after the character once the country and check digits are
    /// moved behind the BBAN (a letter counting two), modulo 97, when every position that may
    /// hold either kind holds a digit; 0 for a space and past the end. The weighted sum of the
    /// characters' values is the IBAN's remainder, with one division.
    std::array<std::uint16_t, 48> weights{};
};

/// A country of the registry, or of a national format outside it.
struct IbanCountry {
    std::string_view code; // ISO 3166, upper case
    std::string_view name; // in French, for messages
    std::string_view englishName;
    std::string_view format;  // the BBAN as the registry writes it: "8!n10!n"
    std::string_view example; // the registry's example IBAN, electronic form
    NationalCheck check = NationalCheck::None;
    std::size_t bbanLength = 0;
    /// What may stand at each BBAN position, from the format: a digit ('n'), an upper-case
    /// letter ('a'), or either ('c').
    std::array<std::uint8_t, MaxIbanLength> allowed{};
    /// Bit i set where position i of the BBAN may hold a digit.
    std::uint64_t digitsAllowed = 0;
    /// The IBAN as lists write it, electronic and grouped by four.
    IbanLayout electronic{};
    IbanLayout grouped{};
    /// Published by the country's central bank or banking community, not by the ISO registry.
    bool national = false;
    /// In the Single Euro Payments Area's geographical scope.
    bool sepa = false;
    /// Where the bank code starts in the BBAN, its length and the branch code's that follows
    /// it (0 when the country has none); the account is the rest, less its national check
    /// characters where they stand apart.
    std::uint8_t bankStart = 0;
    std::uint8_t bankLength = 0;
    std::uint8_t branchLength = 0;

    [[nodiscard]] constexpr std::size_t IbanLength() const noexcept { return 4 + bbanLength; }
};

/// How many countries IbanCountries holds.
inline constexpr std::size_t IbanCountryCount = 118;

/// Every country of the registry, by code.
[[nodiscard]] std::span<const IbanCountry> IbanCountries() noexcept;

namespace detail {
/// The registry's rows, and the row of each code, AA to ZZ: 0 for none, else the row's index
/// and 1.
extern const IbanCountry* const Countries;
extern const std::array<std::uint8_t, 26 * 26> CountryRows;
} // namespace detail

/// The country of a code (upper case), or null when the registry has none. Inline: every
/// IBAN line asks it.
[[nodiscard]] inline const IbanCountry* FindIbanCountry(std::string_view code) noexcept {
    if (code.size() != 2 || code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z') {
        return nullptr;
    }
    const std::uint8_t row =
        detail::CountryRows[static_cast<std::size_t>((code[0] - 'A') * 26 + (code[1] - 'A'))];
    return row == 0 ? nullptr : &detail::Countries[row - 1];
}

} // namespace accounts
