// ribkey's answers, line for line, through its run function in this process.
#include "IbanRegistry.h"
#include "NationalChecks.h"
#include "RibKeyTool.h"
#include "RibkeyRun.h"
#include "System.h"
#include "TextbookKey.h"
#include "UPasswordDecoding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#ifdef _WIN32
#include <atomic>
#include <filesystem>
#include <io.h>
#else
#include <sys/epoll.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;
using namespace ribkey_test;

// A RIB whose key is not its account's: nothing says which of the two is wrong.
const std::string keyDisagrees = "à vérifier : la clé RIB ne correspond pas au compte : "
                                 "l'erreur peut être dans le compte comme dans la clé";

// Every mode, as the comparisons of the ways of reading run them.
const std::vector<std::string> allModes[] = {
    {}, {"--check"}, {"--iban"}, {"--iban", "--electronique", "--pays", "MC"}, {"-ce"}};

std::string ModeName(const std::vector<std::string>& arguments) {
    return arguments.empty() ? "keys" : arguments[0] + (arguments.size() > 1 ? " ..." : "");
}

const Case cases[] = {
    {"a list of whole RIBs, one key that disagrees, CRLF",
     {"--check"},
     "30004000011234567890173\r\n30004000011234567890100\r\n30004000011234567890173\r\n",
     "juste\r\n" + keyDisagrees + "\r\njuste\r\n",
     "ribkey : bilan : 2 justes, 1 à vérifier\n",
     1},
    {"a list of whole RIBs, all right", {"--check"}, "30004000011234567890173\n", "juste\n", "", 0},
    {"known accounts as arguments",
     {"300040000112345678901", "30004 00001 12345678901", "20041010050500013M026",
      "20041 01005 0500013m026", "ABCDEFGHIJKLMNOPQRSTU"},
     "",
     "73\n73\n06\n06\n26\n",
     "",
     0},
    // Each answer ends as its line ended.
    {"one account a line, tabs, CRLF and no final newline",
     {},
     "300040000112345678901\n\t20041\t01005\t0500013M026 \r\n12345005500123456789A",
     "73\n06\r\n97\r\n", // the last line ends as the one before it
     "",
     0},
    {"blank lines stay blank", {}, "\n   \n300040000112345678901\n\n", "\n\n73\n\n", "", 0},
    {"good and bad lines keep their places",
     {},
     "300040000112345678901\n30004000011234567890\n300040000/112345678901\n"
     "3000400001123456789012\n20041010050500013M026\n",
     "73\n\n\n\n06\n",
     "ribkey : ligne 2 : 20 lettres ou chiffres au lieu de 21\n"
     "ribkey : ligne 3, position 10 : caractère « / » non permis\n"
     "ribkey : ligne 4 : 22 lettres ou chiffres au lieu de 21\n",
     1},
    {"accents, control characters, NUL and bytes that are not UTF-8",
     {},
     "1234é000001234567890A\n12\x01\n\0abc\n12\xE9\n12\xC3\n\xC0\xAF\n12\r3\n"s,
     "\n\n\n\n\n\n\n",
     "ribkey : ligne 1, position 5 : caractère « é » non permis\n"
     "ribkey : ligne 2, position 3 : caractère de contrôle U+0001 non permis\n"
     "ribkey : ligne 3, position 1 : caractère de contrôle U+0000 non permis\n"
     // A line that is not UTF-8 is read as code page 1252.
     "ribkey : ligne 4, position 3 : caractère « é » non permis\n"
     "ribkey : ligne 5, position 3 : caractère « Ã » non permis\n"
     "ribkey : ligne 6, position 1 : caractère « À » non permis\n"
     "ribkey : ligne 7, position 3 : caractère de contrôle U+000D non permis\n",
     1},
    // 21 characters if each bad sequence were one: a decoder that let one through would
    // read a character there; the line is read as code page 1252 instead, and refused.
    {"malformed UTF-8: overlong, surrogates, past U+10FFFF, cut",
     {},
     "1234\xC1\xBF"
     "0000000000000000\n1234\xE0\x9F\xBF"
     "0000000000000000\n"
     "1234\xF0\x8F\xBF\xBF"
     "0000000000000000\n1234\xED\xA0\x80"
     "0000000000000000\n"
     "1234\xF4\x90\x80\x80"
     "0000000000000000\n1234\xF5\x80\x80\x80"
     "0000000000000000\n"
     "1234\xE2\x82"
     "0000000000000000\n",
     "\n\n\n\n\n\n\n",
     "ribkey : ligne 1, position 5 : caractère « Á » non permis\n"
     "ribkey : ligne 2, position 5 : caractère « à » non permis\n"
     "ribkey : ligne 3, position 5 : caractère « ð » non permis\n"
     "ribkey : ligne 4, position 5 : caractère « í » non permis\n"
     "ribkey : ligne 5, position 5 : caractère « ô » non permis\n"
     "ribkey : ligne 6, position 5 : caractère « õ » non permis\n"
     "ribkey : ligne 7, position 5 : caractère « â » non permis\n",
     1},
    {"IBAN",
     {"--iban", "300040000112345678901", "20041 01005 0500013M026"},
     "",
     "FR76 3000 4000 0112 3456 7890 173\nFR14 2004 1010 0505 0001 3M02 606\n",
     "",
     0},
    {"IBAN from standard input",
     {"-i"},
     "300040000112345678901\n",
     "FR76 3000 4000 0112 3456 7890 173\n",
     "",
     0},
    {"check right and wrong keys",
     {"--check", "30004000011234567890173", "30004 00001 12345678901 74",
      "FR76 3000 4000 0112 3456 7890 173", "fr7630004000011234567890173",
      "FR77 3000 4000 0112 3456 7890 173", "FR76 3000 4000 0112 3456 7890 174"},
     "",
     "juste\n" + keyDisagrees +
         "\njuste\njuste\nà corriger : FR76 3000 4000 0112 3456 7890 173\n"
         "à vérifier : le compte ne s'accorde ni avec sa clé RIB ni avec les chiffres de contrôle "
         "de l'IBAN\n",
     "ribkey : bilan : 3 justes, 1 à corriger, 2 à vérifier\n",
     1},
    // A wrong key is no correction: the account may be the mistake. Alone, it makes the
    // status 1.
    {"a wrong RIB key alone", {"--check"}, "30004000011234567890174\n", keyDisagrees + "\n", "", 1},
    // A spreadsheet's formula of text, ="07", as ribkey --csv writes keys: its text, and only
    // when it is whole.
    {"a formula of text",
     {"--check", "=\"30004000011234567890173\"", " =\"30004 00001 12345678901 73\" ",
      "=\"3000400001123456789017\"3", "=30004000011234567890173", "= \"30004000011234567890173\"",
      "=\"30004000011234567890173", "=\"3000400001123456789017/3\""},
     "",
     "juste\njuste\n\n\n\n\n\n",
     "ribkey : argument 3, position 25 : caractère « \" » non permis\n"
     "ribkey : argument 4, position 1 : caractère « = » non permis\n"
     "ribkey : argument 5, position 1 : caractère « = » non permis\n"
     "ribkey : argument 6, position 1 : caractère « = » non permis\n"
     "ribkey : argument 7, position 25 : caractère « / » non permis\n"
     "ribkey : bilan : 2 justes, 5 en erreur\n",
     1},
    {"wrong keys of every remainder's neighbours",
     {"--check", "30004000011234567890100", "30004000011234567890172", "30004000011234567890197",
      "3000400001123456789017A"},
     "",
     keyDisagrees + "\n" + keyDisagrees + "\n" + keyDisagrees + "\n\n",
     "ribkey : argument 4 : clé RIB 7A : « A » (position 2) n'est pas un chiffre\n"
     "ribkey : bilan : 0 juste, 3 à vérifier, 1 en erreur\n",
     1},
    // An IBAN from a whole RIB: its key checked first, never an IBAN over a wrong one.
    {"IBAN of whole RIBs",
     {"--iban", "30004000011234567890173", "30004 00001 12345678901 74",
      "20041 01005 0500013m026 06", "MC: 11222 00001 01234567890 30"},
     "",
     "FR76 3000 4000 0112 3456 7890 173\n\nFR14 2004 1010 0505 0001 3M02 606\n\n",
     "ribkey : argument 2 : la clé RIB 74 ne correspond pas au compte : pas d'IBAN sans la "
     "bonne clé\n"
     "ribkey : argument 4, position 3 : caractère « : » non permis\n",
     1},
    {"IBAN of 22 characters",
     {"--iban", "3000400001123456789017"},
     "",
     "\n",
     "ribkey : argument 1 : 22 lettres ou chiffres au lieu de 21 (ou 23 avec la clé)\n",
     1},
    {"a wrong IBAN alone",
     {"-c"},
     "FR77 3000 4000 0112 3456 7890 173\n",
     "à corriger : FR76 3000 4000 0112 3456 7890 173\n",
     "",
     1},
    {"check all right",
     {"-c"},
     "30004000011234567890173\n20041010050500013M02606\n",
     "juste\njuste\n",
     "",
     0},
    {"check says what a line was taken for, and what is wrong with it",
     {"--check", "300040000112345678901", "DE89 3704 0044 0532 0130 00XX XXX", "#12"},
     "",
     "\n\n\n",
     "ribkey : argument 1 : 21 lettres ou chiffres au lieu de 23 (RIB)\n"
     "ribkey : argument 2 : IBAN DE (Allemagne) : 27 caractères au lieu de 22\n"
     "ribkey : argument 3, position 1 : caractère « # » non permis\n"
     "ribkey : bilan : 0 juste, 3 en erreur\n",
     1},
    // IBANs of every country, BICs, and what is wrong with each for its country.
    {"IBANs of other countries, BICs, and their errors",
     {"--check"},
     "gi75 nwbk 0000 0000 7099 453\n"   // 23 characters, as a RIB, but an IBAN
     "XX89370400440532013000\n"         // no such country
     "DE89 3704 0044 0532 0130\n"       // too short for Germany
     "DE89 3704 0044 0532 0130 0000\n"  // too long
     "DE89 3704 004A 0532 0130 00\n"    // a letter where a digit goes
     "GB29 1WBK 6016 1331 9268 19\n"    // a digit where a letter goes
     "DEAB 3704 0044 0532 0130 00\n"    // check digits of letters
     "BNPAFRPP\nbnpafrppxxx\n"          // BICs, upper and lower case
     "BNPAQQPP\nBN1AFRPP\nBNPAFRPPXX\n" // no such country, a digit, 10 characters
     "A1\n",
     "juste\n\n\n\n\n\n\njuste\njuste\n\n\n\n\n",
     "ribkey : ligne 2 : IBAN : pays « XX » inconnu du registre des IBAN\n"
     "ribkey : ligne 3 : IBAN DE (Allemagne) : 20 caractères au lieu de 22\n"
     "ribkey : ligne 4 : IBAN DE (Allemagne) : 24 caractères au lieu de 22\n"
     "ribkey : ligne 5 : IBAN DE (Allemagne), position 12 : « A » au lieu d'un chiffre\n"
     "ribkey : ligne 6 : IBAN GB (Royaume-Uni), position 5 : « 1 » au lieu d'une lettre\n"
     "ribkey : ligne 7 : chiffres de contrôle de l'IBAN AB : « A » (position 1) n'est pas un "
     "chiffre\n"
     "ribkey : ligne 10 : BIC : pays « QQ » inconnu (ISO 3166)\n"
     "ribkey : ligne 11 : BIC, position 3 : « 1 » au lieu d'une lettre (code de la banque)\n"
     "ribkey : ligne 12 : BIC : 10 caractères au lieu de 8 ou 11\n"
     "ribkey : ligne 13 : 2 lettres ou chiffres : ni un RIB (23 chiffres et lettres), ni un "
     "IBAN (pays et chiffres de contrôle en tête), ni un BIC (8 ou 11)\n"
     "ribkey : bilan : 3 justes, 10 en erreur\n",
     1},
    {"empty argument",
     {"", "300040000112345678901"},
     "",
     "\n73\n",
     "ribkey : argument 1 : vide\n",
     1},
    {"end of options",
     {"--", "-02230100000000000032"},
     "",
     "\n",
     "ribkey : argument 1, position 1 : caractère « - » non permis\n",
     1},
    {"empty input", {}, "", "", "", 0},
    // The last line's answer ends as the other lines do, though it had no line end.
    {"CRLF file whose last line has no end",
     {},
     "300040000112345678901\r\n1234\r\n300040000112345678901",
     "73\r\n\r\n73\r\n",
     "ribkey : ligne 2 : 4 lettres ou chiffres au lieu de 21\n",
     1},
    {"LF file whose last line has no end",
     {"--check"},
     "30004000011234567890173\n30004000011234567890173",
     "juste\njuste\n",
     "",
     0},
    {"a bad CRLF last line without an end",
     {},
     "300040000112345678901\r\n12",
     "73\r\n\r\n",
     "ribkey : ligne 2 : 2 lettres ou chiffres au lieu de 21\n",
     1},
    {"unknown long option",
     {"--clef"},
     "",
     "",
     "ribkey : option inconnue « --clef »\nEssayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"unknown short option",
     {"-x", "300040000112345678901"},
     "",
     "",
     "ribkey : option inconnue « -x »\nEssayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"version, and the bank lists' date",
     {"--version"},
     "",
     "ribkey (Dorvak) " DORVAK_VERSION "\nlistes des banques : 2026-11 (registre REGAFI de "
     "l'ACPR, BIC de GLEIF)\n",
     "",
     0},
    {"checking and writing IBANs at once: which one is meant is not guessed",
     {"-ic", "30004000011234567890173"},
     "",
     "",
     "ribkey : les options « --check » et « --iban » ne vont pas ensemble : --check\n"
     "vérifie des RIB et des IBAN, --iban écrit l'IBAN de comptes\n"
     "Essayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"long option abbreviated", {"--che", "30004000011234567890173"}, "", "juste\n", "", 0},
    {"options after the accounts",
     {"300040000112345678901", "--iban"},
     "",
     "FR76 3000 4000 0112 3456 7890 173\n",
     "",
     0},
    {"option given an argument it does not take",
     {"--check=1"},
     "",
     "",
     "ribkey : l'option « --check » ne prend pas d'argument\n"
     "Essayez « ribkey --help » pour en savoir plus.\n",
     2},
};

class RibkeyCases : public testing::TestWithParam<Case> {};

TEST_P(RibkeyCases, AnswersLineForLine) {
    const Case& c = GetParam();
    const Outcome outcome = RunRibkey(c.arguments, c.input);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Ribkey, RibkeyCases, testing::ValuesIn(cases));

// Every country of the registry, by its own example: right, in both written forms; a digit of
// its account changed: never right, and no number made up; its check digits changed: made
// right where national check digits vouch for the whole account, to verify elsewhere.
TEST(Ribkey, EveryCountryOfTheIbanRegistry) {
    const auto countries = accounts::IbanCountries();
    ASSERT_GE(countries.size(), 89u);
    std::string examples;
    for (const accounts::IbanCountry& country : countries) {
        SCOPED_TRACE(std::string(country.code));
        const std::string example(country.example);
        ASSERT_EQ(example.size(), country.IbanLength());
        ASSERT_EQ(example.substr(0, 2), country.code);
        examples += Printed(example, examples.size() % 2 == 0) + "\n";

        std::string changed = example;
        const std::size_t last = changed.find_last_of("0123456789");
        ASSERT_GE(last, 4u);
        changed[last] = changed[last] == '9' ? '0' : static_cast<char>(changed[last] + 1);
        Outcome outcome = RunRibkey({"--check", "-e", changed});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out.rfind("à vérifier : ", 0), 0u) << changed << " : " << outcome.out;

        std::string checkDigits = example;
        checkDigits[2] = checkDigits[2] == '5' ? '4' : '5'; // 02 to 98 either way
        outcome = RunRibkey({"--check", "-e", checkDigits});
        EXPECT_EQ(outcome.status, 1);
        if (accounts::NationalCheckCoversAll(country.check)) {
            EXPECT_EQ(outcome.out, "à corriger : " + example + "\n") << checkDigits;
        } else {
            EXPECT_EQ(outcome.out.rfind("à vérifier : ", 0), 0u)
                << checkDigits << " : " << outcome.out;
        }
    }
    const Outcome all = RunRibkey({"--check"}, examples);
    EXPECT_EQ(all.status, 0) << all.err;
    std::string right;
    for (std::size_t i = 0; i < countries.size(); ++i) {
        right += "juste\n";
    }
    EXPECT_EQ(all.out, right);
}

