#include "Workbook.h"

#include "System.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#ifdef DORVAK_WORKBOOKS
#include "CsvColumns.h"
#include "RowAnswers.h"
#include "TagScanner.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expat.h>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include <zip.h>
#include <zlib.h>
#endif

namespace lists {

namespace {

// The extension of a file's name, in lower case, with its dot; empty when it has none.
std::string ExtensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    std::string extension(name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension;
}

} // namespace

bool IsWorkbookName(std::string_view name) {
    const std::string extension = ExtensionOf(name);
    for (const std::string_view workbook :
         {".xlsx", ".xlsm", ".xltx", ".xltm", ".xls", ".xlsb", ".ods", ".ots", ".fods"}) {
        if (extension == workbook) {
            return true;
        }
    }
    return false;
}

bool IsEncryptedWorkbook(const std::string& file) {
    // A compound file whose directory names the encrypted package, in UTF-16; the directory
    // is most often at the end, and an encrypted workbook rarely large.
    static constexpr std::string_view Start = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::ifstream in(std::filesystem::u8path(file), std::ios::binary);
    std::string bytes(Start.size(), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || bytes != Start) {
        return false;
    }
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(file), unknown);
    bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(unknown ? 0 : size, 64 << 20)));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    static constexpr char Name[] = "E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0";
    return bytes.find(std::string_view(Name, sizeof Name - 1)) != std::string::npos;
}

#ifndef DORVAK_WORKBOOKS

bool WorkbooksSupported() noexcept {
    return false;
}

