// ribkey --csv on .xlsx workbooks: the answers' column written into the same workbook, every
// other byte of it left as it was.
#include "RibkeyRun.h"
#include "TestWorkbook.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <tuple>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace ribkey_test;

int ProcessId() {
#ifdef _WIN32
    return ::_getpid();
#else
    return ::getpid();
#endif
}

class RibkeyWorkbook : public testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("ribkey-classeurs-" + std::to_string(ProcessId()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string Path(const std::string& name) const { return (directory_ / name).string(); }

    // The first sheet's XML.
    static std::string Sheet(const std::string& path) {
        for (const auto& [name, bytes] : WorkbookParts(path)) {
            if (name == "xl/worksheets/sheet1.xml") {
                return bytes;
            }
        }
        return {};
    }

    std::filesystem::path directory_;
};

const TestRows& list = SupplierList();

// A file name's extension, with its dot.
std::string ExtensionOfTest(const std::string& name) {
    return name.substr(name.rfind('.'));
}

// The cell ribkey writes, as a text.
std::string NewCell(const std::string& reference, const std::string& text,
                    const std::string& style = "") {
    return "<c r=\"" + reference + "\"" + (style.empty() ? "" : " s=\"" + style + "\"") +
           " t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

TEST_F(RibkeyWorkbook, KeysInANewColumnEverythingElseAsItWas) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    const Outcome outcome = RunRibkey({"--csv", Path("comptes.xlsx"), "-o", Path("cles.xlsx")});
    EXPECT_EQ(outcome.out, "");
    // Roux's key in the file, 07, is not his account's: his key is not written as if it were
    // the correction.
    const std::string roux =
        "à vérifier : clé 07 dans le fichier, 06 pour le compte : le compte ou la clé est faux";
    EXPECT_EQ(outcome.err,
              "ribkey : ligne 3 : Code guichet : 1 caractère au lieu de 5 (des zéros en tête "
              "perdus par le tableur ?)\nribkey : ligne 5 : " +
                  roux + "\nribkey : bilan : 1 clé écrite, 1 à vérifier, 1 en erreur\n");
    EXPECT_EQ(outcome.status, 1);

    const std::string before = Sheet(Path("comptes.xlsx"));
    const std::string after = Sheet(Path("cles.xlsx"));
    // The header's new cell takes the header's bold style, the others none; each goes at the
    // end of its row, as text: "06" stays "06".
    const std::string g1 = "<c r=\"G1\" s=\"";
    const std::size_t at = before.find(g1) + g1.size();
    ASSERT_GT(at, g1.size());
    const std::string style = before.substr(at, before.find('"', at) - at);
    for (const std::string& cell :
         {NewCell("H1", "Clé RIB", style), NewCell("H2", "73"),
          NewCell("H3", "erreur : Code guichet : 1 caractère au lieu de 5 (des zéros en tête "
                        "perdus par le tableur ?)"),
          NewCell("H5", roux)}) {
        EXPECT_NE(after.find(cell + "</row>"), std::string::npos) << cell;
    }
    EXPECT_NE(after.find("<dimension ref=\"A1:H5\"/>"), std::string::npos);
    // Each row's span, a hint of its columns, takes in the new one.
    for (const int row : {1, 2, 3, 5}) {
        EXPECT_NE(after.find("<row r=\"" + std::to_string(row) + "\" spans=\"1:8\">"),
                  std::string::npos)
            << row;
    }
    // Without them, the sheet is byte for byte the one read: formulas, numbers, the blank row.
    std::string undone = after;
    for (std::size_t cell; (cell = undone.find("<c r=\"H")) != std::string::npos;) {
        undone.erase(cell, undone.find("</c>", cell) + 4 - cell);
    }
    for (const auto& [now, was] :
         {std::pair{"A1:H5", "A1:G5"}, std::pair{"spans=\"1:8\"", "spans=\"1:7\""}}) {
        for (std::size_t found; (found = undone.find(now)) != std::string::npos;) {
            undone.replace(found, std::string_view(now).size(), was);
        }
    }
    EXPECT_EQ(undone, before);
    // Every other part, the second sheet and the shared strings among them, unchanged.
    const auto original = WorkbookParts(Path("comptes.xlsx"));
    const auto written = WorkbookParts(Path("cles.xlsx"));
    ASSERT_EQ(original.size(), written.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(written[i].first, original[i].first);
        if (original[i].first != "xl/worksheets/sheet1.xml") {
            EXPECT_EQ(written[i].second, original[i].second) << original[i].first;
        }
    }
}

TEST_F(RibkeyWorkbook, EveryModeAndTheFilesOwnColumn) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    const Outcome checked =
        RunRibkey({"--csv", "--check", Path("comptes.xlsx"), "--sortie", Path("v.xlsx")});
    EXPECT_EQ(checked.status, 1);
    const std::string verification = Sheet(Path("v.xlsx"));
    EXPECT_NE(verification.find(">Vérification<"), std::string::npos);
    EXPECT_NE(verification.find(NewCell("H2", "juste")), std::string::npos);
    EXPECT_NE(verification.find("<c r=\"H5\" t=\"inlineStr\"><is><t>à vérifier : la clé RIB ne "
                                "correspond pas au compte"),
              std::string::npos);

    const Outcome ibans =
        RunRibkey({"--csv", "--iban", Path("comptes.xlsx"), "-o", Path("i.xlsx")});
    EXPECT_NE(Sheet(Path("i.xlsx")).find(NewCell("H2", "FR76 3000 4000 0112 3456 7890 173")),
              std::string::npos);
    EXPECT_NE(ibans.err.find("ribkey : ligne 5 : la clé RIB 07 ne correspond pas au compte"),
              std::string::npos)
        << ibans.err;

    // A title above the header; the file's own "Clé RIB" column: empty cells filled, a key
    // already written kept, and compared.
    const TestRows own = {
        {"Fournisseurs – mars 2024"},
        {},
        {"Code banque", "Code guichet", "Compte", "Clé RIB", "Ville"},
        {"30004", "00001", "12345678901", TestCell(), "Paris"},
        {"30004", "00001", "12345678901", "12", "Lyon"},
        {"20041", "01005", "0500013M026", "06", "Nice"},
    };
    ASSERT_TRUE(WriteTestWorkbook(Path("own.xlsx"), own, 3));
    const Outcome filled = RunRibkey({"--csv", Path("own.xlsx"), "-o", Path("own-cles.xlsx")});
    EXPECT_EQ(filled.err,
              "ribkey : en-tête à la ligne 3 ; les lignes au-dessus restent telles quelles\n"
              "ribkey : ligne 5 : Clé RIB : « 12 » dans le fichier, 73 pour le compte : cellule "
              "laissée telle quelle\nribkey : bilan : 2 clés écrites, 1 en erreur\n");
    const std::string sheet = Sheet(Path("own-cles.xlsx"));
    EXPECT_NE(sheet.find(NewCell("D4", "73") + "<c r=\"E4\""), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("r=\"F"), std::string::npos); // no second column
}

TEST_F(RibkeyWorkbook, WhatCannotBeDone) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    ASSERT_TRUE(WriteTestWorkbook(Path("sans.xlsx"), {{"Nom", "Ville"}, {"Dupont", "Paris"}}));
    {
        std::ofstream broken(Path("casse.xlsx"), std::ios::binary);
        broken << std::string("PK\x03\x04", 4) << std::string(100, 'x');
    }
    const struct {
        std::vector<std::string> arguments;
        std::string err;
        int status;
    } cases[] = {
        {{"--csv", Path("comptes.xlsx")},
         "ribkey : un classeur s'écrit dans un autre classeur : nommez-le avec -o (ribkey --csv "
         "comptes.xlsx -o comptes-cles.xlsx)\n",
         2},
        {{"--csv", Path("comptes.xlsx"), "-o", Path("comptes.xlsx")},
         "ribkey : -o : le classeur écrit doit être un autre fichier que « " +
             Path("comptes.xlsx") + " », qui reste tel quel\n",
         2},
        {{"--csv", Path("comptes.xlsx"), "--feuille=Clients", "-o", Path("x.xlsx")},
         "ribkey : --feuille : pas de feuille « Clients » dans « " + Path("comptes.xlsx") +
             " » ; ses feuilles : « Comptes », « Notes »\n",
         2},
        {{"--csv", Path("comptes.xlsx"), "--feuille=Notes", "-o", Path("x.xlsx")},
         // Cut at spaces for an 80-column console, never inside guillemets.
         "ribkey : feuille « Notes » : colonnes introuvables : il faut « Code banque »,\n"
         "« Code guichet » et « Numéro de compte » (ou --colonnes) ; colonnes de\n"
         "l'en-tête : « Liste tenue par la comptabilité »\n"
         "Essayez « ribkey --help » pour en savoir plus.\n",
         2},
        {{"--csv", Path("sans.xlsx"), "-o", Path("x.xlsx")},
         "ribkey : feuille « Comptes » : colonnes introuvables : il faut « Code\n"
         "banque », « Code guichet » et « Numéro de compte » (ou --colonnes) ; colonnes\n"
         "de l'en-tête : « Nom », « Ville »\nEssayez « ribkey --help » pour en savoir plus.\n",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = RunRibkey(c.arguments);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_FALSE(std::filesystem::exists(Path("x.xlsx"))); // nothing half written
    }
    const Outcome broken = RunRibkey({"--csv", Path("casse.xlsx"), "-o", Path("x.xlsx")});
    EXPECT_TRUE(broken.err.starts_with("ribkey : « " + Path("casse.xlsx") +
                                       " » : archive ZIP illisible : "))
        << broken.err;
    EXPECT_EQ(broken.status, 3);
    // The workbook read is left as it was.
    EXPECT_EQ(Sheet(Path("comptes.xlsx")).find("inlineStr"), std::string::npos);
}

