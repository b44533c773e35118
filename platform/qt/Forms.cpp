/*
 * Builds a Qt window from a form description and fits it to the screen it opens on. The TForm
 * constructor makes the widgets at their design coordinates, links labels and tab order by name,
 * then calls Loaded, which sets the font, scales the layout, widens it for captions and fixes the
 * size. Each of these steps measures what the one before left, so their order matters. The last
 * correction of the position waits for the first show. The Qt window owns the widgets, while TForm
 * owns the window and the control objects that stand for them.
 */
#include "QtPlatform.h"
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

using window_rules::MulDiv;

// Takes the width and height, since QRect::right() is left + width - 1, not the edge that the
// window rules work with.
window_rules::Rect RectOf(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

// A form is an application window to screen readers ("frame" on AT-SPI), where a plain
// top-level widget would be a client area ("filler").
QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object) {
    // A null answer leaves every other object to Qt's usual accessibility handling.
    auto* form = dynamic_cast<NativeForm*>(object);
    return form != nullptr ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

// The static's initializer runs once however many forms are built, so the substitutes and the
// factory are not registered again. It comes before the first form sets its font.
void RegisterFontSubstitutes() {
    // The classic 8-point dialog face is not on Linux desktops: Liberation Sans is the
    // closest that Debian ships, DejaVu Sans the face that is always there.
    static const bool registered = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("DejaVu Sans")});
        QAccessible::installFactory(FormAccessible);
        return true;
    }();
    (void)registered;
}

} // namespace

NativeForm* Q(const TForm* form) {
    return form->Native();
}

TForm::TForm(std::string_view resourceName)
    : TForm(ReadFormDescription(FormResource(resourceName))) {}

// Until the end the window is held by a local unique_ptr, so an error on the way destroys it with
// its widgets, before the control objects, in the same order as the destructor.
TForm::TForm(const FormDescription& description) {
    RegisterFontSubstitutes();
    auto window = std::make_unique<NativeForm>(description);
    for (const ControlDescription& control : description.controls) {
        std::unique_ptr<TControl> made;
        QWidget* widget = nullptr;
        if (control.className == "TEdit") {
            // The parent window owns the widget, so nothing here deletes it; Bind gives it the
            // TEdit whose handlers it calls. The button below works the same way.
            auto* field = new QtEdit(window.get());
            auto edit = std::make_unique<TEdit>(field);
            field->Bind(*edit);
            made = std::move(edit);
            widget = field;
        } else if (control.className == "TButton") {
            auto* qtButton = new QtButton(window.get());
            auto button = std::make_unique<TButton>(qtButton);
            qtButton->Bind(*button);
            qtButton->setText(QString::fromStdString(control.caption));
            made = std::move(button);
            widget = qtButton;
        } else if (control.className == "TLabel") {
            auto* qtLabel = new QtLabel(window.get());
            qtLabel->setText(QString::fromStdString(control.caption));
            made = std::make_unique<TLabel>(qtLabel);
            widget = qtLabel;
        } else {
            throw EFormDescriptionError("Description de fiche illisible : contrôle « " +
                                        control.className + " » inconnu");
        }
        // The object name is the key for all later lookups: ControlNamed, the buddies and the tab
        // order. It must be set before the loops below run.
        widget->setObjectName(QString::fromStdString(control.name));
        widget->setGeometry(control.left, control.top, control.width, control.height);
        widget->setAccessibleName(QString::fromStdString(control.accessibleName));
        widget->setAccessibleDescription(QString::fromStdString(control.accessibleDescription));
        controls_.push_back(std::move(made));
    }
    // A second pass, because a label can be described before the control it belongs to. A buddy
    // given to something other than a TLabel makes Control throw.
    for (const ControlDescription& control : description.controls) {
        if (!control.buddy.empty()) {
            Q(Control<TLabel>(control.name))
                ->setBuddy(window->findChild<QWidget*>(QString::fromStdString(control.buddy)));
        }
    }
    // setTabOrder places one widget after another, so the list goes in overlapping pairs from the
    // front: A, B, C gives (A, B), then (B, C). A list of one name or none leaves Qt's order of
    // creation.
    for (std::size_t i = 1; i < description.tabOrder.size(); ++i) {
        QWidget::setTabOrder(
            window->findChild<QWidget*>(QString::fromStdString(description.tabOrder[i - 1])),
            window->findChild<QWidget*>(QString::fromStdString(description.tabOrder[i])));
    }
    // Loaded works on the window's children, so all of them must exist by now.
    window->Loaded();
    native_ = window.release();
}

TForm::~TForm() {
    delete native_; // and the Qt controls with it; the layer's controls go after
}

void TForm::Show() {
    native_->show();
}

