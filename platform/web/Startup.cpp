#include "Startup.h"

#include "Application.h"
#include "MessageBoxStyle.h"
#include "WebPlatform.h"
#include "WindowRules.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>

namespace {

// clang-format off
EM_JS(void, page_console_error, (const char* text), {
    console.error(UTF8ToString(text));
});
// clang-format on

} // namespace

int RunApplication(int argc, char** argv, const std::function<void()>& createForms) {
    // The application lives as long as the page, whose events reach it after this returns.
    static std::optional<TApplication> application;
    application.emplace(argc, argv);
    try {
        createForms();
    } catch (const std::exception& error) {
        const std::string path = web::PagePath();
        const std::string text = window_rules::StartupErrorText(
            window_rules::ErrorClassName(error), path.substr(path.rfind('/') + 1),
            reinterpret_cast<std::uintptr_t>(&error), error.what(), "\n");
        page_console_error(("Erreur d'application : " + text).c_str());
        application->MessageBox(text, "Erreur d'application", MB_OK | MB_ICONERROR);
        return 1;
    }
    return application->Run();
}
