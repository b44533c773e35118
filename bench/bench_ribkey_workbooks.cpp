// ribkey on workbooks, end to end: a list of 100,000 suppliers in seven columns, codes as text,
// as an .xlsx written the way Excel writes one (shared strings) and as an .ods, in key and
// check modes, the answers written to a new workbook; beside LibreOffice's own conversion of
// the same workbook to CSV when soffice is there. Each figure is the median of five runs, with
// ribkey's peak memory.
//   bench_ribkey_workbooks CHEMIN_DE_RIBKEY [ROWS]
#include "TextbookKey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

// The defaults stand until Run has filled them in. A status of -1 also means that the program
// didn't exit by itself, for instance because a signal ended it.
struct Timing {
    double seconds = 0;
    long maxResidentKiB = 0;
    int status = -1;
};

// Runs one command to its end and takes the time around the whole life of the process: fork, exec,
// loading, work and exit. The first element is the program, looked up in PATH, so the command
// can't be empty.
Timing Run(const std::vector<std::string>& command) {
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout); // what is printed goes out once, not again from the child
    const pid_t child = ::fork();
    if (child == 0) {
        // Done in the child alone, so the program's own output doesn't mix with the figures that
        // this process prints.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& argument : command) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        // execvp finds the end of the arguments by this null pointer. The other pointers lead into
        // `command`, which nothing changes before the exec.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        // Reached only when execvp fails. _Exit leaves without the parent's exit handlers or
        // stream flushes, which the forked copy would otherwise run a second time; 127 is the
        // shell's status for a command not found, and Measure prints it.
        std::_Exit(127);
    }
    int status = 0;
    // wait4 fills in the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak among the children waited for so far, so a heavy soffice run would hide the
    // later, smaller ones.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The digits stay text, so leading zeros survive: a bank code may be "00417", which a number would
// shorten to 417.
std::string Digits(std::mt19937_64& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) {
        digits += static_cast<char>('0' + random() % 10);
    }
    return digits;
}

// Makes a text fit to stand between XML tags, where "&" and "<" can't appear raw: "A&B" becomes
// "A&amp;B". Quotes are left as they are, so the result isn't for attribute values. Bytes of
// multi-byte UTF-8 characters never equal either sign and pass through unchanged.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    }
    return escaped;
}

// The suppliers' rows, the header first: name, bank code, branch code, account, key, city,
// amount; a wrong key now and then.
std::vector<std::vector<std::string>> Rows(std::size_t count) {
    // The seed is fixed and the draws are reduced with % instead of a library distribution, whose
    // results vary between implementations, so a given row count yields the same draws from one
    // run to the next. Adding or reordering draws changes the rows.
    std::mt19937_64 random(2026);
    std::vector<std::vector<std::string>> rows{
        {"Nom", "Code banque", "Code guichet", "N° de compte", "Clé", "Ville", "Montant"}};
    for (std::size_t i = 0; i < count; ++i) {
        const std::string bank = Digits(random, 5);
        const std::string branch = Digits(random, 5);
        const std::string account = Digits(random, 11);
        // About one row in fifty gets "00", which is always wrong because RIB keys run from 01 to
        // 97.
        const std::string key = random() % 50 == 0 ? "00" : TextbookKey(bank + branch + account);
        rows.push_back({"Fournisseur " + std::to_string(i), bank, branch, account, key, "Paris",
                        std::to_string(random() % 100000) + ".5"});
    }
    return rows;
}

// The last argument, 0, leaves the buffer with the caller: libzip keeps only the pointer and reads
// the bytes when the archive is closed. `bytes` must therefore stay alive and unchanged until
// zip_close, so never pass a temporary.
bool Add(zip_t* zip, const char* name, const std::string& bytes) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    return source != nullptr && zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) >= 0;
}

// Builds the sheet and its string table in one pass, then packs them with the small parts that
// link them: the root relations lead to the workbook, whose rId1 leads to the sheet.
bool WriteXlsx(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
    std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                        "2006/main\"><dimension ref=\"A1:G" +
                        std::to_string(rows.size()) + "\"/><sheetData>";
    std::string strings;
    // Index of the next shared string. Each text cell takes a new one, even for a repeated
    // "Paris": the header uses 0 to 6, the first supplier 7 to 12, the second starts at 13. The
    // index and the entry appended to `strings` must advance together, since a cell finds its text
    // by position alone.
    std::size_t stringCount = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string number = std::to_string(r + 1);
        sheet += "<row r=\"" + number + "\" spans=\"1:7\">";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // Rows count from 1 and columns are single letters, so r = 1, c = 6 gives "G2". This
            // form holds for 26 columns at most.
            const std::string reference = std::string(1, static_cast<char>('A' + c)) + number;
            // Amounts are written as numbers, in a cell without t="s" and outside the string
            // table. The header's "Montant" is in the same column but is text, hence r > 0.
            if (c == 6 && r > 0) {
                sheet += "<c r=\"" + reference + "\"><v>" + rows[r][c] + "</v></c>";
                continue;
            }
            sheet += "<c r=\"" + reference + "\" t=\"s\"><v>" + std::to_string(stringCount++) +
                     "</v></c>";
            strings += "<si><t>" + Escaped(rows[r][c]) + "</t></si>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const std::string shared =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"http://"
        "schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
        strings + "</sst>";
    const std::string workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"http://"
        "schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas."
        "openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"Comptes\" "
        "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string relations =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships xmlns="
        "\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"http://"
        "schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types xmlns=\"http://"
        "schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
        "Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/xl/"
        "workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+"
        "xml\"/><Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>";
    const std::string root =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships xmlns="
        "\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The chain stops at the first failure. zip_close comes last because it does the actual
    // writing, while the strings declared above still exist.
    return zip != nullptr && Add(zip, "[Content_Types].xml", types) &&
           Add(zip, "_rels/.rels", root) && Add(zip, "xl/workbook.xml", workbook) &&
           Add(zip, "xl/_rels/workbook.xml.rels", relations) &&
           Add(zip, "xl/worksheets/sheet1.xml", sheet) &&
           Add(zip, "xl/sharedStrings.xml", shared) && zip_close(zip) == 0;
}

