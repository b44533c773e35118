#include "Workbook.h"

#include "RibKeyTool.h"

#ifdef DORVAK_WORKBOOKS
#include "CsvColumns.h"
#include "RowAnswers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <expat.h>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>
#include <zip.h>
#endif

namespace ribkey {

#ifndef DORVAK_WORKBOOKS

bool WorkbooksSupported() noexcept {
    return false;
}

int RunWorkbook(const Options& /*options*/, Writer& err) {
    err.Write("ribkey : cette version de ribkey ne lit pas les classeurs : enregistrez la feuille "
              "au format CSV (Fichier > Enregistrer sous), et donnez ce fichier-là à ribkey "
              "--csv\n");
    return ExitUsage;
}

#else

bool WorkbooksSupported() noexcept {
    return true;
}

namespace {

// An element's or attribute's name without its namespace (expat gives "namespace name").
std::string_view LocalName(const XML_Char* name) {
    const std::string_view full(name);
    const std::size_t space = full.rfind(' ');
    return space == std::string_view::npos ? full : full.substr(space + 1);
}

const char* AttributeOf(const XML_Char** attributes, std::string_view local) {
    for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
        if (LocalName(attributes[i]) == local) {
            return attributes[i + 1];
        }
    }
    return nullptr;
}

// A column's index from a cell reference's letters ("AB12" gives 27); -1 when it has none.
std::ptrdiff_t ColumnOfReference(std::string_view reference) {
    std::size_t column = 0;
    std::size_t letters = 0;
    for (; letters < reference.size() && letters < 4; ++letters) {
        const char c = reference[letters];
        if (c < 'A' || c > 'Z') {
            break;
        }
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    return letters == 0 ? -1 : static_cast<std::ptrdiff_t>(column - 1);
}

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// An XML part of the archive, read as it streams out of it.
class XmlPart {
public:
    XmlPart() = default;
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;
    virtual ~XmlPart() = default;

    /// Parses entry `index`; false with a French `error` when it is not well-formed XML or
    /// cannot be read.
    bool Parse(zip_t* zip, zip_uint64_t index, std::string& error) {
        zip_file_t* file = zip_fopen_index(zip, index, 0);
        if (file == nullptr) {
            error = std::string("partie illisible : ") + zip_strerror(zip);
            return false;
        }
        parser_ = XML_ParserCreateNS(nullptr, ' ');
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(
            parser_,
            [](void* self, const XML_Char* name, const XML_Char** attributes) {
                static_cast<XmlPart*>(self)->Start(LocalName(name), attributes);
            },
            [](void* self, const XML_Char* name) {
                static_cast<XmlPart*>(self)->End(LocalName(name));
            });
        XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* text, int length) {
            static_cast<XmlPart*>(self)->Text(
                std::string_view(text, static_cast<std::size_t>(length)));
        });
        std::vector<char> buffer(1 << 16);
        bool good = true;
        for (;;) {
            const zip_int64_t count = zip_fread(file, buffer.data(), buffer.size());
            if (count < 0) {
                error = std::string("partie illisible : ") + zip_file_strerror(file);
                good = false;
                break;
            }
            const std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
            Chunk(chunk);
            if (XML_Parse(parser_, chunk.data(), static_cast<int>(chunk.size()), count == 0) ==
                XML_STATUS_ERROR) {
                if (stopped_.empty()) {
                    error = "XML non valable, ligne " +
                            std::to_string(XML_GetCurrentLineNumber(parser_)) + " : " +
                            XML_ErrorString(XML_GetErrorCode(parser_));
                } else {
                    error = stopped_;
                }
                good = false;
                break;
            }
            if (count == 0) {
                break;
            }
        }
        XML_ParserFree(parser_);
        parser_ = nullptr;
        zip_fclose(file);
        return good;
    }

protected:
    virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
    virtual void End(std::string_view /*name*/) {}
    virtual void Text(std::string_view /*text*/) {}
    /// The bytes about to be parsed, before any of their events.
    virtual void Chunk(std::string_view /*chunk*/) {}

    /// Stops the parse with an error of ours.
    void Stop(std::string error) {
        stopped_ = std::move(error);
        XML_StopParser(parser_, XML_FALSE);
    }
    /// Where the current event's bytes start in the part, and how many they are.
    [[nodiscard]] std::uint64_t EventStart() const {
        return static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_));
    }
    [[nodiscard]] std::size_t EventLength() const {
        return static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
    }

private:
    XML_Parser parser_ = nullptr;
    std::string stopped_;
};

// xl/workbook.xml: the sheets, in order, with their relations' ids.
class SheetList final : public XmlPart {
public:
    struct Sheet {
        std::string name;
        std::string relation;
    };
    std::vector<Sheet> sheets;

private:
    void Start(std::string_view name, const XML_Char** attributes) override {
        const char* sheetName = AttributeOf(attributes, "name");
        const char* id = AttributeOf(attributes, "id");
        if (name == "sheet" && sheetName != nullptr && id != nullptr) {
            sheets.push_back({sheetName, id});
        }
    }
};

