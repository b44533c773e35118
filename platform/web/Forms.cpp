#include "WebPlatform.h"
#include "WindowRules.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// clang-format off
EM_JS(int, page_form_create, (const char* caption, const char* fontName, int fontHeight,
                              int clientWidth, int clientHeight), {
    return DorvakPage.createForm(UTF8ToString(caption), UTF8ToString(fontName), fontHeight,
                                 clientWidth, clientHeight);
});
EM_JS(int, page_control_create, (int form, const char* kind, const char* name,
                                 const char* caption, const char* accessibleName,
                                 const char* accessibleDescription), {
    return DorvakPage.createControl(form, UTF8ToString(kind), UTF8ToString(name),
                                    UTF8ToString(caption), UTF8ToString(accessibleName),
                                    UTF8ToString(accessibleDescription));
});
EM_JS(void, page_control_place, (int id, int left, int top, int width, int height), {
    DorvakPage.placeControl(id, left, top, width, height);
});
EM_JS(void, page_label_buddy, (int label, int buddy), {
    DorvakPage.setBuddy(label, buddy);
});
EM_JS(void, page_form_tab_order, (int form, const int* ids, int count), {
    DorvakPage.setTabOrder(form, Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)));
});
EM_JS(int, page_caption_width, (int id), {
    return DorvakPage.captionWidth(id);
});
EM_JS(int, page_caption_room, (int id, int width), {
    return DorvakPage.captionRoom(id, width);
});
EM_JS(void, page_form_resize, (int form, int clientWidth, int clientHeight), {
    DorvakPage.resizeForm(form, clientWidth, clientHeight);
});
EM_JS(void, page_form_show, (int form), {
    DorvakPage.showForm(form);
});
// clang-format on

window_rules::Rect RectOf(const ControlDescription& control) {
    return {control.left, control.top, control.width, control.height};
}

// Widens the layout, if need be, so that every label's and button's caption shows whole in
// the page's font; returns the client width.
int WidenForCaptions(std::vector<std::pair<int, window_rules::Rect>>& placed,
                     const FormDescription& description, int clientWidth) {
    double factor = 1.0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const std::string& kind = description.controls[i].className;
        if (kind == "TLabel" || kind == "TButton") {
            const auto& [id, rect] = placed[i];
            factor = std::max(factor, window_rules::WideningFor(
                                          rect.width, page_caption_room(id, rect.width),
                                          page_caption_width(id)));
        }
    }
    if (factor == 1.0) {
        return clientWidth;
    }
    for (auto& [id, rect] : placed) {
        rect = window_rules::Widened(rect, factor);
    }
    return window_rules::Widened({0, 0, clientWidth, 0}, factor).width;
}

} // namespace

TForm::TForm(std::string_view resourceName)
    : TForm(ReadFormDescription(FormResource(resourceName))) {}

TForm::TForm(const FormDescription& description) {
    auto window = std::make_unique<NativeForm>(page_form_create(
        description.caption.c_str(), description.fontName.c_str(), description.fontHeight,
        description.clientWidth, description.clientHeight));
    std::vector<std::pair<int, window_rules::Rect>> placed;
    for (const ControlDescription& control : description.controls) {
        const int id = page_control_create(window->Id(), control.className.c_str(),
                                           control.name.c_str(), control.caption.c_str(),
                                           control.accessibleName.c_str(),
                                           control.accessibleDescription.c_str());
        auto native = std::make_unique<NativeControl>(id, control.name);
        std::unique_ptr<TControl> made;
        if (control.className == "TEdit") {
            made = std::make_unique<TEdit>(native.get());
        } else if (control.className == "TButton") {
            made = std::make_unique<TButton>(native.get());
        } else if (control.className == "TLabel") {
            made = std::make_unique<TLabel>(native.get());
        } else {
            throw EFormDescriptionError("Description de fiche illisible : contrôle « " +
                                        control.className + " » inconnu");
        }
        native->Bind(*made);
        web::Register(*native);
        placed.emplace_back(id, RectOf(control));
        window->controls.push_back(std::move(native));
        controls_.push_back(std::move(made));
    }
    const auto idOf = [&window](const std::string& name) {
        for (const auto& control : window->controls) {
            if (control->Name() == name) {
                return control->Id();
            }
        }
        throw EFormDescriptionError("Description de fiche illisible : pas de contrôle « " +
                                    name + " »");
    };
    for (const ControlDescription& control : description.controls) {
        if (!control.buddy.empty()) {
            page_label_buddy(idOf(control.name), idOf(control.buddy));
        }
    }
    std::vector<int> tabOrder;
    for (const std::string& name : description.tabOrder) {
        tabOrder.push_back(idOf(name));
    }
    page_form_tab_order(window->Id(), tabOrder.data(), static_cast<int>(tabOrder.size()));

    for (const auto& [id, rect] : placed) {
        page_control_place(id, rect.left, rect.top, rect.width, rect.height);
    }
    // The captions are measured once the controls stand in the page's font.
    const int clientWidth = WidenForCaptions(placed, description, description.clientWidth);
    for (const auto& [id, rect] : placed) {
        page_control_place(id, rect.left, rect.top, rect.width, rect.height);
    }
    page_form_resize(window->Id(), clientWidth, description.clientHeight);
    native_ = window.release();
}

TForm::~TForm() {
    for (const auto& control : native_->controls) {
        web::Unregister(*control);
    }
    delete native_;
}

void TForm::Show() {
    // A page has no desktop to place a window on: the page centres it in the browser's
    // window, and scales it to the screen, on every resize and rotation.
    page_form_show(native_->Id());
}

TControl& TForm::ControlNamed(std::string_view name) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (native_->controls[i]->Name() == name) {
            return *controls_[i];
        }
    }
    throw EFormDescriptionError("Description de fiche illisible : pas de contrôle « " +
                                std::string(name) + " »");
}
