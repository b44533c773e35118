#include "Win32Platform.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace {

using window_rules::Rect;

constexpr DWORD FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD FormExtendedStyle = 0;
constexpr wchar_t FormProperty[] = L"Dorvak.Form";
constexpr int FirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog manager sends

// A button's caption keeps this much from each side: the frame and the focus rectangle.
constexpr int ButtonMargin = 6;

struct ReleaseDc {
    HWND window;
    void operator()(HDC dc) const noexcept { ReleaseDC(window, dc); }
};

// The size of a text in a font, in pixels.
SIZE TextExtent(HFONT font, std::wstring_view text) {
    std::unique_ptr<std::remove_pointer_t<HDC>, ReleaseDc> dc(GetDC(nullptr), ReleaseDc{nullptr});
    const HGDIOBJ previous = SelectObject(dc.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc.get(), previous);
    return size;
}

TEXTMETRICW MetricsOf(HFONT font) {
    std::unique_ptr<std::remove_pointer_t<HDC>, ReleaseDc> dc(GetDC(nullptr), ReleaseDc{nullptr});
    const HGDIOBJ previous = SelectObject(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    SelectObject(dc.get(), previous);
    return metrics;
}

HFONT MakeFont(const std::wstring& name, int height) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, name.c_str());
}

ATOM RegisterFormClass(const std::wstring& name, WNDPROC procedure) {
    static std::map<std::wstring, ATOM> registered;
    if (const auto known = registered.find(name); known != registered.end()) {
        return known->second;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = name.c_str();
    const ATOM atom = RegisterClassExW(&windowClass);
    if (atom == 0) {
        throw EFormDescriptionError("Description de fiche illisible : la classe de fenêtre « " +
                                    Utf8(name) + " » n'a pas pu être enregistrée");
    }
    registered.emplace(name, atom);
    return atom;
}

} // namespace

HWND H(const TForm* form) {
    return form->Native()->Handle();
}

NativeForm::NativeForm(const FormDescription& description) : description_(description) {
    const std::wstring className = Wide(description.className);
    const ATOM atom = RegisterFormClass(className, WindowProcedure);
    // Owned by the application's window, which carries the taskbar button for it.
    HWND owner = Application != nullptr ? Application->Platform().window : nullptr;
    handle_ =
        CreateWindowExW(FormExtendedStyle, MAKEINTATOM(atom), Wide(description.caption).c_str(),
                        FormStyle, description.left, description.top, description.clientWidth,
                        description.clientHeight, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (handle_ == nullptr) {
        throw EFormDescriptionError("Description de fiche illisible : la fenêtre « " +
                                    description.className + " » n'a pas pu être créée");
    }
}

NativeForm::~NativeForm() {
    if (IsWindow(handle_)) {
        DestroyWindow(handle_); // and the controls with it
    }
    for (HICON icon : icons_) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

void NativeForm::LoadIcons() {
    // The application's icon at the sizes of the title bar, the taskbar and Alt+Tab at the
    // window's density.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::pair<WPARAM, int> kinds[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const int size = GetSystemMetricsForDpi(kinds[i].second, static_cast<UINT>(dpi_));
        auto* icon =
            static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, 0));
        if (icon == nullptr) {
            continue; // a program without the icon keeps the system's
        }
        SendMessageW(handle_, WM_SETICON, kinds[i].first, reinterpret_cast<LPARAM>(icon));
        if (icons_[i] != nullptr) {
            DestroyIcon(icons_[i]);
        }
        icons_[i] = icon;
    }
}

NativeForm* NativeForm::FromHandle(HWND window) noexcept {
    return window != nullptr ? static_cast<NativeForm*>(GetPropW(window, FormProperty)) : nullptr;
}

NativeControl& NativeForm::Add(const ControlDescription& control, NativeControl::Kind kind) {
    const int id = FirstControlId + static_cast<int>(controls_.size());
    return *controls_.emplace_back(std::make_unique<NativeControl>(*this, control, kind, id));
}

