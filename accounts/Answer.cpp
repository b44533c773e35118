#include "Answer.h"

#include "AccountLayout.h"
#include "Bic.h"
#include "NationalChecks.h"
#include "UPasswordDecoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace accounts {

namespace {

constexpr std::size_t CountryLength = 2;
constexpr std::size_t CheckDigitsLength = 2;
constexpr std::size_t BbanStart = CountryLength + CheckDigitsLength;

// Every message is written in both languages, the French one first: the French is ribkey's,
// byte for byte; the English says the same with the same details. An error begins with the
// joint that follows the line's name in ribkey (", " before a position, " : " otherwise),
// in English too, so that whoever drops it drops the same three or two bytes.
struct Words {
    Language language;

    [[nodiscard]] bool English() const noexcept { return language == Language::English; }
    [[nodiscard]] std::string_view operator()(std::string_view french,
                                              std::string_view english) const noexcept {
        return English() ? english : french;
    }
    // A character quoted: « c » in French, “c” in English.
    [[nodiscard]] std::string_view Open() const noexcept { return English() ? "“" : "« "; }
    [[nodiscard]] std::string_view Close() const noexcept { return English() ? "”" : " »"; }
    // What comes after a name in a sentence: " : " in French, ": " in English.
    [[nodiscard]] std::string_view Colon() const noexcept { return English() ? ": " : " : "; }
};

bool IsLetter(char c) noexcept {
    return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

void Valid(Answer& answer, std::string_view value = {}) noexcept {
    answer.verdict = Verdict::Valid;
    answer.reason = Reason::None;
    answer.value = value;
}

// Sets the answer to an error; the message is appended by the caller.
Message& Invalid(Answer& answer, Reason reason, std::size_t position = 0) noexcept {
    answer.verdict = Verdict::Invalid;
    answer.reason = reason;
    answer.position = position;
    answer.message.Clear();
    return answer.message;
}

// Sets the answer to a doubt: "à vérifier : " and the rest, appended by the caller.
Message& Doubtful(Answer& answer, Reason reason, Words say) noexcept {
    answer.verdict = Verdict::Doubtful;
    answer.reason = reason;
    answer.message = say("à vérifier : ", "to verify: ");
    return answer.message;
}

// "à corriger : " and the right IBAN of a BBAN.
void Correctable(Answer& answer, Reason reason, std::string_view bban, std::string_view country,
                 bool grouped, Words say) noexcept {
    char iban[MaxGroupedIbanLength];
    answer.verdict = Verdict::Correctable;
    answer.reason = reason;
    answer.value = std::string_view(iban, WriteIban(bban, country, grouped, iban));
    answer.message = say("à corriger : ", "to correct: ");
    answer.message += answer.value.View();
}

Message& CountText(Message& text, std::size_t count, Words say) noexcept {
    text.AppendNumber(count);
    return text += count > 1 ? say(" lettres ou chiffres", " letters or digits")
                             : say(" lettre ou chiffre", " letter or digit");
}

// " : <group> <text> : « c » (position p) n'est pas un chiffre" for the first character of a
// group that is not a digit, the group starting at `start` in the identifier; false when the
// group is all digits.
bool DigitsOnly(std::string_view group, std::string_view name, std::size_t start, Answer& answer,
                Words say) noexcept {
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (!IsDigit(group[i])) {
            Message& error = Invalid(answer, Reason::Format, start + i + 1);
            error += " : ";
            error += name;
            error += " ";
            error += group;
            error += say.Colon();
            error += say.Open();
            error += group[i];
            error += say.Close();
            error += " (position ";
            error.AppendNumber(i + 1);
            error += say(") n'est pas un chiffre", ") is not a digit");
            return false;
        }
    }
    return true;
}

// The registry's format of a RIB, starting at `start` in the identifier: bank and branch codes
// of digits, the account number of digits or letters, and, when there is one, a key of two
// digits.
bool FormatHolds(std::string_view rib, std::size_t start, Answer& answer, Words say) noexcept {
    return DigitsOnly(rib.substr(0, BankLength), say("code banque", "bank code"), start, answer,
                      say) &&
           DigitsOnly(rib.substr(BranchStart, BranchLength), say("code guichet", "branch code"),
                      start + BranchStart, answer, say) &&
           (rib.size() <= AccountLength ||
            DigitsOnly(rib.substr(AccountLength), say("clé RIB", "RIB key"), start + AccountLength,
                       answer, say));
}

// The key of 21 upper-case letters and digits, as two digits.
std::array<char, 2> KeyOf(std::string_view account) noexcept {
    const int key = rib_detail::KeyOfLettersAndDigits(account.data());
    return {static_cast<char>('0' + key / 10), static_cast<char>('0' + key % 10)};
}

std::string_view View(const std::array<char, 2>& key) noexcept {
    return {key.data(), key.size()};
}

void CheckRib(std::string_view rib, Answer& answer, Words say) noexcept {
    if (rib.substr(AccountLength) == View(KeyOf(rib))) {
        Valid(answer);
    } else {
        answer.verdict = Verdict::Doubtful;
        answer.reason = Reason::RibKey;
        answer.message = say(KeyDisagrees, KeyDisagreesEnglish);
    }
}

// "le compte ne s'accorde ni avec <check> ni avec les chiffres de contrôle de l'IBAN".
void NeitherHolds(Answer& answer, NationalCheck check, Words say) noexcept {
    Message& doubt = Doubtful(answer, Reason::BothChecks, say);
    doubt += say("le compte ne s'accorde ni avec ", "the account agrees neither with ");
    doubt += NationalCheckName(check, say.language);
    doubt +=
        say(" ni avec les chiffres de contrôle de l'IBAN", " nor with the IBAN's check digits");
}

void CheckIban(std::string_view iban, bool grouped, Answer& answer, Words say) noexcept {
    const std::string_view country = iban.substr(0, CountryLength);
    const std::string_view account = iban.substr(BbanStart, AccountLength);
    const std::array<char, 2> key = KeyOf(account);
    const bool keyHolds = iban.substr(BbanStart + AccountLength) == View(key);
    const bool checkDigitsHold = IbanCheckDigitsHold(iban);
    if (keyHolds && checkDigitsHold) {
        Valid(answer);
    } else if (keyHolds || checkDigitsHold) {
        char rib[RibLength];
        account.copy(rib, AccountLength);
        rib[AccountLength] = key[0];
        rib[AccountLength + 1] = key[1];
        Correctable(answer, keyHolds ? Reason::IbanCheckDigits : Reason::RibKey,
                    std::string_view(rib, RibLength), country, grouped, say);
    } else {
        // Both wrong: the account itself is most likely mistyped, and no IBAN is made up for it.
        NeitherHolds(answer, NationalCheck::RibKey, say);
    }
}

Message& IbanName(Message& text, const IbanCountry& country, Words say) noexcept {
    text += "IBAN ";
    text += country.code;
    text += " (";
    text += say(country.name, country.englishName);
    if (country.national) {
        // Not the ISO registry's: the error says which format it was held against.
        text += say(", format national hors registre ISO",
                    ", national format outside the ISO registry");
    }
    return text += ")";
}

// "« c » au lieu d'une lettre" or "… d'un chiffre".
Message& InsteadOf(Message& text, char c, bool digit, Words say) noexcept {
    text += say.Open();
    text += c;
    text += say.Close();
    return text += digit ? say(" au lieu d'une lettre", " instead of a letter")
                         : say(" au lieu d'un chiffre", " instead of a digit");
}

// The registry's format for the country: the first position whose character is not of the
// kind the format wants.
bool IbanFormatHolds(std::string_view iban, const IbanCountry& country, Answer& answer,
                     Words say) noexcept {
    for (std::size_t i = 0; i < country.bbanLength; ++i) {
        const char c = iban[BbanStart + i];
        const bool digit = IsDigit(c);
        if ((country.allowed[i] & (digit ? DigitKind : LetterKind)) == 0) {
            Message& error = Invalid(answer, Reason::Format, BbanStart + i + 1);
            error += " : ";
            IbanName(error, country, say) += ", position ";
            error.AppendNumber(BbanStart + i + 1);
            InsteadOf(error += say.Colon(), c, digit, say);
            return false;
        }
    }
    return true;
}

// An IBAN of a country whose accounts carry no French RIB: its check digits, and its national
// check digits where it has some. A correction only where a check vouches for the rest of the
// account.
void CheckIbanOf(std::string_view iban, const IbanCountry& country, bool grouped, Answer& answer,
                 Words say) noexcept {
    const std::string_view bban = iban.substr(BbanStart);
    const bool checkDigitsHold = IbanCheckDigitsHold(iban);
    if (country.check == NationalCheck::None || !NationalCheckApplies(country.check, bban)) {
        if (checkDigitsHold) {
            Valid(answer);
        } else {
            Doubtful(answer, Reason::IbanCheckDigits, say) +=
                say("les chiffres de contrôle de l'IBAN ne s'accordent pas avec le compte, et ce "
                    "pays n'a pas de chiffres de contrôle nationaux qui disent où est l'erreur",
                    "the IBAN's check digits do not agree with the account, and this country has "
                    "no national check digits to say where the mistake is");
        }
        return;
    }
    std::array<char, MaxIbanLength> corrected{};
    bban.copy(corrected.data(), bban.size());
    const std::span<char> correctedBban(corrected.data(), bban.size());
    if (!SetNationalCheck(country.check, correctedBban)) {
        // Some remainders leave no check character that would do: the account itself is
        // wrong, whatever the IBAN's check digits say.
        Doubtful(answer, Reason::NationalCheck, say) +=
            say("aucun chiffre de contrôle national ne peut convenir à ce compte, qui a donc une "
                "erreur",
                "no national check digit can suit this account, which therefore holds a mistake");
        return;
    }
    const std::string_view right(corrected.data(), bban.size());
    const bool nationalHolds = right == bban;
    if (nationalHolds && checkDigitsHold) {
        Valid(answer);
    } else if (nationalHolds && !NationalCheckCoversAll(country.check)) {
        Doubtful(answer, Reason::IbanCheckDigits, say) +=
            say("les chiffres de contrôle de l'IBAN ne s'accordent pas avec le compte, et ses "
                "chiffres de contrôle nationaux n'en couvrent qu'une partie",
                "the IBAN's check digits do not agree with the account, and its national check "
                "digits cover only part of it");
    } else if (nationalHolds || checkDigitsHold) {
        // One of the two holds: it vouches for the account, and the other is made right.
        Correctable(answer, nationalHolds ? Reason::IbanCheckDigits : Reason::NationalCheck, right,
                    country.code, grouped, say);
    } else {
        NeitherHolds(answer, country.check, say);
    }
}

// What every mode says first: a character that is never allowed, or nothing at all.
bool Readable(const Line& line, Answer& answer, Words say) noexcept {
    answer = Answer();
    if (line.Bad()) {
        Message& error = Invalid(answer, Reason::Character, line.badPosition);
        error += ", position ";
        error.AppendNumber(line.badPosition);
        error += say.Colon();
        if (say.English()) {
            error += BadCharacterInEnglish(line.badCharacter.View()).View();
        } else {
            error += line.badCharacter.View();
        }
        return false;
    }
    if (line.significant == 0) { // a blank line
        answer.reason = Reason::Empty;
        return false;
    }
    return true;
}

} // namespace

