#include <cstdio>
#include <windows.h>

// Keeps a Wine session's desktop up for a whole test run. Wine ends its desktop process
// (explorer.exe /desktop) a moment after the last program of the prefix ends, and starts it
// again for the next one: a program that starts while it ends cannot create its windows. This
// program lives until the session's server is stopped; it makes the desktop come up first (a
// hidden window needs it), then says "prête" and waits.

int main() {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        std::printf("pas de bureau : erreur %lu\n", GetLastError());
        return 1;
    }
    std::puts("prête");
    std::fflush(stdout);
    for (;;) {
        Sleep(INFINITE);
    }
}
