#include "Utils_Dialogs.h"

#include "Application.h"

namespace {

// What a buffer of 1000 characters holds of a text: up to its first NUL, 999 characters at
// most, a character being one code point (a surrogate pair is never split).
QString BufferCopy(const QString& text) {
    constexpr int BufferCharacters = 999;
    qsizetype end = text.indexOf(QChar(u'\0'));
    if (end < 0) {
        end = text.size();
    }
    qsizetype units = 0;
    for (int characters = 0; units < end && characters < BufferCharacters; ++characters) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < end &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

} // namespace

int ShowMessageBox(const QString& text, const QString& caption, std::uint16_t flags) {
    const std::uint32_t style = flags; // zero extension: no bit above 15 can be asked for
    return Application->MessageBox(BufferCopy(text), BufferCopy(caption), style);
}