// Each national check on its published example made wrong in its check characters alone,
// the IBAN's check digits written for the wrong account: the IBAN's check digits vouch for the
// account, and the national ones are made right, giving the example back.
TEST(Ribkey, NationalCheckDigitsMadeRightFromTheirWorkedExamples) {
    const struct {
        const char* wrong;
        const char* right;
    } workedExamples[] = {
        {"BE41539007547035", "BE68539007547034"},
        {"ES2921000418460200051332", "ES9121000418450200051332"},
        {"IT65A0542811101000000123456", "IT60X0542811101000000123456"},
        {"SM06A0322509800000000270100", "SM86U0322509800000000270100"},
        {"PT23000201231234567890155", "PT50000201231234567890154"},
        {"SI29263300012039087", "SI56263300012039086"},
        {"ME95505000012345678952", "ME25505000012345678951"},
        {"RS84260005601001611370", "RS35260005601001611379"},
        {"BA121290079401028495", "BA391290079401028494"},
        {"NO6686011117948", "NO9386011117947"},
        {"FI9112345600000786", "FI2112345600000785"},
        {"EE112200221020145686", "EE382200221020145685"},
        {"HR8210010051863000161", "HR1210010051863000160"},
        {"CZ1708000000192000145390", "CZ6508000000192000145399"},
        {"SK0412000000198742637542", "SK3112000000198742637541"},
        {"PL36109010150000071219812874", "PL61109010140000071219812874"},
        {"HU15117730161111101800000001", "HU42117730161111101800000000"},
        {"FR4930004000011234567890174", "FR7630004000011234567890173"},
    };
    for (const auto& c : workedExamples) {
        SCOPED_TRACE(c.wrong);
        const Outcome outcome = RunRibkey({"--check", "--electronique", c.wrong});
        EXPECT_EQ(outcome.out, std::string("à corriger : ") + c.right + "\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(RunRibkey({"--check", c.right}).out, "juste\n");
    }
}

TEST(Ribkey, HelpIsFrenchAndComplete) {
    const Outcome outcome = RunRibkey({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    for (const char* part :
         {"Utilisation : ribkey", "--check", "--iban", "--pays", "--electronique", "--help",
          "--version", "MC, BL", "juste", "à corriger", "à vérifier", "U+00A0", "U+202F",
          "État de sortie", "--csv", "--tableur", "--colonnes", "=\"07\""}) {
        EXPECT_NE(outcome.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(RunRibkey({"-h"}).out, outcome.out);
    // Within a terminal of 80 columns, in characters.
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        const auto characters =
            std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(characters, 80) << line;
    }
}

// An account typed as it is printed, its parts as so many arguments, is one account said so;
// arguments that are accounts each, or whose lengths make no account, are answered each.
TEST(Ribkey, OneAccountTypedApart) {
    const std::string quote = " : mettez-le entre guillemets\n(ribkey \"";
    const struct {
        std::vector<std::string> arguments;
        std::string err; // empty: answered one by one
    } typed[] = {
        {{"30004", "00001", "12345678901"},
         "ribkey : ces 3 arguments forment un seul compte" + quote + "30004 00001 12345678901\")"},
        {{"--iban", "30004", "00001", "12345678901", "73"},
         "ribkey : ces 4 arguments forment un seul compte" + quote +
             "30004 00001 12345678901 73\")"},
        {{"-c", "fr76", "3000", "4000", "0112", "3456", "7890", "173"},
         "ribkey : ces 7 arguments forment un seul compte" + quote +
             "fr76 3000 4000 0112 3456 7890 173\")"},
        {{"30004", "00001", "12345678901", "73"}, ""},      // a key is not computed over a key
        {{"--check", "30004", "00001", "12345678901"}, ""}, // nor a RIB checked without one
        {{"30004", "00001"}, ""},
        {{"300040000112345678901", "300040000112345678901", "300040000112345678901"}, ""},
        {{"-c", "3000", "4000", "0112"}, ""}, // no country
    };
    for (const auto& c : typed) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome outcome = RunRibkey(c.arguments);
        if (c.err.empty()) {
            // A line of output for each account, answered or not.
            EXPECT_EQ(outcome.err.find("forment un seul compte"), std::string::npos);
            EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'),
                      std::count_if(c.arguments.begin(), c.arguments.end(),
                                    [](const std::string& a) { return a[0] != '-'; }));
        } else {
            EXPECT_EQ(outcome.err, c.err + "\nEssayez « ribkey --help » pour en savoir plus.\n");
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.status, 2);
        }
    }
}

// Each number an option takes, at both ends of its range and just beyond them.
TEST(Ribkey, OptionRangesAtBothEnds) {
    // Cut at a space to fit an 80-column console.
    const std::string threadsError = "ribkey : l'option « --threads » demande un nombre de fils "
                                     "d'exécution de 1 à\n64, pas « ";
    const struct {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    } ranges[] = {
        {{"-j", "1"}, "73\n", ""},
        {{"-j", "64"}, "73\n", ""},
        {{"--threads=64"}, "73\n", ""},
        {{"-j", "0"}, "", threadsError + "0 »\n"},
        {{"-j", "65"}, "", threadsError + "65 »\n"},
        {{"-j", "-1"}, "", threadsError + "-1 »\n"},
        {{"-j", "4294967297"}, "", threadsError + "4294967297 »\n"},
        {{"-j", "2x"}, "", threadsError + "2x »\n"},
        {{"-j", ""}, "", threadsError + " »\n"},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = RunRibkey(c.arguments, "300040000112345678901\n");
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err,
                  c.err.empty() ? "" : c.err + "Essayez « ribkey --help » pour en savoir plus.\n");
        EXPECT_EQ(outcome.status, c.err.empty() ? 0 : 2);
    }
    // Columns by number: the first and the last of the header, and one past either end.
    const std::string input = "Code banque;Code guichet;Compte;Note\n30004;00001;12345678901;x\n";
    EXPECT_EQ(RunRibkey({"--csv", "--colonnes=1,2,3"}, input).status, 0);
    const Outcome last =
        RunRibkey({"--csv", "--colonnes=4"}, "Note;A;B;Compte\nx;;;300040000112345678901\n");
    EXPECT_EQ(last.out, "Note;A;B;Compte;Clé RIB\nx;;;300040000112345678901;=\"73\"\n");
    for (const char* beyond : {"0,2,3", "1,2,5"}) {
        SCOPED_TRACE(beyond);
        const Outcome outcome = RunRibkey({"--csv", std::string("--colonnes=") + beyond}, input);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("pas de colonne"), std::string::npos) << outcome.err;
    }
}

