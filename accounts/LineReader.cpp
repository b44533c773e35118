#include "LineReader.h"

#include "Cp1252.h"
#include "Utf8.h"

#include <utility>

namespace accounts {

namespace {

// What each byte is to a line: dropped, the end of a CRLF, a letter or digit (its upper
// case), or anything else.
constexpr char Dropped = 1;
constexpr char CarriageReturn = 2;
constexpr char Other = 0;

constexpr std::array<char, 256> ByteClasses = [] {
    std::array<char, 256> classes{};
    for (char c = '0'; c <= '9'; ++c) {
        classes[static_cast<unsigned char>(c)] = c;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        classes[static_cast<unsigned char>(c)] = c;
        classes[static_cast<unsigned char>(c - 'A' + 'a')] = c;
    }
    classes[' '] = Dropped;
    classes['\t'] = Dropped;
    classes['\r'] = CarriageReturn;
    return classes;
}();

// The two forms of a bad character's description, which BadCharacterInEnglish reads back.
constexpr std::string_view ControlPrefix = "caractère de contrôle ";
constexpr std::string_view CharacterPrefix = "caractère « ";
constexpr std::string_view CharacterSuffix = " » non permis";
constexpr std::string_view NotAllowedSuffix = " non permis";

// "U+00XX" of a control character below U+0100.
FixedText<48> ControlCharacter(unsigned char code) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    FixedText<48> text{ControlPrefix};
    text += "U+00";
    text += Hex[code >> 4];
    text += Hex[code & 0xF];
    return text += NotAllowedSuffix;
}

FixedText<48> NotAllowed(std::string_view character) {
    FixedText<48> text{CharacterPrefix};
    text += character;
    return text += CharacterSuffix;
}

// Human description of the first bad character of a line, whole UTF-8.
FixedText<48> DescribeBadCharacter(const std::array<unsigned char, 4>& bytes, std::size_t length) {
    const unsigned char lead = bytes[0];
    if (lead < 0x20 || lead == 0x7F) {
        return ControlCharacter(lead);
    }
    if (lead == 0xC2 && bytes[1] < 0xA0) {
        return ControlCharacter(bytes[1]);
    }
    return NotAllowed(std::string_view(reinterpret_cast<const char*>(bytes.data()), length));
}

// A code page 1252 byte from 0x80 up, described as a bad character of a line.
FixedText<48> DescribeCp1252(unsigned char byte) {
    const char16_t character = Cp1252Character(byte);
    if (character < 0xA0) {
        return ControlCharacter(static_cast<unsigned char>(character));
    }
    // Two or three bytes of UTF-8: the code page's characters are all below U+10000.
    char utf8[3];
    const bool two = character < 0x800;
    utf8[0] = static_cast<char>(two ? 0xC0 | character >> 6 : 0xE0 | character >> 12);
    utf8[1] = static_cast<char>(two ? 0x80 | (character & 0x3F) : 0x80 | (character >> 6 & 0x3F));
    utf8[2] = static_cast<char>(0x80 | (character & 0x3F));
    return NotAllowed(std::string_view(utf8, two ? 2 : 3));
}

} // namespace

FixedText<48> BadCharacterInEnglish(std::string_view french) noexcept {
    FixedText<48> text;
    if (french.starts_with(ControlPrefix) && french.ends_with(NotAllowedSuffix)) {
        text += "control character ";
        text += french.substr(ControlPrefix.size(),
                              french.size() - ControlPrefix.size() - NotAllowedSuffix.size());
    } else if (french.starts_with(CharacterPrefix) && french.ends_with(CharacterSuffix)) {
        text += "character “";
        text += french.substr(CharacterPrefix.size(),
                              french.size() - CharacterPrefix.size() - CharacterSuffix.size());
        text += "”";
    } else {
        return text += french; // none other is written
    }
    return text += " not allowed";
}

void LineReader::NoteCp1252(unsigned char byte) {
    ++cp1252Position_;
    const char kind = ByteClasses[byte];
    if ((kind != Other && byte != '\r') || byte == 0xA0 || cp1252BadPosition_ != 0) {
        return; // a letter, a digit, a space, a no-break space, or not the first bad one
    }
    cp1252BadPosition_ = cp1252Position_;
    const std::array<unsigned char, 4> bytes = {byte};
    cp1252BadCharacter_ = byte < 0x80 ? DescribeBadCharacter(bytes, 1) : DescribeCp1252(byte);
}

