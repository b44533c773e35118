#pragma once

#include <QWidget>

/// A top-level window built from a form description: fixed size, system menu and minimize
/// button, opened at its designed position (moved just enough to show whole on a screen too
/// small for it), its layout scaled to the screen's text height and widened where a caption
/// would be cut.
class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);

    /// Where a window whose frame is `frame` goes so that it shows whole in `available`:
    /// where it is when it fits, else moved just enough (its top-left corner first).
    [[nodiscard]] static QPoint FitOnScreen(const QRect& frame, const QRect& available);

protected:
    /// Applies the form description's window settings once its controls exist; the derived
    /// window calls it right after building them.
    void Loaded();

    void showEvent(QShowEvent* event) override;

private:
    /// Widens the layout, if need be, so that every label's and button's caption shows whole.
    void WidenForCaptions();

    bool shown_ = false;
};
