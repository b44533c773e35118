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

void LineReader::RecordBad(unsigned char byte, std::size_t length) {
    line_.badPosition = position_;
    badBytes_[0] = byte;
    badLength_ = 1;
    badExpected_ = length;
}

void LineReader::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (continuations_ > 0 && (byte & 0xC0) == 0x80) {
            // The rest of a multi-byte character, which was reported if it came first.
            --continuations_;
            if (line_.badPosition == position_ && badLength_ < badExpected_) {
                badBytes_[badLength_++] = byte;
            }
            continue;
        }
        continuations_ = 0;
        if (pendingCarriageReturn_) {
            // A carriage return inside a line is a character like any other.
            pendingCarriageReturn_ = false;
            ++position_;
            if (!line_.Bad()) {
                RecordBad('\r', 1);
            }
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
            continuations_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
            if (!line_.Bad()) {
                RecordBad(byte, 1 + continuations_);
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
    if (line_.Bad()) {
        line_.badCharacter = DescribeBadCharacter(badBytes_, badLength_, badExpected_);
    }
    Line line = std::move(line_);
    *this = LineReader();
    return line;
}

} // namespace ribkey
