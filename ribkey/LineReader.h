#pragma once

#include "Iban.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ribkey {

/// A line as the user wrote it, once read: its letters and digits, and its first bad
/// character if it has one.
struct Line {
    /// The most characters any accepted line holds: an IBAN.
    static constexpr std::size_t MaxKept = IbanLength;

    std::array<char, MaxKept> keptCharacters{}; // upper-cased, the first MaxKept
    std::size_t significant = 0;                // letters and digits seen, kept or not
    std::size_t badPosition = 0;                // 1-based, in characters; 0 when none
    std::string badCharacter;                   // what it is, in French

    [[nodiscard]] bool Bad() const noexcept { return badPosition != 0; }
    [[nodiscard]] std::string_view Kept() const noexcept {
        return {keptCharacters.data(), significant < MaxKept ? significant : MaxKept};
    }
};

/// Reads one line piece by piece, in constant memory whatever its length: spaces and tabs
/// are dropped, letters upper-cased, and the first character that is neither a letter nor a
/// digit is kept to be reported.
class LineReader {
public:
    void Feed(std::string_view bytes);
    /// The line ends here: what it held. Starts the next line.
    [[nodiscard]] Line Take();

private:
    /// The first bad character of the line starts here; its lead byte announces `length` bytes.
    void RecordBad(unsigned char byte, std::size_t length);

    Line line_;
    std::size_t position_ = 0;      // characters seen so far
    std::size_t continuations_ = 0; // bytes still due to the multi-byte character before
    bool pendingCarriageReturn_ = false;
    std::array<unsigned char, 4> badBytes_{};
    std::size_t badLength_ = 0;   // bytes of the bad character captured so far
    std::size_t badExpected_ = 0; // bytes its lead byte announces
};

} // namespace ribkey
