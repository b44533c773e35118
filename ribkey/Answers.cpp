#include "Answers.h"

#include "AccountLayout.h"
#include "Iban.h"
#include "UPasswordDecoding.h"

#include <algorithm>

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
    answer = "à corriger : " + key;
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
    if (mode != Mode::Check) {
        if (line.significant != AccountLength) {
            error = " : " + CountText(line.significant) + " au lieu de 21";
            return LineStatus::Bad;
        }
        if (mode == Mode::Key) { // letters count in every group, as in the window
            answer = ComputeRibKey(kept, '.');
            return LineStatus::Good;
        }
        error = FormatError(kept);
        if (!error.empty()) {
            return LineStatus::Bad;
        }
        answer = IbanOf(std::string(kept) + ComputeRibKey(kept, '.'), request.country,
                        !request.electronicIban);
        return LineStatus::Good;
    }
    if (line.significant == RibLength) {
        error = FormatError(kept);
        return error.empty() ? CheckRib(kept, answer) : LineStatus::Bad;
    }
    if (line.significant == IbanLength) {
        const std::string_view ibanCountry = kept.substr(0, CountryLength);
        if (!IsRibCountry(ibanCountry)) {
            error = " : IBAN « " + std::string(ibanCountry) +
                    " » : seuls les IBAN à RIB français sont vérifiés (FR, MC, BL, GF, GP, MF, "
                    "MQ, NC, PF, PM, RE, TF, WF, YT)";
            return LineStatus::Bad;
        }
        error = DigitsOnly(kept.substr(CountryLength, CheckDigitsLength),
                           "chiffres de contrôle de l'IBAN");
        if (error.empty()) {
            error = FormatError(kept.substr(BbanStart));
        }
        return error.empty() ? CheckIban(kept, request.electronicIban, answer) : LineStatus::Bad;
    }
    error = " : " + CountText(line.significant) + " au lieu de 23 (RIB) ou 27 (IBAN)";
    return LineStatus::Bad;
}

namespace {

bool AllDigits(const char* text, std::size_t count) noexcept {
    unsigned notDigit = 0;
    for (std::size_t i = 0; i < count; ++i) {
        notDigit |= static_cast<unsigned>(static_cast<unsigned char>(text[i]) - '0') > 9 ? 1U : 0U;
    }
    return notDigit == 0;
}

// The key, then the end of the line, in one append.
void AppendKeyLine(const char* prefix, std::size_t prefixLength, int key, std::string& out) {
    char line[32];
    std::copy(prefix, prefix + prefixLength, line);
    line[prefixLength] = static_cast<char>('0' + key / 10);
    line[prefixLength + 1] = static_cast<char>('0' + key % 10);
    line[prefixLength + 2] = '\n';
    out.append(line, prefixLength + 3);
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
        AppendKeyLine("", 0, key, out);
        status = LineStatus::Good;
        return true;
    }
    case Mode::Check: {
        if (line.size() != RibLength || !AllDigits(line.data(), AccountNumberStart) ||
            !AllDigits(line.data() + AccountLength, RibKeyLength)) {
            return false;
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
            static constexpr std::string_view correct = "à corriger : ";
            AppendKeyLine(correct.data(), correct.size(), key, out);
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
        char bban[RibLength];
        for (std::size_t i = 0; i < AccountLength; ++i) {
            const char c = line[i];
            bban[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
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

} // namespace ribkey
