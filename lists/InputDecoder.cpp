/*
 * Turns the input into UTF-8 chunk by chunk. Decode gathers the first bytes in start_ until they
 * settle form_; after that a chunk passes as it is or goes through DecodeUtf16. A unit or a
 * surrogate pair cut between two chunks waits in heldByte_ and highSurrogate_ for the next call.
 * End comes after the last chunk and gives out what still waits.
 */
#include "InputDecoder.h"

#include "Utf8.h"

namespace lists {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16Mark = "\xFF\xFE";
constexpr char32_t Replacement = 0xFFFD; // a lone half of a surrogate pair

} // namespace

std::string_view InputDecoder::Decode(std::string_view chunk) {
    if (form_ == Form::Unknown) {
        // Gather the first bytes until they are a mark, or cannot become one.
        while (!chunk.empty() && startLength_ < start_.size()) {
            start_[startLength_++] = chunk.front();
            chunk.remove_prefix(1);
            const std::string_view start(start_.data(), startLength_);
            if (start == Utf8Mark) {
                form_ = Form::Bytes;
                utf8Mark_ = true;
                return chunk;
            }
            if (start == Utf16Mark) {
                form_ = Form::Utf16;
                return DecodeUtf16(chunk);
            }
            if (startLength_ == 2 && start[0] != '\0' && start[1] == '\0' &&
                static_cast<unsigned char>(start[0]) < 0x80) {
                form_ = Form::Utf16;
                utf16WithoutMark_ = true;
                // These two bytes are text, not a mark, so they go back in front of the chunk: 41
                // 00 becomes "A".
                std::string units(start);
                units.append(chunk);
                return DecodeUtf16(units);
            }
            // One byte is no proof: it may begin UTF-16 without a mark.
            if (startLength_ >= 2 && !Utf8Mark.starts_with(start) &&
                !Utf16Mark.starts_with(start)) {
                form_ = Form::Bytes;
                // The gathered bytes have already left the chunk; without this join the file would
                // lose its first characters.
                decoded_.assign(start);
                decoded_.append(chunk);
                return decoded_;
            }
        }
        // The chunk ended undecided: its bytes stay in start_ for the next call or for End.
        return {};
    }
    return form_ == Form::Utf16 ? DecodeUtf16(chunk) : chunk;
}

std::string_view InputDecoder::End() {
    decoded_.clear();
    if (form_ == Form::Unknown) {
        decoded_.assign(start_.data(), startLength_); // too short to be a mark
        form_ = Form::Bytes;
    } else if (form_ == Form::Utf16) {
        // A pair's first half and an odd byte can both be waiting, which gives two replacement
        // characters.
        if (highSurrogate_ != 0) {
            AppendUtf8(decoded_, Replacement);
            highSurrogate_ = 0;
        }
        if (heldByte_ >= 0) {
            AppendUtf8(decoded_, Replacement); // half a unit
            heldByte_ = -1;
        }
    }
    return decoded_;
}

std::string_view InputDecoder::DecodeUtf16(std::string_view chunk) {
    decoded_.clear();
    for (const char c : chunk) {
        const auto byte = static_cast<unsigned char>(c);
        if (heldByte_ < 0) {
            heldByte_ = byte;
            continue;
        }
        const auto unit = static_cast<char16_t>(heldByte_ | (byte << 8));
        heldByte_ = -1;
        if (highSurrogate_ != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                AppendUtf8(decoded_, 0x10000 +
                                         ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                                         (unit - 0xDC00));
                highSurrogate_ = 0;
                continue;
            }
            // The half that waited is lost, but the current unit is not: it goes on below, where
            // it may start a new pair.
            AppendUtf8(decoded_, Replacement);
            highSurrogate_ = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(decoded_, Replacement);
        } else {
            AppendUtf8(decoded_, unit);
        }
    }
    return decoded_;
}

} // namespace lists
