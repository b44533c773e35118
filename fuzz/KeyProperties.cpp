/*
 * Runs the key computation on one input, whose first byte is the decimal separator and the rest
 * the account text. A separate UTF-8 decoding decides which outcomes are permitted, a key or one
 * of two exceptions. A returned key is then checked for its characters, against a second formula
 * and against the extended path. A broken property prints the input and aborts; otherwise the
 * function just returns.
 */
#include "KeyProperties.h"

#include "EConvertError.h"
#include "FrenchTexts.h"
#include "TextbookKey.h"
#include "UPasswordDecoding.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The input is printed in hexadecimal because it may hold NULs or malformed bytes. Aborting makes
// the process end abnormally, which a fuzzing driver records as a crash.
[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& detail) {
    std::fprintf(stderr, "property broken: %s\ninput (%zu bytes): ", what, text.size());
    for (const char c : text) {
        std::fprintf(stderr, "%02X", static_cast<unsigned char>(c));
    }
    std::fprintf(stderr, "\n%s\n", detail.c_str());
    std::abort();
}

// Byte offsets where each character starts, or nothing when the text is not UTF-8. Written
// apart from the program's decoder, by decoding each code point and checking its range.
bool CharacterStarts(std::string_view text, std::vector<std::size_t>& starts) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Only the prefix bits are tested, so C0 or F5 passes here and is refused by the range
        // check below; a continuation byte gives 0.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        std::uint32_t code =
            length == 1 ? lead : static_cast<std::uint32_t>(lead & (0xFF >> (length + 1)));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code point for each length, indexed by length: C0 80 decodes to 0, below 0x80,
        // and is refused as overlong.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        starts.push_back(i);
        i += length;
    }
    return true;
}

} // namespace

void CheckKeyProperties(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    const char separator = static_cast<char>(data[0]);
    // The view covers exactly the input: any read past it is caught by AddressSanitizer.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<std::size_t> starts;
    // When this is true, starts[5] and starts[10] exist; after a failed decoding the vector may
    // hold only the leading offsets.
    const bool wellFormed = CharacterStarts(text, starts) && starts.size() == 21;
    std::string key;
    try {
        key = ComputeRibKey(text, separator);
    } catch (const EAccountText& error) {
        if (wellFormed) {
            Fail("21 characters of UTF-8 refused", text, error.what());
        }
        return;
    } catch (const EConvertError& error) {
        if (!wellFormed) {
            Fail("a text that is not 21 characters reached the number reading", text, error.what());
        }
        // The message quotes the group after letter conversion. DecodeLetter replaces one ASCII
        // byte by another, so the offsets in starts still hold.
        std::string converted(text);
        for (char& c : converted) {
            c = DecodeLetter(c);
        }
        const std::string groups[] = {converted.substr(0, starts[5]),
                                      converted.substr(starts[5], starts[10] - starts[5]),
                                      converted.substr(starts[10])};
        for (const std::string& group : groups) {
            std::string shown; // a NUL shows as its symbol
            for (const char c : group) {
                shown += c == '\0' ? std::string("\u2400") : std::string(1, c);
            }
            // Naming any of the three groups is enough; which one failed first is not checked.
            if (error.what() == ConversionMessage(shown)) {
                return;
            }
        }
        Fail("the error names no group", text, error.what());
    } catch (const std::exception& error) {
        Fail("an unexpected error", text, error.what());
    }

    if (!wellFormed) {
        Fail("a key for a text that is not 21 characters", text, key);
    }
    if (key.size() < 2) {
        Fail("a key text shorter than two characters", text, key);
    }
    // WriteNumber can produce a sign, a separator and an exponent besides digits, since a group
    // may hold a signed or fractional number.
    for (const char c : key) {
        if (!((c >= '0' && c <= '9') || c == '-' || c == 'E' || c == separator)) {
            Fail("a key text with a stray character", text, key);
        }
    }
    const std::string expected = TextbookKey(text);
    // An empty expectation skips this comparison.
    if (!expected.empty() && key != expected) {
        Fail("the key differs from the textbook formula", text, key + " instead of " + expected);
    }
    // For 21 ASCII letters and digits the key came from KeyOfLettersAndDigits, so this compares
    // two computations; for other texts both sides take the extended path.
    const std::string general = rib_detail::ComputeRibKeyExtended(text, separator);
    if (key != general) {
        Fail("the shortcut and the extended path disagree", text, key + " / " + general);
    }
}
