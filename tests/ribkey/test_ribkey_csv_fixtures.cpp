// ribkey --csv on small files that each show one way of ending rows, quoting or encoding,
// with the exact bytes expected whatever the size of the reads; and code page 1252's table.
#include "Answers.h"
#include "Cp1252.h"
#include "RibkeyRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace ribkey_test;

const std::string header = "Code banque;Code guichet;Compte";
const std::string column = ";Clé RIB";

// ASCII text as UTF-16 little-endian, as PowerShell and some exports write it without a mark.
std::string Utf16(const std::string& ascii) {
    std::string units;
    for (const char c : ascii) {
        units += c;
        units += '\0';
    }
    return units;
}

const Case fixtures[] = {
    {"CRLF",
     {"--csv"},
     header + "\r\n30004;00001;12345678901\r\n20041;01005;0500013M026\r\n",
     header + column + "\r\n30004;00001;12345678901;=\"73\"\r\n20041;01005;0500013M026;=\"06\"\r\n",
     "",
     0},
    {"LF",
     {"--csv"},
     header + "\n30004;00001;12345678901\n",
     header + column + "\n30004;00001;12345678901;=\"73\"\n",
     "",
     0},
    {"CRLF, the last column's error names its value without the line's end",
     {"--csv"},
     header + "\r\n30004;00001;1234567890\r\n30004;00001;123456789/\r\n",
     header + column +
         "\r\n30004;00001;1234567890;erreur : Compte : 10 caractères au lieu de 11 (des zéros en "
         "tête perdus par le tableur ?)"
         "\r\n30004;00001;123456789/;erreur : Compte, position 10 : caractère « / »"
         " non permis\r\n",
     "ribkey : ligne 2 : Compte : 10 caractères au lieu de 11 (des zéros en tête perdus par le "
     "tableur ?)\n"
     "ribkey : ligne 3 : Compte, position 10 : caractère « / » non permis\n"
     "ribkey : bilan : 0 clé écrite, 2 en erreur\n",
     1},
    {"CRLF, a single column that must be whole",
     {"--csv", "--check"},
     "BIC\r\nBNPAFRPP\r\nBNPAFRPPXXX\r\n",
     "BIC;Vérification\r\nBNPAFRPP;juste\r\nBNPAFRPPXXX;juste\r\n",
     "ribkey : colonnes vérifiées : « BIC »\n",
     0},
    {"CRLF, blank lines between rows and at the end",
     {"--csv"},
     header + "\r\n\r\n30004;00001;12345678901\r\n\r\n",
     header + column + "\r\n\r\n30004;00001;12345678901;=\"73\"\r\n\r\n",
     "",
     0},
    {"LF, blank lines",
     {"--csv"},
     header + "\n\n30004;00001;12345678901\n\n",
     header + column + "\n\n30004;00001;12345678901;=\"73\"\n\n",
     "",
     0},
    {"no line end after the last row",
     {"--csv"},
     header + "\r\n30004;00001;12345678901",
     header + column + "\r\n30004;00001;12345678901;=\"73\"",
     "",
     0},
    {"no line end after a quoted last field",
     {"--csv"},
     header + "\r\n30004;00001;\"12345678901\"",
     header + column + "\r\n30004;00001;\"12345678901\";=\"73\"",
     "",
     0},
    {"a quoted last field, then CRLF",
     {"--csv"},
     header + "\r\n30004;00001;\"12345678901\"\r\n",
     header + column + "\r\n30004;00001;\"12345678901\";=\"73\"\r\n",
     "",
     0},
    {"a quote left open to the end",
     {"--csv"},
     header + "\n30004;00001;\"12345678901\n",
     header + column + "\n30004;00001;\"12345678901\n",
     "ribkey : ligne 2 : des guillemets ouverts ne sont jamais fermés : la ligne va jusqu'à la "
     "fin du fichier\n",
     1},
    {"line breaks and a lone CR inside quotes",
     {"--csv"},
     "Nom;" + header + "\r\n\"Dupont\r\nJean\rPaul\";30004;00001;12345678901\r\n",
     "Nom;" + header + column + "\r\n\"Dupont\r\nJean\rPaul\";30004;00001;12345678901;=\"73\"\r\n",
     "",
     0},
    {"the header's separators inside quotes count for nothing",
     {"--csv"},
     "\"Nom, prénom, société, ville, pays\";" + header +
         "\n\"Dupont, Jean, SA, Paris, France\";30004;00001;12345678901\n",
     "\"Nom, prénom, société, ville, pays\";" + header + column +
         "\n\"Dupont, Jean, SA, Paris, France\";30004;00001;12345678901;=\"73\"\n",
     "",
     0},
    {"commas, with semicolons inside a quoted name",
     {"--csv"},
     "\"Nom; prénom; ville; pays\",Code banque,Code guichet,Compte\n\"A; B; C; "
     "D\",30004,00001,12345678901\n",
     "\"Nom; prénom; ville; pays\",Code banque,Code guichet,Compte,Clé RIB\n"
     "\"A; B; C; D\",30004,00001,12345678901,=\"73\"\n",
     "",
     0},
    {"a row cut short, CRLF",
     {"--csv"},
     header + "\r\n30004;00001\r\n",
     header + column + "\r\n30004;00001\r\n",
     "ribkey : ligne 2 : 2 champs au lieu de 3 (ceux de l'en-tête) : ligne laissée telle "
     "quelle\n",
     1},
    {"a header alone, CRLF", {"--csv"}, header + "\r\n", header + column + "\r\n", "", 0},
    // Old Macs' files: a carriage return alone ends each row, as LibreOffice reads it.
    {"CR alone",
     {"--csv"},
     "Nom;" + header + "\rX;30004;00001;12345678901\r\"Dupont\nJean\";20041;01005;0500013M026\r",
     "Nom;" + header + column +
         "\rX;30004;00001;12345678901;=\"73\"\r\"Dupont\nJean\";20041;01005;0500013M026;=\"06\"\r",
     "",
     0},
    {"CR alone, a blank line between rows",
     {"--csv"},
     header + "\r30004;00001;12345678901\r\r20041;01005;0500013M026\r",
     header + column + "\r30004;00001;12345678901;=\"73\"\r\r20041;01005;0500013M026;=\"06\"\r",
     "",
     0},
    {"CR alone, no end to the last row",
     {"--csv", "--check"},
     "RIB\r30004000011234567890173\r30004000011234567890174",
     "RIB;Vérification\r30004000011234567890173;juste\r30004000011234567890174;" +
         std::string(lists::KeyDisagrees),
     "ribkey : colonnes vérifiées : « RIB »\nribkey : ligne 3 : " +
         std::string(lists::KeyDisagrees) + "\nribkey : bilan : 1 juste, 1 à vérifier\n",
     1},
    {"UTF-16 without a mark",
     {"--csv"},
     Utf16(header + "\r\n30004;00001;12345678901\r\n"),
     Utf16(header + ";Cl") + "\xE9" + std::string(1, '\0') +
         Utf16(" RIB\r\n30004;00001;12345678901;=\"73\"\r\n"),
     "",
     0},
    // A title and a blank line above the header, as lists are printed.
    {"a title above the header",
     {"--csv"},
     "Liste des fournisseurs – mars 2024;;\r\n;;\r\n" + header + "\r\n30004;00001;12345678901\r\n",
     "Liste des fournisseurs – mars 2024;;\r\n;;\r\n" + header + column +
         "\r\n30004;00001;12345678901;=\"73\"\r\n",
     "ribkey : en-tête à la ligne 3 ; les lignes au-dessus restent telles quelles\n",
     0},
    {"the header named, below a line that looks like one",
     {"--csv", "--entete=2"},
     header + "\n" + header + ";Ville\n30004;00001;12345678901;Paris\n",
     header + "\n" + header + ";Ville" + column + "\n30004;00001;12345678901;Paris;=\"73\"\n",
     "ribkey : en-tête à la ligne 2 ; les lignes au-dessus restent telles quelles\n",
     0},
    // Programs that leave out a row's last empty cells: the answer still goes under its header.
    {"rows without their last empty cells",
     {"--csv"},
     "Nom;" + header +
         ";Ville;Pays\nDupont;30004;00001;12345678901\nMartin;30004;00001;12345678901;Paris\n",
     "Nom;" + header + ";Ville;Pays" + column +
         "\nDupont;30004;00001;12345678901;;;=\"73\"\nMartin;30004;00001;12345678901;Paris;;="
         "\"73\"\n",
     "",
     0},
    // The answers' column already there: its empty cells filled, a key already written kept and
    // compared, never overwritten.
    {"keys filled in the file's own column",
     {"--csv"},
     header +
         ";Clé "
         "RIB;Ville\r\n30004;00001;12345678901;;Paris\r\n20041;01005;0500013M026;=\"06\";Lyon\r\n"
         "30004;00001;12345678901;12;Nice\r\n30004;00001;12345678901\r\n30004;00001;12345678901;"
         "\"\"\r\n",
     header + ";Clé "
              "RIB;Ville\r\n30004;00001;12345678901;=\"73\";Paris\r\n20041;01005;0500013M026;="
              "\"06\";Lyon\r\n"
              "30004;00001;12345678901;12;Nice\r\n30004;00001;12345678901;=\"73\"\r\n30004;00001;"
              "12345678901;=\"73\"\r\n",
     "ribkey : ligne 4 : Clé RIB : « 12 » dans le fichier, 73 pour le compte : cellule laissée "
     "telle quelle\nribkey : bilan : 4 clés écrites, 1 en erreur\n",
     1},
    {"IBANs filled in, the answers of an earlier check replaced",
     {"--csv", "--check"},
     "IBAN;Vérification;Note\nFR76 3000 4000 0112 3456 7890 173;erreur : ancienne;x\nFR76 3000 "
     "4000 0112 3456 7890 173;;y\n",
     "IBAN;Vérification;Note\nFR76 3000 4000 0112 3456 7890 173;juste;x\nFR76 3000 4000 0112 3456 "
     "7890 173;juste;y\n",
     "ribkey : colonnes vérifiées : « IBAN »\n",
     0},
    {"its own keys read back",
     {"--csv", "--check"},
     header + column + "\n30004;00001;12345678901;=\"73\"\n30004;00001;12345678901;=\"74\"\n",
     header + column +
         ";Vérification\n30004;00001;12345678901;=\"73\";juste\n30004;00001;12345678901;=\"74\";" +
         std::string(lists::KeyDisagrees) + "\n",
     "ribkey : colonnes vérifiées : « Code banque », « Code guichet », « Compte », « Clé RIB »\n"
     "ribkey : ligne 3 : " +
         std::string(lists::KeyDisagrees) + "\nribkey : bilan : 1 juste, 1 à vérifier\n",
     1},
    {"a header alone, without a line end", {"--csv"}, header, header + column, "", 0},
};

