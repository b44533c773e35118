/*
 * Drives the main window's own Win32 controls with keystrokes, clicks and window messages, then
 * reads back text, focus, selection, styles, geometry and message boxes. main creates one
 * TApplication that lives through the whole run, while the fixture builds a new TFrmPrincipal for
 * each test and points the global FrmPrincipal at it. Window, message queue and tests share one
 * thread, so a test that expects a box creates its BoxAnswerer before the action that opens the
 * box, and waits with WaitUntil for what follows. Changes to the application's title or to the
 * program's import table outlive a single form, so the tests that make them put the old value
 * back.
 */
#include "CalculerCleCases.h"
#include "FormDescription.h"
#include "FormatSettings.h"
#include "FrenchTexts.h"
#include "Frm_Principal.h"
#include "MessageBoxCases.h"
#include "Utils_Dialogs.h"
#include "Win32TestSupport.h"

#include <cstring>
#include <memory>
#include <oleacc.h>

// The main window on Win32, through the system's own input: the same behaviour as the Qt
// window's, where the tables are the same.

namespace {

using window_rules::Rect;

// 21 characters, the length the command accepts, with key 73. The tests append to it or reuse it
// whenever they need a run that visibly succeeds.
const std::string GoodAccount = "300040000112345678901";

// Fixture that owns one shown main window per test. Its accessors give the HWNDs of the controls
// and its static helpers act on any HWND, so the checks see what the system sees and not only what
// the form's objects report.
class Win32Window : public ::testing::Test {
protected:
    // FrmPrincipal is set before Show, so that code run while the window appears already finds the
    // global. The wait matters because keystrokes go to the window with the focus; when it fails,
    // the fatal assertion keeps the test body from running.
    void SetUp() override {
        form_ = std::make_unique<TFrmPrincipal>();
        FrmPrincipal = form_.get();
        form_->Show();
        ASSERT_TRUE(WaitUntil([this] {
            return GetForegroundWindow() == Form() && GetFocus() == Field();
        })) << "the window did not come to the front with the focus in the account field";
    }

    // The global still points at the form while the form is destroyed, and is cleared right after
    // so that it is not left dangling between tests.
    void TearDown() override {
        form_.reset();
        FrmPrincipal = nullptr;
        Settle();
    }

    [[nodiscard]] HWND Form() const { return H(form_.get()); }
    [[nodiscard]] HWND Field() const { return H(form_->Edit_NumeroCpte); }
    [[nodiscard]] HWND Button() const { return H(form_->Btn_Calcul); }
    [[nodiscard]] HWND KeyField() const { return H(form_->Edit_Dorvak); }
    [[nodiscard]] HWND Label() const { return H(form_->Label1); }

    // Finds a control by the name it has in the form's description, such as "Btn_Calcul". An
    // unknown name gives null, which the callers do not expect: the names in the tables must match
    // the description exactly.
    [[nodiscard]] HWND Named(const std::string& name) const {
        for (const auto& control : form_->Native()->Controls()) {
            if (control->Name() == name) {
                return control->Handle();
            }
        }
        return nullptr;
    }

    // Replaces the whole text without any keystroke, so neither the key handler nor the focus is
    // involved. The UTF-8 text is widened first because the window is addressed through the wide
    // API.
    static void Set(HWND field, const std::string& text) {
        SetWindowTextW(field, Wide(text).c_str());
    }

    /// The selection of a field: first and past-the-end characters.
    static std::pair<int, int> Selection(HWND field) {
        // The positions are fetched through pointers because the message's return value holds only
        // 16 bits for each. With "12345" wholly selected the result is (0, 5); two equal numbers
        // mean a bare caret.
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    // Moves the focus directly, as neither a key nor a click would. Giving the focus to the
    // control that already has it changes nothing, so no selection happens then.
    static void Focus(HWND control) {
        SetFocus(control);
        Settle();
    }

    /// The height of "0" in the window's font as designed: the basis of its layout.
    static int DesignTextHeight() {
        // The negative height asks for 11 pixels of character height without the internal leading.
        // The font is made anew at this fixed size, so the result does not depend on the density
        // the window has at the moment.
        HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
        const int height = TextMetricsOf(font).first;
        // TextMetricsOf has already selected the previous font back, so this one is no longer in
        // use by a device context and can be deleted.
        DeleteObject(font);
        return height;
    }

    /// The height of "0" in a font, and its character height with leading.
    static std::pair<int, int> TextMetricsOf(HFONT font) {
        // Measures on the screen's device context, independent of any window. The first number is
        // the extent of "0", the second tmHeight, which includes the leading.
        HDC dc = GetDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, font);
        SIZE zero{};
        GetTextExtentPoint32W(dc, L"0", 1, &zero);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The earlier font goes back before the context is released: a font still selected into a
        // context cannot be deleted by its owner.
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
        return {static_cast<int>(zero.cy), static_cast<int>(metrics.tmHeight)};
    }

    // Asks the account field for its font, not the form. The handle belongs to the window, so the
    // caller must not delete it, and it must be asked for again after a change of density.
    [[nodiscard]] HFONT FormFont() const {
        return reinterpret_cast<HFONT>(SendMessageW(Field(), WM_GETFONT, 0, 0));
    }