int RunWorkbook(const ListJob& /*options*/, Writer& err) {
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

// Bounds on what is held in memory, whatever the parts inflate to: a cell, no longer than
// spreadsheets allow (32,767 characters, of at most 4 bytes each); a row with what stands
// around it; the texts that cells share.
constexpr std::size_t MaxCellBytes = 32767 * 4;
constexpr std::size_t MaxHeldBytes = std::size_t{64} << 20;
constexpr std::size_t MaxSharedBytes = std::size_t{512} << 20;
const char* const CellTooLong =
    "une cellule de plus de 32 767 caractères, plus qu'un tableur n'en permet : classeur refusé";
// An element's or attribute's name without its prefix ("x:row", "table:name"): what tells
// names apart here. Parts are read without expat's namespace processing, which would join the
// namespace's whole name to every element and attribute, at a third of the parse's cost.
std::string_view LocalName(std::string_view full) {
    const std::size_t colon = full.rfind(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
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

// A number as a spreadsheet writes it in its file ("30004", "3.0004E4", "1.5") as the
// integer it is when it is one ("30004"); anything else as it was.
std::string IntegralText(std::string_view number) {
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view power = number.substr(e + 1);
        const auto [end, result] = std::from_chars(power.data() + (power.starts_with('+') ? 1 : 0),
                                                   power.data() + power.size(), exponent);
        if (result != std::errc() || end != power.data() + power.size() || exponent > 30 ||
            exponent < -30) {
            return std::string(number);
        }
    }
    const std::size_t dot = mantissa.find('.');
    std::string digits(mantissa.substr(0, dot));
    if (dot != std::string_view::npos) {
        digits += mantissa.substr(dot + 1);
    }
    const long point =
        static_cast<long>(dot == std::string_view::npos ? mantissa.size() : dot) + exponent;
    if (digits.empty() || point < 0 || point > 30 ||
        digits.find_first_not_of("0123456789") != std::string::npos ||
        digits.find_first_not_of('0', static_cast<std::size_t>(point)) != std::string::npos) {
        return std::string(number);
    }
    digits.resize(static_cast<std::size_t>(point), '0');
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// How many digits a number format shows at least, when it shows an integer padded with
// zeros ("00000"): 0 otherwise.
std::size_t ZeroPadding(std::string_view format) {
    format = format.substr(0, format.find(';'));
    return !format.empty() && format.find_first_not_of('0') == std::string_view::npos
               ? format.size()
               : 0;
}

// A numeric cell's value as the spreadsheet shows it: an integer, padded with zeros to
// `width` digits when its number format says so ("00000" shows 1 as 00001).
std::string AsShown(std::string_view number, std::size_t width) {
    std::string shown = IntegralText(number);
    if (shown.size() < width && shown.find_first_not_of("0123456789") == std::string::npos) {
        shown.insert(0, width - shown.size(), '0');
    }
    return shown;
}

// libzip's reason, in French: the system's where it is the system's.
std::string ZipReason(int zipError, int systemError) {
    switch (zipError) {
    case ZIP_ER_NOZIP:
        return "ce n'est pas une archive ZIP";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return "archive ZIP incohérente : abîmée ou tronquée ?";
    case ZIP_ER_CRC:
        return "données abîmées (somme de contrôle CRC fausse)";
    case ZIP_ER_ZLIB:
        return "données compressées abîmées";
    case ZIP_ER_COMPNOTSUPP:
        return "méthode de compression inconnue";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return "classeur chiffré (protégé par un mot de passe) : enregistrez-en une copie sans "
               "mot de passe";
    case ZIP_ER_MULTIDISK:
        return "archive en plusieurs volumes";
    case ZIP_ER_MEMORY:
        return system::ReasonText(ENOMEM);
    case ZIP_ER_NOENT:
        return system::ReasonText(ENOENT);
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_REMOVE:
        return system::ReasonText(systemError != 0 ? systemError : EIO);
    default:
        return "erreur n° " + std::to_string(zipError) + " de libzip";
    }
}

std::string ZipReason(zip_error_t* error) {
    return ZipReason(zip_error_code_zip(error), zip_error_code_system(error));
}

// expat's reason, in French.
std::string XmlReason(XML_Error error) {
    switch (error) {
    case XML_ERROR_NO_MEMORY:
        return "mémoire insuffisante";
    case XML_ERROR_NO_ELEMENTS:
        return "la partie finit avant son XML (coupée ?)";
    case XML_ERROR_INVALID_TOKEN:
        return "caractère ou balise non permis";
    case XML_ERROR_UNCLOSED_TOKEN:
        return "balise coupée";
    case XML_ERROR_PARTIAL_CHAR:
        return "caractère incomplet";
    case XML_ERROR_TAG_MISMATCH:
        return "balise fermante qui ne répond pas à la balise ouverte";
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
        return "attribut donné deux fois";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        return "du texte après la fin du document";
    case XML_ERROR_UNDEFINED_ENTITY:
        return "entité non définie";
    case XML_ERROR_UNKNOWN_ENCODING:
    case XML_ERROR_INCORRECT_ENCODING:
        return "codage des caractères inconnu ou faux";
    case XML_ERROR_UNBOUND_PREFIX:
        return "préfixe d'espace de noms non déclaré";
    case XML_ERROR_INVALID_ARGUMENT:
    case XML_ERROR_SYNTAX:
    default:
        return "XML mal formé (erreur n° " + std::to_string(static_cast<int>(error)) + " d'expat)";
    }
}

// A range's end column, in a tag's attribute ("A1:F20", "'Liste'.A1:'Liste'.F20"), moved to
// `column` when it ends before it.
void WidenRange(std::string& tag, std::string_view attribute, std::size_t column) {
    const std::string key = " " + std::string(attribute) + "=\"";
    const std::size_t at = tag.find(key);
    const std::size_t start = at + key.size();
    const std::size_t close = at == std::string::npos ? at : tag.find('"', start);
    const std::size_t colon = close == std::string::npos ? close : tag.find(':', start);
    if (colon == std::string::npos || colon > close) {
        return;
    }
    std::size_t letters = tag.find_last_of('.', close);
    letters = (letters == std::string::npos || letters < colon ? colon : letters) + 1;
    if (letters < close && tag[letters] == '$') {
        ++letters;
    }
    std::size_t end = letters;
    while (end < close && tag[end] >= 'A' && tag[end] <= 'Z') {
        ++end;
    }
    const std::ptrdiff_t last =
        ColumnOfReference(std::string_view(tag).substr(letters, end - letters));
    if (last >= 0 && static_cast<std::size_t>(last) < column) {
        tag.replace(letters, end - letters, ColumnLetters(column));
    }
}

// An XML part of the archive, read as it streams out of it.
class XmlPart {
public:
    XmlPart() = default;
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;
    virtual ~XmlPart() = default;

    enum class Scanned { Read, Failed, GaveUp };
    /// Reads entry `index` for its elements alone (Start and End, no text) at a fraction of
    /// Parse's cost: Failed with a French `error` when it cannot be read, GaveUp when it is
    /// not as programs write it (Parse then reads it, with a new part).
    Scanned Scan(zip_t* zip, zip_uint64_t index, std::string& error) {
        struct Forward final : TagScanner::Events {
            explicit Forward(XmlPart& to) : part(to) {}
            void Start(std::string_view name, const char** attributes) override {
                part.Start(LocalName(name), attributes);
            }
            void End(std::string_view name) override { part.End(LocalName(name)); }
            XmlPart& part;
        } forward(*this);
        TagScanner scanner(forward);
        bool gaveUp = false;
        const bool read = ReadEntry(zip, index, error, [&](std::string_view chunk) {
            gaveUp = chunk.empty() ? !scanner.Finish() : !scanner.Feed(chunk);
            return !gaveUp;
        });
        return gaveUp ? Scanned::GaveUp : read ? Scanned::Read : Scanned::Failed;
    }

    /// Parses entry `index`; false with a French `error` when it is not well-formed XML or
    /// cannot be read.
    bool Parse(zip_t* zip, zip_uint64_t index, std::string& error) {
        parser_ = XML_ParserCreate(nullptr);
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
        // No spreadsheet writes a document type in a part: one is refused before its
        // entities, which could make much of little, are read.
        XML_SetStartDoctypeDeclHandler(
            parser_, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                static_cast<XmlPart*>(self)->Stop(
                    "une déclaration de type de document (DOCTYPE), qu'aucun tableur n'écrit : "
                    "classeur refusé");
            });
        const bool good = ReadEntry(zip, index, error, [&](std::string_view chunk) {
            if (!Chunk(chunk)) {
                error = stopped_;
                return false;
            }
            if (XML_Parse(parser_, chunk.data(), static_cast<int>(chunk.size()), chunk.empty()) ==
                XML_STATUS_ERROR) {
                error = !stopped_.empty() ? stopped_
                                          : "XML non valable, ligne " +
                                                std::to_string(XML_GetCurrentLineNumber(parser_)) +
                                                " : " + XmlReason(XML_GetErrorCode(parser_));
                return false;
            }
            return true;
        });
        XML_ParserFree(parser_);
        parser_ = nullptr;
        return good;
    }

protected:
    virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
    virtual void End(std::string_view /*name*/) {}
    virtual void Text(std::string_view /*text*/) {}
    /// The bytes about to be parsed, before any of their events; false, with the parse
    /// stopped (Stop), to parse no more.
    virtual bool Chunk(std::string_view /*chunk*/) { return true; }

    /// Stops the parse with an error of ours.
    void Stop(std::string error) {
        if (stopped_.empty()) {
            stopped_ = std::move(error);
        }
        if (parser_ != nullptr) {
            XML_StopParser(parser_, XML_FALSE);
        }
    }
    /// Where the current event's bytes start in the part, and how many they are.
    [[nodiscard]] std::uint64_t EventStart() const {
        return static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_));
    }
    [[nodiscard]] std::size_t EventLength() const {
        return static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
    }

private:
    /// Entry `index`'s bytes to `feed` as they stream out, then an empty chunk at their end,
    /// until `feed` returns false (having said why in `error`); false too, with the archive's
    /// reason in `error`, when they cannot be read.
    template <class Feed>
    static bool ReadEntry(zip_t* zip, zip_uint64_t index, std::string& error, Feed&& feed) {
        zip_file_t* file = zip_fopen_index(zip, index, 0);
        if (file == nullptr) {
            error = "partie illisible : " + ZipReason(zip_get_error(zip));
            return false;
        }
        std::vector<char> buffer(1 << 16);
        bool good = true;
        for (zip_int64_t count = 1; good && count > 0;) {
            count = zip_fread(file, buffer.data(), buffer.size());
            if (count < 0) {
                error = "partie illisible : " + ZipReason(zip_file_get_error(file));
                good = false;
            } else {
                good = feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
            }
        }
        zip_fclose(file);
        return good;
    }

    XML_Parser parser_ = nullptr;
    std::string stopped_;
};

// xl/workbook.xml: the sheets, in order, with their relations' ids.
class SheetList final : public XmlPart {
public:
    struct Sheet {
        std::string name;
        std::string relation;
        bool hidden = false;
    };
    std::vector<Sheet> sheets;

private:
    void Start(std::string_view name, const XML_Char** attributes) override {
        const char* sheetName = AttributeOf(attributes, "name");
        const char* id = AttributeOf(attributes, "id");
        const char* state = AttributeOf(attributes, "state");
        if (name == "sheet" && sheetName != nullptr && id != nullptr) {
            sheets.push_back(
                {sheetName, id, state != nullptr && std::string_view(state) != "visible"});
        }
    }
};

// Which table of an .ods is the list: the one --feuille names, or else the first that is not
// hidden (by its table style, declared before the tables).
class OdsTableChoice {
public:
    explicit OdsTableChoice(std::string_view wanted) : wanted_(wanted) {}

