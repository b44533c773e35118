/*
 * Checks the main window itself: that it is built from its description, how the layout scales and
 * widens with the font, where it lands on a screen, what it tells a screen reader, and how
 * keyboard and focus behave. The tests act on form_ from the base class, and look controls up by
 * object name where a table names them. Two small forms made from hand-written descriptions show
 * the scaling rules in isolation, since the main window needs no scaling in the test's face. Tests
 * that need proof of a run put a known text in the key field first and see whether a key replaces
 * it.
 */
#include "Application.h"
#include "FormDescription.h"
#include "FormatSettings.h"
#include "Frm_Principal.h"
#include "MainWindowTest.h"
#include "QtTestSupport.h"

#include <QAccessible>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

class TestFrmPrincipal : public MainWindowTest {
    Q_OBJECT

private slots:
    void startsEmptyWithTheFocusInTheAccountField();
    void windowIsBuiltFromItsDescription();
    void layoutIsAsDesigned_data();
    void layoutIsAsDesigned();
    void windowIsFixedSizeWithAMinimizeButton();
    void layoutFollowsTheTextHeight();
    void layoutWidensWhereACaptionWouldBeCut();
    void designedPositionHoldsWhereTheWindowFits_data();
    void designedPositionHoldsWhereTheWindowFits();
    void captionsShowWhole();
    void captionsShowWholeWithDejaVuSansAlone();
    void controlsCarryAccessibleNames();
    void keyboard_data();
    void keyboard();
    void everyEnterKeyDownRunsTheCommand();
    void tabSelectsTheFieldAndAClickDoesNot();
    void enteringAFieldSelectsItWhereQtDoesNot_data();
    void enteringAFieldSelectsItWhereQtDoesNot();
    void focusComesBackOnReactivation();
    void typedKeyStaysUntilTheNextComputation();
    void longAccountCanBeTypedAndIsRefused();
    void everyTypedCharacterReachesTheField();
    void errorBoxLeavesTheWindowWorking();
    void minimizingKeepsTheTexts();

private:
    QWidget* Control(const QString& name) const;
};

// Searches the form's whole widget tree by object name and returns null when nothing matches, so a
// misspelt name in a table shows up as a null widget.
QWidget* TestFrmPrincipal::Control(const QString& name) const {
    return Q(form_.get())->findChild<QWidget*>(name);
}

void TestFrmPrincipal::startsEmptyWithTheFocusInTheAccountField() {
    QVERIFY(Q(form_->Edit_NumeroCpte)->text().isEmpty());
    QVERIFY(Q(form_->Edit_Dorvak)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), Q(form_->Edit_NumeroCpte));
    // The designed position (445, 280), moved left just enough to show whole on the test's
    // screen, which is 800 pixels wide.
    const QRect available = Q(form_.get())->screen()->availableGeometry();
    // The expected position below holds for a screen too narrow for the window at 445; a wider one
    // would leave it there, so the width is checked first.
    QCOMPARE(available.width(), 800);
    // QRect::right() is the last column inside the rectangle, hence the + 1. With a frame 392 wide
    // this gives 800 - 392 = 408.
    QCOMPARE(Q(form_.get())->pos(),
             QPoint(available.right() + 1 - Q(form_.get())->frameGeometry().width(), 280));
}

