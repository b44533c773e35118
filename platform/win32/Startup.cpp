#include "Startup.h"

#include "Win32Platform.h"

#include <cstdint>

namespace {

std::string ModuleName() {
    const std::string path = ExecutablePath();
    return path.substr(path.find_last_of("\\/") + 1);
}

// Nothing of the program catches an error before its loop runs: the last resort shows it in a
// task-modal box.
void ReportStartupError(const std::exception& error) {
    const std::string text = window_rules::StartupErrorText(
        window_rules::ErrorClassName(error), ModuleName(), reinterpret_cast<std::uintptr_t>(&error),
        error.what(), "\r\n");
    MessageBoxW(nullptr, Wide(text).c_str(), L"Erreur d'application",
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

} // namespace

int RunApplication(int argc, char** argv, const std::function<void()>& createForms) {
    TApplication application(argc, argv);
    try {
        createForms();
    } catch (const std::exception& error) {
        ReportStartupError(error);
        return 1;
    }
    return application.Run();
}
