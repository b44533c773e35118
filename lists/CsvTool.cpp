#include "CsvTool.h"

#include "Cp1252.h"
#include "CsvColumns.h"
#include "CsvReader.h"
#include "InputDecoder.h"
#include "RowAnswers.h"
#include "System.h"
#include "Utf8.h"
#include "Workbook.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lists {

namespace {

// What the file is written in; the output is written in it too.
enum class Encoding { Utf8, Cp1252, Utf16 };

// Whether bytes that come piece by piece are UTF-8; a character cut between two pieces waits
// for the next.
class Utf8Check {
public:
    static constexpr std::size_t Fine = static_cast<std::size_t>(-1);

    /// Fine while the bytes are UTF-8, otherwise where in `bytes` they stop being so (0 when a
    /// character begun earlier goes wrong); then Fine never again.
    std::size_t Feed(std::string_view bytes) {
        if (!valid_) {
            return Fine;
        }
        if (!held_.empty()) {
            const std::size_t heldLength = held_.size();
            held_.append(bytes.substr(0, 4 - heldLength));
            const std::size_t length = Utf8SequenceLength(held_, 0);
            if (length == 0) {
                valid_ = held_.size() < 4 && bytes.size() < 4 - heldLength && MayComplete(held_);
                return valid_ ? Fine : 0;
            }
            bytes.remove_prefix(length - heldLength);
            held_.clear();
        }
        for (std::size_t i = 0; i < bytes.size();) {
            // ASCII 32 bytes at a time: what lists are made of.
            if (i + 32 <= bytes.size()) {
                std::array<std::uint64_t, 4> words{};
                std::memcpy(words.data(), bytes.data() + i, 32);
                if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080U) == 0) {
                    i += 32;
                    continue;
                }
            }
            if (static_cast<unsigned char>(bytes[i]) < 0x80) {
                ++i;
                continue;
            }
            const std::size_t length = Utf8SequenceLength(bytes, i);
            if (length == 0) {
                const std::string_view rest = bytes.substr(i);
                valid_ = rest.size() < 4 && MayComplete(rest);
                held_ = valid_ ? std::string(rest) : std::string();
                return valid_ ? Fine : i;
            }
            i += length;
        }
        return Fine;
    }
    /// The bytes ended: whether they all were UTF-8.
    [[nodiscard]] bool End() const noexcept { return valid_ && held_.empty(); }
    [[nodiscard]] bool Valid() const noexcept { return valid_; }

private:
    // The start of a sequence that more bytes would complete. The continuation bytes tried
    // cover every lead: E0 and F0 want A0 and 90 at least after them, ED and F4 at most 9F and
    // 8F.
    static bool MayComplete(std::string_view start) {
        for (const char* rest : {"\x80\x80\x80", "\x90\x80\x80", "\xA0\x80\x80"}) {
            if (Utf8SequenceLength(std::string(start) + rest, 0) > start.size()) {
                return true;
            }
        }
        return false;
    }

    std::string held_;
    bool valid_ = true;
};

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

constexpr std::string_view OleStart = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The last row the header may be: the one --entete names; the first with columns named on
// the command line; otherwise the last of those it is looked for in.
std::size_t LastHeaderRow(const ListJob& options) {
    return options.headerRow != 0    ? options.headerRow
           : options.columns.empty() ? std::size_t{HeaderSearchRows}
                                     : std::size_t{1};
}

// What ends the rows: a line feed (CRLF too), or a carriage return alone, as old Macs wrote
// them and LibreOffice still reads them; the first line end outside quotes says which.
char LineEndOf(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        quoted = quoted != (text[i] == '"');
        if (!quoted && text[i] == '\n') {
            return '\n';
        }
        if (!quoted && text[i] == '\r' && i + 1 < text.size()) {
            return text[i + 1] == '\n' ? '\n' : '\r';
        }
    }
    return '\n';
}

class CsvRun {
public:
    CsvRun(const ListJob& options, Writer& out, Writer& err)
        : options_(options), out_(out), err_(err) {}