    /// A control's rectangle in its window's client area.
    static Rect ClientRect(HWND control) {
        // GetWindowRect answers in screen coordinates, so the two corners are mapped into the
        // parent's client area as an array of two points. The result holds width and height, not
        // right and bottom: a button from x 264 to 339 gives width 75.
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    /// The window has no default button: the button has the look of one only while it has
    /// the focus (when Enter clicks it).
    void ExpectButtonLooksDefaultOnlyWhenFocused() const {
        // The type is a small number in the low bits of the style, not a flag, so it is masked out
        // and compared whole. It is checked against the focus at the time of the call, which makes
        // the helper usable after any step.
        const auto look = GetWindowLongPtrW(Button(), GWL_STYLE) & BS_TYPEMASK;
        EXPECT_EQ(look, GetFocus() == Button() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)
            << "focus in " << WindowText(GetFocus());
    }

    /// Runs the command as a user does: a click on the button, or Enter in the field.
    void Run(Trigger trigger) const {
        if (trigger == Trigger::Click) {
            ClickOn(Button());
        } else {
            // Enter acts on whatever has the focus, and an earlier click may have left it on the
            // button. Moving the focus may select the field's text, which Enter does not replace.
            Focus(Field());
            PressKey(VK_RETURN);
        }
    }

    // Being a member, it is constructed before SetUp runs and destroyed after TearDown has
    // released the form, so it covers the window's whole life.
    UnexpectedBoxGuard guard_;
    std::unique_ptr<TFrmPrincipal> form_;
};

// The top-level windows of this thread that get a button on the taskbar, by the taskbar's
// rule: visible, and unowned and no tool window, or marked for the taskbar.
std::vector<HWND> TaskbarWindows() {
    // The callback has no captures, as the system's function pointer type requires, so the address
    // of this vector travels through lParam.
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            // An owned window counts only with WS_EX_APPWINDOW. The form, owned by the
            // application's window and without that style, is therefore left out, while the
            // unowned application window is counted.
            const auto extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
            const bool owned = GetWindow(window, GW_OWNER) != nullptr;
            if (IsWindowVisible(window) && ((extended & WS_EX_APPWINDOW) != 0 ||
                                            (!owned && (extended & WS_EX_TOOLWINDOW) == 0))) {
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
            }
            // TRUE keeps the enumeration going; FALSE would end it at this window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(Win32Window, StartsEmptyAtItsDesignedPlaceWithTheFocusInTheAccountField) {
    EXPECT_EQ(WindowText(Field()), "");
    EXPECT_EQ(WindowText(KeyField()), "");
    EXPECT_EQ(GetFocus(), Field());
    EXPECT_EQ(WindowText(Form()), "Calcul des clés RIB");
    RECT frame{};
    GetWindowRect(Form(), &frame);
    EXPECT_EQ(frame.left, 445); // the screen, 1024 wide, holds it whole
    EXPECT_EQ(frame.top, 280);
}

// The same window designed further right and down than the screen allows.
class TFormAt : public TForm {
public:
    // Passes the description straight to TForm, so a test can place a window anywhere without
    // touching the main window's resource.
    explicit TFormAt(const FormDescription& description) : TForm(description) {}
};

// Only the position differs from the main window's description. From left 900, a client area 386
// wide would reach at least 1286, past a screen 1024 wide. The window must end flush with the work
// area's right and bottom edges: moved no further than needed, and not resized to fit.
TEST_F(Win32Window, AWindowThatWouldNotShowWholeIsMovedJustEnough) {
    FormDescription description = ReadFormDescription(FormResource("TFRMPRINCIPAL"));
    description.left = 900;
    description.top = 740;
    const TFormAt form(description);
    RECT frame{};
    GetWindowRect(H(&form), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(H(&form), MONITOR_DEFAULTTONEAREST), &monitor);
    // The test's display has a panel at its bottom: the work area is what is left of the
    // screen, which the window keeps to.
    ASSERT_LT(monitor.rcWork.bottom, monitor.rcMonitor.bottom)
        << "no panel: the check would hold vacuously";
    EXPECT_EQ(frame.right, monitor.rcWork.right);
    EXPECT_EQ(frame.bottom, monitor.rcWork.bottom);
    EXPECT_LT(frame.left, 900);
    EXPECT_LT(frame.top, 740);
}

// The numbers below are the designed ones and hold only at 96 dpi, hence the fatal check first.
// The row fits the client width: the last field ends at 344 + 33 = 377, within 386.
TEST_F(Win32Window, LayoutIsAsDesignedAt96Dpi) {
    ASSERT_EQ(form_->Native()->Dpi(), 96);
    RECT client{};
    GetClientRect(Form(), &client);
    EXPECT_EQ(client.right, 386);
    EXPECT_EQ(client.bottom, 36);
    // The designed font: "MS Sans Serif", 11 pixels high without its leading. (Windows' face
    // is 13 pixels high with it; Wine's stand-in, 12.)
    LOGFONTW font{};
    GetObjectW(FormFont(), sizeof font, &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
    EXPECT_EQ(font.lfHeight, -11);
    const auto [zero, characterHeight] = TextMetricsOf(FormFont());
    EXPECT_EQ(form_->Native()->TextHeight(), zero);
    // Fields are as high as their font's characters and frame: 13 + 8 = 21 on Windows.
    const int fieldHeight = characterHeight + 8 * GetSystemMetrics(SM_CYBORDER);
    // Label and button have the fixed designed height of 21, while the two fields take theirs from
    // the font in use. On a system whose face is 12 high, with a border of 1, the fields are 12 +
    // 8 = 20 high and the others stay at 21.
    const struct {
        const char* name;
        Rect rect;
    } controls[] = {
        {"Label1", {8, 8, 105, 21}},
        {"Edit_NumeroCpte", {120, 8, 137, fieldHeight}},
        {"Btn_Calcul", {264, 8, 75, 21}},
        {"Edit_Dorvak", {344, 8, 33, fieldHeight}},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        EXPECT_EQ(ClientRect(Named(control.name)), control.rect);
    }
}

// The style bits are tested one at a time, so other bits may change freely. No maximize box and no
// thick frame together mean that the user cannot change the window's size.
TEST_F(Win32Window, FixedFrameWithSystemMenuAndMinimizeButtonOnly) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Form(), GWL_STYLE));
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    const auto extended = static_cast<DWORD>(GetWindowLongPtrW(Form(), GWL_EXSTYLE));
    EXPECT_FALSE(extended & WS_EX_CONTEXTHELP);
}

