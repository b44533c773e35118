// ribkey --csv: spreadsheets' CSV files, each row given back byte for byte with its answer.
#include "CsvColumns.h"
#include "RibkeyRun.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ribkey_test;

// A list as French spreadsheets write it: ';', CRLF, quotes around a separator, doubled quotes,
// a line break in a field, a bad account, a blank row, a row cut short, and a last row with no line
// end.
const std::string spreadsheet = "Nom;Code banque;Code guichet;N° de compte;Clé;Montant\r\n"
                                "\"Dupont; Jean\";30004;00001;12345678901;73;\"1 234,56\"\r\n"
                                "\"L'\"\"Atelier\"\"\";20041;01005;0500013M026;06;12\r\n"
                                "\"Martin\r\nPaul\";30004;00001;12345678901;73;3\r\n"
                                "Durand;30004;00001;1234567890/;00;4\r\n"
                                ";;;;;\r\n"
                                "Petit;30004;00001\r\n"
                                "Roux;30004;00001;12345678901;12;5";

const std::string badRowErrors =
    "ribkey : ligne 5 : N° de compte, position 11 : caractère « / » non permis\n"
    "ribkey : ligne 7 : 3 champs au lieu de 6 (ceux de l'en-tête) : ligne laissée telle quelle\n";

// The spreadsheet's rows with a field added to each (none to the short row).
std::string WithColumn(const std::vector<std::string>& added) {
    const std::vector<std::string> rows = {
        "Nom;Code banque;Code guichet;N° de compte;Clé;Montant",
        "\"Dupont; Jean\";30004;00001;12345678901;73;\"1 234,56\"",
        "\"L'\"\"Atelier\"\"\";20041;01005;0500013M026;06;12",
        "\"Martin\r\nPaul\";30004;00001;12345678901;73;3",
        "Durand;30004;00001;1234567890/;00;4",
        ";;;;;",
        "Petit;30004;00001",
        "Roux;30004;00001;12345678901;12;5"};
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += rows[i] + (i == 6 ? "" : ";" + added[i < 6 ? i : i - 1]);
        text += i + 1 < rows.size() ? "\r\n" : "";
    }
    return text;
}

const std::string durandError = "erreur : N° de compte, position 11 : caractère « / » non permis";

// Roux's key, 12, is not his account's: no IBAN is built over it.
const std::string rouxKey =
    "la clé RIB 12 ne correspond pas au compte : pas d'IBAN sans la bonne clé";

TEST(RibkeyCsv, AddsTheAnswerColumnInEveryMode) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> added;
        std::string err = badRowErrors;
    } modes[] = {
        {{"--csv"}, {"Clé RIB", "=\"73\"", "=\"06\"", "=\"73\"", durandError, "", "=\"73\""}},
        {{"--tableur", "--iban"},
         {"IBAN", "FR76 3000 4000 0112 3456 7890 173", "FR14 2004 1010 0505 0001 3M02 606",
          "FR76 3000 4000 0112 3456 7890 173", durandError, "", "erreur : " + rouxKey},
         badRowErrors + "ribkey : ligne 8 : " + rouxKey + "\n"},
        {{"--csv", "--iban", "--electronique"},
         {"IBAN", "FR7630004000011234567890173", "FR1420041010050500013M02606",
          "FR7630004000011234567890173", durandError, "", "erreur : " + rouxKey},
         badRowErrors + "ribkey : ligne 8 : " + rouxKey + "\n"},
        {{"--csv", "--check"},
         {"Vérification", "juste", "juste", "juste", durandError, "",
          "à vérifier : la clé RIB ne correspond pas au compte : l'erreur peut être dans le "
          "compte comme dans la clé"}},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.arguments[0] + " " +
                     (mode.arguments.size() > 1 ? mode.arguments[1] : ""));
        const Outcome outcome = RunRibkey(mode.arguments, spreadsheet);
        EXPECT_EQ(outcome.out, WithColumn(mode.added));
        EXPECT_EQ(outcome.err, mode.err);
        EXPECT_EQ(outcome.status, 1);
    }
}

