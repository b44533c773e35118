#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

// Runs a program and answers its dialog boxes in turn, as a user clicks: each answer is the
// identifier of the button to press (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No) in the next dialog
// of the program that opens; each dialog's caption and texts are printed. Reports the
// program's exit code as its own, or 100 when a dialog did not come.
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
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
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

void PrintTexts(HWND dialog) {
    std::printf("dialog: %s\n", Utf8(TextOf(dialog)).c_str());
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            const std::wstring text = TextOf(child);
            if (std::wstring(name) == L"Static" && !text.empty()) {
                std::printf("  %s\n", Utf8(text).c_str());
            }
            return TRUE;
        },
        0);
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
    for (int i = 2; i < argc; ++i) {
        HWND dialog = nullptr;
        const ULONGLONG end = GetTickCount64() + WaitMs;
        while ((dialog = NextDialog(process.dwProcessId, previous)) == nullptr &&
               GetTickCount64() < end &&
               WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
        }
        if (dialog == nullptr) {
            std::printf("no dialog for answer %d\n", i - 1);
            TerminateProcess(process.hProcess, 100);
            return 100;
        }
        Sleep(500); // its texts are set, and its buttons enabled, once it shows
        PrintTexts(dialog);
        const int button = _wtoi(argv[i]);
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
