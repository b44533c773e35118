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
