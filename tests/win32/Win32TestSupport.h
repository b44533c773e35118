#pragma once

#include "Win32Platform.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

/// What the tests of the Win32 windows share: real input through SendInput, message boxes
/// answered as they open, and waiting for what the message loop brings.

/// How long a test waits for what must happen: it never waits this long for a failure to
/// show, only for Wine's input to arrive.
inline constexpr auto ShortWait = std::chrono::milliseconds(10000);

/// Processes messages until `done` holds or the wait is over; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + ShortWait;
    for (;;) {
        ProcessMessages();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

/// Processes every message that the input sent so far brings, and what those bring.
inline void Settle() {
    for (int round = 0; round < 5; ++round) {
        ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    ProcessMessages();
}

inline std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return Utf8(text);
}

/// A key pressed and released with modifiers held, as the keyboard sends it; `repeats` more
/// key-downs come as the auto-repeat of a key held down.
inline void PressKey(WORD key, std::initializer_list<WORD> modifiers = {}, int repeats = 0) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD virtualKey, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        if (virtualKey == VK_LEFT || virtualKey == VK_RIGHT || virtualKey == VK_UP ||
            virtualKey == VK_DOWN) {
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        }
        inputs.push_back(input);
    };
    for (WORD modifier : modifiers) {
        add(modifier, false);
    }
    for (int i = 0; i <= repeats; ++i) {
        add(key, false);
    }
    add(key, true);
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
        add(*modifier, true);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

/// Types a text as the keyboard would, one character after the other.
inline void TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t character : text) {
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

/// A click of the left mouse button in the middle of a window, as the mouse sends it.
inline void ClickOn(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = (x * 65536 + width / 2) / width;
        input.mi.dy = (y * 65536 + height / 2) / height;
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
    Settle();
}

/// A message box as it showed.
struct ShownBox {
    std::string caption;
    std::string text;
    HICON icon = nullptr;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    DWORD extendedStyle = 0;
    std::vector<HWND> buttons;
};

/// Answers the system's message boxes (#32770 dialogs) of this thread as they open, from a
/// timer that runs inside their modal loop. A box that no test expects fails the test at
/// once, and is closed.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int expected = 1, int answer = IDOK)
        : expected_(expected), answer_(answer), previous_(current_) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 10, Tick);
    }
    ~BoxAnswerer() {
        KillTimer(nullptr, timer_);
        current_ = previous_;
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<ShownBox> boxes;
    /// Done while each box is open, before it is answered: what a user might do meanwhile.
    std::function<void()> whileOpen;

    /// The thread's open message box, if one is open.
    static HWND OpenBox() {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM lParam) -> BOOL {
                if (ClassName(window) == L"#32770" && IsWindowVisible(window)) {
                    *reinterpret_cast<HWND*>(lParam) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_ == nullptr) {
            return;
        }
        if (HWND box = OpenBox(); box != nullptr && box != current_->answered_) {
            current_->Take(box);
        }
    }

    void Take(HWND box) {
        answered_ = box;
        ShownBox shown;
        shown.caption = WindowText(box);
        shown.text = WindowText(GetDlgItem(box, 0xFFFF)); // the system box's text
        shown.owner = GetWindow(box, GW_OWNER);
        shown.ownerEnabled = shown.owner != nullptr && IsWindowEnabled(shown.owner);
        shown.extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (ClassName(child) == L"Button") {
                shown.buttons.push_back(child);
            }
            const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
            if (ClassName(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                shown.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            }
        }
        boxes.push_back(shown);
        if (whileOpen) {
            whileOpen();
        }
        if (static_cast<int>(boxes.size()) > expected_) {
            ADD_FAILURE() << "unexpected message box « " << shown.caption << " » : " << shown.text;
        }
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, answer_)));
    }

    static inline BoxAnswerer* current_ = nullptr;
    int expected_;
    int answer_;
    BoxAnswerer* previous_;
    UINT_PTR timer_ = 0;
    HWND answered_ = nullptr;
};

/// Guards a test against any message box: one that opens fails it at once.
class UnexpectedBoxGuard : public BoxAnswerer {
public:
    UnexpectedBoxGuard() : BoxAnswerer(0) {}
};
