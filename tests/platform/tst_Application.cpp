/*
 * Runs the Qt application object and its message boxes for real and compares what they show and
 * return with tables of cases. Boxes block their caller, so a BoxAnswerer is set up before each
 * call that opens one: it closes the box and keeps what was seen for the checks that follow. The
 * title, error text and decimal separator rules are called directly with a given locale or
 * message. The last tests go through the event loop, to show that errors and locale changes reach
 * the application from there.
 */
#include "Application.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "MessageBoxCases.h"
#include "MessageBoxStyle.h"
#include "QtTestSupport.h"
#include "Utils_Dialogs.h"

#include <QFileInfo>
#include <QLocale>
#include <QTest>
#include <stdexcept>

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data runs before the slot it is named after and fills a table; the test is then called once for
// each row.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutablePath_data();
    void titleFromExecutablePath();
    void titleOfThisProgram();

    void showMessageBox_data();
    void showMessageBox();
    void showMessageBoxFlagsAreSixteenBits();
    void messageBoxesUseAProportionalFace();
    void showMessageBoxReturnsTheButtonPressed_data();
    void showMessageBoxReturnsTheButtonPressed();
    void enterPressesTheDefaultButton();

    void errorDisplayText_data();
    void errorDisplayText();
    void errorLeavingAHandlerIsShownAndTheLoopGoesOn();
    void errorCrossingTheEventLoopIsShown();

    void decimalSeparatorOfLocale_data();
    void decimalSeparatorOfLocale();
    void localeChangeReachesTheFormatSettings();
};

// The values streamed into a row must follow the order and the types of the columns declared here.
// The title is the file name up to its first dot, with the first character kept and the rest
// lower-cased: ABC.DEF.EXE gives Abc.
void TestApplication::titleFromExecutablePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");

    QTest::newRow("folder and extensions") << "/opt/x/ABC.DEF.EXE"
                                           << "fr_FR"
                                           << "Abc";
    QTest::newRow("short") << "/usr/bin/x.exe"
                           << "fr_FR"
                           << "x";
    QTest::newRow("installed name") << "/usr/bin/dorvak"
                                    << "fr_FR"
                                    << "dorvak";
    QTest::newRow("first letter kept") << "/usr/bin/dORVAK"
                                       << "fr_FR"
                                       << "dorvak";
    QTest::newRow("dots in folders") << "/home/a.b/CALC"
                                     << "fr_FR"
                                     << "Calc";
    QTest::newRow("no folder") << "MonOutil.v2"
                               << "fr_FR"
                               << "Monoutil";
    QTest::newRow("accents") << "/tmp/ÉCOLE.bin"
                             << "fr_FR"
                             << "École";
    QTest::newRow("locale rules") << "/tmp/KIRMIZI"
                                  << "tr_TR"
                                  << "Kırmızı";
    // The name starts with its first dot, so nothing is left before it.
    QTest::newRow("hidden file") << "/tmp/.dorvak"
                                 << "fr_FR"
                                 << "";
    // Titles stop at 255 characters: of the 300 letters, the first is kept and 254 are
    // lower-cased.
    QTest::newRow("long name") << "/tmp/" + QString(300, u'A') << "fr_FR"
                               << "A" + QString(254, u'a');
}

// QFETCH finds a column by the variable's name and type, so both must match those declared in the
// _data slot.
void TestApplication::titleFromExecutablePath() {
    QFETCH(QString, path);
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QCOMPARE(QtApplication::TitleFromExecutablePath(path, QLocale(locale)), title);
}

void TestApplication::titleOfThisProgram() {
    // The executable is tst_Application: the first letter kept, the rest lower-cased.
    QCOMPARE(QString::fromStdString(Application->Title()), QString("tst_application"));
}

// The texts come from a table of std::string and are converted from UTF-8, so accents survive into
// the Qt columns.
void TestApplication::showMessageBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("shownCaption");
    for (const BoxTextCase& c : BoxTextCases()) {
        QTest::newRow(c.name) << QString::fromStdString(c.text) << QString::fromStdString(c.caption)
                              << QString::fromStdString(c.shownText)
                              << QString::fromStdString(c.shownCaption);
    }
}

void TestApplication::showMessageBox() {
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, shownText);
    QFETCH(QString, shownCaption);

    // Must exist before the box opens: ShowMessageBox returns only once a button has been chosen.
    BoxAnswerer answerer;
    QCOMPARE(ShowMessageBox(text.toStdString(), caption.toStdString(), MB_ICONWARNING), IDOK);
    // QCOMPARE leaves the test when it fails, so front() is not reached on an empty list.
    QCOMPARE(answerer.boxes.size(), 1u);
    const SeenBox& box = answerer.boxes.front();
    QCOMPARE(box.text, shownText);
    QCOMPARE(box.caption, shownCaption);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList{"OK"});
    // 0x30 is MB_ICONWARNING alone; MB_OK is 0 and adds no bit.
    QCOMPARE(box.style, 0x30u);
    QVERIFY(box.applicationModal);
}