// xl/_rels/workbook.xml.rels: where each relation's part is.
class Relations final : public XmlPart {
public:
    std::vector<std::pair<std::string, std::string>> targets;

private:
    void Start(std::string_view name, const XML_Char** attributes) override {
        const char* id = AttributeOf(attributes, "Id");
        const char* target = AttributeOf(attributes, "Target");
        if (name == "Relationship" && id != nullptr && target != nullptr) {
            targets.emplace_back(id, target);
        }
    }
};

// xl/sharedStrings.xml: the texts that cells of type "s" point to, runs joined, phonetic
// readings left out.
class SharedStrings final : public XmlPart {
public:
    std::vector<std::string> texts;

private:
    void Start(std::string_view name, const XML_Char** /*attributes*/) override {
        if (name == "si") {
            current_.clear();
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t") {
            inText_ = phonetic_ == 0;
        }
    }
    void End(std::string_view name) override {
        if (name == "si") {
            texts.push_back(current_);
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "t") {
            inText_ = false;
        }
    }
    void Text(std::string_view text) override {
        if (inText_) {
            current_ += text;
        }
    }

    std::string current_;
    int phonetic_ = 0;
    bool inText_ = false;
};

// A list in a workbook's part, streamed from the archive to a file: its bytes copied as
// they are, a cell inserted or filled in each row that has an account. What is the same for
// every format: the header looked for, each row answered, the output kept back until the
// header is found (the part's start may have to change with it).
class ListEditor : public XmlPart {
public:
    ListEditor(const Options& options, std::FILE* out, Writer& err)
        : options_(options), out_(out), err_(err) {}

    [[nodiscard]] bool HeaderFound() const noexcept { return rows_.has_value(); }
    /// Why no header was found: the error of the widest row that could have been one.
    [[nodiscard]] std::string HeaderError() const {
        return headerError_.empty() ? "aucune ligne d'en-tête" : headerError_;
    }
    /// The parse stopped where the header should have been found.
    [[nodiscard]] bool HeaderMissing() const noexcept { return headerMissing_; }
    [[nodiscard]] const Tally& Counted() const noexcept { return tally_; }
    /// Writes what is left; false if the file refused it.
    bool Finish() {
        output_ += held_;
        held_.clear();
        return Flush(true);
    }

protected:
    struct Cell {
        std::size_t column = 0;
        std::size_t repeat = 1;  // cells of the same value and style, one after another
        std::uint64_t start = 0; // in the part
        std::uint64_t end = 0;
        std::string style;
        std::string value;
    };

    void Chunk(std::string_view chunk) override { held_ += chunk; }

    // The bytes before `at` go to the output as they are.
    void Pass(std::uint64_t at) {
        if (at <= heldBase_) {
            return; // already gone: the end of an empty element comes after its start
        }
        const auto count = static_cast<std::size_t>(at - heldBase_);
        output_.append(held_, 0, count);
        held_.erase(0, count);
        heldBase_ = at;
    }

    bool Flush(bool all, bool beforeHeader = false) {
        if ((rows_ || beforeHeader) && (all || output_.size() >= (1U << 20))) {
            const bool written =
                std::fwrite(output_.data(), 1, output_.size(), out_) == output_.size();
            output_.clear();
            return written;
        }
        return true;
    }

    const Cell* CellAt(std::size_t column) const {
        for (const Cell& cell : cells_) {
            if (column >= cell.column && column < cell.column + cell.repeat) {
                return &cell;
            }
        }
        return nullptr;
    }

    /// The row in cells_, `repeat` times over, ended: whether cells are to be written from
    /// answerColumn_ on, and their texts (one, or --details' parts) and style.
    bool RowCell(std::size_t repeat, std::vector<std::string>& texts, std::string& style) {
        texts.assign(1, std::string());
        std::string& text = texts.front();
        if (!rows_) {
            return HeaderCell(texts, style);
        }
        std::vector<CsvField>& fields = fields_;
        fields.assign(rows_->Slots(), CsvField());
        std::size_t slot = 0;
        bool blank = true;
        for (const ColumnGroup& group : rows_->Groups()) {
            for (const std::size_t column : group) {
                if (const Cell* cell = CellAt(column)) {
                    fields[slot].Append(cell->value.data(), cell->value.size());
                    blank = blank && cell->value.find_first_not_of(' ') == std::string::npos;
                }
                ++slot;
            }
        }
        if (blank) {
            return false;
        }
        std::string error;
        LineStatus status = rows_->Answer(fields, text, error);
        if (status == LineStatus::Bad) {
            Report(error, repeat);
            text = "erreur" + error;
        }
        const Cell* existing = CellAt(answerColumn_);
        const bool kept =
            existing != nullptr && !existing->value.empty() && options_.request.mode != Mode::Check;
        // A key or an IBAN already there is the file's: never overwritten, but compared.
        if (kept && status == LineStatus::Good && Canonical(existing->value) != Canonical(text)) {
            Report(" : " + rows_->Label(answerColumn_) + " : « " + existing->value +
                       " » dans le fichier, " + text +
                       " pour le compte : cellule laissée "
                       "telle quelle",
                   repeat);
            status = LineStatus::Bad;
        }
        tally_.Count(status, text, repeat);
        style.clear();
        if (options_.request.mode == Mode::Details && status == LineStatus::Good) {
            // Each part in its own cell.
            const auto parts = DetailParts(text);
            texts.assign(parts.begin(), parts.end());
        }
        return !kept;
    }

