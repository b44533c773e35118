#include "RibKeyTool.h"

#include "Answers.h"
#include "LineReader.h"
#include "Options.h"
#include "Output.h"
#include "System.h"

#include <cerrno>
#include <string>
#include <vector>

namespace ribkey {

namespace {

// A UTF-8 byte-order mark at the very start of the input, as editors and spreadsheets
// write one, is no character of the first line.
class ByteOrderMarkSkipper {
public:
    /// What of a chunk of the input belongs to its lines; bytes held back from earlier
    /// chunks, when they turn out not to be the mark, go to `reader` first.
    std::string_view Skip(std::string_view chunk, LineReader& reader) {
        while (!done_ && !chunk.empty()) {
            if (chunk.front() != Mark[matched_]) {
                End(reader);
                break;
            }
            chunk.remove_prefix(1);
            if (++matched_ == Mark.size()) {
                done_ = true; // the whole mark: dropped
            }
        }
        return chunk;
    }

    /// The input ended: bytes held back were no mark.
    void End(LineReader& reader) {
        if (!done_) {
            reader.Feed(Mark.substr(0, matched_));
            done_ = true;
        }
    }

    /// Bytes held back that may still be the start of the mark.
    [[nodiscard]] bool Holding() const { return !done_ && matched_ > 0; }

private:
    static constexpr std::string_view Mark = "\xEF\xBB\xBF";
    std::size_t matched_ = 0;
    bool done_ = false;
};

std::string IoErrorText(const char* what, int error) {
    return std::string("ribkey : ") + what + " : " + system::ReasonText(error) + "\n";
}

} // namespace

int Run(int argc, const char* const* argv, int input, int output, int errors,
        const Tuning& tuning) {
    Writer out(output);
    Writer err(errors);

    Options options;
    std::string usageError;
    if (!ParseArguments(argc, argv, options, usageError)) {
        err.Write("ribkey : " + usageError + "\nEssayez « ribkey --help » pour en savoir plus.\n");
        return ExitUsage;
    }
    // A failed write ends the run with that error alone: what follows it, even a line that
    // a read block cut short, is not reported on.
    const auto writeFailed = [&] {
        err.Write(IoErrorText("écriture impossible", out.Error()));
        return ExitInputOutput;
    };
    if (options.help || options.version) {
        out.Write(options.help ? HelpText : VersionText);
        out.Flush();
        return out.Failed() ? writeFailed() : ExitAllGood;
    }

    bool allGood = true;
    LineReader reader;
    std::string answer;
    std::string error;
    // Every line gets its output line, a bad one an empty line and its error on the side.
    const auto finishLine = [&](const char* label, std::size_t number, bool blankIsBad) {
        LineStatus status = Answer(reader.Take(), options.request, answer, error);
        if (status == LineStatus::Blank && blankIsBad) {
            status = LineStatus::Bad;
            error = " : vide";
        }
        answer += '\n';
        out.Write(answer);
        allGood = allGood && (status == LineStatus::Good || status == LineStatus::Blank);
        if (status == LineStatus::Bad) {
            err.Write("ribkey : " + std::string(label) + " " + std::to_string(number) + error +
                      "\n");
        }
    };

    if (!options.accounts.empty()) {
        std::size_t number = 0;
        for (const std::string_view account : options.accounts) {
            reader.Feed(account);
            finishLine("argument", ++number, true); // an argument is meant to be an account
        }
    } else {
        std::vector<char> buffer(tuning.blockSize);
        const system::Channel in = system::ChannelOf(input);
        std::size_t lineNumber = 1;
        bool lineOpen = false;
        ByteOrderMarkSkipper byteOrderMark;
        while (!out.Failed()) {
            int readError = EIO;
            const std::ptrdiff_t count = system::Read(in, buffer.data(), buffer.size(), readError);
            if (count < 0 && readError == EINTR) {
                continue;
            }
            if (count < 0) {
                out.Flush();
                err.Write(IoErrorText("lecture impossible", readError));
                return ExitInputOutput;
            }
            if (count == 0) {
                break;
            }
            std::string_view chunk = byteOrderMark.Skip(
                std::string_view(buffer.data(), static_cast<std::size_t>(count)), reader);
            for (std::size_t end;
                 !out.Failed() && (end = chunk.find('\n')) != std::string_view::npos;) {
                const std::string_view line = chunk.substr(0, end);
                LineStatus status = LineStatus::Good;
                if (tuning.directPath && reader.Empty() &&
                    AnswerDirectly(line, options.request, out.Buffer(), status)) {
                    out.Wrote();
                    allGood = allGood && status == LineStatus::Good;
                    ++lineNumber;
                } else {
                    reader.Feed(line);
                    finishLine("ligne", lineNumber++, false);
                }
                chunk.remove_prefix(end + 1);
                lineOpen = false;
            }
            if (out.Failed()) {
                break;
            }
            reader.Feed(chunk);
            lineOpen = lineOpen || !chunk.empty();
            // What is answered goes out now: a user typing lines sees each answer.
            out.Flush();
            err.Flush();
        }
        if (out.Failed()) {
            return writeFailed();
        }
        lineOpen = lineOpen || byteOrderMark.Holding();
        byteOrderMark.End(reader);
        if (lineOpen) {
            finishLine("ligne", lineNumber, false); // the last line had no newline
        }
    }

    out.Flush();
    if (out.Failed()) {
        return writeFailed();
    }
    return allGood ? ExitAllGood : ExitSomeBad;
}

} // namespace ribkey
