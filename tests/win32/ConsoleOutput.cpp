#include <cstdio>
#include <string>
#include <windows.h>

// ribkey.exe as the console's programs meet it, from a console whose output code page is 850
// (a French console's): its help written to a file is UTF-8; through a pipe, what more and
// findstr read, it is in code page 850; on the console itself it shows as written. Started
// with the console as its input, it says on standard error what to type and how to end, and
// Ctrl+Z then Enter ends it.
//   ConsoleOutput.exe ribkey.exe

namespace {

constexpr UINT ConsoleCodePage = 850;

struct Handle {
    HANDLE value = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE h) : value(h) {}
    ~Handle() {
        if (value != INVALID_HANDLE_VALUE && value != nullptr) {
            CloseHandle(value);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

SECURITY_ATTRIBUTES Inheritable() {
    return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// Runs ribkey with the standard handles given; its exit status, or -1.
int Run(const std::wstring& ribkey, const std::wstring& arguments, HANDLE in, HANDLE out,
        HANDLE err) {
    std::wstring commandLine = L"\"" + ribkey + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(ribkey.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        std::printf("ribkey not started: error %lu\n", GetLastError());
        return -1;
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

// Everything that can be read from a handle until its end.
std::string ReadAll(HANDLE from) {
    std::string text;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(from, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        text.append(buffer, count);
    }
    return text;
}

// Runs ribkey with one of its outputs into a pipe, the other and the input on `others`; what
// came through the pipe.
std::string ThroughPipe(const std::wstring& ribkey, const std::wstring& arguments, HANDLE in,
                        HANDLE others, bool errorsInPipe, int& status) {
    SECURITY_ATTRIBUTES inherit = Inheritable();
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // Read once ribkey has ended: the pipe holds all it writes, or ribkey would wait on it.
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 20)) {
        return "(no pipe)";
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    status = Run(ribkey, arguments, in, errorsInPipe ? others : writeEnd,
                 errorsInPipe ? writeEnd : others);
    CloseHandle(writeEnd);
    std::string text = ReadAll(readEnd);
    CloseHandle(readEnd);
    return text;
}

std::string InCodePage(UINT codePage, const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            static_cast<int>(wide.size()))));
    std::string bytes(wide.size() * 2, '\0');
    bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

bool Check(bool good, const char* what) {
    std::printf("%s: %s\n", good ? "ok" : "FAILED", what);
    return good;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage : ConsoleOutput.exe ribkey.exe\n", stderr);
        return 2;
    }
    const std::wstring ribkey = argv[1];
    // A console of our own, whatever started us, with a French console's code page.
    FreeConsole();
    if (!AllocConsole() || !SetConsoleOutputCP(ConsoleCodePage)) {
        std::printf("no console: error %lu\n", GetLastError());
        return 1;
    }
    SECURITY_ATTRIBUTES inherit = Inheritable();
    Handle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr));
    bool good = true;

    // To a file: UTF-8, as the program writes it.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"ribkey-help.txt";
    int status = -1;
    {
        Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                &inherit, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        status = Run(ribkey, L"--help", nul.value, file.value, nul.value);
        SetFilePointer(file.value, 0, nullptr, FILE_BEGIN);
        const std::string help = ReadAll(file.value);
        good &= Check(status == 0 && help.find("R\xC3\xA9ponses de --check") != std::string::npos,
                      "to a file, UTF-8");

        // Through a pipe: the same text in the console's code page.
        const std::string piped =
            ThroughPipe(ribkey, L"--help", nul.value, nul.value, false, status);
        good &= Check(status == 0 && !help.empty() && piped == InCodePage(ConsoleCodePage, help),
                      "through a pipe, code page 850");
        good &= Check(piped.find("R\x82ponses de --check") != std::string::npos,
                      "through a pipe, \"R\\x82ponses\"");
    }
    // Errors through a pipe too, as 2>&1 | findstr sends them.
    const std::string errors =
        ThroughPipe(ribkey, L"--pays MC 300040000112345678901", nul.value, nul.value, true, status);
    good &= Check(status == 2 && errors.find("l'option \xAE --pays \xAF ne va qu'avec --iban") !=
                                     std::string::npos,
                  "errors through a pipe, code page 850");