    /// The header was found: what the part's start must say of the new column.
    virtual void HeaderFoundAt(std::size_t /*column*/) {}

    /// The row whose end tag is the current event (an empty element when it has no bytes),
    /// `repeat` times over: its answer placed, or its bytes passed on as they are.
    void EndRow(std::size_t repeat) {
        const bool empty = EventLength() == 0;
        const std::uint64_t end = empty ? heldBase_ + rowTagLength_ : EventStart() + EventLength();
        std::vector<std::string> texts;
        std::string style;
        if (!empty && RowCell(repeat, texts, style)) {
            Place(end, EventStart(), texts, std::move(style));
        } else {
            Pass(end);
        }
        if (!Flush(false)) {
            Stop("écriture impossible");
        }
    }

    /// The row held up to `end`, its end tag at `endTag`: its cells from answerColumn_ on
    /// become text cells holding `texts`, in the format's way.
    virtual void Place(std::uint64_t end, std::uint64_t endTag,
                       const std::vector<std::string>& texts, std::string style) = 0;

    void Report(const std::string& error, std::size_t repeat = 1) {
        err_.Write("ribkey : ligne " + std::to_string(rowNumber_) +
                   (repeat == 2 ? " (et la suivante, identique)"
                    : repeat > 2
                        ? " (et les " + std::to_string(repeat - 1) + " suivantes, identiques)"
                        : "") +
                   error + "\n");
    }

    const Options& options_;
    std::string held_;           // what was read and is not written yet
    std::uint64_t heldBase_ = 0; // where held_ starts in the part
    std::string output_;         // what is ready, kept back until the header is found
    std::uint64_t rowNumber_ = 0;
    std::size_t rowTagLength_ = 0; // of the row's start tag
    std::vector<Cell> cells_;
    std::size_t answerColumn_ = 0;

private:
    bool HeaderCell(std::vector<std::string>& texts, std::string& style) {
        const std::size_t last =
            options_.headerRow != 0 ? options_.headerRow : std::size_t{HeaderSearchRows};
        if (rowNumber_ > last) {
            headerMissing_ = true;
            Stop("no header");
            return false;
        }
        if (cells_.empty() || (options_.headerRow != 0 && rowNumber_ != options_.headerRow)) {
            return false;
        }
        std::vector<std::string> names;
        for (const Cell& cell : cells_) {
            for (std::size_t i = 0; i < cell.repeat && cell.column + i < MaxColumns; ++i) {
                names.resize(std::max(names.size(), cell.column + i + 1));
                names[cell.column + i] = cell.value;
            }
        }
        while (!names.empty() && names.back().empty()) {
            names.pop_back(); // the empty cells that end a row are no columns
        }
        std::vector<ColumnGroup> groups;
        std::string error;
        if (!FindAccountColumns(names, options_.request.mode, options_.columns, groups, error)) {
            if (headerError_.empty() || names.size() > headerWidth_) {
                headerError_ = error;
                headerWidth_ = names.size();
            }
            return false;
        }
        const std::ptrdiff_t target = AnswerColumn(names, options_.request.mode, groups);
        answerColumn_ = target >= 0 ? static_cast<std::size_t>(target) : names.size();
        if (rowNumber_ != 1) {
            err_.Write("ribkey : en-tête à la ligne " + std::to_string(rowNumber_) +
                       " ; les lignes au-dessus restent telles quelles\n");
        }
        // The header's new cell looks like its last one: bold when the header is.
        const Cell* lastName = CellAt(names.size() - 1);
        style = lastName != nullptr ? lastName->style : "";
        rows_.emplace(options_.request, std::move(names), std::move(groups));
        if ((options_.request.mode == Mode::Check || options_.request.mode == Mode::Details) &&
            options_.columns.empty()) {
            err_.Write("ribkey : colonnes vérifiées : " + rows_->ColumnsText() + "\n");
        }
        if (options_.request.mode == Mode::Details) {
            texts.assign(std::begin(DetailNames), std::end(DetailNames));
        } else {
            texts.assign(1, options_.request.mode == Mode::Key    ? "Clé RIB"
                            : options_.request.mode == Mode::Iban ? "IBAN"
                                                                  : "Vérification");
        }
        HeaderFoundAt(answerColumn_ + texts.size() - 1);
        return target < 0;
    }