// Run once as it is and once where fontconfig's sans-serif is a fixed-pitch face.
void TestApplication::messageBoxesUseAProportionalFace() {
    BoxAnswerer answerer;
    (void)ShowMessageBox(WarningText, "Dorvak", MB_ICONWARNING);
    QCOMPARE(answerer.boxes.size(), 1u);
    QVERIFY2(!answerer.boxes.front().fixedPitchFont, qPrintable(answerer.boxes.front().fontFamily));
}

void TestApplication::showMessageBoxFlagsAreSixteenBits() {
    BoxAnswerer answerer;
    // Bit 15 set: widened without sign extension, so nothing above bit 15 reaches the box.
    (void)ShowMessageBox("a", "b", 0x8030);
    QCOMPARE(answerer.boxes.size(), 1u);
    // With sign extension the style would read 0xFFFF8030.
    QCOMPARE(answerer.boxes[0].style, 0x8030u);
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
}

// The table gives flags, answer and icon; the labels and the set of buttons expected are worked
// out here from the flags. The flags travel as int in the column and are cut back to 16 bits at
// the call.
void TestApplication::showMessageBoxReturnsTheButtonPressed_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");

    // The French buttons of Qt's boxes, by the identifier each returns.
    const auto label = [](int id) {
        // The default stands for IDCONTINUE, the one identifier used below that has no case of its
        // own. The ampersands mark the keyboard shortcut and are part of the label compared.
        switch (id) {
        case IDOK:
            return QString("OK");
        case IDCANCEL:
            return QString("Annuler");
        case IDABORT:
            return QString("&Abandonner");
        case IDRETRY:
            return QString("&Réessayer");
        case IDIGNORE:
            return QString("&Ignorer");
        case IDYES:
            return QString("&Oui");
        case IDNO:
            return QString("&Non");
        case IDTRYAGAIN:
            return QString("&Recommencer");
        default:
            return QString("&Continuer");
        }
    };
    // Only the bits under MB_TYPEMASK choose the buttons, so an icon or a default-button flag in
    // the same value changes nothing here. MB_OK falls to the default.
    const auto buttons = [&label](std::uint32_t flags) {
        switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return QStringList{label(IDOK), label(IDCANCEL)};
        case MB_ABORTRETRYIGNORE:
            return QStringList{label(IDABORT), label(IDRETRY), label(IDIGNORE)};
        case MB_YESNOCANCEL:
            return QStringList{label(IDYES), label(IDNO), label(IDCANCEL)};
        case MB_YESNO:
            return QStringList{label(IDYES), label(IDNO)};
        case MB_RETRYCANCEL:
            return QStringList{label(IDRETRY), label(IDCANCEL)};
        case MB_CANCELTRYCONTINUE:
            return QStringList{label(IDCANCEL), label(IDTRYAGAIN), label(IDCONTINUE)};
        default:
            return QStringList{label(IDOK)};
        }
    };
    // Turned into int because the column holds plain integers, which compare and print without
    // registering a type.
    const auto icon = [](BoxIcon kind) {
        switch (kind) {
        case BoxIcon::Error:
            return int(QMessageBox::Critical);
        case BoxIcon::Question:
            return int(QMessageBox::Question);
        case BoxIcon::Warning:
            return int(QMessageBox::Warning);
        case BoxIcon::Information:
            return int(QMessageBox::Information);
        default:
            return int(QMessageBox::NoIcon);
        }
    };
    for (const BoxButtonsCase& c : BoxButtonsCases) {
        QTest::newRow(c.name) << int(c.flags) << label(c.answer) << c.answer << buttons(c.flags)
                              << icon(c.icon);
    }
}

void TestApplication::showMessageBoxReturnsTheButtonPressed() {
    QFETCH(int, flags);
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);

    // The answer is the label of the button to press, so the result checks the way from a Qt
    // button back to its identifier.
    BoxAnswerer answerer(answer);
    QCOMPARE(ShowMessageBox("Question", "Titre", static_cast<std::uint16_t>(flags)), result);
    QCOMPARE(answerer.boxes.size(), 1u);
    QStringList seen = answerer.boxes.front().buttons;
    // Qt lays out the buttons of a box in the order of the platform's style, so the two lists are
    // sorted and only their contents are compared.
    seen.sort();
    buttons.sort();
    QCOMPARE(seen, buttons);
    QCOMPARE(int(answerer.boxes.front().icon), icon);
}

