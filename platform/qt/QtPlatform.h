#pragma once

#include "Application.h"
#include "Controls.h"
#include "Forms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QString>
#include <QWidget>

/// The program's windows on Qt 6 Widgets: each control and form of the layer over a Qt
/// widget, and the application over a QApplication.

/// What every Qt control of a form is besides its widget.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    [[nodiscard]] virtual QWidget* Widget() noexcept = 0;
};

/// The field of a TEdit.
class QtEdit : public QLineEdit, public NativeControl {
public:
    explicit QtEdit(QWidget* parent);
    void Bind(TEdit& owner) noexcept { owner_ = &owner; }
    [[nodiscard]] QWidget* Widget() noexcept override { return this; }

    /// The height that follows the font: its text height plus the frame.
    void AdjustHeight();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    TEdit* owner_ = nullptr;
};

/// The button of a TButton.
class QtButton : public QPushButton, public NativeControl {
public:
    explicit QtButton(QWidget* parent);
    void Bind(TButton& owner) noexcept { owner_ = &owner; }
    [[nodiscard]] QWidget* Widget() noexcept override { return this; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TButton* owner_ = nullptr;
};

/// The text of a TLabel.
class QtLabel : public QLabel, public NativeControl {
public:
    explicit QtLabel(QWidget* parent);
    [[nodiscard]] QWidget* Widget() noexcept override { return this; }
};

/// The window of a TForm.
class NativeForm : public QWidget {
public:
    explicit NativeForm(const FormDescription& description);

    /// Where a window whose frame is `frame` goes so that it shows whole in `available`.
    [[nodiscard]] static QPoint FitOnScreen(const QRect& frame, const QRect& available);

    /// Applies the description's window settings once the controls exist.
    void Loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Widens the layout, if need be, so that every label's and button's caption shows whole.
    void WidenForCaptions();

    FormDescription description_;
    bool shown_ = false;
};

/// The QApplication of the application object: the default error display at the dispatch
/// of every event, and the locale's format settings read again on a change.
class QtApplication : public QApplication {
public:
    QtApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    [[nodiscard]] static QString TitleFromExecutablePath(const QString& path,
                                                         const QLocale& locale);
    [[nodiscard]] static char DecimalSeparatorOf(const QLocale& locale);
    /// The message box text of the default error display: a full stop added where due.
    [[nodiscard]] static QString ErrorDisplayText(const QString& message);

protected:
    bool event(QEvent* event) override;
};

struct TApplication::Native {
    Native(int& argc, char** argv) : application(argc, argv) {}
    QtApplication application;
};

/// The virtual-key code of a Qt key, for the keys handlers look at; 0 for the others.
[[nodiscard]] Word VirtualKeyOf(int qtKey) noexcept;

/// The Qt widgets of the layer's controls and forms, for the code and tests of this platform.
[[nodiscard]] QLineEdit* Q(const TEdit* edit);
[[nodiscard]] QPushButton* Q(const TButton* button);
[[nodiscard]] QLabel* Q(const TLabel* label);
[[nodiscard]] NativeForm* Q(const TForm* form);
