#pragma once

// ribkey run in this process on scratch files: what it wrote, and its exit status.

#include "RibKeyTool.h"

#include <cctype>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <atomic>
#include <filesystem>
#include <io.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ribkey_test {

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

/// A run of ribkey and all it must give, for tables of cases.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

inline std::ostream& operator<<(std::ostream& stream, const Case& c) {
    return stream << c.name;
}

inline void PrintTo(const Outcome& outcome, std::ostream* stream) {
    *stream << "status " << outcome.status << ", out " << testing::PrintToString(outcome.out)
            << ", err " << testing::PrintToString(outcome.err);
}

#ifdef _WIN32
// A temporary file, gone when closed.
inline int OpenScratchFile() {
    static std::atomic<int> count{0};
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ribkey-test-" + std::to_string(count++) + ".tmp");
    return ::_wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_TEMPORARY,
                    _S_IREAD | _S_IWRITE);
}
#else
inline int OpenScratchFile() {
    return ::memfd_create("ribkey-test", 0);
}
#endif

// A scratch file: what ribkey reads, or what it wrote.
class MemoryFile {
public:
    MemoryFile() : fd_(OpenScratchFile()) {}
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    [[nodiscard]] int Fd() const { return fd_; }

    void Fill(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const auto n =
                ::write(fd_, text.data() + done, static_cast<unsigned>(text.size() - done));
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
        ::lseek(fd_, 0, SEEK_SET);
    }

    [[nodiscard]] std::string Contents() const {
        std::string text(static_cast<std::size_t>(::lseek(fd_, 0, SEEK_END)), '\0');
        ::lseek(fd_, 0, SEEK_SET);
        for (std::size_t done = 0; done < text.size();) {
            const auto n =
                ::read(fd_, text.data() + done, static_cast<unsigned>(text.size() - done));
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return text;
    }

private:
    int fd_;
};

// Runs ribkey with its standard input on `input`.
inline Outcome RunRibkeyOn(int input, const std::vector<std::string>& arguments,
                           const ribkey::Tuning& tuning = {}) {
    MemoryFile out;
    MemoryFile err;
    std::vector<const char*> argv{"ribkey"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    Outcome outcome;
    outcome.status = ribkey::Run(static_cast<int>(argv.size() - 1), argv.data(), input, out.Fd(),
                                 err.Fd(), tuning);
    outcome.out = out.Contents();
    outcome.err = err.Contents();
    return outcome;
}

// Runs ribkey with its standard input on a pipe, which a thread fills with `input`: what
// cannot be read twice.
inline Outcome RunRibkeyOnPipe(const std::vector<std::string>& arguments, const std::string& input,
                               const ribkey::Tuning& tuning = {}) {
    int ends[2] = {-1, -1};
#ifdef _WIN32
    EXPECT_EQ(::_pipe(ends, 1 << 16, _O_BINARY), 0);
#else
    EXPECT_EQ(::pipe(ends), 0);
#endif
    std::thread writer([&input, in = ends[1]] {
        for (std::size_t done = 0; done < input.size();) {
            const auto n =
                ::write(in, input.data() + done, static_cast<unsigned>(input.size() - done));
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        ::close(in);
    });
    Outcome outcome = RunRibkeyOn(ends[0], arguments, tuning);
    ::close(ends[0]); // a writer still writing then fails, and stops
    writer.join();
    return outcome;
}

/// An IBAN as it is printed: by groups of four, in lower case as people type it too.
inline std::string Printed(std::string_view iban, bool lower) {
    std::string printed;
    for (std::size_t i = 0; i < iban.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            printed += ' ';
        }
        printed +=
            lower ? static_cast<char>(std::tolower(static_cast<unsigned char>(iban[i]))) : iban[i];
    }
    return printed;
}

inline Outcome RunRibkey(const std::vector<std::string>& arguments, const std::string& input = "") {
    MemoryFile in;
    in.Fill(input);
    return RunRibkeyOn(in.Fd(), arguments);
}

} // namespace ribkey_test
