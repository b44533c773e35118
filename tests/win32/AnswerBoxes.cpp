#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>
#include <windows.h>

// Runs a program and answers its dialog boxes in turn, as a user clicks: each answer is the
// identifier of the button to press (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No) in the next dialog
// of the program that opens; each dialog's caption and texts (its static texts, buttons and
// boxes, and rich texts) are printed. An answer written "n1" is for the same window's next
// page, as in a wizard: once its texts have changed, the button can be pressed and all has
// been still for a second; "n1:text", for the next page that shows that text. Reports
// the program's exit code as its own, or 100 when a dialog did not come.
//   AnswerBoxes.exe "command line" answer...

namespace {

constexpr DWORD WaitMs = 60000;

std::string Utf8(const std::wstring& text) {
    std::string result(text.size() * 3 + 1, '\0');
    result.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(),
                            static_cast<int>(result.size()), nullptr, nullptr)));
    return result;
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

struct Search {
    DWORD process;
    HWND previous;
    HWND found;
};

// The program's visible dialog other than the one answered last.
HWND NextDialog(DWORD process, HWND previous) {
    Search search{process, previous, nullptr};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (owner == s->process && window != s->previous && IsWindowVisible(window) &&
                std::wstring(name) == L"#32770") {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The dialog's caption and its controls' texts, one a line, its pages' included.
std::string TextsOf(HWND dialog) {
    std::string texts = "dialog: " + Utf8(TextOf(dialog)) + "\n";
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM lParam) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            const std::wstring kind = name;
            const std::wstring text = TextOf(child);
            const bool rich = _wcsnicmp(name, L"RichEdit", 8) == 0;
            if ((kind == L"Static" || kind == L"Button" || rich) && !text.empty() &&
                IsWindowVisible(child)) {
                *reinterpret_cast<std::string*>(lParam) += "  " + Utf8(text) + "\n";
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage : AnswerBoxes.exe \"ligne de commande\" réponse...\n", stderr);
        return 2;
    }
    std::wstring commandLine = argv[1];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("not started: error %lu\n", GetLastError());
        return 100;
    }
    HWND previous = nullptr;
    std::string shown;
    for (int i = 2; i < argc; ++i) {
        const bool nextPage = argv[i][0] == L'n';
        const int button = _wtoi(argv[i] + (nextPage ? 1 : 0));
        const wchar_t* colon = std::wcschr(argv[i], L':');
        const std::string wanted = colon != nullptr ? Utf8(colon + 1) : std::string();
        HWND dialog = nullptr;
        const ULONGLONG end = GetTickCount64() + WaitMs;
        const auto ready = [&] {
            dialog = NextDialog(process.dwProcessId, nextPage ? nullptr : previous);
            if (dialog == nullptr || !nextPage) {
                return dialog != nullptr;
            }
            // A wizard's next page: new texts, the button to press enabled, and all still for a
            // second (a page at work, as one that installs, changes its texts as it goes).
            const std::string texts = TextsOf(dialog);
            if (texts == shown || !IsWindowEnabled(GetDlgItem(dialog, button)) ||
                texts.find(wanted) == std::string::npos) {
                return false;
            }
            Sleep(1000);
            return TextsOf(dialog) == texts;
        };
        while (!ready() && GetTickCount64() < end &&
               WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
        }
        if (dialog == nullptr || (nextPage && !ready())) {
            std::printf("no dialog for answer %d\n", i - 1);
            TerminateProcess(process.hProcess, 100);
            return 100;
        }
        Sleep(500); // its texts are set, and its buttons enabled, once it shows
        shown = TextsOf(dialog);
        std::fputs(shown.c_str(), stdout);
        PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
        previous = dialog;
    }
    if (WaitForSingleObject(process.hProcess, WaitMs) != WAIT_OBJECT_0) {
        std::puts("still running after the last answer");
        TerminateProcess(process.hProcess, 100);
        return 100;
    }
    DWORD exitCode = 100;
    GetExitCodeProcess(process.hProcess, &exitCode);
    std::printf("exit code: %lu\n", exitCode);
    return static_cast<int>(exitCode);
}
