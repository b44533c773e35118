// A page that shows the message box helper's cases one after the other, for the browser
// tests to answer: before each box it tells the page what the box must show and which button
// the test presses (or that Enter presses), after it what the helper returned.
#include "Application.h"
#include "MessageBoxCases.h"
#include "Startup.h"
#include "Utils_Dialogs.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, expect_box, (const char* name, const char* text, const char* caption, int answer,
                         int buttons, int icon), {
    (globalThis.boxCases = globalThis.boxCases || []).push({
        name: UTF8ToString(name), text: UTF8ToString(text), caption: UTF8ToString(caption),
        answer, buttons, icon: ["", "error", "question", "warning", "information"][icon]});
});
EM_JS(void, box_returned, (int result), {
    globalThis.boxCases[globalThis.boxCases.length - 1].returned = result;
});
EM_JS(void, expect_enter, (const char* name, int answer), {
    globalThis.boxCases.push({name: UTF8ToString(name), answer, enter: true});
});
EM_JS(void, boxes_done, (), {
    globalThis.boxesDone = true;
});
// clang-format on

void ShowEveryCase() {
    for (const BoxButtonsCase& c : BoxButtonsCases) {
        expect_box(c.name, "Question", "Titre", c.answer, c.buttons, static_cast<int>(c.icon));
        box_returned(ShowMessageBox("Question", "Titre", static_cast<std::uint16_t>(c.flags)));
    }
    for (const BoxTextCase& c : BoxTextCases()) {
        expect_box(c.name, c.shownText.c_str(), c.shownCaption.c_str(), IDOK, 1, 0);
        box_returned(ShowMessageBox(c.text, c.caption, MB_OK));
    }
    for (const BoxDefaultCase& c : BoxDefaultCases) {
        expect_enter(c.name, c.answer);
        box_returned(ShowMessageBox("Question", "Titre", static_cast<std::uint16_t>(c.flags)));
    }
    boxes_done();
}

} // namespace

int main(int argc, char* argv[]) {
    return RunApplication(argc, argv, ShowEveryCase);
}
