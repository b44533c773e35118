#include "Forms.h"

#include "Controls.h"
#include "WindowRules.h"

#include <QAccessibleWidget>
#include <QFont>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Settings of the form description that Qt's own widget properties do not carry.
int DesignSetting(const QWidget& form, const char* name, int fallback) {
    const QVariant value = form.property(name);
    return value.isValid() ? value.toInt() : fallback;
}

using window_rules::MulDiv;

window_rules::Rect RectOf(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

// A form is an application window to screen readers ("frame" on AT-SPI), where a plain
// top-level widget would be a client area ("filler").
QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object) {
    auto* form = dynamic_cast<TForm*>(object);
    return form != nullptr ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

void RegisterFontSubstitutes() {
    // The classic 8-point dialog face is not on Linux desktops: Liberation Sans is the
    // closest that Debian ships, DejaVu Sans the face that is always there.
    static const bool registered = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)registered;
}

} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    RegisterFontSubstitutes();
    static const bool accessible = [] {
        QAccessible::installFactory(FormAccessible);
        return true;
    }();
    (void)accessible;
}

void TForm::Loaded() {
    const int designPixelsPerInch = DesignSetting(*this, "pixelsPerInch", 96);
    const int designTextHeight = DesignSetting(*this, "textHeight", 12);
    const int fontHeight = DesignSetting(*this, "fontHeight", -11);

    // The font's character height follows the screen's density.
    const QScreen* screen = this->screen();
    const int pixelsPerInch = screen != nullptr
                                  ? static_cast<int>(std::lround(screen->logicalDotsPerInchY()))
                                  : designPixelsPerInch;
    QFont formFont = font();
    formFont.setPixelSize(pixelsPerInch == designPixelsPerInch
                              ? -fontHeight
                              : MulDiv(-fontHeight, pixelsPerInch, designPixelsPerInch));
    setFont(formFont);

    // The layout follows the text height, so that every caption still fits.
    QSize client = size();
    const int textHeight = QFontMetrics(formFont).height();
    if (textHeight != designTextHeight) {
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const window_rules::Rect r =
                window_rules::Scaled(RectOf(control->geometry()), textHeight, designTextHeight);
            control->setGeometry(r.left, r.top, r.width, r.height);
        }
        client = QSize(MulDiv(client.width(), textHeight, designTextHeight),
                       MulDiv(client.height(), textHeight, designTextHeight));
    }
    for (TEdit* edit : findChildren<TEdit*>(Qt::FindDirectChildrenOnly)) {
        edit->AdjustHeight();
    }
    resize(client);
    WidenForCaptions();

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    move(DesignSetting(*this, "designLeft", 0), DesignSetting(*this, "designTop", 0));
}

void TForm::WidenForCaptions() {
    // How much wider the most pressed caption needs its control to be, with a pixel to spare
    // so that no glyph touches the edge.
    double factor = 1.0;
    const auto need = [&factor](const QWidget& control, int room, int text) {
        if (text + 1 > room && control.width() > 0) {
            factor = std::max(factor, static_cast<double>(control.width() + text + 1 - room) /
                                          control.width());
        }
    };
    for (const TLabel* label : findChildren<TLabel*>(Qt::FindDirectChildrenOnly)) {
        need(*label, label->contentsRect().width(),
             label->fontMetrics().horizontalAdvance(label->text()));
    }
    for (const TButton* button : findChildren<TButton*>(Qt::FindDirectChildrenOnly)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        need(*button, room.width(), button->fontMetrics().horizontalAdvance(option.text));
    }
    if (factor == 1.0) {
        return;
    }
    const auto widen = [factor](int x) { return static_cast<int>(std::ceil(x * factor)); };
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = control->geometry();
        const int left = widen(r.left());
        control->setGeometry(left, r.top(), widen(r.left() + r.width()) - left, r.height());
    }
    resize(widen(width()), height());
}

QPoint TForm::FitOnScreen(const QRect& frame, const QRect& available) {
    const window_rules::Rect placed = window_rules::FitOnScreen(RectOf(frame), RectOf(available));
    return {placed.left, placed.top};
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    // The frame is known once the window is on the screen: fit it then.
    QTimer::singleShot(0, this, [this] {
        if (const QScreen* screen = this->screen()) {
            const QRect frame = frameGeometry();
            const QPoint shift = FitOnScreen(frame, screen->availableGeometry()) - frame.topLeft();
            if (!shift.isNull()) {
                move(pos() + shift);
            }
        }
    });
}
