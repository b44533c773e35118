/*
 * Validates, decodes, measures and builds UTF-8 one sequence at a time. Utf8SequenceLength alone
 * decides what is well formed; the two counting functions step by its result, or by one byte where
 * it gives 0, so they always advance and agree on malformed text. Decoding and appending check
 * nothing and depend on valid arguments.
 */
#include "Utf8.h"

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Read before any bound check, so i must be below text.size().
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80; // bounds of the second byte, which rule out the bad forms
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong two-byte forms, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first to need three bytes; ED A0 80 would be the surrogate
        // U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Must precede the reads below; subtracting, with i inside the text, cannot wrap.
    if (text.size() - i < length) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

char32_t Utf8CharacterAt(std::string_view text, std::size_t i, std::size_t length) noexcept {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (length <= 1) {
        return lead;
    }
    // For E2 82 AC the mask is 0x0F: 2, then 0x82, then 0x20AC.
    char32_t character = lead & (0x7FU >> length); // the lead byte's bits of the value
    for (std::size_t k = 1; k < length; ++k) {
        character = character << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
    }
    return character;
}

std::size_t Utf8BytesOfCharacters(std::string_view text, std::size_t characters) noexcept {
    std::size_t bytes = 0;
    for (; bytes < text.size() && characters > 0; --characters) {
        const std::size_t length = Utf8SequenceLength(text, bytes);
        bytes += length > 0 ? length : 1;
    }
    return bytes;
}

std::size_t Utf8CharacterCount(std::string_view text) noexcept {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t length = Utf8SequenceLength(text, i);
        i += length > 0 ? length : 1;
    }
    return count;
}

void AppendUtf8(std::string& text, char32_t character) {
    // U+00E9 takes the second branch: C3, then A9.
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string HexByte(unsigned char byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0xF]};
}
