#include "Startup.h"

#include "Win32Platform.h"

#include <cstdint>

namespace {

std::string ModuleName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring_view full(path);
    const std::size_t separator = full.find_last_of(L"\\/");
    return Utf8(separator == std::wstring_view::npos ? full : full.substr(separator + 1));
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
