#pragma once

#include "FixedText.h"
#include "IbanRegistry.h"

#include <cstddef>
#include <string_view>

/// Business identifier codes (BIC, ISO 9362): what is wrong with one, if anything.

namespace accounts {

/// Whether a text of 8 or 11 letters and digits (upper case) is a BIC: a bank code of four
/// letters, a country code of ISO 3166, a location of two letters or digits and, on 11
/// characters, a branch of three. Empty when it is; else what is wrong, to follow "BIC" in a
/// message (", position 5 : …" or " : …"), with the position it names (0 if none).
[[nodiscard]] Message BicError(std::string_view bic, std::size_t& position,
                               Language language = Language::French);

} // namespace accounts
