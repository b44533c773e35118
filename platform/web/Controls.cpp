#include "WebPlatform.h"

#include <emscripten.h>

#include <cstdlib>
#include <unordered_map>

namespace {

std::unordered_map<int, NativeControl*>& Registered() {
    static std::unordered_map<int, NativeControl*> controls;
    return controls;
}

template <class TControlClass> TControlClass* ControlOf(int id) {
    const auto found = Registered().find(id);
    return found == Registered().end() ? nullptr
                                       : dynamic_cast<TControlClass*>(found->second->Owner());
}

// clang-format off
EM_JS(char*, page_edit_text, (int id), {
    return DorvakPage.newText(DorvakPage.editText(id));
});
EM_JS(void, page_edit_set_text, (int id, const char* text), {
    DorvakPage.setEditText(id, UTF8ToString(text));
});
EM_JS(void, page_edit_focus, (int id), {
    DorvakPage.focusEdit(id);
});
// clang-format on

} // namespace

namespace web {

void Register(NativeControl& control) {
    Registered()[control.Id()] = &control;
}

void Unregister(const NativeControl& control) {
    Registered().erase(control.Id());
}

std::string TakeText(char* text) {
    std::string taken = text != nullptr ? text : "";
    std::free(text);
    return taken;
}

} // namespace web

String TEdit::Text() const {
    return web::TakeText(page_edit_text(Native()->Id()));
}

void TEdit::SetText(const String& text) {
    page_edit_set_text(Native()->Id(), text.c_str()); // the page leaves an equal text alone
}

void TEdit::SetFocus() {
    page_edit_focus(Native()->Id());
}

extern "C" EMSCRIPTEN_KEEPALIVE int dorvak_key_down(int control, int key, int shift) {
    TEdit* edit = ControlOf<TEdit>(control);
    if (edit == nullptr || !edit->OnKeyDown || Application == nullptr) {
        return 1;
    }
    Word virtualKey = static_cast<Word>(key);
    const auto state = static_cast<TShiftState>(shift);
    return Application->Dispatch([&] { edit->OnKeyDown(edit, virtualKey, state); }) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void dorvak_click(int control) {
    TButton* button = ControlOf<TButton>(control);
    if (button != nullptr && button->OnClick && Application != nullptr) {
        Application->Dispatch([button] { button->OnClick(button); });
    }
}
