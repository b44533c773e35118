/*
 * Makes the system windows for a form's controls and steers the keyboard, focus and accessibility
 * behaviour of its fields and buttons. Their messages pass through NativeControl::Subclass to the
 * method for their kind, and what that method does not finish goes on to the system's own
 * procedure. Keys and clicks reach OnKeyDown and OnClick by way of owner_, which has to be bound
 * first, and the calls run inside Application->Dispatch. The TEdit methods work in the other
 * direction, from the layer's object to its window.
 */
#include "Win32Platform.h"

#include <commctrl.h>

namespace {

// GetKeyState follows the messages the thread has taken from its queue, so the answer fits the key
// message being handled, not the keyboard at this instant. The high bit means down.
bool Held(int virtualKey) noexcept {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

TShiftState ShiftState() noexcept {
    return (Held(VK_SHIFT) ? ssShift : 0U) | (Held(VK_CONTROL) ? ssCtrl : 0U) |
           (Held(VK_MENU) ? ssAlt : 0U);
}

bool IsKeyDown(UINT message) noexcept {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

// The key-down that the dialog manager asks about, if it asks about one.
const MSG* AskedKeyDown(LPARAM lParam) noexcept {
    // For WM_GETDLGCODE, lParam is a MSG pointer, or null for a general question such as the one
    // NativeForm sends under DM_GETDEFID.
    const auto* asked = reinterpret_cast<const MSG*>(lParam);
    return asked != nullptr && IsKeyDown(asked->message) ? asked : nullptr;
}

struct SystemClass {
    const wchar_t* name;
    DWORD style;
    DWORD extendedStyle;
};

SystemClass ClassOf(NativeControl::Kind kind) noexcept {
    switch (kind) {
    case NativeControl::Kind::Edit:
        return {L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case NativeControl::Kind::Button:
        return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case NativeControl::Kind::Label:
        // Shown as written, vertically centred in its height.
        return {L"STATIC", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 0};
    }
    return {L"STATIC", 0, 0};
}

} // namespace

HWND H(const TControl* control) {
    return control->Native()->Handle();
}

// The window keeps a raw pointer to this object as its subclass data, so the object must stay at
// one address; the form holds it through a unique_ptr. Position and size are the designed ones
// until NativeForm::ApplyDpi lays the controls out.
NativeControl::NativeControl(NativeForm& form, const ControlDescription& description, Kind kind,
                             int id)
    : form_(form), kind_(kind), description_(description) {
    const SystemClass system = ClassOf(kind);
    handle_ = CreateWindowExW(system.extendedStyle, system.name, Wide(description.caption).c_str(),
                              WS_CHILD | WS_VISIBLE | system.style, description.left,
                              description.top, description.width, description.height, form.Handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (handle_ == nullptr) {
        throw EFormDescriptionError("Description de fiche illisible : le contrôle « " +
                                    description.name + " » n'a pas pu être créé");
    }
    if (kind == Kind::Edit) {
        SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0); // no length limit
    }
    if (kind != Kind::Label) {
        SetWindowSubclass(handle_, Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
    }
}

// When the form is destroyed, its windows go first and the subclass has already removed itself at
// WM_NCDESTROY. Should the window outlive this object, the removal here keeps it from calling back
// through a dead pointer.
NativeControl::~NativeControl() {
    if (IsWindow(handle_)) {
        RemoveWindowSubclass(handle_, Subclass, 0);
    }
}

void NativeControl::Click() {
    auto* button = static_cast<TButton*>(owner_);
    // The kind is tested before the cast pointer is used, as owner_ is a TButton only for that
    // kind. Both the form's BN_CLICKED and a plain Enter arrive here.
    if (kind_ == Kind::Button && button != nullptr && button->OnClick) {
        Application->Dispatch([button] { button->OnClick(button); });
    }
}

LRESULT CALLBACK NativeControl::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR /*id*/, DWORD_PTR self) {
    auto* control = reinterpret_cast<NativeControl*>(self);
    // The last message of the window: the subclass is taken off before passing it on, and the
    // control object is not touched.
    if (message == WM_NCDESTROY) {
        ClearAccessibility(window);
        RemoveWindowSubclass(window, Subclass, 0);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return Guarded([&] {
        if (message == WM_GETOBJECT && !control->annotated_) {
            // Set before the call, so that the annotation is tried once, at the first
            // accessibility request, even if that request leads to another.
            control->annotated_ = true;
            AnnotateAccessibility(window, control->description_);
        }
        return control->kind_ == Kind::Edit ? control->EditMessage(message, wParam, lParam)
                                            : control->ButtonMessage(message, wParam, lParam);
    });
}

LRESULT NativeControl::EditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: {
        // Every key-down but Tab reaches the field and its handler, Enter and Escape among
        // them; Tab stays the dialog manager's.
        LRESULT code = DefSubclassProc(handle_, message, wParam, lParam);
        // With Escape the flag is added and WM_KEYDOWN follows; with Tab, or with no message asked
        // about, the system's answer stands.
        if (const MSG* asked = AskedKeyDown(lParam); asked != nullptr && asked->wParam != VK_TAB) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        auto* edit = static_cast<TEdit*>(owner_);
        if (edit != nullptr && edit->OnKeyDown) {
            Word key = static_cast<Word>(wParam);
            const TShiftState shift = ShiftState();
            if (!Application->Dispatch([&] { edit->OnKeyDown(edit, key, shift); })) {
                return 0; // a failed handler ends the key's handling here
            }
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        // A click places the caret and selects nothing.
        mouseDown_ = true;
        const LRESULT result = DefSubclassProc(handle_, message, wParam, lParam);
        mouseDown_ = false;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(handle_, message, wParam, lParam);
        form_.ControlFocused(handle_);
        // Arriving by Tab selects the whole text. A click keeps its caret, and a reactivated form
        // keeps the selection the field had.
        if (!mouseDown_ && !form_.RestoringFocus()) {
            SendMessageW(handle_, EM_SETSEL, 0, -1);
        }
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(handle_, message, wParam, lParam);
}

LRESULT NativeControl::ButtonMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: {
        // The button decides Enter itself, which the dialog manager would take as a click
        // whatever the modifiers, and moves the focus with the arrows along the tab order.
        LRESULT code = DefSubclassProc(handle_, message, wParam, lParam) | DLGC_WANTARROWS;
        if (const MSG* asked = AskedKeyDown(lParam);
            asked != nullptr && asked->wParam == VK_RETURN) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            // Ctrl+Enter, for example, gives ssCtrl, not 0: nothing is clicked, and the key is
            // still consumed.
            if (ShiftState() == 0) {
                Click();
            }
            return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            const BOOL previous = wParam == VK_LEFT || wParam == VK_UP;
            // The search wraps round at either end and passes over hidden and disabled controls.
            if (HWND next = GetNextDlgTabItem(form_.Handle(), handle_, previous)) {
                SetFocus(next);
            }
            return 0;
        }
        default:
            break;
        }
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN) {
            return 0; // Alt+Enter on the button does nothing
        }
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        // Enter produces a carriage return and Ctrl+Enter a line feed, hence both tests.
        if (wParam == L'\r' || wParam == L'\n') {
            return 0; // the character of an Enter already handled
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The window has no default button: the button looks it only while it has the focus,
        // when Enter clicks it, whatever look the dialog manager gave it.
        const LRESULT result = DefSubclassProc(handle_, message, wParam, lParam);
        if (message == WM_SETFOCUS) {
            form_.ControlFocused(handle_);
        }
        const DWORD look = message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Only the type bits are compared, so the button is redrawn just when its look really
        // changes. This runs after the system's handling, to have the last word.
        if ((GetWindowLongPtrW(handle_, GWL_STYLE) & BS_TYPEMASK) != look) {
            SendMessageW(handle_, BM_SETSTYLE, look, TRUE);
        }
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(handle_, message, wParam, lParam);
}

// The layer's controls.

String TEdit::Text() const {
    HWND field = H(this);
    const int length = GetWindowTextLengthW(field);
    // One more place for the terminating null: "abc" gives length 3, a buffer of 4 and 3 copied.
    // The final size comes from the copied count, since the announced length may be larger than
    // the text.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(field, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return Utf8(text);
}

void TEdit::SetText(const String& text) {
    // Writing the same text again would put the caret back at the start and drop the selection.
    if (Text() != text) {
        SetWindowTextW(H(this), Wide(text).c_str());
    }
}

void TEdit::SetFocus() {
    HWND field = H(this);
    // A field that already has the focus keeps its caret and selection; otherwise WM_SETFOCUS in
    // EditMessage applies its selection rule.
    if (GetFocus() != field) {
        ::SetFocus(field);
    }
}
