#include "FormatSettings.h"
#include "Win32Platform.h"

#include <commctrl.h>
#include <objbase.h>

TApplication* Application = nullptr;

namespace {

// Lower case by the rules of the user's locale.
std::string LowerCase(std::string_view text) {
    const std::wstring wide = Wide(text);
    if (wide.empty()) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    const DWORD flags = LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING;
    const int size = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), length, nullptr, 0,
                                   nullptr, nullptr, 0);
    if (size <= 0) {
        return std::string(text);
    }
    std::wstring lower(static_cast<std::size_t>(size), L'\0');
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), length, lower.data(), size, nullptr,
                  nullptr, 0);
    return Utf8(lower);
}

} // namespace

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        path.resize(path.size() * 2); // a long path: try again with room for it
    }
}

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : native_(std::make_unique<Native>()) {
    Application = this;
    // What the program's manifest asks for, for a program without one: each window laid out
    // at its own screen's density.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    native_->comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    title_ = window_rules::TitleFromExecutablePath(ExecutablePath(), "\\/", LowerCase);
    native_->window = MakeApplicationWindow(title_);
    UpdateFormatSettings();
}

void TApplication::SetTitle(const String& title) {
    title_ = title;
    SetWindowTextW(native_->window, Wide(title_).c_str());
}

TApplication::~TApplication() {
    // The forms go while the application they belong to is still whole.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    CloseAccessibility(*native_);
    DestroyWindow(native_->window);
    if (native_->comInitialized) {
        CoUninitialize();
    }
    native_.reset();
    Application = nullptr;
}

int TApplication::Run() {
    if (forms_.empty()) {
        return 0;
    }
    HWND main = forms_.front()->Native()->Handle();
    native_->mainWindow = main;
    // The show state that the program was started with: normal, minimized or maximized (what
    // SW_SHOWDEFAULT means, which Wine takes for normal). Started minimized, only the taskbar
    // button shows, and the window comes with the button's restoring.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
    if (show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE ||
        show == SW_FORCEMINIMIZE) {
        native_->hiddenByMinimize = {main};
        ShowWindow(native_->window,
                   show == SW_SHOWMINIMIZED ? SW_SHOWMINIMIZED : SW_SHOWMINNOACTIVE);
    } else {
        ShowApplicationWindow(*native_);
        ShowWindow(main, show);
    }
    MSG message{};
    BOOL got = FALSE;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        ProcessMessage(message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

void TApplication::UpdateFormatSettings() {
    wchar_t symbol[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol,
                                       static_cast<int>(std::size(symbol)));
    SetDecimalSeparator(window_rules::DecimalSeparatorOf(
        length > 1 ? Utf8(std::wstring_view(symbol, static_cast<std::size_t>(length - 1))) : ""));
}

void ProcessMessage(MSG& message) {
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (NativeForm::FromHandle(root) != nullptr && IsDialogMessageW(root, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void ProcessMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the loop that waits for it
            return;
        }
        ProcessMessage(message);
    }
}
