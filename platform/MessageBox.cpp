/*
 * Turns Windows-style message box flags into a modal Qt box and hands back the Windows-style
 * identifier of the button that ended it. The flags hold separate fields: ButtonsOf reads the
 * button set, IconOf the icon, and MessageBox itself the default button. The choices and the Qt
 * buttons made from them are kept in two vectors in the same order, so one index links a clicked
 * button to its identifier.
 */
#include "Application.h"
#include "MessageBoxStyle.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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

// The order here is the order that the default-button field counts in. A set that is not listed
// gives a lone OK, so the list is never empty, which MessageBox relies on when it takes the first
// button.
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

// The field is compared as a whole, not bit by bit: 0x30 is a warning, not an error and a question
// together.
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

} // namespace

int TApplication::MessageBox(const QString& text, const QString& caption, std::uint32_t flags) {
    // The window that was active gets the activation back, however the box ends.
    const QPointer<QWidget> wasActive = activeWindow();
    // Declared before the box, so destroyed after it: activation is asked for once the box is
    // gone, on a normal return and on an exception alike.
    struct Reactivate {
        const QPointer<QWidget>& window;
        ~Reactivate() {
            if (window != nullptr && window->isVisible()) {
                window->activateWindow();
            }
        }
    } reactivate{wasActive};

    QMessageBox box(wasActive);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText); // what the user typed is shown, never interpreted
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(IconOf(flags));
    box.setProperty("messageBoxStyle", QVariant::fromValue(flags));

    const std::vector<ButtonChoice> choices = ButtonsOf(flags);
    std::vector<QPushButton*> buttons;
    for (const ButtonChoice& choice : choices) {
        buttons.push_back(box.addButton(QString::fromUtf8(choice.label), choice.role));
    }
    // MB_DEFBUTTON2 is 0x100, and 0x100 >> 8 = 1, the second button. An index past the end, such
    // as MB_DEFBUTTON3 with OK and Annuler, falls back to the first.
    const std::size_t defaultIndex = (flags & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    if (choices.size() == 1) {
        box.setEscapeButton(buttons.front());
    }
    // Escape answers as Annuler where the set has it; for the other sets of several buttons the
    // choice is left to QMessageBox.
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
    // Reached when the box ends without one of its buttons clicked. Several buttons then give
    // IDCANCEL, even for MB_YESNO, which has no such button.
    return choices.size() == 1 ? choices.front().id : IDCANCEL;
}
