#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A form as its description gives it, read from the description file that Qt Designer
/// writes (.ui): the one source of a window's layout, captions and tab order, whatever
/// toolkit builds the window.

/// One control of a form.
struct ControlDescription {
    std::string className; // TLabel, TEdit or TButton
    std::string name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string caption; // a label's or a button's text
    std::string accessibleName;
    std::string accessibleDescription;
    std::string buddy; // the control that a label names
};

/// A form: the window's settings and its controls in the order they are created.
struct FormDescription {
    std::string className;
    std::string caption;
    int left = 0; // the designed position on the screen
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    std::string fontName;
    int fontHeight = 0;    // negative: the character height in pixels, leading excluded
    int pixelsPerInch = 0; // the density the layout was made for
    int textHeight = 0;    // the height of "0" in the font at that density
    std::vector<ControlDescription> controls;
    std::vector<std::string> tabOrder;

    /// The control of that name; throws EFormDescriptionError when there is none.
    [[nodiscard]] const ControlDescription& Control(std::string_view name) const;
};

/// A form description that cannot be read. what() is a French message in UTF-8.
class EFormDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a form description (the XML of a .ui file, the subset that forms use).
[[nodiscard]] FormDescription ReadFormDescription(std::string_view xml);
