#pragma once

#include "FixedText.h"
#include "IbanRegistry.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace accounts {

/// A line as the user wrote it, once read: its letters and digits, and its first bad
/// character if it has one.
struct Line {
    /// The most characters any accepted line holds: the longest IBAN, with the word "IBAN"
    /// that its paper form may put in front.
    static constexpr std::size_t MaxKept = 4 + MaxIbanLength;

    std::array<char, MaxKept> keptCharacters{}; // upper-cased, the first MaxKept
    std::size_t significant = 0;                // letters and digits seen, kept or not
    std::size_t badPosition = 0;                // 1-based, in characters; 0 when none
    FixedText<48> badCharacter;                 // what it is, in French
    bool crlf = false;                          // it ended with a carriage return

    [[nodiscard]] bool Bad() const noexcept { return badPosition != 0; }
    [[nodiscard]] std::string_view Kept() const noexcept {
        return {keptCharacters.data(), significant < MaxKept ? significant : MaxKept};
    }
};

/// A line's bad character as Line::badCharacter describes it, in English.
[[nodiscard]] FixedText<48> BadCharacterInEnglish(std::string_view french) noexcept;

/// Reads one line piece by piece, in constant memory whatever its length: spaces, tabs and
/// no-break spaces (U+00A0, U+202F) are dropped, letters upper-cased, and the first character
/// that is none of these nor a digit is kept to be reported. A line that is not UTF-8 is
/// read as Windows' Western code page 1252, as older editors and spreadsheets write text:
/// both readings are made as the bytes come, and the line's end chooses. A value written as a
/// spreadsheet's formula of text, ="07" (ribkey --csv writes keys so), is read as its text.
class LineReader {
public:
    void Feed(std::string_view bytes);
    /// The line ends here: what it held. Starts the next line.
    [[nodiscard]] Line Take();
    /// Nothing of the current line has been fed yet.
    [[nodiscard]] bool Empty() const noexcept {
        return position_ == 0 && !pendingCarriageReturn_ && otherLength_ == 0;
    }

private:
    /// A character other than an ASCII letter, digit or space ends here, with the bytes
    /// gathered of it: a no-break space is dropped, anything else reported if it is the first;
    /// bytes that are no UTF-8 character make the line one of code page 1252.
    void FinishOther();
    /// The same byte read as code page 1252, where each byte is a character.
    void NoteCp1252(unsigned char byte);
    /// What looked like a formula of text is not one: its '=', or its closing quote when
    /// something follows, is the line's bad character.
    void BreakFormula();

    enum class Formula : unsigned char { None, Equals, Open, Closed, Broken };

    Line line_;
    std::size_t position_ = 0; // characters seen so far
    bool pendingCarriageReturn_ = false;
    bool notUtf8_ = false;           // a byte sequence that UTF-8 does not allow was seen
    std::size_t cp1252Position_ = 0; // the same line read as code page 1252
    std::size_t cp1252BadPosition_ = 0;
    FixedText<48> cp1252BadCharacter_;
    std::array<unsigned char, 4> other_{}; // the character being gathered
    std::size_t otherLength_ = 0;          // its bytes so far; 0 when none is being gathered
    std::size_t otherExpected_ = 0;        // the bytes its lead byte announces
    Formula formula_ = Formula::None;
    std::size_t formulaPosition_ = 0; // of its '=', then of its closing quote
};

} // namespace accounts
