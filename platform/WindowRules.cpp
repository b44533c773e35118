#include "WindowRules.h"

#include "Utf8.h"

#include <algorithm>
#include <cmath>

namespace window_rules {

namespace {

// Titles are window texts of at most 255 characters.
constexpr std::size_t MaxTitleCharacters = 255;

} // namespace

std::string TitleFromExecutablePath(std::string_view path, std::string_view separators,
                                    const std::function<std::string(std::string_view)>& toLower) {
    const std::size_t separator = path.find_last_of(separators);
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) {
        return {};
    }
    const std::size_t first = Utf8BytesOfCharacters(name, 1);
    std::string title = std::string(name.substr(0, first)) + toLower(name.substr(first));
    title.resize(Utf8BytesOfCharacters(title, MaxTitleCharacters));
    return title;
}

std::string ErrorDisplayText(std::string_view message) {
    // A character beyond ASCII ends in a byte above the full stop, as its code is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return std::string(message) + '.';
    }
    return std::string(message);
}

int MulDiv(int a, int b, int c) noexcept {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

Rect Scaled(const Rect& rect, int numerator, int denominator) noexcept {
    const int left = MulDiv(rect.left, numerator, denominator);
    const int top = MulDiv(rect.top, numerator, denominator);
    const int right = MulDiv(rect.left + rect.width, numerator, denominator);
    const int bottom = MulDiv(rect.top + rect.height, numerator, denominator);
    return {left, top, right - left, bottom - top};
}

Rect FitOnScreen(const Rect& frame, const Rect& available) noexcept {
    Rect placed = frame;
    placed.left -= std::max(0, (frame.left + frame.width) - (available.left + available.width));
    placed.top -= std::max(0, (frame.top + frame.height) - (available.top + available.height));
    placed.left = std::max(placed.left, available.left);
    placed.top = std::max(placed.top, available.top);
    return placed;
}

} // namespace window_rules
