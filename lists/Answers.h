#pragma once

#include "Answer.h"
#include "LineReader.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lists {

enum class Mode {
    Key,     // 21 characters in, the key out
    Iban,    // 21 characters in, the IBAN out
    Check,   // a whole RIB (23) or an IBAN (27) in, whether it is right out
    Details, // a right RIB or IBAN in, its parts out, tab-separated
    Bic,     // a right RIB or IBAN in, its bank's BIC out, from the bank lists
};

/// The parts --details writes, in their order: the header's names. The bank and its BIC come
/// from the country's list of bank codes; empty where the list does not have the code, or the
/// country has none.
inline constexpr std::string_view DetailNames[] = {"Pays",
                                                   "Chiffres de contrôle",
                                                   "Code banque",
                                                   "Code guichet",
                                                   "Numéro de compte",
                                                   "Clé nationale",
                                                   "Banque",
                                                   "BIC"};

/// --details' header line, tab-separated, without its line end.
[[nodiscard]] std::string DetailsHeader();

/// The parts of a right IBAN (electronic, upper case) or, when `rib`, RIB (23 characters),
/// then its bank's name and BIC, tab-separated.
[[nodiscard]] std::string DetailsOf(std::string_view rightIbanOrRib, bool rib);

/// The parts of what DetailsOf writes, in DetailNames' order.
[[nodiscard]] std::array<std::string_view, std::size(DetailNames)>
DetailParts(std::string_view details) noexcept;

/// What a line turned out to be.
enum class LineStatus {
    Blank, // nothing but spaces: its answer is blank too
    Good,  // answered
    Wrong, // a RIB or IBAN to check, whose answer says what to correct or to verify
    Bad,   // no account: the error says what and where
};

/// Whether a line so answered leaves the exit status at 0: an answer, or a blank line.
[[nodiscard]] constexpr bool LeavesStatusZero(LineStatus status) noexcept {
    return status == LineStatus::Good || status == LineStatus::Blank;
}

/// How --bic's answer begins where the bank lists have no BIC for the account: not an error of
/// the account, but no BIC either.
inline constexpr std::string_view UnknownBic = "BIC inconnu : ";

/// How many lines (or rows) got each kind of answer, for the summary at the end.
struct Tally {
    std::size_t right = 0; // answered: right, or a key or an IBAN written
    std::size_t toCorrect = 0;
    std::size_t toVerify = 0;
    std::size_t bad = 0;     // in error
    std::size_t kept = 0;    // answers not written, a cell of the user's kept in their place
    std::size_t unknown = 0; // --bic: a right account whose bank's BIC the lists do not have

    /// Counts a line so answered (`times` alike); a Wrong answer says which it is.
    void Count(LineStatus status, std::string_view answer, std::size_t times = 1) noexcept {
        switch (status) {
        case LineStatus::Blank:
            break;
        case LineStatus::Good:
            right += times;
            break;
        case LineStatus::Wrong:
            (answer.starts_with("à corriger") ? toCorrect
             : answer.starts_with(UnknownBic) ? unknown
                                              : toVerify) += times;
            break;
        case LineStatus::Bad:
            bad += times;
            break;
        }
    }
    void Add(const Tally& other) noexcept {
        right += other.right;
        toCorrect += other.toCorrect;
        toVerify += other.toVerify;
        bad += other.bad;
        kept += other.kept;
        unknown += other.unknown;
    }
    [[nodiscard]] bool AllGood() const noexcept {
        return toCorrect + toVerify + bad + kept + unknown == 0;
    }
};

/// Whether a cell holds what ribkey writes in the answers' column in `mode`, from an earlier
/// run: a cell that may be written over. A key or an IBAN is the file's own, and compared.
[[nodiscard]] bool IsEarlierAnswer(std::string_view cell, Mode mode) noexcept;

/// Whether a cell's value is the answer ribkey would write there: the same characters (a key,
/// an IBAN, in any spacing or case), or for --bic the same institution, country and location,
/// the first eight characters of a BIC ("BNPAFRPPXXX" is "BNPAFRPP").
[[nodiscard]] bool SameAnswer(std::string_view value, std::string_view answer, Mode mode);

/// --bic's answer for a right RIB (23 characters) or IBAN (electronic, upper case): its bank's
/// BIC (Good), or why there is none (Wrong, UnknownBic first).
LineStatus BicOfAccount(std::string_view canonical, std::string& answer);

/// The summary's line for standard error ("ribkey : bilan : ..."), empty when all are right.
[[nodiscard]] std::string SummaryText(const Tally& tally, Mode mode);

using accounts::AllDigits;
using accounts::KeyDisagrees;
using accounts::Line;
using accounts::LineReader;

/// What each line is to be answered with.
struct Request {
    Mode mode = Mode::Key;
    std::string country = "FR";  // of the IBANs that Mode::Iban writes
    bool ribCountry = true;      // the country is France's family: its accounts are RIBs
    bool electronicIban = false; // IBANs without spaces, as payment files hold them
};

/// The answer to a line, or its error (", position P : what" or " : what", to follow the
/// line's name).
LineStatus Answer(const Line& line, const Request& request, std::string& answer,
                  std::string& error);

/// The answer to a line as it commonly comes, straight from its bytes (no newline): exactly
/// the characters the mode expects (21 for a key or an IBAN, 23 for a RIB to check), digits
/// where the registry wants them. Appends it, with a newline, to `out`; false, with nothing
/// appended, for any other line, which the general reader then takes.
bool AnswerDirectly(std::string_view line, const Request& request, std::string& out,
                    LineStatus& status);

} // namespace lists
