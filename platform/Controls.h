#pragma once

#include "Types.h"

/// The standard controls of a form: edit field, push button and label, with the events and
/// keyboard behaviour that the program's windows rely on. Each platform defines them over
/// its own controls.

/// The platform's control behind a TControl.
class NativeControl;

/// A control of a form; the form owns it.
class TControl : public TObject {
public:
    /// The platform's control.
    [[nodiscard]] NativeControl* Native() const noexcept { return native_; }

protected:
    explicit TControl(NativeControl* native) noexcept : native_(native) {}

private:
    NativeControl* native_;
};

/// Single-line edit field with no length limit. Selects its whole text when the focus comes
/// other than by a mouse click or the window's activation.
class TEdit : public TControl {
public:
    explicit TEdit(NativeControl* native) noexcept : TControl(native) {}

    /// Runs on every key-down, auto-repeat included, before the field's own handling, which
    /// still receives the key.
    TKeyEvent OnKeyDown;

    [[nodiscard]] String Text() const;
    /// Replaces the text; a text equal to the one shown changes nothing, selection included.
    void SetText(const String& text);
    /// Makes the field the window's active control and gives it the keyboard focus.
    void SetFocus();
};

/// Push button: clicked by the mouse, by Space, and by Enter without Shift, Ctrl or Alt; the
/// arrow keys move the focus along the tab order.
class TButton : public TControl {
public:
    explicit TButton(NativeControl* native) noexcept : TControl(native) {}

    TNotifyEvent OnClick;
};

/// Static text.
class TLabel : public TControl {
public:
    explicit TLabel(NativeControl* native) noexcept : TControl(native) {}
};
