#include "Answers.h"

#include "AccountLayout.h"
#include "Bic.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "NationalChecks.h"
#include "UPasswordDecoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace ribkey {

namespace {

constexpr std::size_t CountryLength = 2;
constexpr std::size_t CheckDigitsLength = 2;
constexpr std::size_t BbanStart = CountryLength + CheckDigitsLength;

const char* const NeitherHolds =
    "à vérifier : le compte ne s'accorde ni avec sa clé RIB ni avec les chiffres de contrôle "
    "de l'IBAN";

std::string CountText(std::size_t count) {
    return std::to_string(count) + (count > 1 ? " lettres ou chiffres" : " lettre ou chiffre");
}

// " : <group> <text> : « c » (position p) n'est pas un chiffre" for the first character of a
// group that is not a digit; empty when the group is all digits.
std::string DigitsOnly(std::string_view group, const char* name) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i] < '0' || group[i] > '9') {
            return " : " + std::string(name) + " " + std::string(group) + " : « " +
                   std::string(1, group[i]) + " » (position " + std::to_string(i + 1) +
                   ") n'est pas un chiffre";
        }
    }
    return {};
}

// The registry's format of a RIB: bank and branch codes of digits, the account number of
// digits or letters, and, when there is one, a key of two digits. Empty when it holds.
std::string FormatError(std::string_view rib) {
    std::string error = DigitsOnly(rib.substr(0, BankLength), "code banque");
    if (error.empty()) {
        error = DigitsOnly(rib.substr(BranchStart, BranchLength), "code guichet");
    }
    if (error.empty() && rib.size() > AccountLength) {
        error = DigitsOnly(rib.substr(AccountLength), "clé RIB");
    }
    return error;
}

LineStatus CheckRib(std::string_view rib, std::string& answer) {
    const std::string key = ComputeRibKey(rib.substr(0, AccountLength), '.');
    if (rib.substr(AccountLength) == key) {
        answer = "juste";
        return LineStatus::Good;
    }
    answer = KeyDisagrees;
    return LineStatus::Wrong;
}

LineStatus CheckIban(std::string_view iban, bool electronic, std::string& answer) {
    const std::string_view country = iban.substr(0, CountryLength);
    const std::string_view account = iban.substr(BbanStart, AccountLength);
    const std::string key = ComputeRibKey(account, '.');
    const bool keyHolds = iban.substr(BbanStart + AccountLength) == key;
    const bool checkDigitsHold = IbanCheckDigitsHold(iban);
    if (keyHolds && checkDigitsHold) {
        answer = "juste";
        return LineStatus::Good;
    }
    // Both wrong: the account itself is most likely mistyped, and no IBAN is made up for it.
    answer = keyHolds || checkDigitsHold
                 ? "à corriger : " + IbanOf(std::string(account) + key, country, !electronic)
                 : NeitherHolds;
    return LineStatus::Wrong;
}

std::string IbanName(const accounts::IbanCountry& country) {
    return "IBAN " + std::string(country.code) + " (" + std::string(country.name) + ")";
}

// The registry's format for the country: the first position whose character is not of the
// kind the format wants. Empty when it holds.
std::string IbanFormatError(std::string_view iban, const accounts::IbanCountry& country) {
    for (std::size_t i = 0; i < country.bbanLength; ++i) {
        const char c = iban[BbanStart + i];
        const std::uint8_t allowed = country.allowed[i];
        const bool digit = c >= '0' && c <= '9';
        if ((allowed & (digit ? accounts::DigitKind : accounts::LetterKind)) == 0) {
            return " : " + IbanName(country) + ", position " + std::to_string(BbanStart + i + 1) +
                   " : « " + std::string(1, c) + " » au lieu " +
                   (digit ? "d'une lettre" : "d'un chiffre");
        }
    }
    return {};
}

