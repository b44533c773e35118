/*
 * Drives the main window's compute command as a user would, by a click on the button or Enter in
 * the account field, and checks what comes of it: the key written to Edit_Dorvak, a warning for a
 * wrong length, or an error for text that does not convert. The data slots turn shared case tables
 * into rows, and Run turns a row's Trigger into input on form_, which the base class supplies.
 * Where a message box is expected, a BoxAnswerer has to exist before Run, since the box opens and
 * is answered inside that call; the checks then read what it recorded.
 */
#include "Application.h"
#include "CalculerCleCases.h"
#include "FormatSettings.h"
#include "Frm_Principal.h"
#include "MainWindowTest.h"
#include "QtTestSupport.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>
#include <memory>

// Lets Trigger be a column of test data: addColumn and QFETCH carry values through Qt's meta-type
// system.
Q_DECLARE_METATYPE(Trigger)

class TestCalculerCle : public MainWindowTest {
    Q_OBJECT

private slots:
    // Qt Test runs private slots in the order declared; one ending in _data fills the table for
    // its namesake and is not a test itself.
    void wrongLengthWarns_data();
    void wrongLengthWarns();
    void warningAfterAClickSelectsTheField();
    void goodAccountWritesTheKey_data();
    void goodAccountWritesTheKey();
    void sameKeyAgainChangesNothing();
    void conversionErrorIsShownAndTheWindowGoesOn_data();
    void conversionErrorIsShownAndTheWindowGoesOn();
    void localeChangeAppliesToTheNextComputation();
    void windowTakesNoInputWhileABoxIsOpen_waits50msForNoSecondRun();
    void screenReaderCannotRunTheCommandBehindABox_data();
    void screenReaderCannotRunTheCommandBehindABox();

private:
    void Run(Trigger trigger);
};

// A click leaves the focus on the button, while Enter is preceded by putting it in the account
// field, so the two triggers start the command from different focus states. The key goes to the
// window's handle, not to the field, so that it takes the window system's route.
void TestCalculerCle::Run(Trigger trigger) {
    if (trigger == Trigger::Click) {
        ClickAt(Q(form_->Btn_Calcul));
    } else {
        Q(form_->Edit_NumeroCpte)->setFocus();
        QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Return);
    }
}

void TestCalculerCle::wrongLengthWarns_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<Trigger>("trigger");

    // Two rows per case: the warning must be the same whichever way the command was started.
    for (const WrongLengthCase& c : WrongLengthCases) {
        QTest::addRow("%s, click", c.name) << QString::fromUtf8(c.account) << Trigger::Click;
        QTest::addRow("%s, Enter", c.name) << QString::fromUtf8(c.account) << Trigger::Enter;
    }
}

void TestCalculerCle::wrongLengthWarns() {
    QFETCH(QString, account);
    QFETCH(Trigger, trigger);

    // A good run first, so that the key field holds 73 and a refused run that cleared or changed
    // it would show.
    Q(form_->Edit_NumeroCpte)->setText("300040000112345678901");
    Run(Trigger::Click);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("73"));

    Q(form_->Edit_NumeroCpte)->setText(account);
    BoxAnswerer answerer;
    Run(trigger);
    QCOMPARE(answerer.boxes.size(), 1u);
    const SeenBox& box = answerer.boxes.front();
    QCOMPARE(box.text, ShownWarning());
    QCOMPARE(box.caption, QString::fromStdString(Application->Title()));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QCOMPARE(box.style, 0x30u);

    DORVAK_TRY_VERIFY(Q(form_->Edit_NumeroCpte)->hasFocus());
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("73")); // the earlier key stays
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), account);   // nothing typed is lost
    // Counted again after the focus check, in case a second box opened meanwhile.
    QCOMPARE(answerer.boxes.size(), 1u);
}

