// Runs the real ribkey executable where a process of its own is what is tested: a closed
// output pipe, the memory that a huge line takes.

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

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
