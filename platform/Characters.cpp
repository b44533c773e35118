/*
 * Walks UTF-16 text one code point at a time, so both functions count a surrogate pair as one.
 */
#include "Characters.h"

namespace {

// Where the character that starts at unit i ends.
qsizetype NextCharacter(QStringView text, qsizetype i) noexcept {
    // A surrogate without its partner counts as one character.
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return i + (pair ? 2 : 1);
}

} // namespace

qsizetype CharacterCount(QStringView text) noexcept {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i = NextCharacter(text, i)) {
        ++count;
    }
    return count;
}

// For 'a', a pair and 'b', 2 characters take 3 units.
qsizetype UnitsOfCharacters(QStringView text, qsizetype characters) noexcept {
    qsizetype units = 0;
    for (; units < text.size() && characters > 0; --characters) {
        units = NextCharacter(text, units);
    }
    return units;
}
