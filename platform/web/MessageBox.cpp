#include "MessageBoxStyle.h"
#include "WebPlatform.h"

#include <emscripten.h>

namespace {

// The box is the page's; the program waits for its answer (Asyncify), while the windows under
// it take neither the keyboard nor the mouse.
// clang-format off
EM_ASYNC_JS(int, page_message_box, (const char* text, const char* caption, int flags), {
    return await DorvakPage.messageBox(UTF8ToString(text), UTF8ToString(caption), flags);
});
// clang-format on

} // namespace

int TApplication::MessageBox(const String& text, const String& caption, std::uint32_t flags) {
    return page_message_box(text.c_str(), caption.c_str(), static_cast<int>(flags));
}