// Two windows share the work: the application's is unowned and carries the taskbar button, title
// and icons, while the form is owned by it and so gets no button of its own.
TEST_F(Win32Window, TheTaskbarButtonIsTheApplicationsWithItsTitleAndIcon) {
    const HWND application = Application->Platform().window;
    const std::vector<HWND> buttons = TaskbarWindows();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0], application);
    EXPECT_EQ(WindowText(application), Application->Title());
    EXPECT_NE(SendMessageW(application, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(application, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(GetWindow(Form(), GW_OWNER), application);
    RECT frame{};
    GetWindowRect(application, &frame);
    // The window counts as visible, which the taskbar requires, but has no area, so nothing of it
    // appears on the screen.
    EXPECT_TRUE(IsRectEmpty(&frame)) << "the application's window is never seen itself";

    Application->SetTitle("Autre titre");
    EXPECT_EQ(WindowText(application), "Autre titre");
    // The application outlives this test, and others compare box captions and the title with this
    // text, so the changed title must not stay.
    Application->SetTitle("Win32window");
}

// Minimizing either window must have the same outcome: the application's window becomes iconic and
// the form is hidden, not iconic itself. Were the form iconic, it would show as a second minimized
// window beside the taskbar button.
TEST_F(Win32Window, MinimizedAndRestoredThroughTheTaskbarButtonTheWindowComesBackAsItWas) {
    const HWND application = Application->Platform().window;
    Set(Field(), "12345");
    Set(KeyField(), "45");
    // A caret in the middle is a state that neither a fresh field (0, 0) nor a select-all (0, 5)
    // would give, so finding (2, 2) again proves that it was preserved.
    SendMessageW(Field(), EM_SETSEL, 2, 2);
    // The window's minimize button, then a click on the taskbar button; the button's click
    // on the active program, then the click again.
    for (const HWND minimizer : {Form(), application}) {
        SCOPED_TRACE(minimizer == Form() ? "minimize button" : "taskbar button");
        SendMessageW(minimizer, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Settle();
        EXPECT_TRUE(IsIconic(application));
        EXPECT_FALSE(IsWindowVisible(Form()));
        EXPECT_EQ(TaskbarWindows(), std::vector<HWND>{application}) << "the button stays";

        SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
        // Activation may arrive later than the restore command returns, so it is awaited before
        // the focus and selection are read.
        ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == Form(); }));
        EXPECT_FALSE(IsIconic(application));
        EXPECT_TRUE(IsWindowVisible(Form()));
        EXPECT_FALSE(IsIconic(Form()));
        EXPECT_EQ(GetFocus(), Field());
        EXPECT_EQ(Selection(Field()), std::make_pair(2, 2));
        EXPECT_EQ(WindowText(Field()), "12345");
        EXPECT_EQ(WindowText(KeyField()), "45");
    }
}

TEST_F(Win32Window, ActivatingTheApplicationActivatesTheWindow) {
    // A visible, unowned window of this same thread takes the foreground away from the form, so
    // that there is something to come back from.
    HWND other = CreateWindowExW(0, L"STATIC", L"autre", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 50,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
    // As Alt+Tab does, to the window that carries the taskbar button.
    SetForegroundWindow(Application->Platform().window);
    // The application's window was activated, yet the form must end up active with the focus in
    // its field: activation is passed on to the window the user works in.
    EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == Form() && GetFocus() == Field(); }));
    DestroyWindow(other);
}

// Every label's and button's caption shows whole in its control.
void ExpectCaptionsWhole(HWND label, HWND button) {
    for (HWND control : {label, button}) {
        const std::wstring caption = Wide(WindowText(control));
        HDC dc = GetDC(control);
        // A fresh context holds the system's default font, so the control's own font must be
        // selected before measuring or the width would be that of another font.
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        ReleaseDC(control, dc);
        RECT client{};
        GetClientRect(control, &client);
        // The button needs 6 pixels on each side for its frame, the label none. At 96 dpi the
        // button is 75 wide, so 63 remain, and with the one spare pixel its caption may be at most
        // 62 wide.
        const int margins = control == button ? 2 * 6 : 0;
        EXPECT_LE(text.cx + 1, client.right - margins) << WindowText(control);
        EXPECT_LE(text.cy, client.bottom) << WindowText(control);
    }
}

TEST_F(Win32Window, CaptionsShowWhole) {
    ExpectCaptionsWhole(Label(), Button());
}

