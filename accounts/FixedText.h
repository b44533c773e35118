#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace accounts {

/// Appends a whole number in decimal to a text (a FixedText, a std::string).
template <class Text> Text& AppendNumber(Text& text, std::size_t number) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[sizeof digits - ++count] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    text += std::string_view(digits + sizeof digits - count, count);
    return text;
}

/// A text of at most `Capacity` bytes built in place: answers are written without allocating,
/// for callers in any language and on any thread. What would not fit is cut; no text of the
/// rules comes near.
template <std::size_t Capacity> class FixedText {
public:
    FixedText() = default;
    FixedText(std::string_view text) noexcept { *this += text; } // NOLINT: a text is a text

    FixedText& operator=(std::string_view text) noexcept {
        size_ = 0;
        return *this += text;
    }
    FixedText& operator+=(std::string_view text) noexcept {
        const std::size_t count = std::min(text.size(), Capacity - size_);
        std::copy_n(text.data(), count, bytes_.data() + size_);
        size_ += count;
        return *this;
    }
    FixedText& operator+=(char c) noexcept { return *this += std::string_view(&c, 1); }

    /// Appends a whole number in decimal.
    FixedText& AppendNumber(std::size_t number) noexcept {
        return accounts::AppendNumber(*this, number);
    }

    void Clear() noexcept { size_ = 0; }
    [[nodiscard]] bool Empty() const noexcept { return size_ == 0; }
    [[nodiscard]] std::size_t Size() const noexcept { return size_; }
    [[nodiscard]] std::string_view View() const noexcept { return {bytes_.data(), size_}; }
    bool operator==(std::string_view text) const noexcept { return View() == text; }

private:
    std::array<char, Capacity> bytes_{};
    std::size_t size_ = 0;
};

/// A sentence of an answer: room for the longest, and a NUL after it in the C interface's
/// 256 bytes.
using Message = FixedText<255>;

} // namespace accounts