// The cursor is put at 1 before both runs. After the click the whole of "123" must be selected;
// after Enter the cursor must still be at 1, which shows that the field was not entered afresh.
void TestCalculerCle::warningAfterAClickSelectsTheField() {
    Q(form_->Edit_NumeroCpte)->setText("123");
    Q(form_->Edit_NumeroCpte)->setCursorPosition(1);
    {
        BoxAnswerer answerer;
        Run(Trigger::Click);
        QCOMPARE(answerer.boxes.size(), 1u);
    }
    // From the button back into the field: the field is entered, so its text is selected.
    DORVAK_TRY_VERIFY(Q(form_->Edit_NumeroCpte)->hasFocus());
    QCOMPARE(Q(form_->Edit_NumeroCpte)->selectedText(), QString("123"));

    // From Enter in the field: the focus never left it, so nothing is selected.
    Q(form_->Edit_NumeroCpte)->setCursorPosition(1);
    {
        BoxAnswerer answerer;
        Run(Trigger::Enter);
        QCOMPARE(answerer.boxes.size(), 1u);
    }
    DORVAK_TRY_VERIFY(Q(form_->Edit_NumeroCpte)->hasFocus());
    QVERIFY(!Q(form_->Edit_NumeroCpte)->hasSelectedText());
    QCOMPARE(Q(form_->Edit_NumeroCpte)->cursorPosition(), 1);
}

void TestCalculerCle::goodAccountWritesTheKey_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Trigger>("trigger");

    // These cases carry their own trigger, so a case gives one row.
    for (const KeyCase& c : KeyCases) {
        QTest::newRow(c.name) << QString::fromUtf8(c.account) << QString::fromUtf8(c.key)
                              << c.trigger;
    }
}

void TestCalculerCle::goodAccountWritesTheKey() {
    QFETCH(QString, account);
    QFETCH(QString, key);
    QFETCH(Trigger, trigger);

    Q(form_->Edit_NumeroCpte)->setText(account);
    // A text that is no key: finding the expected key afterwards proves that this run wrote it.
    Q(form_->Edit_Dorvak)->setText("??");
    // The cast gives both branches one type; pointers to a button and to a line edit have no
    // common type of their own.
    QWidget* const focus = trigger == Trigger::Click ? static_cast<QWidget*>(Q(form_->Btn_Calcul))
                                                     : Q(form_->Edit_NumeroCpte);
    Run(trigger);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), key);
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), account);
    QCOMPARE(QApplication::focusWidget(), focus); // the focus stays where it was
}

void TestCalculerCle::sameKeyAgainChangesNothing() {
    Q(form_->Edit_NumeroCpte)->setText("300040000112345678901");
    Run(Trigger::Click);
    // Setting a line edit's text drops its selection, so the selected "7" of "73" survives the
    // second run only if the field is not written again.
    Q(form_->Edit_Dorvak)->setSelection(0, 1);
    Run(Trigger::Click);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("73"));
    QCOMPARE(Q(form_->Edit_Dorvak)->selectedText(), QString("7"));
}

void TestCalculerCle::conversionErrorIsShownAndTheWindowGoesOn_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");

    // The expected message is built from the group of characters that fails to convert, not from
    // the whole account.
    for (const ConversionCase& c : ConversionCases) {
        QTest::newRow(c.name) << QString::fromUtf8(c.account)
                              << ShownConversionMessage(QString::fromUtf8(c.group));
    }
}

void TestCalculerCle::conversionErrorIsShownAndTheWindowGoesOn() {
    QFETCH(QString, account);
    QFETCH(QString, message);

    // Stands for an earlier result, which a failed conversion must leave alone.
    Q(form_->Edit_Dorvak)->setText("42");
    Q(form_->Edit_NumeroCpte)->setText(account);
    Q(form_->Edit_NumeroCpte)->setFocus();
    BoxAnswerer answerer;
    Run(Trigger::Click);
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(answerer.boxes[0].text, message);
    QCOMPARE(answerer.boxes[0].caption, QString::fromStdString(Application->Title()));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(answerer.boxes[0].buttons, QStringList{"OK"});
    // The message quotes typed characters, which rich text could take for markup.
    QVERIFY(answerer.boxes[0].plainText);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("42"));
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), account);
    // QApplication::focusWidget() is null while no window of the application is active, so
    // activation is checked first.
    DORVAK_TRY_VERIFY(Q(form_.get())->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), Q(form_->Btn_Calcul)); // the command moved no focus

    Q(form_->Edit_NumeroCpte)->setText("300040000112345678901");
    Run(Trigger::Enter);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("73"));
    QCOMPARE(answerer.boxes.size(), 1u);
}