// An IBAN of a country whose accounts carry no French RIB: its check digits, and its
// national check digits where it has some. A correction only where a check vouches for the
// rest of the account.
LineStatus CheckIbanOf(std::string_view iban, const accounts::IbanCountry& country, bool electronic,
                       std::string& answer) {
    const std::string_view bban = iban.substr(BbanStart);
    const bool checkDigitsHold = IbanCheckDigitsHold(iban);
    if (country.check == accounts::NationalCheck::None) {
        if (checkDigitsHold) {
            answer = "juste";
            return LineStatus::Good;
        }
        answer = "à vérifier : les chiffres de contrôle de l'IBAN ne s'accordent pas avec le "
                 "compte, et ce pays n'a pas de chiffres de contrôle nationaux qui disent où "
                 "est l'erreur";
        return LineStatus::Wrong;
    }
    std::string corrected(bban);
    if (!accounts::SetNationalCheck(country.check, corrected)) {
        // Some remainders leave no check character that would do: the account itself is
        // wrong, whatever the IBAN's check digits say.
        answer = "à vérifier : aucun chiffre de contrôle national ne peut convenir à ce compte, "
                 "qui a donc une erreur";
        return LineStatus::Wrong;
    }
    const bool nationalHolds = corrected == bban;
    if (nationalHolds && checkDigitsHold) {
        answer = "juste";
        return LineStatus::Good;
    }
    if (nationalHolds && !accounts::NationalCheckCoversAll(country.check)) {
        answer = "à vérifier : les chiffres de contrôle de l'IBAN ne s'accordent pas avec le "
                 "compte, et ses chiffres de contrôle nationaux n'en couvrent qu'une partie";
        return LineStatus::Wrong;
    }
    // One of the two holds: it vouches for the account, and the other is made right.
    if (nationalHolds || checkDigitsHold) {
        answer = "à corriger : " + IbanOf(corrected, country.code, !electronic);
        return LineStatus::Wrong;
    }
    answer = "à vérifier : le compte ne s'accorde ni avec " +
             std::string(accounts::NationalCheckName(country.check)) +
             " ni avec les chiffres de contrôle de l'IBAN";
    return LineStatus::Wrong;
}

bool IsLetter(char c) noexcept {
    return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

} // namespace

LineStatus Answer(const Line& line, const Request& request, std::string& answer,
                  std::string& error) {
    const Mode mode = request.mode;
    answer.clear();
    error.clear();
    const std::string_view kept = line.Kept();
    if (line.Bad()) {
        error = ", position " + std::to_string(line.badPosition) + " : " + line.badCharacter;
        return LineStatus::Bad;
    }
    if (line.significant == 0) {
        return LineStatus::Blank;
    }
    if (mode == Mode::Key) {
        if (line.significant != AccountLength) {
            error = " : " + CountText(line.significant) + " au lieu de 21";
            return LineStatus::Bad;
        }
        answer = ComputeRibKey(kept, '.'); // letters count in every group, as in the window
        return LineStatus::Good;
    }
    if (mode == Mode::Iban) {
        // The account, or the whole RIB, whose key must be the account's: an IBAN is never
        // built over a wrong key.
        if (line.significant != AccountLength && line.significant != RibLength) {
            error = " : " + CountText(line.significant) + " au lieu de 21 (ou 23 avec la clé)";
            return LineStatus::Bad;
        }
        error = FormatError(kept);
        if (!error.empty()) {
            return LineStatus::Bad;
        }
        const std::string key = ComputeRibKey(kept.substr(0, AccountLength), '.');
        if (line.significant == RibLength && kept.substr(AccountLength) != key) {
            error = " : la clé RIB " + std::string(kept.substr(AccountLength)) +
                    " ne correspond pas au compte : pas d'IBAN sans la bonne clé";
            return LineStatus::Bad;
        }
        answer = IbanOf(std::string(kept.substr(0, AccountLength)) + key, request.country,
                        !request.electronicIban);
        return LineStatus::Good;
    }
    // What the line is taken for: an IBAN begins with its country's letters and two check
    // digits, a BIC with six letters, a RIB with the bank code's digits.
    const std::size_t length = line.significant;
    const bool lettersFirst = length >= 4 && IsLetter(kept[0]) && IsLetter(kept[1]);
    const accounts::IbanCountry* country =
        lettersFirst ? accounts::FindIbanCountry(kept.substr(0, 2)) : nullptr;
    // Check digits written wrong still make an IBAN of the country's length.
    const bool ibanLike = lettersFirst && ((IsDigit(kept[2]) && IsDigit(kept[3])) ||
                                           (country != nullptr && length == country->IbanLength()));
    if (ibanLike) {
        if (country == nullptr) {
            error = " : IBAN : pays « " + std::string(kept.substr(0, 2)) +
                    " » inconnu du registre des IBAN";
            return LineStatus::Bad;
        }
        if (length != country->IbanLength()) {
            error = " : " + IbanName(*country) + " : " + std::to_string(length) +
                    " caractères au lieu de " + std::to_string(country->IbanLength());
            return LineStatus::Bad;
        }
        error = DigitsOnly(kept.substr(CountryLength, CheckDigitsLength),
                           "chiffres de contrôle de l'IBAN");
        if (!error.empty()) {
            return LineStatus::Bad;
        }
        if (IsRibCountry(country->code)) {
            error = FormatError(kept.substr(BbanStart));
            return error.empty() ? CheckIban(kept, request.electronicIban, answer)
                                 : LineStatus::Bad;
        }
        error = IbanFormatError(kept, *country);
        return error.empty() ? CheckIbanOf(kept, *country, request.electronicIban, answer)
                             : LineStatus::Bad;
    }
    if (lettersFirst) { // and no IBAN: a BIC
        error = length == 8 || length == 11
                    ? accounts::BicError(kept)
                    : " : " + std::to_string(length) + " caractères au lieu de 8 ou 11";
        if (!error.empty()) {
            error = " : BIC" + error;
            return LineStatus::Bad;
        }
        answer = "juste";
        return LineStatus::Good;
    }
    if (IsDigit(kept[0])) {
        if (length != RibLength) {
            error = " : " + CountText(length) + " au lieu de 23 (RIB)";
            return LineStatus::Bad;
        }
        error = FormatError(kept);
        return error.empty() ? CheckRib(kept, answer) : LineStatus::Bad;
    }
    error = " : " + CountText(length) +
            " : ni un RIB (23 chiffres et lettres), ni un IBAN (pays et chiffres de contrôle "
            "en tête), ni un BIC (8 ou 11)";
    return LineStatus::Bad;
}

