/*
 * Answers one row of a CSV file whose accounts lie in one or more groups of columns. The row's
 * fields come by slot, the columns of each group in turn, and firstSlots_ tells where a group
 * begins. A single group is answered by AnswerGroup, from one cell or from an account split over
 * several; both ways try the bytes directly before the slower line reader. With several groups
 * each one is checked alone, then accounts::AnswerRow weighs them together, and the details or the
 * BIC are drawn from the account it returns.
 */
#include "RowAnswers.h"

#include "AccountLayout.h"
#include "Iban.h"
#include "RowCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace lists {

namespace {

// The fields an account is split into, their widths, in the order --colonnes names them.
constexpr std::array<std::size_t, 4> SplitWidths{BankLength, BranchLength, AccountNumberLength,
                                                 RibKeyLength};
} // namespace

// Keeps ASCII letters, as capitals, and digits, so that two spellings of a number compare equal:
// "fr76 3000-6" gives "FR7630006". Other bytes, those of accented letters included, are dropped.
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
    // The word must be followed by a space, a colon or a tab. "FR76 3000" stops at the 7 and gives
    // nothing, as does a cell that holds a word alone.
    if (end == text.size() || (text[end] != ' ' && text[end] != ':' && text[end] != '\t')) {
        return {};
    }
    // Compared in capitals, but returned as the cell spells it, since the error quotes it.
    const std::string word = Canonical(text.substr(0, end));
    for (const char* known : {"IBAN", "RIB", "BIC", "SWIFT", "BBAN", "COMPTE"}) {
        if (word == known) {
            return text.substr(0, end);
        }
    }
    return {};
}

} // namespace

RowAnswers::RowAnswers(const Request& request, std::vector<std::string> names,
                       std::vector<ColumnGroup> groups)
    : request_(request), names_(std::move(names)), groups_(std::move(groups)) {
    std::size_t slot = 0;
    for (const ColumnGroup& group : groups_) {
        // Groups of 1, 4 and 1 columns start at slots 0, 1 and 5, and slots_ ends at 6. A column
        // named in two groups takes a slot in each.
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
        // The mode is about to change to Check, so this flag is what remembers that details were
        // asked for. With a single group the mode stays, and the group's answer is the details
        // themselves.
        detailsOfRow_ = true;
        request_.mode = Mode::Check;
    }
    // So for --bic: the identifiers checked together, then the BIC of their account.
    if (request_.mode == Mode::Bic && groups_.size() > 1) {
        bicOfRow_ = true;
        request_.mode = Mode::Check;
    }
}

// A column as messages name it: its name, or its letters when the header leaves it blank.
std::string RowAnswers::Label(std::size_t column) const {
    // A column past the end of the header has no name either, and a name made only of spaces
    // counts as blank.
    const bool named =
        column < names_.size() && names_[column].find_first_not_of(' ') != std::string::npos;
    return named ? names_[column] : "colonne " + ColumnLetters(column);
}

// The groups are parted by semicolons and the columns of one group by commas: « A » ; « B », « C »
// is a single column, then an account split over two.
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

