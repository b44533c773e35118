#include "RowAnswers.h"

#include "AccountLayout.h"
#include "Iban.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace ribkey {

namespace {

// The fields an account is split into, their widths, in the order --colonnes names them.
constexpr std::array<std::size_t, 4> SplitWidths{BankLength, BranchLength, AccountNumberLength,
                                                 RibKeyLength};
} // namespace

std::string Canonical(std::string_view text) {
    std::string canonical;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            canonical += c;
        } else if (c >= 'a' && c <= 'z') {
            canonical += static_cast<char>(c - 'a' + 'A');
        }
    }
    return canonical;
}

namespace {

// The word a cell's value starts with, as people copy it from a letter ("IBAN FR76 ..."):
// empty when there is none.
std::string_view LeadingWord(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < text.size() &&
           ((text[end] >= 'A' && text[end] <= 'Z') || (text[end] >= 'a' && text[end] <= 'z'))) {
        ++end;
    }
    if (end == text.size() || (text[end] != ' ' && text[end] != ':' && text[end] != '\t')) {
        return {};
    }
    const std::string word = Canonical(text.substr(0, end));
    for (const char* known : {"IBAN", "RIB", "BIC", "SWIFT", "BBAN", "COMPTE"}) {
        if (word == known) {
            return text.substr(0, end);
        }
    }
    return {};
}

// What an identifier that was answered right is, from its characters: a RIB of 23 starts with
// a digit, a BIC has 8 or 11 characters, an IBAN at least 15.
enum class Kind { Rib, Iban, Bic };
Kind KindOf(std::string_view canonical) {
    if (canonical.size() == RibLength && canonical[0] >= '0' && canonical[0] <= '9') {
        return Kind::Rib;
    }
    return canonical.size() == 8 || canonical.size() == 11 ? Kind::Bic : Kind::Iban;
}

// Whether a BIC's country goes with an account's: the same, or both lands of the RIB (France,
// Monaco and the territories, whose banks and accounts cross their borders).
bool SameBankingCountry(std::string_view a, std::string_view b) {
    return a == b || (IsRibCountry(a) && IsRibCountry(b));
}

} // namespace

RowAnswers::RowAnswers(const Request& request, std::vector<std::string> names,
                       std::vector<ColumnGroup> groups)
    : request_(request), names_(std::move(names)), groups_(std::move(groups)) {
    std::size_t slot = 0;
    for (const ColumnGroup& group : groups_) {
        firstSlots_.push_back(slot);
        slot += group.size();
        for (const std::size_t column : group) {
            lastColumn_ = std::max(lastColumn_, column);
        }
    }
    slots_ = slot;
    // Each identifier of a row checked, the row's account then taken apart: a BIC beside an
    // IBAN is checked, not refused.
    if (request_.mode == Mode::Details && groups_.size() > 1) {
        detailsOfRow_ = true;
        request_.mode = Mode::Check;
    }
}

// A column as messages name it: its name, or its letters when the header leaves it blank.
std::string RowAnswers::Label(std::size_t column) const {
    const bool named =
        column < names_.size() && names_[column].find_first_not_of(' ') != std::string::npos;
    return named ? names_[column] : "colonne " + ColumnLetters(column);
}

std::string RowAnswers::ColumnsText() const {
    std::string text;
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        text += group == 0 ? "" : " ; ";
        for (std::size_t i = 0; i < groups_[group].size(); ++i) {
            text += (i == 0 ? "« " : ", « ") + Label(groups_[group][i]) + " »";
        }
    }
    return text;
}

std::string RowAnswers::GroupLabel(std::size_t group) const {
    if (groups_[group].size() == 1) {
        return Label(groups_[group][0]);
    }
    // RIBs that differ by their key's column are named by it.
    const bool several = std::count_if(groups_.begin(), groups_.end(),
                                       [](const ColumnGroup& g) { return g.size() > 1; }) > 1;
    return several ? "RIB (" + Label(groups_[group].back()) + ")" : "RIB";
}

bool RowAnswers::ReadsAsHeaderLine(const std::vector<CsvField>& fields) {
    for (const CsvField& field : fields) {
        std::size_t digits = 0;
        for (const char c : field.Kept()) {
            digits = c >= '0' && c <= '9' ? digits + 1 : 0;
            if (digits == 3) {
                return false;
            }
        }
        // A BIC, which may have no digit.
        const std::string canonical = Canonical(field.Kept());
        if ((canonical.size() == 8 || canonical.size() == 11) &&
            std::all_of(canonical.begin(), canonical.begin() + 6,
                        [](char c) { return c >= 'A' && c <= 'Z'; })) {
            return false;
        }
    }
    return true;
}