// What the window's description says, as every platform reads it, is what the window is.
void TestFrmPrincipal::windowIsBuiltFromItsDescription() {
    // The expected values come from the description itself, so this test follows a change to it.
    // The fixed numbers in layoutIsAsDesigned are what catches an unintended change there.
    QFile file(QStringLiteral(MAIN_FORM_PATH));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const FormDescription description = ReadFormDescription(file.readAll().toStdString());

    QCOMPARE(Q(form_.get())->windowTitle().toStdString(), description.caption);
    // Compared without a scale factor, which holds as long as the font fits the design; a taller
    // text or a cut caption would stretch the window.
    QCOMPARE(Q(form_.get())->size(), QSize(description.clientWidth, description.clientHeight));
    // This is the family asked for. The face actually found for it can differ, and
    // layoutIsAsDesigned checks that one.
    QCOMPARE(Q(form_.get())->font().family().toStdString(), description.fontName);
    for (const ControlDescription& control : description.controls) {
        QWidget* widget = Control(QString::fromStdString(control.name));
        QVERIFY2(widget != nullptr, control.name.c_str());
        QCOMPARE(widget->geometry(),
                 QRect(control.left, control.top, control.width, control.height));
        QCOMPARE(widget->accessibleName().toStdString(), control.accessibleName);
        QCOMPARE(widget->accessibleDescription().toStdString(), control.accessibleDescription);
        // The kind of widget decides what else is compared; an edit field matches neither cast and
        // has no caption to check.
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text().toStdString(), control.caption);
            QCOMPARE(label->buddy(), Control(QString::fromStdString(control.buddy)));
        } else if (const auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text().toStdString(), control.caption);
        }
    }
    // Tab order: from the first stop, each next one, and back to the first.
    QWidget* stop = Control(QString::fromStdString(description.tabOrder.front()));
    // Runs one step past the last index so that the modulo closes the circle: with three stops the
    // expected indexes are 1, 2 and 0.
    for (std::size_t i = 1; i <= description.tabOrder.size(); ++i) {
        stop = stop->nextInFocusChain();
        // Qt's focus chain also holds the window and widgets that take no focus, such as the
        // label; they are stepped over because they are not tab stops.
        while (stop->focusPolicy() == Qt::NoFocus || stop == Q(form_.get())) {
            stop = stop->nextInFocusChain();
        }
        QCOMPARE(stop->objectName().toStdString(),
                 description.tabOrder[i % description.tabOrder.size()]);
    }
}

void TestFrmPrincipal::layoutIsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    // Left, top, width and height in pixels. The label ends at 8 + 105 = 113 and the field starts
    // at 120; the key field ends at 344 + 33 = 377, inside the window's 386.
    QTest::newRow("Label1") << "Label1" << QRect(8, 8, 105, 21);
    QTest::newRow("Edit_NumeroCpte") << "Edit_NumeroCpte" << QRect(120, 8, 137, 21);
    QTest::newRow("Btn_Calcul") << "Btn_Calcul" << QRect(264, 8, 75, 21);
    QTest::newRow("Edit_Dorvak") << "Edit_Dorvak" << QRect(344, 8, 33, 21);
}

void TestFrmPrincipal::layoutIsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QWidget* control = Control(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().pixelSize(), 11);
    // QFontInfo reports the face really in use, where font().family() would give the name
    // requested. The widths in these tests depend on that face.
    QCOMPARE(QFontInfo(control->font()).family(), QString("Liberation Sans"));
}

void TestFrmPrincipal::windowIsFixedSizeWithAMinimizeButton() {
    QCOMPARE(Q(form_.get())->size(), QSize(386, 36));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(Q(form_.get())->minimumSize(), QSize(386, 36));
    QCOMPARE(Q(form_.get())->maximumSize(), QSize(386, 36));
    const Qt::WindowFlags flags = Q(form_.get())->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // A line edit has a far lower limit by default and would cut longer text;
    // longAccountCanBeTypedAndIsRefused relies on nothing being cut.
    QCOMPARE(Q(form_->Edit_NumeroCpte)->maxLength(), std::numeric_limits<int>::max());
}

