// ribkey --csv: spreadsheets' CSV files, each row given back byte for byte with its answer.
#include "CsvColumns.h"
#include "RibkeyRun.h"
#include "Workbook.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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

// Roux's key, 12, is not his account's: no IBAN is built over it, and his key, computed, is
// not written as if it were the correction.
const std::string rouxKey =
    "la clé RIB 12 ne correspond pas au compte : pas d'IBAN sans la bonne clé";
const std::string rouxKeys =
    "à vérifier : clé 12 dans le fichier, 73 pour le compte : le compte ou la clé est faux";

TEST(RibkeyCsv, AddsTheAnswerColumnInEveryMode) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> added;
        std::string err;
    } modes[] = {
        {{"--csv"},
         {"Clé RIB", "=\"73\"", "=\"06\"", "=\"73\"", durandError, "", rouxKeys},
         badRowErrors + "ribkey : ligne 8 : " + rouxKeys +
             "\nribkey : bilan : 3 clés écrites, 1 à vérifier, 2 en erreur\n"},
        {{"--tableur", "--iban"},
         {"IBAN", "FR76 3000 4000 0112 3456 7890 173", "FR14 2004 1010 0505 0001 3M02 606",
          "FR76 3000 4000 0112 3456 7890 173", durandError, "", "erreur : " + rouxKey},
         badRowErrors + "ribkey : ligne 8 : " + rouxKey +
             "\nribkey : bilan : 3 IBAN écrits, 3 en erreur\n"},
        {{"--csv", "--iban", "--electronique"},
         {"IBAN", "FR7630004000011234567890173", "FR1420041010050500013M02606",
          "FR7630004000011234567890173", durandError, "", "erreur : " + rouxKey},
         badRowErrors + "ribkey : ligne 8 : " + rouxKey +
             "\nribkey : bilan : 3 IBAN écrits, 3 en erreur\n"},
        {{"--csv", "--check"},
         {"Vérification", "juste", "juste", "juste", durandError, "",
          "à vérifier : la clé RIB ne correspond pas au compte : l'erreur peut être dans le "
          "compte comme dans la clé"},
         "ribkey : colonnes vérifiées : « Code banque », « Code guichet », « N° de compte », « Clé "
         "»\n" +
             badRowErrors +
             "ribkey : ligne 8 : à vérifier : la clé RIB ne correspond pas au compte : l'erreur "
             "peut être dans le compte comme dans la clé\n"
             "ribkey : bilan : 3 justes, 1 à vérifier, 2 en erreur\n"},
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

// --details: eight columns after the others, codes of digits kept as text, the bank's name
// quoted where it holds the separator; a row that is not right says so in the first; an IBAN and a
// BIC of a row both checked, the IBAN taken apart.
TEST(RibkeyCsv, DetailsInColumns) {
    const Outcome outcome =
        RunRibkey({"--csv", "--details"},
                  "Nom;IBAN;BIC\r\nA;FR76 3000 4000 0112 3456 7890 173;BNPAFRPP\r\n"
                  "B;CI93CI0080111301134291200589;\r\nC;FR7730004000011234567890173;\r\n"
                  "D;DE89370400440532013000;BNPAFRPP\r\nE;;\r\n");
    EXPECT_EQ(outcome.out,
              "Nom;IBAN;BIC;Pays;Chiffres de contrôle;Code banque;Code guichet;Numéro de "
              "compte;Clé nationale;Banque;BIC\r\n"
              "A;FR76 3000 4000 0112 3456 7890 173;BNPAFRPP;FR;=\"76\";=\"30004\";=\"00001\";"
              "=\"12345678901\";=\"73\";BNP Paribas;BNPAFRPP\r\n"
              "B;CI93CI0080111301134291200589;;CI;=\"93\";CI008;=\"01113\";=\"011342912005\";"
              "=\"89\";;\r\n"
              "C;FR7730004000011234567890173;;à corriger : IBAN : FR76 3000 4000 0112 3456 7890 "
              "173\r\n"
              "D;DE89370400440532013000;BNPAFRPP;à vérifier : le BIC est d'un autre pays (FR) que "
              "l'IBAN (DE)\r\n"
              "E;;;\r\n");
    EXPECT_EQ(outcome.err,
              "ribkey : colonnes vérifiées : « IBAN » ; « BIC »\n"
              "ribkey : ligne 4 : à corriger : IBAN : FR76 3000 4000 0112 3456 7890 173\n"
              "ribkey : ligne 5 : à vérifier : le BIC est d'un autre pays (FR) que l'IBAN (DE)\n"
              "ribkey : bilan : 2 justes, 1 à corriger, 1 à vérifier\n");
    EXPECT_EQ(outcome.status, 1);

    const Outcome commas = RunRibkey({"--csv", "--details"},
                                     "RIB\n16133000011234567890173\n12239000011234567890158\n");
    EXPECT_EQ(commas.out,
              "RIB;Pays;Chiffres de contrôle;Code banque;Code guichet;Numéro de compte;Clé "
              "nationale;Banque;BIC\n"
              "16133000011234567890173;FR;=\"76\";=\"16133\";=\"00001\";=\"12345678901\";=\"73\";"
              "BOA Euroservices, S.A.;BMEUFRP1\n"
              "12239000011234567890158;FR;=\"76\";=\"12239\";=\"00001\";=\"12345678901\";=\"58\";"
              "\"Banque de Tahiti \"\"B.D.T.\"\"\";CEPAPFTP\n");
    const Outcome comma = RunRibkey({"--csv", "--details"}, "Nom,RIB\nA,16133000011234567890173\n");
    EXPECT_EQ(comma.out, "Nom,RIB,Pays,Chiffres de contrôle,Code banque,Code guichet,Numéro de "
                         "compte,Clé nationale,Banque,BIC\n"
                         "A,16133000011234567890173,FR,=\"76\",=\"16133\",=\"00001\","
                         "=\"12345678901\",=\"73\",\"BOA Euroservices, S.A.\",BMEUFRP1\n");
}

// A BIC that the bank lists give another bank than the account's, both named; nothing
// claimed where the lists do not know the BIC or the code, where the BIC is a branch of the
// bank's, or where the row's identifiers are of two accounts already.
TEST(RibkeyCsv, BicOfAnotherBank) {
    const Outcome outcome = RunRibkey(
        {"--csv", "--check"}, "Nom;RIB;IBAN;BIC\n"
                              "A;30004 00001 12345678901 73;;CRLYFRPP\n"
                              "B;;FR7630002000011234567890157;BNPAFRPPXXX\n"
                              "C;;FR7630002000011234567890157;CRLYFRPPMAR\n"
                              "D;30004 00001 12345678901 73;;ZZZZFRPP\n"
                              "E;99999 00001 12345678901 52;;CRLYFRPP\n"
                              "F;30004 00001 12345678901 73;FR7630002000011234567890157;CRLYFRPP\n"
                              "G;;MC5830004000011234567890173;SOGEFRPP\n"
                              "H;30004 00001 12345678901 73;;CEPAFRPP\n");
    EXPECT_EQ(outcome.out,
              "Nom;RIB;IBAN;BIC;Vérification\n"
              "A;30004 00001 12345678901 73;;CRLYFRPP;à vérifier : le BIC CRLYFRPP est celui du "
              "Crédit lyonnais, le code banque 30004 celui de BNP Paribas\n"
              "B;;FR7630002000011234567890157;BNPAFRPPXXX;à vérifier : le BIC BNPAFRPPXXX est "
              "celui de BNP Paribas, le code banque 30002 celui du Crédit lyonnais\n"
              "C;;FR7630002000011234567890157;CRLYFRPPMAR;juste\n"
              "D;30004 00001 12345678901 73;;ZZZZFRPP;juste\n"
              "E;99999 00001 12345678901 52;;CRLYFRPP;juste\n"
              "F;30004 00001 12345678901 73;FR7630002000011234567890157;CRLYFRPP;à vérifier : "
              "l'IBAN n'est pas celui du RIB\n"
              "G;;MC5830004000011234567890173;SOGEFRPP;à vérifier : le BIC SOGEFRPP est celui de "
              "la Société générale s.a., le code banque 30004 celui de BNP PARIBAS\n"
              "H;30004 00001 12345678901 73;;CEPAFRPP;à vérifier : le BIC CEPAFRPP est celui de la "
              "Caisse d'Epargne CEPAC et de 15 autres établissements, le code banque 30004 celui "
              "de BNP Paribas\n");
    EXPECT_EQ(outcome.status, 1);
}

// --bic: the list's empty BIC cells filled; a BIC already there kept, and compared by its
// first eight characters; a row without a known BIC says why in its cell; no BIC column, one
// added; the account in four columns.
TEST(RibkeyCsv, BicsFilledAndCompared) {
    const Outcome outcome =
        RunRibkey({"--csv", "--bic"}, "Nom;IBAN;BIC\n"
                                      "A;FR7630004000011234567890173;\n"
                                      "B;FR7630002000011234567890157;CRLYFRPPXXX\n"
                                      "C;FR7630002000011234567890157;BNPAFRPP\n"
                                      "D;DE89370400440532013000;\n"
                                      "E;FR7730004000011234567890173;\n"
                                      "F;;\n");
    EXPECT_EQ(outcome.out, "Nom;IBAN;BIC\n"
                           "A;FR7630004000011234567890173;BNPAFRPP\n"
                           "B;FR7630002000011234567890157;CRLYFRPPXXX\n"
                           "C;FR7630002000011234567890157;BNPAFRPP\n"
                           "D;DE89370400440532013000;BIC inconnu : pas de liste des banques pour "
                           "les comptes DE\n"
                           "E;FR7730004000011234567890173;à corriger : FR76 3000 4000 0112 3456 "
                           "7890 173\n"
                           "F;;\n");
    EXPECT_EQ(outcome.err,
              "ribkey : colonnes vérifiées : « IBAN »\n"
              "ribkey : ligne 4 : BIC : « BNPAFRPP » dans le fichier, CRLYFRPP pour le compte : "
              "cellule laissée telle quelle\n"
              "ribkey : ligne 5 : BIC inconnu : pas de liste des banques pour les comptes DE\n"
              "ribkey : ligne 6 : à corriger : FR76 3000 4000 0112 3456 7890 173\n"
              "ribkey : bilan : 2 BIC écrits, 1 à corriger, 1 sans BIC connu, 1 en erreur\n");
    EXPECT_EQ(outcome.status, 1);

    const Outcome added = RunRibkey({"--csv", "--bic"}, "Nom,RIB\nA,30004000011234567890173\n"
                                                        "B,99999000011234567890152\n");
    EXPECT_EQ(added.out, "Nom,RIB,BIC\nA,30004000011234567890173,BNPAFRPP\n"
                         "B,99999000011234567890152,BIC inconnu : le code banque 99999 n'est pas "
                         "dans la liste des banques de 2026-11\n");
    EXPECT_EQ(added.status, 1);

    const Outcome parts =
        RunRibkey({"--csv", "--bic"}, "Code banque;Code guichet;Compte;Clé RIB;BIC\n"
                                      "30004;00001;12345678901;73;\n"
                                      "20041;01005;0500013M026;06;PSSTFRPPSCE\n");
    EXPECT_EQ(parts.out, "Code banque;Code guichet;Compte;Clé RIB;BIC\n"
                         "30004;00001;12345678901;73;BNPAFRPP\n"
                         "20041;01005;0500013M026;06;PSSTFRPPSCE\n");
    EXPECT_EQ(parts.status, 0) << parts.err;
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
              "jusqu'à la fin du fichier\n"
              "ribkey : bilan : 0 clé écrite, 2 en erreur\n");
    EXPECT_EQ(outcome.status, 1);
}

