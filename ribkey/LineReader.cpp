#include "LineReader.h"

#include "Utf8.h"

#include <utility>

namespace ribkey {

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

// Human description of the first bad character of a line.
std::string DescribeBadCharacter(const std::array<unsigned char, 4>& bytes, std::size_t length,
                                 std::size_t expected) {
    const unsigned char lead = bytes[0];
    if (lead < 0x20 || lead == 0x7F) {
        return "caractère de contrôle U+00" + HexByte(lead) + " non permis";
    }
    if (lead < 0x80) {
        return "caractère « " + std::string(1, static_cast<char>(lead)) + " » non permis";
    }
    const std::string sequence(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    if (length != expected || Utf8SequenceLength(sequence, 0) != length) {
        return "octet 0x" + HexByte(lead) + " non permis (texte non UTF-8)";
    }
    if (lead == 0xC2 && bytes[1] < 0xA0) {
        return "caractère de contrôle U+00" + HexByte(bytes[1]) + " non permis";
    }
    return "caractère « " + sequence + " » non permis";
}

} // namespace

void LineReader::FinishOther() {
    const std::string_view bytes(reinterpret_cast<const char*>(other_.data()), otherLength_);
    const bool noBreakSpace =
        otherLength_ == otherExpected_ && (bytes == "\u00A0" || bytes == "\u202F");
    if (!noBreakSpace && !line_.Bad()) {
        line_.badPosition = position_;
        line_.badCharacter = DescribeBadCharacter(other_, otherLength_, otherExpected_);
    }
    otherLength_ = 0;
}

void LineReader::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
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
    Line line = std::move(line_);
    *this = LineReader();
    return line;
}

} // namespace ribkey
