#include "Startup.h"
#include "Win32Platform.h"

#include <cstdio>

// A program whose window cannot be built: the start-up failure's box, answered as it opens,
// is written out, and the program ends with what the start-up returns.

namespace {

void CALLBACK AnswerTheBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(lParam) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
        return;
    }
    wchar_t caption[256] = {};
    GetWindowTextW(box, caption, 256);
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    std::printf("caption: %s\ntext: %s\n", Utf8(caption).c_str(), Utf8(text).c_str());
    std::fflush(stdout);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

class TBrokenForm : public TForm {
public:
    TBrokenForm() : TForm("NO_SUCH_FORM") {}
};

} // namespace

TBrokenForm* BrokenForm = nullptr;

int main(int argc, char** argv) {
    SetTimer(nullptr, 0, 10, AnswerTheBox);
    const int code = RunApplication(argc, argv, [] { Application->CreateForm(BrokenForm); });
    std::printf("exit code: %d\n", code);
    return code;
}