// Every reason an error can give is French: none is the C library's English text.
TEST(Ribkey, EverySystemErrorReadsInFrench) {
    for (int error = 1; error < 200; ++error) {
        SCOPED_TRACE(error);
        const std::string reason = lists::system::ReasonText(error);
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason, std::strerror(error));
    }
}

// Many generated accounts, written as people write them: ribkey, the library and the
// textbook formula give the same key for each.
TEST(Ribkey, AgreesWithTheLibraryAndTheTextbookFormula) {
    std::mt19937_64 random(7);
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::vector<std::string> accounts;
    std::string input;
    for (int n = 0; n < 50000; ++n) {
        std::string account;
        for (int i = 0; i < 21; ++i) {
            account += random() % 3 == 0 ? alphabet[random() % alphabet.size()]
                                         : static_cast<char>('0' + random() % 10);
        }
        accounts.push_back(account);
        // Spaced as on a bank statement half of the time.
        input += random() % 2 == 0
                     ? account
                     : account.substr(0, 5) + " " + account.substr(5, 5) + " " + account.substr(10);
        input += '\n';
    }
    const Outcome outcome = RunRibkey({}, input);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::istringstream lines(outcome.out);
    std::string line;
    std::size_t n = 0;
    for (; std::getline(lines, line); ++n) {
        ASSERT_LT(n, accounts.size());
        ASSERT_EQ(line, TextbookKey(accounts[n])) << accounts[n];
        ASSERT_EQ(line, ComputeRibKey(accounts[n], '.')) << accounts[n];
    }
    EXPECT_EQ(n, accounts.size());
}

