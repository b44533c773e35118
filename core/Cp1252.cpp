#include "Cp1252.h"

#include "Utf8.h"

#include <algorithm>
#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F; the five the code page leaves undefined are the C1
// control characters of the same value, as Windows reads them.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t Cp1252Character(unsigned char byte) noexcept {
    return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : byte;
}

std::string Utf8OfCp1252(std::string_view text) {
    std::string utf8;
    for (const char c : text) {
        AppendUtf8(utf8, Cp1252Character(static_cast<unsigned char>(c)));
    }
    return utf8;
}

std::string Cp1252OfUtf8(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t sequence = Utf8SequenceLength(text, i);
        const std::size_t length = std::max<std::size_t>(sequence, 1);
        // Not UTF-8: no character of the code page either.
        const char32_t character = sequence == 0 ? 0xFFFD : Utf8CharacterAt(text, i, sequence);
        char byte = '?';
        if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
            byte = static_cast<char>(character);
        } else if (const auto* found = std::find(High.begin(), High.end(), character);
                   found != High.end()) {
            byte = static_cast<char>(0x80 + (found - High.begin()));
        }
        bytes += byte;
        i += length;
    }
    return bytes;
}
