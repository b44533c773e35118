#include "Utils_Dialogs.h"

#include "Application.h"
#include "Characters.h"

namespace {

// What a buffer of 1000 characters holds of a text: up to its first NUL, 999 characters at
// most.
QString BufferCopy(const QString& text) {
    constexpr qsizetype BufferCharacters = 999;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QStringView beforeNul = QStringView(text).left(nul < 0 ? text.size() : nul);
    return text.left(UnitsOfCharacters(beforeNul, BufferCharacters));
}

} // namespace

int ShowMessageBox(const QString& text, const QString& caption, std::uint16_t flags) {
    const std::uint32_t style = flags; // zero extension: no bit above 15 can be asked for
    return Application->MessageBox(BufferCopy(text), BufferCopy(caption), style);
}
