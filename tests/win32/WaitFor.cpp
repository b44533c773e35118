#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

// Waits, a minute at most, until no process of an executable's name runs, or no window of a
// class is there: what a program's end that one cannot wait for directly is seen by (an
// uninstaller that runs from a copy of itself, a program closed from outside). Exit code 0
// once gone, 1 when still there after the minute.
//   WaitFor.exe process Un.exe
//   WaitFor.exe window TFrmPrincipal

namespace {

bool ProcessRuns(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return false;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        found = _wcsicmp(entry.szExeFile, name) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 ||
        (std::wcscmp(argv[1], L"process") != 0 && std::wcscmp(argv[1], L"window") != 0)) {
        std::fputs("usage : WaitFor.exe process NOM.exe | window CLASSE\n", stderr);
        return 2;
    }
    const bool process = std::wcscmp(argv[1], L"process") == 0;
    for (int i = 0; i < 600; ++i) {
        if (process ? !ProcessRuns(argv[2]) : FindWindowW(argv[2], nullptr) == nullptr) {
            return 0;
        }
        Sleep(100);
    }
    std::printf("still there after a minute\n");
    return 1;
}
