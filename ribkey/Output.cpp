#include "Output.h"

#include <cerrno>
#include <unistd.h>

namespace ribkey {

Writer::Writer(int fd) : fd_(fd) {
    buffer_.reserve(Capacity);
}

Writer::~Writer() {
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
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            failed_ = true;
            error_ = errno;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

} // namespace ribkey
