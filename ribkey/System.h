#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// What ribkey needs of the operating system, the same on every platform: reading and
/// writing file descriptors in binary, text for a console, the reason for an error.

namespace ribkey::system {

/// A file descriptor, and whether it is a Windows console (asked once: asking costs a call
/// into the system).
struct Channel {
    int fd = -1;
    bool console = false;
};

[[nodiscard]] Channel ChannelOf(int fd);

/// Reads up to `size` bytes: their count, 0 at the end of the input, or -1 with `error` set
/// (an errno value). From a Windows console, what is typed arrives as UTF-8.
[[nodiscard]] std::ptrdiff_t Read(const Channel& channel, char* data, std::size_t size, int& error);

/// Writes some of `size` bytes: how many, or -1 with `error` set. On a Windows console, UTF-8
/// text is shown as the characters it means, whatever the console's code page.
[[nodiscard]] std::ptrdiff_t Write(const Channel& channel, const char* data, std::size_t size,
                                   int& error);

/// The system's reason for an errno value, in French for those a user meets.
[[nodiscard]] std::string ReasonText(int error);

/// Standard input, output and error as bytes, with no line-end translation; a closed output
/// reported as an error rather than ending the process.
void PrepareStandardStreams();

#ifdef _WIN32
/// The program's arguments, given as UTF-16, in UTF-8.
[[nodiscard]] std::vector<std::string> Utf8Arguments(int argc, const wchar_t* const* argv);
#endif

} // namespace ribkey::system