std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

// The common line is answered straight from its bytes; every other line goes through the
// general reader. Both give the same output and status, whatever the block size (two bytes
// cut the byte-order mark), on input that mixes them.
TEST(Ribkey, DirectPathAndGeneralReaderAgree) {
    std::mt19937_64 random(25);
    std::string input = "\xEF\xBB\xBF"; // a byte-order mark before the first line
    const std::string lines[] = {
        "300040000112345678901",
        "30004000011234567890173",
        "30004000011234567890174",
        "20041010050500013m026",
        "20041010050500013M02606",
        "12A45123451234567890A",
        "1234567890DWFACEOFBOE0A",
        "30004 00001 12345678901",
        "300040000112345678901\r",
        "30004000011234567890173\r",
        "",
        "   ",
        "3000400001123456789",
        "300040000/112345678901",
        "30004\u00A000001\u202F12345678901",
        "FR76 3000 4000 0112 3456 7890 173",
        "MC58 1122 2000 0101 2345 6789 030",
        "3000400001123456789012",
        std::string(300, '1'),
        "300040000112345678901\x80",
        "ABCDEFGHIJKLMNOPQRSTU",
        "abcdefghijklmnopqrstuvw",
        // IBANs of other countries, right and wrong, in both forms, and BICs.
        "DE89370400440532013000",
        "DE89 3704 0044 0532 0130 00",
        "DE88 3704 0044 0532 0130 00",
        "DE89  3704 0044 0532 0130 00",
        "de89 3704 0044 0532 0130 00",
        "ES9121000418450200051332",
        "ES9121000418460200051332",
        "BE41539007547035", // the IBAN's check digits right, the national ones wrong
        "IT60X0542811101000000123456",
        "IT60 X054 2811 1010 0000 0123 456",
        "LC55HEMM000100010012001200023015",
        "RU0304452522540817810538091310419",
        "RU0304452522540817810538091310419 ",
        "GB29NWBK60161331926819X",
        "BNPAFRPP",
    };
    for (int n = 0; n < 3000; ++n) {
        input += lines[random() % std::size(lines)];
        input += '\n';
    }
    input += "300040000112345678901"; // and no newline at the end
    for (const auto& arguments : allModes) {
        SCOPED_TRACE(ModeName(arguments));
        MemoryFile in;
        in.Fill(input);
        const Outcome general = RunRibkeyOn(in.Fd(), arguments, {false, 1 << 20});
        for (const std::size_t blockSize :
             {std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{1} << 20}) {
            SCOPED_TRACE(blockSize);
            for (const bool directPath : {true, false}) {
                ::lseek(in.Fd(), 0, SEEK_SET);
                ASSERT_EQ(RunRibkeyOn(in.Fd(), arguments, {directPath, blockSize}), general);
            }
        }
        EXPECT_EQ(CountLines(general.out), 3001u);
        EXPECT_EQ(general.status, 1);
    }
}

