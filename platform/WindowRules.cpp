/*
 * Works out texts and window geometry from plain values, without any window toolkit, so the
 * platform layer converts its own types on the way in and out. The functions keep no state between
 * calls. For a layout, Scaled follows the text height through MulDiv, then WideningFor gives the
 * factor that a caption needs and Widened applies it; FitOnScreen deals with the whole window's
 * position.
 */
#include "WindowRules.h"

#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace window_rules {

namespace {

// Titles are window texts of at most 255 characters.
constexpr std::size_t MaxTitleCharacters = 255;

} // namespace

// With "/" as separator, "/opt/DEMO.x86.bin" gives "DEMO", then "Demo". A path that ends in a
// separator, or a file name that starts with a full stop, gives an empty title.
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
    // Cut after the lower-casing, which can itself change the number of characters.
    title.resize(Utf8BytesOfCharacters(title, MaxTitleCharacters));
    return title;
}

// "Saved" becomes "Saved."; "Stop!" stays as it is, since "!" (0x21) comes before the full stop
// (0x2E). An empty message stays empty.
std::string ErrorDisplayText(std::string_view message) {
    // A character beyond ASCII ends in a byte above the full stop, as its code is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return std::string(message) + '.';
    }
    return std::string(message);
}

char DecimalSeparatorOf(std::string_view symbol) noexcept {
    if (symbol.size() == 1 && static_cast<unsigned char>(symbol.front()) < 0x80) {
        return symbol.front();
    }
    return '.';
}

std::string ErrorClassName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied into a string and then freed;
    // on failure the pointer is null, which free accepts, and the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

std::string StartupErrorText(std::string_view className, std::string_view module,
                             std::uintptr_t address, std::string_view message,
                             std::string_view newline) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    // Two digits for each byte, filled from the right, so the width is fixed: 0x1A2F in 64 bits
    // gives 0000000000001A2F.
    std::string hex(2 * sizeof address, '0');
    for (auto digit = hex.rbegin(); digit != hex.rend(); ++digit, address >>= 4U) {
        *digit = Digits[address & 0xFU];
    }
    std::string text = "Exception ";
    text.append(className).append(" dans le module ").append(module);
    text.append(" dans ").append(hex).append(".").append(newline).append(message);
    if (message.empty() || message.back() != '.') {
        text += '.';
    }
    return text.append(newline);
}

// The product is taken as a double, so it cannot overflow an int: 7 × 3 / 2 = 10.5 gives 11, and
// -7 gives -11. The divisor must not be zero.
int MulDiv(int a, int b, int c) noexcept {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// Scaling edges keeps neighbours touching. At 3/2, left 3 and width 5 give edges 5 and 12, so
// width 7, and a neighbour at 8 also starts at 12; the width scaled alone would be 8 and overlap
// it.
Rect Scaled(const Rect& rect, int numerator, int denominator) noexcept {
    const int left = MulDiv(rect.left, numerator, denominator);
    const int top = MulDiv(rect.top, numerator, denominator);
    const int right = MulDiv(rect.left + rect.width, numerator, denominator);
    const int bottom = MulDiv(rect.top + rect.height, numerator, denominator);
    return {left, top, right - left, bottom - top};
}

// What the control needs around its caption is taken as constant. Width 75, room 65 and text 70
// give (75 + 70 + 1 - 65) / 75 = 1.08, or 81 pixels, which leave 71 for the text. A width of zero
// or less gives 1, which avoids dividing by zero.
double WideningFor(int width, int room, int textWidth) noexcept {
    if (textWidth + 1 <= room || width <= 0) {
        return 1.0;
    }
    return static_cast<double>(width + textWidth + 1 - room) / width;
}

Rect Widened(const Rect& rect, double factor) noexcept {
    const auto widen = [factor](int x) { return static_cast<int>(std::ceil(x * factor)); };
    const int left = widen(rect.left);
    return {left, rect.top, widen(rect.left + rect.width) - left, rect.height};
}

// The right and bottom edges are pulled in first and the top-left corner is held last, so that
// corner wins when the window is larger than the screen. On a screen 800 wide, a frame at 700 of
// width 300 goes to 500; one of width 900 goes to -100, then to 0.
Rect FitOnScreen(const Rect& frame, const Rect& available) noexcept {
    Rect placed = frame;
    placed.left -= std::max(0, (frame.left + frame.width) - (available.left + available.width));
    placed.top -= std::max(0, (frame.top + frame.height) - (available.top + available.height));
    placed.left = std::max(placed.left, available.left);
    placed.top = std::max(placed.top, available.top);
    return placed;
}

} // namespace window_rules