    // Spreadsheets' own limit: beyond it a cell is no column of a header.
    static constexpr std::size_t MaxColumns = 16384;

    std::FILE* out_;
    Writer& err_;
    std::optional<RowAnswers> rows_;
    std::string headerError_;
    std::size_t headerWidth_ = 0;
    bool headerMissing_ = false;
    std::vector<CsvField> fields_;
    Tally tally_;
};

// An .xlsx sheet (xl/worksheets/*.xml): rows of cells that name their column ("B12"); the new
// cell an inline string, inserted among them in column order; the dimension and each row's
// span widened.
class XlsxSheet final : public ListEditor {
public:
    XlsxSheet(const Options& options, const std::vector<std::string>& shared, std::FILE* out,
              Writer& err)
        : ListEditor(options, out, err), shared_(shared) {}

private:
    void Start(std::string_view name, const XML_Char** attributes) override {
        if (name == "dimension" && !HeaderFound()) {
            Pass(EventStart());
            dimensionAt_ = output_.size();
            dimensionLength_ = EventLength();
            Pass(EventStart() + EventLength());
        } else if (name == "row") {
            Pass(EventStart());
            const char* number = AttributeOf(attributes, "r");
            rowNumber_ = number != nullptr ? std::strtoull(number, nullptr, 10) : rowNumber_ + 1;
            rowTagLength_ = EventLength();
            cells_.clear();
            inRow_ = true;
            inCell_ = inInline_ = inValue_ = false; // a row inside a cell is no cell's
        } else if (name == "c" && inRow_) {
            const char* reference = AttributeOf(attributes, "r");
            const std::ptrdiff_t column = reference != nullptr ? ColumnOfReference(reference) : -1;
            Cell cell;
            cell.column = column >= 0      ? static_cast<std::size_t>(column)
                          : cells_.empty() ? 0
                                           : cells_.back().column + 1;
            cell.start = EventStart();
            cell.end = EventStart() + EventLength(); // an empty element ends with its tag
            const char* style = AttributeOf(attributes, "s");
            cell.style = style != nullptr ? style : "";
            const char* type = AttributeOf(attributes, "t");
            cellType_ = type != nullptr ? type : "";
            cells_.push_back(std::move(cell));
            inCell_ = true;
        } else if (inCell_ && name == "v") {
            inValue_ = true;
        } else if (inCell_ && name == "is") {
            inInline_ = true;
        } else if (inInline_ && name == "t") {
            inValue_ = true;
        }
    }

    void End(std::string_view name) override {
        if (name == "v" || name == "t") {
            inValue_ = false;
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "c" && inCell_ && !cells_.empty()) {
            inCell_ = false;
            Cell& cell = cells_.back();
            if (EventLength() > 0) {
                cell.end = EventStart() + EventLength();
            }
            if (cellType_ == "s") {
                const std::size_t index = std::strtoull(cell.value.c_str(), nullptr, 10);
                cell.value = !cell.value.empty() && index < shared_.size() ? shared_[index] : "";
            }
        } else if (name == "row" && inRow_) {
            inRow_ = false;
            EndRow(1);
        }
    }

    void Text(std::string_view text) override {
        if (inValue_ && !cells_.empty()) {
            cells_.back().value += text;
        }
    }

    void HeaderFoundAt(std::size_t column) override {
        // The sheet's dimension, ref="A1:F20", takes in the new column.
        if (dimensionLength_ == 0) {
            return;
        }
        std::string tag = output_.substr(dimensionAt_, dimensionLength_);
        const std::size_t at = tag.find("ref=\"");
        const std::size_t colon = tag.find(':', at);
        const std::size_t close = tag.find('"', at + 5);
        if (at == std::string::npos || colon == std::string::npos || close == std::string::npos ||
            colon > close) {
            return;
        }
        const std::ptrdiff_t lastColumn = ColumnOfReference(tag.substr(colon + 1));
        if (lastColumn < 0 || static_cast<std::size_t>(lastColumn) >= column) {
            return;
        }
        std::size_t digits = colon + 1;
        while (digits < close && tag[digits] >= 'A' && tag[digits] <= 'Z') {
            ++digits;
        }
        tag.replace(colon + 1, digits - colon - 1, ColumnLetters(column));
        output_.replace(dimensionAt_, dimensionLength_, tag);
    }