TEST(RibkeyCsv, AllGoodRowsGiveStatusZero) {
    const Outcome outcome = RunRibkey({"--csv"}, "Code banque;Code guichet;Numéro de compte\n"
                                                 "30004;00001;12345678901\n"
                                                 "\n"
                                                 "20041;01005;0500013m026\n");
    EXPECT_EQ(outcome.out, "Code banque;Code guichet;Numéro de compte;Clé RIB\n"
                           "30004;00001;12345678901;=\"73\"\n"
                           "\n"
                           "20041;01005;0500013m026;=\"06\"\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
}

// The separator is the header's; a field of ours that holds it, or quotes, is quoted.
TEST(RibkeyCsv, SeparatorFromTheHeader) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
    } cases[] = {
        {"commas",
         {"--csv", "--check"},
         "Nom,IBAN\n\"Dupont, Jean\",DE89 3704 0044 0532 0130 00\nX,DE89 3704 0044 0532 0130 0/\n",
         "Nom,IBAN,Vérification\n\"Dupont, Jean\",DE89 3704 0044 0532 0130 00,juste\n"
         "X,DE89 3704 0044 0532 0130 0/,\"erreur, position 27 : caractère « / » non permis\"\n"},
        {"tabs",
         {"--csv"},
         "Code banque\tCode guichet\tCompte\tNote\n30004\t00001\t12345678901\t\"a\tb\"\n",
         "Code banque\tCode guichet\tCompte\tNote\tClé RIB\n"
         "30004\t00001\t12345678901\t\"a\tb\"\t=\"73\"\n"},
        {"semicolons win a tie",
         {"--csv", "--check"},
         "RIB;Nom, prénom\n30004000011234567890173;\"Dupont, Jean\"\n",
         "RIB;Nom, prénom;Vérification\n30004000011234567890173;\"Dupont, Jean\";juste\n"},
        {"one column",
         {"--csv", "--check"},
         "BIC\nBNPAFRPP\nBNPAFRP\n",
         "BIC;Vérification\nBNPAFRPP;juste\nBNPAFRP;erreur : BIC : 7 caractères au lieu de 8 ou "
         "11\n"},
        {"a quote in our field",
         {"--csv", "--check"},
         "IBAN\n\"FR76 3000 4000 0112 3456 7890 1\"\"3\"\n",
         "IBAN;Vérification\n\"FR76 3000 4000 0112 3456 7890 1\"\"3\";"
         "\"erreur, position 32 : caractère « \"\" » non permis\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunRibkey(c.arguments, c.input).out, c.out);
    }
}

