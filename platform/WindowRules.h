#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

/// What the program's windows do the same way on every platform: the application's title,
/// the text of the error display, the scaling of a layout, keeping a window on its screen.
/// Texts are UTF-8; a character is a code point.

namespace window_rules {

/// A rectangle in pixels, by its top-left corner and its size.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

/// The title of an application run from `path`: the file name after the last of
/// `separators`, cut at its first full stop, every character after the first lower-cased by
/// `toLower` (the user's locale's rules), at most 255 characters.
[[nodiscard]] std::string
TitleFromExecutablePath(std::string_view path, std::string_view separators,
                        const std::function<std::string(std::string_view)>& toLower);

/// The text that the default error display shows for an error's message: a full stop added
/// when the message's last character has a code above that of the full stop.
[[nodiscard]] std::string ErrorDisplayText(std::string_view message);

/// The decimal separator for a locale whose decimal symbol is `symbol`: that symbol when it is
/// one ASCII character (the number reading works on single bytes), else ".".
[[nodiscard]] char DecimalSeparatorOf(std::string_view symbol) noexcept;

/// The name of an error's class, as the source names it (EFormDescriptionError).
[[nodiscard]] std::string ErrorClassName(const std::exception& error);

/// The text that reports an error during start-up: "Exception <class> dans le module
/// <module> dans <address>.<newline><message>[.]<newline>", a full stop added unless the
/// message ends with one.
[[nodiscard]] std::string StartupErrorText(std::string_view className, std::string_view module,
                                           std::uintptr_t address, std::string_view message,
                                           std::string_view newline);

/// a × b / c to the nearest whole number, halves away from zero.
[[nodiscard]] int MulDiv(int a, int b, int c) noexcept;

/// A control's rectangle in a layout scaled by `numerator` / `denominator`: each edge scaled,
/// the size the difference of the scaled edges.
[[nodiscard]] Rect Scaled(const Rect& rect, int numerator, int denominator) noexcept;

/// How much wider a layout must grow for a caption `textWidth` pixels wide to show whole, with
/// a pixel to spare, in a control `width` wide that leaves `room` pixels to its caption: 1
/// when it fits.
[[nodiscard]] double WideningFor(int width, int room, int textWidth) noexcept;

/// A control's rectangle in a layout widened by `factor`: its left and right edges scaled and
/// rounded up, so that neighbours still meet.
[[nodiscard]] Rect Widened(const Rect& rect, double factor) noexcept;

/// Where the top-left corner of a window whose frame is `frame` goes so that it shows whole
/// in `available`: where it is when it fits, else moved just enough, its top-left corner
/// kept on screen first.
[[nodiscard]] Rect FitOnScreen(const Rect& frame, const Rect& available) noexcept;

} // namespace window_rules