    // The row's cells from the answers' column on become text cells holding `texts`: inserted
    // among the others in column order, or in place of empty ones, whose style the first keeps.
    void Place(std::uint64_t end, std::uint64_t endTag, const std::vector<std::string>& texts,
               std::string style) override {
        const std::size_t column = answerColumn_;
        const std::size_t past = column + texts.size();
        const std::string_view row(held_.data(), static_cast<std::size_t>(end - heldBase_));
        // The sheet's prefix for its elements, if it uses one ("x:row").
        const std::size_t nameEnd = row.find("row");
        const std::string prefix(
            row.substr(1, nameEnd == std::string_view::npos ? 0 : nameEnd - 1));
        std::uint64_t from = endTag;
        std::uint64_t to = endTag;
        bool inside = false;
        for (const Cell& cell : cells_) {
            if (cell.column >= past) {
                if (!inside) {
                    from = to = cell.start;
                }
                break;
            }
            if (cell.column >= column) {
                if (!inside) {
                    from = cell.start;
                    style = style.empty() ? cell.style : style;
                    inside = true;
                }
                to = cell.end;
            }
        }
        std::string cells;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string reference = ColumnLetters(column + i) + std::to_string(rowNumber_);
            cells += "<" + prefix + "c r=\"" + reference + "\"";
            if (!style.empty()) {
                cells += " s=\"" + Escaped(style) + "\"";
            }
            cells += " t=\"inlineStr\"><" + prefix + "is><" + prefix + "t>" + Escaped(texts[i]) +
                     "</" + prefix + "t></" + prefix + "is></" + prefix + "c>";
        }
        std::string start(row.substr(0, rowTagLength_));
        WidenSpans(start, past - 1);
        output_ += start;
        output_.append(
            row.substr(rowTagLength_, static_cast<std::size_t>(from - heldBase_) - rowTagLength_));
        output_ += cells;
        output_.append(row.substr(static_cast<std::size_t>(to - heldBase_)));
        held_.erase(0, row.size());
        heldBase_ = end;
    }

    // A row's spans="1:6", a hint of its first and last columns, takes in the new one.
    static void WidenSpans(std::string& tag, std::size_t column) {
        const std::size_t at = tag.find(" spans=\"");
        const std::size_t colon = tag.find(':', at);
        const std::size_t close = tag.find('"', at + 8);
        if (at == std::string::npos || colon == std::string::npos || close == std::string::npos ||
            colon > close) {
            return;
        }
        const std::size_t last = std::strtoull(tag.c_str() + colon + 1, nullptr, 10);
        if (column + 1 > last) {
            tag.replace(colon + 1, close - colon - 1, std::to_string(column + 1));
        }
    }

    const std::vector<std::string>& shared_;
    std::size_t dimensionAt_ = 0; // where the dimension's tag is in output_
    std::size_t dimensionLength_ = 0;
    std::string cellType_;
    bool inRow_ = false;
    bool inCell_ = false;
    bool inInline_ = false;
    bool inValue_ = false;
};

// The table of an .ods (content.xml) that --feuille names, or its first: rows and cells that
// may stand for several alike (number-rows-repeated, number-columns-repeated); the new cell a
// text cell, a run of alike cells split around it; the table's columns widened.
class OdsTable final : public ListEditor {
public:
    OdsTable(const Options& options, std::FILE* out, Writer& err) : ListEditor(options, out, err) {}

    /// Every table's name, in order, and whether the one asked for was there.
    [[nodiscard]] const std::vector<std::string>& Tables() const noexcept { return tables_; }
    [[nodiscard]] bool TableFound() const noexcept { return tableFound_; }
    [[nodiscard]] const std::string& TableName() const noexcept { return tableName_; }

private:
    static constexpr std::string_view OfficeNamespace =
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"";
    static constexpr std::string_view TextNamespace =
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
    static constexpr std::string_view TableNamespace =
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"";

    static std::size_t Repeat(const XML_Char** attributes, std::string_view name) {
        const char* repeat = AttributeOf(attributes, name);
        const std::size_t count = repeat != nullptr ? std::strtoull(repeat, nullptr, 10) : 1;
        return std::max<std::size_t>(count, 1);
    }

