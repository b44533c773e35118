// ribkey --csv on .xlsx workbooks: the answers' column written into the same workbook, every
// other byte of it left as it was.
#include "RibkeyRun.h"
#include "TestWorkbook.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using namespace ribkey_test;

class RibkeyWorkbook : public testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("ribkey-classeurs-" + std::to_string(::getpid()));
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
    EXPECT_EQ(outcome.err,
              "ribkey : ligne 3 : Code guichet : 1 caractère au lieu de 5 (des zéros en tête "
              "perdus par le tableur ?)\nribkey : bilan : 2 clés écrites, 1 en erreur\n");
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
          NewCell("H5", "06")}) {
        EXPECT_NE(after.find(cell + "</row>"), std::string::npos) << cell;
    }
    EXPECT_NE(after.find("<dimension ref=\"A1:H5\"/>"), std::string::npos);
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
bool WriteOds(const std::string& path, const std::string& tables) {
    static const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    static const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"/></manifest:manifest>";
    static std::string content;
    content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "office:version=\"1.3\"><office:body><office:spreadsheet>" +
              tables + "</office:spreadsheet></office:body></office:document-content>";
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
    const bool added = add("mimetype", mimetype, true) && add("content.xml", content, false) &&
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

// --details: the six parts in six new cells, after the header's last, in both formats; a row
// to correct gets its answer in the first.
TEST_F(RibkeyWorkbook, DetailsInSixCells) {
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
                         NewCell("H2", "73") + "</row>"),
              std::string::npos)
        << sheet;
    EXPECT_NE(
        sheet.find(NewCell("C3", "à corriger : FR76 3000 4000 0112 3456 7890 173") + "</row>"),
        std::string::npos)
        << sheet;
    EXPECT_NE(sheet.find(">Clé nationale</t></is></c></row>"), std::string::npos) << sheet;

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
                           "<table:table-cell table:number-columns-repeated=\"3\"/>"
                           "</table:table-row>"),
              std::string::npos)
        << content;
    EXPECT_NE(content.find(Cell("Numéro de compte") + Cell("Clé nationale")), std::string::npos)
        << content;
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
            std::filesystem::copy_file(Path("comptes.xlsx"), in,
                                       std::filesystem::copy_options::overwrite_existing);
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

} // namespace