namespace {

// Position and size are in the description's own units, before the form scales them. Members not
// set here keep their defaults, so these controls have no accessible name or buddy.
ControlDescription Described(const char* className, const char* name, int left, int top, int width,
                             int height, const char* caption = "") {
    ControlDescription control;
    control.className = className;
    control.name = name;
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
    control.caption = caption;
    return control;
}

// A description in the main window's face and density, with the controls given.
FormDescription TestForm(int clientWidth, int clientHeight, int textHeight,
                         std::vector<ControlDescription> controls) {
    FormDescription description;
    description.className = "TTestForm";
    description.fontName = "MS Sans Serif";
    // Negative as in Windows font heights: the height of the characters without internal leading,
    // here 11 pixels.
    description.fontHeight = -11;
    description.pixelsPerInch = 96;
    // The text height the design was made for. The form compares it with the height of the font it
    // gets: 12 against 12 changes nothing, 6 against 12 doubles the layout.
    description.textHeight = textHeight;
    description.clientWidth = clientWidth;
    description.clientHeight = clientHeight;
    description.controls = std::move(controls);
    return description;
}

// A form whose description was made for a text half as high as ours: everything but the
// fields' heights doubles.
class HalfHeightForm : public TForm {
public:
    // The base constructor has built the controls by the time the members are initialised, so they
    // can be looked up here by name. The pointers refer to controls of the form and must not
    // outlive it.
    HalfHeightForm()
        : TForm(TestForm(
              100, 20, 6,
              {Described("TLabel", "L", 3, 4, 10, 11), Described("TEdit", "E", 20, 4, 30, 11)})),
          label(Q(Control<TLabel>("L"))), edit(Q(Control<TEdit>("E"))) {}
    QLabel* label;
    QLineEdit* edit;
};

// A form whose label is too narrow for its caption in our face.
class NarrowLabelForm : public TForm {
public:
    // The text height matches the font's, so a change in size can come from the caption alone. The
    // label spans 10 to 60 and the field starts at 70, a gap of 10.
    NarrowLabelForm()
        : TForm(TestForm(120, 30, 12,
                         {Described("TLabel", "L", 10, 4, 50, 21, "Numéro de compte :"),
                          Described("TEdit", "E", 70, 4, 40, 21)})),
          label(Q(Control<TLabel>("L"))), edit(Q(Control<TEdit>("E"))) {}
    QLabel* label;
    QLineEdit* edit;
};

} // namespace

void TestFrmPrincipal::layoutWidensWhereACaptionWouldBeCut() {
    NarrowLabelForm form;
    const int caption = QFontMetrics(form.label->font()).horizontalAdvance(form.label->text());
    QVERIFY(caption > 50); // the fixture shows the fault
    QVERIFY(form.label->contentsRect().width() > caption);
    // Everything widens by the same factor: the row keeps its order and gaps, heights stay.
    const double factor = form.label->width() / 50.0;
    // right() is the last column inside the label, so this asks for a gap of at least 9 pixels,
    // one less than designed to allow for rounding.
    QVERIFY(form.edit->geometry().left() >= form.label->geometry().right() + 10);
    QCOMPARE(form.edit->height(), 21);
    QCOMPARE(form.label->height(), 21);
    // Half a pixel of rounding in the label's width shifts 120 * factor by 1.2 pixels, and the
    // form's own width is rounded too; the tolerance covers both.
    QVERIFY(std::abs(Q(&form)->width() - 120 * factor) <= 2);
}

void TestFrmPrincipal::layoutFollowsTheTextHeight() {
    HalfHeightForm form;
    // The numbers below rest on this height: 12 against the description's 6 gives a factor of 2,
    // so the form's 100 by 20 becomes 200 by 40.
    QCOMPARE(QFontMetrics(Q(&form)->font()).height(), 12);
    QCOMPARE(Q(&form)->size(), QSize(200, 40));
    // From (3, 4, 10, 11), all four values doubled. The field's 11 would become 22 by the same
    // rule, but its height is taken from the text instead.
    QCOMPARE(form.label->geometry(), QRect(6, 8, 20, 22));
    QCOMPARE(form.edit->geometry(), QRect(40, 8, 60, 21)); // text height and frame, unscaled
}