// What cannot be an account gets its error in its row, never a wrong answer.
TEST(RibkeyCsv, BadFieldsNamed) {
    const std::string header = "Code banque;Code guichet;Numéro de compte\n";
    const struct {
        std::string row;
        std::string added;
    } cases[] = {
        {"30004;00001;1234567890", "erreur : Numéro de compte : 10 caractères au lieu de 11 "
                                   "(des zéros en tête perdus par le tableur ?)"},
        {"30004;1;12345678901", "erreur : Code guichet : 1 caractère au lieu de 5 (des zéros "
                                "en tête perdus par le tableur ?)"},
        {"30004;0000A1;12345678901", "erreur : Code guichet : 6 caractères au lieu de 5"},
        {"30004;000011;12345678901", "erreur : Code guichet : 6 caractères au lieu de 5"},
        {"30004;;12345678901", "erreur : Code guichet : vide"},
        {"3000A;00001;12345678901", "=\"49\""}, // letters count in every group, as in the window
        {"30004;00 001;123 456 789 01", "=\"73\""}, // spaces between groups, as in a RIB
        {"\"30004\";\"00001\";\"12345678901\"", "=\"73\""},
        {"30004;00001;" + std::string(200, '1'), "erreur : Numéro de compte : plus de 128 octets"},
        {"30004;00001;1234567890\xC3\xA9",
         "erreur : Numéro de compte, position 11 : caractère « é » non permis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const Outcome outcome = RunRibkey({"--csv"}, header + c.row + "\n");
        EXPECT_EQ(outcome.out, header.substr(0, header.size() - 1) + ";Clé RIB\n" + c.row + ";" +
                                   c.added + "\n");
        EXPECT_EQ(outcome.status, c.added[0] == '=' ? 0 : 1);
    }
}

// Four columns are a RIB, even where their letters would spell a right IBAN of 23 characters.
TEST(RibkeyCsv, FourColumnsAreARib) {
    const std::string header = "Code banque;Code guichet;Numéro de compte;Clé RIB\n";
    const Outcome outcome =
        RunRibkey({"--csv", "--check"}, header + "GI75N;WBK00;00000070994;53\n"
                                                 "30004;00001;12345678901;73\n");
    EXPECT_EQ(outcome.out, "Code banque;Code guichet;Numéro de compte;Clé RIB;Vérification\n"
                           "GI75N;WBK00;00000070994;53;erreur : Code banque : « G » (position 1) "
                           "n'est pas un chiffre\n"
                           "30004;00001;12345678901;73;juste\n");
    EXPECT_EQ(outcome.status, 1);
    // The same characters in one column are that IBAN.
    EXPECT_EQ(RunRibkey({"--csv", "--check"}, "IBAN\nGI75NWBK000000007099453\n").out,
              "IBAN;Vérification\nGI75NWBK000000007099453;juste\n");
}

TEST(RibkeyCsv, RowsThatAreNotRowsOfTheHeader) {
    const Outcome outcome = RunRibkey({"--csv"}, "Code banque;Code guichet;Compte\n"
                                                 "30004;00001;12345678901;trop\n"
                                                 "30004;00001;\"12345678901\n"
                                                 "30004;00001;12345678901\n");
    EXPECT_EQ(outcome.out, "Code banque;Code guichet;Compte;Clé RIB\n"
                           "30004;00001;12345678901;trop\n"
                           "30004;00001;\"12345678901\n"
                           "30004;00001;12345678901\n");
    EXPECT_EQ(outcome.err,
              "ribkey : ligne 2 : 4 champs au lieu de 3 (ceux de l'en-tête) : ligne laissée telle "
              "quelle\n"
              "ribkey : ligne 3 : des guillemets ouverts ne sont jamais fermés : la ligne va "
              "jusqu'à la fin du fichier\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST(RibkeyCsv, ColumnsNamedOnTheCommandLine) {
    const std::string input = "Banq;Guich;Cpte;Titulaire\n30004;00001;12345678901;X\n";
    for (const char* columns : {"1,2,3", "banq, guich ,CPTE", "1,Guich,3"}) {
        SCOPED_TRACE(columns);
        const Outcome outcome = RunRibkey({"--csv", "--colonnes", columns}, input);
        EXPECT_EQ(outcome.out,
                  "Banq;Guich;Cpte;Titulaire;Clé RIB\n30004;00001;12345678901;X;=\"73\"\n");
        EXPECT_EQ(outcome.status, 0);
    }
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } errors[] = {
        {{"--csv"},
         "colonnes introuvables : il faut « Code banque », « Code guichet » et « Numéro de "
         "compte » (ou --colonnes) ; colonnes de l'en-tête : « Banq », « Guich », « Cpte », "
         "« Titulaire »"},
        {{"--csv", "--colonnes=1,2,5"}, "--colonnes : pas de colonne 5 (l'en-tête en a 4)"},
        {{"--csv", "--colonnes=1,2,Compte"},
         "--colonnes : pas de colonne « Compte » dans l'en-tête ; ses colonnes : « Banq », "
         "« Guich », « Cpte », « Titulaire »"},
        {{"--csv", "--colonnes=1,2"},
         "--colonnes : 1 colonne (le compte de 21 caractères) ou 3 (code banque, code guichet, "
         "numéro de compte), pas 2"},
        {{"--csv", "--colonnes=1,2,3,4"},
         "--colonnes : 1 colonne (le compte de 21 caractères) ou 3 (code banque, code guichet, "
         "numéro de compte), pas 4"},
        {{"--colonnes=1"}, "l'option « --colonnes » ne va qu'avec --csv"},
        {{"--csv", "300040000112345678901"},
         "avec --csv, le fichier se lit sur l'entrée standard, sans compte en argument : ribkey "
         "--csv < comptes.csv > resultat.csv"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.error);
        const Outcome outcome = RunRibkey(e.arguments, input);
        EXPECT_EQ(outcome.out, ""); // nothing written before the columns are known
        EXPECT_EQ(outcome.err,
                  "ribkey : " + e.error + "\nEssayez « ribkey --help » pour en savoir plus.\n");
        EXPECT_EQ(outcome.status, 2);
    }
    // Not even the mark of a file that has one.
    for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE"}) {
        const Outcome outcome = RunRibkey({"--csv"}, mark + std::string("Nom\n"));
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.status, 2);
    }
}

