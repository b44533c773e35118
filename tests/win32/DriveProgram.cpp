#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

// Runs the program the first argument names as a user would, from outside its process: finds
// its window and its one taskbar button, clicks its button with the account field empty, reads
// the caption of the warning that follows, answers it, closes the window and reports the exit
// code. Succeeds when the taskbar button's text and the warning's caption are the second
// argument and the program ended with 0. Started "maximized" or "minimized" (without
// activation), as a shortcut can ask, its window must come up so, a minimized one as its
// taskbar button alone, restored by it; "close-from-taskbar" closes it from the button's menu;
// "leave-open" leaves it running once its window is checked.
//   DriveProgram.exe program.exe expected-title
//                    [maximized|minimized|close-from-taskbar|leave-open]

namespace {

// How long a program may take to show a window on a loaded machine; a program that ends
// before fails at once.
constexpr DWORD WaitMs = 60000;

struct Search {
    DWORD process;
    const wchar_t* className;
    HWND found;
    bool visibleOnly;
};

// The program's window of a class, once it is there (and visible, unless told otherwise).
HWND WindowOf(const PROCESS_INFORMATION& program, const wchar_t* className,
              bool visibleOnly = true) {
    Search search{program.dwProcessId, className, nullptr, visibleOnly};
    const ULONGLONG end = GetTickCount64() + WaitMs;
    while (search.found == nullptr && GetTickCount64() < end &&
           WaitForSingleObject(program.hProcess, 0) == WAIT_TIMEOUT) {
        EnumWindows(
            [](HWND window, LPARAM lParam) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lParam);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t name[64] = {};
                GetClassNameW(window, name, 64);
                if (owner == s->process && (!s->visibleOnly || IsWindowVisible(window)) &&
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

// The program's top-level windows that get a taskbar button: visible, and unowned and no tool
// window, or marked for the taskbar.
std::vector<HWND> TaskbarWindowsOf(const PROCESS_INFORMATION& program) {
    struct Found {
        DWORD process;
        std::vector<HWND> windows;
    } found{program.dwProcessId, {}};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* f = reinterpret_cast<Found*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            const auto extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
            if (owner == f->process && IsWindowVisible(window) &&
                ((extended & WS_EX_APPWINDOW) != 0 ||
                 (GetWindow(window, GW_OWNER) == nullptr && (extended & WS_EX_TOOLWINDOW) == 0))) {
                f->windows.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// Waits for a condition of the program's windows; false when it does not come.
template <class Condition> bool WaitFor(Condition condition) {
    for (int i = 0; i < 1500 && !condition(); ++i) { // 30 s
        Sleep(20);
    }
    return condition();
}

std::string Utf8(const std::wstring& text) {
    std::string result(text.size() * 3 + 1, '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(),
                            static_cast<int>(result.size()), nullptr, nullptr);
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
        std::fputs("usage : DriveProgram.exe programme.exe titre-attendu "
                   "[maximized|minimized|close-from-taskbar|leave-open]\n",
                   stderr);
        return 2;
    }
    const std::wstring showState = argc == 4 ? argv[3] : L"";
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showState == L"maximized" || showState == L"minimized") {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showState == L"maximized" ? SW_SHOWMAXIMIZED : SW_SHOWMINNOACTIVE;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("not started: error %lu\n", GetLastError());
        return 1;
    }
    const ULONGLONG start = GetTickCount64();
    bool good = true;
    // The taskbar button is the application's window, which owns the form.
    HWND application = WindowOf(process, L"TApplication");
    HWND form = WindowOf(process, L"TFrmPrincipal", false);
    if (application == nullptr || form == nullptr) {
        std::puts("no window");
        TerminateProcess(process.hProcess, 3);
        return 1;
    }
    if (showState == L"minimized") {
        // Only the button shows, minimized; its restoring brings the window.
        good = good && WaitFor([&] { return IsIconic(application) != FALSE; });
        std::printf("minimized: %s, window %s\n", IsIconic(application) ? "yes" : "no",
                    IsWindowVisible(form) ? "shown" : "hidden");
        good = good && !IsWindowVisible(form);
        PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
        good = good && WaitFor([&] { return IsWindowVisible(form) && !IsIconic(application); });
    } else {
        good = good && WaitFor([&] { return IsWindowVisible(form) != FALSE; });
    }
    // (Its icon is checked from inside: Wine answers no other process's WM_GETICON.)
    const std::vector<HWND> buttons = TaskbarWindowsOf(process);
    const std::string buttonText = buttons.size() == 1 ? Utf8(TextOf(buttons[0])) : "";
    std::printf("taskbar buttons: %zu, %s; window owned by it: %s\n", buttons.size(),
                buttonText.c_str(), GetWindow(form, GW_OWNER) == application ? "yes" : "no");
    good = good && buttons.size() == 1 && buttons[0] == application &&
           buttonText == Utf8(argv[2]) && GetWindow(form, GW_OWNER) == application;

    RECT frame{};
    GetWindowRect(form, &frame);
    std::printf("window: %s at %ld,%ld%s%s, after %llu ms\n", Utf8(TextOf(form)).c_str(),
                frame.left, frame.top, IsZoomed(form) ? ", maximized" : "",
                IsIconic(form) ? ", minimized" : "", GetTickCount64() - start);
    if (showState == L"maximized") {
        good = good && IsZoomed(form);
    } else {
        good = good && frame.left == 445 && frame.top == 280 && !IsZoomed(form) && !IsIconic(form);
    }

    if (showState == L"leave-open") {
        // For what must happen while the program runs (an uninstaller that finds it).
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return good ? 0 : 1;
    }

    // Its button, by the caption a user reads on it, clicked as the button tells its window
    // (BM_CLICK, a mouse click's imitation, may fail on a window not yet active).
    HWND button = FindWindowExW(form, nullptr, L"Button", L"Cl\u00e9 RIB =>");
    PostMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    HWND box = WindowOf(process, L"#32770");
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
    if (showState == L"close-from-taskbar") {
        PostMessageW(application, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        PostMessageW(form, WM_CLOSE, 0, 0);
    }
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