void AnswerKey(const Line& line, Answer& answer, Language language) noexcept {
    const Words say{language};
    if (!Readable(line, answer, say)) {
        return;
    }
    answer.kind = Kind::Rib;
    answer.country = "FR";
    if (line.significant != AccountLength) {
        CountText(Invalid(answer, Reason::Length) += " : ", line.significant, say) +=
            say(" au lieu de 21", " instead of 21");
        return;
    }
    Valid(answer, View(KeyOf(line.Kept()))); // letters count in every group, as in the window
}

void AnswerIbanOfParts(const Line& line, const IbanCountry& country, bool grouped, Answer& answer,
                       Language language) noexcept {
    const Words say{language};
    if (!Readable(line, answer, say)) {
        return;
    }
    answer.kind = country.check == NationalCheck::RibKey ? Kind::Rib : Kind::Unknown;
    answer.country = country.code;
    const std::string_view kept = line.Kept();
    const std::size_t length = line.significant;
    const NationalCheckPlaces places = NationalCheckPositions(country.check, country.bbanLength);
    // The whole BBAN, or the BBAN without its national check characters, which are computed.
    const bool withoutChecks = places.count > 0 && length == country.bbanLength - places.count;
    const std::string_view name = say(country.name, country.englishName);
    if (length != country.bbanLength && !withoutChecks) {
        Message& error = Invalid(answer, Reason::Length);
        error += " : ";
        CountText(error, length, say) += say(" au lieu de ", " instead of ");
        error.AppendNumber(country.bbanLength);
        if (places.count > 0) {
            error += say(" (ou ", " (or ");
            error.AppendNumber(country.bbanLength - places.count);
            if (say.English()) {
                error += places.count > 1 ? " without its national check characters)"
                                          : " without its national check character)";
            } else {
                error += " sans ";
                error += places.count > 1 ? "ses caractères" : "son caractère";
                error += " de contrôle nationa";
                error += places.count > 1 ? "ux)" : "l)";
            }
        }
        if (say.English()) {
            error += " for an account of ";
            error += country.code;
            error += " (";
            error += name;
            error += ")";
        } else {
            error += " pour un compte ";
            error += country.code;
            error += " (";
            error += name;
            error += ")";
        }
        return;
    }
    const auto isCheck = [&](std::size_t i) {
        return withoutChecks &&
               ((places.count > 0 && places.at[0] == i) || (places.count > 1 && places.at[1] == i));
    };
    char bban[MaxIbanLength];
    for (std::size_t i = 0, typed = 0; i < country.bbanLength; ++i) {
        if (isCheck(i)) {
            // A placeholder of the kind the format wants, which the rule then sets.
            bban[i] = (country.allowed[i] & DigitKind) != 0 ? '0' : 'A';
            continue;
        }
        const char c = kept[typed++];
        const bool digit = IsDigit(c);
        if ((country.allowed[i] & (digit ? DigitKind : LetterKind)) == 0) {
            Message& error = Invalid(answer, Reason::Format, typed);
            error += say(" : compte ", " : account ");
            error += country.code;
            error += " (";
            error += name;
            error += "), position ";
            error.AppendNumber(typed);
            InsteadOf(error += say.Colon(), c, digit, say);
            return;
        }
        bban[i] = c;
    }
    const std::string_view given(bban, country.bbanLength);
    if (withoutChecks && !NationalCheckApplies(country.check, given)) {
        // North Macedonia's letters: no rule says what the check digits would be.
        Invalid(answer, Reason::NationalCheck) +=
            say(" : le contrôle national ne pèse pas les lettres de ce compte : donnez-le avec "
                "ses chiffres de contrôle nationaux",
                " : the national check does not weigh the letters of this account: give it with "
                "its national check digits");
        return;
    }
    if (country.check != NationalCheck::None && NationalCheckApplies(country.check, given)) {
        char right[MaxIbanLength];
        std::memcpy(right, bban, country.bbanLength);
        if (!SetNationalCheck(country.check, std::span<char>(right, country.bbanLength))) {
            Invalid(answer, Reason::NationalCheck) +=
                say(" : aucun chiffre de contrôle national ne peut convenir à ce compte, qui a "
                    "donc une erreur",
                    " : no national check digit can suit this account, which therefore holds a "
                    "mistake");
            return;
        }
        if (!withoutChecks && std::memcmp(right, bban, country.bbanLength) != 0) {
            const bool one =
                country.check == NationalCheck::RibKey || country.check == NationalCheck::Italian;
            Message& error =
                Invalid(answer, country.check == NationalCheck::RibKey ? Reason::RibKey
                                                                       : Reason::NationalCheck);
            error +=
                say(" : le compte ne s'accorde pas avec ", " : the account does not agree with ");
            error += NationalCheckName(country.check, language);
            error += " ";
            error += say.Open();
            for (std::size_t k = 0; k < places.count; ++k) {
                error += bban[places.at[k]];
            }
            error += say.Close();
            error += one ? say(" : pas d'IBAN sans la bonne", ": no IBAN without the right one")
                         : say(" : pas d'IBAN sans les bons", ": no IBAN without the right ones");
            return;
        }
        std::memcpy(bban, right, country.bbanLength);
    }
    char iban[MaxGroupedIbanLength];
    Valid(answer, std::string_view(iban, WriteIban(given, country.code, grouped, iban)));
}