// Sends the density change directly to the window, up to 144 and back to 96. The way back must
// give the designed numbers exactly: rounding from the larger layout must not accumulate.
TEST_F(Win32Window, LayoutFollowsTheTextHeightAt144DpiAndBack) {
    // Windows suggests where the window goes at its new density: elsewhere than it is.
    RECT suggested{};
    GetWindowRect(Form(), &suggested);
    // The rectangle is shifted so that a window which ignored the suggestion and stayed in place
    // would fail the checks on its left and top edges.
    OffsetRect(&suggested, -300, -200);
    // The low word holds the horizontal density and the high word the vertical one; the two are
    // equal. lParam points at the suggested rectangle, which is read during the call, so a local
    // variable is enough.
    SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form_->Native()->Dpi(), 144);
    RECT frame{};
    GetWindowRect(Form(), &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);

    // The font is 11 × 144 / 96 = 16.5, so 17 pixels high; the layout follows the height of
    // "0" in it, against its height in the font as designed.
    LOGFONTW logical{};
    GetObjectW(FormFont(), sizeof logical, &logical);
    EXPECT_EQ(logical.lfHeight, -17);
    const auto [textHeight, characterHeight] = TextMetricsOf(FormFont());
    EXPECT_EQ(form_->Native()->TextHeight(), textHeight);
    const int designTextHeight = DesignTextHeight();
    // Guards the checks below: with equal heights the scale would be 1, and a layout that never
    // changed would pass.
    ASSERT_GT(textHeight, designTextHeight);

    RECT client{};
    GetClientRect(Form(), &client);
    // The width may be more than the scaled one, but not less, while the height must match
    // exactly.
    EXPECT_GE(client.right, window_rules::MulDiv(386, textHeight, designTextHeight));
    EXPECT_EQ(client.bottom, window_rules::MulDiv(36, textHeight, designTextHeight));
    const Rect button = ClientRect(Button());
    EXPECT_EQ(button.top, window_rules::MulDiv(8, textHeight, designTextHeight));
    // The bottom edge, 8 + 21 = 29, is scaled and the scaled top taken from it, so the height can
    // differ from a scaled 21. For text heights of 13 and 20, rounding to nearest gives 45 - 12 =
    // 33, where 21 alone would give 32.
    EXPECT_EQ(button.height, window_rules::MulDiv(29, textHeight, designTextHeight) - button.top);
    // The fields keep the height of their font's characters and frame.
    EXPECT_EQ(ClientRect(Field()).height,
              characterHeight + 8 * GetSystemMetricsForDpi(SM_CYBORDER, 144));
    // Neighbours keep their order and gaps.
    EXPECT_LT(ClientRect(Label()).left + ClientRect(Label()).width, ClientRect(Field()).left);
    EXPECT_LT(ClientRect(Field()).left + ClientRect(Field()).width, button.left);
    ExpectCaptionsWhole(Label(), Button());

    OffsetRect(&suggested, 250, 150);
    SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(Form(), &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    GetClientRect(Form(), &client);
    EXPECT_EQ(client.right, 386);
    EXPECT_EQ(client.bottom, 36);
    EXPECT_EQ(ClientRect(Button()), (Rect{264, 8, 75, 21}));
    EXPECT_EQ(form_->Native()->TextHeight(), designTextHeight);
}

// One keystroke and its outcome: where the focus starts, the key with its modifiers, whether the
// command runs, and where the focus ends.
struct KeyRow {
    const char* name;
    const char* focus;
    WORD key;
    std::initializer_list<WORD> modifiers;
    bool runs;
    const char* focusAfter;
};

// Shift, Ctrl or Alt make no difference to Enter in the account field but stop it on the button.
// Tab goes round field, button and key field in that order. The arrows leave only the button; in a
// field they stay within it.
const KeyRow keyRows[] = {
    {"Enter in the field", "Edit_NumeroCpte", VK_RETURN, {}, true, "Edit_NumeroCpte"},
    {"Shift+Enter in the field", "Edit_NumeroCpte", VK_RETURN, {VK_SHIFT}, true, "Edit_NumeroCpte"},
    {"Ctrl+Enter in the field",
     "Edit_NumeroCpte",
     VK_RETURN,
     {VK_CONTROL},
     true,
     "Edit_NumeroCpte"},
    {"Alt+Enter in the field", "Edit_NumeroCpte", VK_RETURN, {VK_MENU}, true, "Edit_NumeroCpte"},
    {"Enter on the button", "Btn_Calcul", VK_RETURN, {}, true, "Btn_Calcul"},
    {"Shift+Enter on the button", "Btn_Calcul", VK_RETURN, {VK_SHIFT}, false, "Btn_Calcul"},
    {"Ctrl+Enter on the button", "Btn_Calcul", VK_RETURN, {VK_CONTROL}, false, "Btn_Calcul"},
    {"Alt+Enter on the button", "Btn_Calcul", VK_RETURN, {VK_MENU}, false, "Btn_Calcul"},
    {"Space on the button", "Btn_Calcul", VK_SPACE, {}, true, "Btn_Calcul"},
    {"Enter in the key field", "Edit_Dorvak", VK_RETURN, {}, false, "Edit_Dorvak"},
    {"Escape in the field", "Edit_NumeroCpte", VK_ESCAPE, {}, false, "Edit_NumeroCpte"},
    {"Escape on the button", "Btn_Calcul", VK_ESCAPE, {}, false, "Btn_Calcul"},
    {"Escape in the key field", "Edit_Dorvak", VK_ESCAPE, {}, false, "Edit_Dorvak"},
    {"Tab from the field", "Edit_NumeroCpte", VK_TAB, {}, false, "Btn_Calcul"},
    {"Tab from the button", "Btn_Calcul", VK_TAB, {}, false, "Edit_Dorvak"},
    {"Tab wraps", "Edit_Dorvak", VK_TAB, {}, false, "Edit_NumeroCpte"},
    {"Shift+Tab wraps", "Edit_NumeroCpte", VK_TAB, {VK_SHIFT}, false, "Edit_Dorvak"},
    {"Shift+Tab from the button", "Btn_Calcul", VK_TAB, {VK_SHIFT}, false, "Edit_NumeroCpte"},
    {"Left on the button", "Btn_Calcul", VK_LEFT, {}, false, "Edit_NumeroCpte"},
    {"Up on the button", "Btn_Calcul", VK_UP, {}, false, "Edit_NumeroCpte"},
    {"Right on the button", "Btn_Calcul", VK_RIGHT, {}, false, "Edit_Dorvak"},
    {"Down on the button", "Btn_Calcul", VK_DOWN, {}, false, "Edit_Dorvak"},
    {"Left in the field", "Edit_NumeroCpte", VK_LEFT, {}, false, "Edit_NumeroCpte"},
    {"Right in the key field", "Edit_Dorvak", VK_RIGHT, {}, false, "Edit_Dorvak"},
};