void TestFrmPrincipal::designedPositionHoldsWhereTheWindowFits_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("position");

    // The window's frame: 392 × 62 at (445, 280).
    QTest::newRow("1920 × 1080") << QRect(0, 0, 1920, 1080) << QPoint(445, 280);
    // The frame would end at 445 + 392 = 837, so it moves left to 800 - 392 = 408. The height
    // fits, so 280 stays.
    QTest::newRow("800 × 600, too narrow") << QRect(0, 0, 800, 600) << QPoint(408, 280);
    // 1920 by 1080 divided by 2.5 is 768 by 432, and 768 - 392 = 376.
    QTest::newRow("1920 × 1080 at scale 2.5") << QRect(0, 0, 768, 432) << QPoint(376, 280);
    // The usable area ends at 30 + 300 = 330, so the top moves up to 330 - 62 = 268.
    QTest::newRow("short, with a panel on top") << QRect(0, 30, 1024, 300) << QPoint(445, 268);
    // Fitting the right and bottom edges would give negative coordinates; the top left corner
    // wins, which keeps the start of the title bar in view.
    QTest::newRow("smaller than the window") << QRect(0, 0, 300, 40) << QPoint(0, 0);
    // The designed 445 lies left of this screen, so the window moves right to the screen's own
    // left edge.
    QTest::newRow("second screen on the right") << QRect(1920, 0, 1280, 1024) << QPoint(1920, 280);
}

void TestFrmPrincipal::designedPositionHoldsWhereTheWindowFits() {
    QFETCH(QRect, available);
    QFETCH(QPoint, position);
    // FitOnScreen takes plain rectangles, so screens the test machine does not have can be tried
    // without showing a window.
    QCOMPARE(NativeForm::FitOnScreen(QRect(445, 280, 392, 62), available), position);
}

namespace {

// Every caption of the window shows whole, in whatever face the window got.
void ExpectCaptionsWhole(const TFrmPrincipal& form) {
    QCOMPARE(Q(&form)->windowTitle(), QString("Calcul des clés RIB"));
    QCOMPARE(Q(form.Label1)->text(), QString("Numéro de compte :"));
    QCOMPARE(Q(form.Btn_Calcul)->text(), QString("Clé RIB =>"));

    // The metrics come from the label's own font, so the check holds for whatever face and size
    // the form ended up with.
    const QFontMetrics labelMetrics(Q(form.Label1)->font());
    QVERIFY2(labelMetrics.horizontalAdvance(Q(form.Label1)->text()) <=
                 Q(form.Label1)->contentsRect().width(),
             "the label's caption is cut");
    QVERIFY(labelMetrics.height() <= Q(form.Label1)->height());

    // The button's caption against the room its style leaves inside the frame.
    QStyleOptionButton option;
    // Copies the button's state, rectangle and font into the option; without them the style would
    // work out the contents area for an empty rectangle.
    option.initFrom(Q(form.Btn_Calcul));
    option.text = Q(form.Btn_Calcul)->text();
    const QRect room =
        Q(form.Btn_Calcul)
            ->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, Q(form.Btn_Calcul));
    const QFontMetrics buttonMetrics(Q(form.Btn_Calcul)->font());
    QVERIFY2(buttonMetrics.horizontalAdvance(option.text) <= room.width(),
             "the button's caption is cut");
    QVERIFY(buttonMetrics.height() <= room.height());

    // The controls still stand in a row, apart, inside the window.
    QVERIFY(Q(form.Label1)->geometry().right() < Q(form.Edit_NumeroCpte)->geometry().left());
    // right() is the last column inside a control, so a strict comparison rules out a shared
    // column. As designed, the field's last column is 256 and the button starts at 264.
    QVERIFY(Q(form.Edit_NumeroCpte)->geometry().right() < Q(form.Btn_Calcul)->geometry().left());
    QVERIFY(Q(form.Btn_Calcul)->geometry().right() < Q(form.Edit_Dorvak)->geometry().left());
    QVERIFY(Q(form.Edit_Dorvak)->geometry().right() < Q(&form)->width());
}

} // namespace