    void Start(std::string_view name, const XML_Char** attributes) override {
        if (depth_++ == 0) {
            // The cells written name their namespaces by the prefixes every producer uses.
            const std::string_view root(held_.data() + (EventStart() - heldBase_), EventLength());
            if (root.find(OfficeNamespace) == std::string_view::npos ||
                root.find(TextNamespace) == std::string_view::npos ||
                root.find(TableNamespace) == std::string_view::npos) {
                Stop("préfixes des espaces de noms inattendus (office:, table:, text:)");
            }
            return;
        }
        if (name == "table") {
            const char* tableName = AttributeOf(attributes, "name");
            tables_.emplace_back(tableName != nullptr ? tableName : "");
            inTable_ = !tableFound_ && (options_.sheet.empty() || tables_.back() == options_.sheet);
            if (inTable_) {
                tableFound_ = true;
                tableName_ = tables_.back();
                tableDepth_ = depth_;
                // Nothing before the table changes with its header: it goes now.
                Pass(EventStart());
                if (!Flush(true, true)) {
                    Stop("écriture impossible");
                }
            }
            return;
        }
        if (!inTable_) {
            return;
        }
        if (name == "table-column" && !HeaderFound()) {
            Pass(EventStart() + EventLength());
            declaredColumns_ += Repeat(attributes, "number-columns-repeated");
            columnsAt_ = output_.size();
        } else if (name == "table-row") {
            Pass(EventStart());
            rowNumber_ = nextRow_;
            rowRepeat_ = Repeat(attributes, "number-rows-repeated");
            nextRow_ += rowRepeat_;
            rowTagLength_ = EventLength();
            cells_.clear();
            nextColumn_ = 0;
            inRow_ = true;
            inCell_ = false; // a row inside a cell is no cell's
            annotation_ = 0;
        } else if (inRow_ && (name == "table-cell" || name == "covered-table-cell")) {
            Cell cell;
            cell.column = nextColumn_;
            cell.repeat = Repeat(attributes, "number-columns-repeated");
            nextColumn_ += cell.repeat;
            cell.start = EventStart();
            cell.end = EventStart() + EventLength();
            const char* style = AttributeOf(attributes, "style-name");
            cell.style = style != nullptr ? style : "";
            const char* type = AttributeOf(attributes, "value-type");
            const std::string_view kind = type != nullptr ? type : "";
            const char* value = kind == "float" || kind == "percentage" || kind == "currency"
                                    ? AttributeOf(attributes, "value")
                                : kind == "boolean" ? AttributeOf(attributes, "boolean-value")
                                : kind == "date"    ? AttributeOf(attributes, "date-value")
                                : kind == "time"    ? AttributeOf(attributes, "time-value")
                                                    : nullptr;
            valueFromText_ = value == nullptr;
            cell.value = value != nullptr ? value : "";
            cells_.push_back(std::move(cell));
            inCell_ = true;
            paragraphs_ = 0;
        } else if (inCell_ && name == "annotation") {
            ++annotation_;
        } else if (inCell_ && annotation_ == 0 && valueFromText_ && !cells_.empty()) {
            std::string& value = cells_.back().value;
            if (name == "p" && paragraphs_++ > 0) {
                value += '\n';
            } else if (name == "s") {
                value.append(std::min<std::size_t>(Repeat(attributes, "c"), 1024), ' ');
            } else if (name == "tab") {
                value += '\t';
            } else if (name == "line-break") {
                value += '\n';
            }
        }
    }

    void End(std::string_view name) override {
        --depth_;
        if (!inRow_) {
            // Outside the rows that may change, what is read goes on: the other tables too.
            Pass(EventStart() + EventLength());
            if (!Flush(false)) {
                Stop("écriture impossible");
            }
        }
        if (!inTable_) {
            return;
        }
        if (name == "table" && depth_ + 1 == tableDepth_) {
            inTable_ = false;
        } else if (name == "annotation" && inCell_) {
            --annotation_;
        } else if ((name == "table-cell" || name == "covered-table-cell") && inCell_ &&
                   !cells_.empty()) {
            inCell_ = false;
            if (EventLength() > 0) {
                cells_.back().end = EventStart() + EventLength();
            }
        } else if (name == "table-row" && inRow_) {
            inRow_ = false;
            EndRow(rowRepeat_);
        }
    }

    void Text(std::string_view text) override {
        if (inCell_ && annotation_ == 0 && valueFromText_ && paragraphs_ > 0 && !cells_.empty()) {
            cells_.back().value += text;
        }
    }

    void HeaderFoundAt(std::size_t column) override {
        // Columns are declared before the rows: one more for the new one when it is beyond.
        if (declaredColumns_ > 0 && declaredColumns_ <= column) {
            output_.insert(columnsAt_, "<table:table-column table:number-columns-repeated=\"" +
                                           std::to_string(column + 1 - declaredColumns_) + "\"/>");
        }
    }

    // A cell element with its number-columns-repeated set to `count`.
    static std::string Repeated(std::string_view element, std::size_t count) {
        std::string copy(element);
        const std::string attribute = "number-columns-repeated=\"";
        const std::size_t at = copy.find(attribute);
        if (at != std::string::npos) {
            const std::size_t value = at + attribute.size();
            copy.replace(value, copy.find('"', value) - value, std::to_string(count));
        }
        return copy;
    }