// Compares the exact name, case included, and takes the first match in the order of the
// description. It does not return without a control: an unknown name throws.
TControl& TForm::ControlNamed(std::string_view name) const {
    for (const auto& control : controls_) {
        if (control->Native()->Widget()->objectName().toStdString() == name) {
            return *control;
        }
    }
    throw EFormDescriptionError("Description de fiche illisible : pas de contrôle « " +
                                std::string(name) + " »");
}

NativeForm::NativeForm(const FormDescription& description)
    : QWidget(nullptr, Qt::Window), description_(description) {
    setWindowTitle(QString::fromStdString(description.caption));
    // Only the family is set here; the size waits for Loaded, which knows the screen's density.
    setFont(QFont(QString::fromStdString(description.fontName)));
    resize(description.clientWidth, description.clientHeight);
}

void NativeForm::Loaded() {
    const int designPixelsPerInch = description_.pixelsPerInch;
    const int designTextHeight = description_.textHeight;
    const int fontHeight = description_.fontHeight;

    // The font's character height follows the screen's density.
    const QScreen* screen = this->screen();
    // Without a screen the design density stands in, which leaves the font at its designed size.
    const int pixelsPerInch = screen != nullptr
                                  ? static_cast<int>(std::lround(screen->logicalDotsPerInchY()))
                                  : designPixelsPerInch;
    QFont formFont = font();
    // The description holds the font height as a negative number, and setPixelSize needs a
    // positive one. For example, -11 designed at 96 per inch gives, at 144, 11 × 144 / 96 = 16.5,
    // so 17 pixels.
    formFont.setPixelSize(pixelsPerInch == designPixelsPerInch
                              ? -fontHeight
                              : MulDiv(-fontHeight, pixelsPerInch, designPixelsPerInch));
    setFont(formFont);

    // The layout follows the text height, so that every caption still fits.
    QSize client = size();
    // The height is measured on the font really in use, since a substitute face can differ from
    // the designed one even at the same density. From 13 to 16, a control at 10 of width 75 gets
    // edges 12 and 105, so width 93.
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
    // Comes after the scaling, which stretched the fields' frames along with their text.
    for (QtEdit* edit : findChildren<QtEdit*>(Qt::FindDirectChildrenOnly)) {
        edit->AdjustHeight();
    }
    // The new width must be in place before the widening, which multiplies the window's current
    // width.
    resize(client);
    WidenForCaptions();

    // CustomizeWindowHint drops the default title bar buttons, so just those listed are asked for,
    // and maximize is not among them. Changing the flags hides a window that is showing, so it is
    // done before Show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Fixed only now, since the layout has its final size after the widening.
    setFixedSize(size());
    move(description_.left, description_.top);
}

// The neediest caption sets one factor for the whole layout, so that controls stay aligned: needs
// of 1, 1.02 and 1.08 widen everything by 1.08. Heights do not change.
void NativeForm::WidenForCaptions() {
    double factor = 1.0;
    const auto need = [&factor](const QWidget& control, int room, int text) {
        factor = std::max(factor, window_rules::WideningFor(control.width(), room, text));
    };
    for (const QtLabel* label : findChildren<QtLabel*>(Qt::FindDirectChildrenOnly)) {
        need(*label, label->contentsRect().width(),
             label->fontMetrics().horizontalAdvance(label->text()));
    }
    for (const QtButton* button : findChildren<QtButton*>(Qt::FindDirectChildrenOnly)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The style says how much of the button is left for its contents, since borders and
        // padding differ from one style to another.
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        need(*button, room.width(), button->fontMetrics().horizontalAdvance(option.text));
    }
    // An exact comparison is enough: the factor starts at 1.0, and a caption that fits returns
    // exactly 1.0.
    if (factor == 1.0) {
        return;
    }
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const window_rules::Rect r = window_rules::Widened(RectOf(control->geometry()), factor);
        control->setGeometry(r.left, r.top, r.width, r.height);
    }
    // The window's width is rounded up like the controls' right edges, so a control that reached
    // the window's edge still ends there.
    resize(window_rules::Widened({0, 0, width(), 0}, factor).width, height());
}

QPoint NativeForm::FitOnScreen(const QRect& frame, const QRect& available) {
    const window_rules::Rect placed = window_rules::FitOnScreen(RectOf(frame), RectOf(available));
    return {placed.left, placed.top};
}

void NativeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be shown again after being hidden; only the first show fits it, so a place the
    // user chose later is kept.
    if (shown_) {
        return;
    }
    shown_ = true;
    // The frame is known once the window is on the screen: fit it then.
    QTimer::singleShot(0, this, [this] {
        if (const QScreen* screen = this->screen()) {
            const QRect frame = frameGeometry();
            // The whole frame, title bar included, is what must fit. A frame at 700 of width 300
            // on a screen 800 wide goes to 500, a shift of -200, which is then applied to the
            // window's own position.
            const QPoint shift = FitOnScreen(frame, screen->availableGeometry()) - frame.topLeft();
            if (!shift.isNull()) {
                move(pos() + shift);
            }
        }
    });
}
