/*
 * Converts text between UTF-8 and UTF-16 in two system calls, one to measure the result and one to
 * fill it.
 */
#include "Win32Platform.h"

#include <limits>
#include <stdexcept>

namespace {

int LengthOf(std::size_t size) {
    // The system takes lengths as int, where -1 would mean null-terminated text.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("Texte trop long pour le système");
    }
    return static_cast<int>(size);
}

} // namespace

std::wstring Wide(std::string_view text) {
    // A length of 0 makes the system call fail.
    if (text.empty()) {
        return {};
    }
    const int length = LengthOf(text.size());
    // Given an explicit length, it counts no terminator: "é", 2 bytes, gives 1.
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), wide);
    return result;
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = LengthOf(text.size());
    // Counts bytes: "€", one unit, gives 3.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), bytes, nullptr, nullptr);
    return result;
}
