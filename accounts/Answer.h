#pragma once

#include "AccountLayout.h"
#include "FixedText.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "LineReader.h"
#include "UPasswordDecoding.h"

#include <cstddef>
#include <string_view>

/// What is answered for one identifier, as read from a line: ribkey's answers and the C
/// interface's, the same bytes, never allocating.

namespace accounts {

/// What an identifier turned out to be.
enum class Verdict : unsigned char {
    Valid,       // right, or its key or IBAN computed
    Correctable, // one check vouches for the account, the other is wrong: `value` is right
    Doubtful,    // nothing vouches for the account: to verify with its holder
    Invalid,     // not an identifier: `message` says what and where
    Blank,       // nothing but spaces: no identifier at all
};

/// What the text was taken for.
enum class Kind : unsigned char { Unknown, Rib, Iban, Bic };

/// Why an identifier is not right: the C interface's values, kept from version to version,
/// new ones only added.
enum class Reason : unsigned char {
    None = 0,            // right
    Empty = 1,           // nothing but spaces
    Character = 2,       // a character that no identifier holds
    Length = 3,          // too many or too few letters and digits
    NotIdentifier = 4,   // neither a RIB, nor an IBAN, nor a BIC
    UnknownCountry = 5,  // a country without an IBAN that Dorvak knows
    Format = 6,          // a letter where the format wants a digit, or the reverse
    IbanCheckDigits = 7, // the IBAN's check digits are not the account's
    NationalCheck = 8,   // the national check characters are not the account's
    RibKey = 9,          // the RIB key is not the account's
    BothChecks = 10,     // the account agrees with none of its checks: itself mistyped
    BicCountry = 11,     // a BIC's country that ISO 3166 does not have
    Argument = 12,       // a call's own error: a null pointer, a value out of range
    NotSameAccount = 13, // identifiers of one row that are not the same account
    OtherCountry = 14,   // identifiers of one row of different countries
    OtherBank = 15,      // a row's BIC that the bank lists give another bank than its account's
};

/// The answer to one identifier.
struct Answer {
    Verdict verdict = Verdict::Blank;
    Kind kind = Kind::Unknown;
    Reason reason = Reason::None; // what a verdict other than Valid is for
    FixedText<2> country;         // of an IBAN or a BIC, "FR" for a RIB; empty when unknown
    /// Valid: the key or the IBAN computed; Correctable: the right IBAN; in the form asked.
    FixedText<MaxGroupedIbanLength> value;
    /// Invalid: 1-based position of the faulty character, where the message places it (in the
    /// line for a character never allowed, in the identifier for one of the wrong kind); 0 when
    /// it names none.
    std::size_t position = 0;
    /// Correctable and Doubtful: the answer ("à corriger : …", "à vérifier : …"); Invalid: the
    /// error, to follow what names the line (", position 5 : …" or " : …").
    Message message;
};

/// The key of an account of 21 letters and digits.
void AnswerKey(const Line& line, Answer& answer, Language language = Language::French) noexcept;

/// The IBAN of an account of 21 characters (the key computed) or 23 (the key checked: never an
/// IBAN over a wrong key), in a country whose IBANs carry a French RIB (upper case); in any
/// other country of the registry or of a national format, as AnswerIbanOfParts.
void AnswerIban(const Line& line, std::string_view country, bool grouped, Answer& answer,
                Language language = Language::French) noexcept;

/// The IBAN of a country's domestic account: its BBAN's characters in their order, the parts
/// separated by spaces or not. Where Dorvak knows the country's national check characters, the
/// account may come without them (they are computed) or with them (they are checked: never an
/// IBAN over wrong ones); elsewhere the account is taken as given.
void AnswerIbanOfParts(const Line& line, const IbanCountry& country, bool grouped, Answer& answer,
                       Language language = Language::French) noexcept;

/// How many of an identifier's first letters are the word "IBAN" that the paper form puts in
/// front of an IBAN ("IBAN FR76 3000 …", as ISO 13616 prints it): 4, or 0 when `kept` (its
/// letters and digits, upper case) has no such word before a country's letters, two check
/// digits and room for the shortest IBAN.
[[nodiscard]] std::size_t IbanWordLength(std::string_view kept) noexcept;

/// The line without that word: the same line when it has none.
[[nodiscard]] Line WithoutIbanWord(const Line& line) noexcept;

/// Whether a RIB, an IBAN of any registry country or a BIC is right, and if not, what to do.
/// A correction is an IBAN, grouped unless `grouped` is false. An IBAN may have the word
/// "IBAN" in front; the positions its messages give are then the IBAN's own.
void AnswerCheck(const Line& line, bool grouped, Answer& answer,
                 Language language = Language::French) noexcept;

/// A right IBAN taken apart: views into it.
struct IbanParts {
    std::string_view country;
    std::string_view checkDigits;
    std::string_view bank;
    std::string_view branch; // empty where the country has no branch code
    std::string_view account;
    /// The national check characters where they are written apart from the codes and the
    /// account (France's RIB key, Spain's two digits, Italy's CIN); empty elsewhere, where they
    /// are digits of the code or the account they check.
    std::string_view key;
};

/// The parts of an IBAN of `country`, electronic and upper case, of the country's length.
[[nodiscard]] IbanParts TakeApart(std::string_view iban, const IbanCountry& country) noexcept;

/// The country of a right IBAN as lists hold it, electronic or grouped by four with single
/// spaces, upper case; null for anything else, which AnswerCheck answers: a shortcut for what
/// most lines are.
[[nodiscard]] const IbanCountry* RightIbanAsListed(std::string_view line) noexcept;

/// Whether `count` bytes are ASCII digits, looked at all at once rather than one by one.
[[nodiscard]] inline bool AllDigits(const char* text, std::size_t count) noexcept {
    unsigned notDigit = 0;
    for (std::size_t i = 0; i < count; ++i) {
        notDigit |= static_cast<unsigned>(static_cast<unsigned char>(text[i]) - '0') > 9 ? 1U : 0U;
    }
    return notDigit == 0;
}

/// A RIB as lists hold it, 23 characters whose bank and branch codes and key are digits: 1
/// when its key is its account's, 0 when not; -1 for any other text, which AnswerCheck
/// answers. Inline: lists are made of such lines.
[[nodiscard]] inline int RibAsListed(const char* text, std::size_t length) noexcept {
    if (length != RibLength || !AllDigits(text, AccountNumberStart) ||
        !AllDigits(text + AccountLength, RibKeyLength)) {
        return -1;
    }
    const int key = rib_detail::KeyOfLettersAndDigits(text);
    if (key < 0) {
        return -1;
    }
    return key == (text[AccountLength] - '0') * 10 + (text[AccountLength + 1] - '0') ? 1 : 0;
}

/// The IBAN of an account as lists hold it, 21 letters and digits whose bank and branch codes
/// are digits, in a country whose IBANs carry a RIB (upper case), the key computed: written at
/// `out` (room for MaxGroupedIbanLength bytes), grouped unless `grouped` is false; how many
/// bytes. 0 for any other text, which AnswerIban answers.
[[nodiscard]] std::size_t IbanOfAccountAsListed(std::string_view account, std::string_view country,
                                                bool grouped, char* out) noexcept;

/// The answer to a RIB whose key is not its account's. A key exists to catch a mistyped
/// account: either may be wrong, and the key that would suit the account could hide the typo.
inline constexpr std::string_view KeyDisagrees =
    "à vérifier : la clé RIB ne correspond pas au compte : l'erreur peut être dans le compte "
    "comme dans la clé";
inline constexpr std::string_view KeyDisagreesEnglish =
    "to verify: the RIB key does not match the account: the mistake may be in the account as "
    "well as in the key";

} // namespace accounts
