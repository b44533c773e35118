#pragma once

#include "Answers.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Which fields of a CSV file hold the accounts: found from the header's names, or named on
/// the command line.

namespace lists {

/// The separator of a file, from its header row: the most frequent of ';', tab and ','
/// outside quotes (';' on a tie, as French spreadsheets write it, and when there is none).
[[nodiscard]] char SeparatorOf(std::string_view headerRow);

/// A column's name as names are compared: its letters and digits only, in lower case, without
/// accents ("N° de compte" → "ndecompte").
[[nodiscard]] std::string ComparableName(std::string_view name);

/// The fields (0-based) of one identifier in a row: one (the whole account, RIB, IBAN or BIC),
/// three (code banque, code guichet, numéro de compte) or, for --check and --iban, four (and
/// the key).
using ColumnGroup = std::vector<std::size_t>;

/// The identifiers that answers are made from, for the mode. From `chosen` when it is given
/// (names, 1-based numbers or the spreadsheet's letters, separated by commas): one. Otherwise
/// from the header's `names` (UTF-8): for --check, every identifier the header has, in this
/// order: a RIB in four columns (one for each column of keys), the IBANs, the RIBs, the BICs;
/// for keys and IBANs, the account, and the file's own key when it has one. False,
/// with a French error that lists the header's columns, when they are not there.
bool FindAccountColumns(const std::vector<std::string>& names, Mode mode, std::string_view chosen,
                        std::vector<ColumnGroup>& groups, std::string& error);

/// The header's column that already bears the name of the answers' column (« Clé RIB », « IBAN »
/// or « Vérification »), outside `groups`: filled in rather than added. -1 when none.
[[nodiscard]] std::ptrdiff_t AnswerColumn(const std::vector<std::string>& names, Mode mode,
                                          const std::vector<ColumnGroup>& groups);

/// A column as spreadsheets name it: A for the first, Z, AA, AB...
[[nodiscard]] std::string ColumnLetters(std::size_t column);

} // namespace lists
