#pragma once

#include <QWidget>

/// A top-level window built from a form description: fixed size, system menu and minimize
/// button, opened at its designed position, its layout scaled to the screen's text height.
class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    /// Applies the form description's window settings once its controls exist; the derived
    /// window calls it right after building them.
    void Loaded();
};