TEST_F(Win32Window, EveryRowOfTheKeyboardTable) {
    for (const KeyRow& row : keyRows) {
        SCOPED_TRACE(row.name);
        // A good account: a run shows as its key in the key field.
        Set(Field(), GoodAccount);
        // "--" can be no computed key, so it tells a run from no run: after a run the field reads
        // 73, otherwise the dashes are still there. Text and focus are set anew for each row, so
        // no row depends on the one before.
        Set(KeyField(), "--");
        Focus(Named(row.focus));
        ASSERT_EQ(GetFocus(), Named(row.focus));
        PressKey(row.key, row.modifiers);
        EXPECT_EQ(WindowText(KeyField()), row.runs ? "73" : "--");
        EXPECT_EQ(GetFocus(), Named(row.focusAfter));
        EXPECT_EQ(WindowText(Field()), GoodAccount);
        ExpectButtonLooksDefaultOnlyWhenFocused();
    }
}

// Wraps the form's own handler to count the Enter key-downs and then passes them on, so the
// command still runs as usual.
TEST_F(Win32Window, EveryEnterKeyDownReachesTheHandlerAutoRepeatIncluded) {
    int enters = 0;
    // Kept as a copy, because the assignment below replaces the form's handler and the wrapper
    // must still call it. Both locals are captured by reference, so no key may reach the field
    // once the test body has ended.
    const TKeyEvent handler = form_->Edit_NumeroCpte->OnKeyDown;
    form_->Edit_NumeroCpte->OnKeyDown = [&](TObject* sender, Word& key, TShiftState shift) {
        enters += key == VK_RETURN ? 1 : 0;
        handler(sender, key, shift);
    };
    Set(Field(), GoodAccount);
    PressKey(VK_RETURN, {}, 3);
    // One first key-down and 3 repeats make 4.
    EXPECT_EQ(enters, 4);
    EXPECT_EQ(WindowText(KeyField()), "73");
}

TEST_F(Win32Window, TypedTextReachesTheFieldWhole) {
    // The text goes beyond ASCII on purpose: the emoji needs two UTF-16 units, and both must
    // arrive for the UTF-8 text to come back equal.
    TypeText(L"3000400001 clé é😀");
    EXPECT_EQ(WindowText(Field()), "3000400001 clé é😀");
    // Far beyond the system's default limit of an edit field.
    const std::string longText(40000, '7');
    // Setting text is not subject to an edit field's limit, only what the user enters is; so it is
    // the one typed character that tests the limit. The field has had the focus since SetUp, so
    // its text is not selected here and the 8 is added: 40000 + 1.
    Set(Field(), longText);
    Focus(Field());
    TypeText(L"8");
    EXPECT_EQ(WindowText(Field()).size(), 40001u);
}

TEST_F(Win32Window, AFieldSelectsItsTextOnEveryFocusButAClick) {
    Set(Field(), "12345");
    Set(KeyField(), "67");
    Focus(Button());
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), KeyField());
    EXPECT_EQ(Selection(KeyField()), std::make_pair(0, 2)) << "Tab selects";

    PressKey(VK_TAB, {VK_SHIFT});
    PressKey(VK_LEFT);
    EXPECT_EQ(GetFocus(), Field());
    EXPECT_EQ(Selection(Field()), std::make_pair(0, 5)) << "the arrow from the button selects";

    // Puts the caret at 2 first, so that the (0, 5) below cannot be left over from the earlier
    // selection.
    SendMessageW(Field(), EM_SETSEL, 2, 2);
    Focus(Button());
    form_->Edit_NumeroCpte->SetFocus();
    Settle();
    EXPECT_EQ(Selection(Field()), std::make_pair(0, 5)) << "the command's focus selects";

    // The caret is set inside the text with nothing selected; a selection found after the click
    // could then only come from gaining the focus.
    SendMessageW(KeyField(), EM_SETSEL, 1, 1);
    Focus(Button());
    ClickOn(KeyField());
    EXPECT_EQ(GetFocus(), KeyField());
    const auto [start, end] = Selection(KeyField());
    EXPECT_EQ(start, end) << "a click places the caret and selects nothing";
    ExpectButtonLooksDefaultOnlyWhenFocused();
}

// Coming back to the window is no new entry into the field: the selection must stay at (2, 2), not
// become the (0, 5) that focus by Tab gives.
TEST_F(Win32Window, FocusComesBackAsItWasWhenTheWindowIsActivatedAgain) {
    Set(Field(), "12345");
    SendMessageW(Field(), EM_SETSEL, 2, 2);
    HWND other = CreateWindowExW(0, L"STATIC", L"autre", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 50,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
    SetForegroundWindow(Form());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == Form(); }));
    EXPECT_EQ(GetFocus(), Field());
    EXPECT_EQ(Selection(Field()), std::make_pair(2, 2));
    DestroyWindow(other);
}

