#pragma once

#include <string>
#include <string_view>

/// Windows' Western code page 1252, as older editors and spreadsheets write French text.

/// The character of a byte.
[[nodiscard]] char16_t Cp1252Character(unsigned char byte) noexcept;

/// A text of code page 1252 in UTF-8.
[[nodiscard]] std::string Utf8OfCp1252(std::string_view text);

/// A UTF-8 text in code page 1252; a character the code page lacks becomes "?".
[[nodiscard]] std::string Cp1252OfUtf8(std::string_view text);