    /// The file's first bytes: at least the rows where its header may be, and the sample of
    /// its encoding, or the whole file when it is shorter (`ended`). `utf8` says whether a file
    /// without a mark is UTF-8, `wholeSeen` whether that was told from all of it. False on a
    /// usage error, said on `err`.
    bool Start(std::string_view first, bool ended, InputDecoder::Mark mark, bool utf8,
               bool wholeSeen);
    /// Reads what follows; false on a usage error.
    bool Process(std::string_view chunk);
    /// The input ended.
    void End();
    /// Hands what is ready to the writer, all of it at the end.
    void Emit(bool all);

    [[nodiscard]] bool AllGood() const noexcept { return tally_.AllGood() && !encodingBroken_; }

private:
    bool FindHeader(std::string_view first, bool ended, char lineEnd);
    void FinishRow(bool atEnd);
    void AnswerDataRow();
    void Place(const std::string& cell, bool formula, LineStatus status);
    void AppendField(std::string& out, std::string_view text, bool formula) const;
    void AppendParts(std::string_view details);
    void Report(const std::string& error);

    const ListJob& options_;
    Writer& out_;
    Writer& err_;
    Encoding encoding_ = Encoding::Utf8;
    Utf8Check utf8Check_;
    bool checkUtf8_ = true;
    bool encodingBroken_ = false;
    std::optional<CsvReader> reader_;
    std::optional<RowAnswers> rows_;                          // once the header is found
    std::vector<std::string> names_;                          // the header's, in UTF-8
    std::vector<std::pair<std::size_t, std::size_t>> copies_; // slot to slot, in each row
    std::vector<CsvField> copied_;
    std::ptrdiff_t target_ = -1; // the answers' column when the header has it
    std::size_t targetSlot_ = 0;
    std::size_t headerRow_ = 1;
    std::size_t row_ = 0;      // the spreadsheet's row number
    bool underHeader_ = true;  // no row answered yet
    std::string mark_;         // the file's byte-order mark, written once the columns are found
    std::string pending_;      // the output, in UTF-8 for a UTF-16 file
    std::size_t rowStart_ = 0; // where the row being read starts in pending_
    Tally tally_;
    std::string answer_;
    std::string error_;
    std::string scratch_;
};

bool CsvRun::Start(std::string_view first, bool ended, InputDecoder::Mark mark, bool utf8,
                   bool wholeSeen) {
    // What was looked at whole needs no second look; the rest of a pipe does.
    checkUtf8_ = !wholeSeen;
    if (IsZip(first) && WorkbooksSupported()) {
        err_.Write("ribkey : ce fichier est un classeur (.xlsx ou .ods) : donnez-le par son nom, "
                   "avec celui du classeur à écrire (ribkey --csv comptes.xlsx -o "
                   "comptes-cles.xlsx)\n");
        return false;
    }
    if (IsZip(first) || first.starts_with(OleStart)) {
        err_.Write(std::string("ribkey : ce fichier est un classeur ") +
                   (IsZip(first) ? "(.xlsx ou .ods, un fichier ZIP)" : "Excel 97-2003 (.xls)") +
                   ", pas un fichier CSV : ouvrez-le dans votre tableur, enregistrez sa feuille "
                   "au format CSV (Fichier > Enregistrer sous), et donnez ce fichier-là à "
                   "ribkey --csv\n");
        return false;
    }
    if (mark == InputDecoder::Mark::None && first.size() >= 2 && first[0] == '\0' &&
        first[1] != '\0') {
        err_.Write("ribkey : ce fichier semble en UTF-16 gros-boutiste (big-endian) sans marque "
                   "d'ordre des octets : enregistrez-le en UTF-8 ou en UTF-16 avec sa marque\n");
        return false;
    }
    if (mark == InputDecoder::Mark::Utf16 || mark == InputDecoder::Mark::Utf16WithoutMark) {
        encoding_ = Encoding::Utf16;
        mark_ = mark == InputDecoder::Mark::Utf16 ? "\xFF\xFE" : "";
    } else if (mark == InputDecoder::Mark::Utf8) {
        mark_ = "\xEF\xBB\xBF";
    } else {
        encoding_ = utf8 ? Encoding::Utf8 : Encoding::Cp1252;
    }
    const char lineEnd = LineEndOf(first);
    if (!FindHeader(first, ended, lineEnd)) {
        return false;
    }
    return Process(first);
}

