#pragma once

#include "IbanRegistry.h"

#include <span>
#include <string_view>

/// The national check digits that a country's BBAN carries, each by its published rule.

namespace accounts {

/// Sets the national check characters of a BBAN (upper case, of its country's format) to the
/// ones its other characters call for; false when none would hold (some rules leave a
/// remainder that no digit writes).
[[nodiscard]] bool SetNationalCheck(NationalCheck check, std::span<char> bban);

/// Whether the rule's check characters cover every other character of the BBAN, so that,
/// when they hold, they vouch for the whole account (some cover the account but not the bank
/// code, or the bank code alone).
[[nodiscard]] bool NationalCheckCoversAll(NationalCheck check) noexcept;

/// What the rule's check characters are called, in French, after a possessive: "sa clé RIB".
[[nodiscard]] std::string_view NationalCheckName(NationalCheck check) noexcept;

} // namespace accounts
