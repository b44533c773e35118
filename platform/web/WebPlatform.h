#pragma once

#include "Application.h"
#include "Controls.h"
#include "Forms.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The program's windows in the browser: each control and form of the layer over an element
/// of the page, which the page's script (page.js) draws and drives. The script calls back
/// into the program by the exported functions below; the program waits for a message box
/// with Asyncify, so that the box returns its button as on the desktops.

/// A control of a form, known to the page by its number.
class NativeControl {
public:
    NativeControl(int id, std::string name) : id_(id), name_(std::move(name)) {}
    void Bind(TControl& owner) noexcept { owner_ = &owner; }

    [[nodiscard]] int Id() const noexcept { return id_; }
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] TControl* Owner() const noexcept { return owner_; }

private:
    int id_;
    std::string name_;
    TControl* owner_ = nullptr;
};

/// A window of the page, with its controls.
class NativeForm {
public:
    explicit NativeForm(int id) noexcept : id_(id) {}
    [[nodiscard]] int Id() const noexcept { return id_; }

    std::vector<std::unique_ptr<NativeControl>> controls;

private:
    int id_;
};

struct TApplication::Native {};

namespace web {

/// Makes a control known to the page's callbacks by its number, or forgets it.
void Register(NativeControl& control);
void Unregister(const NativeControl& control);

/// The page's path, where a desktop program's executable stands. A page served as a folder's
/// index has no file name there: it is then Dorvak.html.
[[nodiscard]] std::string PagePath();

/// A text made by the page's script in the program's memory, taken over and freed.
[[nodiscard]] std::string TakeText(char* text);

} // namespace web

extern "C" {
/// A key went down in a field: its handler runs first. Returns 0 when the field must not
/// handle the key itself (its handler failed).
int dorvak_key_down(int control, int key, int shift);
/// A button was clicked (mouse, Space, Enter or a screen reader).
void dorvak_click(int control);
/// The browser's language changed.
void dorvak_language_changed();
}