// Units under the header's names are more of the header, said and left as they are; the same
// row further down, or a first row whose numbers lost their zeros, is an error as any other.
TEST(RibkeyCsv, UnitsUnderTheHeader) {
    const std::string header = "Code banque;Code guichet;Compte;Clé\n";
    const std::string units =
        "(5 chiffres);(5 chiffres);(11 caractères, 23 avec la clé);(2 chiffres)\n";
    const std::string account = "30004;00001;12345678901;73\n";
    const Outcome checked = RunRibkey({"--csv", "--check"}, header + units + account);
    EXPECT_EQ(checked.out, "Code banque;Code guichet;Compte;Clé;Vérification\n" + units +
                               "30004;00001;12345678901;73;juste\n");
    EXPECT_EQ(checked.err,
              "ribkey : colonnes vérifiées : « Code banque », « Code guichet », « Compte », « Clé "
              "»\nribkey : ligne 2 : juste sous l'en-tête, sans nombre de trois chiffres : lue "
              "comme une ligne de l'en-tête (des unités ?), laissée telle quelle\n");
    EXPECT_EQ(checked.status, 0);

    const std::string error = "erreur : Code banque, position 1 : caractère « ( » non permis";
    const struct {
        std::string rows;
        std::string answers;
    } cases[] = {
        // Further down, it is no header's.
        {account + units, "73;juste\n" + units.substr(0, units.size() - 1) + ";" + error + "\n"},
        // Codes whose zeros were lost still have an account's number.
        {"30004;1;12345678901;73\n", "73;erreur : Code guichet : 1 caractère au lieu de 5 (des "
                                     "zéros en tête perdus par le tableur ?)\n"},
    };
    for (const auto& [rows, answers] : cases) {
        SCOPED_TRACE(rows);
        const Outcome outcome = RunRibkey({"--csv", "--check"}, header + rows);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.out.find(answers), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err.find("ligne de l'en-tête"), std::string::npos) << outcome.err;
    }
}

