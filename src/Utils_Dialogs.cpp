#include "Utils_Dialogs.h"

#include "Application.h"
#include "Utf8.h"

namespace {

// What a buffer of 1000 characters holds of a text: up to its first NUL, 999 characters at
// most.
String BufferCopy(const String& text) {
    constexpr std::size_t BufferCharacters = 999;
    const std::string_view beforeNul = std::string_view(text).substr(0, text.find('\0'));
    return String(beforeNul.substr(0, Utf8BytesOfCharacters(beforeNul, BufferCharacters)));
}

} // namespace

int ShowMessageBox(const String& text, const String& caption, std::uint16_t flags) {
    const std::uint32_t style = flags; // zero extension: no bit above 15 can be asked for
    return Application->MessageBox(BufferCopy(text), BufferCopy(caption), style);
}