// True when no field looks like data. Three digits in a row are enough to say no: "Compte 12" may
// be a heading, "30006" may not. Any other character starts the count again.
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
        // The shape is tested on the canonical text, so case and spaces do not matter; only the
        // first six characters have to be letters.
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
    const std::size_t count = groups_.size();
    said_.resize(count);
    canonicals_.resize(count);
    labels_.resize(count);
    identifiers_.resize(count);
    for (std::size_t group = 0; group < count; ++group) {
        // Each group writes to its own strings, so that answer and error stay empty until the row
        // as a whole is judged.
        std::string groupAnswer;
        std::string groupError;
        const LineStatus status = AnswerGroup(fields, group, groupAnswer, groupError);
        labels_[group] = GroupLabel(group);
        accounts::RowIdentifier identifier;
        identifier.ribOfParts = groups_[group].size() > 1;
        switch (status) {
        case LineStatus::Blank:
            break;
        case LineStatus::Bad:
            identifier.verdict = accounts::Verdict::Invalid;
            // An error that begins with " : " already names its column, as the one AnswerSplit
            // gives for an oversized field does.
            identifier.namesItself = identifier.ribOfParts && groupError.starts_with(" : ");
            said_[group] = std::move(groupError);
            break;
        case LineStatus::Wrong:
            // The verdict is read from the answer's first words: "à corriger" is Correctable, and
            // any other wrong answer, such as the "à vérifier" of AnswerGroup, is Doubtful. A
            // change to that wording has to be made here too.
            identifier.verdict = groupAnswer.starts_with("à corriger")
                                     ? accounts::Verdict::Correctable
                                     : accounts::Verdict::Doubtful;
            said_[group] = std::move(groupAnswer);
            break;
        case LineStatus::Good: {
            identifier.verdict = accounts::Verdict::Valid;
            std::string& canonical = canonicals_[group];
            canonical.clear();
            // The parts of a split account are put end to end in the order of the group's columns,
            // which gives the same form as an account held in one cell.
            for (std::size_t i = 0; i < groups_[group].size(); ++i) {
                canonical += Canonical(fields[firstSlots_[group] + i].Kept());
            }
            canonical.erase(0, accounts::IbanWordLength(canonical)); // "IBAN FR76 …"
            break;
        }
        }
        identifiers_[group] = identifier;
    }
    // The views once every string stands where it stays.
    for (std::size_t group = 0; group < count; ++group) {
        identifiers_[group].label = labels_[group];
        identifiers_[group].said = said_[group];
        identifiers_[group].canonical = canonicals_[group];
    }
    accounts::RowAnswer<std::string> row;
    accounts::AnswerRow(std::span<const accounts::RowIdentifier>(identifiers_),
                        accounts::Language::French, row);
    switch (row.verdict) {
    case accounts::Verdict::Blank:
        return LineStatus::Blank;
    case accounts::Verdict::Valid:
        if (bicOfRow_) {
            // The IBAN is taken first and the RIB only when the row gave no IBAN; the details
            // below choose in the same order.
            return BicOfAccount(!row.iban.empty() ? row.iban : row.rib, answer);
        }
        if (!detailsOfRow_) {
            answer = "juste";
            return LineStatus::Good;
        }
        // The row is valid but holds no account to take apart, so asking for its details is an
        // error even though every identifier passed.
        if (row.iban.empty() && row.rib.empty()) {
            error = " : un BIC seul ne se décompose pas : un RIB ou un IBAN";
            return LineStatus::Bad;
        }
        answer = !row.iban.empty() ? DetailsOf(row.iban, false) : DetailsOf(row.rib, true);
        return LineStatus::Good;
    case accounts::Verdict::Invalid:
        error = std::move(row.text);
        return LineStatus::Bad;
    case accounts::Verdict::Correctable:
    case accounts::Verdict::Doubtful:
        answer = std::move(row.text);
        return LineStatus::Wrong;
    }
    return LineStatus::Bad;
}

LineStatus RowAnswers::AnswerGroup(const std::vector<CsvField>& fields, std::size_t group,
                                   std::string& answer, std::string& error) {
    answer.clear();
    error.clear();
    const std::size_t count = groups_[group].size();
    if (count == 1) {
        return AnswerSingle(fields, group, answer, error);
    }
    // Only a key asked for with all four fields present needs the comparison below. Otherwise
    // every field of the group goes into the answer.
    if (request_.mode != Mode::Key || count != SplitWidths.size()) {
        return AnswerSplit(fields, group, count, answer, error);
    }
    // The file's own key beside the account: the key computed, and compared with it.
    const LineStatus status = AnswerSplit(fields, group, count - 1, answer, error);
    const std::string fileKey = Canonical(fields[firstSlots_[group] + count - 1].Kept());
    // An empty key cell leaves nothing to compare, and the computed key stands as the answer. With
    // 45 in the file and 54 computed, the row becomes Wrong and the message shows both.
    if (status != LineStatus::Good || fileKey.empty() || fileKey == answer) {
        return status;
    }
    // A long cell is cut to eight characters: "123456789" is shown as "12345678…". The canonical
    // text is ASCII, so the cut cannot split a character.
    answer = "à vérifier : clé " + fileKey.substr(0, 8) + (fileKey.size() > 8 ? "…" : "") +
             " dans le fichier, " + answer + " pour le compte : le compte ou la clé est faux";
    return LineStatus::Wrong;
}

