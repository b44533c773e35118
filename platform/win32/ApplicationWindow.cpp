#include "Startup.h"
#include "Win32Platform.h"

#include <algorithm>
#include <utility>

// The application's own window: no size, the owner of the forms, the taskbar button.

namespace {

constexpr wchar_t ApplicationClassName[] = L"TApplication";
// Posted when the application's window is activated: the window to give the activation to is
// chosen once the activation is over.
constexpr UINT ApplicationEnter = WM_APP + 1;

// The windows of the thread that the application's window owns, directly or through another,
// and that are visible, in z-order from the top.
std::vector<HWND> VisibleOwnedWindows(HWND application) {
    struct Search {
        HWND owner;
        std::vector<HWND> found;
    } search{application, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (window == s->owner || !IsWindowVisible(window)) {
                return TRUE;
            }
            // GetParent, and so GetAncestor, names the owner of pop-up windows only.
            for (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr;
                 owner = GetWindow(owner, GW_OWNER)) {
                if (owner == s->owner) {
                    s->found.push_back(window);
                    break;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Closes the program as closing its main window does.
void CloseMainWindow(const TApplication::Native& application) {
    HWND main = application.mainWindow;
    if (main == nullptr) {
        const std::vector<HWND> owned = VisibleOwnedWindows(application.window);
        main = owned.empty() ? nullptr : owned.back();
    }
    if (main != nullptr && IsWindowEnabled(main)) {
        PostMessageW(main, WM_CLOSE, 0, 0); // not while a box waits for an answer
    }
}

LRESULT ApplicationMessage(TApplication::Native& application, UINT message, WPARAM wParam,
                           LPARAM lParam) {
    static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    HWND window = application.window;
    switch (message) {
    case WM_SYSCOMMAND:
        // What the taskbar button's click and menu ask.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            MinimizeApplication(application);
            return 0;
        case SC_RESTORE:
            if (IsIconic(window)) {
                RestoreApplication(application);
                return 0;
            }
            break;
        case SC_MAXIMIZE:
        case SC_SIZE:
        case SC_MOVE:
            return 0;
        case SC_CLOSE:
            CloseMainWindow(application);
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        CloseMainWindow(application);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            PostMessageW(window, ApplicationEnter, 0, 0);
        }
        return 0;
    case ApplicationEnter:
        // Activated itself (Alt+Tab, a click on its button): the window that was last active
        // takes the activation, the box of that window when one is open.
        if (GetActiveWindow() == window && !IsIconic(window)) {
            HWND target = GetLastActivePopup(window);
            if (target == window || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
                const std::vector<HWND> owned = VisibleOwnedWindows(window);
                const auto enabled = std::find_if(owned.begin(), owned.end(), IsWindowEnabled);
                target = enabled != owned.end() ? *enabled : nullptr;
            }
            if (target != nullptr) {
                SetActiveWindow(target);
            }
        }
        return 0;
    case WM_SETTINGCHANGE:
        // A change of the regional settings among others: the format settings are read again.
        if (Application != nullptr) {
            Application->UpdateFormatSettings();
        }
        break;
    default:
        if (message == taskbarCreated && Application != nullptr) {
            Application->UpdateFormatSettings();
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Application == nullptr || Application->Platform().window != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return Guarded(
        [&] { return ApplicationMessage(Application->Platform(), message, wParam, lParam); });
}

} // namespace

HWND MakeApplicationWindow(const std::string& title) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.lpszClassName = ApplicationClassName;
    const auto failed = [] {
        return EPlatformError("La fenêtre de l'application n'a pas pu être créée (erreur " +
                              std::to_string(GetLastError()) + ")");
    };
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw failed();
    }
    // No size: only its taskbar button is seen. Centred, as a zero-sized window has to be
    // somewhere.
    HWND window =
        CreateWindowExW(0, ApplicationClassName, Wide(title).c_str(),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        throw failed();
    }
    // The taskbar's and Alt+Tab's icons, at the sizes the system asks for.
    for (const auto& [kind, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
        const int size = GetSystemMetrics(metric);
        if (HANDLE icon = LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_SHARED)) {
            SendMessageW(window, WM_SETICON, static_cast<WPARAM>(kind),
                         reinterpret_cast<LPARAM>(icon));
        }
    }
    return window;
}

void ShowApplicationWindow(TApplication::Native& application) {
    if (!IsWindowVisible(application.window)) {
        ShowWindow(application.window, SW_SHOWNOACTIVATE);
    }
}

void MinimizeApplication(TApplication::Native& application) {
    if (IsIconic(application.window)) {
        return;
    }
    application.activeBeforeMinimize = GetActiveWindow();
    application.hiddenByMinimize = VisibleOwnedWindows(application.window);
    for (HWND window : application.hiddenByMinimize) {
        ShowWindow(window, SW_HIDE);
    }
    ShowWindow(application.window, SW_MINIMIZE);
}

void RestoreApplication(TApplication::Native& application) {
    ShowWindow(application.window, SW_RESTORE);
    const std::vector<HWND> hidden = std::exchange(application.hiddenByMinimize, {});
    // The lowest first, so that they come back in the order they were.
    for (auto window = hidden.rbegin(); window != hidden.rend(); ++window) {
        if (IsWindow(*window)) {
            ShowWindow(*window, SW_SHOWNA);
        }
    }
    HWND active = std::exchange(application.activeBeforeMinimize, nullptr);
    if (active == nullptr || !IsWindow(active) || !IsWindowVisible(active)) {
        active = hidden.empty() || !IsWindow(hidden.front()) ? nullptr : hidden.front();
    }
    if (active != nullptr) {
        SetForegroundWindow(active);
        SetActiveWindow(active);
    }
}