    /// An element before the tables: the styles that hide a table.
    void Style(std::string_view name, const XML_Char** attributes) {
        if (name == "style") {
            const char* styleName = AttributeOf(attributes, "name");
            style_ = styleName != nullptr ? styleName : "";
        } else if (name == "table-properties") {
            const char* display = AttributeOf(attributes, "display");
            if (display != nullptr && std::string_view(display) == "false") {
                hidden_.push_back(style_);
            }
        }
    }
    /// A table starts: whether it is the list.
    bool Chosen(const XML_Char** attributes) {
        const char* name = AttributeOf(attributes, "name");
        const std::string_view table = name != nullptr ? name : "";
        if (!wanted_.empty()) {
            return table == wanted_;
        }
        const char* style = AttributeOf(attributes, "style-name");
        if (style != nullptr && std::find(hidden_.begin(), hidden_.end(), style) != hidden_.end()) {
            skipped.emplace_back(table);
            return false;
        }
        return true;
    }

    std::vector<std::string> skipped; // hidden tables passed over, by name

private:
    std::string wanted_;
    std::string style_;
    std::vector<std::string> hidden_;
};

// What ribkey says when it read another sheet than the first, the ones before it hidden.
std::string HiddenSheetsText(const std::vector<std::string>& skipped, const std::string& read) {
    std::string list;
    for (const std::string& name : skipped) {
        list += (list.empty() ? "« " : ", « ") + name + " »";
    }
    return "ribkey : feuille « " + read + " » lue, la première visible (" +
           (skipped.size() > 1 ? "masquées : " : "masquée : ") + list + ")\n";
}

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

// xl/styles.xml: of each cell style, how many digits its number format shows at least.
class NumberFormats final : public XmlPart {
public:
    /// By cell style (a cell's s="..."): 0, or the digits of a format of zeros.
    [[nodiscard]] std::vector<std::size_t> Padding() const {
        std::vector<std::size_t> padding;
        for (const std::size_t format : styles_) {
            std::size_t width = 0;
            for (const auto& [id, code] : formats_) {
                width = id == format ? ZeroPadding(code) : width;
            }
            padding.push_back(width);
        }
        return padding;
    }

private:
    void Start(std::string_view name, const XML_Char** attributes) override {
        const char* id = AttributeOf(attributes, "numFmtId");
        const std::size_t format = id != nullptr ? std::strtoull(id, nullptr, 10) : 0;
        if (name == "numFmt") {
            const char* code = AttributeOf(attributes, "formatCode");
            formats_.emplace_back(format, code != nullptr ? code : "");
        } else if (name == "cellXfs") {
            inCellStyles_ = true;
        } else if (name == "xf" && inCellStyles_) {
            styles_.push_back(format);
        }
    }
    void End(std::string_view name) override {
        if (name == "cellXfs") {
            inCellStyles_ = false;
        }
    }

    std::vector<std::pair<std::size_t, std::string>> formats_;
    std::vector<std::size_t> styles_; // each cell style's number format
    bool inCellStyles_ = false;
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
            held_ += current_.size() + sizeof(std::string);
            if (held_ > MaxSharedBytes) {
                Stop("plus de 512 Mio de textes partagés : classeur refusé");
            }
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
            if (current_.size() > MaxCellBytes) {
                Stop(CellTooLong);
                current_.clear();
            }
        }
    }

    std::string current_;
    std::size_t held_ = 0;
    int phonetic_ = 0;
    bool inText_ = false;
};

// Spreadsheets' own limit on columns.
constexpr std::size_t MaxColumns = 16384;

std::size_t CountOf(const XML_Char** attributes, std::string_view name) {
    const char* count = AttributeOf(attributes, name);
    const std::size_t value = count != nullptr ? std::strtoull(count, nullptr, 10) : 1;
    return std::clamp<std::size_t>(value, 1, MaxColumns);
}

// The columns of a sheet that are the user's, read before it is edited, so that new columns
// go where no row has anything: after the last cell that holds something and the last merge,
// on columns that are not hidden. The .xlsx sheet's part, or the .ods table --feuille names
// (its first without).
class ColumnSurvey final : public XmlPart {
public:
    ColumnSurvey(bool ods, std::string_view table) : ods_(ods), choice_(table) {}

    /// The first of `count` columns side by side that no row uses, none of them hidden.
    [[nodiscard]] std::size_t FreeColumns(std::size_t count) const {
        std::size_t first = used_;
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [from, past] : hidden_) {
                if (from < first + count && past > first) {
                    first = past;
                    moved = true;
                }
            }
        }
        return first;
    }

private:
    void Use(std::size_t past) { used_ = std::max(used_, std::min(past, MaxColumns)); }

    void Start(std::string_view name, const XML_Char** attributes) override {
        ++depth_;
        if (cellDepth_ != 0) {
            Use(cell_ + repeat_); // anything inside a cell is content: a value, a formula, a note
            return;
        }
        if (ods_) {
            StartOds(name, attributes);
        } else {
            StartXlsx(name, attributes);
        }
    }

    void StartXlsx(std::string_view name, const XML_Char** attributes) {
        if (name == "col") {
            const char* hidden = AttributeOf(attributes, "hidden");
            if (hidden != nullptr &&
                (std::string_view(hidden) == "1" || std::string_view(hidden) == "true")) {
                const std::size_t min = CountOf(attributes, "min");
                hidden_.emplace_back(min - 1, std::max(min, CountOf(attributes, "max")));
            }
        } else if (name == "row") {
            cell_ = 0;
            repeat_ = 0;
        } else if (name == "c") {
            const char* reference = AttributeOf(attributes, "r");
            const std::ptrdiff_t column = reference != nullptr ? ColumnOfReference(reference) : -1;
            cell_ = column >= 0 ? static_cast<std::size_t>(column) : cell_ + repeat_;
            repeat_ = 1;
            cellDepth_ = depth_;
        } else if (name == "mergeCell") {
            const char* reference = AttributeOf(attributes, "ref");
            const std::string_view range = reference != nullptr ? reference : "";
            const std::size_t colon = range.find(':');
            const std::ptrdiff_t last =
                colon != std::string_view::npos ? ColumnOfReference(range.substr(colon + 1)) : -1;
            if (last >= 0) {
                Use(static_cast<std::size_t>(last) + 1);
            }
        }
    }

    void StartOds(std::string_view name, const XML_Char** attributes) {
        if (name == "table" && tableDepth_ == 0 && !found_) {
            if (choice_.Chosen(attributes)) {
                found_ = true;
                tableDepth_ = depth_;
            }
            return;
        }
        if (!found_) {
            choice_.Style(name, attributes);
        }
        if (tableDepth_ == 0) {
            return;
        }
        if (name == "table-column") {
            const std::size_t count = CountOf(attributes, "number-columns-repeated");
            const char* visibility = AttributeOf(attributes, "visibility");
            if (visibility != nullptr && std::string_view(visibility) != "visible") {
                hidden_.emplace_back(declared_, declared_ + count);
            }
            declared_ = std::min(declared_ + count, MaxColumns);
        } else if (name == "table-row") {
            cell_ = 0;
            repeat_ = 0;
        } else if (name == "table-cell" || name == "covered-table-cell") {
            cell_ = std::min(cell_ + repeat_, MaxColumns);
            repeat_ = CountOf(attributes, "number-columns-repeated");
            cellDepth_ = depth_;
            // A value, a formula, a merge over the cells that follow, or a cell under one.
            if (name == "covered-table-cell" || AttributeOf(attributes, "value-type") != nullptr ||
                AttributeOf(attributes, "formula") != nullptr) {
                Use(cell_ + repeat_);
            }
            if (AttributeOf(attributes, "number-columns-spanned") != nullptr) {
                Use(cell_ + CountOf(attributes, "number-columns-spanned"));
            }
        }
    }

    void End(std::string_view /*name*/) override {
        if (depth_ == cellDepth_) {
            cellDepth_ = 0;
        }
        if (depth_ == tableDepth_) {
            tableDepth_ = 0;
        }
        --depth_;
    }

    bool ods_;
    OdsTableChoice choice_;
    bool found_ = false;
    int depth_ = 0;
    int tableDepth_ = 0; // of the .ods table, while in it
    int cellDepth_ = 0;  // of the cell, while in it
    std::size_t cell_ = 0;
    std::size_t repeat_ = 0;
    std::size_t declared_ = 0;
    std::size_t used_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> hidden_; // [first, past)
};

