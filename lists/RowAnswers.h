#pragma once

#include "Answers.h"
#include "CsvColumns.h"
#include "CsvReader.h"
#include "LineReader.h"
#include "RowCheck.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// The answer to a row of a list: each identifier read from its cells and checked, then
/// against the others, the same for a CSV file and a workbook.

namespace lists {

/// An identifier's letters and digits, upper-cased: what two of them are compared by.
[[nodiscard]] std::string Canonical(std::string_view text);

/// What is said of a row taken for a line of the header's (RowAnswers::ReadsAsHeaderLine),
/// after its name.
inline constexpr std::string_view HeaderLineText =
    " : juste sous l'en-tête, sans nombre de trois chiffres : lue comme une ligne de l'en-tête "
    "(des unités ?), laissée telle quelle";

class RowAnswers {
public:
    RowAnswers(const Request& request, std::vector<std::string> names,
               std::vector<ColumnGroup> groups);

    [[nodiscard]] const std::vector<ColumnGroup>& Groups() const noexcept { return groups_; }
    [[nodiscard]] const std::vector<std::string>& Names() const noexcept { return names_; }
    /// How many cells a row's answer is made from: the groups' fields, one after another.
    [[nodiscard]] std::size_t Slots() const noexcept { return slots_; }
    /// The rightmost column of the groups: a row that stops before it has no account.
    [[nodiscard]] std::size_t LastColumn() const noexcept { return lastColumn_; }
    /// A column as messages name it: its name, or its letters when the header leaves it blank.
    [[nodiscard]] std::string Label(std::size_t column) const;

    /// The columns the answers are made from, group by group: « A », « B » ; « C ».
    [[nodiscard]] std::string ColumnsText() const;

    /// Whether the row whose cells are `fields`, found in error right under the header,
    /// reads as a line of the header's (units, "(5 chiffres)") rather than an account: no
    /// cell holds three digits in a row, as every code and account does, or a BIC.
    [[nodiscard]] static bool ReadsAsHeaderLine(const std::vector<CsvField>& fields);

    /// The row whose cells are `fields`, in the groups' order: its answer, or its error
    /// (" : what", to follow the row's name).
    LineStatus Answer(const std::vector<CsvField>& fields, std::string& answer, std::string& error);

private:
    std::string GroupLabel(std::size_t group) const;
    LineStatus AnswerGroup(const std::vector<CsvField>& fields, std::size_t group,
                           std::string& answer, std::string& error);
    LineStatus AnswerSingle(const std::vector<CsvField>& fields, std::size_t group,
                            std::string& answer, std::string& error);
    /// The account in the group's first `count` fields.
    LineStatus AnswerSplit(const std::vector<CsvField>& fields, std::size_t group,
                           std::size_t count, std::string& answer, std::string& error);

    Request request_;
    bool detailsOfRow_ = false; // --details over several identifiers: checked, then taken apart
    bool bicOfRow_ = false;     // --bic over several identifiers: checked, then their bank's BIC
    std::vector<std::string> names_;
    std::vector<ColumnGroup> groups_;
    std::vector<std::size_t> firstSlots_;
    std::size_t slots_ = 0;
    std::size_t lastColumn_ = 0;
    std::string scratch_;
    LineReader lineReader_;
    // A row's identifiers once answered alone, kept from row to row for their room.
    std::vector<std::string> said_;
    std::vector<std::string> canonicals_;
    std::vector<std::string> labels_;
    std::vector<accounts::RowIdentifier> identifiers_;
};

} // namespace lists