TEST(RibkeyCsv, HeaderNamesAsPeopleWriteThem) {
    const struct {
        std::vector<std::string> header;
        ribkey::Mode mode;
        std::vector<std::size_t> fields;
    } cases[] = {
        {{"CODE BANQUE", "CODE GUICHET", "NUMERO DE COMPTE"}, ribkey::Mode::Key, {0, 1, 2}},
        {{"Titulaire", "Banque", "Guichet", "N° de compte"}, ribkey::Mode::Iban, {1, 2, 3}},
        {{"Code établissement", "Code guichet", "No compte", "Clé RIB"},
         ribkey::Mode::Check,
         {0, 1, 2, 3}},
        {{"code_banque", "code.guichet", "N° cpte", "Clef"}, ribkey::Mode::Check, {0, 1, 2, 3}},
        {{"Code banque", "Code guichet", "N° de compte", "IBAN"}, ribkey::Mode::Check, {3}},
        {{"Nom", "BIC", "Iban"}, ribkey::Mode::Check, {2}},
        {{"Nom", "rib"}, ribkey::Mode::Check, {1}},
        {{"Nom", "BIC / SWIFT"}, ribkey::Mode::Check, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header[0] + ", " + c.header[1]);
        std::vector<std::size_t> fields;
        std::string error;
        EXPECT_TRUE(ribkey::FindAccountColumns(c.header, c.mode, "", fields, error)) << error;
        EXPECT_EQ(fields, c.fields);
    }
    std::vector<std::size_t> fields;
    std::string error;
    EXPECT_FALSE(ribkey::FindAccountColumns({"Compte bancaire", "Banque populaire"},
                                            ribkey::Mode::Key, "", fields, error));
    EXPECT_EQ(ribkey::ComparableName("N° de Compte"), "ndecompte");
    EXPECT_EQ(ribkey::ComparableName("Numéro ÉTABLISSEMENT"), "numeroetablissement");
}