void TestFrmPrincipal::captionsShowWhole() {
    ExpectCaptionsWhole(*form_);
}

// Where the window's face is missing and DejaVu Sans, wider, stands in, the layout widens.
void TestFrmPrincipal::captionsShowWholeWithDejaVuSansAlone() {
    const QString face = QStringLiteral("MS Sans Serif");
    // Font substitutions are shared by the whole application, so the list is kept here and put
    // back at the end for the tests that follow.
    const QStringList substitutes = QFont::substitutes(face);
    // The old list is removed first because insertSubstitution appends: an earlier entry would
    // still be preferred to DejaVu Sans.
    QFont::removeSubstitutions(face);
    QFont::insertSubstitution(face, QStringLiteral("DejaVu Sans"));
    {
        // A new form is needed, since form_ was laid out with the usual face before the
        // substitution changed. The braces destroy this one before the list is restored.
        TFrmPrincipal form;
        // Without this check a missing DejaVu Sans would let some other face stand in and the test
        // would prove nothing about the wider one.
        QCOMPARE(QFontInfo(Q(form.Label1)->font()).family(), QString("DejaVu Sans"));
        // A failed check inside the helper returns from the helper alone, so the lines that
        // restore the substitutions still run.
        ExpectCaptionsWhole(form);
    }
    QFont::removeSubstitutions(face);
    QFont::insertSubstitutions(face, substitutes);
}

void TestFrmPrincipal::controlsCarryAccessibleNames() {
    const struct {
        QWidget* control;
        const char* name;
    } controls[] = {
        {Q(form_->Edit_NumeroCpte), "Numéro de compte"},
        {Q(form_->Btn_Calcul), "Calculer la clé RIB"},
        {Q(form_->Edit_Dorvak), "Clé RIB"},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.control);
        // The lookup can return null, and the next line would dereference it.
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // The window is an application window to a screen reader, with its caption as name.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Q(form_.get()));
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Calcul des clés RIB"));
    // What a screen reader reads after the field's name: what to type there.
    QCOMPARE(QAccessible::queryAccessibleInterface(Q(form_->Edit_NumeroCpte))
                 ->text(QAccessible::Description),
             QString("Code banque, code guichet et numéro de compte : 21 caractères"));
    // The label names the account field to a screen reader: it is the field's buddy.
    QCOMPARE(Q(form_->Label1)->buddy(), Q(form_->Edit_NumeroCpte));
    // The relation is asked of the field, as a screen reader does. An entry pairs the related
    // interface with the kind of relation, so first is the label's interface.
    const auto labels = QAccessible::queryAccessibleInterface(Q(form_->Edit_NumeroCpte))
                            ->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), Q(form_->Label1));
}

