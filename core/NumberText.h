#pragma once

#include "Extended.h"

#include <string>
#include <string_view>

/// Numbers as the key computation reads and writes them: decimal, with the decimal
/// separator it is given, in extended precision, whatever the process locale.

namespace rib_detail {

/// Reads one group: spaces, sign, digits, separator, digits, spaces. False when it is no number.
[[nodiscard]] bool ReadNumber(std::string_view text, char decimalSeparator, Extended& value);

/// Writes a value in the general format: 15 significant digits, scientific below 0.0001.
[[nodiscard]] std::string WriteNumber(Extended value, char decimalSeparator);

} // namespace rib_detail
