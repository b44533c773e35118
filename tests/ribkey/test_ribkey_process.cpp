// Runs the real ribkey executable where a process of its own is what is tested: a closed
// output pipe, an output that refuses writing, the memory that a huge line takes; on Linux, a
// person at a terminal. The same on Windows, under Wine.

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
    long maxResidentKiB = 0;
};

#ifdef _WIN32
int ProcessId() {
    return static_cast<int>(GetCurrentProcessId());
}
#else
int ProcessId() {
    return static_cast<int>(::getpid());
}
#endif

std::string TempPath(const char* name) {
#ifdef _WIN32
    char dir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    const std::string folder = dir;
#else
    const char* dir = std::getenv("TMPDIR");
    const std::string folder = std::string(dir != nullptr ? dir : "/tmp") + "/";
#endif
    return folder + "ribkey-test-" + std::to_string(ProcessId()) + "-" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Where ribkey's standard output goes: a file, a pipe whose reading end is closed, or an
// output whose every write fails for want of room (Linux's /dev/full) or of the right to
// write (Windows: a file open for reading only).
enum class Output { File, ClosedPipe, Refusing };

#ifdef _WIN32

// Runs ribkey with the arguments given and its standard input read from a file.
Outcome RunRibkeyOnFile(const std::vector<std::string>& arguments, const std::string& inPath,
                        Output output = Output::File) {
    const std::string outPath = TempPath("out");
    const std::string errPath = TempPath("err");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto open = [&inherit](const std::string& path, DWORD access, DWORD disposition) {
        return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE in = open(inPath, GENERIC_READ, OPEN_EXISTING);
    HANDLE err = open(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE out = INVALID_HANDLE_VALUE;
    if (output == Output::ClosedPipe) {
        HANDLE reading = nullptr;
        CreatePipe(&reading, &out, &inherit, 0);
        CloseHandle(reading);
    } else {
        out = open(outPath, GENERIC_WRITE, CREATE_ALWAYS);
        if (output == Output::Refusing) {
            CloseHandle(out);
            out = open(outPath, GENERIC_READ, OPEN_EXISTING);
        }
    }
    std::string commandLine = "\"" RIBKEY_PATH "\"";
    for (const std::string& argument : arguments) {
        commandLine += " \"" + argument + "\"";
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Outcome outcome;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        outcome.status = static_cast<int>(status);
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory)) {
            outcome.maxResidentKiB = static_cast<long>(memory.PeakWorkingSetSize / 1024);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (HANDLE handle : {in, out, err}) {
        CloseHandle(handle);
    }
    outcome.out = output == Output::File ? ReadFile(outPath) : "";
    outcome.err = ReadFile(errPath);
    DeleteFileA(outPath.c_str());
    DeleteFileA(errPath.c_str());
    return outcome;
}

#else

// Runs ribkey with the arguments given and its standard input read from a file.
Outcome RunRibkeyOnFile(const std::vector<std::string>& arguments, const std::string& inPath,
                        Output output = Output::File) {
    const bool closedOutput = output == Output::ClosedPipe;
    const std::string outPath = output == Output::Refusing ? "/dev/full" : TempPath("out");
    const std::string errPath = TempPath("err");
    int closedPipe[2] = {-1, -1};
    if (closedOutput) {
        if (::pipe(closedPipe) != 0) {
            return {};
        }
        // Closed before the child starts, so that not one write of it finds a reader.
        ::close(closedPipe[0]);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = closedOutput ? closedPipe[1]
                                     : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
        ::close(closedPipe[1]);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Outcome outcome;
    outcome.maxResidentKiB = usage.ru_maxrss;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = output == Output::File ? ReadFile(outPath) : "";
    outcome.err = ReadFile(errPath);
    if (output == Output::File) {
        ::unlink(outPath.c_str());
    }
    ::unlink(errPath.c_str());
    return outcome;
}

#endif

Outcome RunRibkey(const std::vector<std::string>& arguments, const std::string& input = "",
                  Output output = Output::File) {
    const std::string inPath = TempPath("in");
    std::ofstream(inPath, std::ios::binary) << input;
    Outcome outcome = RunRibkeyOnFile(arguments, inPath, output);
    std::remove(inPath.c_str());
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
        Outcome one = RunRibkeyOnFile({"-j", "1"}, path);
        Outcome two = RunRibkeyOnFile({"-j", "2"}, path); // the line that blocks cut, on threads
        std::remove(path.c_str());
        return std::pair(one, two);
    };
    const auto [small, smallOnThreads] = runLine(1);
    const auto [large, largeOnThreads] = runLine(100);
    for (const Outcome& outcome : {large, largeOnThreads}) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "\n73\n");
        EXPECT_EQ(outcome.err, "ribkey : ligne 1 : 104857600 lettres ou chiffres au lieu de 21\n");
    }
    // Wine tells another process's peak memory only now and then, as 0 otherwise.
    for (const Outcome& outcome : {small, smallOnThreads, large, largeOnThreads}) {
        if (outcome.maxResidentKiB == 0) {
            GTEST_SKIP() << "the line's answer checked; its memory not: the system did not tell "
                            "another process's peak memory (Wine)";
        }
    }
    EXPECT_LT(large.maxResidentKiB, small.maxResidentKiB + 16 * 1024)
        << "1 MB line: " << small.maxResidentKiB << " KiB, 100 MB line: " << large.maxResidentKiB
        << " KiB";
    EXPECT_LT(largeOnThreads.maxResidentKiB, smallOnThreads.maxResidentKiB + 16 * 1024)
        << "on threads, 1 MB line: " << smallOnThreads.maxResidentKiB
        << " KiB, 100 MB line: " << largeOnThreads.maxResidentKiB << " KiB";
}

// A write that fails ends ribkey with that error alone and status 3, in every mode and for
// the help too: no line that a read block cut short is reported as bad on the way out.
TEST(Ribkey, WriteFailureIsTheOnlyError) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* line; // a good line of the mode; empty: no input
    } modes[] = {
        {"keys", {}, "300040000112345678901"},
        {"check", {"--check"}, "30004000011234567890173"},
        {"iban", {"--iban"}, "300040000112345678901"},
        {"check IBAN", {"--check"}, "FR76 3000 4000 0112 3456 7890 173"},
        {"help", {"--help"}, ""},
        {"version", {"--version"}, ""},
    };
    const struct {
        Output output;
        const char* reason;
    } failures[] = {
#ifdef _WIN32
        {Output::Refusing, "permission refusée"},
#else
        {Output::Refusing, "plus de place sur le disque"},
#endif
        {Output::ClosedPipe, "le lecteur de la sortie s'est arrêté"},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        // Far more than a read block, with lines that the blocks cut in two.
        std::string input;
        while (*mode.line != '\0' && input.size() < 5 * (1 << 20)) {
            input += mode.line;
            input += '\n';
        }
        for (const auto& failure : failures) {
            for (const char* threads : {"1", "2"}) { // the writer of the threads' blocks too
                SCOPED_TRACE(std::string(failure.reason) + ", -j " + threads);
                std::vector<std::string> arguments = mode.arguments;
                arguments.insert(arguments.begin(), {"-j", threads});
                const Outcome outcome = RunRibkey(arguments, input, failure.output);
                EXPECT_EQ(outcome.status, 3);
                EXPECT_EQ(outcome.err,
                          std::string("ribkey : écriture impossible : ") + failure.reason + "\n");
            }
        }
    }
}