void AnswerIban(const Line& line, std::string_view country, bool grouped, Answer& answer,
                Language language) noexcept {
    if (country != "FR" && !IsRibCountry(country)) {
        if (const IbanCountry* found = FindIbanCountry(country)) {
            AnswerIbanOfParts(line, *found, grouped, answer, language);
            return;
        }
    }
    const Words say{language};
    if (!Readable(line, answer, say)) {
        return;
    }
    answer.kind = Kind::Rib;
    answer.country = "FR";
    // The account, or the whole RIB, whose key must be the account's: an IBAN is never built
    // over a wrong key.
    const std::string_view kept = line.Kept();
    if (line.significant != AccountLength && line.significant != RibLength) {
        CountText(Invalid(answer, Reason::Length) += " : ", line.significant, say) +=
            say(" au lieu de 21 (ou 23 avec la clé)", " instead of 21 (or 23 with the key)");
        return;
    }
    if (!FormatHolds(kept, 0, answer, say)) {
        return;
    }
    const std::array<char, 2> key = KeyOf(kept);
    if (line.significant == RibLength && kept.substr(AccountLength) != View(key)) {
        Message& error = Invalid(answer, Reason::RibKey);
        error += say(" : la clé RIB ", " : the RIB key ");
        error += kept.substr(AccountLength);
        error += say(" ne correspond pas au compte : pas d'IBAN sans la bonne clé",
                     " does not match the account: no IBAN without the right key");
        return;
    }
    char rib[RibLength];
    kept.copy(rib, AccountLength);
    rib[AccountLength] = key[0];
    rib[AccountLength + 1] = key[1];
    char iban[MaxGroupedIbanLength];
    Valid(answer, std::string_view(
                      iban, WriteIban(std::string_view(rib, RibLength), country, grouped, iban)));
}

