#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// ribkey: RIB keys, RIB checks and French IBANs for accounts given as arguments or one a line.

namespace ribkey {

/// Exit statuses.
inline constexpr int ExitAllGood = 0;
inline constexpr int ExitSomeBad = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInputOutput = 3;

enum class Mode {
    Key,   // 21 characters in, the key out
    Iban,  // 21 characters in, the French IBAN out
    Check, // a whole RIB (23) or French IBAN (27) in, whether it is right out
};

/// What a line turned out to be.
enum class LineStatus {
    Blank, // nothing but spaces: its answer is blank too
    Good,  // answered
    Wrong, // a RIB or IBAN to check, whose answer says what to correct
    Bad,   // no account: the error says what and where
};

/// The French IBAN of a 23-character BBAN (account and key), grouped by four.
[[nodiscard]] std::string IbanOf(std::string_view bban);

/// Reads one line as the user wrote it, piece by piece, in constant memory whatever its
/// length: spaces and tabs are dropped, letters upper-cased, and the first character that is
/// neither a letter nor a digit is kept to be reported.
class LineReader {
public:
    /// The most characters any accepted line holds: a French IBAN.
    static constexpr std::size_t MaxKept = 27;

    void Feed(std::string_view bytes);
    /// The line ends here: its answer for the mode, or its error (", position P : what" or
    /// " : what", to follow the line's name). Resets the reader.
    LineStatus Finish(Mode mode, std::string& answer, std::string& error);

private:
    /// The first bad character of the line starts here; its lead byte announces `length` bytes.
    void RecordBad(unsigned char byte, std::size_t length);
    void Reset();

    char kept_[MaxKept] = {};
    std::size_t significant_ = 0;   // letters and digits seen, kept or not
    std::size_t position_ = 0;      // characters seen so far
    std::size_t continuations_ = 0; // bytes still due to the multi-byte character before
    bool pendingCarriageReturn_ = false;
    bool bad_ = false;
    std::size_t badPosition_ = 0;
    unsigned char badBytes_[4] = {};
    std::size_t badLength_ = 0;   // bytes of the bad character captured so far
    std::size_t badExpected_ = 0; // bytes its lead byte announces
};

/// The whole program, on file descriptors: returns the exit status.
int Run(int argc, const char* const* argv, int input, int output, int errors);

} // namespace ribkey
