#include "CsvTool.h"

#include "AccountLayout.h"
#include "Cp1252.h"
#include "CsvColumns.h"
#include "CsvReader.h"
#include "InputDecoder.h"
#include "LineReader.h"
#include "System.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace ribkey {

namespace {

// What the file is written in; the output is written in it too.
enum class Encoding { Utf8, Cp1252, Utf16 };

// Whether a text is UTF-8, but for a character that the end of the text may cut.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // The start of a sequence that more bytes would complete is no proof of the contrary.
            const std::string_view rest = text.substr(i);
            return rest.size() < 4 &&
                   Utf8SequenceLength(std::string(rest) + "\x80\x80\x80", 0) > rest.size();
        }
        i += length;
    }
    return true;
}

// UTF-8 (whole characters) as UTF-16 little-endian.
void AppendUtf16(std::string& out, std::string_view text) {
    const auto unit = [&out](char32_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t sequence = Utf8SequenceLength(text, i);
        const char32_t character = sequence == 0 ? 0xFFFD : Utf8CharacterAt(text, i, sequence);
        if (character >= 0x10000) {
            unit(0xD800 + ((character - 0x10000) >> 10));
            unit(0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            unit(character);
        }
        i += std::max<std::size_t>(sequence, 1);
    }
}

// The fields an account is split into, their widths, in the order --colonnes names them.
constexpr std::array<std::size_t, 4> SplitWidths{BankLength, BranchLength, AccountNumberLength,
                                                 RibKeyLength};

class CsvRun {
public:
    CsvRun(const Options& options, Writer& out, Writer& err, std::size_t encodingSample)
        : options_(options), out_(out), err_(err), encodingSample_(encodingSample) {}

    /// The file's first bytes: its header row, whose separator is the file's, and the sample
    /// of its encoding, or the whole file when it is shorter. False on a usage error, said on
    /// `err`.
    bool Start(std::string_view first, std::size_t headerLength, InputDecoder::Mark mark);
    /// Reads what follows; false on a usage error.
    bool Process(std::string_view chunk);
    /// The input ended; false on a usage error (a header row without a line end).
    bool End();
    /// Hands what is ready to the writer, all of it at the end.
    void Emit(bool all);

    [[nodiscard]] bool AllGood() const noexcept { return allGood_; }

private:
    bool FinishRow(bool atEnd);
    bool FindColumns();
    LineStatus AnswerRow(std::string& answer, std::string& error);
    LineStatus AnswerSplit(std::string& answer, std::string& error);
    void AppendField(std::string_view text);
    void Report(const std::string& error);

    const Options& options_;
    Writer& out_;
    Writer& err_;
    std::size_t encodingSample_;
    Encoding encoding_ = Encoding::Utf8;
    std::optional<CsvReader> reader_;
    std::vector<std::string> names_; // the header's, in UTF-8
    std::vector<std::size_t> columns_;
    std::size_t row_ = 0; // the spreadsheet's row number: the header is 1
    std::string mark_;    // the file's byte-order mark, written once the columns are found
    std::string pending_; // the output, in UTF-8 for a UTF-16 file
    std::string answer_;
    std::string error_;
    std::string scratch_;
    LineReader lineReader_;
    bool allGood_ = true;
};

bool CsvRun::Start(std::string_view first, std::size_t headerLength, InputDecoder::Mark mark) {
    if (mark == InputDecoder::Mark::Utf16) {
        encoding_ = Encoding::Utf16;
        mark_ = "\xFF\xFE";
    } else if (mark == InputDecoder::Mark::Utf8) {
        mark_ = "\xEF\xBB\xBF";
    } else {
        const bool utf8 = IsUtf8(first.substr(0, std::max(headerLength, encodingSample_)));
        encoding_ = utf8 ? Encoding::Utf8 : Encoding::Cp1252;
    }
    reader_.emplace(SeparatorOf(first.substr(0, headerLength)));
    reader_->GatherAll(true);
    return Process(first);
}

bool CsvRun::Process(std::string_view chunk) {
    while (!chunk.empty()) {
        std::string_view read;
        const bool ended = reader_->Read(chunk, read);
        pending_ += read;
        if (ended && !FinishRow(false)) {
            return false;
        }
    }
    return true;
}

bool CsvRun::End() {
    return !reader_->End() || FinishRow(true);
}

void CsvRun::Emit(bool all) {
    // A carriage return may begin the row's end, where the answer goes before it.
    const std::size_t ready =
        pending_.size() - (!all && !pending_.empty() && pending_.back() == '\r' ? 1 : 0);
    const std::string_view text(pending_.data(), ready);
    out_.Buffer() += mark_;
    mark_.clear();
    if (encoding_ == Encoding::Utf16) {
        AppendUtf16(out_.Buffer(), text);
    } else {
        out_.Buffer() += text;
    }
    pending_.erase(0, ready);
    out_.Wrote();
}

void CsvRun::Report(const std::string& error) {
    err_.Write("ribkey : ligne " + std::to_string(row_) + error + "\n");
    allGood_ = false;
}

// A field of ours, after the separator, quoted when it holds what quotes are for.
void CsvRun::AppendField(std::string_view text) {
    const char separator = reader_->Separator();
    const std::string field =
        encoding_ == Encoding::Cp1252 ? Cp1252OfUtf8(text) : std::string(text);
    pending_ += separator;
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        pending_ += field;
        return;
    }
    pending_ += '"';
    for (const char c : field) {
        pending_ += c;
        if (c == '"') {
            pending_ += '"';
        }
    }
    pending_ += '"';
}

