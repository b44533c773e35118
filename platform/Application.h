#pragma once

#include "Forms.h"
#include "Types.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

/// The application object: title, icon, forms and message loop, the modal message box, the
/// default display of errors, and the format settings taken from the user's locale. Each
/// platform defines it over its own application.
class TApplication {
public:
    /// The platform's application, made from the program's arguments.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    /// Caption of every message box; by default derived from the executable's name.
    [[nodiscard]] const String& Title() const { return title_; }
    /// Sets the title; on Windows the taskbar button shows it.
    void SetTitle(const String& title);

    /// Creates a form owned by the application and stores it in `reference`. The first form
    /// created is the main window; `reference` stays as it was when construction fails.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        forms_.push_back(std::move(form));
    }

    /// Shows the main window and processes messages until it is closed. Returns the exit code.
    int Run();

    /// A modal message box over the whole application, styled by MB_* flags; returns the
    /// identifier of the button that closed it.
    int MessageBox(const String& text, const String& caption, std::uint32_t flags);

    /// The default error display: the error's message in a box with the error icon.
    void ShowException(const std::exception& error);

    /// Runs an event handler where the event is dispatched: an error that leaves it is shown
    /// by ShowException and goes no further. Returns false when the handler failed.
    template <class Handler> bool Dispatch(Handler&& handler) {
        try {
            std::forward<Handler>(handler)();
            return true;
        } catch (const std::exception& error) {
            ShowException(error);
        } catch (...) {
            ShowUnknownException();
        }
        return false;
    }

    /// Reads the decimal separator again from the user's locale.
    void UpdateFormatSettings();

    /// The platform's application.
    struct Native;
    [[nodiscard]] Native& Platform() const noexcept { return *native_; }

private:
    void ShowUnknownException();

    std::unique_ptr<Native> native_;
    String title_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

/// The one application object, while it exists.
extern TApplication* Application;
