#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Length in bytes of the well-formed UTF-8 sequence that starts at text[i], or 0 when the
/// bytes there are not one (overlong forms, surrogates, code points above U+10FFFF, a cut
/// sequence). Never reads outside the text.
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) noexcept;

/// The character whose well-formed sequence of `length` bytes (as Utf8SequenceLength gives it)
/// starts at text[i].
[[nodiscard]] char32_t Utf8CharacterAt(std::string_view text, std::size_t i,
                                       std::size_t length) noexcept;

/// How many characters a UTF-8 text holds; a byte that is not UTF-8 counts as one.
[[nodiscard]] std::size_t Utf8CharacterCount(std::string_view text) noexcept;

/// How many bytes the first `characters` characters of a UTF-8 text take (the whole text when
/// it is shorter); a byte that is not UTF-8 counts as one character.
[[nodiscard]] std::size_t Utf8BytesOfCharacters(std::string_view text,
                                                std::size_t characters) noexcept;

/// Appends the UTF-8 bytes of a character (a code point up to U+10FFFF, not a surrogate).
void AppendUtf8(std::string& text, char32_t character);

/// A byte as two upper-case hexadecimal digits, as messages about bytes show it ("E9").
[[nodiscard]] std::string HexByte(unsigned char byte);