std::size_t IbanWordLength(std::string_view kept) noexcept {
    constexpr std::size_t ShortestIban = 15; // Norway's
    return kept.size() >= 4 + ShortestIban && kept.starts_with("IBAN") && IsLetter(kept[4]) &&
                   IsLetter(kept[5]) && IsDigit(kept[6]) && IsDigit(kept[7])
               ? 4
               : 0;
}

Line WithoutIbanWord(const Line& line) noexcept {
    const std::size_t word = IbanWordLength(line.Kept());
    if (word == 0) {
        return line;
    }
    Line without = line;
    const std::string_view kept = line.Kept().substr(word);
    std::copy(kept.begin(), kept.end(), without.keptCharacters.begin());
    without.significant -= word;
    return without;
}

void AnswerCheck(const Line& line, bool grouped, Answer& answer, Language language) noexcept {
    const Words say{language};
    if (!Readable(line, answer, say)) {
        return;
    }
    if (IbanWordLength(line.Kept()) != 0) {
        AnswerCheck(WithoutIbanWord(line), grouped, answer, language);
        return;
    }
    // What the line is taken for: an IBAN begins with its country's letters and two check
    // digits, a BIC with six letters, a RIB with the bank code's digits.
    const std::string_view kept = line.Kept();
    const std::size_t length = line.significant;
    const bool lettersFirst = length >= 4 && IsLetter(kept[0]) && IsLetter(kept[1]);
    const IbanCountry* country = lettersFirst ? FindIbanCountry(kept.substr(0, 2)) : nullptr;
    // Check digits written wrong still make an IBAN of the country's length.
    const bool ibanLike = lettersFirst && ((IsDigit(kept[2]) && IsDigit(kept[3])) ||
                                           (country != nullptr && length == country->IbanLength()));
    if (ibanLike) {
        answer.kind = Kind::Iban;
        if (country == nullptr) {
            Message& error = Invalid(answer, Reason::UnknownCountry);
            error += say(" : IBAN : pays ", " : IBAN: country ");
            error += say.Open();
            error += kept.substr(0, 2);
            error += say.Close();
            error += say(" inconnu du registre des IBAN", " unknown to the IBAN registry");
            return;
        }
        answer.country = country->code;
        if (length != country->IbanLength()) {
            Message& error = Invalid(answer, Reason::Length);
            error += " : ";
            IbanName(error, *country, say) += say.Colon();
            error.AppendNumber(length);
            error += say(" caractères au lieu de ", " characters instead of ");
            error.AppendNumber(country->IbanLength());
            return;
        }
        if (!DigitsOnly(kept.substr(CountryLength, CheckDigitsLength),
                        say("chiffres de contrôle de l'IBAN", "IBAN check digits"), CountryLength,
                        answer, say)) {
            return;
        }
        if (IsRibCountry(country->code)) {
            if (FormatHolds(kept.substr(BbanStart), BbanStart, answer, say)) {
                CheckIban(kept, grouped, answer, say);
            }
        } else if (IbanFormatHolds(kept, *country, answer, say)) {
            CheckIbanOf(kept, *country, grouped, answer, say);
        }
        return;
    }
    if (lettersFirst) { // and no IBAN: a BIC
        answer.kind = Kind::Bic;
        if (length != 8 && length != 11) {
            Message& error = Invalid(answer, Reason::Length);
            error += say(" : BIC : ", " : BIC: ");
            error.AppendNumber(length);
            error += say(" caractères au lieu de 8 ou 11", " characters instead of 8 or 11");
            return;
        }
        std::size_t position = 0;
        const Message error = BicError(kept.substr(0, length), position, language);
        if (!error.Empty()) {
            Invalid(answer, position != 0 ? Reason::Format : Reason::BicCountry, position) +=
                " : BIC";
            answer.message += error.View();
            return;
        }
        answer.country = kept.substr(4, 2);
        Valid(answer);
        return;
    }
    if (IsDigit(kept[0])) {
        answer.kind = Kind::Rib;
        answer.country = "FR";
        if (length != RibLength) {
            CountText(Invalid(answer, Reason::Length) += " : ", length, say) +=
                say(" au lieu de 23 (RIB)", " instead of 23 (RIB)");
        } else if (FormatHolds(kept, 0, answer, say)) {
            CheckRib(kept, answer, say);
        }
        return;
    }
    CountText(Invalid(answer, Reason::NotIdentifier) += " : ", length, say) +=
        say(" : ni un RIB (23 chiffres et lettres), ni un IBAN (pays et chiffres de contrôle en "
            "tête), ni un BIC (8 ou 11)",
            ": neither a RIB (23 digits and letters), nor an IBAN (country and check digits "
            "first), nor a BIC (8 or 11)");
}