void NativeForm::Loaded() {
    // The dialog manager follows the z-order: the tab order is that order.
    HWND previous = nullptr;
    for (const std::string& name : description_.tabOrder) {
        const auto control = std::find_if(controls_.begin(), controls_.end(),
                                          [&name](const auto& c) { return c->Name() == name; });
        if (control == controls_.end()) {
            continue;
        }
        if (previous != nullptr) {
            SetWindowPos((*control)->Handle(), previous, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        previous = (*control)->Handle();
    }

    ApplyDpi(static_cast<int>(GetDpiForWindow(handle_)));
    LoadIcons();

    // The designed position, moved just enough to show whole on the screen it falls on.
    RECT frame{};
    GetWindowRect(handle_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const RECT designed{description_.left, description_.top, description_.left + width,
                        description_.top + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&designed, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const Rect placed = window_rules::FitOnScreen(
        {description_.left, description_.top, width, height},
        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(handle_, nullptr, placed.left, placed.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeForm::ApplyDpi(int dpi) {
    dpi_ = dpi;
    const std::wstring face = Wide(description_.fontName);
    const int designPixelsPerInch = description_.pixelsPerInch;

    // The font's character height follows the density; the layout follows the height of
    // "0" in that font, against its height in the font as designed.
    const int fontHeight =
        dpi == designPixelsPerInch
            ? description_.fontHeight
            : -window_rules::MulDiv(-description_.fontHeight, dpi, designPixelsPerInch);
    font_.reset(MakeFont(face, fontHeight));
    textHeight_ = static_cast<int>(TextExtent(font_.get(), L"0").cy);
    const std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> designFont(
        MakeFont(face, description_.fontHeight));
    const int designTextHeight = static_cast<int>(TextExtent(designFont.get(), L"0").cy);

    std::vector<Rect> rects;
    int clientWidth = description_.clientWidth;
    int clientHeight = description_.clientHeight;
    for (const auto& control : controls_) {
        rects.push_back(
            textHeight_ == designTextHeight
                ? control->Designed()
                : window_rules::Scaled(control->Designed(), textHeight_, designTextHeight));
    }
    if (textHeight_ != designTextHeight) {
        clientWidth = window_rules::MulDiv(clientWidth, textHeight_, designTextHeight);
        clientHeight = window_rules::MulDiv(clientHeight, textHeight_, designTextHeight);
    }
    // A field's height follows its font: the character height and the frame.
    const int fieldHeight = static_cast<int>(MetricsOf(font_.get()).tmHeight) +
                            8 * GetSystemMetricsForDpi(SM_CYBORDER, static_cast<UINT>(dpi));
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->GetKind() == NativeControl::Kind::Edit) {
            rects[i].height = fieldHeight;
        }
    }
    WidenForCaptions(rects, clientWidth);

    for (std::size_t i = 0; i < controls_.size(); ++i) {
        HWND control = controls_[i]->Handle();
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        SetWindowPos(control, nullptr, rects[i].left, rects[i].top, rects[i].width, rects[i].height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(control, nullptr, TRUE);
    }
    // The frame is the one the window has at its density now: on a move to another screen the
    // system has already changed it.
    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&outer, FormStyle, FALSE, FormExtendedStyle, GetDpiForWindow(handle_));
    SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeForm::WidenForCaptions(std::vector<Rect>& rects, int& clientWidth) const {
    // How much wider the most pressed caption needs its control to be, with a pixel to spare
    // so that no glyph touches the edge.
    double factor = 1.0;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const NativeControl& control = *controls_[i];
        if (control.GetKind() == NativeControl::Kind::Edit) {
            continue;
        }
        const int margin = control.GetKind() == NativeControl::Kind::Button ? 2 * ButtonMargin : 0;
        const int text = static_cast<int>(TextExtent(font_.get(), Wide(control.Caption())).cx);
        factor = std::max(factor,
                          window_rules::WideningFor(rects[i].width, rects[i].width - margin, text));
    }
    if (factor == 1.0) {
        return;
    }
    for (Rect& rect : rects) {
        rect = window_rules::Widened(rect, factor);
    }
    clientWidth = window_rules::Widened(Rect{0, 0, clientWidth, 0}, factor).width;
}

LRESULT CALLBACK NativeForm::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form =
            static_cast<NativeForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetPropW(window, FormProperty, form);
    }
    NativeForm* form = FromHandle(window);
    if (message == WM_NCDESTROY) {
        RemovePropW(window, FormProperty);
        if (form != nullptr) {
            form->handle_ = nullptr;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return Guarded([&] { return form->Message(message, wParam, lParam); });
}

LRESULT NativeForm::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
            for (const auto& control : controls_) {
                if (control->Handle() == reinterpret_cast<HWND>(lParam)) {
                    control->Click();
                }
            }
        }
        return 0; // IDOK and IDCANCEL from Enter and Escape: no default or cancel button
    case WM_NEXTDLGCTL: {
        // Tab and Shift+Tab from the dialog manager, or the control to go to.
        HWND next = LOWORD(lParam) != 0
                        ? reinterpret_cast<HWND>(wParam)
                        : GetNextDlgTabItem(handle_, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (next != nullptr) {
            SetFocus(next);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(handle_, focus)) {
                activeControl_ = focus;
            }
        } else {
            Activated(HIWORD(wParam) != 0);
        }
        return 0;
    case WM_SETFOCUS:
        // The window itself never keeps the focus: its active control takes it.
        Activated(IsIconic(handle_) != FALSE);
        return 0;
    case DM_GETDEFID:
        // No default button: the focused button is the one Enter clicks, and the dialog
        // manager gives it the look of one.
        if (const HWND focus = GetFocus(); focus != nullptr && IsChild(handle_, focus) &&
                                           (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
                                            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The minimize button minimizes the application, whose taskbar button stays.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application != nullptr &&
            GetWindow(handle_, GW_OWNER) == Application->Platform().window) {
            MinimizeApplication(Application->Platform());
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        ApplyDpi(HIWORD(wParam));
        LoadIcons();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(handle_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE:
        // Closing the main window ends the program; any other window is only hidden.
        ShowWindow(handle_, SW_HIDE);
        if (Application != nullptr && Application->Platform().mainWindow == handle_) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void NativeForm::Activated(bool minimized) {
    if (minimized) {
        return;
    }
    // The first activation gives the focus to the first control in tab order; a later one
    // gives it back to the control that last held it, as it left it.
    HWND target = activeControl_ != nullptr && IsWindow(activeControl_)
                      ? activeControl_
                      : GetNextDlgTabItem(handle_, nullptr, FALSE);
    if (target != nullptr && GetFocus() != target) {
        restoringFocus_ = activeControl_ != nullptr;
        SetFocus(target);
        restoringFocus_ = false;
    }
}

// The layer's form.

TForm::TForm(std::string_view resourceName)
    : TForm(ReadFormDescription(FormResource(resourceName))) {}

TForm::TForm(const FormDescription& description) {
    auto window = std::make_unique<NativeForm>(description);
    for (const ControlDescription& control : description.controls) {
        std::unique_ptr<TControl> made;
        if (control.className == "TEdit") {
            made = std::make_unique<TEdit>(&window->Add(control, NativeControl::Kind::Edit));
        } else if (control.className == "TButton") {
            made = std::make_unique<TButton>(&window->Add(control, NativeControl::Kind::Button));
        } else if (control.className == "TLabel") {
            made = std::make_unique<TLabel>(&window->Add(control, NativeControl::Kind::Label));
        } else {
            throw EFormDescriptionError("Description de fiche illisible : contrôle « " +
                                        control.className + " » inconnu");
        }
        made->Native()->Bind(*made);
        controls_.push_back(std::move(made));
    }
    window->Loaded();
    native_ = window.release();
}

TForm::~TForm() {
    delete native_; // the system's windows go first; the layer's controls after
}

void TForm::Show() {
    if (Application != nullptr) {
        ShowApplicationWindow(Application->Platform());
    }
    ShowWindow(native_->Handle(), SW_SHOW);
    SetForegroundWindow(native_->Handle());
}

TControl& TForm::ControlNamed(std::string_view name) const {
    for (const auto& control : controls_) {
        if (control->Native()->Name() == name) {
            return *control;
        }
    }
    throw EFormDescriptionError("Description de fiche illisible : pas de contrôle « " +
                                std::string(name) + " »");
}