void TestCalculerCle::localeChangeAppliesToTheNextComputation() {
    // A default-constructed QLocale copies the current default, so it is taken before the first
    // change and put back at the end.
    const QLocale original;
    const auto changeLocale = [](const QLocale& locale) {
        QLocale::setDefault(locale);
        // sendEvent is synchronous: whatever reacts to the change has done so before the lambda
        // returns.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
    };

    changeLocale(QLocale(QLocale::French, QLocale::France));
    // The first group is "1,234", read here with a decimal comma; the fraction carries into the
    // key, which is written with the same separator.
    Q(form_->Edit_NumeroCpte)->setText("1,2340055000000000001");
    Run(Trigger::Enter);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("1,872"));

    changeLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    Q(form_->Edit_NumeroCpte)->setText("1.2340055000000000001");
    Run(Trigger::Enter);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("1.872"));

    // With the point as decimal separator the same "1,234" is refused, and the key from the run
    // before stays.
    BoxAnswerer answerer;
    Q(form_->Edit_NumeroCpte)->setText("1,2340055000000000001");
    Run(Trigger::Enter);
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(answerer.boxes[0].text, ShownConversionMessage("1,234"));
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("1.872"));
    changeLocale(original);
}

void TestCalculerCle::windowTakesNoInputWhileABoxIsOpen_waits50msForNoSecondRun() {
    Q(form_->Edit_NumeroCpte)->setText("1");
    // The lambda runs while the warning is open. A click or Return that got through would open a
    // second box, and the 9 would turn the text into "19" or "91".
    BoxAnswerer answerer(QStringLiteral("OK"), [this] {
        ClickAt(Q(form_->Btn_Calcul));
        // As from the keyboard: through the window system, where modality applies.
        QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Return);
        QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_9);
    });
    Run(Trigger::Click);
    QCOMPARE(answerer.boxes.size(), 1u);
    // Gives late events time to arrive, so that a delayed second run would be counted too.
    QTest::qWait(50);
    QCOMPARE(answerer.boxes.size(), 1u); // the command did not run again behind the box
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), QString("1"));
}

void TestCalculerCle::screenReaderCannotRunTheCommandBehindABox_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("focusAfter");

    // A warning sends the focus to the account field after either trigger; a conversion error
    // leaves it where the trigger had put it.
    QTest::newRow("warning after a click") << "1" << Trigger::Click << "Edit_NumeroCpte";
    QTest::newRow("warning after Enter") << "1" << Trigger::Enter << "Edit_NumeroCpte";
    QTest::newRow("error after a click")
        << "30 0a0000112345678901" << Trigger::Click << "Btn_Calcul";
    QTest::newRow("error after Enter")
        << "30 0a0000112345678901" << Trigger::Enter << "Edit_NumeroCpte";
}

// Modality stops the keyboard and the mouse; an accessibility client's actions are stopped by
// the window being disabled while the box is open, as it reports to the client.
void TestCalculerCle::screenReaderCannotRunTheCommandBehindABox() {
    QFETCH(QString, account);
    QFETCH(Trigger, trigger);
    QFETCH(QString, focusAfter);

    Q(form_->Edit_NumeroCpte)->setText(account);
    // Recorded inside the lambda and checked after Run, because a failing QVERIFY in the lambda
    // would return from the lambda alone.
    bool windowDisabled = false;
    bool buttonDisabled = false;
    std::size_t boxesBehind = 0;
    BoxAnswerer answerer(QStringLiteral("OK"), [&] {
        windowDisabled = QAccessible::queryAccessibleInterface(Q(form_.get()))->state().disabled;
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Q(form_->Btn_Calcul));
        buttonDisabled = button->state().disabled;
        // A press is animated: its click comes when the button comes up again. A box that it
        // opens is answered here, since this answerer is busy with the first.
        BoxAnswerer behind;
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        (void)QTest::qWaitFor([&] { return !Q(form_->Btn_Calcul)->isDown(); }, ShortWaitMs);
        boxesBehind = behind.boxes.size();
    });
    Run(trigger);
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(boxesBehind, 0u);
    QVERIFY(windowDisabled);
    QVERIFY(buttonDisabled);

    // The disabling must end with the box, for the window and for its controls.
    for (QWidget* widget :
         {static_cast<QWidget*>(Q(form_.get())), static_cast<QWidget*>(Q(form_->Edit_NumeroCpte)),
          static_cast<QWidget*>(Q(form_->Btn_Calcul)),
          static_cast<QWidget*>(Q(form_->Edit_Dorvak))}) {
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }
    // The next line dereferences the focus widget, which is null until the window is active again.
    DORVAK_TRY_VERIFY(Q(form_.get())->isActiveWindow());
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
}

// The test class is declared in a .cpp file, so the code moc generates for it is included right
// below.
DORVAK_QTEST_MAIN(TestCalculerCle)
#include "tst_CalculerCle.moc"
