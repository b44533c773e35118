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

// The lines at the start of `lines` as lists hold them, answered one after another without a
// call or a search for each: for keys, exactly 21 letters and digits; for --check, RIBs of
// exactly 23 characters, codes and key of digits, the key right. Their answers, as the line
// by line path writes them, go to `out`; stops at the first other line, which that path
// answers (a key that disagrees among them, rare in a list). How many were answered.
std::size_t AnswerCommonRun(std::string_view& lines, Mode mode, bool& previousCrlf,
                            std::string& out) {
    const std::size_t length = mode == Mode::Key ? AccountLength : RibLength;
    std::size_t count = 0;
    const char* at = lines.data();
    const char* const end = at + lines.size();
    while (static_cast<std::size_t>(end - at) > length) {
        const bool crlf = at[length] == '\r';
        if (!(at[length] == '\n' || (crlf && static_cast<std::size_t>(end - at) > length + 1 &&
                                     at[length + 1] == '\n'))) {
            break;
        }
        char answer[8]; // the key, or for --check "juste"; then the line's end
        std::size_t size = 0;
        if (mode == Mode::Check) {
            if (accounts::RibAsListed(at, RibLength) != 1) {
                break;
            }
            size = std::string_view("juste").copy(answer, 5);
        } else {
            const int key = rib_detail::KeyOfLettersAndDigits(at);
            if (key < 0) {
                break;
            }
            answer[size++] = static_cast<char>('0' + key / 10);
            answer[size++] = static_cast<char>('0' + key % 10);
        }
        if (crlf) {
            answer[size++] = '\r';
        }
        answer[size++] = '\n';
        out.append(answer, size);
        previousCrlf = crlf;
        at += length + (crlf ? 2 : 1);
        ++count;
    }
    lines.remove_prefix(static_cast<std::size_t>(at - lines.data()));
    return count;
}

} // namespace

void AnswerLines(std::string_view lines, const Request& request, bool directPath,
                 LineReader& reader, bool& previousCrlf, std::string& out,
                 LinesAnswered& answered) {
    const bool common = directPath && (request.mode == Mode::Key || request.mode == Mode::Check);
    std::string answer;
    std::string error;
    while (!lines.empty()) {
        if (common) {
            const std::size_t run = AnswerCommonRun(lines, request.mode, previousCrlf, out);
            answered.count += run;
            answered.tally.right += run;
        }
        const std::size_t end = lines.find('\n');
        if (end == std::string_view::npos) {
            break;
        }
        const std::size_t at = out.size();
        const LineStatus status = AnswerWholeLine(lines.substr(0, end), request, directPath, reader,
                                                  previousCrlf, out, answer, error);
        answered.tally.Count(status, std::string_view(out).substr(at));
        if (status == LineStatus::Bad) {
            answered.errors.emplace_back(answered.count, error);
        }
        ++answered.count;
        lines.remove_prefix(end + 1);
    }
}

} // namespace ribkey