namespace {

#if !defined(__SSE2__)
// What each byte is to a line of IBAN: none of these (0), a digit or an upper-case letter (as
// the registry's kinds); and its value in the IBAN's number (letters 10 to 35, two digits).
struct IbanByte {
    std::uint8_t kind = 0;
    std::uint8_t value = 0;
};
constexpr auto IbanBytes = [] {
    std::array<IbanByte, 256> bytes{};
    for (int c = '0'; c <= '9'; ++c) {
        bytes[static_cast<std::size_t>(c)] = {DigitKind, static_cast<std::uint8_t>(c - '0')};
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        bytes[static_cast<std::size_t>(c)] = {LetterKind, static_cast<std::uint8_t>(c - 'A' + 10)};
    }
    return bytes;
}();

// Whether an IBAN of its country's length, country letters and check digits in place, has
// every character of the kind its format wants and leaves 1 modulo 97: the BBAN, then the
// country code and the check digits. Each character weighs 10 to the number of digits after
// it (a letter, 10 to 35, counts two), so the BBAN is read from its end with no division on
// the way: eight digits at a time where the format lets eight digits stand, a character at a
// time elsewhere (a space, or any other byte, is of no kind).
bool RemainderHolds(const char* iban, std::size_t length, const IbanCountry& country) noexcept {
    std::uint64_t sum = 0;
    std::size_t digitsAfter = 6; // the country's letters and the check digits
    unsigned wrongKind = 0;
    for (std::size_t end = length; end > BbanStart;) { // the BBAN before `end` is left
        const std::size_t first = end - BbanStart;     // past the BBAN position to read
        if (first >= 8 && ((country.digitsAllowed >> (first - 8)) & 0xFF) == 0xFF) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, iban + end - 8, 8);
            const std::uint64_t values = chunk - 0x3030303030303030;
            if (((values | (chunk + 0x4646464646464646)) & 0x8080808080808080) == 0) {
                // The eight digits' number, the first the most significant.
                std::uint64_t value = values;
                value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FF;
                value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFF;
                value = (value * 10000 + (value >> 32)) & 0x00000000FFFFFFFF;
                sum += value * IbanPowersOfTen[digitsAfter];
                digitsAfter += 8;
                end -= 8;
                continue;
            }
        }
        const IbanByte byte = IbanBytes[static_cast<unsigned char>(iban[end - 1])];
        wrongKind |= (byte.kind & country.allowed[first - 1]) == 0 ? 1U : 0U;
        sum += byte.value * std::uint64_t{IbanPowersOfTen[digitsAfter]};
        digitsAfter += byte.kind == LetterKind ? 2 : 1;
        --end;
    }
    sum += static_cast<std::uint64_t>(iban[0] - 'A' + 10) * 10'000 +
           static_cast<std::uint64_t>(iban[1] - 'A' + 10) * 100 +
           static_cast<std::uint64_t>((iban[2] - '0') * 10 + (iban[3] - '0'));
    return wrongKind == 0 && sum % 97 == 1;
}
#endif

