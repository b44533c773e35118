#include "Answers.h"

#include "AccountLayout.h"
#include "Iban.h"
#include "UPasswordDecoding.h"

namespace ribkey {

namespace {

std::string Ungrouped(std::string_view grouped) {
    std::string text;
    for (const char c : grouped) {
        if (c != ' ') {
            text += c;
        }
    }
    return text;
}

std::string CountText(std::size_t count) {
    return std::to_string(count) + (count > 1 ? " lettres ou chiffres" : " lettre ou chiffre");
}

} // namespace

LineStatus Answer(const Line& line, Mode mode, std::string& answer, std::string& error) {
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
        const std::string key = ComputeRibKey(kept, '.');
        answer = mode == Mode::Key ? key : IbanOf(std::string(kept) + key);
        return LineStatus::Good;
    }
    if (line.significant == RibLength) {
        const std::string key = ComputeRibKey(kept.substr(0, AccountLength), '.');
        if (kept.substr(AccountLength) == key) {
            answer = "juste";
            return LineStatus::Good;
        }
        answer = "à corriger : " + key;
        return LineStatus::Wrong;
    }
    if (line.significant == IbanLength && kept.substr(0, 2) == "FR") {
        const std::string_view account = kept.substr(4, AccountLength);
        const std::string iban = IbanOf(std::string(account) + ComputeRibKey(account, '.'));
        if (Ungrouped(iban) == kept) {
            answer = "juste";
            return LineStatus::Good;
        }
        answer = "à corriger : " + iban;
        return LineStatus::Wrong;
    }
    if (line.significant == IbanLength) {
        error = " : IBAN « " + std::string(kept.substr(0, 2)) +
                " » : seuls les IBAN français (FR) sont vérifiés";
        return LineStatus::Bad;
    }
    error = " : " + CountText(line.significant) + " au lieu de 23 (RIB) ou 27 (IBAN)";
    return LineStatus::Bad;
}

} // namespace ribkey