TEST_F(Win32Window, WarningAfterAClickPutsTheFocusBackIntoTheSelectedField) {
    Set(Field(), "123");
    Set(KeyField(), "12");
    BoxAnswerer answerer;
    ClickOn(Button());
    // Waits for the box to be closed as well as recorded, since the state after the command can be
    // checked only then.
    ASSERT_TRUE(
        WaitUntil([&] { return answerer.boxes.size() == 1 && BoxAnswerer::OpenBox() == nullptr; }));
    const ShownBox& box = answerer.boxes[0];
    EXPECT_EQ(box.text, WarningText);
    EXPECT_EQ(box.caption, Application->Title());
    // System icons are shared, so loading the same one again gives the same handle and the handles
    // can be compared.
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_WARNING));
    EXPECT_EQ(box.buttons.size(), 1u);
    EXPECT_EQ(box.owner, Form());
    EXPECT_FALSE(box.ownerEnabled) << "the window takes no input while the box is open";

    // The click had moved the focus to the button, so finding it in the field shows that the
    // command moved it back. All of "123" is selected, which is (0, 3), so that new typing
    // replaces it.
    ASSERT_TRUE(WaitUntil([&] { return GetFocus() == Field(); }));
    EXPECT_TRUE(IsWindowEnabled(Form()));
    EXPECT_EQ(GetActiveWindow(), Form());
    EXPECT_EQ(Selection(Field()), std::make_pair(0, 3));
    EXPECT_EQ(WindowText(KeyField()), "12");
}

// "Fermer la fenêtre" in the taskbar button's menu while a box waits for its answer closes
// nothing: the box stays, and the window after it.
TEST_F(Win32Window, CloseFromTheTaskbarWaitsForTheBox) {
    Set(Field(), "123");
    BoxAnswerer answerer;
    bool boxStayed = false;
    // Set before the key is pressed, because it has to run while the box is open. It only records
    // what it sees; the checks follow after the box has been answered.
    answerer.whileOpen = [&] {
        SendMessageW(Application->Platform().window, WM_SYSCOMMAND, SC_CLOSE, 0);
        Settle();
        boxStayed = BoxAnswerer::OpenBox() != nullptr && IsWindowVisible(Form());
    };
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return answerer.boxes.size() == 1 && GetFocus() == Field(); }));
    EXPECT_TRUE(boxStayed);
    EXPECT_TRUE(IsWindowVisible(Form()));
    // A close that went through would leave a quit message in the queue. PM_NOREMOVE only looks,
    // so the queue is left as it was.
    MSG quit{};
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(Win32Window, WarningAfterEnterLeavesTheFocusInTheField) {
    // Lengths 0, 20 and 22, then the good account with a space after it, 22 as well. The last one
    // shows that the text is not trimmed before its length is judged.
    for (const std::string& text :
         {std::string(), std::string(20, '1'), std::string(22, '1'), GoodAccount + " "}) {
        SCOPED_TRACE(text);
        Set(Field(), text);
        Set(KeyField(), "12");
        BoxAnswerer answerer;
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return answerer.boxes.size() == 1 && GetFocus() == Field(); }));
        EXPECT_EQ(answerer.boxes[0].text, WarningText);
        EXPECT_EQ(WindowText(KeyField()), "12");
        EXPECT_EQ(WindowText(Field()), text);
    }
}

TEST_F(Win32Window, ErrorOfABadGroupIsShownAndTheWindowGoesOn) {
    // 21 characters, so the length is accepted and the conversion fails instead. The first five
    // are "30 0a", and the message names them as "30 01": the letter has already been replaced by
    // its digit when the group is converted.
    Set(Field(), "30 0a0000112345678901");
    Set(KeyField(), "--");
    {
        BoxAnswerer answerer;
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil(
            [&] { return answerer.boxes.size() == 1 && BoxAnswerer::OpenBox() == nullptr; }));
        const ShownBox& box = answerer.boxes[0];
        EXPECT_EQ(box.text, ConversionMessage("30 01") + ".");
        EXPECT_EQ(box.caption, Application->Title());
        EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_ERROR));
        EXPECT_EQ(box.owner, Form());
    }
    EXPECT_EQ(WindowText(KeyField()), "--");
    EXPECT_EQ(WindowText(Field()), "30 0a0000112345678901");
    ASSERT_TRUE(WaitUntil([&] { return GetFocus() == Field(); }));

    // The answerer is gone by now, as this run must open no box. It shows that the error left the
    // window able to compute.
    Set(Field(), GoodAccount);
    PressKey(VK_RETURN);
    EXPECT_EQ(WindowText(KeyField()), "73");
}

// The command's tables, as the Qt window runs them.
TEST_F(Win32Window, EveryTextOfAnotherLengthGetsTheWarning) {
    for (const WrongLengthCase& c : WrongLengthCases) {
        for (const Trigger trigger : {Trigger::Click, Trigger::Enter}) {
            SCOPED_TRACE(std::string(c.name) + (trigger == Trigger::Click ? ", click" : ", Enter"));
            Set(Field(), c.account);
            Set(KeyField(), "73");
            // Created anew for each run, so the count of 1 refers to this run alone.
            BoxAnswerer answerer;
            Run(trigger);
            ASSERT_TRUE(WaitUntil([&] {
                return answerer.boxes.size() == 1 && BoxAnswerer::OpenBox() == nullptr &&
                       GetFocus() == Field();
            }));
            EXPECT_EQ(answerer.boxes[0].text, WarningText);
            EXPECT_EQ(answerer.boxes[0].caption, Application->Title());
            EXPECT_EQ(answerer.boxes[0].icon, LoadIconW(nullptr, IDI_WARNING));
            EXPECT_EQ(WindowText(KeyField()), "73"); // the earlier key stays
            EXPECT_EQ(WindowText(Field()), c.account);
        }
    }
}