#if defined(__SSE2__)
// Keeps the lanes of a vector from a position on: loaded from Keep + (16 − the lanes to drop).
alignas(16) constexpr unsigned char Keep[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Calls `piece(text, first, keep)` for the line's characters sixteen at a time, each vector
// loaded from the line itself and never past its end: the last one ends where the line ends,
// `keep` dropping the lanes that the one before has (`first`: the position of lane 0).
template <typename Piece>
void ForEachSixteen(const char* line, std::size_t size, Piece&& piece) noexcept {
    const __m128i all = _mm_set1_epi8(-1);
    if (size < 16) { // 15, Norway's electronic IBAN: two eights that overlap by one
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line));
        const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + 7));
        piece(_mm_or_si128(low, _mm_slli_si128(high, 7)), 0, all);
        return;
    }
    for (std::size_t start = 0; start < size; start += 16) {
        if (start + 16 <= size) {
            piece(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + start)), start, all);
        } else {
            piece(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + (size - 16))), size - 16,
                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keep + (size - start))));
        }
    }
}

// Whether a line of the layout's length, an IBAN of its country electronic or grouped, has
// every character of the kind the layout wants and leaves 1 modulo 97, read in place sixteen
// characters at a time (SSE2, which every x86-64 processor has): the kinds as bits, set
// against the layout's; the values weighed by its weights, which take a digit wherever the
// format allows either kind. Nothing is copied: a copy read back sixteen bytes at a time
// would wait on the moves that made it.
bool RightInPlace(const char* line, const IbanLayout& layout) noexcept {
    const std::size_t size = layout.length;
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = zero;
    std::uint64_t digits = 0;
    std::uint64_t letters = 0;
    std::uint64_t spaces = 0;
    ForEachSixteen(line, size, [&](__m128i text, std::size_t first, __m128i keep) {
        text = _mm_and_si128(text, keep);
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(text, _mm_set1_epi8('9' + 1)));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('A' - 1)),
                                             _mm_cmplt_epi8(text, _mm_set1_epi8('Z' + 1)));
        const auto bits = [first](__m128i mask) {
            return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(mask))} << first;
        };
        digits |= bits(digit);
        letters |= bits(letter);
        spaces |= bits(_mm_cmpeq_epi8(text, _mm_set1_epi8(' ')));
        // A digit is worth its byte less '0', a letter its byte less 'A' and plus 10; a lane
        // not kept, nothing.
        const __m128i values = _mm_and_si128(_mm_sub_epi8(_mm_sub_epi8(text, _mm_set1_epi8('0')),
                                                          _mm_and_si128(letter, _mm_set1_epi8(7))),
                                             keep);
        const auto* weights = reinterpret_cast<const __m128i*>(layout.weights.data() + first);
        sum = _mm_add_epi32(
            sum, _mm_madd_epi16(_mm_unpacklo_epi8(values, zero), _mm_loadu_si128(weights)));
        sum = _mm_add_epi32(
            sum, _mm_madd_epi16(_mm_unpackhi_epi8(values, zero), _mm_loadu_si128(weights + 1)));
    });
    const std::uint64_t all = (std::uint64_t{1} << size) - 1;
    if ((digits | letters | spaces) != all || (digits & ~layout.digits) != 0 ||
        (letters & ~layout.letters) != 0 || spaces != layout.spaces) {
        return false;
    }
    if ((letters & layout.digits) != 0) {
        // A letter where the weights took a digit counts one digit more, and all of the BBAN
        // before it weighs ten times more: the weights do not hold. The characters, of the
        // right kinds, are weighed one by one from the BBAN's end instead.
        std::uint32_t total = 0;
        std::size_t digitsAfter = 6; // the country's letters and the check digits
        for (std::size_t i = size; i-- > BbanStart;) {
            const char c = line[i];
            if (c != ' ') {
                const bool letter = c >= 'A';
                total += static_cast<std::uint32_t>(c - (letter ? 'A' - 10 : '0')) *
                         IbanPowersOfTen[digitsAfter];
                digitsAfter += letter ? 2 : 1;
            }
        }
        total += static_cast<std::uint32_t>(line[0] - 'A' + 10) * 10'000 +
                 static_cast<std::uint32_t>(line[1] - 'A' + 10) * 100 +
                 static_cast<std::uint32_t>((line[2] - '0') * 10 + (line[3] - '0'));
        return total % 97 == 1;
    }
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
    return static_cast<unsigned>(_mm_cvtsi128_si32(sum)) % 97 == 1;
}
#endif

} // namespace

