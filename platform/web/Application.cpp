#include "FormatSettings.h"
#include "WebPlatform.h"
#include "WindowRules.h"

#include <emscripten.h>

TApplication* Application = nullptr;

namespace {

// clang-format off
EM_JS(char*, page_file_name, (), {
    return DorvakPage.newText(DorvakPage.fileName());
});
EM_JS(char*, page_lower_case, (const char* text), {
    return DorvakPage.newText(DorvakPage.lowerCase(UTF8ToString(text)));
});
EM_JS(char*, page_decimal_symbol, (), {
    return DorvakPage.newText(DorvakPage.decimalSymbol());
});
EM_JS(void, page_set_title, (const char* title), {
    DorvakPage.setTitle(UTF8ToString(title));
});
// clang-format on

} // namespace

namespace web {

std::string PagePath() {
    std::string path = web::TakeText(page_file_name());
    if (path.empty() || path.back() == '/') {
        path += "Dorvak.html";
    }
    return path;
}

} // namespace web

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : native_(std::make_unique<Native>()) {
    Application = this;
    SetTitle(window_rules::TitleFromExecutablePath(web::PagePath(), "/", [](std::string_view text) {
        return web::TakeText(page_lower_case(std::string(text).c_str()));
    }));
    UpdateFormatSettings();
}

TApplication::~TApplication() {
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    Application = nullptr;
}

int TApplication::Run() {
    // The page runs the loop: the windows answer its events from now on, and the program's
    // entry returns at once.
    if (!forms_.empty()) {
        forms_.front()->Show();
    }
    return 0;
}

void TApplication::SetTitle(const String& title) {
    title_ = title;
    page_set_title(title.c_str()); // the browser's tab shows it, as the taskbar does on Windows
}

void TApplication::UpdateFormatSettings() {
    SetDecimalSeparator(window_rules::DecimalSeparatorOf(web::TakeText(page_decimal_symbol())));
}

extern "C" EMSCRIPTEN_KEEPALIVE void dorvak_language_changed() {
    if (Application != nullptr) {
        Application->UpdateFormatSettings();
    }
}