// A sheet whose XML is broken half way: an error, and no workbook left half written.
TEST_F(RibkeyWorkbook, BrokenSheet) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    int error = 0;
    zip_t* zip = zip_open(Path("comptes.xlsx").c_str(), 0, &error);
    ASSERT_NE(zip, nullptr);
    static const char broken[] = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"";
    zip_source_t* source = zip_source_buffer(zip, broken, sizeof broken - 1, 0);
    ASSERT_EQ(zip_file_replace(
                  zip,
                  static_cast<zip_uint64_t>(zip_name_locate(zip, "xl/worksheets/sheet1.xml", 0)),
                  source, 0),
              0);
    ASSERT_EQ(zip_close(zip), 0);
    const Outcome outcome = RunRibkey({"--csv", Path("comptes.xlsx"), "-o", Path("x.xlsx")});
    EXPECT_TRUE(outcome.err.starts_with("ribkey : « " + Path("comptes.xlsx") +
                                        " » : classeur illisible : xl/worksheets/sheet1.xml : "
                                        "XML non valable, ligne 1 : "))
        << outcome.err;
    EXPECT_EQ(outcome.status, 3);
    EXPECT_FALSE(std::filesystem::exists(Path("x.xlsx")));
}

// An .ods as its producers write one: the mimetype first and stored, then content.xml.
// (`stored`: content.xml too, uncompressed; `manifestEntries`: more of the manifest's entries.)
bool WriteOds(const std::string& path, const std::string& tables, bool storeContent = false,
              const std::string& manifestEntries = "", const std::string& styles = "") {
    static const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"/>" +
        manifestEntries + "</manifest:manifest>";
    static std::string content;
    content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
              "office:version=\"1.3\">" +
              styles + "<office:body><office:spreadsheet>" + tables +
              "</office:spreadsheet></office:body></office:document-content>";
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) {
        return false;
    }
    const auto add = [zip](const char* name, const std::string& bytes, bool stored) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
        return index >= 0 &&
               (!stored || zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                                    ZIP_CM_STORE, 0) == 0);
    };
    const bool added = add("mimetype", mimetype, true) &&
                       add("content.xml", content, storeContent) &&
                       add("META-INF/manifest.xml", manifest, false);
    return added && zip_close(zip) == 0;
}

std::string Cell(const std::string& text, const std::string& attributes = "") {
    return "<table:table-cell office:value-type=\"string\"" + attributes + "><text:p>" + text +
           "</text:p></table:table-cell>";
}

std::string Content(const std::string& path) {
    for (const auto& [name, bytes] : WorkbookParts(path)) {
        if (name == "content.xml") {
            return bytes;
        }
    }
    return {};
}

// An .ods table's shapes: the header's last cells a run of empty ones that the new cell splits,
// codes as numbers, two identical rows written as one, a comment and spaces in cells, the
// columns declared, and a second table left alone.
TEST_F(RibkeyWorkbook, OpenDocumentTables) {
    const std::string number = "<table:table-cell office:value-type=\"float\" office:value=\"";
    const std::string tables =
        "<table:table table:name=\"Notes\"><table:table-row>" + Cell("Code banque") +
        "</table:table-row></table:table>"
        "<table:table table:name=\"Fournisseurs\">"
        "<table:table-column table:number-columns-repeated=\"3\"/>"
        "<table:table-column table:number-columns-repeated=\"2\"/>"
        "<table:table-row>" +
        Cell("Code banque", " table:style-name=\"gras\"") + Cell("Code guichet") +
        Cell("N° de compte") +
        "<table:table-cell table:style-name=\"gras\" table:number-columns-repeated=\"3\"/>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\">" +
        number + "30004\"><text:p>30 004</text:p></table:table-cell>" + number +
        "1\"><text:p>1</text:p></table:table-cell>" + Cell("12345678901") +
        "</table:table-row><table:table-row>" + Cell("20041") + Cell("01005") +
        "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>à revoir"
        "</text:p></office:annotation><text:p>0500013<text:s text:c=\"2\"/>M026</text:p>"
        "</table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
    ASSERT_TRUE(WriteOds(Path("comptes.ods"), tables));
    const Outcome outcome = RunRibkey(
        {"--csv", Path("comptes.ods"), "--feuille", "Fournisseurs", "-o", Path("cles.ods")});
    EXPECT_EQ(outcome.err,
              "ribkey : ligne 2 (et la suivante, identique) : Code guichet : 1 caractère "
              "au lieu de 5 (des zéros en tête perdus par le tableur ?)\n"
              "ribkey : bilan : 1 clé écrite, 2 en erreur\n");
    EXPECT_EQ(outcome.status, 1);
    // The content, byte for byte, but for the three cells: the first table, the declared
    // columns (enough already), the blank rows, the comment all as they were.
    std::string expected = Content(Path("comptes.ods"));
    const auto replace = [&expected](const std::string& old, const std::string& now) {
        const std::size_t at = expected.find(old);
        ASSERT_NE(at, std::string::npos) << old;
        expected.replace(at, old.size(), now);
    };
    const std::string gras = " table:style-name=\"gras\"";
    replace(Cell("N° de compte") + "<table:table-cell" + gras +
                " table:number-columns-repeated=\"3\"/>",
            Cell("N° de compte") + Cell("Clé RIB", gras) + "<table:table-cell" + gras +
                " table:number-columns-repeated=\"2\"/>");
    replace(Cell("12345678901") + "</table:table-row>",
            Cell("12345678901") +
                Cell("erreur : Code guichet : 1 caractère au lieu de 5 (des zéros en tête "
                     "perdus par le tableur ?)") +
                "</table:table-row>");
    replace("M026</text:p></table:table-cell></table:table-row>",
            "M026</text:p></table:table-cell>" + Cell("06") + "</table:table-row>");
    EXPECT_EQ(Content(Path("cles.ods")), expected);
    // The mimetype stays first, as readers of the format require.
    EXPECT_EQ(WorkbookParts(Path("cles.ods")).front().first, "mimetype");

    // Without --feuille, the first table, which has no account.
    const Outcome first = RunRibkey({"--csv", Path("comptes.ods"), "-o", Path("x.ods")});
    EXPECT_TRUE(first.err.starts_with("ribkey : feuille « Notes » : colonnes introuvables"))
        << first.err;
    EXPECT_EQ(first.status, 2);
    EXPECT_EQ(RunRibkey({"--csv", Path("comptes.ods"), "--feuille=X", "-o", Path("x.ods")}).err,
              "ribkey : --feuille : pas de feuille « X » dans « " + Path("comptes.ods") +
                  " » ; ses feuilles : « Notes », « Fournisseurs »\n");
    EXPECT_FALSE(std::filesystem::exists(Path("x.ods")));
}

// An .ods table that declares exactly its columns gets one more for the new one; a repeated
// row counts as that many in messages and for --entete.
TEST_F(RibkeyWorkbook, OpenDocumentColumnsAndRepeatedRows) {
    const std::string tables =
        "<table:table table:name=\"T\"><table:table-column "
        "table:number-columns-repeated=\"3\"/><table:table-row>" +
        Cell("Liste") +
        "</table:table-row><table:table-row table:number-rows-repeated=\"3\">"
        "<table:table-cell table:number-columns-repeated=\"3\"/>"
        "</table:table-row><table:table-row>" +
        Cell("Code banque") + Cell("Code guichet") + Cell("Compte") +
        "</table:table-row><table:table-row>" + Cell("30004") + Cell("1") + Cell("12345678901") +
        "</table:table-row></table:table>";
    ASSERT_TRUE(WriteOds(Path("lignes.ods"), tables));
    const std::string errors = "ribkey : ligne 6 : Code guichet : 1 caractère au lieu de 5 (des "
                               "zéros en tête perdus par le tableur ?)\n";
    const Outcome found = RunRibkey({"--csv", Path("lignes.ods"), "-o", Path("a.ods")});
    EXPECT_EQ(found.err, "ribkey : en-tête à la ligne 5 ; les lignes au-dessus restent telles "
                         "quelles\n" +
                             errors);
    const std::string content = Content(Path("a.ods"));
    EXPECT_NE(content.find("<table:table-column table:number-columns-repeated=\"3\"/>"
                           "<table:table-column table:number-columns-repeated=\"1\"/>"),
              std::string::npos)
        << content;
    const Outcome named =
        RunRibkey({"--csv", "--entete=5", Path("lignes.ods"), "-o", Path("b.ods")});
    EXPECT_EQ(named.err, found.err);
    EXPECT_EQ(Content(Path("b.ods")), content);
    // Rows 2 to 4, the repeated one, are no header.
    const Outcome repeated =
        RunRibkey({"--csv", "--entete=4", Path("lignes.ods"), "-o", Path("c.ods")});
    EXPECT_EQ(repeated.status, 2);
    EXPECT_FALSE(std::filesystem::exists(Path("c.ods")));
}