TEST_F(Win32Window, OddTextsAreAnsweredAndKept) {
    for (const OddTextCase& c : OddTextCases) {
        SCOPED_TRACE(c.name);
        Set(Field(), c.account);
        Set(KeyField(), "42");
        BoxAnswerer answerer;
        Run(Trigger::Enter);
        ASSERT_TRUE(WaitUntil(
            [&] { return answerer.boxes.size() == 1 && BoxAnswerer::OpenBox() == nullptr; }));
        // A row without a group expects the warning about the length; a row with one expects the
        // conversion error naming that group.
        EXPECT_EQ(answerer.boxes[0].text,
                  c.group != nullptr ? ConversionMessage(c.group) + "." : WarningText);
        EXPECT_EQ(WindowText(Field()), c.account);
        EXPECT_EQ(WindowText(KeyField()), "42");
    }
}

// The key is read straight after the trigger, with no answerer, since these accounts open no box.
// The focus tells the two triggers apart: a click leaves it on the button, Enter in the field.
TEST_F(Win32Window, EveryAccountOf21CharactersGetsItsKey) {
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(c.name);
        Set(Field(), c.account);
        Set(KeyField(), "??");
        Run(c.trigger);
        EXPECT_EQ(WindowText(KeyField()), c.key);
        EXPECT_EQ(WindowText(Field()), c.account);
        EXPECT_EQ(GetFocus(), c.trigger == Trigger::Click ? Button() : Field());
    }
}

// The key field keeps "42", so a failed conversion must write nothing there, not even a partial
// result.
TEST_F(Win32Window, EveryGroupThatIsNoNumberIsNamedInTheError) {
    for (const ConversionCase& c : ConversionCases) {
        SCOPED_TRACE(c.name);
        Set(Field(), c.account);
        Set(KeyField(), "42");
        BoxAnswerer answerer;
        Run(Trigger::Click);
        ASSERT_TRUE(WaitUntil(
            [&] { return answerer.boxes.size() == 1 && BoxAnswerer::OpenBox() == nullptr; }));
        EXPECT_EQ(answerer.boxes[0].text, ConversionMessage(c.group) + ".");
        EXPECT_EQ(answerer.boxes[0].icon, LoadIconW(nullptr, IDI_ERROR));
        EXPECT_EQ(WindowText(KeyField()), "42");
        EXPECT_EQ(WindowText(Field()), c.account);
    }
}

// The style that the layer last gave the system's MessageBoxW, seen at this program's import
// of it: what reaches the system, whatever the system's box then makes of it (Wine's ignores
// the flags above bit 15).
UINT lastMessageBoxStyle = 0;
// Filled from ReplaceImport's result, so no box may be opened between that replacement and the
// assignment: the recorder would call through a null pointer.
decltype(&MessageBoxW) systemMessageBoxW = nullptr;

// Stands in for MessageBoxW with the same signature and calling convention, notes the style and
// lets the real box open, so the answerer still has something to answer.
int WINAPI RecordingMessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
    lastMessageBoxStyle = style;
    return systemMessageBoxW(owner, text, caption, style);
}

// Points this program's import of a function at another; the function it pointed at before.
void* ReplaceImport(const char* library, const char* function, void* replacement) {
    // Walks the import table of the running executable's image in memory; a null module name means
    // the program itself. Calls made from DLLs go through their own tables and are not affected.
    // The addresses in the table are offsets from this base.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        // The linker may record the library's name in any case, so case is ignored here; function
        // names are compared exactly.
        if (_stricmp(reinterpret_cast<const char*>(base + module->Name), library) != 0) {
            continue;
        }
        // Two parallel arrays: the first keeps the names, the second was overwritten by the loader
        // with the addresses that calls go through. They advance together, so the index of the
        // name is the index of the address.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An entry imported by ordinal has no name to read, so this test must come before the
            // comparison.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal) ||
                std::strcmp(
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)
                        ->Name,
                    function) != 0) {
                continue;
            }
            // The table may be read-only, so the slot is made writable for the one write and then
            // given back its former protection. The last argument is reused because the call fails
            // without a place to store the old value.
            DWORD protection = 0;
            VirtualProtect(&addresses->u1.Function, sizeof(void*), PAGE_READWRITE, &protection);
            void* original = reinterpret_cast<void*>(addresses->u1.Function);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof(void*), protection, &protection);
            return original;
        }
    }
    // No such import by name: nothing has been changed.
    return nullptr;
}

TEST_F(Win32Window, MessageBoxHelperFlagsAreSixteenBits) {
    systemMessageBoxW = reinterpret_cast<decltype(&MessageBoxW)>(
        ReplaceImport("user32.dll", "MessageBoxW", reinterpret_cast<void*>(&RecordingMessageBoxW)));
    ASSERT_NE(systemMessageBoxW, nullptr) << "MessageBoxW is not imported by name";
    BoxAnswerer answerer;
    // Bit 15 set: widened without sign extension, so that no flag above bit 15 (topmost, right
    // to left, service notification, ...) reaches the system.
    EXPECT_EQ(ShowMessageBox("a", "b", 0x8030), IDOK);
    ReplaceImport("user32.dll", "MessageBoxW", reinterpret_cast<void*>(systemMessageBoxW));
    EXPECT_EQ(lastMessageBoxStyle, 0x8030u);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, LoadIconW(nullptr, IDI_WARNING));
}