// Every cut a read block can make: each block size from one byte to past the longest line,
// on lines that mix every line end, the byte-order mark, no-break spaces, blank and bad
// lines, and good lines of each mode with a letter or another character put in each group
// and position in turn. A carriage return that ends a block stays a character of the line
// that follows it, and the registry's format holds in every group, on both paths.
TEST(Ribkey, DirectPathAndGeneralReaderAgreeAtEveryCut) {
    std::vector<std::string> lines = {
        "300040000112345678901",
        "300040000112345678901\r",
        "\r300040000112345678901",
        "\r",
        "",
        "  ",
        "30004000011234567890173",
        "\r30004000011234567890173",
        "30004\u00A000001\u202F12345678901",
        "FR76 3000 4000 0112 3456 7890 173",
        "300040000112345678901\x80",
        "3000400001123456789",
        "300040000A1234567890173",
        "\r\r300040000112345678901\r",
    };
    const std::string goodLines[] = {"300040000112345678901", "30004000011234567890173",
                                     "FR7630004000011234567890173", "DE89370400440532013000",
                                     "MT84MALT011000012345MTLCAST001S"};
    for (const std::string& good : goodLines) {
        for (std::size_t position = 0; position < good.size(); ++position) {
            for (const char* other : {"A", "k", "/", "\u00E9"}) {
                lines.push_back(good.substr(0, position) + other + good.substr(position + 1));
            }
        }
    }
    std::string input = "\xEF\xBB\xBF";
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        input += line + "\n";
        longest = std::max(longest, line.size() + 1);
    }
    input += "300040000112345678901\r"; // a carriage return, then the end of the input
    for (const auto& arguments : allModes) {
        SCOPED_TRACE(ModeName(arguments));
        MemoryFile in;
        in.Fill(input);
        const Outcome general = RunRibkeyOn(in.Fd(), arguments, {false, 1 << 20});
        EXPECT_EQ(CountLines(general.out), lines.size() + 1);
        for (std::size_t blockSize = 1; blockSize <= longest + 4; ++blockSize) {
            SCOPED_TRACE(blockSize);
            ::lseek(in.Fd(), 0, SEEK_SET);
            ASSERT_EQ(RunRibkeyOn(in.Fd(), arguments, {true, blockSize}), general);
        }
    }
    // What the general reader says of the cuts that matter.
    MemoryFile in;
    in.Fill("\r300040000112345678901\n300040000A1234567890173\n");
    const Outcome keys = RunRibkeyOn(in.Fd(), {}, {false, 1 << 20});
    EXPECT_EQ(keys.err.substr(0, keys.err.find('\n')),
              "ribkey : ligne 1, position 1 : caractère de contrôle U+000D non permis");
    ::lseek(in.Fd(), 0, SEEK_SET);
    const Outcome check = RunRibkeyOn(in.Fd(), {"--check"}, {false, 1 << 20});
    EXPECT_NE(check.err.find("ribkey : ligne 2 : code guichet 0000A : « A » (position 5) n'est pas "
                             "un chiffre"),
              std::string::npos)
        << check.err;
}