std::size_t IbanOfAccountAsListed(std::string_view account, std::string_view country, bool grouped,
                                  char* out) noexcept {
    if (account.size() != AccountLength || !AllDigits(account.data(), AccountNumberStart)) {
        return 0;
    }
    const int key = rib_detail::KeyOfLettersAndDigits(account.data());
    if (key < 0) {
        return 0;
    }
    // The 21 are letters and digits (the key says so): a letter's 0x40 bit marks it, and its
    // 0x20 bit, which lower case sets, is taken off.
    char rib[RibLength];
    for (std::size_t i = 0; i < AccountLength; i += 8) { // the last eight overlap
        std::uint64_t word = 0;
        std::memcpy(&word, account.data() + std::min(i, AccountLength - 8), 8);
        word &= ~((word & 0x4040404040404040) >> 1);
        std::memcpy(rib + std::min(i, AccountLength - 8), &word, 8);
    }
    rib[AccountLength] = static_cast<char>('0' + key / 10);
    rib[AccountLength + 1] = static_cast<char>('0' + key % 10);
    return WriteIban(std::string_view(rib, RibLength), country, grouped, out);
}

IbanParts TakeApart(std::string_view iban, const IbanCountry& country) noexcept {
    IbanParts parts;
    parts.country = iban.substr(0, CountryLength);
    parts.checkDigits = iban.substr(CountryLength, CheckDigitsLength);
    const std::string_view bban = iban.substr(BbanStart);
    parts.bank = bban.substr(country.bankStart, country.bankLength);
    parts.branch = bban.substr(country.bankStart + country.bankLength, country.branchLength);
    // The account follows the codes; check characters written apart stand before it (Spain's,
    // Albania's) or close the BBAN (France's), Italy's CIN before the bank code.
    std::size_t first =
        static_cast<std::size_t>(country.bankStart) + country.bankLength + country.branchLength;
    std::size_t end = bban.size();
    if (NationalCheckStandsApart(country.check)) {
        const NationalCheckPlaces places = NationalCheckPositions(country.check, bban.size());
        const std::size_t keyFirst = places.at[0];
        parts.key = bban.substr(keyFirst, places.count);
        if (keyFirst == first) {
            first += places.count;
        } else if (keyFirst + places.count == end) {
            end = keyFirst;
        }
    }
    parts.account = bban.substr(first, end - first);
    return parts;
}

