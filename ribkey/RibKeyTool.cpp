#include "RibKeyTool.h"

#include "Answers.h"
#include "CsvTool.h"
#include "InputDecoder.h"
#include "LineAnswers.h"
#include "LineReader.h"
#include "Options.h"
#include "Output.h"
#include "ParallelLines.h"
#include "System.h"
#include "Workbook.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace ribkey {

namespace {

// What a person who started ribkey with nothing to read sees: what to type, and how to end.
std::string PromptText(Mode mode) {
#ifdef _WIN32
    const char* end = "Ctrl+Z puis Entrée";
#else
    const char* end = "Ctrl+D";
#endif
    return std::string("ribkey : tapez ") +
           (mode == Mode::Check || mode == Mode::Details || mode == Mode::Bic
                ? "un RIB (23 caractères) ou un IBAN"
                : "un compte (code banque, code guichet et numéro de compte, "
                  "21 caractères)") +
           " par ligne, puis Entrée ; pour finir, " + end + ".\n";
}

// Threads pay for themselves on a file of some size only: below, starting them and handing
// them blocks cost more than they save. A pipe, whose size is not known, is read on one.
unsigned DefaultThreads(int input) {
    constexpr std::uint64_t ThreadsPayFrom = std::uint64_t{64} << 20;
    return system::BytesLeftInFile(input) >= ThreadsPayFrom
               ? std::max(1U, std::thread::hardware_concurrency())
               : 1U;
}

// --csv: standard input or the file named, a workbook apart; standard output or -o.
int RunCsvFile(const Options& options, int input, Writer& out, Writer& err, const Tuning& tuning) {
    const std::filesystem::path inputPath = std::filesystem::u8path(options.file);
    const std::filesystem::path outputPath = std::filesystem::u8path(options.output);
    std::error_code ignored;
    if (!options.file.empty() && std::filesystem::is_directory(inputPath, ignored)) {
        err.Write(IoErrorText(("« " + options.file + " »").c_str(), EISDIR));
        return ExitInputOutput;
    }
    if (!options.file.empty() && std::filesystem::is_regular_file(inputPath, ignored)) {
        std::array<char, 4> start{};
        std::ifstream(inputPath, std::ios::binary).read(start.data(), start.size());
        if (IsZip(std::string_view(start.data(), start.size()))) {
            return RunWorkbook(options, err);
        }
        // A compound file's start: only then is the file read again for an encrypted package.
        if (std::string_view(start.data(), start.size()) == "\xD0\xCF\x11\xE0" &&
            IsEncryptedWorkbook(options.file)) {
            err.Write("ribkey : « " + options.file +
                      " » : classeur chiffré (protégé par un mot de passe) : enregistrez-en "
                      "une copie sans mot de passe\n");
            return ExitInputOutput;
        }
        if (!options.output.empty() &&
            std::filesystem::equivalent(inputPath, outputPath, ignored)) {
            err.Write("ribkey : -o : le fichier écrit doit être un autre que « " + options.file +
                      " », qui reste tel quel\n");
            return ExitUsage;
        }
    }
    // What is written is CSV: a name that says otherwise would mislead the program that opens it.
    if (IsWorkbookName(options.output)) {
        err.Write(WrappedForConsole("ribkey : -o : « " + options.output +
                                    " » : ce qui est écrit est un fichier CSV, comme celui qui "
                                    "est lu : nommez-le ainsi (ribkey --csv comptes.csv -o "
                                    "comptes-cles.csv)\n"));
        return ExitUsage;
    }
    int file = input;
    if (!options.file.empty()) {
        int openError = 0;
        file = system::OpenForReading(options.file, openError);
        if (file < 0) {
            err.Write("ribkey : « " + options.file + " » : " + system::ReasonText(openError) +
                      "\n");
            return ExitInputOutput;
        }
    }
    int status = ExitInputOutput;
    bool listWritten = false;
    if (options.output.empty()) {
        status = RunCsv(options, file, out, err, tuning, listWritten);
    } else {
        // The file named is replaced only by a whole output: a run that fails, whatever the
        // reason, leaves it as it was.
        system::ReplacingFile written(options.output);
        int writeError = 0;
        if (!written.Open(writeError)) {
            err.Write(IoErrorText(("« " + options.output + " »").c_str(), writeError));
        } else {
            bool whole = false;
            {
                Writer toFile(written.Fd(), false);
                status = RunCsv(options, file, toFile, err, tuning, listWritten);
                toFile.Flush();
                whole = listWritten && !toFile.Failed();
            }
            if (whole && !written.Commit(writeError)) {
                err.Write(IoErrorText(("« " + options.output + " »").c_str(), writeError));
                status = ExitInputOutput;
            }
        }
    }
    if (file != input) {
        system::Close(file);
    }
    return status;
}

} // namespace