    // The row's cells from the answers' column on become text cells holding `texts`; a run of
    // alike cells that covers them is split around them.
    void Place(std::uint64_t end, std::uint64_t endTag, const std::vector<std::string>& texts,
               std::string style) override {
        const std::size_t column = answerColumn_;
        const std::size_t last = column + texts.size() - 1;
        const std::string_view row(held_.data(), static_cast<std::size_t>(end - heldBase_));
        const auto offset = [this](std::uint64_t at) {
            return static_cast<std::size_t>(at - heldBase_);
        };
        std::size_t from = offset(endTag);
        std::size_t to = from;
        std::string before; // what goes before the new cells, in place of [from, to)
        std::string after;
        if (const Cell* first = CellAt(column)) {
            from = offset(first->start);
            const std::size_t left = column - first->column;
            before = left > 0 ? Repeated(row.substr(from, offset(first->end) - from), left) : "";
            style = style.empty() ? first->style : style;
            // Up to the cell that covers the last new one, or the row's end.
            if (const Cell* lastCovering = CellAt(last)) {
                to = offset(lastCovering->end);
                const std::size_t lastStart = offset(lastCovering->start);
                const std::size_t right = lastCovering->column + lastCovering->repeat - last - 1;
                after = right > 0 ? Repeated(row.substr(lastStart, to - lastStart), right) : "";
            } else {
                to = offset(endTag);
            }
        } else if (column > nextColumn_) {
            before = "<table:table-cell table:number-columns-repeated=\"" +
                     std::to_string(column - nextColumn_) + "\"/>";
        }
        std::string cells;
        for (const std::string& text : texts) {
            cells += "<table:table-cell office:value-type=\"string\"";
            if (!style.empty()) {
                cells += " table:style-name=\"" + Escaped(style) + "\"";
            }
            cells += "><text:p>" + Escaped(text) + "</text:p></table:table-cell>";
        }
        output_.append(row.substr(0, from));
        output_ += before + cells + after;
        output_.append(row.substr(to));
        held_.erase(0, row.size());
        heldBase_ = end;
    }

    std::vector<std::string> tables_;
    bool tableFound_ = false;
    std::string tableName_;
    bool inTable_ = false;
    int depth_ = 0;
    int tableDepth_ = 0;
    std::size_t declaredColumns_ = 0;
    std::size_t columnsAt_ = 0; // in output_, after the last column declared
    std::uint64_t nextRow_ = 1;
    std::size_t rowRepeat_ = 1;
    std::size_t nextColumn_ = 0;
    bool inRow_ = false;
    bool inCell_ = false;
    bool valueFromText_ = false;
    int annotation_ = 0;
    std::size_t paragraphs_ = 0;
};

// An archive, discarded whatever happens unless closed.
struct Archive {
    zip_t* zip = nullptr;
    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive() {
        if (zip != nullptr) {
            zip_discard(zip);
        }
    }
};

// The part `name` of the archive, parsed; false with the error said.
bool ParsePart(zip_t* zip, const std::string& name, XmlPart& part, const std::string& file,
               Writer& err) {
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
    std::string error;
    if (index < 0) {
        error = "pas de partie " + name;
    } else if (part.Parse(zip, static_cast<zip_uint64_t>(index), error)) {
        return true;
    }
    err.Write("ribkey : « " + file + " » : classeur illisible : " + name + " : " + error + "\n");
    return false;
}

int NoSuchSheet(const Options& options, const std::vector<std::string>& names, Writer& err) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "« " : ", « ") + name + " »";
    }
    err.Write("ribkey : --feuille : pas de feuille « " + options.sheet + " » dans « " +
              options.file + " » ; ses feuilles : " + (list.empty() ? "aucune" : list) + "\n");
    return ExitUsage;
}

} // namespace

