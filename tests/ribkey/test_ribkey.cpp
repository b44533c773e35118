// Runs the real ribkey executable, as a user or a script would.
#include "TextbookKey.h"
#include "UPasswordDecoding.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::string_literals;

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
    long maxResidentKiB = 0;
};

std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/ribkey-test-" +
           std::to_string(::getpid()) + "-" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs ribkey with the arguments given and its standard input read from a file;
// `closedOutput` runs it with its standard output on a pipe whose reading end is closed.
Outcome RunRibkeyOnFile(const std::vector<std::string>& arguments, const std::string& inPath,
                        bool closedOutput = false) {
    const std::string outPath = TempPath("out");
    const std::string errPath = TempPath("err");
    int closedPipe[2] = {-1, -1};
    if (closedOutput && ::pipe(closedPipe) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = closedOutput ? closedPipe[1]
                                     : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (closedOutput) {
            ::close(closedPipe[0]);
        }
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(RIBKEY_PATH)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(RIBKEY_PATH, argv.data());
        std::_Exit(127);
    }
    if (closedOutput) {
        ::close(closedPipe[0]);
        ::close(closedPipe[1]);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Outcome outcome;
    outcome.maxResidentKiB = usage.ru_maxrss;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = closedOutput ? "" : ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return outcome;
}

Outcome RunRibkey(const std::vector<std::string>& arguments, const std::string& input = "",
                  bool closedOutput = false) {
    const std::string inPath = TempPath("in");
    std::ofstream(inPath, std::ios::binary) << input;
    Outcome outcome = RunRibkeyOnFile(arguments, inPath, closedOutput);
    ::unlink(inPath.c_str());
    return outcome;
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

std::ostream& operator<<(std::ostream& stream, const Case& c) {
    return stream << c.name;
}

const Case cases[] = {
    {"known accounts as arguments",
     {"300040000112345678901", "30004 00001 12345678901", "20041010050500013M026",
      "20041 01005 0500013m026", "ABCDEFGHIJKLMNOPQRSTU"},
     "",
     "73\n73\n06\n06\n26\n",
     "",
     0},
    {"one account a line, tabs, CRLF and no final newline",
     {},
     "300040000112345678901\n\t20041\t01005\t0500013M026 \r\n12345005500123456789A",
     "73\n06\n97\n",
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
     "ribkey : ligne 4, position 3 : octet 0xE9 non permis (texte non UTF-8)\n"
     "ribkey : ligne 5, position 3 : octet 0xC3 non permis (texte non UTF-8)\n"
     "ribkey : ligne 6, position 1 : octet 0xC0 non permis (texte non UTF-8)\n"
     "ribkey : ligne 7, position 3 : caractère de contrôle U+000D non permis\n",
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
     "juste\nà corriger : 73\njuste\njuste\nà corriger : FR76 3000 4000 0112 3456 7890 173\n"
     "à corriger : FR76 3000 4000 0112 3456 7890 173\n",
     "",
     1},
    {"check all right",
     {"-c"},
     "30004000011234567890173\n20041010050500013M02606\n",
     "juste\njuste\n",
     "",
     0},
    {"check refuses what is neither a RIB nor a French IBAN",
     {"--check", "300040000112345678901", "DE89 3704 0044 0532 0130 00XX XXX"},
     "",
     "\n\n",
     "ribkey : argument 1 : 21 lettres ou chiffres au lieu de 23 (RIB) ou 27 (IBAN)\n"
     "ribkey : argument 2 : IBAN « DE » : seuls les IBAN français (FR) sont vérifiés\n",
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
    {"version", {"--version"}, "", "ribkey (Dorvak) " DORVAK_VERSION "\n", "", 0},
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

TEST(Ribkey, HelpIsFrenchAndComplete) {
    const Outcome outcome = RunRibkey({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    for (const char* part :
         {"Usage : ribkey", "--check", "--iban", "--help", "--version", "État de sortie"}) {
        EXPECT_NE(outcome.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(RunRibkey({"-h"}).out, outcome.out);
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
        const std::size_t content = line.find_first_not_of(" \t");
        const bool onlyCarriageReturn =
            !line.empty() && content == line.size() - 1 && line.back() == '\r';
        blank += content == std::string::npos || onlyCarriageReturn ? 1 : 0;
    }
    std::istringstream outputLines(outcome.out);
    for (std::string line; std::getline(outputLines, line);) {
        answered += line.empty() ? 0 : 1;
    }
    EXPECT_EQ(CountLines(outcome.err) + answered + blank, CountLines(input) + 1);
}

// A line of 100 MB is read in constant memory: the peak is that of a line of 1 MB. The file
// is written a piece at a time, so that this process never holds the line either.
TEST(Ribkey, HundredMegabyteLineInConstantMemory) {
    const auto runLine = [](std::size_t megabytes) {
        const std::string path = TempPath("long-line");
        {
            std::ofstream file(path, std::ios::binary);
            const std::string piece(1 << 20, '1');
            for (std::size_t n = 0; n < megabytes; ++n) {
                file << piece;
            }
            file << "\n300040000112345678901\n";
        }
        Outcome outcome = RunRibkeyOnFile({}, path);
        ::unlink(path.c_str());
        return outcome;
    };
    const Outcome small = runLine(1);
    const Outcome large = runLine(100);
    EXPECT_EQ(large.status, 1);
    EXPECT_EQ(large.out, "\n73\n");
    EXPECT_EQ(large.err, "ribkey : ligne 1 : 104857600 lettres ou chiffres au lieu de 21\n");
    EXPECT_LT(large.maxResidentKiB, small.maxResidentKiB + 16 * 1024)
        << "1 MB line: " << small.maxResidentKiB << " KiB, 100 MB line: " << large.maxResidentKiB
        << " KiB";
}

TEST(Ribkey, ClosedOutputEndsWithAnErrorNotAHang) {
    std::string input;
    for (int n = 0; n < 200000; ++n) {
        input += "300040000112345678901\n";
    }
    const Outcome outcome = RunRibkey({}, input, true);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_NE(outcome.err.find("ribkey : écriture impossible"), std::string::npos) << outcome.err;
}

} // namespace
