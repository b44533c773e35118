#include "FormatSettings.h"
#include "QtPlatform.h"
#include "WindowRules.h"

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QIcon>

TApplication* Application = nullptr;

namespace {

// On a minimal system fontconfig's sans-serif can resolve to a fixed-pitch face, which
// message boxes would take: the faces the package brings stand in, at the same size.
void UseAProportionalFace() {
    QFont font = QApplication::font();
    if (QFontInfo(font).fixedPitch()) {
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
        QApplication::setFont(font);
    }
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : native_(std::make_unique<Native>(argc, argv)) {
    Application = this;
    title_ = QtApplication::TitleFromExecutablePath(QApplication::applicationFilePath(), QLocale())
                 .toStdString();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    // Wayland's application id: docks and window switchers find the icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(DORVAK_APP_ID));
    UseAProportionalFace();
    UpdateFormatSettings();
}

TApplication::~TApplication() {
    // The forms go while the application they belong to is still whole.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    native_.reset();
    Application = nullptr;
}

int TApplication::Run() {
    if (!forms_.empty()) {
        forms_.front()->Show();
    }
    return QApplication::exec();
}

void TApplication::SetTitle(const String& title) {
    title_ = title; // the window's caption is the form's: no window shows this one
}

void TApplication::UpdateFormatSettings() {
    SetDecimalSeparator(QtApplication::DecimalSeparatorOf(QLocale()));
}

QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString QtApplication::TitleFromExecutablePath(const QString& path, const QLocale& locale) {
    return QString::fromStdString(window_rules::TitleFromExecutablePath(
        path.toStdString(), "/", [&locale](std::string_view text) {
            return locale
                .toLower(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                .toStdString();
        }));
}

char QtApplication::DecimalSeparatorOf(const QLocale& locale) {
    return window_rules::DecimalSeparatorOf(locale.decimalPoint().toStdString());
}

QString QtApplication::ErrorDisplayText(const QString& message) {
    return QString::fromStdString(window_rules::ErrorDisplayText(message.toStdString()));
}

bool QtApplication::notify(QObject* receiver, QEvent* event) {
    // The last resort: handlers of our own controls are already guarded by Dispatch.
    bool handled = false;
    const auto deliver = [&] { handled = QApplication::notify(receiver, event); };
    if (Application != nullptr) {
        Application->Dispatch(deliver);
    } else {
        deliver();
    }
    return handled;
}

bool QtApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange && Application != nullptr) {
        Application->UpdateFormatSettings();
    }
    return QApplication::event(event);
}
