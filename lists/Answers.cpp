/*
 * Turns one line of a list into its answer for the requested mode, and a run's counts into a
 * closing summary. Answer takes the general path: an accounts reader gives a verdict, which
 * becomes a status with either answer or error text, or leads on to DetailsOf or BicOfAccount for
 * a right identifier. AnswerDirectly handles common shapes from the raw bytes and returns false
 * where the line has to go through Answer instead. IsEarlierAnswer and SameAnswer compare existing
 * cells with what these functions write, so their wording has to stay in step.
 */
#include "Answers.h"

#include "AccountLayout.h"
#include "Banks.h"
#include "Iban.h"
#include "RowAnswers.h"
#include "UPasswordDecoding.h"

#include <optional>
#include <utility>

namespace lists {

// The status tells which string to read: error is filled for Bad, answer for Good and Wrong, and
// both stay empty for Blank. Clearing them first lets a caller reuse the same strings from line to
// line.
LineStatus Answer(const Line& line, const Request& request, std::string& answer,
                  std::string& error) {
    answer.clear();
    error.clear();
    accounts::Answer said;
    switch (request.mode) {
    case Mode::Key:
        accounts::AnswerKey(line, said);
        break;
    case Mode::Iban:
        accounts::AnswerIban(line, request.country, !request.electronicIban, said);
        break;
    // Details and Bic start with the same check as Check, because they can only work from an
    // identifier found right.
    case Mode::Check:
    case Mode::Details:
    case Mode::Bic:
        accounts::AnswerCheck(line, !request.electronicIban, said);
        break;
    }
    // A verdict other than Valid skips this lookup and reaches the switch below, so a wrong key
    // gets the same correction message here as in Check mode.
    if (request.mode == Mode::Bic && said.verdict == accounts::Verdict::Valid) {
        if (said.kind == accounts::Kind::Bic) {
            error = " : c'est déjà un BIC : un RIB ou un IBAN";
            return LineStatus::Bad;
        }
        const accounts::Line identifier = accounts::WithoutIbanWord(line);
        return BicOfAccount(identifier.Kept(), answer);
    }
    if (request.mode == Mode::Details && said.verdict == accounts::Verdict::Valid) {
        if (said.kind == accounts::Kind::Bic) {
            error = " : c'est un BIC, qui ne se décompose pas : un RIB ou un IBAN";
            return LineStatus::Bad;
        }
        const accounts::Line identifier = accounts::WithoutIbanWord(line);
        // A RIB has no country or check digits of its own, so the flag tells DetailsOf to build
        // the IBAN first.
        answer = DetailsOf(identifier.Kept(), said.kind == accounts::Kind::Rib);
        return LineStatus::Good;
    }
    switch (said.verdict) {
    case accounts::Verdict::Blank:
        return LineStatus::Blank;
    case accounts::Verdict::Valid:
        answer = request.mode == Mode::Check ? "juste" : said.value.View();
        return LineStatus::Good;
    case accounts::Verdict::Correctable:
    case accounts::Verdict::Doubtful:
        answer = said.message.View();
        return LineStatus::Wrong;
    // Leaves the switch for the shared error path, where the message goes to error instead of
    // answer.
    case accounts::Verdict::Invalid:
        break;
    }
    error = said.message.View();
    return LineStatus::Bad;
}

namespace {

// The key, then the end of the line, in one append.
void AppendKeyLine(int key, std::string& out) {
    // The key must lie in 0 to 99. The leading zero is kept: 7 is written as "07" and the line
    // end.
    const char line[3] = {static_cast<char>('0' + key / 10), static_cast<char>('0' + key % 10),
                          '\n'};
    out.append(line, 3);
}

} // namespace

bool AnswerDirectly(std::string_view line, const Request& request, std::string& out,
                    LineStatus& status) {
    switch (request.mode) {
    case Mode::Key: {
        // The length is tested before the pointer is passed, because the callee is given no size.
        // A line of another length becomes -1 and leaves by the same refusal as a negative key.
        const int key =
            line.size() == AccountLength ? rib_detail::KeyOfLettersAndDigits(line.data()) : -1;
        if (key < 0) {
            return false;
        }
        AppendKeyLine(key, out);
        status = LineStatus::Good;
        return true;
    }
    case Mode::Check:
        // Three outcomes: 1 is a right RIB, 0 a RIB whose key disagrees, and the rest means the
        // line was not settled as a RIB, so it is tried as an IBAN before being refused.
        switch (accounts::RibAsListed(line.data(), line.size())) {
        case 1:
            out.append("juste\n", 6);
            status = LineStatus::Good;
            return true;
        case 0:
            out += KeyDisagrees;
            out += '\n';
            status = LineStatus::Wrong;
            return true;
        default:
            if (accounts::RightIbanAsListed(line) == nullptr) {
                return false;
            }
            out.append("juste\n", 6);
            status = LineStatus::Good;
            return true;
        }
    case Mode::Details:
    case Mode::Bic:
        return false;
    case Mode::Iban: {
        if (!request.ribCountry) {
            return false; // another country's parts: the general reader
        }
        char iban[MaxGroupedIbanLength];
        // A size of 0 means the line was not taken. The buffer is not initialised, so only its
        // first size characters may be read.
        const std::size_t size =
            accounts::IbanOfAccountAsListed(line, request.country, !request.electronicIban, iban);
        if (size == 0) {
            return false;
        }
        out.append(iban, size);
        out += '\n';
        status = LineStatus::Good;
        return true;
    }
    }
    return false;
}

// The identifier must already have been found right, since the result of the country lookup is
// dereferenced at once. Answer calls this only after a Valid verdict.
std::string DetailsOf(std::string_view rightIbanOrRib, bool rib) {
    // A RIB is taken apart as its French IBAN.
    char iban[MaxGroupedIbanLength];
    // For a RIB, electronic is a view into iban, which is why the buffer is declared outside this
    // expression and lives until the function ends.
    const std::string_view electronic =
        rib ? std::string_view(iban, WriteIban(rightIbanOrRib, "FR", false, iban)) : rightIbanOrRib;
    const accounts::IbanParts parts =
        accounts::TakeApart(electronic, *accounts::FindIbanCountry(electronic.substr(0, 2)));
    const std::optional<accounts::Bank> bank =
        accounts::FindBank(accounts::BankListCountry(parts.country), parts.bank);
    std::string details;
    details.reserve(128); // the parts, and most banks' names: one allocation
    // The order must match DetailNames, because the header and DetailParts pair names and values
    // by position alone. An unknown bank still gives two empty fields, so there are seven tabs in
    // either case.
    for (const std::string_view part :
         {parts.country, parts.checkDigits, parts.bank, parts.branch, parts.account, parts.key,
          bank ? bank->Name() : std::string_view(), bank ? bank->Bic() : std::string_view()}) {
        details += part;
        details += '\t';
    }
    details.pop_back();
    return details;
}

// The views point into the caller's text, which must outlive them. Missing fields come out empty:
// "FR\t76" gives "FR", "76" and six empty parts.
std::array<std::string_view, std::size(DetailNames)>
DetailParts(std::string_view details) noexcept {
    std::array<std::string_view, std::size(DetailNames)> parts{};
    for (std::string_view& part : parts) {
        const std::size_t tab = details.find('\t');
        part = details.substr(0, tab);
        details.remove_prefix(tab == std::string_view::npos ? details.size() : tab + 1);
    }
    return parts;
}

std::string DetailsHeader() {
    std::string header;
    for (const std::string_view name : DetailNames) {
        header += name;
        header += '\t';
    }
    header.pop_back();
    return header;
}

// In Key and Iban modes only the error prefix is recognised; a key or an IBAN already in the cell
// is left for SameAnswer to judge.
bool IsEarlierAnswer(std::string_view cell, Mode mode) noexcept {
    if (cell.starts_with("erreur : ")) {
        return true;
    }
    if (mode == Mode::Bic) {
        return cell.starts_with(UnknownBic) || cell.starts_with("à corriger : ") ||
               cell.starts_with("à vérifier : ");
    }
    return (mode == Mode::Check || mode == Mode::Details) &&
           (cell == "juste" || cell.starts_with("à corriger : ") ||
            cell.starts_with("à vérifier : "));
}

bool SameAnswer(std::string_view value, std::string_view answer, Mode mode) {
    const std::string canonical = Canonical(value);
    if (mode != Mode::Bic) {
        return canonical == Canonical(answer);
    }
    // Only the cell's value is made canonical here; answer is compared as given. The length test
    // refuses a cell that merely begins with the right eight characters, such as one of ten.
    return (canonical.size() == 8 || canonical.size() == 11) &&
           std::string_view(canonical).substr(0, 8) == answer.substr(0, 8);
}

LineStatus BicOfAccount(std::string_view canonical, std::string& answer) {
    answer.clear();
    const accounts::BankCode where = accounts::BankCodeOf(canonical);
    const std::optional<accounts::Bank> bank = accounts::FindBank(where.country, where.code);
    // A bank can be listed without a BIC, so finding it is not enough.
    if (bank && bank->BicCount() > 0) {
        answer = bank->Bic();
        return LineStatus::Good;
    }
    const std::string date(accounts::BankListDate());
    answer = UnknownBic;
    // Tested before the missing bank, so that a country without a list is not reported as an
    // unknown bank code.
    if (where.country.empty()) {
        answer +=
            "pas de liste des banques pour les comptes " + std::string(canonical.substr(0, 2));
    } else if (!bank) {
        answer += "le code banque " + std::string(where.code) +
                  " n'est pas dans la liste des banques de " + date;
    } else {
        const accounts::FrenchOf of = accounts::OfBank(bank->Name());
        answer += "la liste des banques de " + date + " ne donne pas de BIC au code banque " +
                  std::string(bank->Code()) + " (celui " + std::string(of.of) +
                  std::string(of.rest) + ")";
    }
    return LineStatus::Wrong;
}

// The kept count prevents AllGood but is not part of the sum of lines: one right line whose answer
// was kept out of the file still gives an empty summary.
std::string SummaryText(const Tally& tally, Mode mode) {
    // One line needs no summary: its answer says it all.
    if (tally.AllGood() ||
        tally.right + tally.toCorrect + tally.toVerify + tally.unknown + tally.bad < 2) {
        return {};
    }
    // The singular serves for 0 as well as 1, as French wants: "0 juste", "2 justes".
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n > 1 ? many : one);
    };
    std::string text = "ribkey : bilan : ";
    text += mode == Mode::Check || mode == Mode::Details ? count(tally.right, "juste", "justes")
            : mode == Mode::Key ? count(tally.right, "clé écrite", "clés écrites")
            : mode == Mode::Bic ? count(tally.right, "BIC écrit", "BIC écrits")
                                : count(tally.right, "IBAN écrit", "IBAN écrits");
    // Zero counts are left out. In Check mode, 3 right, 1 to correct and 2 bad give "ribkey :
    // bilan : 3 justes, 1 à corriger, 2 en erreur".
    for (const auto& [n, what] :
         {std::pair{tally.toCorrect, "à corriger"}, std::pair{tally.toVerify, "à vérifier"},
          std::pair{tally.unknown, "sans BIC connu"}, std::pair{tally.bad, "en erreur"}}) {
        if (n > 0) {
            text += ", " + std::to_string(n) + " " + what;
        }
    }
    if (tally.kept > 0) {
        text += " ; " + count(tally.kept, "réponse non écrite", "réponses non écrites") +
                (tally.kept > 1 ? " (cellules gardées)" : " (cellule gardée)");
    }
    return text + "\n";
}

} // namespace lists