// Unlike the .xlsx, this format holds each text in its own cell, so a single pass over the rows
// gives the whole content.
bool WriteOds(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
    std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Comptes\">"
        "<table:table-column table:number-columns-repeated=\"7\"/>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        content += "<table:table-row>";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // An amount stands twice, as the value in the attribute and as the displayed text in
            // the paragraph. The codes are typed as strings, which keeps their leading zeros.
            content += c == 6 && r > 0 ? "<table:table-cell office:value-type=\"float\" "
                                         "office:value=\"" +
                                             rows[r][c] + "\">"
                                       : "<table:table-cell office:value-type=\"string\">";
            content += "<text:p>" + Escaped(rows[r][c]) + "</text:p></table:table-cell>";
        }
        content += "</table:table-row>";
    }
    content += "</table:table></office:spreadsheet></office:body></office:document-content>";
    static const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest xmlns:manifest=\"urn:"
        "oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" +
        mimetype +
        "\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"/></manifest:manifest>";
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // OpenDocument wants "mimetype" as the first entry, uncompressed, so that a reader can tell
    // the file type from bytes at a fixed place. Adding it first also makes it entry 0, the index
    // that the compression call uses.
    if (zip == nullptr || !Add(zip, "mimetype", mimetype) ||
        zip_set_file_compression(zip, 0, ZIP_CM_STORE, 0) != 0) {
        return false;
    }
    return Add(zip, "content.xml", content) && Add(zip, "META-INF/manifest.xml", manifest) &&
           zip_close(zip) == 0;
}

// The first run isn't counted: it brings the program and its input into the system's file cache,
// so that the timed runs start alike. Memory and exit status come from the last run, not from the
// median one.
void Measure(const char* name, const std::vector<std::string>& command, std::size_t rows) {
    Run(command); // warm
    std::vector<double> times;
    Timing last;
    for (int run = 0; run < 5; ++run) {
        last = Run(command);
        times.push_back(last.seconds);
    }
    // Once sorted, the middle of five times is times[2]; another number of runs needs another
    // index. With 100,000 rows and a median of 0.5 s, the line shows 200,000 rows per second.
    std::sort(times.begin(), times.end());
    std::printf("%-28s %zu lignes : %.3f s, %6.0f lignes par seconde, mémoire maximale %ld Kio, "
                "état de sortie %d\n",
                name, rows, times[2], static_cast<double>(rows) / times[2], last.maxResidentKiB,
                last.status);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage : bench_ribkey_workbooks CHEMIN_DE_RIBKEY [LIGNES]\n", stderr);
        return 2;
    }
    const std::string ribkey = argv[1];
    // The count is of suppliers; the workbooks have one row more, for the header.
    const std::size_t count = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 100'000;
    // The process number in the name keeps benches running at the same time out of each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ribkey-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = [&](const char* name) { return (folder / name).string(); };
    {
        // The rows live in this block alone, so they are already freed when malloc_trim is called;
        // it can give back only freed memory.
        const auto rows = Rows(count);
        if (!WriteXlsx(path("comptes.xlsx"), rows) || !WriteOds(path("comptes.ods"), rows)) {
            std::fputs("bench_ribkey_workbooks : classeurs impossibles à écrire\n", stderr);
            return 1;
        }
    }
    ::malloc_trim(0); // the lists' memory given back, so that the programs started don't count it
    for (const char* format : {"xlsx", "ods"}) {
        // The std::string makes == compare characters; between two plain pointers it would compare
        // addresses.
        const std::string in = path(format == std::string("xlsx") ? "comptes.xlsx" : "comptes.ods");
        const std::string out = path(format == std::string("xlsx") ? "cles.xlsx" : "cles.ods");
        Measure((std::string("ribkey --csv .") + format).c_str(), {ribkey, "--csv", in, "-o", out},
                count);
        Measure((std::string("ribkey --csv --check .") + format).c_str(),
                {ribkey, "--csv", "--check", in, "-o", out}, count);
        // The shell's exit status is 0 only when soffice is found in PATH; otherwise this
        // comparison is skipped and the bench goes on.
        if (::system("command -v soffice >/dev/null 2>&1") == 0) {
            // A profile of its own keeps soffice away from the user's settings and from an
            // instance already open. Measure's uncounted run creates it, so the timed runs don't
            // pay for a first start.
            Measure((std::string("soffice, .") + format + " en CSV").c_str(),
                    {"soffice", "-env:UserInstallation=file://" + path("profil"), "--headless",
                     "--convert-to", "csv", "--outdir", path("csv"), in},
                    count);
        }
    }
    // Takes the workbooks, the answers and the soffice profile away together. The exit states
    // measured are only printed and don't change the bench's own status.
    std::filesystem::remove_all(folder);
    return 0;
}
