#include "LineAnswers.h"

namespace ribkey {

LineStatus FinishLine(LineReader& reader, const Request& request, bool blankIsBad,
                      bool unterminated, bool& previousCrlf, std::string& out, std::string& answer,
                      std::string& error) {
    Line line = reader.Take();
    line.crlf = line.crlf || (unterminated && previousCrlf);
    previousCrlf = line.crlf;
    LineStatus status = Answer(line, request, answer, error);
    if (status == LineStatus::Blank && blankIsBad) {
        status = LineStatus::Bad;
        error = " : vide";
    }
    out += answer;
    out += line.crlf ? "\r\n" : "\n";
    return status;
}

} // namespace ribkey