void LineReader::FinishOther() {
    const std::string_view bytes(reinterpret_cast<const char*>(other_.data()), otherLength_);
    const std::size_t length = otherLength_;
    otherLength_ = 0;
    if (other_[0] >= 0x80 && (length != otherExpected_ || Utf8SequenceLength(bytes, 0) != length)) {
        notUtf8_ = true; // the line is read as code page 1252 when it ends
        return;
    }
    const bool noBreakSpace = bytes == "\u00A0" || bytes == "\u202F";
    if (length == 1 && (other_[0] == '=' || other_[0] == '"')) {
        // ="07": the '=' before anything else, the quote right after it, and one to close.
        if (other_[0] == '=' && formula_ == Formula::None && line_.significant == 0 &&
            !line_.Bad()) {
            formula_ = Formula::Equals;
            formulaPosition_ = position_;
            return;
        }
        if (other_[0] == '"' && formula_ == Formula::Equals && position_ == formulaPosition_ + 1) {
            formula_ = Formula::Open;
            return;
        }
        if (other_[0] == '"' && formula_ == Formula::Open) {
            formula_ = Formula::Closed;
            formulaPosition_ = position_;
            return;
        }
    }
    if (formula_ == Formula::Equals || formula_ == Formula::Closed) {
        BreakFormula();
    }
    if (!noBreakSpace && !line_.Bad()) {
        line_.badPosition = position_;
        line_.badCharacter = DescribeBadCharacter(other_, length);
    }
}

void LineReader::BreakFormula() {
    if (!line_.Bad() || formulaPosition_ < line_.badPosition) {
        line_.badPosition = formulaPosition_;
        line_.badCharacter = NotAllowed(formula_ == Formula::Closed ? "\"" : "=");
    }
    formula_ = Formula::Broken;
}

void LineReader::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // A carriage return is a character only once a byte follows it in the line.
        if (pendingCarriageReturn_) {
            NoteCp1252('\r');
        }
        if (ByteClasses[byte] != CarriageReturn) {
            NoteCp1252(byte);
        }
        if (otherLength_ > 0) {
            if (otherLength_ < otherExpected_ && (byte & 0xC0) == 0x80) {
                // The rest of a multi-byte character.
                other_[otherLength_++] = byte;
                if (otherLength_ == otherExpected_) {
                    FinishOther();
                }
                continue;
            }
            FinishOther(); // cut short
        }
        if (pendingCarriageReturn_) {
            // A carriage return inside a line is a character like any other.
            pendingCarriageReturn_ = false;
            ++position_;
            other_[0] = '\r';
            otherLength_ = otherExpected_ = 1;
            FinishOther();
        }
        const char kind = ByteClasses[byte];
        if (kind == CarriageReturn) {
            pendingCarriageReturn_ = true; // dropped if the line ends right after it
            continue;
        }
        ++position_;
        if (kind == Dropped) {
            if (formula_ == Formula::Equals) {
                BreakFormula();
            }
            continue;
        }
        if (kind == Other) {
            other_[0] = byte;
            otherLength_ = 1;
            otherExpected_ = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (otherExpected_ == 1) {
                FinishOther();
            }
            continue;
        }
        if (formula_ == Formula::Equals || formula_ == Formula::Closed) {
            BreakFormula();
        }
        if (line_.significant < Line::MaxKept) {
            line_.keptCharacters[line_.significant] = kind;
        }
        ++line_.significant;
    }
}

Line LineReader::Take() {
    if (otherLength_ > 0) {
        FinishOther(); // cut by the end of the line
    }
    if (formula_ == Formula::Equals || formula_ == Formula::Open) {
        BreakFormula(); // never closed
    }
    if (notUtf8_) {
        line_.badPosition = cp1252BadPosition_;
        line_.badCharacter = cp1252BadCharacter_;
    }
    line_.crlf = pendingCarriageReturn_;
    Line line = line_;
    *this = LineReader();
    return line;
}

} // namespace accounts