// Each fixture, read whole and a byte, two, three... at a time, with the encoding told from
// its header alone or from more: every cut of a CRLF, a quote or a character between reads.
TEST(RibkeyCsvFixtures, SameBytesAtEveryReadSize) {
    for (const Case& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        MemoryFile in;
        in.Fill(fixture.input);
        const Outcome expected{fixture.out, fixture.err, fixture.status};
        EXPECT_EQ(RunRibkeyOn(in.Fd(), fixture.arguments), expected);
        for (const std::size_t sample : {std::size_t{1}, std::size_t{40}}) {
            for (std::size_t blockSize = 1; blockSize <= fixture.input.size() + 1; ++blockSize) {
                ::lseek(in.Fd(), 0, SEEK_SET);
                ASSERT_EQ(RunRibkeyOn(in.Fd(), fixture.arguments, {true, blockSize, sample}),
                          expected)
                    << "blocks of " << blockSize << ", sample of " << sample;
            }
        }
    }
}

// A file of UTF-8 longer than what its encoding is told from, whose first accent sits
// across the end of that sample, whatever its size: UTF-8 still, "é" written as UTF-8.
TEST(RibkeyCsvFixtures, LongUtf8FileWithACharacterAcrossTheSample) {
    const std::string head = "Nom;Code banque;Code guichet;Compte\n";
    const std::string row = "Martin;30004;00001;12345678901\n";
    for (std::size_t at = (1 << 16) - 4; at <= (1 << 16) + 2; ++at) {
        SCOPED_TRACE(at);
        std::string input = head;
        const std::string padding = ";30004;00001;12345678901\nAndr";
        while (input.size() + row.size() + padding.size() < at) {
            input += row;
        }
        // A name that puts the é's first byte at `at`.
        input += std::string(at - input.size() - padding.size(), 'x') + padding +
                 "\xC3\xA9;30004;00001;1234567890\n";
        ASSERT_EQ(static_cast<unsigned char>(input[at]), 0xC3);
        MemoryFile in;
        in.Fill(input);
        for (const std::size_t blockSize : {std::size_t{1} << 20, std::size_t{1000}, at}) {
            ::lseek(in.Fd(), 0, SEEK_SET);
            const Outcome outcome = RunRibkeyOn(in.Fd(), {"--csv"}, {true, blockSize});
            EXPECT_TRUE(outcome.out.starts_with(head.substr(0, head.size() - 1) + ";Clé RIB\n"))
                << blockSize;
            EXPECT_TRUE(outcome.out.ends_with(
                "Andr\xC3\xA9;30004;00001;1234567890;erreur : Compte : 10 caractères au lieu "
                "de 11 (des zéros en tête perdus par le tableur ?)\n"))
                << blockSize;
        }
    }
}

