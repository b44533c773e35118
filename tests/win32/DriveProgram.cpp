#include <windows.h>

#include <cstdio>
#include <string>

// Runs the program the first argument names as a user would, from outside its process: finds
// its window, clicks its button with the account field empty, reads the caption of the
// warning that follows, answers it, closes the window and reports the exit code. Succeeds
// when the caption is the second argument and the program ended with 0. Started "maximized"
// or "minimized" (without activation), as a shortcut can ask, its window must come up so.
//   DriveProgram.exe program.exe expected-caption [maximized|minimized]

namespace {

constexpr DWORD WaitMs = 10000;

struct Search {
    DWORD process;
    const wchar_t* className;
    HWND found;
};

HWND WindowOf(DWORD process, const wchar_t* className) {
    Search search{process, className, nullptr};
    const DWORD end = GetTickCount() + WaitMs;
    while (search.found == nullptr && GetTickCount() < end) {
        EnumWindows(
            [](HWND window, LPARAM lParam) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lParam);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t name[64] = {};
                GetClassNameW(window, name, 64);
                if (owner == s->process && IsWindowVisible(window) &&
                    std::wstring(name) == s->className) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        Sleep(20);
    }
    return search.found;
}

std::string Utf8(const std::wstring& text) {
    std::string result(text.size() * 3 + 1, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           result.data(), static_cast<int>(result.size()), nullptr,
                                           nullptr);
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage : DriveProgram.exe programme.exe titre-attendu [maximized|minimized]\n",
                   stderr);
        return 2;
    }
    const std::wstring showState = argc == 4 ? argv[3] : L"";
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!showState.empty()) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showState == L"maximized" ? SW_SHOWMAXIMIZED : SW_SHOWMINNOACTIVE;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("not started: error %lu\n", GetLastError());
        return 1;
    }
    WaitForInputIdle(process.hProcess, WaitMs);

    bool good = true;
    HWND form = WindowOf(process.dwProcessId, L"TFrmPrincipal");
    if (form == nullptr) {
        std::puts("no window");
        TerminateProcess(process.hProcess, 3);
        return 1;
    }
    RECT frame{};
    GetWindowRect(form, &frame);
    std::printf("window: %s at %ld,%ld%s%s\n", Utf8(TextOf(form)).c_str(), frame.left, frame.top,
                IsZoomed(form) ? ", maximized" : "", IsIconic(form) ? ", minimized" : "");
    if (showState == L"maximized") {
        good = good && IsZoomed(form);
    } else if (showState == L"minimized") {
        good = good && IsIconic(form);
    } else {
        good = good && frame.left == 445 && frame.top == 280 && !IsZoomed(form) && !IsIconic(form);
    }

    // Its button, by the caption a user reads on it.
    HWND button = FindWindowExW(form, nullptr, L"Button", L"Cl\u00e9 RIB =>");
    PostMessageW(button, BM_CLICK, 0, 0);
    HWND box = WindowOf(process.dwProcessId, L"#32770");
    if (box == nullptr) {
        std::puts("no warning box");
        good = false;
    } else {
        const std::string caption = Utf8(TextOf(box));
        std::printf("box caption: %s\n", caption.c_str());
        good = good && caption == Utf8(argv[2]);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    }

    Sleep(100);
    PostMessageW(form, WM_CLOSE, 0, 0);
    DWORD exitCode = 99;
    if (WaitForSingleObject(process.hProcess, WaitMs) != WAIT_OBJECT_0) {
        std::puts("still running after its window was closed");
        TerminateProcess(process.hProcess, 3);
        return 1;
    }
    GetExitCodeProcess(process.hProcess, &exitCode);
    std::printf("exit code: %lu\n", exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return good && exitCode == 0 ? 0 : 1;
}
