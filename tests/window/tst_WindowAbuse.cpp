// The window under what users paste, type and hold down: it answers every time, keeps what
// was typed, and goes on working.
#include "Application.h"
#include "CalculerCleCases.h"
#include "FormatSettings.h"
#include "Frm_Principal.h"
#include "MainWindowTest.h"
#include "QtTestSupport.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <memory>

// Drives the form through its account field and button with oversized, malformed and rapidly
// repeated input. Each test puts text in the field, triggers the calculation by Return or a click,
// then compares the boxes gathered by a BoxAnswerer, the account text and the result field. A
// BoxAnswerer is created before the input that raises boxes, so that it is there when the first
// one opens. Tests of refused input end with CheckStillComputes, which overwrites both fields and
// so has to follow the checks on what was kept.
class TestWindowAbuse : public MainWindowTest {
    Q_OBJECT

private slots:
    void millionCharacterPasteIsKeptAndRefused();
    // Qt Test pairs a "_data" slot with the slot of the same name and runs that one once per row.
    void oddTextsAreAnsweredAndKept_data();
    void oddTextsAreAnsweredAndKept();
    void enterHeldDownOnAGoodAccount();
    void enterHeldDownOnBadAccounts_data();
    void enterHeldDownOnBadAccounts();
    void warningAndErrorBoxesInARow();

private:
    // Kept out of the slots section, because Qt Test would run a private slot without arguments as
    // a test of its own.
    void HoldEnter(int keyDowns);
    void CheckStillComputes();
};

// Key-downs as the keyboard repeats them while Enter is held.
void TestWindowAbuse::HoldEnter(int keyDowns) {
    for (int i = 0; i < keyDowns; ++i) {
        // The last argument marks auto-repeat: false for the first press, true for the following
        // ones, with no release in between.
        QKeyEvent keyDown(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", i > 0);
        // sendEvent delivers synchronously, so each press has been handled before the next is
        // built, and the event can live on the stack.
        QCoreApplication::sendEvent(Q(form_->Edit_NumeroCpte), &keyDown);
    }
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(Q(form_->Edit_NumeroCpte), &keyUp);
}

void TestWindowAbuse::CheckStillComputes() {
    Q(form_->Edit_NumeroCpte)->setText("300040000112345678901");
    ClickAt(Q(form_->Btn_Calcul));
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("73"));
}

void TestWindowAbuse::millionCharacterPasteIsKeptAndRefused() {
    // Far above the 32767 characters a QLineEdit accepts by default, so the size check below would
    // catch a truncated paste.
    QString pasted(1'000'000, u'7');
    pasted[500'000] = u'é';
    QGuiApplication::clipboard()->setText(pasted);
    // Sent to the window rather than to the field, so the paste arrives only if the field has the
    // keyboard focus.
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text().size(), pasted.size());

    BoxAnswerer answerer;
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Return);
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(answerer.boxes[0].text, ShownWarning());
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), pasted); // every character is still there
    CheckStillComputes();
}

// Both rows added by hand are 21 characters long. The NUL literal is split because "\0" followed
// by more zeros would be read as one longer octal escape, and its size is passed because the
// conversion would otherwise stop at the NUL. The expected messages quote the first five
// characters, with the lone surrogate shown as "?".
void TestWindowAbuse::oddTextsAreAnsweredAndKept_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");

    const auto error = [](const QString& group) { return ShownConversionMessage(group); };
    // A null group means the case expects the warning; otherwise the conversion message must name
    // that group.
    for (const OddTextCase& c : OddTextCases) {
        QTest::newRow(c.name) << QString::fromUtf8(c.account)
                              << (c.group != nullptr ? error(QString::fromUtf8(c.group))
                                                     : ShownWarning());
    }
    // What only Qt's field holds: a NUL, shown as its symbol, and a lone surrogate.
    QTest::newRow("embedded NUL") << QString::fromUtf16(u"3000\0"
                                                        "0000112345678901",
                                                        21)
                                  << error("3000␀");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QString(20, u'1') << error("?1111");
}

void TestWindowAbuse::oddTextsAreAnsweredAndKept() {
    QFETCH(QString, account);
    QFETCH(QString, message);

    // A planted result: finding "42" afterwards shows that the refused account neither cleared nor
    // replaced it.
    Q(form_->Edit_Dorvak)->setText("42");
    Q(form_->Edit_NumeroCpte)->setText(account);
    BoxAnswerer answerer;
    QTest::keyClick(Q(form_.get())->windowHandle(), Qt::Key_Return);
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(answerer.boxes[0].text, message);
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), account);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("42"));
    CheckStillComputes();
}

void TestWindowAbuse::enterHeldDownOnAGoodAccount() {
    Q(form_->Edit_NumeroCpte)->setText("20041010050500013M026");
    BoxAnswerer answerer;
    HoldEnter(1000);
    // Compared as text, so the leading zero counts.
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("06"));
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), QString("20041010050500013M026"));
    QVERIFY(answerer.boxes.empty());
}

void TestWindowAbuse::enterHeldDownOnBadAccounts_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("warning");

    QTest::newRow("wrong length") << "3000400001" << true;
    // 21 characters, the same length as the accepted accounts, so the slash is what gets refused;
    // the row above has only 10.
    QTest::newRow("not a number") << "30004000/112345678901" << false;
}

void TestWindowAbuse::enterHeldDownOnBadAccounts() {
    QFETCH(QString, account);
    QFETCH(bool, warning);

    Q(form_->Edit_NumeroCpte)->setText(account);
    Q(form_->Edit_Dorvak)->setText("42");
    BoxAnswerer answerer;
    HoldEnter(1000);
    QCOMPARE(answerer.boxes.size(), 1000u);
    QCOMPARE(answerer.boxes.size(), 1000u); // one answer for every key-down, none lost
    for (const SeenBox& box : answerer.boxes) {
        QCOMPARE(box.icon, warning ? QMessageBox::Warning : QMessageBox::Critical);
    }
    QCOMPARE(Q(form_->Edit_NumeroCpte)->text(), account);
    QCOMPARE(Q(form_->Edit_Dorvak)->text(), QString("42"));
    CheckStillComputes();
}

void TestWindowAbuse::warningAndErrorBoxesInARow() {
    BoxAnswerer answerer;
    for (int round = 0; round < 200; ++round) {
        // Even rounds give a one-character account, for the warning; odd rounds give 21 characters
        // with a space and a letter in the first five, for the error. The icon check below relies
        // on this alternation, box i coming from round i.
        Q(form_->Edit_NumeroCpte)->setText(round % 2 == 0 ? "1" : "30 0a0000112345678901");
        ClickAt(Q(form_->Btn_Calcul));
    }
    QCOMPARE(answerer.boxes.size(), 200u);
    for (std::size_t i = 0; i < answerer.boxes.size(); ++i) {
        QCOMPARE(answerer.boxes[i].icon, i % 2 == 0 ? QMessageBox::Warning : QMessageBox::Critical);
    }
    // Activation changes through window events, so it may return to the form only some time after
    // the last box closes.
    DORVAK_TRY_VERIFY(Q(form_.get())->isActiveWindow());
    CheckStillComputes();
}

DORVAK_QTEST_MAIN(TestWindowAbuse)
#include "tst_WindowAbuse.moc"
