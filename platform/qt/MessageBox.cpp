#include "MessageBoxStyle.h"
#include "QtPlatform.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <vector>

namespace {

struct ButtonChoice {
    const char* label;
    QMessageBox::ButtonRole role;
    int id;
};

const ButtonChoice okButton{"OK", QMessageBox::AcceptRole, IDOK};
const ButtonChoice cancelButton{"Annuler", QMessageBox::RejectRole, IDCANCEL};
const ButtonChoice abortButton{"&Abandonner", QMessageBox::RejectRole, IDABORT};
const ButtonChoice retryButton{"&Réessayer", QMessageBox::AcceptRole, IDRETRY};
const ButtonChoice ignoreButton{"&Ignorer", QMessageBox::AcceptRole, IDIGNORE};
const ButtonChoice yesButton{"&Oui", QMessageBox::YesRole, IDYES};
const ButtonChoice noButton{"&Non", QMessageBox::NoRole, IDNO};
const ButtonChoice tryAgainButton{"&Recommencer", QMessageBox::AcceptRole, IDTRYAGAIN};
const ButtonChoice continueButton{"&Continuer", QMessageBox::AcceptRole, IDCONTINUE};

std::vector<ButtonChoice> ButtonsOf(std::uint32_t flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {okButton, cancelButton};
    case MB_ABORTRETRYIGNORE:
        return {abortButton, retryButton, ignoreButton};
    case MB_YESNOCANCEL:
        return {yesButton, noButton, cancelButton};
    case MB_YESNO:
        return {yesButton, noButton};
    case MB_RETRYCANCEL:
        return {retryButton, cancelButton};
    case MB_CANCELTRYCONTINUE:
        return {cancelButton, tryAgainButton, continueButton};
    default:
        return {okButton};
    }
}

QMessageBox::Icon IconOf(std::uint32_t flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// While a box is open, every other window of the program is disabled: modality stops the
// keyboard and the mouse, but not a screen reader's actions, which could run a command again
// behind the box. Afterwards they are enabled again, the last disabled first, and the window
// that was active gets the activation and its focus back, however the box ends.
class OtherWindowsDisabled {
public:
    OtherWindowsDisabled()
        : active_(QApplication::activeWindow()),
          focus_(active_ != nullptr ? active_->focusWidget() : nullptr) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->isEnabled()) {
                window->setEnabled(false);
                disabled_.emplace_back(window);
            }
        }
    }

    ~OtherWindowsDisabled() {
        for (auto window = disabled_.rbegin(); window != disabled_.rend(); ++window) {
            if (*window != nullptr) {
                (*window)->setEnabled(true);
            }
        }
        if (active_ != nullptr && active_->isVisible()) {
            active_->activateWindow();
            // Disabling took the focus away; it comes back as on a window's reactivation.
            if (focus_ != nullptr && focus_->window() == active_) {
                focus_->setFocus(Qt::ActiveWindowFocusReason);
            }
        }
    }

    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

    /// The window that was active when the box was asked for.
    [[nodiscard]] QWidget* Active() const { return active_; }

private:
    QPointer<QWidget> active_;
    QPointer<QWidget> focus_;
    std::vector<QPointer<QWidget>> disabled_;
};

} // namespace

int TApplication::MessageBox(const String& text, const String& caption, std::uint32_t flags) {
    const OtherWindowsDisabled others;

    // The box is a window of its own, so that disabling the others leaves it enabled; it
    // stands over the window that was active, on that window's screen.
    QMessageBox box;
    box.winId();
    if (others.Active() != nullptr) {
        box.windowHandle()->setTransientParent(others.Active()->windowHandle());
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText); // what the user typed is shown, never interpreted
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    box.setIcon(IconOf(flags));
    box.setProperty("messageBoxStyle", QVariant::fromValue(flags));

    const std::vector<ButtonChoice> choices = ButtonsOf(flags);
    std::vector<QPushButton*> buttons;
    for (const ButtonChoice& choice : choices) {
        buttons.push_back(box.addButton(QString::fromUtf8(choice.label), choice.role));
    }
    const std::size_t defaultIndex = (flags & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    if (choices.size() == 1) {
        box.setEscapeButton(buttons.front());
    }
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].id == IDCANCEL) {
            box.setEscapeButton(buttons[i]);
        }
    }

    box.exec();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            return choices[i].id;
        }
    }
    return choices.size() == 1 ? choices.front().id : IDCANCEL;
}