LineStatus RowAnswers::Answer(const std::vector<CsvField>& fields, std::string& answer,
                              std::string& error) {
    answer.clear();
    error.clear();
    if (groups_.size() == 1) {
        return AnswerGroup(fields, 0, answer, error);
    }
    // Every identifier of the row on its own, then against each other.
    struct Finding {
        int rank; // 0 an error, 1 to verify, 2 to correct
        std::string text;
    };
    std::vector<Finding> findings;
    struct Known {
        std::string canonical;
        std::string label;
    };
    std::optional<Known> rib;
    std::optional<Known> iban;
    std::optional<Known> bic;
    bool blank = true;
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        std::string groupAnswer;
        std::string groupError;
        const LineStatus status = AnswerGroup(fields, group, groupAnswer, groupError);
        blank = blank && status == LineStatus::Blank;
        const std::string label = GroupLabel(group);
        if (status == LineStatus::Bad) {
            // The error names its column already when it starts with it.
            findings.push_back(
                {0, groupError.starts_with(" : " + label) ||
                            (groups_[group].size() > 1 && groupError.starts_with(" : "))
                        ? groupError.substr(3)
                        : label + groupError});
        } else if (status == LineStatus::Wrong) {
            const std::size_t colon = groupAnswer.find(" : ");
            findings.push_back(
                {groupAnswer.starts_with("à corriger") ? 2 : 1,
                 groupAnswer.substr(0, colon) + " : " + label + groupAnswer.substr(colon)});
        } else if (status == LineStatus::Good) {
            std::string canonical;
            for (std::size_t i = 0; i < groups_[group].size(); ++i) {
                canonical += Canonical(fields[firstSlots_[group] + i].Kept());
            }
            canonical.erase(0, accounts::IbanWordLength(canonical)); // "IBAN FR76 …"
            const Kind kind = groups_[group].size() > 1 ? Kind::Rib : KindOf(canonical);
            std::optional<Known>& known = kind == Kind::Rib ? rib : kind == Kind::Iban ? iban : bic;
            if (known && known->canonical != canonical) {
                findings.push_back({1, "à vérifier : " + known->label + " et " + label +
                                           " ne sont pas le même compte"});
            } else if (!known) {
                known = Known{canonical, label};
            }
        }
    }
    if (blank) {
        return LineStatus::Blank;
    }
    if (rib && iban) {
        const std::string_view country = std::string_view(iban->canonical).substr(0, 2);
        if (!IsRibCountry(country)) {
            findings.push_back({1, "à vérifier : l'IBAN est d'un autre pays (" +
                                       std::string(country) + ") que le RIB"});
        } else if (iban->canonical.substr(4) != rib->canonical) {
            findings.push_back({1, "à vérifier : l'IBAN n'est pas celui du RIB"});
        }
    }
    if (bic && (iban || rib)) {
        const std::string_view bicCountry = std::string_view(bic->canonical).substr(4, 2);
        const std::string accountCountry = iban ? iban->canonical.substr(0, 2) : "FR";
        if (!SameBankingCountry(bicCountry, accountCountry)) {
            findings.push_back({1, "à vérifier : le BIC est d'un autre pays (" +
                                       std::string(bicCountry) + ") que " +
                                       (iban ? "l'IBAN (" + accountCountry + ")" : "le RIB")});
        }
    }
    if (findings.empty() && detailsOfRow_) {
        if (!iban && !rib) {
            error = " : un BIC seul ne se décompose pas : un RIB ou un IBAN";
            return LineStatus::Bad;
        }
        answer = iban ? DetailsOf(iban->canonical, false) : DetailsOf(rib->canonical, true);
        return LineStatus::Good;
    }
    if (findings.empty()) {
        answer = "juste";
        return LineStatus::Good;
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.rank < b.rank; });
    std::string joined;
    for (const Finding& finding : findings) {
        joined += (joined.empty() ? "" : " ; ") + finding.text;
    }
    if (findings.front().rank == 0) {
        error = " : " + joined;
        return LineStatus::Bad;
    }
    answer = joined;
    return LineStatus::Wrong;
}

LineStatus RowAnswers::AnswerGroup(const std::vector<CsvField>& fields, std::size_t group,
                                   std::string& answer, std::string& error) {
    answer.clear();
    error.clear();
    const std::size_t count = groups_[group].size();
    if (count == 1) {
        return AnswerSingle(fields, group, answer, error);
    }
    if (request_.mode != Mode::Key || count != SplitWidths.size()) {
        return AnswerSplit(fields, group, count, answer, error);
    }
    // The file's own key beside the account: the key computed, and compared with it.
    const LineStatus status = AnswerSplit(fields, group, count - 1, answer, error);
    const std::string fileKey = Canonical(fields[firstSlots_[group] + count - 1].Kept());
    if (status != LineStatus::Good || fileKey.empty() || fileKey == answer) {
        return status;
    }
    answer = "à vérifier : clé " + fileKey.substr(0, 8) + (fileKey.size() > 8 ? "…" : "") +
             " dans le fichier, " + answer + " pour le compte : le compte ou la clé est faux";
    return LineStatus::Wrong;
}