bool CsvRun::FindHeader(std::string_view first, bool ended, char lineEnd) {
    CsvReader rows(';', lineEnd);
    std::string row;
    std::size_t number = 0;
    std::string error;
    std::size_t widest = 0;
    const std::size_t last = LastHeaderRow(options_);
    const auto tryRow = [&] {
        ++number;
        if (options_.headerRow != 0 && number != options_.headerRow) {
            return false;
        }
        CsvReader fields(SeparatorOf(row), lineEnd);
        fields.GatherAll(true);
        std::string_view text = row;
        std::string_view read;
        while (!text.empty() && !fields.Read(text, read)) {
        }
        if (row.back() != lineEnd) {
            (void)fields.End();
        }
        std::vector<std::string> names;
        for (std::size_t i = 0; i < fields.FieldCount() && i < fields.Slots(); ++i) {
            const std::string_view name = fields.Field(i).Kept();
            names.emplace_back(encoding_ == Encoding::Cp1252 ? Utf8OfCp1252(name)
                                                             : std::string(name));
        }
        std::string rowError;
        std::vector<ColumnGroup> groups;
        if (FindAccountColumns(names, options_.request.mode, options_.columns, groups, rowError)) {
            names_ = names;
            rows_.emplace(options_.request, std::move(names), std::move(groups));
            headerRow_ = number;
            reader_.emplace(fields.Separator(), lineEnd);
            return true;
        }
        // Of rows that are no header, the widest is the likeliest to be one gone wrong.
        if (error.empty() || names.size() > widest) {
            error = rowError;
            widest = names.size();
        }
        return false;
    };
    bool found = false;
    for (std::string_view rest = first; !found && number < last && !rest.empty();) {
        std::string_view read;
        const bool rowEnded = rows.Read(rest, read);
        row += read;
        if (rowEnded) {
            found = tryRow();
            row.clear();
        }
    }
    if (!found && number < last && ended && rows.End()) {
        found = tryRow();
    }
    if (!found) {
        if (options_.headerRow != 0 && number < options_.headerRow) {
            error = "--entete : pas de ligne " + std::to_string(options_.headerRow) +
                    " : le fichier en a " + std::to_string(number);
        }
        err_.Write(WrappedForConsole("ribkey : " + error +
                                     "\nEssayez « ribkey --help » pour en savoir plus.\n"));
        return false;
    }
    // A column in several identifiers (the codes of RIBs with two key columns) is read once
    // and copied to the others' slots.
    std::vector<std::size_t> slotOfColumn;
    std::size_t slot = 0;
    for (const ColumnGroup& group : rows_->Groups()) {
        for (const std::size_t column : group) {
            slotOfColumn.resize(std::max(slotOfColumn.size(), column + 1), SIZE_MAX);
            if (slotOfColumn[column] != SIZE_MAX) {
                copies_.emplace_back(slotOfColumn[column], slot++);
                continue;
            }
            slotOfColumn[column] = slot;
            reader_->Gather(column, slot++);
        }
    }
    target_ = AnswerColumn(names_, options_.request.mode, rows_->Groups());
    if (target_ >= 0) {
        targetSlot_ = slot;
        reader_->Gather(static_cast<std::size_t>(target_), targetSlot_);
        reader_->Track(static_cast<std::size_t>(target_));
    }
    if (headerRow_ != 1) {
        err_.Write("ribkey : en-tête à la ligne " + std::to_string(headerRow_) +
                   " ; les lignes au-dessus restent telles quelles\n");
    }
    if ((options_.request.mode == Mode::Check || options_.request.mode == Mode::Details ||
         options_.request.mode == Mode::Bic) &&
        options_.columns.empty()) {
        err_.Write("ribkey : colonnes vérifiées : " + rows_->ColumnsText() + "\n");
    }
    return true;
}

bool CsvRun::Process(std::string_view chunk) {
    // Where the chunk stops being UTF-8, if it does: said on the row that holds it.
    std::size_t notUtf8 = Utf8Check::Fine;
    if (checkUtf8_ && encoding_ == Encoding::Utf8 && !encodingBroken_) {
        notUtf8 = utf8Check_.Feed(chunk);
    }
    for (std::size_t at = 0; !chunk.empty();) {
        std::string_view read;
        const bool ended = reader_->Read(chunk, read);
        at += read.size();
        if (notUtf8 != Utf8Check::Fine && notUtf8 < at) {
            notUtf8 = Utf8Check::Fine;
            encodingBroken_ = true;
            err_.Write("ribkey : ligne " + std::to_string(row_ + 1) +
                       " : des octets qui ne sont pas de l'UTF-8, alors que le début du fichier "
                       "en est : le fichier est lu et écrit en UTF-8 ; enregistrez-le dans un "
                       "seul codage\n");
        }
        pending_ += read;
        if (ended) {
            FinishRow(false);
        }
    }
    return true;
}

