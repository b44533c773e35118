#pragma once

#include "IbanRegistry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// The national check digits that a country's BBAN carries, each by its published rule.

namespace accounts {

/// Sets the national check characters of a BBAN (upper case, of its country's format) to the
/// ones its other characters call for; false when none would hold (some rules leave a
/// remainder that no digit writes).
[[nodiscard]] bool SetNationalCheck(NationalCheck check, std::span<char> bban);

/// Whether the rule weighs this BBAN at all: North Macedonia's allows letters in the account,
/// which its rule does not weigh; such an account is taken as if its country had none.
[[nodiscard]] bool NationalCheckApplies(NationalCheck check, std::string_view bban) noexcept;

/// Where a rule's check characters stand in a BBAN of its country: one or two positions.
struct NationalCheckPlaces {
    std::uint8_t count = 0;
    std::uint8_t at[2] = {};
};
[[nodiscard]] NationalCheckPlaces NationalCheckPositions(NationalCheck check,
                                                         std::size_t bbanLength) noexcept;

/// Whether the check characters are written apart from the bank code, branch code and
/// account, as France's RIB key is, rather than as a digit of one of them (Croatia's).
[[nodiscard]] bool NationalCheckStandsApart(NationalCheck check) noexcept;

/// Whether the rule's check characters cover every other character of the BBAN, so that,
/// when they hold, they vouch for the whole account (some cover the account but not the bank
/// code, or the bank code alone).
[[nodiscard]] bool NationalCheckCoversAll(NationalCheck check) noexcept;

/// What the rule's check characters are called, after a possessive: "sa clé RIB", "its RIB
/// key".
[[nodiscard]] std::string_view NationalCheckName(NationalCheck check,
                                                 Language language = Language::French) noexcept;

} // namespace accounts
