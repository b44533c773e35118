#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// What ribkey needs of the operating system, the same on every platform: reading and
/// writing file descriptors in binary, text for a console, the reason for an error.

namespace lists::system {

/// A file descriptor, and whether it is a Windows console (asked once: asking costs a call
/// into the system).
struct Channel {
    int fd = -1;
    bool console = false;
    /// For an output: the Windows code page that its reader expects, when not UTF-8 (0).
    unsigned codePage = 0;
};

[[nodiscard]] Channel ChannelOf(int fd);
/// The same, for an output: on Windows a pipe written from a console is read by the
/// console's programs (more, findstr, PowerShell 5) in the console's output code page, so text
/// goes to it in that code page. A file and every output elsewhere take UTF-8.
[[nodiscard]] Channel OutputChannelOf(int fd);

/// Whether a person types the input: a terminal, or a Windows console.
[[nodiscard]] bool IsInteractive(int fd);

/// What is left to read of a regular file from where it stands; 0 for anything else (a pipe,
/// a terminal, a device), whose size is not known.
[[nodiscard]] std::uint64_t BytesLeftInFile(int fd);

/// Where a regular file stands, to come back to it with Seek; -1 for anything else.
[[nodiscard]] std::int64_t Position(int fd);
/// Goes back to a position Position gave; false if the system refuses.
bool Seek(int fd, std::int64_t position);

/// Opens a file by its name (UTF-8) to read it in binary: its descriptor, or -1 with `error`
/// set (an errno value).
[[nodiscard]] int OpenForReading(const std::string& name, int& error);
void Close(int fd);

/// A file that ribkey writes under a name the user gave, written whole or not at all: under a
/// temporary name beside it, put in its place by Commit alone, so that a run that fails leaves
/// whatever bore the name exactly as it was. A name that no file can replace (a device or a
/// pipe: /dev/null, NUL) is written directly.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target) : target_(std::move(target)) {}
    /// The temporary file removed, unless committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    /// Creates the file to write (empty, binary): false with `error` set (an errno value).
    bool Open(int& error);
    [[nodiscard]] int Fd() const noexcept { return fd_; }
    /// Where the bytes go: the temporary file's name (UTF-8).
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    /// Closes the descriptor, for a writer that opens the file by its name.
    void CloseDescriptor();
    /// The bytes on the disk, the file put in the target's place with the target's
    /// permissions: false with `error` set, the target then as it was.
    bool Commit(int& error);

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool direct_ = false; // the target itself, which cannot be replaced
    bool committed_ = false;
    bool keepMode_ = false; // the target existed: its permissions go to the new file
    unsigned mode_ = 0;
};

/// Reads up to `size` bytes: their count, 0 at the end of the input, or -1 with `error` set
/// (an errno value; never EINTR: a read that a signal interrupts is made again). From a Windows
/// console, what is typed arrives as UTF-8.
[[nodiscard]] std::ptrdiff_t Read(const Channel& channel, char* data, std::size_t size, int& error);

/// Writes some of `size` bytes: how many, or -1 with `error` set. On a Windows console, UTF-8
/// text is shown as the characters it means, whatever the console's code page.
[[nodiscard]] std::ptrdiff_t Write(const Channel& channel, const char* data, std::size_t size,
                                   int& error);

/// The system's reason for an errno value, in French.
[[nodiscard]] std::string ReasonText(int error);

/// Standard input, output and error as bytes, with no line-end translation; a closed output
/// reported as an error rather than ending the process.
void PrepareStandardStreams();

#ifdef _WIN32
/// The program's arguments, given as UTF-16, in UTF-8.
[[nodiscard]] std::vector<std::string> Utf8Arguments(int argc, const wchar_t* const* argv);
#endif

} // namespace lists::system