void TestFrmPrincipal::keyboard_data() {
    QTest::addColumn<QString>("focus");
    // Keys and modifiers are stored as plain integers, and keyboard() casts them back to Qt's
    // types.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("focusAfter");

    const int none = Qt::NoModifier;
    const QString field = "Edit_NumeroCpte";
    const QString button = "Btn_Calcul";
    const QString key = "Edit_Dorvak";

    // In the account field Enter runs the command with or without a modifier, and the focus stays
    // in the field.
    QTest::newRow("Enter in the field") << field << int(Qt::Key_Return) << none << true << field;
    QTest::newRow("keypad Enter in the field")
        << field << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << field;
    QTest::newRow("Shift+Enter in the field")
        << field << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << field;
    QTest::newRow("Ctrl+Enter in the field")
        << field << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << field;
    QTest::newRow("Alt+Enter in the field")
        << field << int(Qt::Key_Return) << int(Qt::AltModifier) << true << field;
    QTest::newRow("Enter on the button") << button << int(Qt::Key_Return) << none << true << button;
    QTest::newRow("keypad Enter on the button")
        << button << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << button;
    // On the button a modifier makes the difference: plain Enter and keypad Enter run the command,
    // Shift, Ctrl or Alt with Enter does not.
    QTest::newRow("Shift+Enter on the button")
        << button << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << button;
    QTest::newRow("Ctrl+Enter on the button")
        << button << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << button;
    QTest::newRow("Alt+Enter on the button")
        << button << int(Qt::Key_Return) << int(Qt::AltModifier) << false << button;
    QTest::newRow("Space on the button") << button << int(Qt::Key_Space) << none << true << button;
    // The key field is the one stop where plain Enter does nothing.
    QTest::newRow("Enter in the key field") << key << int(Qt::Key_Return) << none << false << key;
    for (const QString& control : {field, button, key}) {
        QTest::addRow("Escape on %s", qPrintable(control))
            << control << int(Qt::Key_Escape) << none << false << control;
    }
    QTest::newRow("Tab from the field") << field << int(Qt::Key_Tab) << none << false << button;
    QTest::newRow("Tab from the button") << button << int(Qt::Key_Tab) << none << false << key;
    QTest::newRow("Tab wraps") << key << int(Qt::Key_Tab) << none << false << field;
    // Qt reports Shift+Tab as the separate key Key_Backtab, with the Shift modifier still set.
    QTest::newRow("Shift+Tab wraps")
        << field << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << key;
    QTest::newRow("Shift+Tab from the button")
        << button << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << field;
    // On the button the arrow keys move the focus: Left and Up to the stop before it, Right and
    // Down to the one after. In the two fields an arrow belongs to the text cursor, as the last
    // rows show.
    QTest::newRow("Left on the button") << button << int(Qt::Key_Left) << none << false << field;
    QTest::newRow("Up on the button") << button << int(Qt::Key_Up) << none << false << field;
    QTest::newRow("Right on the button") << button << int(Qt::Key_Right) << none << false << key;
    QTest::newRow("Down on the button") << button << int(Qt::Key_Down) << none << false << key;
    QTest::newRow("Left in the field") << field << int(Qt::Key_Left) << none << false << field;
    QTest::newRow("Right in the key field") << key << int(Qt::Key_Right) << none << false << key;
}

void TestFrmPrincipal::keyboard() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, runs);
    QFETCH(QString, focusAfter);

    // A good account: a run shows as its key in the key field.
    Q(form_->Edit_NumeroCpte)->setText("300040000112345678901");
    // No account gives this text, so it stays when the key did not run the command and becomes 73
    // when it did.
    Q(form_->Edit_Dorvak)->setText("--");
    Control(focus)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), Control(focus));

    // Sent to the window's handle so that the focus decides which control gets it, and the
    // window's own key handling takes part.
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString(runs ? "73" : "--"));
    QCOMPARE(QApplication::focusWidget(), Control(focusAfter));
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), QString("300040000112345678901"));
    // Matters for the Escape rows: the key must not close the window.
    QVERIFY(Q(form_.get())->isVisible());
}

void TestFrmPrincipal::everyEnterKeyDownRunsTheCommand() {
    // A wrong length shows one warning per run: three key-downs, auto-repeat included.
    Q(form_->Edit_NumeroCpte)->setText("1");
    Q(form_->Edit_NumeroCpte)->setFocus();
    BoxAnswerer answerer;
    for (const bool autoRepeat : {false, true, true}) {
        // Built by hand because QTest::keyClick cannot mark a press as auto-repeat, and would add
        // a release after it.
        QKeyEvent keyDown(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", autoRepeat);
        // sendEvent returns after the event is handled, so a warning is answered before the next
        // key-down is sent.
        QCoreApplication::sendEvent(Q(form_->Edit_NumeroCpte), &keyDown);
    }
    QCOMPARE(answerer.boxes.size(), 3u);
    QCOMPARE(answerer.boxes.size(), 3u);
}

void TestFrmPrincipal::tabSelectsTheFieldAndAClickDoesNot() {
    Q(form_->Edit_Dorvak)->setText("73");
    // The button is the stop before the key field, so one Tab enters that field.
    Q(form_->Btn_Calcul)->setFocus();
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Q(form_->Edit_Dorvak));
    QCOMPARE(Q(form_->Edit_Dorvak)->selectedText(), QString("73"));

    Q(form_->Edit_NumeroCpte)->setText("30004");
    ClickAt(Q(form_->Edit_NumeroCpte));
    QCOMPARE(QApplication::focusWidget(), Q(form_->Edit_NumeroCpte));
    QVERIFY(!Q(form_->Edit_NumeroCpte)->hasSelectedText());
}