bool CsvRun::FindColumns() {
    for (std::size_t i = 0; i < reader_->Slots(); ++i) {
        const std::string_view name = reader_->Field(i).Kept();
        names_.emplace_back(encoding_ == Encoding::Cp1252 ? Utf8OfCp1252(name) : std::string(name));
    }
    std::string error;
    if (!FindAccountColumns(names_, options_.request.mode, options_.columns, columns_, error)) {
        err_.Write("ribkey : " + error + "\nEssayez « ribkey --help » pour en savoir plus.\n");
        return false;
    }
    reader_->GatherAll(false);
    for (std::size_t slot = 0; slot < columns_.size(); ++slot) {
        reader_->Gather(columns_[slot], slot);
    }
    return true;
}

bool CsvRun::FinishRow(bool atEnd) {
    ++row_;
    // The row's end stays last; the answer goes before it.
    const std::size_t endLength = reader_->Crlf() ? 2 : atEnd ? 0 : 1;
    pending_.resize(pending_.size() - endLength);
    if (row_ == 1) {
        if (!FindColumns()) {
            return false;
        }
        AppendField(options_.request.mode == Mode::Key    ? "Clé RIB"
                    : options_.request.mode == Mode::Iban ? "IBAN"
                                                          : "Vérification");
    } else if (reader_->EmptyRow()) {
        // A blank line between rows stays as it is.
    } else if (reader_->QuoteLeftOpen()) {
        Report(" : des guillemets ouverts ne sont jamais fermés : la ligne va jusqu'à la fin "
               "du fichier");
    } else if (reader_->FieldCount() != names_.size()) {
        Report(" : " + std::to_string(reader_->FieldCount()) + " champs au lieu de " +
               std::to_string(names_.size()) + " (ceux de l'en-tête) : ligne laissée telle quelle");
    } else {
        const LineStatus status = AnswerRow(answer_, error_);
        switch (status) {
        case LineStatus::Blank:
            AppendField("");
            break;
        case LineStatus::Bad:
            Report(error_);
            AppendField("erreur" + error_);
            break;
        case LineStatus::Good:
        case LineStatus::Wrong:
            allGood_ = allGood_ && status == LineStatus::Good;
            if (options_.request.mode == Mode::Key) {
                // A formula of text: both spreadsheets show "07" as it is, not as 7.
                pending_ += reader_->Separator();
                pending_ += "=\"";
                pending_ += answer_;
                pending_ += '"';
            } else {
                AppendField(answer_);
            }
            break;
        }
    }
    pending_ += std::string_view("\r\n").substr(2 - endLength); // the row's end, as it came
    return true;
}

LineStatus CsvRun::AnswerRow(std::string& answer, std::string& error) {
    answer.clear();
    error.clear();
    if (columns_.size() > 1) {
        return AnswerSplit(answer, error);
    }
    const CsvField& field = reader_->Field(0);
    if (!field.Whole()) {
        error = " : " + names_[columns_[0]] + " : plus de " + std::to_string(CsvField::MaxKept) +
                " octets, ce n'est pas un compte";
        return LineStatus::Bad;
    }
    LineStatus status = LineStatus::Good;
    scratch_.clear();
    if (AnswerDirectly(field.Kept(), options_.request, scratch_, status)) {
        answer.assign(scratch_, 0, scratch_.size() - 1); // without its line feed
        return status;
    }
    lineReader_.Feed(field.Kept());
    return Answer(lineReader_.Take(), options_.request, answer, error);
}

