#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>

/// The standard controls of a form: edit field, push button and label, with the events and
/// keyboard behaviour that the program's windows rely on.

using Word = std::uint16_t;
/// Shift, Ctrl and Alt as they are held.
using TShiftState = Qt::KeyboardModifiers;
using TNotifyEvent = std::function<void(QObject* sender)>;
using TKeyEvent = std::function<void(QObject* sender, Word& key, TShiftState shift)>;

/// Virtual-key code of Enter, on the main keyboard and the keypad alike.
inline constexpr Word VK_RETURN = 13;

/// The virtual-key code of a Qt key, for the keys handlers look at; 0 for the others.
[[nodiscard]] Word VirtualKeyOf(int qtKey) noexcept;

/// Single-line edit field with no length limit. Selects its whole text when the focus comes
/// other than by a mouse click or the window's activation.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent = nullptr);

    /// Runs on every key-down, auto-repeat included, before the field's own handling, which
    /// still receives the key.
    TKeyEvent OnKeyDown;

    /// Replaces the text; a text equal to the one shown changes nothing, selection included.
    void SetText(const QString& text);
    /// Makes the field the window's active control and gives it the keyboard focus.
    void SetFocus();
    /// The height that follows the font: its text height plus the frame.
    void AdjustHeight();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

/// Push button: clicked by the mouse, by Space, and by Enter without Shift, Ctrl or Alt,
/// whatever the desktop's theme; the arrow keys move the focus along the tab order.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// Static text.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent = nullptr);
};
