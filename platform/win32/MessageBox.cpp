#include "Startup.h"
#include "Win32Platform.h"

#include <string>
#include <vector>

namespace {

// While a box is open, every other window of the program is disabled, as its owner is by the
// system: a screen reader's actions could otherwise run a command again behind the box.
// Afterwards they are enabled again, the last disabled first, and the window that was active
// is activated again, however the box ends.
class OtherWindowsDisabled {
public:
    OtherWindowsDisabled(HWND owner, HWND active) : active_(active) {
        struct Search {
            HWND owner;
            std::vector<HWND>* found;
        } search{owner, &disabled_};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM lParam) -> BOOL {
                const auto* s = reinterpret_cast<Search*>(lParam);
                if (window != s->owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
                    s->found->push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        for (HWND window : disabled_) {
            EnableWindow(window, FALSE);
        }
    }

    ~OtherWindowsDisabled() {
        for (auto window = disabled_.rbegin(); window != disabled_.rend(); ++window) {
            if (IsWindow(*window)) {
                EnableWindow(*window, TRUE);
            }
        }
        if (active_ != nullptr && IsWindow(active_) && GetActiveWindow() != active_) {
            SetActiveWindow(active_);
        }
    }

    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

private:
    HWND active_;
    std::vector<HWND> disabled_;
};

} // namespace

int TApplication::MessageBox(const String& text, const String& caption, std::uint32_t flags) {
    const std::wstring wideText = Wide(text);
    const std::wstring wideCaption = Wide(caption);
    // Owned by the active window, which the system disables while the box is open; the box
    // opens on that window's screen.
    HWND active = GetActiveWindow();
    HWND owner = active;
    if (owner == nullptr && native_->mainWindow != nullptr &&
        IsWindowVisible(native_->mainWindow)) {
        owner = native_->mainWindow;
    }
    int result = 0;
    DWORD error = 0;
    {
        const OtherWindowsDisabled others(owner, active);
        result = MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), flags);
        error = GetLastError();
    }
    if (result == 0) {
        throw EPlatformError("La boîte de message n'a pas pu s'afficher (erreur " +
                             std::to_string(error) + ")");
    }
    return result;
}