void CsvRun::End() {
    if (checkUtf8_ && encoding_ == Encoding::Utf8 && !encodingBroken_ && !utf8Check_.End()) {
        encodingBroken_ = true;
        err_.Write("ribkey : ligne " + std::to_string(row_ + 1) +
                   " : le fichier finit au milieu d'un caractère UTF-8\n");
    }
    if (reader_->End()) {
        FinishRow(true);
    }
    err_.Write(SummaryText(tally_, options_.request.mode));
}

void CsvRun::Emit(bool all) {
    // A carriage return may begin the row's end, where the answer goes before it; a row whose
    // cell is to be filled in stays whole until its end.
    std::size_t ready =
        pending_.size() - (!all && !pending_.empty() && pending_.back() == '\r' ? 1 : 0);
    if (!all && target_ >= 0) {
        ready = std::min(ready, rowStart_);
    }
    const std::string_view text(pending_.data(), ready);
    out_.Buffer() += mark_;
    mark_.clear();
    if (encoding_ == Encoding::Utf16) {
        AppendUtf16(out_.Buffer(), text);
    } else {
        out_.Buffer() += text;
    }
    pending_.erase(0, ready);
    rowStart_ -= std::min(rowStart_, ready);
    out_.Wrote();
}

void CsvRun::Report(const std::string& error) {
    err_.Write("ribkey : ligne " + std::to_string(row_) + error + "\n");
}

