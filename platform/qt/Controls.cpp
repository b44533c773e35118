/*
 * Joins the program's controls to the Qt widgets that stand behind them. Calls on a TEdit go down
 * to its widget through Q; key presses and clicks come up from QtEdit and QtButton, which run the
 * handler of the bound owner through Application->Dispatch. The handlers need the application
 * object to exist, and a widget with no owner or no handler set calls nothing. The widgets also
 * settle what the keyboard and the focus do in fields and buttons.
 */
#include "QtPlatform.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <limits>

namespace {

// Our text height is 12 pixels in the design font and a field is 21 high: the rest is frame.
constexpr int EditFrameHeight = 9;

// Enter on the keypad carries Qt's keypad modifier, which must not count as a modifier held by the
// user.
constexpr Qt::KeyboardModifiers ShiftCtrlAlt =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) noexcept {
    return (modifiers & Qt::ShiftModifier ? ssShift : 0U) |
           (modifiers & Qt::ControlModifier ? ssCtrl : 0U) |
           (modifiers & Qt::AltModifier ? ssAlt : 0U);
}

} // namespace

// Qt's codes for digits and capital letters are their ASCII codes, as virtual-key codes are: Key_A
// is 65 in both. Other keys give 0, but a handler is still called for them.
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
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) ||
            (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
            return static_cast<Word>(qtKey);
        }
        return 0;
    }
}

// The cast is unchecked: it holds as long as a TEdit is made on a QtEdit, as the form's
// constructor does. The same goes for the two below.
QLineEdit* Q(const TEdit* edit) {
    return static_cast<QtEdit*>(edit->Native());
}

QPushButton* Q(const TButton* button) {
    return static_cast<QtButton*>(button->Native());
}

QLabel* Q(const TLabel* label) {
    return static_cast<QtLabel*>(label->Native());
}

String TEdit::Text() const {
    return Q(this)->text().toStdString();
}

void TEdit::SetText(const String& text) {
    const QString shown = QString::fromStdString(text);
    // Setting even the same text would move the cursor and clear the selection and the undo
    // history.
    if (Q(this)->text() != shown) {
        Q(this)->setText(shown);
    }
}

void TEdit::SetFocus() {
    QLineEdit* field = Q(this);
    // The window remembers its focus widget while it is inactive, when hasFocus() would be false.
    if (field->window()->focusWidget() == field) {
        return; // already the active control: nothing is entered, nothing selected
    }
    field->setFocus(Qt::OtherFocusReason);
    // Entering the field selects it even while its window waits to be activated again.
    field->selectAll();
}

QtEdit::QtEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit would otherwise stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

// The frame does not grow with the font: a text height of 16 gives 25, where scaling the designed
// 21 would give 28.
void QtEdit::AdjustHeight() {
    resize(width(), fontMetrics().height() + EditFrameHeight);
}

// The handler runs before the field takes the key, so it reads the text without that key's effect.
void QtEdit::keyPressEvent(QKeyEvent* event) {
    Word key = VirtualKeyOf(event->key());
    if (owner_ != nullptr && owner_->OnKeyDown) {
        const TShiftState shift = ShiftStateOf(event->modifiers());
        if (!Application->Dispatch([&] { owner_->OnKeyDown(owner_, key, shift); })) {
            event->accept(); // a failed handler ends the key's handling here
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// A click keeps the cursor where it lands, and a return from another window or a popup keeps the
// selection; entering by Tab or from code selects the whole text.
void QtEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
    }
}

QtButton::QtButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (owner_ != nullptr && owner_->OnClick) {
            Application->Dispatch([this] { owner_->OnClick(owner_); });
        }
    });
}

// Enter with Shift, Ctrl or Alt does not click, but is still accepted so that it does not travel
// on to the parent. Arrows walk the focus chain, Right and Down forwards, Left and Up backwards;
// with Alt they go to Qt's own handling.
void QtButton::keyPressEvent(QKeyEvent* event) {
    const bool modified = (event->modifiers() & ShiftCtrlAlt) != Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!modified) {
            click();
        }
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

QtLabel::QtLabel(QWidget* parent) : QLabel(parent) {
    // The caption is shown as written, vertically centred in the label's height.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
}
