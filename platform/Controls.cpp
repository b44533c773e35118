/*
 * Adapts Qt's edit field, button and label to the program's events. Key and focus events arrive in
 * the overrides, and the program's handlers run through Application->Dispatch, which shows an
 * error instead of letting it reach Qt's event loop; the Application object must exist by then. A
 * key goes to the edit's handler first, then to Qt unless that handler failed.
 */
#include "Controls.h"

#include "Application.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <limits>

namespace {

// Our text height is 12 pixels in the design font and a field is 21 high: the rest is frame.
constexpr int EditFrameHeight = 9;

// Qt's keypad modifier is left out, so Enter on the keypad counts as unmodified.
constexpr Qt::KeyboardModifiers ShiftCtrlAlt =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

} // namespace

Word VirtualKeyOf(int qtKey) noexcept {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    default:
        // Qt's codes for digits and letters equal the Windows virtual keys, so they pass
        // unchanged: Key_A is 65.
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) ||
            (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
            return static_cast<Word>(qtKey);
        }
        return 0;
    }
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit stops at 32767 characters by default.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::SetText(const QString& text) {
    // setText drops the selection and moves the cursor even when the text is equal.
    if (this->text() != text) {
        setText(text);
    }
}

void TEdit::SetFocus() {
    if (window()->focusWidget() == this) {
        return; // already the active control: nothing is entered, nothing selected
    }
    setFocus(Qt::OtherFocusReason);
    // Entering the field selects it even while its window waits to be activated again.
    selectAll();
}

void TEdit::AdjustHeight() {
    // In the design font this gives 12 + 9 = 21.
    resize(width(), fontMetrics().height() + EditFrameHeight);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    Word key = VirtualKeyOf(event->key());
    if (OnKeyDown) {
        const TShiftState shift = event->modifiers() & ShiftCtrlAlt;
        if (!Application->Dispatch([&] { OnKeyDown(this, key, shift); })) {
            event->accept(); // a failed handler ends the key's handling here
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click places the cursor itself, and coming back from another window or a popup must keep
    // the selection.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
    }
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    // In a QDialog, Enter pressed in another field could otherwise click this button.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick) {
            Application->Dispatch([this] { OnClick(this); });
        }
    });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const bool modified = (event->modifiers() & ShiftCtrlAlt) != Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!modified) {
            click();
        }
        // Enter with a modifier clicks nothing but is still taken, so it does not go on to the
        // parent.
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (!(event->modifiers() & Qt::AltModifier)) {
            const bool next = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
            focusNextPrevChild(next);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}
