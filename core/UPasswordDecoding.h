#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

/// RIB key computation: the letter table, the reading of the three groups and the modulo-97
/// arithmetic in 80-bit extended precision.

/// An account text that cannot be computed at all: not 21 characters, or not UTF-8.
/// what() is a French message in UTF-8.
class EAccountText : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The RIB letter table: an ASCII letter, either case, becomes its digit; anything else is
/// returned unchanged.
[[nodiscard]] char DecodeLetter(char c) noexcept;

/// Key text for a 21-character account text (UTF-8), with the current decimal separator.
/// Throws EConvertError when a group is no number, EAccountText when the text is not
/// 21 characters of UTF-8.
[[nodiscard]] std::string ComputeRibKey(std::string_view accountText);

/// The same with an explicit decimal separator.
[[nodiscard]] std::string ComputeRibKey(std::string_view accountText, char decimalSeparator);

namespace rib_detail {

/// The key, 1 to 97, of 21 ASCII digits and letters at `text`, in whole numbers; -1 when any
/// of the 21 bytes is something else. Reads exactly 21 bytes.
[[nodiscard]] int KeyOfLettersAndDigits(const char* text) noexcept;

/// The extended-precision path alone, without the shortcut for accounts of digits and letters.
[[nodiscard]] std::string ComputeRibKeyExtended(std::string_view accountText,
                                                char decimalSeparator);

} // namespace rib_detail