const IbanCountry* RightIbanAsListed(std::string_view line) noexcept {
    // The country, then the form: electronic, or grouped by four with a space after each
    // group but the last (longer, for any country).
    if (line.size() < 5 || !IsLetter(line[0]) || !IsLetter(line[1]) || !IsDigit(line[2]) ||
        !IsDigit(line[3])) {
        return nullptr;
    }
    const IbanCountry* country = FindIbanCountry(line.substr(0, 2));
    if (country == nullptr) {
        return nullptr;
    }
    const IbanLayout& layout =
        line.size() == country->electronic.length ? country->electronic : country->grouped;
    const int check = (line[2] - '0') * 10 + (line[3] - '0');
    if (line.size() != layout.length || check < 2 || check > 98) {
        return nullptr;
    }
    // The BBAN together: in place when electronic, its groups put together when grouped.
    char together[MaxIbanLength];
    const char* bban = line.data() + BbanStart;
    const std::size_t bbanLength = country->bbanLength;
    const bool grouped = &layout == &country->grouped;
    const auto putTogether = [&] {
        // Whole groups of four, then what the last one has.
        std::size_t i = 0;
        for (; i + 4 <= bbanLength; i += 4) {
            std::memcpy(together + i, line.data() + BbanStart + 1 + i / 4 * 5, 4);
        }
        for (; i < bbanLength; ++i) {
            together[i] = line[BbanStart + 1 + i / 4 * 5 + i % 4];
        }
        bban = together;
    };
#if defined(__SSE2__)
    if (!RightInPlace(line.data(), layout)) {
        return nullptr;
    }
    if (grouped && country->check != NationalCheck::None) {
        putTogether();
    }
#else
    // The IBAN put together, then read a character at a time.
    if (grouped) {
        for (std::size_t g = BbanStart; g < layout.length; g += 5) {
            if (line[g] != ' ') {
                return nullptr;
            }
        }
        putTogether();
    }
    char iban[MaxIbanLength];
    std::memcpy(iban, line.data(), BbanStart);
    std::memcpy(iban + BbanStart, bban, bbanLength);
    if (!RemainderHolds(iban, BbanStart + bbanLength, *country)) {
        return nullptr;
    }
#endif
    if (country->check == NationalCheck::RibKey && bbanLength == RibLength) {
        // The RIB key, the commonest, compared where the BBAN is.
        const int key = rib_detail::KeyOfLettersAndDigits(bban);
        return key == (bban[AccountLength] - '0') * 10 + (bban[AccountLength + 1] - '0') ? country
                                                                                         : nullptr;
    }
    if (country->check != NationalCheck::None &&
        NationalCheckApplies(country->check, std::string_view(bban, bbanLength))) {
        // The national check characters, set on a copy, are the ones the line holds.
        char corrected[MaxIbanLength];
        std::memcpy(corrected, bban, bbanLength);
        if (!SetNationalCheck(country->check, std::span<char>(corrected, bbanLength)) ||
            std::memcmp(corrected, bban, bbanLength) != 0) {
            return nullptr;
        }
    }
    return country;
}

} // namespace accounts