// The edited part as the archive stores it: deflated as it is written, at zlib's default
// level (libzip's own is its best, four times slower on a large sheet for 1.5% of its size),
// with the checksum and sizes that the archive's entry needs. Deflating is a third of a
// large sheet's work: with a thread to spare, it is done there while the sheet is read.
class DeflatedPart {
public:
    DeflatedPart(Writer& out, bool onThread) : out_(out) {
        failed_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8,
                               Z_DEFAULT_STRATEGY) != Z_OK;
        if (onThread && !failed_) {
            worker_ = std::thread([this] { Work(); });
        }
    }
    ~DeflatedPart() {
        Join(false);
        deflateEnd(&stream_);
    }
    DeflatedPart(const DeflatedPart&) = delete;
    DeflatedPart& operator=(const DeflatedPart&) = delete;

    /// Takes `bytes`, leaving it empty.
    void Write(std::string& bytes) {
        if (!worker_.joinable()) {
            Compress(bytes, Z_NO_FLUSH);
            bytes.clear();
            return;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queued_.size() < MaxQueued; });
        queued_.push_back(std::move(bytes));
        bytes.clear();
        if (!spare_.empty()) {
            bytes.swap(spare_.back()); // a buffer that has its room already
            spare_.pop_back();
        }
        changed_.notify_all();
    }
    /// The end of the part: the rest deflated and written.
    void Finish() {
        if (worker_.joinable()) {
            Join(true);
        } else {
            Compress({}, Z_FINISH);
        }
    }
    [[nodiscard]] bool Failed() const noexcept { return failed_; }
    /// Why it failed; once Finish was called, or once the writing stopped.
    [[nodiscard]] int Error() {
        Join(false);
        return out_.Failed() ? out_.Error() : ENOMEM;
    }
    // Once Finish was called:
    [[nodiscard]] std::uint64_t Size() const noexcept { return size_; }
    [[nodiscard]] std::uint64_t CompressedSize() const noexcept { return compressed_; }
    [[nodiscard]] std::uint32_t Crc() const noexcept { return static_cast<std::uint32_t>(crc_); }

private:
    // A few megabytes in flight at most.
    static constexpr std::size_t MaxQueued = 4;

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !queued_.empty() || ending_; });
            if (queued_.empty()) {
                break;
            }
            std::string bytes = std::move(queued_.front());
            queued_.pop_front();
            changed_.notify_all();
            lock.unlock();
            Compress(bytes, Z_NO_FLUSH);
            bytes.clear();
            lock.lock();
            spare_.push_back(std::move(bytes));
        }
        lock.unlock();
        if (finishing_) {
            Compress({}, Z_FINISH);
        }
    }

    // The thread stopped, once what it was given is deflated; the part ended when `finish`.
    void Join(bool finish) {
        if (!worker_.joinable()) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
            finishing_ = finish;
        }
        changed_.notify_all();
        worker_.join();
    }

    void Compress(std::string_view bytes, int flush) {
        if (failed_) {
            return;
        }
        if (!bytes.empty()) { // zlib takes a null pointer for a request of the first checksum
            crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
            size_ += bytes.size();
        }
        // zlib reads through a pointer to non-const; it never writes there.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream_.avail_in = static_cast<uInt>(bytes.size());
        int result = Z_OK;
        bool good = true;
        do {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            result = deflate(&stream_, flush);
            const std::size_t produced = buffer_.size() - stream_.avail_out;
            out_.Write(std::string_view(reinterpret_cast<const char*>(buffer_.data()), produced));
            compressed_ += produced;
            good = result != Z_STREAM_ERROR;
        } while (good && (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END)));
        if (flush == Z_FINISH) {
            out_.Flush();
        }
        failed_ = !good || out_.Failed();
    }

    Writer& out_; // the worker's alone while there is one
    z_stream stream_{};
    std::array<Bytef, 1 << 16> buffer_{};
    uLong crc_ = crc32(0, nullptr, 0);
    std::uint64_t size_ = 0;
    std::uint64_t compressed_ = 0;
    std::atomic<bool> failed_ = false;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queued_;
    std::vector<std::string> spare_;
    bool ending_ = false;
    bool finishing_ = false;
};

// A part already deflated, handed to libzip from its file with its checksum and sizes, so
// that libzip stores it as it is rather than compressing it again.
struct DeflatedSource {
    std::ifstream file;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
    zip_error_t error{};

    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        DeflatedSource& source = *static_cast<DeflatedSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            source.file.clear();
            source.file.seekg(0);
            return source.file ? 0 : -1;
        case ZIP_SOURCE_READ:
            source.file.read(static_cast<char*>(data), static_cast<std::streamsize>(length));
            if (source.file.bad()) {
                zip_error_set(&source.error, ZIP_ER_READ, EIO);
                return -1;
            }
            return source.file.gcount();
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = source.size;
            stat->comp_size = source.compressedSize;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->crc = source.crc;
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.error, data, length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// The bytes read and not yet written, taken from the front as rows go out: a start that
// moves, rather than the rest moved at every row.
class HeldBytes {
public:
    [[nodiscard]] const char* data() const noexcept { return bytes_.data() + start_; }
    [[nodiscard]] std::size_t size() const noexcept { return bytes_.size() - start_; }
    [[nodiscard]] std::string_view View() const noexcept { return {data(), size()}; }
    void Append(std::string_view chunk) {
        if (start_ > 0 && start_ >= bytes_.size() / 2) {
            bytes_.erase(0, start_);
            start_ = 0;
        }
        bytes_ += chunk;
    }
    void Drop(std::size_t count) noexcept {
        start_ += count;
        if (start_ == bytes_.size()) {
            bytes_.clear();
            start_ = 0;
        }
    }

private:
    std::string bytes_;
    std::size_t start_ = 0;
};

// A list in a workbook's part, streamed from the archive to a file: its bytes copied as
// they are, a cell inserted or filled in each row that has an account. What is the same for
// every format: the header looked for, each row answered, the output kept back until the
// header is found (the part's start may have to change with it).
class ListEditor : public XmlPart {
public:
    ListEditor(const ListJob& options, DeflatedPart& out, Writer& err)
        : options_(options), out_(out), err_(err) {}

