#pragma once

// The system's header first: the layer's MB_* names then stand aside for the system's own,
// which have the same values.
#include <windows.h>
// The application object has a method of that name.
#undef MessageBox

#include "Application.h"
#include "Controls.h"
#include "FormDescription.h"
#include "Forms.h"
#include "WindowRules.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The program's windows on the Win32 API: each control of a form is the system's own EDIT,
/// BUTTON or STATIC, subclassed for what the layer adds to it; a form is a top-level window
/// whose keyboard navigation the dialog manager (IsDialogMessageW) does in the message loop.

/// Text at the system's calls is UTF-16; inside it is UTF-8. Invalid sequences become U+FFFD.
[[nodiscard]] std::wstring Wide(std::string_view text);
[[nodiscard]] std::string Utf8(std::wstring_view text);

/// The full path of the program's executable file.
[[nodiscard]] std::string ExecutablePath();

/// A system control of a form.
class NativeControl {
public:
    enum class Kind { Edit, Button, Label };

    NativeControl(NativeForm& form, const ControlDescription& description, Kind kind, int id);
    ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    [[nodiscard]] HWND Handle() const noexcept { return handle_; }
    [[nodiscard]] Kind GetKind() const noexcept { return kind_; }
    [[nodiscard]] const std::string& Name() const noexcept { return description_.name; }
    /// The control's rectangle as designed, at the description's density.
    [[nodiscard]] window_rules::Rect Designed() const noexcept {
        return {description_.left, description_.top, description_.width, description_.height};
    }
    [[nodiscard]] const std::string& Caption() const noexcept { return description_.caption; }

    /// The layer's control that receives this control's events.
    void Bind(TControl& owner) noexcept { owner_ = &owner; }
    /// Runs the button's click event, as a click of the mouse does.
    void Click();

private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    LRESULT EditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ButtonMessage(UINT message, WPARAM wParam, LPARAM lParam);

    NativeForm& form_;
    Kind kind_;
    ControlDescription description_;
    HWND handle_ = nullptr;
    TControl* owner_ = nullptr;
    bool mouseDown_ = false;
    bool annotated_ = false;
};

/// The top-level window of a TForm.
class NativeForm {
public:
    explicit NativeForm(const FormDescription& description);
    ~NativeForm();
    NativeForm(const NativeForm&) = delete;
    NativeForm& operator=(const NativeForm&) = delete;

    [[nodiscard]] HWND Handle() const noexcept { return handle_; }
    /// The form of a top-level window of the layer; null for any other window.
    [[nodiscard]] static NativeForm* FromHandle(HWND window) noexcept;

    /// Creates the system control of a control of the description.
    NativeControl& Add(const ControlDescription& control, NativeControl::Kind kind);
    [[nodiscard]] const std::vector<std::unique_ptr<NativeControl>>& Controls() const noexcept {
        return controls_;
    }
    /// Orders the controls by the tab order and lays the window out at its screen's density,
    /// at its designed position, moved just enough to show whole.
    void Loaded();

    /// Lays the window out for a density: the font's height follows it, and the layout
    /// follows the font's text height.
    void ApplyDpi(int dpi);
    [[nodiscard]] int Dpi() const noexcept { return dpi_; }
    /// The height of "0" in the form's font; the basis of its layout.
    [[nodiscard]] int TextHeight() const noexcept { return textHeight_; }

    /// Called by a control that receives the focus: it is the window's active control.
    void ControlFocused(HWND control) noexcept { activeControl_ = control; }
    /// Whether the focus is coming back to the active control on the window's activation.
    [[nodiscard]] bool RestoringFocus() const noexcept { return restoringFocus_; }

private:
    struct FontDeleter {
        void operator()(HFONT font) const noexcept { DeleteObject(font); }
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    void Activated(bool minimized);
    void LoadIcons();
    /// The widths of a layout widened so that every label's and button's caption shows whole.
    void WidenForCaptions(std::vector<window_rules::Rect>& rects, int& clientWidth) const;

    FormDescription description_;
    HWND handle_ = nullptr;
    std::vector<std::unique_ptr<NativeControl>> controls_;
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font_;
    int dpi_ = 96;
    int textHeight_ = 0;
    HWND activeControl_ = nullptr;
    bool restoringFocus_ = false;
    HICON icons_[2] = {}; // big, small
};

struct IAccPropServices;

struct TApplication::Native {
    /// The application's own window: hidden from sight (no size), it owns the forms and
    /// carries the program's one taskbar button, with the title and the icon, as Windows
    /// programs of the form-based libraries do. Minimizing it hides the forms.
    HWND window = nullptr;
    /// The forms that the application's minimizing hid, to show again on its restoring, and
    /// the window that was active then.
    std::vector<HWND> hiddenByMinimize;
    HWND activeBeforeMinimize = nullptr;
    /// The main window, once the message loop runs: closing it ends the loop.
    HWND mainWindow = nullptr;
    /// Whether the thread's COM is ours to end.
    bool comInitialized = false;
    /// The annotation service of Active Accessibility, once a screen reader has asked for a
    /// control, when the system has it.
    IAccPropServices* accessibility = nullptr;
    bool accessibilityTried = false;
};

/// Screen readers: a control's accessible name and description from its description, where
/// it has them (annotations of the system's own accessible object), set when a screen reader
/// first asks for the control and cleared when the control goes. Without them, a field is
/// named by the label before it.
void CloseAccessibility(TApplication::Native& application);
void AnnotateAccessibility(HWND control, const ControlDescription& description);
void ClearAccessibility(HWND control);

/// Makes the application's window, hidden until the first form shows.
[[nodiscard]] HWND MakeApplicationWindow(const std::string& title);
/// Minimizes the application: its forms are hidden, its taskbar button stays, minimized.
void MinimizeApplication(TApplication::Native& application);
/// Shows the forms that minimizing hid, and activates the one that was active.
void RestoreApplication(TApplication::Native& application);
/// Shows the application's window, and so its taskbar button, without activating it.
void ShowApplicationWindow(TApplication::Native& application);

/// Takes one message to its window, through the dialog manager when it is for a form.
void ProcessMessage(MSG& message);
/// Processes the messages that are waiting, then returns.
void ProcessMessages();

/// Runs a window procedure's work where the message is dispatched: an error that leaves it is
/// shown by the default error display and goes no further; the message's answer is then
/// `failed`.
template <class Work> LRESULT Guarded(Work&& work, LRESULT failed = 0) noexcept {
    LRESULT result = failed;
    try {
        if (Application != nullptr) {
            Application->Dispatch([&] { result = work(); });
        } else {
            result = work();
        }
    } catch (...) {
        result = failed; // no display to show it on: it stops here all the same
    }
    return result;
}

/// The system windows of the layer's controls and forms, for the code and tests of this
/// platform.
[[nodiscard]] HWND H(const TControl* control);
[[nodiscard]] HWND H(const TForm* form);