// Threads answer blocks cut at line ends, and the writer puts them back in order: the same
// bytes, messages and status as one thread, at every cut, with more threads than cores too.
TEST(Ribkey, ThreadsGiveTheBytesOfOneThread) {
    std::mt19937_64 random(5);
    std::string noise;
    for (int n = 0; n < 3000; ++n) {
        noise += static_cast<char>(random() % 16 == 0 ? '\n' : random() % 256);
    }
    std::string utf16 = "\xFF\xFE";
    for (const char16_t c : std::u16string(u"300040000112345678901\r\n\U0001F600\r\n\xD800x\r\n"
                                           u"FR76 3000 4000 0112 3456 7890 173\r\n3")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    const std::string inputs[] = {
        "\xEF\xBB\xBF"
        "300040000112345678901\n\r\n  \n30004000011234567890173\r\n"
        "300040000A1234567890173\nFR76 3000 4000 0112 3456 7890 173\n3000400001123456789\n"
        "30004\u00A000001\u202F12345678901\r\n\r\r300040000112345678901\r\n"
        "DE89370400440532013000\n300040000112345678901\r",
        utf16, noise};
    for (const std::string& input : inputs) {
        MemoryFile in;
        in.Fill(input);
        for (const auto& mode : allModes) {
            std::vector<std::string> arguments = mode;
            arguments.insert(arguments.begin(), {"-j", "1"});
            const Outcome oneThread = RunRibkeyOn(in.Fd(), arguments);
            for (const char* threads : {"2", "8"}) {
                arguments[1] = threads;
                for (const std::size_t blockSize : std::initializer_list<std::size_t>{
                         1, 2, 3, 4, 5, 7, 8, 13, 22, 23, 24, 100, 4096}) {
                    SCOPED_TRACE(ModeName(mode) + ", " + threads + " threads, blocks of " +
                                 std::to_string(blockSize));
                    ::lseek(in.Fd(), 0, SEEK_SET);
                    ASSERT_EQ(RunRibkeyOn(in.Fd(), arguments, {true, blockSize}), oneThread);
                }
            }
            ::lseek(in.Fd(), 0, SEEK_SET);
        }
    }
}

// The same accounts as Windows programs write them: UTF-8 with or without a byte-order mark,
// UTF-16 LE with its mark, code page 1252 with its one-byte no-break space; with CRLF line
// ends or LF. The answers are the same, each ending as its line ended.
TEST(Ribkey, SameAnswersWhateverWroteTheFile) {
    const std::vector<std::u16string> lines = {
        u"30004 00001 12345678901", u"20041\u00A001005\u00A00500013m026", u"",
        u"1234\u00E9000001234567890A", u"FR76 3000 4000 0112 3456 7890 173"};
    const auto encode = [&](const char* form, const char* end) {
        std::string bytes = std::string(form) == "utf-8 bom" ? "\xEF\xBB\xBF" : "";
        if (std::string(form) == "utf-16") {
            bytes = "\xFF\xFE";
        }
        for (const std::u16string& line : lines) {
            for (const char16_t c : line + std::u16string(end, end + std::strlen(end))) {
                if (std::string(form) == "utf-16") {
                    bytes += static_cast<char>(c & 0xFF);
                    bytes += static_cast<char>(c >> 8);
                } else if (std::string(form) == "cp1252" || c < 0x80) {
                    bytes += static_cast<char>(c); // the lines' characters are Latin-1's
                } else {
                    bytes += static_cast<char>(0xC0 | (c >> 6));
                    bytes += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
        }
        return bytes;
    };
    for (const char* end : {"\n", "\r\n"}) {
        const std::string expected = std::string("73") + end + "06" + end + end + end + end;
        for (const char* form : {"utf-8", "utf-8 bom", "utf-16", "cp1252"}) {
            SCOPED_TRACE(std::string(form) + (end[0] == '\r' ? ", CRLF" : ", LF"));
            const Outcome outcome = RunRibkey({}, encode(form, end));
            EXPECT_EQ(outcome.out, expected);
            EXPECT_EQ(outcome.err, "ribkey : ligne 4, position 5 : caractère « é » non permis\n"
                                   "ribkey : ligne 5 : 27 lettres ou chiffres au lieu de 21\n");
            EXPECT_EQ(outcome.status, 1);
        }
    }
}

// Halves of UTF-16 where the reading cuts them: a unit and a surrogate pair across every
// block boundary, a lone surrogate, and an odd last byte.
TEST(Ribkey, Utf16InputAtEveryCut) {
    std::string input = "\xFF\xFE";
    for (const char16_t c : std::u16string(u"300040000112345678901\r\n\U0001F600\r\n\xD800x\r\n")) {
        input += static_cast<char>(c & 0xFF);
        input += static_cast<char>(c >> 8);
    }
    input += "3";
    MemoryFile in;
    in.Fill(input);
    for (std::size_t blockSize = 1; blockSize <= 8; ++blockSize) {
        SCOPED_TRACE(blockSize);
        ::lseek(in.Fd(), 0, SEEK_SET);
        const Outcome outcome = RunRibkeyOn(in.Fd(), {}, {true, blockSize});
        EXPECT_EQ(outcome.out, "73\r\n\r\n\r\n\r\n"); // the last line ends as the others
        EXPECT_EQ(outcome.err, "ribkey : ligne 2, position 1 : caractère « 😀 » non permis\n"
                               "ribkey : ligne 3, position 1 : caractère « \uFFFD » non permis\n"
                               "ribkey : ligne 4, position 1 : caractère « \uFFFD » non permis\n");
    }
}

// Input that cannot be read ends in a French message and status 3, never in silence.
TEST(Ribkey, ReadErrorGivesStatusThree) {
    const struct {
        const char* name;
        const char* path;
        int flags;
        const char* reason;
    } inputs[] = {
#ifdef _WIN32
        {"a file open for writing only", "NUL", O_WRONLY, "descripteur de fichier non valable"},
#else
        {"a directory", ".", O_RDONLY | O_DIRECTORY, "c'est un dossier"},
        {"a file open for writing only", "/dev/null", O_WRONLY,
         "descripteur de fichier non valable"},
#endif
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const int fd = ::open(input.path, input.flags);
        ASSERT_GE(fd, 0);
        for (const char* threads : {"1", "2"}) {
            const Outcome outcome = RunRibkeyOn(fd, {"--check", "-j", threads});
            EXPECT_EQ(outcome.status, 3);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.err,
                      std::string("ribkey : lecture impossible : ") + input.reason + "\n");
        }
        ::close(fd);
    }
#ifndef _WIN32
    // A descriptor that reading refuses outright (EINVAL): the reason in French all the same.
    const int epoll = ::epoll_create1(0);
    ASSERT_GE(epoll, 0);
    const Outcome outcome = RunRibkeyOn(epoll, {});
    ::close(epoll);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err, "ribkey : lecture impossible : argument non valable : on ne lit ni "
                           "n'écrit ainsi dans ce fichier\n");
#endif
}

TEST(Ribkey, RandomBytesGetOneOutputLineEach) {
    std::mt19937_64 random(11);
    std::string input;
    for (int n = 0; n < 1 << 20; ++n) {
        input += static_cast<char>(random() % 64 == 0 ? '\n' : random() % 256);
    }
    input += "\n300040000112345678901"; // a good last line with no newline after it
    const Outcome outcome = RunRibkey({}, input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(CountLines(outcome.out), CountLines(input) + 1);
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - 3), "73\n");
    // Every line is accounted for: answered, blank (and left blank), or reported.
    std::size_t blank = 0;
    std::size_t answered = 0;
    std::istringstream inputLines(input);
    for (std::string line; std::getline(inputLines, line);) {
        // Spaces, tabs and no-break spaces (0xA0 alone: a line that is not UTF-8 is read as
        // code page 1252) leave a line blank.
        const std::size_t content = line.find_first_not_of(" \t\xA0");
        const bool onlyCarriageReturn =
            !line.empty() && content == line.size() - 1 && line.back() == '\r';
        blank += content == std::string::npos || onlyCarriageReturn ? 1U : 0U;
    }
    std::istringstream outputLines(outcome.out);
    for (std::string line; std::getline(outputLines, line);) {
        answered += line.empty() || line == "\r" ? 0U : 1U;
    }
    EXPECT_EQ(CountLines(outcome.err) + answered + blank, CountLines(input) + 1);
}

// IBANs of the countries whose accounts carry a French RIB, the three answers of --check,
// the registry's format, and text as it comes pasted from documents.
const std::string Verify =
    "à vérifier : le compte ne s'accorde ni avec sa clé RIB ni avec les chiffres de contrôle "
    "de l'IBAN\n";

