#pragma once

#include "Answers.h"
#include "UsesLists.h"
#include "LineReader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Lines of the input answered, the same way whichever thread answers them.

namespace ribkey {

/// The line `reader` holds, finished: its answer and its line end appended to `out`. A line
/// without its own end (`unterminated`) ends as the one before it (`previousCrlf`), which
/// becomes this one's. A blank line is an error where a line is meant to be an account
/// (`blankIsBad`: a command-line argument).
LineStatus FinishLine(LineReader& reader, const Request& request, bool blankIsBad,
                      bool unterminated, bool& previousCrlf, std::string& out, std::string& answer,
                      std::string& error);

/// What answering whole lines gave, beside the answers themselves.
struct LinesAnswered {
    std::size_t count = 0;                                   // lines
    std::vector<std::pair<std::size_t, std::string>> errors; // the line (0-based), its error
    Tally tally;
};

/// Answers whole lines of the input, each with its line feed (a carriage return before it
/// makes it a CRLF line), appending their answers and line ends to `out`: straight from their
/// bytes where they can be (`directPath`), otherwise through `reader`, which must hold
/// nothing. `previousCrlf` becomes how the last line ended.
void AnswerLines(std::string_view lines, const Request& request, bool directPath,
                 LineReader& reader, bool& previousCrlf, std::string& out, LinesAnswered& answered);

} // namespace ribkey