namespace {

// The key, then the end of the line, in one append.
void AppendKeyLine(int key, std::string& out) {
    const char line[3] = {static_cast<char>('0' + key / 10), static_cast<char>('0' + key % 10),
                          '\n'};
    out.append(line, 3);
}

// What each byte is to a line of IBAN: none of these (0), a digit or an upper-case letter (as
// the registry's kinds); and its value in the IBAN's number (letters 10 to 35, two digits).
struct IbanByte {
    std::uint8_t kind = 0;
    std::uint8_t value = 0;
};
constexpr auto IbanBytes = [] {
    std::array<IbanByte, 256> bytes{};
    for (int c = '0'; c <= '9'; ++c) {
        bytes[static_cast<std::size_t>(c)] = {accounts::DigitKind,
                                              static_cast<std::uint8_t>(c - '0')};
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        bytes[static_cast<std::size_t>(c)] = {accounts::LetterKind,
                                              static_cast<std::uint8_t>(c - 'A' + 10)};
    }
    return bytes;
}();

// A right IBAN of any country as lists hold them, electronic or grouped by four with single
// spaces, in upper case: "juste". Anything else, a wrong IBAN among them, the general reader
// takes, which says what is wrong.
bool RightIbanDirectly(std::string_view line, std::string& out, LineStatus& status) {
    // Groups of four, a space after each but the last; or no space at all.
    std::array<char, accounts::MaxIbanLength> iban{};
    std::size_t length = 0;
    if (line.size() > 4 && line[4] == ' ') {
        std::size_t start = 0;
        for (; start + 5 <= line.size(); start += 5) {
            if (line[start + 4] != ' ' || length + 4 > iban.size()) {
                return false;
            }
            std::memcpy(iban.data() + length, line.data() + start, 4);
            length += 4;
        }
        const std::size_t last = line.size() - start; // the last group, 1 to 4 characters
        if (last == 0 || last > 4 || length + last > iban.size()) {
            return false;
        }
        std::copy_n(line.data() + start, last, iban.data() + length);
        length += last;
    } else {
        if (line.size() > iban.size()) {
            return false;
        }
        std::memcpy(iban.data(), line.data(), line.size());
        length = line.size();
    }
    if (length < 5 || !IsLetter(iban[0]) || !IsLetter(iban[1]) || !IsDigit(iban[2]) ||
        !IsDigit(iban[3])) {
        return false;
    }
    const accounts::IbanCountry* country =
        accounts::FindIbanCountry(std::string_view(iban.data(), 2));
    if (country == nullptr || length != country->IbanLength()) {
        return false;
    }
    // The BBAN, then the country code and the check digits, leave 1 modulo 97. The BBAN is
    // read eight digits at a time where the format lets eight digits stand, a character at a
    // time elsewhere, each checked against the format's kind (a space, or any other byte, is
    // of no kind).
    std::uint64_t number = 0; // the BBAN read so far, reduced modulo 97 now and then
    unsigned wrongKind = 0;
    for (std::size_t i = BbanStart; i < length;) {
        if (i + 8 <= length && ((country->digitsAllowed >> (i - BbanStart)) & 0xFF) == 0xFF) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, iban.data() + i, 8);
            const std::uint64_t values = chunk - 0x3030303030303030;
            if (((values | (chunk + 0x4646464646464646)) & 0x8080808080808080) == 0) {
                // The eight digits' number, the first the most significant.
                std::uint64_t value = values;
                value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FF;
                value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFF;
                value = (value * 10000 + (value >> 32)) & 0x00000000FFFFFFFF;
                number = number % 97 * 100'000'000 + value;
                i += 8;
                continue;
            }
        }
        const IbanByte byte = IbanBytes[static_cast<unsigned char>(iban[i])];
        wrongKind |= (byte.kind & country->allowed[i - BbanStart]) == 0 ? 1U : 0U;
        number = number * (byte.kind == accounts::LetterKind ? 100 : 10) + byte.value;
        if (number >= std::uint64_t{1} << 56) {
            number %= 97;
        }
        ++i;
    }
    const int check = (iban[2] - '0') * 10 + (iban[3] - '0');
    const std::uint64_t remainder =
        (number % 97 * 1'000'000 + static_cast<std::uint64_t>(iban[0] - 'A' + 10) * 10'000 +
         static_cast<std::uint64_t>(iban[1] - 'A' + 10) * 100 + static_cast<std::uint64_t>(check)) %
        97;
    if (wrongKind != 0 || remainder != 1 || check < 2 || check > 98) {
        return false;
    }
    if (country->check != accounts::NationalCheck::None) {
        // The national check characters, set on a copy, are the ones the line holds.
        std::array<char, accounts::MaxIbanLength> corrected = iban;
        if (!accounts::SetNationalCheck(
                country->check,
                std::span<char>(corrected.data() + BbanStart, length - BbanStart)) ||
            corrected != iban) {
            return false;
        }
    }
    out.append("juste\n", 6);
    status = LineStatus::Good;
    return true;
}

} // namespace