    [[nodiscard]] bool HeaderFound() const noexcept { return rows_.has_value(); }
    /// Why no header was found: the error of the widest row that could have been one.
    [[nodiscard]] std::string HeaderError() const {
        return headerError_.empty() ? "aucune ligne d'en-tête" : headerError_;
    }
    /// Where new columns go: the first of those no row uses.
    void SetFreeColumn(std::size_t column) noexcept { freeColumn_ = column; }
    /// The parse stopped where the header should have been found.
    [[nodiscard]] bool HeaderMissing() const noexcept { return headerMissing_; }
    [[nodiscard]] const Tally& Counted() const noexcept { return tally_; }
    /// Writes what is left; false if the file refused it.
    bool Finish() {
        output_ += held_.View();
        held_.Drop(held_.size());
        Flush(true);
        out_.Finish();
        return !out_.Failed();
    }
    /// The output refused what was written: the parse stopped for it.
    [[nodiscard]] bool WriteFailed() const noexcept { return out_.Failed(); }

protected:
    struct Cell {
        std::size_t column = 0;
        std::size_t repeat = 1;  // cells of the same value and style, one after another
        std::uint64_t start = 0; // in the part
        std::uint64_t end = 0;
        std::string style;
        std::string value;
        bool formula = false;
        bool note = false; // a comment inside the cell (.ods)

        /// Nothing a user could miss: no formula, no comment, a value of spaces at most.
        [[nodiscard]] bool Empty() const noexcept {
            return !formula && !note && value.find_first_not_of(' ') == std::string::npos;
        }
    };

    bool Chunk(std::string_view chunk) override {
        held_.Append(chunk);
        // A row is held whole until its end, and what comes before the header until it is
        // found.
        if (held_.size() + (HeaderFound() ? 0 : output_.size()) > MaxHeldBytes) {
            Stop("une ligne, ou ce qui la précède, occupe plus de 64 Mio : classeur refusé");
            return false;
        }
        return true;
    }

    /// Text of the cell being read, bounded.
    void AppendToCell(std::string_view text) {
        std::string& value = cells_.back().value;
        if (value.size() + text.size() > MaxCellBytes) {
            Stop(CellTooLong);
            return;
        }
        value += text;
    }

    // The bytes before `at` go to the output as they are.
    void Pass(std::uint64_t at) {
        if (at <= heldBase_) {
            return; // already gone: the end of an empty element comes after its start
        }
        const auto count = static_cast<std::size_t>(at - heldBase_);
        output_.append(held_.data(), count);
        held_.Drop(count);
        heldBase_ = at;
    }

    bool Flush(bool all, bool beforeHeader = false) {
        if ((rows_ || beforeHeader) && (all || output_.size() >= (1U << 20))) {
            out_.Write(output_);
        }
        return !out_.Failed();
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
        const bool underHeader = std::exchange(underHeader_, false);
        std::string error;
        LineStatus status = rows_->Answer(fields, text, error);
        // The first row under the header may be more of it, units under the names.
        if (underHeader && status == LineStatus::Bad && RowAnswers::ReadsAsHeaderLine(fields)) {
            Report(std::string(HeaderLineText), repeat);
            return false;
        }
        if (status == LineStatus::Bad) {
            Report(error, repeat);
            text = "erreur" + error;
        } else if (status == LineStatus::Wrong) {
            Report(" : " + text, repeat);
        }
        // The answers' cell is written when empty or when it holds an earlier answer; a
        // key, an IBAN or a BIC already there is the file's, never overwritten but compared;
        // any other content is the user's, kept and said.
        const Cell* existing = CellAt(answerColumn_);
        const bool filled = existing != nullptr && !existing->Empty();
        const bool earlier = filled && !existing->formula && !existing->note &&
                             IsEarlierAnswer(existing->value, options_.request.mode);
        const bool compared =
            filled && !earlier && !existing->formula && !existing->note &&
            (options_.request.mode == Mode::Key || options_.request.mode == Mode::Iban ||
             options_.request.mode == Mode::Bic);
        const bool kept = filled && !earlier;
        if (compared && status == LineStatus::Good &&
            !SameAnswer(existing->value, text, options_.request.mode)) {
            Report(" : " + rows_->Label(answerColumn_) + " : « " + existing->value +
                       " » dans le fichier, " + text +
                       " pour le compte : cellule laissée "
                       "telle quelle",
                   repeat);
            status = LineStatus::Bad;
        } else if (kept && !compared) {
            Report(" : " + ColumnLetters(answerColumn_) + std::to_string(rowNumber_) + " : " +
                       (existing->formula ? std::string("une formule")
                        : existing->note && existing->value.empty()
                            ? std::string("un commentaire")
                            : "« " + existing->value + " »") +
                       " gardé" + (existing->formula ? "e" : "") +
                       ", la réponse n'y est pas écrite : " + text,
                   repeat);
            tally_.kept += repeat;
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

    void Say(const std::string& text) { err_.Write(text); }

    /// The current event's start tag, its range in `attribute` widened to the answers'
    /// columns: an autofilter that takes them in, so that they can be filtered too.
    void PassWidened(std::string_view attribute) {
        Pass(EventStart());
        std::string tag(held_.data(), EventLength());
        WidenRange(tag, attribute, lastNewColumn_);
        output_ += tag;
        held_.Drop(EventLength());
        heldBase_ += EventLength();
    }

    void Report(const std::string& error, std::size_t repeat = 1) {
        err_.Write("ribkey : ligne " + std::to_string(rowNumber_) +
                   (repeat == 2 ? " (et la suivante, identique)"
                    : repeat > 2
                        ? " (et les " + std::to_string(repeat - 1) + " suivantes, identiques)"
                        : "") +
                   error + "\n");
    }

    const ListJob& options_;
    HeldBytes held_;             // what was read and is not written yet
    std::uint64_t heldBase_ = 0; // where held_ starts in the part
    std::string output_;         // what is ready, kept back until the header is found
    std::uint64_t rowNumber_ = 0;
    std::size_t rowTagLength_ = 0; // of the row's start tag
    std::vector<Cell> cells_;
    std::size_t answerColumn_ = 0;
    std::size_t lastNewColumn_ = 0;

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
        answerColumn_ =
            target >= 0 ? static_cast<std::size_t>(target) : std::max(names.size(), freeColumn_);
        const std::size_t answers =
            options_.request.mode == Mode::Details ? std::size(DetailNames) : 1;
        if (target < 0 && answerColumn_ + answers > MaxColumns) {
            // Past the last column, no spreadsheet would open the workbook.
            headerError_ = "aucune colonne libre pour les réponses : des lignes de la feuille "
                           "vont jusqu'à sa dernière colonne (" +
                           ColumnLetters(MaxColumns - 1) + ")";
            headerMissing_ = true;
            Stop("no room");
            return false;
        }
        if (rowNumber_ != 1) {
            err_.Write("ribkey : en-tête à la ligne " + std::to_string(rowNumber_) +
                       " ; les lignes au-dessus restent telles quelles\n");
        }
        // The header's new cell looks like its last one: bold when the header is.
        const Cell* lastName = CellAt(names.size() - 1);
        style = lastName != nullptr ? lastName->style : "";
        rows_.emplace(options_.request, std::move(names), std::move(groups));
        if ((options_.request.mode == Mode::Check || options_.request.mode == Mode::Details ||
             options_.request.mode == Mode::Bic) &&
            options_.columns.empty()) {
            err_.Write("ribkey : colonnes vérifiées : " + rows_->ColumnsText() + "\n");
        }
        if (options_.request.mode == Mode::Details) {
            texts.assign(std::begin(DetailNames), std::end(DetailNames));
        } else {
            texts.assign(1, options_.request.mode == Mode::Key    ? "Clé RIB"
                            : options_.request.mode == Mode::Iban ? "IBAN"
                            : options_.request.mode == Mode::Bic  ? "BIC"
                                                                  : "Vérification");
        }
        lastNewColumn_ = answerColumn_ + texts.size() - 1;
        HeaderFoundAt(lastNewColumn_);
        return target < 0;
    }

    DeflatedPart& out_;
    Writer& err_;
    std::optional<RowAnswers> rows_;
    std::size_t freeColumn_ = 0;
    std::string headerError_;
    std::size_t headerWidth_ = 0;
    bool headerMissing_ = false;
    std::vector<CsvField> fields_;
    bool underHeader_ = true; // no row answered yet
    Tally tally_;
};

// An .xlsx sheet (xl/worksheets/*.xml): rows of cells that name their column ("B12"); the new
// cell an inline string, inserted among them in column order; the dimension and each row's
// span widened.
class XlsxSheet final : public ListEditor {
public:
    XlsxSheet(const ListJob& options, const std::vector<std::string>& shared,
              std::vector<std::size_t> padding, DeflatedPart& out, Writer& err)
        : ListEditor(options, out, err), shared_(shared), padding_(std::move(padding)) {}

private:
    void Start(std::string_view name, const XML_Char** attributes) override {
        if (name == "dimension" && !HeaderFound()) {
            Pass(EventStart());
            dimensionAt_ = output_.size();
            dimensionLength_ = EventLength();
            Pass(EventStart() + EventLength());
        } else if (name == "autoFilter" && HeaderFound()) {
            PassWidened("ref");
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
        } else if (inCell_ && name == "f") {
            cells_.back().formula = true;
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
            } else if (cellType_ == "b") {
                cell.value = cell.value == "1" ? "VRAI" : "FAUX"; // as French spreadsheets show it
            } else if ((cellType_.empty() || cellType_ == "n") && !cell.value.empty()) {
                const std::size_t style = std::strtoull(cell.style.c_str(), nullptr, 10);
                cell.value = AsShown(cell.value, style < padding_.size() ? padding_[style] : 0);
            }
        } else if (name == "row" && inRow_) {
            inRow_ = false;
            EndRow(1);
        }
    }