// Enter on a box just opened presses its default button, by the flag that names it.
void TestApplication::enterPressesTheDefaultButton() {
    // A new answerer for each case starts with an empty list, which is why one box is expected
    // every time round.
    for (const BoxDefaultCase& c : BoxDefaultCases) {
        // The key goes to the active modal widget, the box itself, without naming a button: only
        // the button the flags made the default can give the expected answer.
        BoxAnswerer answerer(
            QString(), [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
        QCOMPARE(ShowMessageBox("Question", "Titre", static_cast<std::uint16_t>(c.flags)),
                 c.answer);
        QCOMPARE(answerer.boxes.size(), 1u);
    }
}

// The rule compares the last character with the full stop, code 0x2E: anything above it gets a
// stop added. The slash is 0x2F and gets one, the hyphen is 0x2D and does not, nor does a text
// already ending in a stop. An empty message has no last character and stays empty.
void TestApplication::errorDisplayText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "correcte"
                            << "correcte.";
    QTest::newRow("full stop") << "fin."
                               << "fin.";
    QTest::newRow("slash, just above the stop") << "a/"
                                                << "a/.";
    QTest::newRow("hyphen, just below") << "a-"
                                        << "a-";
    QTest::newRow("space") << "a "
                           << "a ";
    QTest::newRow("exclamation") << "a!"
                                 << "a!";
    QTest::newRow("parenthesis") << "(a)"
                                 << "(a)";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("accent") << "clé"
                            << "clé.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::errorDisplayText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QtApplication::ErrorDisplayText(message), shown);
}

void TestApplication::errorLeavingAHandlerIsShownAndTheLoopGoesOn() {
    BoxAnswerer answerer;
    // Dispatch runs the handler, shows what it throws in a box and returns false instead of
    // letting the exception out.
    const bool ok = Application->Dispatch([] { throw EConvertError(ConversionMessage("1 2")); });
    QVERIFY(!ok);
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(answerer.boxes[0].text, ShownConversionMessage("1 2"));
    QCOMPARE(answerer.boxes[0].caption, QString::fromStdString(Application->Title()));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(answerer.boxes[0].style, MB_OK | MB_ICONERROR);
    // A handler that throws nothing gives true, so the earlier error left no trace in the
    // application.
    QVERIFY(Application->Dispatch([] {}));
}

// Here the exception is thrown from a timer, with no Dispatch around it in the test, and must be
// caught before it leaves the event loop. The second timer shows that events are still delivered
// afterwards; it holds a reference to a local, so the test waits for it before returning.
void TestApplication::errorCrossingTheEventLoopIsShown() {
    BoxAnswerer answerer;
    bool after = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("panne"); });
    QTimer::singleShot(20, [&] { after = true; });
    QVERIFY(answerer.WaitFor(1));
    DORVAK_TRY_VERIFY(after);
    // The display rule applies on this path too: panne ends in a letter and gets its stop.
    QCOMPARE(answerer.boxes[0].text, QString("panne."));
}

void TestApplication::decimalSeparatorOfLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");

    QTest::newRow("French") << "fr_FR" << ',';
    QTest::newRow("Belgian French") << "fr_BE" << ',';
    QTest::newRow("English") << "en_US" << '.';
    QTest::newRow("German") << "de_DE" << ',';
    QTest::newRow("C") << "C" << '.';
    // This locale's separator takes more than one byte in UTF-8 and cannot fit in a char, so the
    // full stop replaces it.
    QTest::newRow("Arabic, not a single byte") << "ar_EG" << '.';
}

void TestApplication::decimalSeparatorOfLocale() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    QCOMPARE(QtApplication::DecimalSeparatorOf(QLocale(locale)), separator);
}

void TestApplication::localeChangeReachesTheFormatSettings() {
    // A QLocale built without arguments copies the current default, so it must be taken before the
    // first setDefault for the last line to restore it.
    const QLocale original;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers before it returns, so the separator can be checked at once and the event
    // can live on the stack.
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(DecimalSeparator(), ',');
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A posted event waits in the queue, which owns and deletes it, hence the new; the check then
    // has to run the event loop until the separator changes.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QTRY_COMPARE_WITH_TIMEOUT(DecimalSeparator(), '.', ShortWaitMs);
    QLocale::setDefault(original);
}

// The .moc include after it is needed because the class with Q_OBJECT is defined in a .cpp file:
// without it the meta-object code is not built in and linking fails.
DORVAK_QTEST_MAIN(TestApplication)
#include "tst_Application.moc"