TEST(RibkeyCsv, ColumnsNamedOnTheCommandLine) {
    const std::string input = "Banq;Guich;Cpte;Titulaire\n30004;00001;12345678901;X\n";
    for (const char* columns : {"1,2,3", "banq, guich ,CPTE", "1,Guich,3", "A,B,C", "a, B ,3"}) {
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
        {{"--csv", "--colonnes=A,B,E"},
         "--colonnes : pas de colonne « E » dans l'en-tête ; ses colonnes : « Banq », "
         "« Guich », « Cpte », « Titulaire » (de A à D)"},
        {{"--csv", "--entete=3"}, "--entete : pas de ligne 3 : le fichier en a 2"},
        // A row that is there, without the account's columns: which ones it lacks.
        {{"--csv", "--entete=2"},
         "colonnes introuvables : il faut « Code banque », « Code guichet » et « Numéro de "
         "compte » (ou --colonnes) ; colonnes de l'en-tête : « 30004 », « 00001 », "
         "« 12345678901 », « X »"},
        {{"--csv", "--entete=0"},
         "l'option « --entete » demande le numéro de la ligne d'en-tête, de 1 à 20, pas « 0 »"},
        {{"--csv", "--entete=21"},
         "l'option « --entete » demande le numéro de la ligne d'en-tête, de 1 à 20, pas « 21 »"},
        {{"--entete=1"}, "l'option « --entete » ne va qu'avec --csv"},
        {{"--csv", "--colonnes=1,2"},
         "--colonnes : 1 colonne (le compte de 21 caractères) ou 3 (code banque, code guichet, "
         "numéro de compte), pas 2"},
        {{"--csv", "--colonnes=1,2,3,4"},
         "--colonnes : 1 colonne (le compte de 21 caractères) ou 3 (code banque, code guichet, "
         "numéro de compte), pas 4"},
        {{"--colonnes=1"}, "l'option « --colonnes » ne va qu'avec --csv"},
        {{"--csv", "a.csv", "b.csv"},
         "avec --csv, un seul fichier à la fois, pas 2 : ribkey --csv comptes.csv > resultat.csv"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.error);
        const Outcome outcome = RunRibkey(e.arguments, input);
        EXPECT_EQ(outcome.out, ""); // nothing written before the columns are known
        // Lines of a console's width, cut at spaces: joined again, the message.
        std::string joined;
        std::size_t lines = 0;
        for (std::size_t start = 0, end; (end = outcome.err.find('\n', start)) != std::string::npos;
             start = end + 1, ++lines) {
            const std::string line = outcome.err.substr(start, end - start);
            EXPECT_LE(std::count_if(
                          line.begin(), line.end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
                      79)
                << line;
            joined += (joined.empty() || line.starts_with("Essayez") ? "" : " ") + line;
            if (line.starts_with("Essayez")) {
                joined.insert(joined.size() - line.size(), "\n");
            }
        }
        EXPECT_EQ(joined + "\n",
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

// Letters beyond Z, as spreadsheets name their 27th column and on.
TEST(RibkeyCsv, ColumnLetters) {
    EXPECT_EQ(lists::ColumnLetters(0), "A");
    EXPECT_EQ(lists::ColumnLetters(25), "Z");
    EXPECT_EQ(lists::ColumnLetters(26), "AA");
    EXPECT_EQ(lists::ColumnLetters(51), "AZ");
    EXPECT_EQ(lists::ColumnLetters(52), "BA");
    EXPECT_EQ(lists::ColumnLetters(701), "ZZ");
    EXPECT_EQ(lists::ColumnLetters(702), "AAA");
    std::string header;
    for (int i = 0; i < 27; ++i) {
        header += "c" + std::to_string(i) + ";";
    }
    const Outcome outcome =
        RunRibkey({"--csv", "--colonnes=AA"},
                  header + "x\n" + std::string(26, ';') + "300040000112345678901;\n");
    EXPECT_TRUE(outcome.out.ends_with(";300040000112345678901;;=\"73\"\n")) << outcome.out;
    // A column whose header is blank is named by its letters.
    EXPECT_EQ(RunRibkey({"--csv", "--colonnes=1,2,3"}, ";;\n30004;00001;1234567890/\n").out,
              ";;;Clé RIB\n30004;00001;1234567890/;erreur : colonne C, position 11 : caractère "
              "« / » non permis\n");
}

// A row with every identifier: each checked, then against the others, and the answer says what
// disagrees, the worst first.
TEST(RibkeyCsv, EveryIdentifierOfARowChecked) {
    const std::string header = "Code banque;Code guichet;N° de compte;Clé;IBAN;BIC\n";
    const std::string rib = "30004;00001;12345678901;73;";
    const std::string iban = "FR76 3000 4000 0112 3456 7890 173;";
    const struct {
        std::string row;
        std::string answer;
    } cases[] = {
        {rib + iban + "BNPAFRPP", "juste"},
        {rib + ";", "juste"},               // what is empty is not there to check
        {rib + iban + "BNPAMCM1", "juste"}, // a bank of Monaco, an account of France
        // France, Monaco and the territories are one banking country: a RIB is their IBANs'.
        {rib + "MC58 3000 4000 0112 3456 7890 173;BNPAFRPP", "juste"},
        {rib + "RE07 3000 4000 0112 3456 7890 173;", "juste"},
        {"30004;00001;12345678901;74;" + iban + "BNPAFRPP",
         "à vérifier : RIB : la clé RIB ne correspond pas au compte : l'erreur peut être dans le "
         "compte comme dans la clé"},
        {rib + "FR14 2004 1010 0505 0001 3M02 606;BNPAFRPP",
         "à vérifier : l'IBAN n'est pas celui du RIB"},
        {rib + "DE89 3704 0044 0532 0130 00;BNPAFRPP",
         "\"à vérifier : l'IBAN est d'un autre pays (DE) que le RIB ; à vérifier : le BIC est "
         "d'un autre pays (FR) que l'IBAN (DE)\""},
        {rib + iban + "DEUTDEFF", "à vérifier : le BIC est d'un autre pays (DE) que l'IBAN (FR)"},
        {rib + ";DEUTDEFF", "à vérifier : le BIC est d'un autre pays (DE) que le RIB"},
        {rib + "FR77 3000 4000 0112 3456 7890 173;BNPAFRPP",
         "à corriger : IBAN : FR76 3000 4000 0112 3456 7890 173"},
        {rib + "FR76 3000 4000 0112 3456 7890 17/;BNPAFRP",
         "\"erreur : IBAN, position 33 : caractère « / » non permis ; BIC : 7 caractères au lieu "
         "de 8 ou 11\""},
        {";;;;IBAN FR76 3000 4000 0112 3456 7890 173;",
         "erreur : IBAN : le mot « IBAN » précède le numéro : ne laissez que le numéro dans la "
         "cellule"},
        // Glued to it, the word is read as the paper form's, and the IBAN is the RIB's.
        {rib + "IBANFR7630004000011234567890173;BNPAFRPP", "juste"},
        // What to verify comes before what to correct.
        {"30004;00001;12345678901;74;FR77 3000 4000 0112 3456 7890 173;",
         "\"à vérifier : RIB : la clé RIB ne correspond pas au compte : l'erreur peut être dans "
         "le compte comme dans la clé ; à corriger : IBAN : FR76 3000 4000 0112 3456 7890 "
         "173\""},
        // The words people copy before a number, in any case, with their punctuation.
        {";;;;Iban FR76 3000 4000 0112 3456 7890 173;",
         "erreur : IBAN : le mot « Iban » précède le numéro : ne laissez que le numéro dans la "
         "cellule"},
        {";;;;iban:FR7630004000011234567890173;",
         "erreur : IBAN : le mot « iban » précède le numéro : ne laissez que le numéro dans la "
         "cellule"},
        {";;;;;Bic : BNPAFRPP",
         "erreur : BIC : le mot « Bic » précède le numéro : ne laissez que le numéro dans la "
         "cellule"},
        {";;;;;", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const Outcome outcome = RunRibkey({"--csv", "--check"}, header + c.row + "\n");
        EXPECT_EQ(outcome.out, header.substr(0, header.size() - 1) + ";Vérification\n" + c.row +
                                   ";" + c.answer + "\n");
        EXPECT_TRUE(outcome.err.starts_with(
            "ribkey : colonnes vérifiées : « Code banque », « Code guichet », « N° de compte », "
            "« Clé » ; « IBAN » ; « BIC »\n"))
            << outcome.err;
        EXPECT_EQ(outcome.status, c.answer == "juste" || c.answer.empty() ? 0 : 1);
    }
    // A row to verify and to correct counts as to verify.
    const std::string both = "30004;00001;12345678901;74;FR77 3000 4000 0112 3456 7890 173;\n";
    EXPECT_TRUE(RunRibkey({"--csv", "--check"}, header + both + both)
                    .err.ends_with("ribkey : bilan : 0 juste, 2 à vérifier\n"));
}

// What is no CSV file is said in one sentence, and nothing of it goes out.
TEST(RibkeyCsv, WhatIsNoCsvFile) {
    const std::string advice = " pas un fichier CSV : ouvrez-le dans votre tableur, enregistrez sa "
                               "feuille au format CSV (Fichier > Enregistrer sous), et donnez ce "
                               "fichier-là à ribkey --csv\n";
    const struct {
        std::string input;
        std::string err;
    } cases[] = {
        // Read by its name, a workbook is one; through "<", there is no name to write it by.
        {std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml",
         lists::WorkbooksSupported()
             ? "ribkey : ce fichier est un classeur (.xlsx ou .ods) : donnez-le par son nom, "
               "avec celui du classeur à écrire (ribkey --csv comptes.xlsx -o "
               "comptes-cles.xlsx)\n"
             : "ribkey : ce fichier est un classeur (.xlsx ou .ods, un fichier ZIP)," + advice},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10),
         "ribkey : ce fichier est un classeur Excel 97-2003 (.xls)," + advice},
        {std::string("\x00I\x00"
                     "B\x00"
                     "A\x00N\x00\n",
                     10),
         "ribkey : ce fichier semble en UTF-16 gros-boutiste (big-endian) sans marque d'ordre "
         "des octets : enregistrez-le en UTF-8 ou en UTF-16 avec sa marque\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        const Outcome outcome = RunRibkey({"--csv", "--check"}, c.input);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.status, 2);
    }
}

// A file named on the command line, as PowerShell users must, since "<" is not theirs.
TEST(RibkeyCsv, FileNamedOnTheCommandLine) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "ribkey-test-comptes é.csv";
    {
        std::ofstream file(path, std::ios::binary);
        file << "Code banque;Code guichet;Compte\r\n30004;00001;12345678901\r\n";
    }
    const std::string name = reinterpret_cast<const char*>(path.u8string().c_str());
    const Outcome outcome = RunRibkey({"--csv", name});
    EXPECT_EQ(outcome.out, "Code banque;Code guichet;Compte;Clé RIB\r\n"
                           "30004;00001;12345678901;=\"73\"\r\n");
    EXPECT_EQ(outcome.status, 0);
    std::filesystem::remove(path);
    const Outcome missing = RunRibkey({"--tableur", name});
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "ribkey : « " + name + " » : fichier ou dossier introuvable\n");
    EXPECT_EQ(missing.status, 3);
}

// Every column that holds a key, an IBAN or a BIC is checked, and against the others: two
// key columns make two RIBs, named by their keys' columns.
TEST(RibkeyCsv, EveryColumnOfKeysAndIbansChecked) {
    const std::string keys = "Code banque;Code guichet;Compte;Clé;Clé RIB\n"
                             "30004;00001;12345678901;73;73\n"
                             "30004;00001;12345678901;73;37\n"
                             "30004;00001;12345678901;37;73\n";
    const Outcome checked = RunRibkey({"--csv", "--check"}, keys);
    const std::string disagrees =
        " : la clé RIB ne correspond pas au compte : l'erreur peut être dans le compte comme "
        "dans la clé";
    EXPECT_EQ(checked.out, "Code banque;Code guichet;Compte;Clé;Clé RIB;Vérification\n"
                           "30004;00001;12345678901;73;73;juste\n"
                           "30004;00001;12345678901;73;37;à vérifier : RIB (Clé RIB)" +
                               disagrees +
                               "\n30004;00001;12345678901;37;73;à vérifier : RIB (Clé)" +
                               disagrees + "\n");
    EXPECT_EQ(checked.status, 1);

    const Outcome ibans = RunRibkey(
        {"--csv", "--check"}, "IBAN;Code IBAN\n"
                              "FR7630004000011234567890173;FR76 3000 4000 0112 3456 7890 173\n"
                              "FR7630004000011234567890173;DE89370400440532013000\n");
    EXPECT_EQ(ibans.out, "IBAN;Code IBAN;Vérification\n"
                         "FR7630004000011234567890173;FR76 3000 4000 0112 3456 7890 173;juste\n"
                         "FR7630004000011234567890173;DE89370400440532013000;à vérifier : IBAN et "
                         "Code IBAN ne sont pas le même compte\n");

    // Keys written beside the file's own: where it has none, and where it agrees.
    const Outcome written = RunRibkey({"--csv"}, "Code banque;Code guichet;Compte;Clé\n"
                                                 "30004;00001;12345678901;\n"
                                                 "30004;00001;12345678901;73\n");
    EXPECT_EQ(written.out, "Code banque;Code guichet;Compte;Clé;Clé RIB\n"
                           "30004;00001;12345678901;;=\"73\"\n"
                           "30004;00001;12345678901;73;=\"73\"\n");
    EXPECT_EQ(written.status, 0);
}

// -o names a file that is replaced only by a whole output: a run that fails leaves it as it
// was, and nothing beside it.
TEST(RibkeyCsv, AFailedRunLeavesTheOutputAsItWas) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ribkey-sortie-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "dossier");
    const auto path = [&](const char* name) { return (folder / name).string(); };
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    };
    write("liste.csv", "Code banque;Code guichet;Compte\n30004;00001;12345678901\n");
    write("sans.csv", "Nom;Ville\nDupont;Paris\n");
    write("vide.csv", "");
    write("verifie.csv", "la liste d'hier\n");
    const auto contents = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(entry.path().string(),
                               entry.is_directory()
                                   ? "(dossier)"
                                   : std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = contents();
    const struct {
        std::vector<std::string> arguments;
        std::string err;
        int status;
    } cases[] = {
        {{"--csv", path("sans.csv"), "-o", path("verifie.csv")},
         "ribkey : colonnes introuvables : il faut « Code banque », « Code guichet » et",
         2},
        {{"--csv", path("vide.csv"), "-o", path("verifie.csv")},
         "ribkey : l'entrée est vide : pas même une ligne d'en-tête\n",
         1},
        {{"--csv", path("absent.csv"), "-o", path("verifie.csv")},
         "ribkey : « " + path("absent.csv") + " » : fichier ou dossier introuvable\n",
         3},
        {{"--csv", path("dossier"), "-o", path("verifie.csv")},
         "ribkey : « " + path("dossier") + " » : c'est un dossier\n",
         3},
        {{"--csv", path("liste.csv"), "-o", path("dossier")},
         "ribkey : « " + path("dossier") + " » : c'est un dossier\n",
         3},
        {{"--csv", path("liste.csv"), "-o", path("absent/verifie.csv")},
         "ribkey : « " + path("absent/verifie.csv") + " » : fichier ou dossier introuvable\n",
         3},
        {{"--csv", path("liste.csv"), "-o", path("verifie.xlsx")},
         "ribkey : -o : « " + path("verifie.xlsx") + " » : ce qui est écrit est un fichier CSV",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " -o " + c.arguments[3]);
        const Outcome outcome = RunRibkey(c.arguments);
        std::string err = outcome.err; // as one line, wherever the console's width cut it
        std::replace(err.begin(), err.end() - 1, '\n', ' ');
        EXPECT_TRUE(err.starts_with(c.err)) << outcome.err;
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(contents(), before);
    }
    // A run that goes well replaces it.
    EXPECT_EQ(RunRibkey({"--csv", path("liste.csv"), "-o", path("verifie.csv")}).status, 0);
    {
        std::ifstream written(path("verifie.csv"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
                  "Code banque;Code guichet;Compte;Clé RIB\n30004;00001;12345678901;=\"73\"\n");
    }
    EXPECT_EQ(contents().size(), before.size());
#ifndef _WIN32
    // Through a link: the file it names is replaced, the link stays a link.
    std::filesystem::create_symlink(path("verifie.csv"), path("lien.csv"));
    EXPECT_EQ(RunRibkey({"--csv", "--check", path("sans.csv"), "-o", path("lien.csv")}).status, 2);
    EXPECT_EQ(RunRibkey({"--csv", "--iban", path("liste.csv"), "-o", path("lien.csv")}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(path("lien.csv")));
    std::ifstream linked(path("verifie.csv"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(linked), {}),
              "Code banque;Code guichet;Compte;IBAN\n30004;00001;12345678901;FR76 3000 4000 0112 "
              "3456 7890 173\n");
#endif
    std::filesystem::remove_all(folder);
}

// In the file's own answers column, --check writes over its own earlier answers and over
// empty cells only: what a user wrote there stays, and is said.
TEST(RibkeyCsv, TheUsersWordsInTheAnswersColumnStay) {
    const Outcome outcome =
        RunRibkey({"--csv", "--check"},
                  "IBAN;Vérification\n"
                  "FR7630004000011234567890173;confirmé par téléphone le 12/03 (M. Martin)\n"
                  "FR7630004000011234567890173;à vérifier : une réponse d'hier\n"
                  "FR7630004000011234567890173;\n"
                  "FR7730004000011234567890173;erreur : une autre\n"
                  "FR7630004000011234567890173;juste\n");
    EXPECT_EQ(outcome.out,
              "IBAN;Vérification\n"
              "FR7630004000011234567890173;confirmé par téléphone le 12/03 (M. Martin)\n"
              "FR7630004000011234567890173;juste\n"
              "FR7630004000011234567890173;juste\n"
              "FR7730004000011234567890173;à corriger : FR76 3000 4000 0112 3456 7890 173\n"
              "FR7630004000011234567890173;juste\n");
    EXPECT_EQ(outcome.err,
              "ribkey : colonnes vérifiées : « IBAN »\n"
              "ribkey : ligne 2 : B2 : « confirmé par téléphone le 12/03 (M. Martin) » gardé, la "
              "réponse n'y est pas écrite : juste\n"
              "ribkey : ligne 5 : à corriger : FR76 3000 4000 0112 3456 7890 173\n"
              "ribkey : bilan : 4 justes, 1 à corriger ; 1 réponse non écrite (cellule gardée)\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST(RibkeyCsv, HeaderNamesAsPeopleWriteThem) {
    using Groups = std::vector<lists::ColumnGroup>;
    const struct {
        std::vector<std::string> header;
        lists::Mode mode;
        Groups groups;
    } cases[] = {
        {{"CODE BANQUE", "CODE GUICHET", "NUMERO DE COMPTE"}, lists::Mode::Key, {{0, 1, 2}}},
        {{"Titulaire", "Banque", "Guichet", "N° de compte"}, lists::Mode::Iban, {{1, 2, 3}}},
        {{"Code établissement", "Code guichet", "No compte", "Clé RIB"},
         lists::Mode::Check,
         {{0, 1, 2, 3}}},
        {{"code_banque", "code.guichet", "N° cpte", "Clef"}, lists::Mode::Check, {{0, 1, 2, 3}}},
        // Without its key a RIB cannot be checked; the IBAN is.
        {{"Code banque", "Code guichet", "N° de compte", "IBAN"}, lists::Mode::Check, {{3}}},
        // Every identifier, in the order RIB, IBAN, RIB, BIC, whatever the header's.
        {{"Nom", "BIC", "Iban"}, lists::Mode::Check, {{2}, {1}}},
        {{"BIC", "RIB", "Clé", "Compte", "Guichet", "IBAN", "Banque"},
         lists::Mode::Check,
         {{6, 4, 3, 2}, {5}, {1}, {0}}},
        {{"Nom", "rib"}, lists::Mode::Check, {{1}}},
        {{"Nom", "BIC / SWIFT"}, lists::Mode::Check, {{1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header[0] + ", " + c.header[1]);
        Groups groups;
        std::string error;
        EXPECT_TRUE(lists::FindAccountColumns(c.header, c.mode, "", groups, error)) << error;
        EXPECT_EQ(groups, c.groups);
    }
    Groups groups;
    std::string error;
    EXPECT_FALSE(lists::FindAccountColumns({"Compte bancaire", "Banque populaire"},
                                           lists::Mode::Key, "", groups, error));
    EXPECT_EQ(lists::ComparableName("N° de Compte"), "ndecompte");
    EXPECT_EQ(lists::ComparableName("Numéro ÉTABLISSEMENT"), "numeroetablissement");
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
        WithColumn({"Clé RIB", "=\"73\"", "=\"06\"", "=\"73\"", durandError, "", rouxKeys});
    for (const char* form : {"utf-8", "utf-8 bom", "utf-16", "cp1252"}) {
        SCOPED_TRACE(form);
        const Outcome outcome = RunRibkey({"--csv"}, Encoded(spreadsheet, form));
        EXPECT_EQ(outcome.out, Encoded(expected, form));
        // Messages are UTF-8 whatever the file.
        EXPECT_EQ(outcome.err, badRowErrors + "ribkey : ligne 8 : " + rouxKeys +
                                   "\nribkey : bilan : 3 clés écrites, 1 à vérifier, 2 en "
                                   "erreur\n");
    }
    // A file whose header says nothing of its encoding: its rows do.
    const std::string header = "Nom;Code banque;Code guichet;Compte\n";
    const Outcome late = RunRibkey({"--csv"}, header + "Andr\xE9;30004;00001;12345678901\n");
    EXPECT_EQ(late.out, "Nom;Code banque;Code guichet;Compte;Cl\xE9 RIB\nAndr\xE9;30004;00001;"
                        "12345678901;=\"73\"\n");
}

// A file's encoding holds for all of it: a byte of code page 1252 far down a file that starts
// as UTF-8 makes it all code page 1252, the column added too, however it is read. Of a pipe,
// which cannot be read twice, the start decides, and the byte that contradicts it is said.
TEST(RibkeyCsv, EncodingOfTheWholeFile) {
    std::string input = "Code banque;Code guichet;Compte\n";
    while (input.size() < 100'000) {
        input += "30004;00001;12345678901\n";
    }
    const std::size_t lastRow = 2 + (input.size() - 32) / 24;
    input += "30004;00001;1234567890\xE9\n";
    MemoryFile in;
    in.Fill(input);
    const Outcome whole = RunRibkeyOn(in.Fd(), {"--csv"});
    EXPECT_TRUE(whole.out.starts_with("Code banque;Code guichet;Compte;Cl\xE9 RIB\n"));
    EXPECT_TRUE(whole.out.ends_with(
        ";erreur : Compte, position 11 : caract\xE8re \xAB \xE9 \xBB non permis\n"));
    for (const std::size_t blockSize : {std::size_t{1000}, std::size_t{65'537}}) {
        ::lseek(in.Fd(), 0, SEEK_SET);
        EXPECT_EQ(RunRibkeyOn(in.Fd(), {"--csv"}, {true, blockSize}), whole) << blockSize;
    }
    // From a pipe: UTF-8, as its start is, and the contradiction said on its row.
    const Outcome piped = RunRibkeyOnPipe({"--csv"}, input, {true, 4096});
    EXPECT_TRUE(piped.out.starts_with("Code banque;Code guichet;Compte;Clé RIB\n"));
    EXPECT_TRUE(
        piped.out.ends_with(";erreur : Compte, position 11 : caractère « é » non permis\n"));
    EXPECT_TRUE(piped.err.starts_with(
        "ribkey : ligne " + std::to_string(lastRow) +
        " : des octets qui ne sont pas de l'UTF-8, alors que le début du fichier en est"))
        << piped.err;
    EXPECT_EQ(piped.status, 1);
    // The same bytes all in UTF-8 from a pipe: nothing to say.
    input.replace(input.size() - 2, 1, "\xC3\xA9");
    EXPECT_EQ(RunRibkeyOnPipe({"--csv"}, input, {true, 4096}).err,
              "ribkey : ligne " + std::to_string(lastRow) +
                  " : Compte, position 11 : caractère « é » non permis\n"
                  "ribkey : bilan : " +
                  std::to_string(lastRow - 2) + " clés écrites, 1 en erreur\n");
}

// Every cut of the input between two reads: marks, CRLF, quotes, doubled quotes and UTF-16
// units split anywhere give the same bytes. With the header's row given and the smallest
// sample of the encoding, the rows after the header come read by read, a CRLF's CR at the end
// of one read and its LF at the start of the next among them.
TEST(RibkeyCsv, SameOutputAtEveryCut) {
    for (const char* form : {"utf-8", "utf-8 bom", "utf-16", "cp1252"}) {
        SCOPED_TRACE(form);
        MemoryFile in;
        in.Fill(Encoded(spreadsheet, form));
        const Outcome whole = RunRibkeyOn(in.Fd(), {"--csv", "--check"});
        ASSERT_EQ(whole.status, 1);
        for (std::size_t blockSize = 1; blockSize <= 70; ++blockSize) {
            SCOPED_TRACE(blockSize);
            for (const std::size_t sample : {std::size_t{1} << 16, std::size_t{1}}) {
                ::lseek(in.Fd(), 0, SEEK_SET);
                ASSERT_EQ(RunRibkeyOn(in.Fd(), {"--csv", "--check", "--entete=1"},
                                      {true, blockSize, sample}),
                          whole);
            }
        }
    }
}

// A UTF-8 file stays UTF-8 whatever its reads: a character of two, three or four bytes cut
// between two reads, where its rows are checked as they come, is still one character.
TEST(RibkeyCsv, Utf8AtEveryCut) {
    const std::string input = "Nom;Numéro de compte;Code banque;Code guichet\n"
                              "Hélène;12345678901;30004;00001\n"
                              "Zoé € 𝄞;0500013M026;20041;01005\n"
                              "Ève;12345678901;30004;00001\n";
    MemoryFile in;
    in.Fill(input);
    const Outcome whole = RunRibkeyOn(in.Fd(), {"--csv"});
    ASSERT_EQ(whole.out, "Nom;Numéro de compte;Code banque;Code guichet;Clé RIB\n"
                         "Hélène;12345678901;30004;00001;=\"73\"\n"
                         "Zoé € 𝄞;0500013M026;20041;01005;=\"06\"\n"
                         "Ève;12345678901;30004;00001;=\"73\"\n");
    ASSERT_EQ(whole.err, "");
    for (std::size_t blockSize = 1; blockSize <= input.size(); ++blockSize) {
        SCOPED_TRACE(blockSize);
        ::lseek(in.Fd(), 0, SEEK_SET);
        ASSERT_EQ(RunRibkeyOn(in.Fd(), {"--csv", "--entete=1"}, {true, blockSize, 1}), whole);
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
        {"IBAN", "IBAN;Vérification", "ribkey : colonnes vérifiées : « IBAN »\n", 0},
        {"IBAN\r\n", "IBAN;Vérification\r\n", "ribkey : colonnes vérifiées : « IBAN »\n", 0},
        {"\xEF\xBB\xBFRIB\n30004000011234567890173",
         "\xEF\xBB\xBFRIB;Vérification\n"
         "30004000011234567890173;juste",
         "ribkey : colonnes vérifiées : « RIB »\n", 0},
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
