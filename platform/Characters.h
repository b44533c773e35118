#pragma once

#include <QStringView>

/// Characters of a UTF-16 text as the user sees them, one per code point: a surrogate pair is
/// one character and is never split.

/// How many characters the text holds.
[[nodiscard]] qsizetype CharacterCount(QStringView text) noexcept;

/// How many UTF-16 units its first `characters` characters take (the whole text when it is
/// shorter).
[[nodiscard]] qsizetype UnitsOfCharacters(QStringView text, qsizetype characters) noexcept;