bool AnswerDirectly(std::string_view line, const Request& request, std::string& out,
                    LineStatus& status) {
    switch (request.mode) {
    case Mode::Key: {
        const int key =
            line.size() == AccountLength ? rib_detail::KeyOfLettersAndDigits(line.data()) : -1;
        if (key < 0) {
            return false;
        }
        AppendKeyLine(key, out);
        status = LineStatus::Good;
        return true;
    }
    case Mode::Check: {
        if (line.size() != RibLength || !AllDigits(line.data(), AccountNumberStart) ||
            !AllDigits(line.data() + AccountLength, RibKeyLength)) {
            return RightIbanDirectly(line, out, status);
        }
        const int key = rib_detail::KeyOfLettersAndDigits(line.data());
        if (key < 0) {
            return false;
        }
        const int given = (line[AccountLength] - '0') * 10 + (line[AccountLength + 1] - '0');
        if (given == key) {
            out += "juste\n";
            status = LineStatus::Good;
        } else {
            out += KeyDisagrees;
            out += '\n';
            status = LineStatus::Wrong;
        }
        return true;
    }
    case Mode::Iban: {
        if (line.size() != AccountLength || !AllDigits(line.data(), AccountNumberStart)) {
            return false;
        }
        const int key = rib_detail::KeyOfLettersAndDigits(line.data());
        if (key < 0) {
            return false;
        }
        // The 21 are letters and digits (the key says so): a letter's 0x40 bit marks it, and
        // its 0x20 bit, which lower case sets, is taken off.
        char bban[RibLength];
        for (std::size_t i = 0; i < AccountLength; i += 8) { // the last eight overlap
            std::uint64_t word = 0;
            std::memcpy(&word, line.data() + std::min(i, AccountLength - 8), 8);
            word &= ~((word & 0x4040404040404040) >> 1);
            std::memcpy(bban + std::min(i, AccountLength - 8), &word, 8);
        }
        bban[AccountLength] = static_cast<char>('0' + key / 10);
        bban[AccountLength + 1] = static_cast<char>('0' + key % 10);
        AppendIban(std::string_view(bban, RibLength), request.country, !request.electronicIban,
                   out);
        out += '\n';
        status = LineStatus::Good;
        return true;
    }
    }
    return false;
}

std::string SummaryText(const Tally& tally, Mode mode) {
    // One line needs no summary: its answer says it all.
    if (tally.AllGood() || tally.right + tally.toCorrect + tally.toVerify + tally.bad < 2) {
        return {};
    }
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n > 1 ? many : one);
    };
    std::string text = "ribkey : bilan : ";
    text += mode == Mode::Check ? count(tally.right, "juste", "justes")
            : mode == Mode::Key ? count(tally.right, "clé écrite", "clés écrites")
                                : count(tally.right, "IBAN écrit", "IBAN écrits");
    for (const auto& [n, what] :
         {std::pair{tally.toCorrect, "à corriger"}, std::pair{tally.toVerify, "à vérifier"},
          std::pair{tally.bad, "en erreur"}}) {
        if (n > 0) {
            text += ", " + std::to_string(n) + " " + what;
        }
    }
    return text + "\n";
}

} // namespace ribkey
