#include "LineAnswers.h"

#include "AccountLayout.h"
#include "UPasswordDecoding.h"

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

namespace {

// A whole line, without its line feed: straight from its bytes where it can be, otherwise
// through `reader`, which holds nothing.
LineStatus AnswerWholeLine(std::string_view line, const Request& request, bool directPath,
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

// Keys of the lines at the start of `lines` as key lists hold them, exactly 21 letters and
// digits and their line end, one after another without a call or a search for each; how many.
std::size_t AnswerKeyRun(std::string_view& lines, bool& previousCrlf, std::string& out) {
    std::size_t count = 0;
    const char* at = lines.data();
    const char* const end = at + lines.size();
    while (end - at > static_cast<std::ptrdiff_t>(AccountLength)) {
        const bool crlf = at[AccountLength] == '\r';
        if (!(at[AccountLength] == '\n' ||
              (crlf && end - at > static_cast<std::ptrdiff_t>(AccountLength + 1) &&
               at[AccountLength + 1] == '\n'))) {
            break;
        }
        const int key = rib_detail::KeyOfLettersAndDigits(at);
        if (key < 0) {
            break;
        }
        const char answer[4] = {static_cast<char>('0' + key / 10),
                                static_cast<char>('0' + key % 10), crlf ? '\r' : '\n', '\n'};
        out.append(answer, crlf ? 4 : 3);
        previousCrlf = crlf;
        at += AccountLength + (crlf ? 2 : 1);
        ++count;
    }
    lines.remove_prefix(static_cast<std::size_t>(at - lines.data()));
    return count;
}

} // namespace

void AnswerLines(std::string_view lines, const Request& request, bool directPath,
                 LineReader& reader, bool& previousCrlf, std::string& out,
                 LinesAnswered& answered) {
    const bool keys = directPath && request.mode == Mode::Key;
    std::string answer;
    std::string error;
    while (!lines.empty()) {
        if (keys) {
            answered.count += AnswerKeyRun(lines, previousCrlf, out);
        }
        const std::size_t end = lines.find('\n');
        if (end == std::string_view::npos) {
            break;
        }
        const LineStatus status = AnswerWholeLine(lines.substr(0, end), request, directPath, reader,
                                                  previousCrlf, out, answer, error);
        if (status != LineStatus::Good) {
            answered.allGood = answered.allGood && status == LineStatus::Blank;
            if (status == LineStatus::Bad) {
                answered.errors.emplace_back(answered.count, error);
            }
        }
        ++answered.count;
        lines.remove_prefix(end + 1);
    }
}

} // namespace ribkey
