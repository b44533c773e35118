// Where the window opens: its designed position, moved just enough to show whole in the
// available area of the screen it is on. The test's environment gives the screens, and the
// area that the window must keep to in DORVAK_EXPECT_AREA ("x,y,width,height").
#include "Forms.h"
#include "Frm_Principal.h"
#include "QtTestSupport.h"

#include <QScreen>
#include <QTest>

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void showsWholeInTheAvailableAreaOfItsScreen();
};

void TestPlacement::showsWholeInTheAvailableAreaOfItsScreen() {
    const QStringList numbers = qEnvironmentVariable("DORVAK_EXPECT_AREA").split(QLatin1Char(','));
    QCOMPARE(numbers.size(), 4);
    const QRect area(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(),
                     numbers[3].toInt());

    TFrmPrincipal form;
    QWidget* const window = Q(&form);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, ShortWaitMs));
    QCOMPARE(window->screen()->availableGeometry(), area);
    const QRect designed(QPoint(445, 280), window->frameGeometry().size());
    QVERIFY2(!area.contains(designed), "the test's area must be one the window does not fit");
    // The window settles once the events of its showing have run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(window->frameGeometry().topLeft(), NativeForm::FitOnScreen(designed, area));
    QVERIFY(area.contains(window->frameGeometry()));
}

DORVAK_QTEST_MAIN(TestPlacement)

#include "tst_Placement.moc"
