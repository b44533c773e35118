#include "Startup.h"

#include "MessageBoxStyle.h"
#include "QtPlatform.h"
#include "WindowRules.h"

#include <QFileInfo>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// File name of the executable, for start-up errors, which may come before Qt can say it.
QString startupModule;

QString StartupErrorText(const std::exception& error) {
    return QString::fromStdString(window_rules::StartupErrorText(
        window_rules::ErrorClassName(error),
        startupModule.isEmpty() ? "dorvak" : startupModule.toStdString(),
        reinterpret_cast<std::uintptr_t>(&error), error.what(), "\n"));
}

void ReportStartupError(const std::exception& error, bool showBox) {
    const QString text = StartupErrorText(error);
    std::cerr << "Erreur d'application : " << text.toStdString() << std::flush;
    if (showBox && Application != nullptr) {
        Application->MessageBox(text.toStdString(), "Erreur d'application", MB_OK | MB_ICONERROR);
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

bool DisplayMayBeAvailable() {
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int RunApplication(int argc, char** argv, const std::function<void()>& createForms) {
    char fallbackName[] = "dorvak";
    char* const programName = argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName;
    startupModule = QFileInfo(QString::fromLocal8Bit(programName)).fileName();
    if (!DisplayMayBeAvailable()) {
        ReportStartupError(EPlatformError("Impossible d'ouvrir l'affichage graphique : "
                                          "ni DISPLAY ni WAYLAND_DISPLAY n'est défini"),
                           false);
        return 1;
    }
    previousMessageHandler = qInstallMessageHandler(StartupMessageHandler);
    // The program takes no arguments: Qt's own (-reverse, -style, -stylesheet, ...) must not
    // change it either, so Qt sees the program's name alone.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    TApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(previousMessageHandler);
    try {
        createForms();
    } catch (const std::exception& error) {
        ReportStartupError(error, true);
        return 1;
    }
    return application.Run();
}
