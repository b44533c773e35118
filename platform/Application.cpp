#include "Application.h"

#include "FormatSettings.h"
#include "MessageBoxStyle.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <stdexcept>
#include <typeinfo>

TApplication* Application = nullptr;

namespace {

// Titles are window texts of at most 255 characters.
constexpr qsizetype MaxTitleLength = 255;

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

std::string ClassNameOf(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

// File name of the executable, for start-up errors, which may come before Qt can say it.
QString startupModule;

// "Exception <class> dans le module <module> dans <address>.\n<message>[.]\n"
QString StartupErrorText(const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    const QString module = startupModule;
    const auto address = reinterpret_cast<quintptr>(&error);
    return QStringLiteral("Exception %1 dans le module %2 dans %3.\n%4%5\n")
        .arg(QString::fromStdString(ClassNameOf(error)),
             module.isEmpty() ? QStringLiteral("dorvak") : module,
             QStringLiteral("%1").arg(address, 16, 16, QLatin1Char('0')).toUpper(), message,
             message.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

void ReportStartupError(const std::exception& error, bool showBox) {
    const QString text = StartupErrorText(error);
    std::cerr << "Erreur d'application : " << text.toStdString() << std::flush;
    if (showBox && Application != nullptr) {
        Application->MessageBox(text, QStringLiteral("Erreur d'application"), MB_OK | MB_ICONERROR);
    }
}

// Qt ends the process with abort() when its platform plugin cannot open the display; report
// it as any start-up failure instead of crashing.
QtMessageHandler previousMessageHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type != QtFatalMsg) {
        if (previousMessageHandler != nullptr) {
            previousMessageHandler(type, context, message);
        }
        return;
    }
    ReportStartupError(
        EPlatformError(
            ("Impossible d'ouvrir l'affichage graphique : " + message.trimmed()).toStdString()),
        false);
    std::_Exit(1);
}

bool DisplayMayBeAvailable(int argc, char** argv) {
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform") {
            return true;
        }
    }
    return false;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    title_ = TitleFromExecutablePath(applicationFilePath(), QLocale());
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    UpdateFormatSettings();
}

TApplication::~TApplication() {
    // The forms go while the application they belong to is still whole.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    Application = nullptr;
}

int TApplication::Run() {
    if (!forms_.empty()) {
        forms_.front()->show();
    }
    return exec();
}

int TApplication::MessageBox(const QString& text, const QString& caption, std::uint32_t flags) {
    // The window that was active gets the activation back, however the box ends.
    const QPointer<QWidget> wasActive = activeWindow();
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

void TApplication::ShowException(const std::exception& error) {
    MessageBox(ErrorDisplayText(QString::fromUtf8(error.what())), title_, MB_OK | MB_ICONERROR);
}

void TApplication::ShowUnknownException() {
    MessageBox(QStringLiteral("Erreur inconnue."), title_, MB_OK | MB_ICONERROR);
}

void TApplication::UpdateFormatSettings() {
    SetDecimalSeparator(DecimalSeparatorOf(QLocale()));
}

QString TApplication::TitleFromExecutablePath(const QString& path, const QLocale& locale) {
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return (name.left(first) + locale.toLower(name.mid(first))).left(MaxTitleLength);
}

char TApplication::DecimalSeparatorOf(const QLocale& locale) {
    // The number reading works on single bytes: a separator outside ASCII falls back to ".".
    const QString point = locale.decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) {
        return static_cast<char>(point.at(0).unicode());
    }
    return '.';
}

QString TApplication::ErrorDisplayText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + QLatin1Char('.');
    }
    return message;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // The last resort: handlers of our own controls are already guarded by Dispatch.
    bool handled = false;
    Dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        UpdateFormatSettings();
    }
    return QApplication::event(event);
}

int RunApplication(int argc, char** argv, const std::function<void()>& createForms) {
    startupModule = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName();
    if (!DisplayMayBeAvailable(argc, argv)) {
        ReportStartupError(EPlatformError("Impossible d'ouvrir l'affichage graphique : "
                                          "ni DISPLAY ni WAYLAND_DISPLAY n'est défini"),
                           false);
        return 1;
    }
    previousMessageHandler = qInstallMessageHandler(StartupMessageHandler);
    TApplication application(argc, argv);
    qInstallMessageHandler(previousMessageHandler);
    try {
        createForms();
    } catch (const std::exception& error) {
        ReportStartupError(error, true);
        return 1;
    }
    return application.Run();
}
