#pragma once

#include "MessageBoxStyle.h"

#include <cstdint>
#include <string>
#include <vector>

/// The message box helper's cases, the same for every platform: what it is given and what
/// the box shows, and the buttons that its flags ask for. Texts are UTF-8.

/// Texts and captions cut at a NUL and at 999 characters, whole characters kept.
struct BoxTextCase {
    const char* name;
    std::string text;
    std::string caption;
    std::string shownText;
    std::string shownCaption;
};
inline std::vector<BoxTextCase> BoxTextCases() {
    const std::string longest(999, 'x');
    using namespace std::string_literals;
    return {
        {"999 characters whole", longest, "Titre", longest, "Titre"},
        {"1000 cut to 999", longest + "y", "Titre", longest, "Titre"},
        {"long caption", "a", std::string(1200, 'c'), "a", std::string(999, 'c')},
        {"pair not split", std::string(998, 'x') + "😀z", "T", std::string(998, 'x') + "😀", "T"},
        {"embedded NUL", "avant\0après"s, "T", "avant", "T"},
        {"NUL in caption", "a", "Ti\0tre"s, "a", "Ti"},
        {"empty text", "", "Titre", "", "Titre"},
        {"empty caption", "Texte", "", "Texte", ""},
        {"markup shown as typed", "<b>gras</b>", "T", "<b>gras</b>", "T"},
    };
}

/// The buttons of each style, and the identifier that the one pressed returns.
enum class BoxIcon { None, Error, Question, Warning, Information };
struct BoxButtonsCase {
    const char* name;
    std::uint32_t flags;
    int answer; // the button pressed, by its identifier
    int buttons;
    BoxIcon icon;
};
inline constexpr BoxButtonsCase BoxButtonsCases[] = {
    {"error, OK", MB_OK | MB_ICONERROR, IDOK, 1, BoxIcon::Error},
    {"OK/Cancel", MB_OKCANCEL, IDCANCEL, 2, BoxIcon::None},
    {"yes/no, no", MB_YESNO | MB_ICONQUESTION, IDNO, 2, BoxIcon::Question},
    {"yes/no/cancel, yes", MB_YESNOCANCEL | MB_ICONINFORMATION, IDYES, 3, BoxIcon::Information},
    {"abort/retry/ignore", MB_ABORTRETRYIGNORE, IDIGNORE, 3, BoxIcon::None},
    {"retry/cancel", MB_RETRYCANCEL, IDRETRY, 2, BoxIcon::None},
    {"cancel/try/continue", MB_CANCELTRYCONTINUE, IDCONTINUE, 3, BoxIcon::None},
};

/// The button that Enter presses on each style by its default-button flag: the first, the
/// second, the third, and the first where the box has fewer buttons than the flag names.
struct BoxDefaultCase {
    const char* name;
    std::uint32_t flags;
    int answer;
};
inline constexpr BoxDefaultCase BoxDefaultCases[] = {
    {"OK, 1", MB_OK, IDOK},
    {"OK, 2", MB_OK | MB_DEFBUTTON2, IDOK},
    {"OK, 3", MB_OK | MB_DEFBUTTON3, IDOK},
    {"OK/Cancel, 1", MB_OKCANCEL, IDOK},
    {"OK/Cancel, 2", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    {"OK/Cancel, 3", MB_OKCANCEL | MB_DEFBUTTON3, IDOK},
    {"abort/retry/ignore, 1", MB_ABORTRETRYIGNORE, IDABORT},
    {"abort/retry/ignore, 2", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    {"abort/retry/ignore, 3", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
    {"yes/no/cancel, 1", MB_YESNOCANCEL, IDYES},
    {"yes/no/cancel, 2", MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
    {"yes/no/cancel, 3", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
    {"yes/no, 1", MB_YESNO, IDYES},
    {"yes/no, 2", MB_YESNO | MB_DEFBUTTON2, IDNO},
    {"yes/no, 3", MB_YESNO | MB_DEFBUTTON3, IDYES},
    {"retry/cancel, 1", MB_RETRYCANCEL, IDRETRY},
    {"retry/cancel, 2", MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
    {"retry/cancel, 3", MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},
    {"cancel/try/continue, 1", MB_CANCELTRYCONTINUE, IDCANCEL},
    {"cancel/try/continue, 2", MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDTRYAGAIN},
    {"cancel/try/continue, 3", MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
};