LineStatus RowAnswers::AnswerSingle(const std::vector<CsvField>& fields, std::size_t group,
                                    std::string& answer, std::string& error) {
    const std::size_t column = groups_[group][0];
    const CsvField& field = fields[firstSlots_[group]];
    if (!field.Whole()) {
        error = " : " + Label(column) + " : plus de " + std::to_string(CsvField::MaxKept) +
                " octets, ce n'est pas un compte";
        return LineStatus::Bad;
    }
    LineStatus status = LineStatus::Good;
    scratch_.clear();
    if (AnswerDirectly(field.Kept(), request_, scratch_, status)) {
        answer.assign(scratch_, 0, scratch_.size() - 1); // without its line feed
        return status;
    }
    const std::string_view word = LeadingWord(field.Kept());
    if (!word.empty()) {
        error = " : " + Label(column) + " : le mot « " + std::string(word) +
                " » précède le numéro : ne laissez que le numéro dans la cellule";
        return LineStatus::Bad;
    }
    lineReader_.Feed(field.Kept());
    return ribkey::Answer(lineReader_.Take(), request_, answer, error);
}

// An account in three or four fields: each read on its own and named in its errors, then
// answered as one.
LineStatus RowAnswers::AnswerSplit(const std::vector<CsvField>& fields, std::size_t group,
                                   std::size_t count, std::string& answer, std::string& error) {
    const std::size_t first = firstSlots_[group];
    std::array<char, RibLength> joined{};
    std::size_t length = 0;
    bool direct = true;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const CsvField& field = fields[first + slot];
        direct = direct && field.length == SplitWidths[slot];
        if (direct) {
            std::memcpy(joined.data() + length, field.bytes.data(), field.length);
            length += field.length;
        }
    }
    // Four fields are a RIB to check, never an IBAN that their letters would spell: its bank
    // code is digits.
    const bool rib = count == SplitWidths.size();
    direct = direct && (!rib || (joined[0] >= '0' && joined[0] <= '9'));
    LineStatus status = LineStatus::Good;
    scratch_.clear();
    if (direct &&
        AnswerDirectly(std::string_view(joined.data(), length), request_, scratch_, status)) {
        answer.assign(scratch_, 0, scratch_.size() - 1);
        return status;
    }
    std::array<Line, SplitWidths.size()> parts;
    bool blank = true;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const CsvField& field = fields[first + slot];
        const std::string label = Label(groups_[group][slot]);
        if (!field.Whole()) {
            error = " : " + label + " : plus de " + std::to_string(CsvField::MaxKept) + " octets";
            return LineStatus::Bad;
        }
        lineReader_.Feed(field.Kept());
        parts[slot] = lineReader_.Take();
        if (parts[slot].Bad()) {
            error = " : " + label + ", position " + std::to_string(parts[slot].badPosition) +
                    " : " + std::string(parts[slot].badCharacter.View());
            return LineStatus::Bad;
        }
        blank = blank && parts[slot].significant == 0;
    }
    if (blank) {
        return LineStatus::Blank;
    }
    Line line;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const std::size_t width = SplitWidths[slot];
        const std::size_t significant = parts[slot].significant;
        const std::string_view kept = parts[slot].Kept();
        const std::string label = Label(groups_[group][slot]);
        if (significant != width) {
            error = " : " + label + " : ";
            if (significant == 0) {
                error += "vide";
                return LineStatus::Bad;
            }
            error += std::to_string(significant) +
                     (significant > 1 ? " caractères" : " caractère") + " au lieu de " +
                     std::to_string(width);
            // A column of numbers loses its leading zeros in a spreadsheet (a code guichet
            // 00001 shown as 1); putting them back could as well hide a missing digit.
            if (significant < width && std::all_of(kept.begin(), kept.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; })) {
                error += " (des zéros en tête perdus par le tableur ?)";
            }
            return LineStatus::Bad;
        }
        const auto notDigit =
            std::find_if(kept.begin(), kept.end(), [](char c) { return c < '0' || c > '9'; });
        if (rib && slot == 0 && notDigit != kept.end()) {
            error = " : " + label + " : « " + std::string(1, *notDigit) + " » (position " +
                    std::to_string(notDigit - kept.begin() + 1) + ") n'est pas un chiffre";
            return LineStatus::Bad;
        }
        std::memcpy(line.keptCharacters.data() + line.significant, kept.data(), width);
        line.significant += width;
    }
    return ribkey::Answer(line, request_, answer, error);
}

} // namespace ribkey