const Case realWorldCases[] = {
    {"the registry's Monaco example",
     {"--check", "MC58 1122 2000 0101 2345 6789 030"},
     "",
     "juste\n",
     "",
     0},
    {"every country's IBAN is checked",
     {"--check"},
     "FR76 3000 4000 0112 3456 7890 173\nMC58 3000 4000 0112 3456 7890 173\n"
     "BL33 3000 4000 0112 3456 7890 173\nGF06 3000 4000 0112 3456 7890 173\n"
     "GP73 3000 4000 0112 3456 7890 173\nMF49 3000 4000 0112 3456 7890 173\n"
     "MQ16 3000 4000 0112 3456 7890 173\nNC49 3000 4000 0112 3456 7890 173\n"
     "PF22 3000 4000 0112 3456 7890 173\nPM98 3000 4000 0112 3456 7890 173\n"
     "RE07 3000 4000 0112 3456 7890 173\nTF83 3000 4000 0112 3456 7890 173\n"
     "WF56 3000 4000 0112 3456 7890 173\nyt93 3000 4000 0112 3456 7890 173\n",
     "juste\njuste\njuste\njuste\njuste\njuste\njuste\njuste\njuste\njuste\njuste\njuste\njuste\n"
     "juste\n",
     "",
     0},
    {"Monaco: check digits wrong, key right",
     {"-c", "MC59 3000 4000 0112 3456 7890 173"},
     "",
     "à corriger : MC58 3000 4000 0112 3456 7890 173\n",
     "",
     1},
    {"Monaco: key wrong, check digits right",
     {"-c", "MC31 3000 4000 0112 3456 7890 174"},
     "",
     "à corriger : MC58 3000 4000 0112 3456 7890 173\n",
     "",
     1},
    {"Monaco: both wrong", {"-c", "MC58 3000 4000 0112 3456 7890 174"}, "", Verify, "", 1},
    {"Réunion: key wrong, check digits right",
     {"-c", "RE77 3000 4000 0112 3456 7890 174"},
     "",
     "à corriger : RE07 3000 4000 0112 3456 7890 173\n",
     "",
     1},
    {"Réunion: both wrong", {"-c", "RE07 3000 4000 0112 3456 7890 174"}, "", Verify, "", 1},
    {"an account digit changed under the old check digits",
     {"-c", "FR14 2004 1010 0505 0001 3M52 606"},
     "",
     Verify,
     "",
     1},
    // Check digits run from 02 to 98: 00, 01 and 99 leave the remainders of 97, 98 and 02.
    {"check digits at the ends of their range",
     {"--check"},
     "FR97 3000 4000 01ZE MEET I1QZ 606\nFR98 3000 4000 01KB KJFL 6Y5F E95\n"
     "FR02 3000 4000 01NK Q98U GGRU 310\nFR00 3000 4000 01ZE MEET I1QZ 606\n"
     "FR01 3000 4000 01KB KJFL 6Y5F E95\nFR99 3000 4000 01NK Q98U GGRU 310\n"
     "FR00 3000 4000 01ZE MEET I1QZ 607\n",
     "juste\njuste\njuste\nà corriger : FR97 3000 4000 01ZE MEET I1QZ 606\n"
     "à corriger : FR98 3000 4000 01KB KJFL 6Y5F E95\n"
     "à corriger : FR02 3000 4000 01NK Q98U GGRU 310\n" +
         Verify,
     "ribkey : bilan : 3 justes, 3 à corriger, 1 à vérifier\n",
     1},
    {"IBANs made for each country",
     {"--iban", "--pays", "MC", "300040000112345678901", "-p", "re", "300040000112345678901"},
     "",
     // The last --pays given holds for every account.
     "RE07 3000 4000 0112 3456 7890 173\nRE07 3000 4000 0112 3456 7890 173\n",
     "",
     0},
    {"IBAN in the electronic form",
     {"--iban", "--electronique", "300040000112345678901", "-p", "MC"},
     "",
     "MC5830004000011234567890173\n",
     "",
     0},
    {"a correction in the electronic form",
     {"-ce", "FR77 3000 4000 0112 3456 7890 173"},
     "",
     "à corriger : FR7630004000011234567890173\n",
     "",
     1},
    {"the registry's Monaco example made",
     {"-i", "--pays=MC", "11222 00001 01234567890"},
     "",
     "MC58 1122 2000 0101 2345 6789 030\n",
     "",
     0},
    // Other countries' accounts: their parts in the BBAN's order, the national check
    // characters computed when left out and checked when given.
    {"a German account of the wrong length",
     {"-i", "--pays", "DE", "300040000112345678901"},
     "",
     "\n",
     "ribkey : argument 1 : 21 lettres ou chiffres au lieu de 18 pour un compte DE (Allemagne)\n",
     1},
    {"accounts of other countries, from standard input",
     {"-i", "-p", "es"},
     "2100 0418 0200051332\n2100 0418 45 0200051332\r\n2100 0418 46 0200051332\n\n"
     "21000418020005133\n",
     "ES91 2100 0418 4502 0005 1332\nES91 2100 0418 4502 0005 1332\r\n\n\n\n",
     "ribkey : ligne 3 : le compte ne s'accorde pas avec ses chiffres de contrôle nationaux "
     "« 46 » : pas d'IBAN sans les bons\n"
     "ribkey : ligne 5 : 17 lettres ou chiffres au lieu de 20 (ou 18 sans ses caractères de "
     "contrôle nationaux) pour un compte ES (Espagne)\n",
     1},
    {"a Congolese RIB, its key computed",
     {"-ie", "-p", "CG", "30014 00001 01203683601"},
     "",
     "CG3930014000010120368360135\n",
     "",
     0},
    {"a Senegalese RIB, its key checked",
     {"-i", "-p", "SN", "SN010 01520 000485000030 35", "SN010 01520 000485000030 36"},
     "",
     "SN08 SN01 0015 2000 0485 0000 3035\n\n",
     "ribkey : argument 2 : le compte ne s'accorde pas avec sa clé RIB « 36 » : pas d'IBAN sans "
     "la bonne\n",
     1},
    {"a letter where the format wants a digit",
     {"-i", "-p", "GB", "NWBK 6016A3 31926819"},
     "",
     "\n",
     "ribkey : argument 1 : compte GB (Royaume-Uni), position 9 : « A » au lieu d'un chiffre\n",
     1},
    // Taken apart: a header, then each line's parts; France's key its own field.
    {"--details of a RIB, IBANs, a BIC, a wrong IBAN and a blank line",
     {"--details"},
     "30004 00001 12345678901 73\nIT60 X054 2811 1010 0000 0123 456\r\nBNPAFRPP\n"
     "FR77 3000 4000 0112 3456 7890 173\n\nGB29NWBK60161331926819",
     "Pays\tChiffres de contrôle\tCode banque\tCode guichet\tNuméro de compte\tClé "
     "nationale\tBanque\tBIC\n"
     "FR\t76\t30004\t00001\t12345678901\t73\tBNP Paribas\tBNPAFRPP\n"
     "IT\t60\t05428\t11101\t000000123456\tX\t\t\r\n"
     "\n"
     "à corriger : FR76 3000 4000 0112 3456 7890 173\n"
     "\n"
     "GB\t29\tNWBK\t601613\t31926819\t\t\t\n",
     "ribkey : ligne 3 : c'est un BIC, qui ne se décompose pas : un RIB ou un IBAN\n"
     "ribkey : bilan : 3 justes, 1 à corriger, 1 en erreur\n",
     1},
    // The paper form's word IBAN in front is no part of the IBAN.
    {"the word IBAN in front",
     {"--details"},
     "IBAN FR76 3000 4000 0112 3456 7890 173\n",
     "Pays\tChiffres de contrôle\tCode banque\tCode guichet\tNuméro de compte\tClé "
     "nationale\tBanque\tBIC\nFR\t76\t30004\t00001\t12345678901\t73\tBNP Paribas\tBNPAFRPP\n",
     "",
     0},
    {"the word IBAN in front, checked",
     {"--check", "IBAN FR76 3000 4000 0112 3456 7890 173",
      "IBAN FR77 3000 4000 0112 3456 7890 173"},
     "",
     "juste\nà corriger : FR76 3000 4000 0112 3456 7890 173\n",
     "ribkey : bilan : 1 juste, 1 à corriger\n",
     1},
    // The BIC of each account's bank, from the bank lists; where they have none, said.
    {"--bic of RIBs and IBANs, a BIC, a doubtful RIB, unknown banks",
     {"--bic"},
     "30004 00001 12345678901 73\nIBAN FR14 2004 1010 0505 0001 3M02 606\n"
     "99999000011234567890152\nDE89370400440532013000\nBNPAFRPP\n"
     "30004 00001 12345678901 74\nMC5830004000011234567890173\n00006000011234567890167\n",
     "BNPAFRPP\nPSSTFRPP\n"
     "BIC inconnu : le code banque 99999 n'est pas dans la liste des banques de 2026-11\n"
     "BIC inconnu : pas de liste des banques pour les comptes DE\n"
     "\n"
     "à vérifier : la clé RIB ne correspond pas au compte : l'erreur peut être dans le compte "
     "comme dans la clé\n"
     "BNPAMCM1\n"
     "BIC inconnu : la liste des banques de 2026-11 ne donne pas de BIC au code banque 00006 "
     "(celui de la Caisse des dépôts et consignations - fonds d'épargne)\n",
     "ribkey : ligne 5 : c'est déjà un BIC : un RIB ou un IBAN\n"
     "ribkey : bilan : 3 BIC écrits, 1 à vérifier, 3 sans BIC connu, 1 en erreur\n",
     1},
    {"--bic of one account, all found",
     {"--bic", "FR7630002000011234567890157"},
     "",
     "CRLYFRPP\n",
     "",
     0},
    {"--bic with --check",
     {"--bic", "-c"},
     "",
     "",
     "ribkey : l'option « --bic » ne va pas avec --check : elle vérifie, puis écrit\n"
     "le BIC\nEssayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"--details with --check",
     {"--details", "-c"},
     "",
     "",
     "ribkey : l'option « --details » ne va pas avec --check : elle vérifie, puis\n"
     "décompose\nEssayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"a country unknown",
     {"-i", "--pays", "XX", "300040000112345678901"},
     "",
     "",
     "ribkey : pays « XX » inconnu du registre des IBAN et des formats nationaux\n"
     "(ribkey --help les nomme)\nEssayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"--pays without --iban",
     {"--check", "--pays", "MC", "30004000011234567890173"},
     "",
     "",
     "ribkey : l'option « --pays » ne va qu'avec --iban\n"
     "Essayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"--electronique without --iban or --check",
     {"-e", "300040000112345678901"},
     "",
     "",
     "ribkey : l'option « --electronique » ne va qu'avec --iban ou --check\n"
     "Essayez « ribkey --help » pour en savoir plus.\n",
     2},
    {"--pays without a country",
     {"-i", "--pays"},
     "",
     "",
     "ribkey : l'option « --pays » demande un argument\n"
     "Essayez « ribkey --help » pour en savoir plus.\n",
     2},
    // The registry's format: digits in the bank and branch codes and the key.
    {"IBAN of a bank code with a letter",
     {"--iban", "12A45123451234567890A"},
     "",
     "\n",
     "ribkey : argument 1 : code banque 12A45 : « A » (position 3) n'est pas un chiffre\n",
     1},
    {"IBAN of a branch code with a letter",
     {"--iban", "3000400A0112345678901"},
     "",
     "\n",
     "ribkey : argument 1 : code guichet 00A01 : « A » (position 3) n'est pas un chiffre\n",
     1},
    {"RIB whose key is no number",
     {"--check", "1234567890DWFACEOFBOE0A"},
     "",
     "\n",
     "ribkey : argument 1 : clé RIB 0A : « A » (position 2) n'est pas un chiffre\n",
     1},
    {"IBAN with a letter in the bank code",
     {"--check", "FR76 3B00 4000 0112 3456 7890 173"},
     "",
     "\n",
     "ribkey : argument 1 : code banque 3B004 : « B » (position 2) n'est pas un chiffre\n",
     1},
    {"IBAN whose check digits are no number",
     {"--check", "FR7A 3000 4000 0112 3456 7890 173"},
     "",
     "\n",
     "ribkey : argument 1 : chiffres de contrôle de l'IBAN 7A : « A » (position 2) n'est pas un "
     "chiffre\n",
     1},
    {"letters still count in every group for the key",
     {"12A45123451234567890A"},
     "",
     "95\n",
     "",
     0},
    // Pasted text: no-break spaces between groups, a byte-order mark at the start.
    {"no-break spaces, key", {}, "30004\u00A000001\u202F12345678901\n", "73\n", "", 0},
    {"no-break spaces, IBAN",
     {"-i"},
     "30004\u202F00001\u202F12345678901\n",
     "FR76 3000 4000 0112 3456 7890 173\n",
     "",
     0},
    {"no-break spaces, check",
     {"-c"},
     "FR76\u00A03000\u00A04000\u00A00112\u00A03456\u00A07890\u00A0173\n",
     "juste\n",
     "",
     0},
    {"no-break spaces in an argument", {"30004\u00A000001\u202F12345678901"}, "", "73\n", "", 0},
    {"a no-break space counts one position",
     {},
     "30004\u00A0/\n",
     "\n",
     "ribkey : ligne 1, position 7 : caractère « / » non permis\n",
     1},
    {"byte-order mark, key",
     {},
     "\xEF\xBB\xBF"
     "300040000112345678901\n",
     "73\n",
     "",
     0},
    {"byte-order mark, IBAN",
     {"-i"},
     "\xEF\xBB\xBF"
     "300040000112345678901\n",
     "FR76 3000 4000 0112 3456 7890 173\n",
     "",
     0},
    {"byte-order mark, check",
     {"-c"},
     "\xEF\xBB\xBF"
     "30004000011234567890173\r\n",
     "juste\r\n",
     "",
     0},
    {"byte-order mark alone", {}, "\xEF\xBB\xBF", "", "", 0},
    {"byte-order mark elsewhere",
     {},
     "300040000112345678901\n\xEF\xBB\xBF"
     "300040000112345678901\n",
     "73\n\n",
     "ribkey : ligne 2, position 1 : caractère « \xEF\xBB\xBF » non permis\n",
     1},
    {"the start of a mark that is none",
     {},
     "\xEF\xBB",
     "\n",
     "ribkey : ligne 1, position 1 : caractère « ï » non permis\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(RealWorld, RibkeyCases, testing::ValuesIn(realWorldCases));

} // namespace
