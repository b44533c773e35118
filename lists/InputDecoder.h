#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lists {

/// The input's bytes as the line reader takes them, whatever wrote the file: a UTF-8
/// byte-order mark at its very start (Notepad, spreadsheets) is dropped, and a file that
/// starts with the UTF-16 little-endian mark (PowerShell 5's redirections), or without it with
/// an ASCII character and a zero byte (no text file has one), is turned into UTF-8. Anything
/// else passes as it is.
class InputDecoder {
public:
    /// What of a chunk of the input goes to the lines; bytes held back from earlier chunks
    /// come first. The view lives until the next call.
    [[nodiscard]] std::string_view Decode(std::string_view chunk);

    /// The input ended: what was still held back.
    [[nodiscard]] std::string_view End();

    /// The mark the input started with, once its first bytes are read.
    enum class Mark { None, Utf8, Utf16, Utf16WithoutMark };
    [[nodiscard]] Mark FoundMark() const noexcept {
        return form_ == Form::Utf16 ? (utf16WithoutMark_ ? Mark::Utf16WithoutMark : Mark::Utf16)
               : utf8Mark_          ? Mark::Utf8
                                    : Mark::None;
    }

private:
    enum class Form { Unknown, Bytes, Utf16 };

    std::string_view DecodeUtf16(std::string_view chunk);

    Form form_ = Form::Unknown;
    bool utf8Mark_ = false;
    bool utf16WithoutMark_ = false;
    std::array<char, 3> start_{}; // the first bytes, while they may still be a mark
    std::size_t startLength_ = 0;
    std::string decoded_;
    int heldByte_ = -1;          // the first byte of a UTF-16 unit cut by a chunk
    char16_t highSurrogate_ = 0; // the first half of a pair, waiting for the second
};

} // namespace lists