// Qt's line edit selects its text on Tab, Backtab and shortcuts by itself; every other way
// into a field, but a mouse click, the window's activation and the return from the field's
// own context menu, is ours to select.
enum class FocusWay { SetFocus, OtherReason, Accessibility, MenuBarReason, Popup };

void TestFrmPrincipal::enteringAFieldSelectsItWhereQtDoesNot_data() {
    QTest::addColumn<QString>("field");
    // The way is stored as an integer, which needs no meta-type declaration for the enum; the test
    // casts it back.
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("selects");

    const struct {
        const char* name;
        FocusWay way;
        bool selects;
    } ways[] = {
        {"SetFocus", FocusWay::SetFocus, true},
        {"other reason", FocusWay::OtherReason, true},
        {"accessibility client", FocusWay::Accessibility, true},
        {"menu bar reason", FocusWay::MenuBarReason, true},
        {"back from a popup", FocusWay::Popup, false},
    };
    // Two fields times five ways give ten rows.
    for (const char* field : {"Edit_NumeroCpte", "Edit_Dorvak"}) {
        for (const auto& w : ways) {
            QTest::addRow("%s, %s", field, w.name) << field << int(w.way) << w.selects;
        }
    }
}

void TestFrmPrincipal::enteringAFieldSelectsItWhereQtDoesNot() {
    QFETCH(QString, field);
    QFETCH(int, way);
    QFETCH(bool, selects);

    // The form's own control is kept beside its Qt widget, because one of the ways calls the
    // control's SetFocus and the others go through Qt.
    TEdit* const entered = field == "Edit_Dorvak" ? form_->Edit_Dorvak : form_->Edit_NumeroCpte;
    QLineEdit* const edit = Q(entered);
    // A name other than Edit_Dorvak falls back to the account field; this catches a row whose name
    // is neither.
    QCOMPARE(edit->objectName(), field);
    edit->setText("30004");
    edit->setCursorPosition(1);
    // The field must first be without the focus, or setting the focus would not count as entering
    // it. The check below makes sure that no selection is left over either.
    Q(form_->Btn_Calcul)->setFocus();
    QVERIFY(!edit->hasSelectedText());

    switch (FocusWay(way)) {
    case FocusWay::SetFocus:
        entered->SetFocus();
        break;
    case FocusWay::OtherReason:
        edit->setFocus(Qt::OtherFocusReason);
        break;
    case FocusWay::Accessibility: {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        // Both the interface and its list of actions can be null, so they are checked before the
        // action is called.
        QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        break;
    }
    case FocusWay::MenuBarReason:
        edit->setFocus(Qt::MenuBarFocusReason);
        break;
    case FocusWay::Popup:
        // Qt gives this reason when a popup such as the field's context menu closes. Selecting
        // everything then would destroy the selection the user opened the menu for.
        edit->setFocus(Qt::PopupFocusReason);
        break;
    }
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), selects ? QString("30004") : QString());
}

void TestFrmPrincipal::focusComesBackOnReactivation() {
    Q(form_->Btn_Calcul)->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation goes through the window system and takes time; without the wait the form might
    // never have lost it, and the test would pass for nothing.
    QVERIFY(QTest::qWaitForWindowActive(&other, ShortWaitMs));
    Q(form_.get())->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Q(form_.get()), ShortWaitMs));
    QCOMPARE(QApplication::focusWidget(), Q(form_->Btn_Calcul));
}

