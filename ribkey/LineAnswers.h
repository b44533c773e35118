#pragma once

#include "Answers.h"
#include "LineReader.h"

#include <string>
#include <string_view>

/// A line of the input answered, the same way whichever thread answers it.

namespace ribkey {

/// The line `reader` holds, finished: its answer and its line end appended to `out`. A line
/// without its own end (`unterminated`) ends as the one before it (`previousCrlf`), which
/// becomes this one's. A blank line is an error where a line is meant to be an account
/// (`blankIsBad`: a command-line argument).
LineStatus FinishLine(LineReader& reader, const Request& request, bool blankIsBad,
                      bool unterminated, bool& previousCrlf, std::string& out, std::string& answer,
                      std::string& error);

/// A whole line of the input, without its line feed (a carriage return before it makes it a
/// CRLF line): answered straight from its bytes where it can be (`directPath`), otherwise
/// through `reader`, which must hold nothing. Its answer and its line end are appended to `out`.
/// Inline: it is the loop's body, line after line.
inline LineStatus AnswerWholeLine(std::string_view line, const Request& request, bool directPath,
                                  LineReader& reader, bool& previousCrlf, std::string& out,
                                  std::string& answer, std::string& error) {
    // A line that ends in CRLF gets an answer that ends so too.
    const bool crlf = !line.empty() && line.back() == '\r';
    LineStatus status = LineStatus::Good;
    if (directPath &&
        AnswerDirectly(line.substr(0, line.size() - (crlf ? 1 : 0)), request, out, status)) {
        if (crlf) {
            out.back() = '\r';
            out += '\n';
        }
        previousCrlf = crlf;
        return status;
    }
    reader.Feed(line);
    return FinishLine(reader, request, false, false, previousCrlf, out, answer, error);
}

} // namespace ribkey
