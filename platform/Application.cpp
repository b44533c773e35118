#include "Application.h"

#include "FormatSettings.h"
#include "MessageBoxStyle.h"
#include "WindowRules.h"

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QWidget>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    title_ = TitleFromExecutablePath(applicationFilePath(), QLocale());
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    // Wayland's application id: docks and window switchers find the icon by it.
    setDesktopFileName(QStringLiteral(DORVAK_APP_ID));
    UseAProportionalFace();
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

void TApplication::ShowException(const std::exception& error) {
    MessageBox(ErrorDisplayText(QString::fromUtf8(error.what())), title_, MB_OK | MB_ICONERROR);
}

void TApplication::ShowUnknownException() {
    MessageBox(QStringLiteral("Erreur inconnue."), title_, MB_OK | MB_ICONERROR);
}

void TApplication::UseAProportionalFace() {
    // On a minimal system fontconfig's sans-serif can resolve to a fixed-pitch face, which
    // message boxes would take: the faces the package brings stand in, at the same size.
    QFont font = this->font();
    if (QFontInfo(font).fixedPitch()) {
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
        setFont(font);
    }
}

void TApplication::UpdateFormatSettings() {
    SetDecimalSeparator(DecimalSeparatorOf(QLocale()));
}

QString TApplication::TitleFromExecutablePath(const QString& path, const QLocale& locale) {
    return QString::fromStdString(window_rules::TitleFromExecutablePath(
        path.toStdString(), "/", [&locale](std::string_view text) {
            return locale
                .toLower(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                .toStdString();
        }));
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
    return QString::fromStdString(window_rules::ErrorDisplayText(message.toStdString()));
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