LineStatus RowAnswers::AnswerSingle(const std::vector<CsvField>& fields, std::size_t group,
                                    std::string& answer, std::string& error) {
    const std::size_t column = groups_[group][0];
    const CsvField& field = fields[firstSlots_[group]];
    // Tested before the field is read: past the limit only part of the cell is kept, and that part
    // must not be answered as if it were the whole.
    if (!field.Whole()) {
        error = " : " + Label(column) + " : plus de " + std::to_string(CsvField::MaxKept) +
                " octets, ce n'est pas un compte";
        return LineStatus::Bad;
    }
    LineStatus status = LineStatus::Good;
    scratch_.clear();
    // The quick way for a field whose bytes can be answered as they stand. When it declines, the
    // field goes on to the checks and the reader below, which give the errors in words.
    if (AnswerDirectly(field.Kept(), request_, scratch_, status)) {
        answer.assign(scratch_, 0, scratch_.size() - 1); // without its line feed
        return status;
    }
    // Looked for only once the direct way has declined, so the common cell does not pay for it.
    const std::string_view word = LeadingWord(field.Kept());
    if (!word.empty()) {
        error = " : " + Label(column) + " : le mot « " + std::string(word) +
                " » précède le numéro : ne laissez que le numéro dans la cellule";
        return LineStatus::Bad;
    }
    lineReader_.Feed(field.Kept());
    return lists::Answer(lineReader_.Take(), request_, answer, error);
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
        // Once one field has another width, direct stays false and nothing more is copied. So each
        // copy has exactly its slot's width, and the total cannot pass the end of joined. A bank
        // code that lost its leading zero, or a field with spaces inside, takes the slower way.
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
    // The slower way starts again from the fields themselves and uses nothing of joined, which may
    // be half filled.
    std::array<Line, SplitWidths.size()> parts;
    std::array<std::string, SplitWidths.size()> labels;
    std::array<std::string_view, SplitWidths.size()> labelViews;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const CsvField& field = fields[first + slot];
        labels[slot] = Label(groups_[group][slot]);
        // The views point into labels, a fixed array whose strings are not touched again before
        // JoinRibParts has used them.
        labelViews[slot] = labels[slot];
        if (!field.Whole()) {
            error = " : " + labels[slot] + " : plus de " + std::to_string(CsvField::MaxKept) +
                    " octets";
            return LineStatus::Bad;
        }
        lineReader_.Feed(field.Kept());
        parts[slot] = lineReader_.Take();
    }
    Line line;
    accounts::Reason reason = accounts::Reason::None;
    // The spans stop at count: with three fields the fourth entry of each array is unused and must
    // not be taken for an empty key.
    switch (accounts::JoinRibParts(std::span<const Line>(parts.data(), count),
                                   std::span<const std::string_view>(labelViews.data(), count),
                                   accounts::Language::French, line, error, reason)) {
    case accounts::PartsRead::Blank:
        return LineStatus::Blank;
    case accounts::PartsRead::Bad:
        return LineStatus::Bad;
    case accounts::PartsRead::Joined:
        break;
    }
    // From here the joined account is answered like one read from a single cell, in the mode of
    // the request.
    return lists::Answer(line, request_, answer, error);
}

} // namespace lists