int Run(int argc, const char* const* argv, int input, int output, int errors,
        const Tuning& tuning) {
    Writer err(errors);
    Options options;
    std::string usageError;
    if (!ParseArguments(argc, argv, options, usageError)) {
        err.Write(WrappedForConsole("ribkey : " + usageError +
                                    "\nEssayez « ribkey --help » pour en savoir plus.\n"));
        return ExitUsage;
    }
    // A CSV file's bytes go out as they came, in its own encoding.
    Writer out(output, !options.csv || options.help || options.version);
    // A failed write ends the run with that error alone: what follows it, even a line that
    // a read block cut short, is not reported on.
    const auto writeFailed = [&] {
        err.Write(IoErrorText("écriture impossible", out.Error()));
        return ExitInputOutput;
    };
    if (options.help || options.version) {
        out.Write(options.help ? std::string(HelpText) : VersionText());
        out.Flush();
        return out.Failed() ? writeFailed() : ExitAllGood;
    }

    if (options.csv) {
        return RunCsvFile(options, input, out, err, tuning);
    }

    if (options.request.mode == Mode::Details) {
        // The header first, whatever the lines: a spreadsheet pasted from it has its columns.
        out.Buffer() += DetailsHeader();
        out.Buffer() += '\n';
        out.Wrote();
        out.Flush();
    }
    Tally tally;
    LineReader reader;
    std::string answer;
    std::string error;
    // Every line gets its output line, a bad one an empty line and its error on the side.
    // The ending of the last line that had one: a last line without one ends as it did.
    bool previousCrlf = false;
    const auto finishLine = [&](const char* label, std::size_t number, bool blankIsBad,
                                bool unterminated = false) {
        const LineStatus status = FinishLine(reader, options.request, blankIsBad, unterminated,
                                             previousCrlf, out.Buffer(), answer, error);
        out.Wrote();
        tally.Count(status, answer);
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
        const system::Channel in = system::ChannelOf(input);
        // Lines typed one by one gain nothing from threads: each is answered as it comes.
        const bool interactive = system::IsInteractive(input);
        const unsigned threads = interactive            ? 1U
                                 : options.threads != 0 ? options.threads
                                                        : DefaultThreads(input);
        if (threads > 1) {
            return AnswerOnThreads(options.request, threads, in, out, err, tuning.blockSize,
                                   tuning.directPath);
        }
        if (interactive) {
            err.Write(WrappedForConsole(PromptText(options.request.mode)));
            err.Flush();
        }
        std::vector<char> buffer(tuning.blockSize);
        std::size_t lineNumber = 1;
        bool lineOpen = false;
        InputDecoder decoder;
        while (!out.Failed()) {
            int readError = EIO;
            const std::ptrdiff_t count = system::Read(in, buffer.data(), buffer.size(), readError);
            if (count < 0) {
                out.Flush();
                err.Write(IoErrorText("lecture impossible", readError));
                return ExitInputOutput;
            }
            if (count == 0) {
                break;
            }
            std::string_view chunk =
                decoder.Decode(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
            const std::size_t first = chunk.find('\n');
            if (first != std::string_view::npos && !reader.Empty()) {
                // The end of a line begun in an earlier read.
                reader.Feed(chunk.substr(0, first));
                finishLine("ligne", lineNumber++, false);
                chunk.remove_prefix(first + 1);
                lineOpen = false;
            }
            const std::size_t last = chunk.rfind('\n');
            if (!out.Failed() && last != std::string_view::npos) {
                LinesAnswered answered;
                AnswerLines(chunk.substr(0, last + 1), options.request, tuning.directPath, reader,
                            previousCrlf, out.Buffer(), answered);
                out.Wrote();
                if (!out.Failed()) { // what follows a failed write is not reported on
                    for (const auto& [line, text] : answered.errors) {
                        err.Write("ribkey : ligne " + std::to_string(lineNumber + line) + text +
                                  "\n");
                    }
                }
                lineNumber += answered.count;
                tally.Add(answered.tally);
                chunk.remove_prefix(last + 1);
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
        const std::string_view rest = decoder.End();
        reader.Feed(rest);
        lineOpen = lineOpen || !rest.empty();
        if (lineOpen) {
            finishLine("ligne", lineNumber, false, true); // the last line had no newline
        }
    }

    out.Flush();
    if (out.Failed()) {
        return writeFailed();
    }
    if (options.request.mode == Mode::Check || options.request.mode == Mode::Details ||
        options.request.mode == Mode::Bic) {
        err.Write(SummaryText(tally, options.request.mode));
    }
    return tally.AllGood() ? ExitAllGood : ExitSomeBad;
}

} // namespace ribkey