// Latin-1 text as UTF-8, UTF-16 LE or code page 1252, with the mark the form has.
std::string Encoded(const std::string& utf8, const std::string& form) {
    std::string bytes = form == "utf-8 bom" ? "\xEF\xBB\xBF" : form == "utf-16" ? "\xFF\xFE" : "";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) { // two bytes: the texts here hold Latin-1's characters only
            c = (c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        }
        if (form == "utf-16") {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        } else if (form == "cp1252" || c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// Excel's "CSV (séparateur: point-virgule)" is code page 1252; its "CSV UTF-8" has the mark;
// PowerShell writes UTF-16. The file comes out as it came in, with the column in its encoding.
TEST(RibkeyCsv, OutputInTheInputsEncoding) {
    const std::string expected =
        WithColumn({"Clé RIB", "=\"73\"", "=\"06\"", "=\"73\"", durandError, "", "=\"73\""});
    for (const char* form : {"utf-8", "utf-8 bom", "utf-16", "cp1252"}) {
        SCOPED_TRACE(form);
        const Outcome outcome = RunRibkey({"--csv"}, Encoded(spreadsheet, form));
        EXPECT_EQ(outcome.out, Encoded(expected, form));
        EXPECT_EQ(outcome.err, badRowErrors); // messages are UTF-8 whatever the file
    }
    // A file whose header says nothing of its encoding: its rows do.
    const std::string header = "Nom;Code banque;Code guichet;Compte\n";
    const Outcome late = RunRibkey({"--csv"}, header + "Andr\xE9;30004;00001;12345678901\n");
    EXPECT_EQ(late.out, "Nom;Code banque;Code guichet;Compte;Cl\xE9 RIB\nAndr\xE9;30004;00001;"
                        "12345678901;=\"73\"\n");
}

// What tells the encoding is the start of the file, the same however it is read: a byte of
// code page 1252 far down a long file of UTF-8 changes nothing above it.
TEST(RibkeyCsv, EncodingFromTheStartWhateverTheReads) {
    std::string input = "Code banque;Code guichet;Compte\n";
    while (input.size() < 100'000) {
        input += "30004;00001;12345678901\n";
    }
    input += "30004;00001;1234567890\xE9\n";
    MemoryFile in;
    in.Fill(input);
    const Outcome whole = RunRibkeyOn(in.Fd(), {"--csv"});
    EXPECT_TRUE(whole.out.starts_with("Code banque;Code guichet;Compte;Clé RIB\n"));
    EXPECT_TRUE(
        whole.out.ends_with(";erreur : Compte, position 11 : caractère « é » non permis\n"));
    for (const std::size_t blockSize : {std::size_t{1000}, std::size_t{65'537}}) {
        ::lseek(in.Fd(), 0, SEEK_SET);
        EXPECT_EQ(RunRibkeyOn(in.Fd(), {"--csv"}, {true, blockSize}), whole) << blockSize;
    }
}

// Every cut of the input between two reads: marks, CRLF, quotes, doubled quotes and UTF-16
// units split anywhere give the same bytes.
TEST(RibkeyCsv, SameOutputAtEveryCut) {
    for (const char* form : {"utf-8 bom", "utf-16", "cp1252"}) {
        SCOPED_TRACE(form);
        MemoryFile in;
        in.Fill(Encoded(spreadsheet, form));
        const Outcome whole = RunRibkeyOn(in.Fd(), {"--csv", "--check"});
        ASSERT_EQ(whole.status, 1);
        for (std::size_t blockSize = 1; blockSize <= 70; ++blockSize) {
            SCOPED_TRACE(blockSize);
            ::lseek(in.Fd(), 0, SEEK_SET);
            ASSERT_EQ(RunRibkeyOn(in.Fd(), {"--csv", "--check"}, {true, blockSize}), whole);
        }
    }
}

TEST(RibkeyCsv, ShortFiles) {
    const struct {
        std::string input;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {"", "", "ribkey : l'entrée est vide : pas même une ligne d'en-tête\n", 1},
        {"IBAN", "IBAN;Vérification", "", 0},
        {"IBAN\r\n", "IBAN;Vérification\r\n", "", 0},
        {"\xEF\xBB\xBFRIB\n30004000011234567890173",
         "\xEF\xBB\xBFRIB;Vérification\n"
         "30004000011234567890173;juste",
         "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome outcome = RunRibkey({"--csv", "--check"}, c.input);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.status, c.status);
    }
}

} // namespace

namespace {

// Random files of separators, quotes, line ends, digits, letters and bytes of other encodings:
// no crash, the same bytes at every way of reading, and where no quote changes what a line is,
// every line of the input at the start of its line of output.
TEST(RibkeyCsv, RandomFilesKeepTheirBytes) {
    std::mt19937 random(2026);
    const std::string alphabet = "0123456789ABab;;;,\t\"\r\n\n \xC3\xA9\xE9\xA0\xFF\xFE";
    const std::string headers[] = {"Code banque;Code guichet;Compte\n", "IBAN\r\n", "RIB,BIC\n",
                                   ""};
    for (int round = 0; round < 300; ++round) {
        std::string input = headers[round % 4];
        const std::size_t length = random() % 120;
        for (std::size_t i = 0; i < length; ++i) {
            input += alphabet[random() % alphabet.size()];
        }
        SCOPED_TRACE(testing::PrintToString(input));
        const std::vector<std::string> arguments =
            round % 3 == 0 ? std::vector<std::string>{"--csv"}
                           : std::vector<std::string>{"--csv", "--check"};
        MemoryFile in;
        in.Fill(input);
        const Outcome whole = RunRibkeyOn(in.Fd(), arguments);
        EXPECT_TRUE(whole.status >= 0 && whole.status <= 2) << whole.status;
        for (const std::size_t blockSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
            ::lseek(in.Fd(), 0, SEEK_SET);
            ASSERT_EQ(RunRibkeyOn(in.Fd(), arguments, {true, blockSize}), whole) << blockSize;
        }
        const bool utf16 = input.starts_with("\xFF\xFE");
        if (whole.status == 2 || utf16 || input.find('"') != std::string::npos) {
            continue;
        }
        // Line by line: the input's line (without its end), then what was added.
        std::size_t outAt = 0;
        for (std::size_t inAt = 0; inAt < input.size();) {
            std::size_t end = input.find('\n', inAt);
            end = end == std::string::npos ? input.size() : end;
            std::string line = input.substr(inAt, end - inAt);
            if (!line.empty() && line.back() == '\r' && end < input.size()) {
                line.pop_back();
            }
            ASSERT_EQ(whole.out.compare(outAt, line.size(), line), 0)
                << "ligne " << testing::PrintToString(line) << " dans "
                << testing::PrintToString(whole.out.substr(outAt));
            const std::size_t outEnd = whole.out.find('\n', outAt);
            outAt = outEnd == std::string::npos ? whole.out.size() : outEnd + 1;
            inAt = end + 1;
        }
        EXPECT_EQ(outAt, whole.out.size());
    }
}

} // namespace