// A field of ours in the file's encoding, quoted when it holds what quotes are for; a key as
// a formula of text, which both spreadsheets show as "07", not as 7.
void CsvRun::AppendField(std::string& out, std::string_view text, bool formula) const {
    if (formula && text.size() <= 8) { // a key: one append
        std::array<char, 11> bytes{'=', '"'};
        text.copy(bytes.data() + 2, text.size());
        bytes[text.size() + 2] = '"';
        out.append(bytes.data(), text.size() + 3);
        return;
    }
    if (formula) {
        out += "=\"";
        out += text;
        out += '"';
        return;
    }
    const char separator = reader_->Separator();
    const std::string converted =
        encoding_ == Encoding::Cp1252 ? Cp1252OfUtf8(text) : std::string();
    const std::string_view field =
        encoding_ == Encoding::Cp1252 ? std::string_view(converted) : text;
    const char special[] = {separator, '"', '\r', '\n'};
    if (field.find_first_of(std::string_view(special, 4)) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

void CsvRun::FinishRow(bool atEnd) {
    ++row_;
    // The row's end stays last; the answer goes before it.
    const std::size_t endLength = reader_->Crlf() ? 2 : atEnd ? 0 : 1;
    std::array<char, 2> rowEnd{};
    pending_.copy(rowEnd.data(), endLength, pending_.size() - endLength);
    pending_.resize(pending_.size() - endLength);
    if (row_ < headerRow_) {
        // A title and what else stands above the header stay as they are.
    } else if (row_ == headerRow_) {
        if (options_.request.mode == Mode::Details) {
            for (const std::string_view name : DetailNames) {
                pending_ += reader_->Separator();
                AppendField(pending_, name, false);
            }
        } else if (target_ < 0) {
            pending_ += reader_->Separator();
            AppendField(pending_,
                        options_.request.mode == Mode::Key    ? "Clé RIB"
                        : options_.request.mode == Mode::Iban ? "IBAN"
                        : options_.request.mode == Mode::Bic  ? "BIC"
                                                              : "Vérification",
                        false);
        }
    } else if (reader_->EmptyRow()) {
        // A blank line between rows stays as it is.
    } else {
        AnswerDataRow();
    }
    pending_.append(rowEnd.data(), endLength);
    rowStart_ = pending_.size();
}

void CsvRun::AnswerDataRow() {
    const bool underHeader = std::exchange(underHeader_, false);
    const std::size_t fields = reader_->FieldCount();
    // A row whose last empty cells were left out is answered when its account is there.
    const bool accountThere = fields > rows_->LastColumn();
    if (reader_->QuoteLeftOpen()) {
        Report(" : des guillemets ouverts ne sont jamais fermés : la ligne va jusqu'à la fin "
               "du fichier");
        ++tally_.bad;
        return;
    }
    if (fields > names_.size() || !accountThere) {
        Report(" : " + std::to_string(fields) + " champs au lieu de " +
               std::to_string(names_.size()) + " (ceux de l'en-tête) : ligne laissée telle quelle");
        ++tally_.bad;
        return;
    }
    const std::vector<CsvField>* gathered = &reader_->Fields();
    if (!copies_.empty()) {
        copied_ = *gathered;
        copied_.resize(rows_->Slots());
        for (const auto& [from, to] : copies_) {
            copied_[to] = copied_[from];
        }
        gathered = &copied_;
    }
    const LineStatus status = rows_->Answer(*gathered, answer_, error_);
    // The first row under the header may be more of it, units under the names.
    if (underHeader && status == LineStatus::Bad && RowAnswers::ReadsAsHeaderLine(*gathered)) {
        Report(std::string(HeaderLineText));
        return;
    }
    switch (status) {
    case LineStatus::Blank:
        Place("", false, status);
        break;
    case LineStatus::Bad:
        Report(error_);
        Place("erreur" + error_, false, status);
        break;
    case LineStatus::Good:
        Place(answer_, options_.request.mode == Mode::Key, status);
        break;
    case LineStatus::Wrong:
        Report(" : " + answer_);
        Place(answer_, false, status);
        break;
    }
}

// --details' parts, tab-separated, each in its field after the separator already written;
// codes and accounts of digits as text, as keys are, so that a spreadsheet keeps their leading
// zeros and every digit.
void CsvRun::AppendParts(std::string_view details) {
    bool first = true;
    for (const std::string_view part : DetailParts(details)) {
        if (!first) {
            pending_ += reader_->Separator();
        }
        first = false;
        AppendField(pending_, part, !part.empty() && AllDigits(part.data(), part.size()));
    }
}

// The row's answer in its cell: a new one after the header's last (empty cells before it in a
// short row), or the header's answers' column, where a value already written stays.
void CsvRun::Place(const std::string& cell, bool formula, LineStatus status) {
    const std::size_t fields = reader_->FieldCount();
    const std::size_t column = target_ >= 0 ? static_cast<std::size_t>(target_) : names_.size();
    if (column >= fields) {
        pending_.append(column - fields, reader_->Separator());
        pending_ += reader_->Separator();
        if (options_.request.mode != Mode::Details || status != LineStatus::Good) {
            AppendField(pending_, cell, formula);
        } else {
            AppendParts(cell);
        }
        tally_.Count(status, cell);
        return;
    }
    // The cell is written when empty or when it holds an earlier answer; a key, an IBAN or a
    // BIC already there is the file's, never overwritten but compared; anything else is the
    // user's, kept and said.
    const CsvField& existing = reader_->Field(targetSlot_);
    const std::string_view value = existing.Kept();
    const bool empty = value.find_first_not_of(' ') == std::string_view::npos && existing.Whole();
    const std::string shown = empty                           ? std::string()
                              : encoding_ == Encoding::Cp1252 ? Utf8OfCp1252(value)
                                                              : std::string(value);
    if (!empty && !(existing.Whole() && IsEarlierAnswer(shown, options_.request.mode))) {
        if (options_.request.mode == Mode::Check) {
            Report(" : " + ColumnLetters(column) + std::to_string(row_) + " : « " + shown +
                   " » gardé, la réponse n'y est pas écrite : " + cell);
            ++tally_.kept;
        } else if (status == LineStatus::Good &&
                   (!SameAnswer(value, cell, options_.request.mode) || !existing.Whole())) {
            Report(" : " + rows_->Label(column) + " : « " + shown + " » dans le fichier, " + cell +
                   " pour le compte : cellule laissée telle quelle");
            status = LineStatus::Bad;
        }
        tally_.Count(status, cell);
        return;
    }
    const std::size_t start = rowStart_ + reader_->TrackedStart();
    const std::size_t end = rowStart_ + reader_->TrackedEnd();
    scratch_.clear();
    AppendField(scratch_, cell, formula);
    pending_.replace(start, end - start, scratch_);
    tally_.Count(status, cell);
}

} // namespace

int RunCsv(const ListJob& options, int input, Writer& out, Writer& err, const Tuning& tuning,
           bool& listWritten) {
    listWritten = false;
    CsvRun run(options, out, err);
    std::vector<char> buffer(tuning.blockSize);
    const system::Channel in = system::ChannelOf(input);
    InputDecoder decoder;
    // The start of the file, until it holds the rows where the header may be and the sample
    // of its encoding.
    std::string first;
    const std::size_t headerRows = LastHeaderRow(options);
    std::size_t rows = 0;
    std::size_t scanned = 0;
    bool quoted = false;
    bool started = false;
    const auto readFailed = [&](int error) {
        run.Emit(true);
        out.Flush();
        err.Write(IoErrorText("lecture impossible", error));
        return ExitInputOutput;
    };
    const auto writeFailed = [&] {
        err.Write(IoErrorText("écriture impossible", out.Error()));
        return ExitInputOutput;
    };
    // Whether the file is UTF-8. Its start tells when it holds characters beyond ASCII, which
    // code page 1252 would hardly make UTF-8 of; a start of ASCII alone tells nothing, and a
    // regular file is then looked at whole, from here to its end, and read again from here. Of
    // a pipe, the start tells, and what contradicts it later is said.
    bool wholeSeen = false;
    const auto isUtf8 = [&](bool ended, int& readError) {
        Utf8Check check;
        if (check.Feed(first) != Utf8Check::Fine) {
            return false;
        }
        const bool ascii = std::all_of(first.begin(), first.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const std::int64_t here = system::Position(input);
        if (ended || here < 0 || !ascii) {
            wholeSeen = ended;
            return !ended || check.End();
        }
        for (;;) {
            const std::ptrdiff_t count = system::Read(in, buffer.data(), buffer.size(), readError);
            if (count < 0) {
                return false;
            }
            if (count == 0 ||
                check.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count))) !=
                    Utf8Check::Fine) {
                const bool utf8 = count == 0 && check.End();
                if (!system::Seek(input, here)) {
                    readError = EIO;
                }
                wholeSeen = true;
                return utf8;
            }
        }
    };
    const auto start = [&](bool ended) {
        int readError = 0;
        const InputDecoder::Mark mark = decoder.FoundMark();
        const bool utf8 = mark != InputDecoder::Mark::None || isUtf8(ended, readError);
        if (readError != 0) {
            return readFailed(readError);
        }
        started = true;
        if (!run.Start(first, ended, mark, utf8, wholeSeen)) {
            return ExitUsage;
        }
        first = std::string();
        return ExitAllGood;
    };
    while (!out.Failed()) {
        int readError = EIO;
        const std::ptrdiff_t count = system::Read(in, buffer.data(), buffer.size(), readError);
        if (count < 0) {
            return readFailed(readError);
        }
        if (count == 0) {
            break;
        }
        const std::string_view chunk =
            decoder.Decode(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        if (started) {
            run.Process(chunk);
        } else {
            first += chunk;
            // Line ends outside quotes: a line feed, or a carriage return that none follows.
            for (; scanned < first.size() && rows < headerRows; ++scanned) {
                const char c = first[scanned];
                quoted = quoted != (c == '"');
                if (c == '\r' && scanned + 1 == first.size()) {
                    break; // the next read says what it is
                }
                if (!quoted && (c == '\n' || (c == '\r' && first[scanned + 1] != '\n'))) {
                    ++rows;
                }
            }
            if (rows < headerRows || first.size() < tuning.encodingSample) {
                continue;
            }
            if (const int status = start(false); status != ExitAllGood) {
                return status;
            }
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
        if (const int status = start(true); status != ExitAllGood) {
            return status;
        }
    } else {
        run.Process(rest);
    }
    run.End();
    run.Emit(true);
    out.Flush();
    if (out.Failed()) {
        return writeFailed();
    }
    listWritten = true;
    return run.AllGood() ? ExitAllGood : ExitSomeBad;
}

} // namespace lists
