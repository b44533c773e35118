/*
 * Gathers text in memory and sends it to a system channel in large pieces; the first failure
 * sticks, and nothing is sent after it.
 */
#include "Output.h"

#include "System.h"

#include <cerrno>

namespace ribkey {

Writer::Writer(int fd, bool asText)
    : channel_(asText ? system::OutputChannelOf(fd) : system::ChannelOf(fd)) {
    buffer_.reserve(Capacity);
}

Writer::~Writer() {
    Flush();
}

void Writer::Write(std::string_view text) {
    buffer_.append(text);
    Wrote();
}

// Callers that append straight to the buffer call this afterwards, so that it still empties at
// Capacity.
void Writer::Wrote() {
    if (buffer_.size() >= Capacity) {
        Flush();
    }
}

void Writer::Flush() {
    std::size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        // The reason kept if a write returns 0 and sets none.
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
        done += static_cast<std::size_t>(written);
    }
    // After a failure too: unsent text is dropped, not piled up.
    buffer_.clear();
}

std::string IoErrorText(const char* what, int error) {
    return std::string("ribkey : ") + what + " : " + system::ReasonText(error) + "\n";
}

} // namespace ribkey