TEST(Ribkey, ClosedOutputEndsWithAnErrorNotAHang) {
    std::string input;
    for (int n = 0; n < 200000; ++n) {
        input += "300040000112345678901\n";
    }
    const Outcome outcome = RunRibkey({}, input, Output::ClosedPipe);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_NE(outcome.err.find("ribkey : écriture impossible"), std::string::npos) << outcome.err;
}

#ifndef _WIN32
// (On Windows, a person at a console: ConsoleOutput.exe, with the Windows window's tests.)
// A person at a terminal: ribkey says on standard error what to type and how to end, then
// answers each line typed until Ctrl+D. (From a file or a pipe it says nothing: the others.)
TEST(Ribkey, AtATerminalSaysWhatToTypeAndHowToEnd) {
    const std::string errPath = TempPath("err");
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "--check" : "keys");
        int terminal = -1;
        const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, STDERR_FILENO);
            ::execl(RIBKEY_PATH, RIBKEY_PATH, check ? "--check" : nullptr, nullptr);
            std::_Exit(127);
        }
        // The terminal keeps what is typed until ribkey reads it: a line, then Ctrl+D.
        const std::string typed =
            std::string(check ? "30004000011234567890173" : "300040000112345678901") + "\n\x04";
        ASSERT_EQ(::write(terminal, typed.data(), typed.size()),
                  static_cast<ssize_t>(typed.size()));
        std::string screen;
        char buffer[256];
        for (pollfd ready{terminal, POLLIN, 0}; ::poll(&ready, 1, 20000) > 0;) {
            const ssize_t n = ::read(terminal, buffer, sizeof buffer);
            if (n <= 0) {
                break; // ribkey has ended and closed the terminal
            }
            screen.append(buffer, static_cast<std::size_t>(n));
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        ::close(terminal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(screen.find(check ? "juste\r\n" : "73\r\n"), std::string::npos) << screen;
        EXPECT_EQ(ReadFile(errPath),
                  check ? "ribkey : tapez un RIB (23 caractères) ou un IBAN par ligne, puis "
                          "Entrée ; pour\nfinir, Ctrl+D.\n"
                        : "ribkey : tapez un compte (code banque, code guichet et numéro de "
                          "compte, 21\ncaractères) par ligne, puis Entrée ; pour finir, "
                          "Ctrl+D.\n");
    }
    ::unlink(errPath.c_str());
}
#endif

} // namespace