// Code page 1252, byte by byte, against the code page's published table: 0x80 to 0x9F as
// listed (the five it leaves out read as the control characters of the same value), the
// rest as Latin-1. Each French letter, both cases.
TEST(Cp1252, EveryByte) {
    const char* const high[32] = {"€",      "\u0081", "‚", "ƒ", "„", "…",      "†", "‡",
                                  "ˆ",      "‰",      "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
                                  "\u0090", "‘",      "’", "“", "”", "•",      "–", "—",
                                  "˜",      "™",      "š", "›", "œ", "\u009D", "ž", "Ÿ"};
    for (unsigned byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string text(1, static_cast<char>(byte));
        std::string expected;
        if (byte < 0x80) {
            expected = text;
        } else if (byte < 0xA0) {
            expected = high[byte - 0x80];
        } else { // U+00A0 to U+00FF, in two bytes of UTF-8
            expected = {static_cast<char>(0xC0 | (byte >> 6)),
                        static_cast<char>(0x80 | (byte & 0x3F))};
        }
        EXPECT_EQ(Utf8OfCp1252(text), expected);
        EXPECT_EQ(Cp1252OfUtf8(expected), text);
    }
    EXPECT_EQ(Utf8OfCp1252("\x8C\x9C \xC6\xE6 \xC9\xE9 \xC8\xE8 \xCA\xEA \xCB\xEB \xC0\xE0 "
                           "\xC2\xE2 \xCE\xEE \xCF\xEF \xD4\xF4 \xD9\xF9 \xDB\xFB \xDC\xFC "
                           "\x9F\xFF \xC7\xE7"),
              "Œœ Ææ Éé Èè Êê Ëë Àà Ââ Îî Ïï Ôô Ùù Ûû Üü Ÿÿ Çç");
    EXPECT_EQ(Cp1252OfUtf8("Łł 日"), "?? ?");
}

// A file of code page 1252 comes out in it: its accented header names read right in the
// messages, its own bytes untouched, the added column in the code page too.
TEST(RibkeyCsvFixtures, Cp1252FileNamesItsColumnsInUtf8Messages) {
    const std::string input = "Soci\xE9t\xE9;Code banque;Code guichet;N\xB0 de compte\r\n"
                              "\x8C"
                              "uvre;30004;00001;123456789\r\n";
    const Outcome outcome = RunRibkey({"--csv"}, input);
    EXPECT_EQ(outcome.out, "Soci\xE9t\xE9;Code banque;Code guichet;N\xB0 de compte;Cl\xE9 RIB\r\n"
                           "\x8C"
                           "uvre;30004;00001;123456789;erreur : N\xB0 de compte : 9 "
                           "caract\xE8res au lieu de 11 (des z\xE9ros en t\xEAte perdus par le "
                           "tableur ?)\r\n");
    EXPECT_EQ(outcome.err, "ribkey : ligne 2 : N° de compte : 9 caractères au lieu de 11 (des "
                           "zéros en tête perdus par le tableur ?)\n");
}

} // namespace
