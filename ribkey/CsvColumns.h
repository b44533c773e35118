#pragma once

#include "Answers.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Which fields of a CSV file hold the accounts: found from the header's names, or named on
/// the command line.

namespace ribkey {

/// The separator of a file, from its header row: the most frequent of ';', tab and ','
/// outside quotes (';' on a tie, as French spreadsheets write it, and when there is none).
[[nodiscard]] char SeparatorOf(std::string_view headerRow);

/// A column's name as names are compared: its letters and digits only, in lower case, without
/// accents ("N° de compte" → "ndecompte").
[[nodiscard]] std::string ComparableName(std::string_view name);

/// The fields (0-based) that an answer is made from, for the mode: one (the whole account, RIB,
/// IBAN or BIC), three (code banque, code guichet, numéro de compte) or, for --check and
/// --iban, four (and the key). From `chosen` when it is given (names or 1-based numbers, separated
/// by commas), otherwise from the header's `names` (UTF-8). False, with a French error that lists
/// the header's columns, when they are not there.
bool FindAccountColumns(const std::vector<std::string>& names, Mode mode, std::string_view chosen,
                        std::vector<std::size_t>& fields, std::string& error);

} // namespace ribkey