    // A CSV file through a pipe is a file, not text for the console: its bytes as they came,
    // in its own encoding, UTF-8 or code page 1252, with the new column in it too.
    for (const auto& [csv, expected] :
         {std::pair<std::string, std::string>{
              "Nom;Code banque;Code guichet;Compte\r\nAndr\xC3\xA9;30004;00001;12345678901\r\n",
              "Nom;Code banque;Code guichet;Compte;Cl\xC3\xA9 RIB\r\n"
              "Andr\xC3\xA9;30004;00001;12345678901;=\"73\"\r\n"},
          {"Nom;Code banque;Code guichet;Compte\r\nAndr\xE9;30004;00001;12345678901\r\n",
           "Nom;Code banque;Code guichet;Compte;Cl\xE9 RIB\r\n"
           "Andr\xE9;30004;00001;12345678901;=\"73\"\r\n"}}) {
        const std::wstring csvPath = std::wstring(folder) + L"ribkey-comptes.csv";
        Handle file(CreateFileW(csvPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                &inherit, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        DWORD written = 0;
        WriteFile(file.value, csv.data(), static_cast<DWORD>(csv.size()), &written, nullptr);
        SetFilePointer(file.value, 0, nullptr, FILE_BEGIN);
        const std::string piped =
            ThroughPipe(ribkey, L"--csv", file.value, nul.value, false, status);
        good &= Check(status == 0 && piped == expected, "--csv through a pipe, byte for byte");
    }

    // On the console itself: the characters, whatever its code page.
    {
        Handle screen(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                CONSOLE_TEXTMODE_BUFFER, nullptr));
        COORD size{100, 200};
        SetConsoleScreenBufferSize(screen.value, size);
        status = Run(ribkey, L"--version", nul.value, screen.value, nul.value);
        const int usage = Run(ribkey, L"--pays MC 1", nul.value, nul.value, screen.value);
        std::wstring shown(100 * 3, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen.value, shown.data(), static_cast<DWORD>(shown.size()),
                                    COORD{0, 0}, &read);
        good &= Check(status == 0 && usage == 2 &&
                          shown.find(L"ribkey (Dorvak)") != std::wstring::npos &&
                          shown.find(L"\u00AB --pays \u00BB") != std::wstring::npos,
                      "on the console, the characters");
    }

    // The console as input: what to type and how to end, then Ctrl+Z and Enter end it.
    {
        Handle input(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                 nullptr));
        FlushConsoleInputBuffer(input.value);
        INPUT_RECORD keys[4] = {};
        const struct {
            wchar_t character;
            WORD key;
        } typed[] = {{L'\x1A', 'Z'}, {L'\r', VK_RETURN}};
        for (int i = 0; i < 4; ++i) {
            keys[i].EventType = KEY_EVENT;
            keys[i].Event.KeyEvent.bKeyDown = i % 2 == 0;
            keys[i].Event.KeyEvent.wRepeatCount = 1;
            keys[i].Event.KeyEvent.wVirtualKeyCode = typed[i / 2].key;
            keys[i].Event.KeyEvent.uChar.UnicodeChar = typed[i / 2].character;
            keys[i].Event.KeyEvent.dwControlKeyState = i < 2 ? LEFT_CTRL_PRESSED : 0;
        }
        DWORD written = 0;
        WriteConsoleInputW(input.value, keys, 4, &written);
        const std::string prompt = ThroughPipe(ribkey, L"", input.value, nul.value, true, status);
        good &= Check(status == 0 &&
                          prompt == InCodePage(ConsoleCodePage,
                                               "ribkey : tapez un compte (code banque, code "
                                               "guichet et num\xC3\xA9ro de compte, 21\n"
                                               "caract\xC3\xA8res) par ligne, puis Entr\xC3\xA9"
                                               "e ; pour finir, Ctrl+Z puis Entr\xC3\xA9"
                                               "e.\n"),
                      "the console as input: what to type, and Ctrl+Z ends it");
    }
    return good ? 0 : 1;
}
