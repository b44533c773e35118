/*
 * Gathers output in a buffer and sends it to the channel once the buffer reaches Capacity, on
 * Flush, or at destruction. The first write that fails sets failed_, after which Flush only
 * empties the buffer. The text helpers below build messages as strings and write nothing
 * themselves.
 */
#include "Output.h"

#include "System.h"

#include <algorithm>
#include <cerrno>

namespace lists {

Writer::Writer(int fd, bool asText)
    : channel_(asText ? system::OutputChannelOf(fd) : system::ChannelOf(fd)) {
    buffer_.reserve(Capacity);
}

Writer::~Writer() {
    // A failure here can no longer be asked about: a caller that needs Failed() calls Flush()
    // first.
    Flush();
}

void Writer::Write(std::string_view text) {
    buffer_.append(text);
    Wrote();
}

void Writer::Wrote() {
    if (buffer_.size() >= Capacity) {
        Flush();
    }
}

void Writer::Flush() {
    std::size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        // The reason kept if a write takes no bytes and sets no error of its own.
        int error = EIO;
        const std::ptrdiff_t written =
            system::Write(channel_, buffer_.data() + done, buffer_.size() - done, error);
        if (written < 0 && error == EINTR) {
            continue;
        }
        if (written <= 0) {
            failed_ = true;
            error_ = error;
            break;
        }
        // A write may take only part of the buffer; the loop goes on from there.
        done += static_cast<std::size_t>(written);
    }
    // Emptied after a failure too, so that dropped output does not pile up in memory.
    buffer_.clear();
}

std::string IoErrorText(const char* what, int error) {
    return std::string("ribkey : ") + what + " : " + system::ReasonText(error) + "\n";
}

std::string WrappedForConsole(std::string_view text) {
    constexpr std::size_t Columns = 79;
    std::string wrapped;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        for (;;) {
            // The byte after the 79th character, and the last space up to it.
            std::size_t characters = 0;
            std::size_t at = 0;
            std::size_t space = std::string_view::npos;
            for (; at < line.size(); ++at) {
                if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) {
                    continue; // inside a character
                }
                if (characters == Columns) {
                    break;
                }
                ++characters;
                // French spacing: a space inside guillemets or before : ; ! ? holds its
                // neighbours together.
                const std::string_view after = line.substr(at + 1);
                const bool binding = after.starts_with("\xC2\xBB") || after.starts_with(':') ||
                                     after.starts_with(';') || after.starts_with('!') ||
                                     after.starts_with('?') ||
                                     (at >= 2 && line.substr(at - 2, 2) == "\xC2\xAB");
                if (line[at] == ' ' && !binding) {
                    space = at;
                }
            }
            // A line of exactly 79 characters ends the scan at its size and is not cut.
            if (at == line.size() || space == std::string_view::npos) {
                break; // it fits, or one word longer than the line: left whole
            }
            wrapped.append(line.substr(0, space));
            wrapped += '\n';
            // The space at the cut goes away, replaced by the line feed.
            line.remove_prefix(space + 1);
        }
        wrapped.append(line);
        if (end < text.size()) {
            wrapped += '\n';
        }
        // The last line may have no line feed; the minimum keeps the removal within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return wrapped;
}

} // namespace lists