// An account in three or four fields: each read on its own and named in its errors, then
// answered as one.
LineStatus CsvRun::AnswerSplit(std::string& answer, std::string& error) {
    const std::size_t count = columns_.size();
    std::array<char, RibLength> joined{};
    std::size_t length = 0;
    bool direct = true;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const CsvField& field = reader_->Field(slot);
        direct = direct && field.length == SplitWidths[slot];
        if (direct) {
            std::memcpy(joined.data() + length, field.bytes.data(), field.length);
            length += field.length;
        }
    }
    // Four fields are a RIB to check, never an IBAN that their letters would spell: its bank
    // code is digits.
    const bool rib = count == SplitWidths.size();
    direct = direct && (!rib || (joined[0] >= '0' && joined[0] <= '9'));
    LineStatus status = LineStatus::Good;
    scratch_.clear();
    if (direct && AnswerDirectly(std::string_view(joined.data(), length), options_.request,
                                 scratch_, status)) {
        answer.assign(scratch_, 0, scratch_.size() - 1);
        return status;
    }
    std::array<Line, SplitWidths.size()> parts;
    bool blank = true;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const CsvField& field = reader_->Field(slot);
        if (!field.Whole()) {
            error = " : " + names_[columns_[slot]] + " : plus de " +
                    std::to_string(CsvField::MaxKept) + " octets";
            return LineStatus::Bad;
        }
        lineReader_.Feed(field.Kept());
        parts[slot] = lineReader_.Take();
        if (parts[slot].Bad()) {
            error = " : " + names_[columns_[slot]] + ", position " +
                    std::to_string(parts[slot].badPosition) + " : " + parts[slot].badCharacter;
            return LineStatus::Bad;
        }
        blank = blank && parts[slot].significant == 0;
    }
    if (blank) {
        return LineStatus::Blank;
    }
    Line line;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const std::size_t width = SplitWidths[slot];
        const std::size_t significant = parts[slot].significant;
        const std::string_view kept = parts[slot].Kept();
        if (significant != width) {
            error = " : " + names_[columns_[slot]] + " : ";
            if (significant == 0) {
                error += "vide";
                return LineStatus::Bad;
            }
            error += std::to_string(significant) +
                     (significant > 1 ? " caractères" : " caractère") + " au lieu de " +
                     std::to_string(width);
            // A column of numbers loses its leading zeros in a spreadsheet (a code guichet
            // 00001 shown as 1); putting them back could as well hide a missing digit.
            if (significant < width && std::all_of(kept.begin(), kept.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; })) {
                error += " (des zéros en tête perdus par le tableur ?)";
            }
            return LineStatus::Bad;
        }
        const auto notDigit =
            std::find_if(kept.begin(), kept.end(), [](char c) { return c < '0' || c > '9'; });
        if (rib && slot == 0 && notDigit != kept.end()) {
            error = " : " + names_[columns_[slot]] + " : « " + std::string(1, *notDigit) +
                    " » (position " + std::to_string(notDigit - kept.begin() + 1) +
                    ") n'est pas un chiffre";
            return LineStatus::Bad;
        }
        std::memcpy(line.keptCharacters.data() + line.significant, kept.data(), width);
        line.significant += width;
    }
    return Answer(line, options_.request, answer, error);
}

} // namespace

int RunCsv(const Options& options, int input, Writer& out, Writer& err, const Tuning& tuning) {
    CsvRun run(options, out, err, tuning.encodingSample);
    std::vector<char> buffer(tuning.blockSize);
    const system::Channel in = system::ChannelOf(input);
    InputDecoder decoder;
    std::string first;
    std::size_t headerLength = 0; // once the header's line end is found, up to it
    bool quoted = false;
    bool started = false;
    const auto writeFailed = [&] {
        err.Write(IoErrorText("écriture impossible", out.Error()));
        return ExitInputOutput;
    };
    while (!out.Failed()) {
        int readError = EIO;
        const std::ptrdiff_t count = system::Read(in, buffer.data(), buffer.size(), readError);
        if (count < 0) {
            run.Emit(true);
            out.Flush();
            err.Write(IoErrorText("lecture impossible", readError));
            return ExitInputOutput;
        }
        if (count == 0) {
            break;
        }
        const std::string_view chunk =
            decoder.Decode(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        if (started) {
            if (!run.Process(chunk)) {
                return ExitUsage;
            }
        } else {
            // The header row, whole, says how to read the rest.
            std::size_t i = first.size();
            first += chunk;
            for (; headerLength == 0 && i < first.size(); ++i) {
                quoted = quoted != (first[i] == '"');
                headerLength = !quoted && first[i] == '\n' ? i + 1 : 0;
            }
            if (headerLength == 0 || first.size() < std::max(headerLength, tuning.encodingSample)) {
                continue;
            }
            started = true;
            if (!run.Start(first, headerLength, decoder.FoundMark())) {
                return ExitUsage;
            }
            first = std::string();
        }
        run.Emit(false);
        out.Flush();
        err.Flush();
    }
    if (out.Failed()) {
        return writeFailed();
    }
    const std::string_view rest = decoder.End();
    if (!started) {
        first += rest;
        if (first.empty()) {
            err.Write("ribkey : l'entrée est vide : pas même une ligne d'en-tête\n");
            return ExitSomeBad;
        }
        if (!run.Start(first, headerLength == 0 ? first.size() : headerLength,
                       decoder.FoundMark())) {
            return ExitUsage;
        }
    } else if (!run.Process(rest)) {
        return ExitUsage;
    }
    if (!run.End()) {
        return ExitUsage;
    }
    run.Emit(true);
    out.Flush();
    if (out.Failed()) {
        return writeFailed();
    }
    return run.AllGood() ? ExitAllGood : ExitSomeBad;
}

} // namespace ribkey
