#pragma once

#include "System.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lists {

/// Buffered writes to a file descriptor; the first failure is kept and later writes dropped.
class Writer {
public:
    /// Text (`asText`) goes to a Windows console, or a pipe read by one, as its characters;
    /// otherwise the bytes go as they are.
    explicit Writer(int fd, bool asText = true);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Write(std::string_view text);
    /// What is still to be written, for appending to it directly; call Wrote() after.
    [[nodiscard]] std::string& Buffer() noexcept { return buffer_; }
    void Wrote();
    void Flush();

    [[nodiscard]] bool Failed() const noexcept { return failed_; }
    /// The errno of the failure.
    [[nodiscard]] int Error() const noexcept { return error_; }

private:
    static constexpr std::size_t Capacity = 1 << 18;
    system::Channel channel_;
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

/// A text for a person at a console of 80 columns: each line that is longer cut at its last
/// space before the 80th character (counted in characters of UTF-8, not bytes), so that no
/// word is split and no line fills the width, which some consoles follow with a blank line.
[[nodiscard]] std::string WrappedForConsole(std::string_view text);

/// What ribkey says of a read or a write that failed: "ribkey : <what> : <reason>", a line.
[[nodiscard]] std::string IoErrorText(const char* what, int error);

} // namespace lists