    void Text(std::string_view text) override {
        if (inValue_ && !cells_.empty()) {
            AppendToCell(text);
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
        held_.Drop(row.size());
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
    std::vector<std::size_t> padding_; // by cell style
    std::size_t dimensionAt_ = 0;      // where the dimension's tag is in output_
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
    OdsTable(const ListJob& options, DeflatedPart& out, Writer& err)
        : ListEditor(options, out, err), choice_(options.sheet) {}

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
            inTable_ = !tableFound_ && choice_.Chosen(attributes);
            if (inTable_) {
                tableFound_ = true;
                tableName_ = tables_.back();
                if (!choice_.skipped.empty()) {
                    Say(HiddenSheetsText(choice_.skipped, tableName_));
                }
                tableDepth_ = depth_;
                // Nothing before the table changes with its header: it goes now.
                Pass(EventStart());
                if (!Flush(true, true)) {
                    Stop("écriture impossible");
                }
            }
            return;
        }
        if (!tableFound_) {
            choice_.Style(name, attributes);
        }
        if (name == "database-range" && HeaderFound() && !inTable_) {
            // The table's autofilter: its range, which names the table, takes in the answers.
            const char* range = AttributeOf(attributes, "target-range-address");
            const char* buttons = AttributeOf(attributes, "display-filter-buttons");
            const std::string_view address = range != nullptr ? range : "";
            if (buttons != nullptr && std::string_view(buttons) == "true" &&
                (address.starts_with(tableName_ + ".") ||
                 address.starts_with("'" + tableName_ + "'."))) {
                PassWidened("table:target-range-address");
            }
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
            // A number is read as the spreadsheet shows it when it shows its digits alone
            // ("00001" for 1), otherwise as the integer it is.
            number_ = kind == "float" && value != nullptr ? value : "";
            valueFromText_ = value == nullptr || !number_.empty();
            cell.value = value != nullptr && number_.empty() ? value : "";
            if (kind == "boolean") {
                cell.value =
                    cell.value == "true" ? "VRAI" : "FAUX"; // as French spreadsheets show it
            }
            cell.formula = AttributeOf(attributes, "formula") != nullptr;
            cells_.push_back(std::move(cell));
            inCell_ = true;
            paragraphs_ = 0;
        } else if (inCell_ && name == "annotation") {
            ++annotation_;
            if (!cells_.empty()) {
                cells_.back().note = true;
            }
        } else if (inCell_ && annotation_ == 0 && valueFromText_ && !cells_.empty()) {
            if (name == "p" && paragraphs_++ > 0) {
                AppendToCell("\n");
            } else if (name == "s") {
                AppendToCell(
                    std::string(std::min<std::size_t>(Repeat(attributes, "c"), 1024), ' '));
            } else if (name == "tab") {
                AppendToCell("\t");
            } else if (name == "line-break") {
                AppendToCell("\n");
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
            Cell& cell = cells_.back();
            if (EventLength() > 0) {
                cell.end = EventStart() + EventLength();
            }
            if (!number_.empty()) {
                const std::string integral = IntegralText(number_);
                const bool digits = !cell.value.empty() &&
                                    cell.value.find_first_not_of("0123456789") == std::string::npos;
                cell.value = digits && IntegralText(cell.value) == integral ? cell.value : integral;
                number_.clear();
            }
        } else if (name == "table-row" && inRow_) {
            inRow_ = false;
            EndRow(rowRepeat_);
        }
    }

    void Text(std::string_view text) override {
        if (inCell_ && annotation_ == 0 && valueFromText_ && paragraphs_ > 0 && !cells_.empty()) {
            AppendToCell(text);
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
        held_.Drop(row.size());
        heldBase_ = end;
    }

    OdsTableChoice choice_;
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
    std::string number_; // a number cell's value, while in it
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

// Why a workbook's archive is not one that a spreadsheet program wrote: two parts of the same
// name (programs would not agree on which one is the sheet), or a name that climbs out of the
// archive. Empty when it is one.
std::string StrangeEntry(zip_t* zip) {
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == nullptr) {
            return "une partie sans nom lisible";
        }
        std::string_view path(name);
        bool climbs = path.starts_with('/') || path.find('\\') != std::string_view::npos ||
                      (path.size() > 1 && path[1] == ':');
        for (std::size_t from = 0; !climbs && from <= path.size();) {
            const std::size_t slash = std::min(path.find('/', from), path.size());
            climbs = path.substr(from, slash - from) == "..";
            from = slash + 1;
        }
        if (climbs) {
            return "la partie « " + std::string(path) + " » sort de l'archive";
        }
        // Part names compare regardless of case.
        std::string folded(path);
        std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        names.push_back(std::move(folded));
    }
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    return twice == names.end() ? std::string() : "deux parties s'y nomment « " + *twice + " »";
}

// Whether an .ods is encrypted: its manifest says how each part is.
bool OdsEncrypted(zip_t* zip) {
    zip_file_t* file = zip_fopen(zip, "META-INF/manifest.xml", 0);
    if (file == nullptr) {
        return false;
    }
    std::string manifest(1 << 20, '\0');
    const zip_int64_t count = zip_fread(file, manifest.data(), manifest.size());
    zip_fclose(file);
    manifest.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return manifest.find("encryption-data") != std::string::npos;
}

// What is said of a part of the workbook `file` that could not be read.
std::string UnreadablePart(const std::string& file, const std::string& part,
                           const std::string& error) {
    return "ribkey : « " + file + " » : classeur illisible : " + part + " : " + error + "\n";
}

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
    err.Write(UnreadablePart(file, name, error));
    return false;
}

// The file's bytes, written to `to`: 0, or the errno of the failure.
int CopyFile(const std::string& file, int to) {
    int error = 0;
    const int from = system::OpenForReading(file, error);
    if (from < 0) {
        return error;
    }
    const system::Channel in = system::ChannelOf(from);
    Writer out(to, false);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::ptrdiff_t count = system::Read(in, buffer.data(), buffer.size(), error);
        if (count <= 0) {
            break;
        }
        out.Write(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
    system::Close(from);
    out.Flush();
    return out.Failed() ? out.Error() : error;
}

// The survey of `part` (the .ods table `table`) in `survey`, left empty with the error to
// say. It reads the part for its tags alone; a part as no program writes it is parsed, with
// its errors said.
void SurveyPart(zip_t* zip, const std::string& part, bool ods, const std::string& table,
                std::optional<ColumnSurvey>& survey, std::string& error) {
    const zip_int64_t index = zip_name_locate(zip, part.c_str(), 0);
    if (index < 0) {
        error = "pas de partie " + part;
        return;
    }
    survey.emplace(ods, table);
    switch (survey->Scan(zip, static_cast<zip_uint64_t>(index), error)) {
    case XmlPart::Scanned::Read:
        return;
    case XmlPart::Scanned::Failed:
        survey.reset();
        return;
    case XmlPart::Scanned::GaveUp:
        break;
    }
    survey.emplace(ods, table);
    if (!survey->Parse(zip, static_cast<zip_uint64_t>(index), error)) {
        survey.reset();
    }
}

int NoSuchSheet(const ListJob& options, const std::vector<std::string>& names, Writer& err) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "« " : ", « ") + name + " »";
    }
    err.Write("ribkey : --feuille : pas de feuille « " + options.sheet + " » dans « " +
              options.file + " » ; ses feuilles : " + (list.empty() ? "aucune" : list) + "\n");
    return ExitUsage;
}

} // namespace

