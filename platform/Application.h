#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

/// The application object: title, icon, forms and message loop, the modal message box, the
/// default display of errors, and the format settings taken from the user's locale.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    /// Caption of every message box; by default derived from the executable's name.
    [[nodiscard]] const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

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
    int MessageBox(const QString& text, const QString& caption, std::uint32_t flags);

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

    /// Reads the decimal separator again from the default locale.
    void UpdateFormatSettings();

    [[nodiscard]] static QString TitleFromExecutablePath(const QString& path,
                                                         const QLocale& locale);
    [[nodiscard]] static char DecimalSeparatorOf(const QLocale& locale);
    /// The message box text of the default error display: a full stop added where due.
    [[nodiscard]] static QString ErrorDisplayText(const QString& message);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    void ShowUnknownException();
    /// Makes the application's font a proportional face where the system's default is not.
    void UseAProportionalFace();

    QString title_;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

/// The one application object, while it exists.
extern TApplication* Application;