TEST_F(Win32Window, MessageBoxPassesItsStyleAndAnswerThrough) {
    // The answer is IDNO, not the first button's, so it cannot be mistaken for a fixed or default
    // result.
    BoxAnswerer answerer(1, IDNO);
    EXPECT_EQ(Application->MessageBox("Continuer ?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].buttons.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].icon, LoadIconW(nullptr, IDI_QUESTION));
    EXPECT_EQ(answerer.boxes[0].caption, "Question");
}

TEST_F(Win32Window, MessageBoxHelperCutsAtANulAnd999Characters) {
    for (const BoxTextCase& c : BoxTextCases()) {
        SCOPED_TRACE(c.name);
        BoxAnswerer answerer;
        // The cut concerns only what is shown: the table gives the text passed in and, beside it,
        // the text and caption the box must display.
        EXPECT_EQ(ShowMessageBox(c.text, c.caption, MB_ICONWARNING), IDOK);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, c.shownText);
        EXPECT_EQ(answerer.boxes[0].caption, c.shownCaption);
        EXPECT_EQ(answerer.boxes[0].icon, LoadIconW(nullptr, IDI_WARNING));
    }
}

TEST_F(Win32Window, MessageBoxHelperReturnsTheButtonPressed) {
    for (const BoxButtonsCase& c : BoxButtonsCases) {
        SCOPED_TRACE(c.name);
        BoxAnswerer answerer(1, c.answer);
        EXPECT_EQ(ShowMessageBox("Question", "Titre", static_cast<std::uint16_t>(c.flags)),
                  c.answer);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(static_cast<int>(answerer.boxes[0].buttons.size()), c.buttons);
        // Indexed by the number of c.icon, so the order here must follow that enumeration's. The
        // null entry stands for a box without an icon, for which no icon is loaded.
        const wchar_t* icons[] = {nullptr, IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION};
        const wchar_t* icon = icons[static_cast<int>(c.icon)];
        EXPECT_EQ(answerer.boxes[0].icon, icon != nullptr ? LoadIconW(nullptr, icon) : nullptr);
    }
}

TEST_F(Win32Window, ChangeOfTheRegionalSettingsReachesTheNextComputation) {
    const auto changeDecimal = [](const wchar_t* symbol) {
        // Writes the current user's setting but tells no running program, which is why the
        // broadcast follows.
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
        // As the Regional Settings panel announces it.
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                            SMTO_ABORTIFHUNG, 2000, nullptr);
        Settle();
    };
    changeDecimal(L",");
    EXPECT_EQ(DecimalSeparator(), ',');
    // 21 characters with the comma included, so the length is accepted and the comma is read as
    // the decimal separator. The key is written with that separator too; the second half repeats
    // the same number with a point.
    Set(Field(), "1,2340055000000000001");
    PressKey(VK_RETURN);
    EXPECT_EQ(WindowText(KeyField()), "1,872");

    changeDecimal(L".");
    EXPECT_EQ(DecimalSeparator(), '.');
    Set(Field(), "1.2340055000000000001");
    PressKey(VK_RETURN);
    EXPECT_EQ(WindowText(KeyField()), "1.872");
}

TEST_F(Win32Window, EveryMessageBoxIsCaptionedWithTheTitleOfTheExecutablesName) {
    // This program's file is Win32Window.Tests.exe.
    EXPECT_EQ(Application->Title(), "Win32window");
}

TEST_F(Win32Window, WindowCarriesTheApplicationsIcon) {
    EXPECT_NE(SendMessageW(Form(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(Form(), WM_GETICON, ICON_SMALL, 0), 0);
}

// What a screen reader asks of the controls, through Active Accessibility, which the system
// answers for its own controls. The fields carry the names of the form's description as
// annotations, which Windows reports; Wine's annotation service only takes them, and Wine
// names the field by the label just before it, as Windows does where there is no annotation.
TEST_F(Win32Window, ScreenReadersNameTheFieldByItsLabel) {
    // COM must be initialized on this thread before accessible objects are requested, and the
    // matching CoUninitialize comes after their last use.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const auto nameAndRole = [](HWND control) {
        // A result that no control gives, so a failed request shows up in the comparison instead
        // of passing as an empty name.
        std::pair<std::string, long> result{"?", -1};
        IAccessible* accessible = nullptr;
        if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&accessible)))) {
            return result;
        }
        VARIANT self{};
        // Asks about the control itself and not one of its children.
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
            // The string belongs to the caller: it is converted first and then freed.
            result.first = Utf8(name);
            SysFreeString(name);
        }
        VARIANT role{};
        if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
            result.second = role.lVal;
        }
        // Gives back the reference obtained above; the early return has none to give back.
        accessible->Release();
        return result;
    };
    // No annotation service until a screen reader asks.
    EXPECT_EQ(Application->Platform().accessibility, nullptr);
    // The label must come directly before the field in the window order, since the system takes an
    // edit field's name from it when there is no annotation.
    EXPECT_EQ(GetWindow(Field(), GW_HWNDPREV), Label());
    const auto [fieldName, fieldRole] = nameAndRole(Field());
    EXPECT_TRUE(fieldName == "Numéro de compte" || fieldName == "Numéro de compte :") << fieldName;
    EXPECT_EQ(fieldRole, ROLE_SYSTEM_TEXT);
    const std::string buttonName = nameAndRole(Button()).first;
    EXPECT_TRUE(buttonName == "Calculer la clé RIB" || buttonName == "Clé RIB =>") << buttonName;
    EXPECT_EQ(nameAndRole(Form()).first, "Calcul des clés RIB");
    // The requests above have created the service, which was null at the start. The order of the
    // two checks is what shows that it is made on demand.
    EXPECT_NE(Application->Platform().accessibility, nullptr);
    CoUninitialize();
}

} // namespace

int main(int argc, char** argv) {
    // Takes the test framework's own options out of argc and argv first, so that the application
    // sees only what is left.
    testing::InitGoogleTest(&argc, argv);
    // Created once and before any test, because the fixture's forms and many checks rely on the
    // application's window and title. It is destroyed only after the last test has returned.
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