int RunWorkbook(const ListJob& options, Writer& err) {
    const std::string& file = options.file;
    if (options.output.empty()) {
        err.Write("ribkey : un classeur s'écrit dans un autre classeur : nommez-le avec -o "
                  "(ribkey --csv comptes.xlsx -o comptes-cles.xlsx)\n");
        return ExitUsage;
    }
    const auto unreadable = [&](const std::string& why) {
        err.Write("ribkey : « " + file + " » : " + why + "\n");
        return ExitInputOutput;
    };
    int openError = 0;
    Archive in;
    in.zip = zip_open(file.c_str(), ZIP_RDONLY, &openError);
    if (in.zip == nullptr) {
        return unreadable("archive ZIP illisible : " + ZipReason(openError, errno));
    }
    if (const std::string strange = StrangeEntry(in.zip); !strange.empty()) {
        return unreadable("ce n'est pas un classeur qu'un tableur aurait écrit : " + strange +
                          " ; classeur refusé");
    }
    const bool xlsx = zip_name_locate(in.zip, "xl/workbook.xml", 0) >= 0;
    const bool ods = !xlsx && zip_name_locate(in.zip, "content.xml", 0) >= 0;
    if (!xlsx && !ods) {
        err.Write("ribkey : « " + file +
                  " » : ce fichier ZIP n'est ni un classeur .xlsx ni un "
                  "classeur .ods\n");
        return ExitUsage;
    }
    if (ods && OdsEncrypted(in.zip)) {
        return unreadable("classeur chiffré (protégé par un mot de passe) : enregistrez-en une "
                          "copie sans mot de passe");
    }
    // The workbook written is of the format read, and its name says so: a program that
    // trusts the name must not be handed another format.
    const std::string inputExtension = ExtensionOf(file);
    const std::string outputExtension = ExtensionOf(options.output);
    const bool sameFamily = xlsx ? inputExtension == ".xlsx" || inputExtension == ".xlsm" ||
                                       inputExtension == ".xltx" || inputExtension == ".xltm"
                                 : inputExtension == ".ods" || inputExtension == ".ots";
    const std::string expected = sameFamily ? inputExtension : xlsx ? ".xlsx" : ".ods";
    if (outputExtension != expected) {
        err.Write(WrappedForConsole(
            "ribkey : -o : « " + options.output + " » : le classeur écrit est un " + expected +
            ", comme celui qui est lu : nommez-le ainsi (ribkey --csv comptes" + expected +
            " -o comptes-cles" + expected + ")\n"));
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
    NumberFormats formats;
    // Where rows have something, found while the shared strings are read: on a second thread
    // when there is one, through an archive of its own (libzip's are not shared by threads).
    const bool twoThreads = options.threads != 1 && std::thread::hardware_concurrency() > 1;
    std::optional<ColumnSurvey> survey;
    std::string surveyError;
    Archive surveyArchive;
    const auto runSurvey = [&](zip_t* zip) {
        SurveyPart(zip, part, ods, options.sheet, survey, surveyError);
    };
    std::jthread surveyThread; // joined before what it uses ends, whatever the way out
    const auto surveyed = [&] {
        if (surveyThread.joinable()) {
            surveyThread.join();
        } else {
            runSurvey(in.zip);
        }
        if (!survey) {
            err.Write(UnreadablePart(file, part, surveyError));
        }
        return survey.has_value();
    };
    if (xlsx) {
        SheetList sheets;
        Relations relations;
        if (!ParsePart(in.zip, "xl/workbook.xml", sheets, file, err) ||
            !ParsePart(in.zip, "xl/_rels/workbook.xml.rels", relations, file, err)) {
            return ExitInputOutput;
        }
        // The sheet named, or the first visible one (the first when all are hidden).
        auto sheet = std::find_if(sheets.sheets.begin(), sheets.sheets.end(), [&](const auto& s) {
            return options.sheet.empty() ? !s.hidden : s.name == options.sheet;
        });
        if (options.sheet.empty() && sheet == sheets.sheets.end()) {
            sheet = sheets.sheets.begin();
        }
        if (sheet == sheets.sheets.end()) {
            std::vector<std::string> names;
            for (const auto& s : sheets.sheets) {
                names.push_back(s.name);
            }
            return NoSuchSheet(options, names, err);
        }
        sheetName = sheet->name;
        if (options.sheet.empty() && sheet != sheets.sheets.begin()) {
            std::vector<std::string> skipped;
            for (auto hidden = sheets.sheets.begin(); hidden != sheet; ++hidden) {
                skipped.push_back(hidden->name);
            }
            err.Write(HiddenSheetsText(skipped, sheetName));
        }
        part.clear();
        for (const auto& [id, target] : relations.targets) {
            if (id == sheet->relation) {
                part = target.starts_with('/') ? target.substr(1) : "xl/" + target;
            }
        }
        if (twoThreads && !part.empty()) {
            surveyArchive.zip = zip_open(file.c_str(), ZIP_RDONLY, &openError);
            if (surveyArchive.zip != nullptr) {
                surveyThread = std::jthread([&] { runSurvey(surveyArchive.zip); });
            }
        }
        if (zip_name_locate(in.zip, "xl/sharedStrings.xml", 0) >= 0 &&
            !ParsePart(in.zip, "xl/sharedStrings.xml", shared, file, err)) {
            return ExitInputOutput;
        }
        if (zip_name_locate(in.zip, "xl/styles.xml", 0) >= 0 &&
            !ParsePart(in.zip, "xl/styles.xml", formats, file, err)) {
            return ExitInputOutput;
        }
    }

    if (!surveyed()) {
        return ExitInputOutput;
    }

    // The new workbook starts as a copy of the old beside the one to write, its sheet
    // written beside both; it takes the name given only once whole.
    system::ReplacingFile book(options.output);
    system::ReplacingFile sheetFile(options.output);
    int writeError = 0;
    const auto cannotWrite = [&](int error, const std::string& why = {}) {
        err.Write("ribkey : « " + options.output + " » : écriture impossible : " +
                  (why.empty() ? system::ReasonText(error) : why) + "\n");
        return ExitInputOutput;
    };
    if (!book.Open(writeError) || !sheetFile.Open(writeError)) {
        return cannotWrite(writeError);
    }
    if (const int copyError = CopyFile(file, book.Fd()); copyError != 0) {
        return cannotWrite(copyError);
    }
    book.CloseDescriptor();
    Writer sheetFileOut(sheetFile.Fd(), false);
    DeflatedPart sheetOut(sheetFileOut, twoThreads);
    std::optional<XlsxSheet> xlsxSheet;
    std::optional<OdsTable> odsTable;
    ListEditor& editor = xlsx ? static_cast<ListEditor&>(xlsxSheet.emplace(
                                    options, shared.texts, formats.Padding(), sheetOut, err))
                              : odsTable.emplace(options, sheetOut, err);
    editor.SetFreeColumn(
        survey->FreeColumns(options.request.mode == Mode::Details ? std::size(DetailNames) : 1));
    const zip_int64_t sheetIndex = zip_name_locate(in.zip, part.c_str(), 0);
    std::string error;
    const bool parsed =
        sheetIndex >= 0 && editor.Parse(in.zip, static_cast<zip_uint64_t>(sheetIndex), error);
    const bool written = parsed && editor.Finish();
    if (!parsed && !editor.HeaderMissing()) {
        if (editor.WriteFailed()) {
            return cannotWrite(sheetOut.Error());
        }
        err.Write(UnreadablePart(file, part, sheetIndex < 0 ? "pas de partie " + part : error));
        return ExitInputOutput;
    }
    if (odsTable && !odsTable->TableFound()) {
        return NoSuchSheet(options, odsTable->Tables(), err);
    }
    if (odsTable) {
        sheetName = odsTable->TableName();
    }

    if (!editor.HeaderFound()) {
        err.Write(WrappedForConsole("ribkey : feuille « " + sheetName +
                                    " » : " + editor.HeaderError() +
                                    "\nEssayez « ribkey --help » pour en savoir plus.\n"));
        return ExitUsage;
    }
    if (!written) {
        return cannotWrite(sheetOut.Error());
    }
    Archive out;
    out.zip = zip_open(book.Path().c_str(), 0, &openError);
    if (out.zip == nullptr) {
        return cannotWrite(0, ZipReason(openError, errno));
    }
    DeflatedSource deflated;
    deflated.file.open(std::filesystem::u8path(sheetFile.Path()), std::ios::binary);
    deflated.size = sheetOut.Size();
    deflated.compressedSize = sheetOut.CompressedSize();
    deflated.crc = sheetOut.Crc();
    zip_error_init(&deflated.error);
    zip_source_t* source =
        deflated.file ? zip_source_function(out.zip, DeflatedSource::Callback, &deflated) : nullptr;
    const zip_int64_t outIndex = zip_name_locate(out.zip, part.c_str(), 0);
    if (source == nullptr || outIndex < 0 ||
        zip_file_replace(out.zip, static_cast<zip_uint64_t>(outIndex), source, 0) != 0) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        return cannotWrite(0, ZipReason(zip_get_error(out.zip)));
    }
    if (zip_close(out.zip) != 0) {
        return cannotWrite(0, ZipReason(zip_get_error(out.zip)));
    }
    out.zip = nullptr;
    if (!book.Commit(writeError)) {
        return cannotWrite(writeError);
    }
    err.Write(SummaryText(editor.Counted(), options.request.mode));
    return editor.Counted().AllGood() ? ExitAllGood : ExitSomeBad;
}

#endif

} // namespace lists