// --details: the six parts, the bank and its BIC in eight new cells, after the header's last,
// in both formats (empty where the country has no list of banks); a row to correct gets its
// answer in the first.
TEST_F(RibkeyWorkbook, DetailsInEightCells) {
    const TestRows rows = {
        {"Nom", "IBAN"},
        {"A", "FR7630004000011234567890173"},
        {"B", "FR7730004000011234567890173"},
    };
    ASSERT_TRUE(WriteTestWorkbook(Path("ibans.xlsx"), rows));
    const Outcome xlsx =
        RunRibkey({"--csv", "--details", Path("ibans.xlsx"), "-o", Path("parts.xlsx")});
    EXPECT_EQ(xlsx.status, 1) << xlsx.err;
    const std::string sheet = Sheet(Path("parts.xlsx"));
    EXPECT_NE(sheet.find(NewCell("C2", "FR") + NewCell("D2", "76") + NewCell("E2", "30004") +
                         NewCell("F2", "00001") + NewCell("G2", "12345678901") +
                         NewCell("H2", "73") + NewCell("I2", "BNP Paribas") +
                         NewCell("J2", "BNPAFRPP") + "</row>"),
              std::string::npos)
        << sheet;
    EXPECT_NE(
        sheet.find(NewCell("C3", "à corriger : FR76 3000 4000 0112 3456 7890 173") + "</row>"),
        std::string::npos)
        << sheet;
    EXPECT_NE(sheet.find(">Banque</t></is></c><c r=\"J1\" s=\"1\" t=\"inlineStr\"><is><t>BIC</t>"
                         "</is></c></row>"),
              std::string::npos)
        << sheet;

    // An .ods whose rows end with a run of empty cells: the run split around the new ones.
    const std::string tables =
        "<table:table table:name=\"Liste\"><table:table-row>" + Cell("IBAN") +
        "<table:table-cell table:number-columns-repeated=\"9\"/></table:table-row>"
        "<table:table-row>" +
        Cell("ES9121000418450200051332") +
        "<table:table-cell table:number-columns-repeated=\"9\"/></table:table-row>"
        "</table:table>";
    ASSERT_TRUE(WriteOds(Path("ibans.ods"), tables));
    const Outcome ods = RunRibkey({"--csv", "--details", Path("ibans.ods"), "-o", Path("p.ods")});
    EXPECT_EQ(ods.status, 0) << ods.err;
    const std::string content = Content(Path("p.ods"));
    EXPECT_NE(content.find(Cell("ES9121000418450200051332") + Cell("ES") + Cell("91") +
                           Cell("2100") + Cell("0418") + Cell("0200051332") + Cell("45") +
                           Cell("") + Cell("") +
                           "<table:table-cell table:number-columns-repeated=\"1\"/>"
                           "</table:table-row>"),
              std::string::npos)
        << content;
    EXPECT_NE(content.find(Cell("Numéro de compte") + Cell("Clé nationale") + Cell("Banque") +
                           Cell("BIC")),
              std::string::npos)
        << content;
}

// A value already in the answers' column is compared by its characters, not its bytes: an
// IBAN written electronic, in lower case, is the grouped answer; another one is said.
TEST_F(RibkeyWorkbook, TheFilesOwnAnswersComparedByTheirCharacters) {
    const TestRows rows = {
        {"Code banque", "Code guichet", "Compte", "IBAN"},
        {"30004", "00001", "12345678901", "FR7630004000011234567890173"},
        {"30004", "00001", "12345678901", "fr76 3000 4000 0112 3456 7890 173"},
        {"30004", "00001", "12345678901", "FR14 2004 1010 0505 0001 3M02 606"},
    };
    ASSERT_TRUE(WriteTestWorkbook(Path("ibans.xlsx"), rows));
    const Outcome outcome =
        RunRibkey({"--csv", "--iban", Path("ibans.xlsx"), "-o", Path("i.xlsx")});
    EXPECT_EQ(outcome.err, "ribkey : ligne 4 : IBAN : « FR14 2004 1010 0505 0001 3M02 606 » dans "
                           "le fichier, FR76 3000 4000 0112 3456 7890 173 pour le compte : "
                           "cellule laissée telle quelle\nribkey : bilan : 2 IBAN écrits, 1 en "
                           "erreur\n");
    EXPECT_EQ(Sheet(Path("i.xlsx")), Sheet(Path("ibans.xlsx"))); // nothing written over
}

// --bic in a workbook: an empty cell of its BIC column filled, a BIC already there compared
// by its first eight characters (the head office's "XXX" is no other BIC) and kept.
TEST_F(RibkeyWorkbook, BicsFilledAndCompared) {
    const TestRows rows = {
        {"Nom", "RIB", "BIC"},
        {"A", "30004000011234567890173", ""},
        {"B", "30002000011234567890157", "BNPAFRPPXXX"},
        {"C", "30002000011234567890157", "crlyfrppxxx"},
    };
    ASSERT_TRUE(WriteTestWorkbook(Path("ribs.xlsx"), rows));
    const Outcome outcome = RunRibkey({"--csv", "--bic", Path("ribs.xlsx"), "-o", Path("b.xlsx")});
    EXPECT_EQ(outcome.err, "ribkey : colonnes vérifiées : « RIB »\n"
                           "ribkey : ligne 3 : BIC : « BNPAFRPPXXX » dans le fichier, CRLYFRPP "
                           "pour le compte : cellule laissée telle quelle\n"
                           "ribkey : bilan : 2 BIC écrits, 1 en erreur\n");
    EXPECT_EQ(outcome.status, 1);
    const std::string sheet = Sheet(Path("b.xlsx"));
    EXPECT_NE(sheet.find(NewCell("C2", "BNPAFRPP")), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find(">CRLYFRPP<"), std::string::npos) << sheet; // nothing written over
}

// A workbook's part replaced by `bytes`.
bool ReplacePart(const std::string& path, const std::string& name, const std::string& bytes) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &error);
    if (zip == nullptr) {
        return false;
    }
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
    const bool replaced =
        index >= 0 && zip_file_replace(zip, static_cast<zip_uint64_t>(index), source, 0) == 0;
    return zip_close(zip) == 0 && replaced;
}

