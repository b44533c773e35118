#pragma once

#include "Controls.h"
#include "FormDescription.h"

#include <memory>
#include <string_view>
#include <vector>

/// A top-level window built from a form description: fixed size, system menu and minimize
/// button, opened at its designed position (moved just enough to show whole on a screen too
/// small for it), its layout scaled to the screen's text height and widened where a caption
/// would be cut.

/// The platform's window behind a TForm.
class NativeForm;

class TForm : public TObject {
public:
    ~TForm() override;

    /// The platform's window.
    [[nodiscard]] NativeForm* Native() const noexcept { return native_; }

    /// Shows the window; the application shows its main window itself.
    void Show();

protected:
    /// Builds the window from the form resource of that name, linked into the program.
    explicit TForm(std::string_view resourceName);
    /// Builds the window from a description.
    explicit TForm(const FormDescription& description);

    /// The control of that name, of the kind the caller expects; throws when there is none.
    template <class TControlClass> TControlClass* Control(std::string_view name) const {
        auto* control = dynamic_cast<TControlClass*>(&ControlNamed(name));
        if (control == nullptr) {
            throw EFormDescriptionError("Description de fiche illisible : le contrôle « " +
                                        std::string(name) + " » n'est pas du type attendu");
        }
        return control;
    }

private:
    [[nodiscard]] TControl& ControlNamed(std::string_view name) const;

    NativeForm* native_ = nullptr;
    std::vector<std::unique_ptr<TControl>> controls_;
};

/// The form resource of that name: the text of its description. Linked into the program.
[[nodiscard]] std::string_view FormResource(std::string_view name);