int RunWorkbook(const Options& options, Writer& err) {
    const std::string& file = options.file;
    if (options.output.empty()) {
        err.Write("ribkey : un classeur s'écrit dans un autre classeur : nommez-le avec -o "
                  "(ribkey --csv comptes.xlsx -o comptes-cles.xlsx)\n");
        return ExitUsage;
    }
    int openError = 0;
    Archive in;
    in.zip = zip_open(file.c_str(), ZIP_RDONLY, &openError);
    if (in.zip == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        err.Write("ribkey : « " + file +
                  " » : archive ZIP illisible : " + zip_error_strerror(&error) + "\n");
        zip_error_fini(&error);
        return ExitInputOutput;
    }
    const bool xlsx = zip_name_locate(in.zip, "xl/workbook.xml", 0) >= 0;
    const bool ods = !xlsx && zip_name_locate(in.zip, "content.xml", 0) >= 0;
    if (!xlsx && !ods) {
        err.Write("ribkey : « " + file +
                  " » : ce fichier ZIP n'est ni un classeur .xlsx ni un "
                  "classeur .ods\n");
        return ExitUsage;
    }
    std::error_code same;
    if (std::filesystem::equivalent(file, options.output, same)) {
        err.Write("ribkey : -o : le classeur écrit doit être un autre fichier que « " + file +
                  " », qui reste tel quel\n");
        return ExitUsage;
    }

    // For an .xlsx, which part is the sheet, and the texts its cells point to; an .ods has
    // every sheet in content.xml.
    std::string part = "content.xml";
    std::string sheetName;
    SharedStrings shared;
    if (xlsx) {
        SheetList sheets;
        Relations relations;
        if (!ParsePart(in.zip, "xl/workbook.xml", sheets, file, err) ||
            !ParsePart(in.zip, "xl/_rels/workbook.xml.rels", relations, file, err)) {
            return ExitInputOutput;
        }
        const auto sheet =
            std::find_if(sheets.sheets.begin(), sheets.sheets.end(), [&](const auto& s) {
                return options.sheet.empty() || s.name == options.sheet;
            });
        if (sheet == sheets.sheets.end()) {
            std::vector<std::string> names;
            for (const auto& s : sheets.sheets) {
                names.push_back(s.name);
            }
            return NoSuchSheet(options, names, err);
        }
        sheetName = sheet->name;
        part.clear();
        for (const auto& [id, target] : relations.targets) {
            if (id == sheet->relation) {
                part = target.starts_with('/') ? target.substr(1) : "xl/" + target;
            }
        }
        if (zip_name_locate(in.zip, "xl/sharedStrings.xml", 0) >= 0 &&
            !ParsePart(in.zip, "xl/sharedStrings.xml", shared, file, err)) {
            return ExitInputOutput;
        }
    }

    // The new workbook starts as a copy of the old; its sheet is written beside it, then put
    // in its place.
    const std::string& output = options.output;
    const std::string sheetFile = output + ".feuille";
    std::error_code copyError;
    std::filesystem::copy_file(file, output, std::filesystem::copy_options::overwrite_existing,
                               copyError);
    if (copyError) {
        err.Write("ribkey : « " + output + " » : écriture impossible : " + copyError.message() +
                  "\n");
        return ExitInputOutput;
    }
    const auto failed = [&](int status) {
        std::error_code ignored;
        std::filesystem::remove(sheetFile, ignored);
        std::filesystem::remove(output, ignored);
        return status;
    };
    std::FILE* sheetOut = std::fopen(sheetFile.c_str(), "wb");
    if (sheetOut == nullptr) {
        err.Write("ribkey : « " + sheetFile + " » : écriture impossible\n");
        return failed(ExitInputOutput);
    }
    std::optional<XlsxSheet> xlsxSheet;
    std::optional<OdsTable> odsTable;
    ListEditor& editor =
        xlsx ? static_cast<ListEditor&>(xlsxSheet.emplace(options, shared.texts, sheetOut, err))
             : odsTable.emplace(options, sheetOut, err);
    const zip_int64_t sheetIndex = zip_name_locate(in.zip, part.c_str(), 0);
    std::string error;
    const bool parsed =
        sheetIndex >= 0 && editor.Parse(in.zip, static_cast<zip_uint64_t>(sheetIndex), error);
    const bool written = parsed && editor.Finish();
    const bool closed = std::fclose(sheetOut) == 0;
    if (!parsed && !editor.HeaderMissing()) {
        err.Write("ribkey : « " + file + " » : classeur illisible : " + part + " : " +
                  (sheetIndex < 0 ? "pas de partie " + part : error) + "\n");
        return failed(ExitInputOutput);
    }
    if (odsTable && !odsTable->TableFound()) {
        failed(ExitUsage);
        return NoSuchSheet(options, odsTable->Tables(), err);
    }
    if (odsTable) {
        sheetName = odsTable->TableName();
    }
    if (!editor.HeaderFound()) {
        err.Write(WrappedForConsole("ribkey : feuille « " + sheetName +
                                    " » : " + editor.HeaderError() +
                                    "\nEssayez « ribkey --help » pour en savoir plus.\n"));
        return failed(ExitUsage);
    }
    if (!written || !closed) {
        err.Write("ribkey : « " + sheetFile + " » : écriture impossible\n");
        return failed(ExitInputOutput);
    }
    Archive out;
    out.zip = zip_open(output.c_str(), 0, &openError);
    zip_source_t* source =
        out.zip != nullptr ? zip_source_file(out.zip, sheetFile.c_str(), 0, -1) : nullptr;
    const zip_int64_t outIndex =
        out.zip != nullptr ? zip_name_locate(out.zip, part.c_str(), 0) : -1;
    if (source == nullptr || outIndex < 0 ||
        zip_file_replace(out.zip, static_cast<zip_uint64_t>(outIndex), source, 0) != 0) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        err.Write("ribkey : « " + output + " » : écriture impossible\n");
        return failed(ExitInputOutput);
    }
    if (zip_close(out.zip) != 0) {
        err.Write("ribkey : « " + output + " » : écriture impossible : " + zip_strerror(out.zip) +
                  "\n");
        return failed(ExitInputOutput);
    }
    out.zip = nullptr;
    std::error_code ignored;
    std::filesystem::remove(sheetFile, ignored);
    err.Write(SummaryText(editor.Counted(), options.request.mode));
    return editor.Counted().AllGood() ? ExitAllGood : ExitSomeBad;
}

#endif

} // namespace ribkey