// Sheets mangled every way their XML allows and then some: tags where they do not belong,
// references and repeats out of range, cuts anywhere. ribkey answers each with a workbook or
// an error, never a crash or a hang, and never leaves a workbook behind with an error.
TEST_F(RibkeyWorkbook, MangledSheetsNeverCrash) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    const std::string sheet = Sheet(Path("comptes.xlsx"));
    const std::string odsTable =
        "<table:table table:name=\"T\"><table:table-column/><table:table-row>" +
        Cell("Code banque") + Cell("Code guichet") + Cell("Compte") +
        "</table:table-row><table:table-row table:number-rows-repeated=\"3\">" + Cell("30004") +
        Cell("00001") + Cell("12345678901") + "</table:table-row></table:table>";
    const std::vector<std::string> pieces = {
        "<row r=\"2\">",
        "</row>",
        "<c r=\"XFD1\" t=\"s\"><v>99999999</v></c>",
        "<c r=\"ZZZZZ9\"/>",
        "<c t=\"inlineStr\"><is><t>30004</t></is></c>",
        "<dimension ref=\"A1\"/>",
        "<row spans=\"7:3\"/>",
        "<table:table-row table:number-rows-repeated=\"18446744073709551615\">",
        "<table:table-cell table:number-columns-repeated=\"99999999999\"/>",
        "</table:table-row>",
        "<text:s text:c=\"4000000000\"/>",
        "<office:annotation><text:p>x</text:p></office:annotation>",
        "&amp;",
        "\xC3",
        "<",
    };
    std::mt19937 random(36);
    int written = 0;
    for (int round = 0; round < 120; ++round) {
        const bool ods = round % 2 == 1;
        std::string xml = ods ? odsTable : sheet;
        for (int change = 0; change < 1 + round % 4; ++change) {
            const std::size_t at = random() % (xml.size() + 1);
            // Mostly between two tags, where a well-formed piece keeps the XML well-formed.
            const std::size_t between = xml.find('>', at);
            switch (random() % 5) {
            case 0:
                xml.erase(at, random() % 40);
                break;
            case 1:
                xml.resize(std::max<std::size_t>(at, xml.size() / 2));
                break;
            default:
                xml.insert(between == std::string::npos ? at : between + 1,
                           pieces[random() % pieces.size()]);
            }
        }
        SCOPED_TRACE(testing::PrintToString(xml));
        const std::string in = Path(ods ? "mangled.ods" : "mangled.xlsx");
        const std::string out = Path(ods ? "out.ods" : "out.xlsx");
        if (ods) {
            ASSERT_TRUE(WriteOds(in, xml));
        } else {
            // Removed first: mingw's copy_file does not overwrite.
            std::filesystem::remove(in);
            std::filesystem::copy_file(Path("comptes.xlsx"), in);
            ASSERT_TRUE(ReplacePart(in, "xl/worksheets/sheet1.xml", xml));
        }
        std::filesystem::remove(out);
        const Outcome outcome = RunRibkey({"--csv", "--check", in, "-o", out});
        EXPECT_TRUE(outcome.status >= 0 && outcome.status <= 3) << outcome.status;
        EXPECT_EQ(std::filesystem::exists(out), outcome.status <= 1) << outcome.err;
        if (outcome.status >= 2) {
            EXPECT_TRUE(outcome.err.starts_with("ribkey : ")) << outcome.err;
        }
        written += outcome.status <= 1 ? 1 : 0;
    }
    // Both ways out were taken.
    EXPECT_GT(written, 5);
    EXPECT_LT(written, 110);
}

// Every file in the test's folder, with its bytes.
std::map<std::string, std::string> Folder(const std::filesystem::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (entry.is_directory()) {
            files[entry.path().string()] = "(dossier)";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The archive's bytes with every `placeholder` (a part's name, in its local header and in the
// central directory: `times` 2) replaced by `name`, of the same length: names no ZIP library
// would write, or a stored part's bytes changed behind its CRC.
void RenameRaw(const std::string& path, const std::string& placeholder, const std::string& name,
               int times = 2) {
    ASSERT_EQ(placeholder.size(), name.size());
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    int replaced = 0;
    for (std::size_t at; (at = bytes.find(placeholder)) != std::string::npos; ++replaced) {
        bytes.replace(at, name.size(), name);
    }
    ASSERT_EQ(replaced, times) << placeholder;
    std::ofstream(path, std::ios::binary) << bytes;
}

bool AddPart(const std::string& path, const std::string& name, const std::string& bytes) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &error);
    if (zip == nullptr) {
        return false;
    }
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, 0);
    if (index < 0) {
        zip_source_free(source);
    }
    return zip_close(zip) == 0 && index >= 0;
}