void TestFrmPrincipal::typedKeyStaysUntilTheNextComputation() {
    Q(form_->Edit_Dorvak)->setFocus();
    TypeText(Q(form_.get()), "zz");
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("zz"));

    // An account that does not convert: the run ends in a box and must not touch the typed "zz".
    Q(form_->Edit_NumeroCpte)->setText("30 0a0000112345678901");
    {
        BoxAnswerer answerer;
        ClickAt(Q(form_->Btn_Calcul));
        QCOMPARE(answerer.boxes.size(), 1u);
    }
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("zz"));

    // A run that succeeds does replace the typed text, so it is kept between computations but not
    // protected from them.
    Q(form_->Edit_NumeroCpte)->setText("300040000112345678901");
    ClickAt(Q(form_->Btn_Calcul));
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("73"));
}

void TestFrmPrincipal::longAccountCanBeTypedAndIsRefused() {
    // 30 characters, nine more than an account has. The field takes them all, and the length is
    // judged when the command runs.
    const QString typed = "300040000112345678901234567890";
    Q(form_->Edit_NumeroCpte)->setFocus();
    TypeText(Q(form_.get()), typed);
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), typed);
    BoxAnswerer answerer;
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Return);
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), typed);
}

void TestFrmPrincipal::everyTypedCharacterReachesTheField() {
    // Keys that handlers do not look at still reach the field: punctuation, accents, symbols.
    const QString typed = QStringLiteral("a/,.-+ é€");
    // The characters are typed with the focus in the field, so they pass through the window's key
    // handling and would be missing from the text if a handler swallowed them.
    Q(form_->Edit_NumeroCpte)->setFocus();
    TypeText(Q(form_.get()), typed);
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), typed);
}

void TestFrmPrincipal::errorBoxLeavesTheWindowWorking() {
    Q(form_->Edit_NumeroCpte)->setFocus();
    // The slash stands where a zero belongs, so the length is right and the run gets as far as the
    // conversion.
    TypeText(Q(form_.get()), "30004000/112345678901");
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), QString("30004000/112345678901"));
    BoxAnswerer answerer;
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Return);
    QCOMPARE(answerer.boxes.size(), 1u);
    // The message names the group that failed: characters six to ten of the account, "000/1".
    QCOMPARE(answerer.boxes[0].text, ShownConversionMessage("000/1"));
    // Polled, because the focus returns once the window is active again, which can be a little
    // after the box has closed. The keys that follow need it in the field.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), Q(form_->Edit_NumeroCpte), ShortWaitMs);

    // Mend the typed account where the user would: the ninth character.
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Home);
    // Home puts the cursor before the first character and drops any selection; eight steps right
    // put it just before the ninth.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Right);
    }
    // Delete removes the slash and the 0 takes its place, which gives the good account back
    // without retyping the rest.
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Delete);
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_0);
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), QString("300040000112345678901"));
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Return);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("73"));
    // Still the one box from the first run: the mended account computed without a message.
    QCOMPARE(answerer.boxes.size(), 1u);
}

void TestFrmPrincipal::minimizingKeepsTheTexts() {
    Q(form_->Edit_NumeroCpte)->setText("30004");
    Q(form_->Edit_Dorvak)->setText("12");
    Q(form_.get())->showMinimized();
    // The window system may carry out a change of state later, so both changes are waited for
    // before the texts are read.
    DORVAK_TRY_VERIFY(Q(form_.get())->isMinimized());
    Q(form_.get())->showNormal();
    DORVAK_TRY_VERIFY(!Q(form_.get())->isMinimized());
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), QString("30004"));
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("12"));
    // A window restored at another size would break the fixed layout.
    QCOMPARE(Q(form_.get())->size(), QSize(386, 36));
}

DORVAK_QTEST_MAIN(TestFrmPrincipal)
#include "tst_FrmPrincipal.moc"