// A run that fails, whatever the reason, leaves the file that bore the output's name exactly
// as it was, and nothing beside it; every reason in French.
TEST_F(RibkeyWorkbook, AFailedRunLeavesTheOutputAsItWas) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    const std::string sheet = Sheet(Path("comptes.xlsx"));
    const auto copy = [&](const std::string& name) {
        std::filesystem::copy_file(Path("comptes.xlsx"), Path(name));
        return Path(name);
    };
    ASSERT_TRUE(WriteTestWorkbook(Path("sans.xlsx"), {{"Nom", "Ville"}, {"Dupont", "Paris"}}));
    std::ofstream(Path("casse.xlsx"), std::ios::binary)
        << std::string("PK\x03\x04", 4) << std::string(100, 'x');
    std::ofstream(Path("vide.xlsx"), std::ios::binary).flush();
    std::filesystem::create_directory(Path("dossier.xlsx"));
    std::ofstream(Path("ancien.xls"), std::ios::binary)
        << "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" << std::string(600, '\0');
    // As Office keeps a workbook with a password: a compound file around the encrypted package.
    std::ofstream(Path("secret.xlsx"), std::ios::binary)
        << "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" << std::string(600, '\0')
        << std::string("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    ASSERT_TRUE(
        ReplacePart(copy("dtd.xlsx"), "xl/worksheets/sheet1.xml",
                    "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>" + sheet));
    ASSERT_TRUE(ReplacePart(copy("coupe.xlsx"), "xl/worksheets/sheet1.xml",
                            sheet.substr(0, sheet.size() / 2)));
    // Two parts of one name (the second the one other programs would show); names that climb
    // out of the archive, or start at its root.
    ASSERT_TRUE(AddPart(copy("double.xlsx"), "xl/worksheets/sheetZ.xml", sheet));
    RenameRaw(Path("double.xlsx"), "xl/worksheets/sheetZ.xml", "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(AddPart(copy("haut.xlsx"), "xl/QQ/evil.xml", "x"));
    RenameRaw(Path("haut.xlsx"), "xl/QQ/evil.xml", "../../evil.xml");
    ASSERT_TRUE(AddPart(copy("racine.xlsx"), "Qevil.xml", "x"));
    RenameRaw(Path("racine.xlsx"), "Qevil.xml", "/evil.xml");
    ASSERT_TRUE(AddPart(copy("windows.xlsx"), "xlQQQQx.xml", "x"));
    RenameRaw(Path("windows.xlsx"), "xlQQQQx.xml", "xl\\..\\x.xml");
    // content.xml stored as it is, one of its bytes then changed: its CRC no longer holds.
    ASSERT_TRUE(WriteOds(Path("crc.ods"),
                         "<table:table table:name=\"T\"><table:table-row>" + Cell("IBAN") +
                             "</table:table-row></table:table>",
                         true));
    RenameRaw(Path("crc.ods"), "<text:p>IBAN</text:p>", "<text:p>IBAM</text:p>", 1);
    ASSERT_TRUE(WriteOds(Path("chiffre.ods"), "", false,
                         "<manifest:file-entry manifest:full-path=\"x.xml\"><manifest:encryption-"
                         "data manifest:checksum-type=\"SHA1/1K\"/></manifest:file-entry>"));

    const std::string climbs = " » : ce n'est pas un classeur qu'un tableur aurait écrit : ";
    const struct {
        std::string input;
        std::string output; // which was there before
        std::vector<std::string> more;
        std::string err; // how the message starts (after "ribkey : ")
        int status;
    } cases[] = {
        {"casse.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("casse.xlsx") + " » : archive ZIP illisible : ",
         3},
        {"crc.ods",
         "verifie.ods",
         {},
         "« " + Path("crc.ods") +
             " » : classeur illisible : content.xml : partie illisible : données abîmées "
             "(somme de contrôle CRC fausse)\n",
         3},
        {"coupe.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("coupe.xlsx") +
             " » : classeur illisible : xl/worksheets/sheet1.xml : XML non valable, ligne ",
         3},
        {"dtd.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("dtd.xlsx") +
             " » : classeur illisible : xl/worksheets/sheet1.xml : une déclaration de type de "
             "document (DOCTYPE), qu'aucun tableur n'écrit : classeur refusé\n",
         3},
        {"double.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("double.xlsx") + climbs +
             "deux parties s'y nomment « xl/worksheets/sheet1.xml » ; classeur refusé\n",
         3},
        {"haut.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("haut.xlsx") + climbs +
             "la partie « ../../evil.xml » sort de l'archive ; classeur refusé\n",
         3},
        {"racine.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("racine.xlsx") + climbs +
             "la partie « /evil.xml » sort de l'archive ; classeur refusé\n",
         3},
        {"windows.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("windows.xlsx") + climbs +
             "la partie « xl\\..\\x.xml » sort de l'archive ; classeur refusé\n",
         3},
        {"chiffre.ods",
         "verifie.ods",
         {},
         "« " + Path("chiffre.ods") +
             " » : classeur chiffré (protégé par un mot de passe) : enregistrez-en une copie "
             "sans mot de passe\n",
         3},
        {"secret.xlsx",
         "verifie.xlsx",
         {},
         "« " + Path("secret.xlsx") +
             " » : classeur chiffré (protégé par un mot de passe) : enregistrez-en une copie "
             "sans mot de passe\n",
         3},
        {"vide.xlsx", "verifie.csv", {}, "l'entrée est vide : pas même une ligne d'en-tête\n", 1},
        {"dossier.xlsx",
         "verifie.csv",
         {},
         "« " + Path("dossier.xlsx") + " » : c'est un dossier\n",
         3},
        {"ancien.xls",
         "verifie.csv",
         {},
         "ce fichier est un classeur Excel 97-2003 (.xls), pas un fichier CSV",
         2},
        {"absent.xlsx",
         "verifie.csv",
         {},
         "« " + Path("absent.xlsx") + " » : fichier ou dossier introuvable\n",
         3},
        {"sans.xlsx", "verifie.xlsx", {}, "feuille « Comptes » : colonnes introuvables", 2},
        {"comptes.xlsx",
         "verifie.xlsx",
         {"--feuille", "Clients"},
         "--feuille : pas de feuille « Clients »",
         2},
    };
    for (const char* output : {"verifie.xlsx", "verifie.ods", "verifie.csv"}) {
        std::ofstream(Path(output), std::ios::binary) << "le fichier d'hier";
    }
    const auto before = Folder(directory_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<std::string> arguments = {"--csv", "--check", Path(c.input), "-o",
                                              Path(c.output)};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const Outcome outcome = RunRibkey(arguments);
        EXPECT_TRUE(outcome.err.starts_with("ribkey : " + c.err)) << outcome.err;
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_TRUE(Folder(directory_) == before); // the output as it was, nothing beside it
    }
    // And a run that goes well replaces it, keeping its permissions (POSIX's: Windows' files
    // have only a read-only flag, which a file to replace does not have).
#ifndef _WIN32
    std::filesystem::permissions(Path("verifie.xlsx"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write);
    EXPECT_EQ(RunRibkey({"--csv", Path("comptes.xlsx"), "-o", Path("verifie.xlsx")}).status, 1);
    EXPECT_NE(Sheet(Path("verifie.xlsx")).find(">Clé RIB<"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(Path("verifie.xlsx")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#else
    EXPECT_EQ(RunRibkey({"--csv", Path("comptes.xlsx"), "-o", Path("verifie.xlsx")}).status, 1);
    EXPECT_NE(Sheet(Path("verifie.xlsx")).find(">Clé RIB<"), std::string::npos);
#endif
    EXPECT_EQ(Folder(directory_).size(), before.size());
}

// The output's name says the format written, or the run is refused: never another format
// under a name that promises one.
TEST_F(RibkeyWorkbook, TheOutputsNameIsItsFormat) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    ASSERT_TRUE(WriteOds(Path("comptes.ods"), "<table:table table:name=\"T\"><table:table-row>" +
                                                  Cell("IBAN") +
                                                  "</table:table-row><table:table-row>" +
                                                  Cell("FR7630004000011234567890173") +
                                                  "</table:table-row></table:table>"));
    std::ofstream(Path("comptes.csv"), std::ios::binary) << "IBAN\nFR7630004000011234567890173\n";
    for (const auto& [input, output, good] :
         {std::tuple{"comptes.xlsx", "x.csv", false}, std::tuple{"comptes.xlsx", "x.ods", false},
          std::tuple{"comptes.xlsx", "x", false}, std::tuple{"comptes.ods", "x.xlsx", false},
          std::tuple{"comptes.csv", "x.xlsx", false}, std::tuple{"comptes.csv", "x.ODS", false},
          std::tuple{"comptes.xlsx", "x.XLSX", true}, std::tuple{"comptes.ods", "x.ods", true},
          std::tuple{"comptes.csv", "x.txt", true}}) {
        SCOPED_TRACE(std::string(input) + " -o " + output);
        std::filesystem::remove(Path(output));
        const Outcome outcome = RunRibkey({"--csv", "--check", Path(input), "-o", Path(output)});
        EXPECT_EQ(std::filesystem::exists(Path(output)), good);
        if (!good) {
            EXPECT_EQ(outcome.status, 2);
            std::string err = outcome.err; // as one line, wherever the console's width cut it
            std::replace(err.begin(), err.end(), '\n', ' ');
            EXPECT_TRUE(err.starts_with("ribkey : -o : « " + Path(output) + " » : ")) << err;
        }
    }
}

// The sheet of an .xlsx, as written by hand: what libxlsxwriter does not write.
std::string XlsxSheet(const std::string& rows, const std::string& before = "",
                      const std::string& after = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
           before + "<sheetData>" + rows + "</sheetData>" + after + "</worksheet>";
}

std::string Row(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// A text cell as spreadsheets write it inline; a formula with its cached value.
std::string Text(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
std::string Formula(const std::string& reference, const std::string& formula,
                    const std::string& cached = "") {
    return "<c r=\"" + reference + "\" t=\"str\"><f>" + formula + "</f><v>" + cached + "</v></c>";
}

// No cell of the user's is written over: a note after the header's last cell pushes the new
// column further; in the answers' own column a note, a formula (even one that shows nothing)
// stays and is said, while ribkey's own earlier answer is replaced.
TEST_F(RibkeyWorkbook, NoCellOfTheUsersIsWrittenOver) {
    ASSERT_TRUE(WriteTestWorkbook(Path("modele.xlsx"), list));
    const auto workbook = [&](const std::string& name, const std::string& sheet) {
        std::filesystem::copy_file(Path("modele.xlsx"), Path(name));
        EXPECT_TRUE(ReplacePart(Path(name), "xl/worksheets/sheet1.xml", sheet));
        return Path(name);
    };
    const std::string header =
        Text("A1", "Code banque") + Text("B1", "Code guichet") + Text("C1", "Numéro de compte");
    const std::string account =
        Text("A2", "30004") + Text("B2", "00001") + Text("C2", "12345678901");
    const std::string notes =
        XlsxSheet(Row(1, header) + Row(2, account + Text("F2", "payé le 12/03")) +
                      Row(3, Text("A3", "20041") + Text("B3", "01005") + Text("C3", "0500013M026") +
                                 Text("H3", "IBAN en attente")),
                  "<dimension ref=\"A1:H3\"/>");
    const Outcome keys = RunRibkey({"--csv", workbook("notes.xlsx", notes), "-o", Path("k.xlsx")});
    EXPECT_EQ(keys.err, "");
    EXPECT_EQ(keys.status, 0);
    std::string written = Sheet(Path("k.xlsx"));
    for (const std::string& cell :
         {Text("F2", "payé le 12/03") + NewCell("I2", "73"),
          Text("H3", "IBAN en attente") + NewCell("I3", "06"), NewCell("I1", "Clé RIB")}) {
        EXPECT_NE(written.find(cell + "</row>"), std::string::npos) << cell << "\n" << written;
    }
    EXPECT_NE(written.find("<dimension ref=\"A1:I3\"/>"), std::string::npos);

    // The columns that rows use, found alike in a sheet as programs write it and in one its
    // first look does not read (another encoding: a parser reads it); a cell in a comment or
    // in a text is none.
    const std::string noted = Row(1, header) + Row(2, account + Text("F2", "note"));
    const std::string hiddenCell = "<!-- <c r=\"Z2\"><v>1</v></c> -->" +
                                   Row(3, Text("A3", "<![CDATA[<c r=\"Y3\"><v>1</v></c>]]>") +
                                              Text("E3", "&lt;c r=\"X3\"/&gt;"));
    std::string latin = XlsxSheet(noted + hiddenCell);
    latin.replace(latin.find("UTF-8"), 5, "ISO-8859-1");
    latin.replace(latin.find("\xC3\xA9"), 2, "\xE9"); // Numéro
    for (const auto& [name, sheet] :
         {std::pair{"utf8.xlsx", XlsxSheet(noted + hiddenCell)}, std::pair{"latin1.xlsx", latin}}) {
        SCOPED_TRACE(name);
        const Outcome run =
            RunRibkey({"--csv", workbook(name, sheet), "-o", Path(std::string("o") + name)});
        EXPECT_EQ(run.status, 1) << run.err; // row 3 has no account
        written = Sheet(Path(std::string("o") + name));
        EXPECT_NE(written.find(Text("F2", "note") + NewCell("G2", "73") + "</row>"),
                  std::string::npos)
            << written;
    }

    // Hidden columns and a merge are no place for answers either.
    const std::string hidden = XlsxSheet(Row(1, header) + Row(2, account),
                                         "<cols><col min=\"4\" max=\"5\" hidden=\"1\"/></cols>");
    EXPECT_EQ(RunRibkey({"--csv", workbook("cachees.xlsx", hidden), "-o", Path("c.xlsx")}).status,
              0);
    EXPECT_NE(Sheet(Path("c.xlsx")).find(NewCell("F2", "73") + "</row>"), std::string::npos)
        << Sheet(Path("c.xlsx"));
    const std::string merged = XlsxSheet(Row(1, header + Text("D1", "Banque")) + Row(2, account),
                                         "", "<mergeCells><mergeCell ref=\"D1:E1\"/></mergeCells>");
    EXPECT_EQ(RunRibkey({"--csv", workbook("fusion.xlsx", merged), "-o", Path("f.xlsx")}).status,
              0);
    EXPECT_NE(Sheet(Path("f.xlsx")).find(NewCell("F2", "73") + "</row>"), std::string::npos)
        << Sheet(Path("f.xlsx"));

    // A row that reaches the sheet's last column leaves no room for answers, which no
    // spreadsheet would open past it: nothing written, and why.
    const std::string full = XlsxSheet(Row(1, header) + Row(2, account + Text("XFD2", "note")));
    const Outcome noRoom =
        RunRibkey({"--csv", workbook("pleine.xlsx", full), "-o", Path("p.xlsx")});
    EXPECT_EQ(noRoom.status, 2);
    EXPECT_EQ(noRoom.err, "ribkey : feuille « Comptes » : aucune colonne libre pour les "
                          "réponses : des\nlignes de la feuille vont jusqu'à sa dernière colonne "
                          "(XFD)\nEssayez « ribkey --help » pour en savoir plus.\n");
    EXPECT_FALSE(std::filesystem::exists(Path("p.xlsx")));

    // The answers' own column.
    const std::string iban = "FR7630004000011234567890173";
    const std::string own = XlsxSheet(
        Row(1, Text("A1", "IBAN") + Text("B1", "Vérification")) +
        Row(2, Text("A2", iban) + Text("B2", "confirmé par téléphone le 12/03 (M. Martin)")) +
        Row(3, Text("A3", iban) + Text("B3", "à vérifier : une réponse d'hier")) +
        Row(4, Text("A4", iban) + Formula("B4", "IF(A4=\"\",\"\",A4)")));
    const Outcome checked =
        RunRibkey({"--csv", "--check", workbook("own.xlsx", own), "-o", Path("v.xlsx")});
    EXPECT_EQ(checked.err,
              "ribkey : colonnes vérifiées : « IBAN »\n"
              "ribkey : ligne 2 : B2 : « confirmé par téléphone le 12/03 (M. Martin) » gardé, la "
              "réponse n'y est pas écrite : juste\n"
              "ribkey : ligne 4 : B4 : une formule gardée, la réponse n'y est pas écrite : "
              "juste\n"
              "ribkey : bilan : 3 justes ; 2 réponses non écrites (cellules gardées)\n");
    EXPECT_EQ(checked.status, 1);
    written = Sheet(Path("v.xlsx"));
    EXPECT_NE(written.find(Text("B2", "confirmé par téléphone le 12/03 (M. Martin)")),
              std::string::npos);
    EXPECT_NE(written.find(NewCell("B3", "juste") + "</row>"), std::string::npos) << written;
    EXPECT_NE(written.find(Formula("B4", "IF(A4=\"\",\"\",A4)") + "</row>"), std::string::npos);
    EXPECT_EQ(written.find("r=\"C"), std::string::npos); // no new column

    // A formula in the file's own "Clé RIB" column, blank as it shows: kept.
    const std::string formula = XlsxSheet(Row(1, header + Text("D1", "Clé RIB")) +
                                          Row(2, account + Formula("D2", "IF(B2=\"\",\"\",B2)")));
    const Outcome key =
        RunRibkey({"--csv", workbook("formule.xlsx", formula), "-o", Path("fk.xlsx")});
    EXPECT_EQ(key.err,
              "ribkey : ligne 2 : D2 : une formule gardée, la réponse n'y est pas écrite : "
              "73\n");
    EXPECT_EQ(key.status, 1);
    EXPECT_NE(Sheet(Path("fk.xlsx")).find(Formula("D2", "IF(B2=\"\",\"\",B2)") + "</row>"),
              std::string::npos);
}

// Units under the header's names are more of the header: said, left as they are, no answer
// beside them.
TEST_F(RibkeyWorkbook, UnitsUnderTheHeader) {
    ASSERT_TRUE(WriteTestWorkbook(Path("modele.xlsx"), list));
    std::filesystem::copy_file(Path("modele.xlsx"), Path("unites.xlsx"));
    const std::string units =
        Text("A2", "(5 chiffres)") + Text("B2", "(5 chiffres)") + Text("C2", "(11 caractères)");
    ASSERT_TRUE(ReplacePart(
        Path("unites.xlsx"), "xl/worksheets/sheet1.xml",
        XlsxSheet(Row(1, Text("A1", "Code banque") + Text("B1", "Code guichet") +
                             Text("C1", "Numéro de compte")) +
                  Row(2, units) +
                  Row(3, Text("A3", "30004") + Text("B3", "00001") + Text("C3", "12345678901")))));
    const Outcome outcome = RunRibkey({"--csv", Path("unites.xlsx"), "-o", Path("u.xlsx")});
    EXPECT_EQ(outcome.err, "ribkey : ligne 2 : juste sous l'en-tête, sans nombre de trois "
                           "chiffres : lue comme une ligne de l'en-tête (des unités ?), laissée "
                           "telle quelle\n");
    EXPECT_EQ(outcome.status, 0);
    const std::string written = Sheet(Path("u.xlsx"));
    EXPECT_NE(written.find("<row r=\"2\">" + units + "</row>"), std::string::npos) << written;
    EXPECT_NE(written.find(NewCell("D3", "73") + "</row>"), std::string::npos) << written;
}

// A sheet of many megabytes, deflated on a second thread while it is read: the same
// workbook as on one thread, whole and with its checksums; a disk that refuses it midway
// stops the run, on either.
TEST_F(RibkeyWorkbook, ALargeSheetOnOneThreadOrTwo) {
    ASSERT_TRUE(WriteTestWorkbook(Path("modele.xlsx"), list));
    std::string rows = Row(1, Text("A1", "Code banque") + Text("B1", "Code guichet") +
                                  Text("C1", "Numéro de compte") + Text("D1", "Nom"));
    for (int row = 2; row <= 40'000; ++row) {
        const std::string n = std::to_string(row);
        rows += Row(row, Text("A" + n, "30004") + Text("B" + n, "00001") +
                             Text("C" + n, "12345678901") + Text("D" + n, "Fournisseur " + n));
    }
    const std::string sheet = XlsxSheet(rows);
    ASSERT_GT(sheet.size(), std::size_t{8} << 20);
    std::filesystem::copy_file(Path("modele.xlsx"), Path("grande.xlsx"));
    ASSERT_TRUE(ReplacePart(Path("grande.xlsx"), "xl/worksheets/sheet1.xml", sheet));

    const Outcome two = RunRibkey({"--csv", Path("grande.xlsx"), "-o", Path("deux.xlsx")});
    EXPECT_EQ(two.err, "");
    EXPECT_EQ(two.status, 0);
    const Outcome one = RunRibkey({"-j", "1", "--csv", Path("grande.xlsx"), "-o", Path("un.xlsx")});
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(one.status, 0);
    const auto parts = WorkbookParts(Path("deux.xlsx"));
    ASSERT_FALSE(parts.empty()); // every part read whole, its checksum right
    EXPECT_EQ(parts, WorkbookParts(Path("un.xlsx")));
    const std::string written = Sheet(Path("deux.xlsx"));
    EXPECT_NE(written.find(Text("D40000", "Fournisseur 40000") + NewCell("E40000", "73") +
                           "</row></sheetData>"),
              std::string::npos);

#ifdef __linux__
    std::filesystem::create_symlink("/dev/full", Path("plein.xlsx"));
    for (const char* threads : {"1", "2"}) {
        const Outcome full =
            RunRibkey({"-j", threads, "--csv", Path("grande.xlsx"), "-o", Path("plein.xlsx")});
        EXPECT_EQ(full.status, 3) << threads;
        EXPECT_EQ(full.err, "ribkey : « " + Path("plein.xlsx") +
                                " » : écriture impossible : plus de place sur le disque\n");
    }
#endif
}

// The same in an .ods: a note after the header's last cell, a comment alone in the answers'
// column, a hidden column and a merged cell, runs of empty cells around them.
TEST_F(RibkeyWorkbook, NoCellOfTheUsersIsWrittenOverInOpenDocument) {
    const std::string header = Cell("Code banque") + Cell("Code guichet") + Cell("Compte");
    const std::string account = Cell("30004") + Cell("00001") + Cell("12345678901");
    const std::string empties = "<table:table-cell table:number-columns-repeated=\"20\"/>";
    const std::string tables =
        "<table:table table:name=\"T\">"
        "<table:table-column table:number-columns-repeated=\"5\"/>"
        "<table:table-column table:visibility=\"collapse\"/>"
        "<table:table-column table:number-columns-repeated=\"20\"/>"
        "<table:table-row>" +
        header + empties +
        "</table:table-row>"
        "<table:table-row>" +
        account + "<table:table-cell/>" + Cell("payé le 12/03") + empties +
        "</table:table-row>"
        "<table:table-row>" +
        account +
        "<table:table-cell table:number-columns-spanned=\"2\"/><table:covered-table-cell/>" +
        empties + "</table:table-row></table:table>";
    ASSERT_TRUE(WriteOds(Path("notes.ods"), tables));
    const Outcome keys = RunRibkey({"--csv", Path("notes.ods"), "-o", Path("k.ods")});
    EXPECT_EQ(keys.err, "");
    EXPECT_EQ(keys.status, 0);
    // Column E holds the note, F is hidden: the keys go to G.
    const std::string content = Content(Path("k.ods"));
    EXPECT_NE(content.find(Cell("payé le 12/03") +
                           "<table:table-cell table:number-columns-repeated=\"1\"/>" + Cell("73") +
                           "<table:table-cell table:number-columns-repeated=\"18\"/>"),
              std::string::npos)
        << content;

    const std::string own =
        "<table:table table:name=\"T\"><table:table-row>" + header + Cell("Clé RIB") +
        Cell("Vérification") + "</table:table-row><table:table-row>" + account + Cell("73") +
        "<table:table-cell><office:annotation><text:p>à rappeler</text:p></office:annotation>"
        "</table:table-cell></table:table-row><table:table-row>" +
        account + Cell("73") +
        "<table:table-cell table:formula=\"of:=[.A3]\" office:value-type=\"string\" "
        "office:string-value=\"\"/></table:table-row></table:table>";
    ASSERT_TRUE(WriteOds(Path("own.ods"), own));
    const Outcome checked = RunRibkey({"--csv", "--check", Path("own.ods"), "-o", Path("v.ods")});
    EXPECT_EQ(
        checked.err,
        "ribkey : colonnes vérifiées : « Code banque », « Code guichet », « Compte », « Clé "
        "RIB »\nribkey : ligne 2 : E2 : un commentaire gardé, la réponse n'y est pas écrite : "
        "juste\nribkey : ligne 3 : E3 : une formule gardée, la réponse n'y est pas écrite "
        ": juste\nribkey : bilan : 2 justes ; 2 réponses non écrites (cellules gardées)\n");
    EXPECT_EQ(Content(Path("v.ods")), Content(Path("own.ods")));
}

// Codes kept as numbers read as the spreadsheet shows them: through a number format of zeros
// ("00000" shows 1 as 00001), integers written with an exponent as the integers they are; a
// number without such a format keeps its lost zeros' message. The same list as CSV, as
// LibreOffice writes it, gets the same answers.
TEST_F(RibkeyWorkbook, NumbersAsTheSpreadsheetShowsThem) {
    ASSERT_TRUE(WriteTestWorkbook(Path("modele.xlsx"), list));
    const std::string styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas."
        "openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"2\">"
        "<numFmt numFmtId=\"164\" formatCode=\"00000\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"00000000000;[Red]-00000000000\"/></numFmts>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs><cellXfs count=\"4\">"
        "<xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"165\" applyNumberFormat=\"1\"/><xf numFmtId=\"1\"/></cellXfs>"
        "</styleSheet>";
    const auto number = [](const std::string& reference, const std::string& value, int style) {
        return "<c r=\"" + reference + "\" s=\"" + std::to_string(style) + "\"><v>" + value +
               "</v></c>";
    };
    const std::string sheet = XlsxSheet(
        Row(1, Text("A1", "Code banque") + Text("B1", "Code guichet") + Text("C1", "Compte")) +
        Row(2, number("A2", "30004", 1) + number("B2", "1", 1) + number("C2", "12345678901", 2)) +
        Row(3, number("A3", "3.0004E4", 0) + number("B3", "1", 1) + Text("C3", "12345678901")) +
        Row(4, number("A4", "20041", 3) + number("B4", "1005", 1) + number("C4", "500013", 2)) +
        Row(5, number("A5", "30004", 0) + number("B5", "1", 3) + Text("C5", "12345678901")));
    std::filesystem::copy_file(Path("modele.xlsx"), Path("nombres.xlsx"));
    ASSERT_TRUE(ReplacePart(Path("nombres.xlsx"), "xl/worksheets/sheet1.xml", sheet));
    ASSERT_TRUE(ReplacePart(Path("nombres.xlsx"), "xl/styles.xml", styles));
    const Outcome outcome = RunRibkey({"--csv", Path("nombres.xlsx"), "-o", Path("n.xlsx")});
    EXPECT_EQ(outcome.err, "ribkey : ligne 5 : Code guichet : 1 caractère au lieu de 5 (des zéros "
                           "en tête perdus par le tableur ?)\nribkey : bilan : 3 clés écrites, 1 "
                           "en erreur\n");
    const std::string written = Sheet(Path("n.xlsx"));
    for (const std::string& cell :
         {NewCell("D2", "73"), NewCell("D3", "73"), NewCell("D4", "13")}) {
        EXPECT_NE(written.find(cell + "</row>"), std::string::npos) << cell << "\n" << written;
    }

    // An .ods keeps what it shows beside the number: the digits alone are read as shown.
    const std::string numberCell = "<table:table-cell office:value-type=\"float\" office:value=\"";
    ASSERT_TRUE(WriteOds(Path("nombres.ods"),
                         "<table:table table:name=\"T\"><table:table-row>" + Cell("Code banque") +
                             Cell("Code guichet") + Cell("Compte") +
                             "</table:table-row><table:table-row>" + numberCell +
                             "30004\"><text:p>30004</text:p></table:table-cell>" + numberCell +
                             "1\"><text:p>00001</text:p></table:table-cell>" + Cell("12345678901") +
                             "</table:table-row><table:table-row>" + numberCell +
                             "3.0004E4\"><text:p>30 004</text:p></table:table-cell>" + numberCell +
                             "1\"><text:p>1,00</text:p></table:table-cell>" + Cell("12345678901") +
                             "</table:table-row></table:table>"));
    const Outcome ods = RunRibkey({"--csv", Path("nombres.ods"), "-o", Path("n.ods")});
    EXPECT_EQ(ods.err, "ribkey : ligne 3 : Code guichet : 1 caractère au lieu de 5 (des zéros "
                       "en tête perdus par le tableur ?)\nribkey : bilan : 1 clé écrite, 1 en "
                       "erreur\n");
    EXPECT_NE(Content(Path("n.ods")).find(Cell("12345678901") + Cell("73") + "</table:table-row>"),
              std::string::npos);
}

// A logical value where an identifier should be is named as the spreadsheet shows it, as its
// CSV would: not read as the number 1.
TEST_F(RibkeyWorkbook, LogicalValuesAsShown) {
    ASSERT_TRUE(WriteTestWorkbook(Path("modele.xlsx"), list));
    std::filesystem::copy_file(Path("modele.xlsx"), Path("vrai.xlsx"));
    ASSERT_TRUE(ReplacePart(Path("vrai.xlsx"), "xl/worksheets/sheet1.xml",
                            XlsxSheet(Row(1, Text("A1", "IBAN") + Text("B1", "BIC")) +
                                      Row(2, Text("A2", "FR7630004000011234567890173") +
                                                 "<c r=\"B2\" t=\"b\"><v>1</v></c>"))));
    ASSERT_TRUE(WriteOds(Path("vrai.ods"),
                         "<table:table table:name=\"T\"><table:table-row>" + Cell("IBAN") +
                             Cell("BIC") + "</table:table-row><table:table-row>" +
                             Cell("FR7630004000011234567890173") +
                             "<table:table-cell office:value-type=\"boolean\" "
                             "office:boolean-value=\"false\"><text:p>FAUX</text:p>"
                             "</table:table-cell></table:table-row></table:table>"));
    for (const char* name : {"vrai.xlsx", "vrai.ods"}) {
        SCOPED_TRACE(name);
        const std::string output = std::string("v") + ExtensionOfTest(name);
        const Outcome outcome = RunRibkey({"--csv", "--check", Path(name), "-o", Path(output)});
        EXPECT_EQ(outcome.err, "ribkey : colonnes vérifiées : « IBAN » ; « BIC »\nribkey : ligne "
                               "2 : BIC : 4 caractères au lieu de 8 ou 11\n");
    }
}

// Without --feuille, the first sheet that shows: a hidden one before it is passed over, and
// ribkey says which it read.
TEST_F(RibkeyWorkbook, TheFirstVisibleSheet) {
    ASSERT_TRUE(WriteTestWorkbook(Path("comptes.xlsx"), list));
    const std::string sheets =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"http://"
        "schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas."
        "openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"Notes\" "
        "sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/><sheet name=\"Comptes\" sheetId=\"1\" "
        "r:id=\"rId1\"/></sheets></workbook>";
    ASSERT_TRUE(ReplacePart(Path("comptes.xlsx"), "xl/workbook.xml", sheets));
    const Outcome outcome = RunRibkey({"--csv", Path("comptes.xlsx"), "-o", Path("c.xlsx")});
    EXPECT_TRUE(outcome.err.starts_with(
        "ribkey : feuille « Comptes » lue, la première visible (masquée : « Notes »)\n"))
        << outcome.err;
    EXPECT_NE(Sheet(Path("c.xlsx")).find(">Clé RIB<"), std::string::npos);

    const std::string styles =
        "<office:automatic-styles><style:style style:name=\"ta2\" style:family=\"table\">"
        "<style:table-properties table:display=\"false\"/></style:style>"
        "</office:automatic-styles>";
    const std::string table = "<table:table table:name=\"Liste\"><table:table-row>" + Cell("IBAN") +
                              "</table:table-row><table:table-row>" +
                              Cell("FR7630004000011234567890173") +
                              "</table:table-row></table:table>";
    ASSERT_TRUE(WriteOds(Path("cachee.ods"),
                         "<table:table table:name=\"Brouillon\" table:style-name=\"ta2\">"
                         "<table:table-row>" +
                             Cell("Code banque") + "</table:table-row></table:table>" + table,
                         false, "", styles));
    const Outcome ods = RunRibkey({"--csv", "--check", Path("cachee.ods"), "-o", Path("c.ods")});
    EXPECT_EQ(ods.err,
              "ribkey : feuille « Liste » lue, la première visible (masquée : « Brouillon »)\n"
              "ribkey : colonnes vérifiées : « IBAN »\n");
    EXPECT_EQ(ods.status, 0);
}

// A sheet's autofilter takes in the new column, so that the answers can be filtered too.
TEST_F(RibkeyWorkbook, TheAutofilterTakesInTheAnswers) {
    ASSERT_TRUE(WriteTestWorkbook(Path("modele.xlsx"), list));
    std::filesystem::copy_file(Path("modele.xlsx"), Path("filtre.xlsx"));
    ASSERT_TRUE(ReplacePart(
        Path("filtre.xlsx"), "xl/worksheets/sheet1.xml",
        XlsxSheet(Row(1, Text("A1", "IBAN") + Text("B1", "Nom")) +
                      Row(2, Text("A2", "FR7630004000011234567890173") + Text("B2", "Dupont")),
                  "", "<autoFilter ref=\"A1:B2\"/>")));
    EXPECT_EQ(RunRibkey({"--csv", "--check", Path("filtre.xlsx"), "-o", Path("f.xlsx")}).status, 0);
    EXPECT_NE(Sheet(Path("f.xlsx")).find("<autoFilter ref=\"A1:C2\"/>"), std::string::npos)
        << Sheet(Path("f.xlsx"));

    ASSERT_TRUE(WriteOds(Path("filtre.ods"),
                         "<table:table table:name=\"Liste\"><table:table-row>" + Cell("IBAN") +
                             Cell("Nom") + "</table:table-row><table:table-row>" +
                             Cell("FR7630004000011234567890173") + Cell("Dupont") +
                             "</table:table-row></table:table><table:database-ranges>"
                             "<table:database-range table:name=\"__Anonymous_Sheet_DB__0\" "
                             "table:target-range-address=\"Liste.A1:Liste.B2\" "
                             "table:display-filter-buttons=\"true\"/></table:database-ranges>"));
    EXPECT_EQ(RunRibkey({"--csv", "--check", Path("filtre.ods"), "-o", Path("f.ods")}).status, 0);
    EXPECT_NE(Content(Path("f.ods")).find("table:target-range-address=\"Liste.A1:Liste.C2\""),
              std::string::npos)
        << Content(Path("f.ods"));
}

// A part's bytes made as libzip asks for them, never held whole: `head`, `count` spaces,
// `tail`.
struct Spaced {
    std::string head;
    std::uint64_t count = 0;
    std::string tail;
    std::uint64_t at = 0;
    zip_error_t error{};

    [[nodiscard]] std::uint64_t Size() const { return head.size() + count + tail.size(); }
    static zip_int64_t Source(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command) {
        Spaced& part = *static_cast<Spaced*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            part.at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* out = static_cast<char*>(data);
            zip_uint64_t done = 0;
            for (; done < length && part.at < part.Size(); ++done, ++part.at) {
                out[done] = part.at < part.head.size() ? part.head[part.at]
                            : part.at < part.head.size() + part.count
                                ? ' '
                                : part.tail[part.at - part.head.size() - part.count];
            }
            return static_cast<zip_int64_t>(done);
        }
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = part.Size();
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&part.error, data, length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

// Parts that inflate far beyond what any list holds, 300 MB of spaces in a few hundred
// kilobytes: between two rows of the sheet, inside a shared string. ribkey refuses them as
// soon as they pass what it holds, in a process whose peak memory is measured.
#ifndef _WIN32 // a child process's peak memory, as POSIX gives it
TEST_F(RibkeyWorkbook, InflatedPartsInBoundedMemory) {
    constexpr std::uint64_t Spaces = std::uint64_t{300} << 20;
    ASSERT_TRUE(WriteTestWorkbook(Path("modele.xlsx"), list));
    const std::string sheet = Sheet(Path("modele.xlsx"));
    const std::size_t secondRow = sheet.find("<row r=\"2\"");
    const struct {
        const char* name;
        const char* part;
        Spaced bytes;
        const char* error;
    } bombs[] = {
        {"lignes.xlsx",
         "xl/worksheets/sheet1.xml",
         {sheet.substr(0, secondRow), Spaces, sheet.substr(secondRow)},
         "une ligne, ou ce qui la précède, occupe plus de 64 Mio : classeur refusé"},
        {"texte.xlsx",
         "xl/sharedStrings.xml",
         {"<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>",
          Spaces, "</t></si></sst>"},
         "une cellule de plus de 32 767 caractères, plus qu'un tableur n'en permet : classeur "
         "refusé"},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        std::filesystem::copy_file(Path("modele.xlsx"), Path(bomb.name));
        Spaced bytes = bomb.bytes;
        int error = 0;
        zip_t* zip = zip_open(Path(bomb.name).c_str(), 0, &error);
        ASSERT_NE(zip, nullptr);
        zip_source_t* source = zip_source_function(zip, Spaced::Source, &bytes);
        ASSERT_EQ(zip_file_replace(zip,
                                   static_cast<zip_uint64_t>(zip_name_locate(zip, bomb.part, 0)),
                                   source, 0),
                  0);
        ASSERT_EQ(zip_close(zip), 0);
        EXPECT_LT(std::filesystem::file_size(Path(bomb.name)), std::uintmax_t{4} << 20);

        // ribkey in a child process of its own, its answer and peak memory read back.
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            const std::string out = Path(std::string("x") + bomb.name);
            const char* argv[] = {"ribkey", "--csv",     "--check", nullptr,
                                  "-o",     out.c_str(), nullptr};
            const std::string in = Path(bomb.name);
            argv[3] = in.c_str();
            const int status = ribkey::Run(6, argv, 0, ::open("/dev/null", O_WRONLY), ends[1]);
            ::_exit(status);
        }
        ::close(ends[1]);
        std::string err;
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            err.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(ends[0]);
        int status = 0;
        struct rusage usage {};
        ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
        EXPECT_NE(err.find(bomb.error), std::string::npos) << err;
        // A generous bound (AddressSanitizer keeps freed memory a while, and shadows it: 140
        // MB plain, 410 under it), far below what holding the part takes (1.8 GB).
        EXPECT_LT(usage.ru_maxrss, 1024 * 1024) << "Kio";
        EXPECT_FALSE(std::filesystem::exists(Path(std::string("x") + bomb.name)));
    }
}
#endif

// Parts that would inflate beyond any list: a cell longer than spreadsheets allow is refused
// as soon as it is, without holding the rest.
TEST_F(RibkeyWorkbook, OverlongCellsAreRefused) {
    const std::string tables = "<table:table table:name=\"T\"><table:table-row>" + Cell("IBAN") +
                               "</table:table-row><table:table-row><table:table-cell><text:p>" +
                               std::string(40000, 'x') + std::string(100000, 'y') +
                               "</text:p></table:table-cell></table:table-row></table:table>";
    ASSERT_TRUE(WriteOds(Path("long.ods"), tables));
    std::string spaces;
    for (int i = 0; i < 200; ++i) {
        spaces += "<text:s text:c=\"1024\"/>"; // 200 × 1024 spaces from 5 KB
    }
    ASSERT_TRUE(WriteOds(Path("espaces.ods"),
                         "<table:table table:name=\"T\"><table:table-row>" + Cell("IBAN") +
                             "</table:table-row><table:table-row><table:table-cell><text:p>" +
                             spaces +
                             "</text:p></table:table-cell></table:table-row>"
                             "</table:table>"));
    for (const char* name : {"long.ods", "espaces.ods"}) {
        SCOPED_TRACE(name);
        const Outcome outcome = RunRibkey({"--csv", "--check", Path(name), "-o", Path("x.ods")});
        EXPECT_EQ(outcome.err, "ribkey : colonnes vérifiées : « IBAN »\nribkey : « " + Path(name) +
                                   " » : classeur illisible : content.xml : une cellule de plus "
                                   "de 32 767 caractères, plus qu'un tableur n'en permet : "
                                   "classeur refusé\n");
        EXPECT_EQ(outcome.status, 3);
        EXPECT_FALSE(std::filesystem::exists(Path("x.ods")));
    }
}

} // namespace
