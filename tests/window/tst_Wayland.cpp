// The window on a Wayland desktop, natively: exposed at its designed client size, with the
// application id that names its desktop entry, by which docks and window switchers find its
// icon. (Keyboard tests stay on the offscreen platform: Qt's Wayland client needs a seat for
// synthesized keys.)
#include "Frm_Principal.h"
#include "QtTestSupport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void windowShowsWithTheDesktopEntrysId();
};

void TestWayland::windowShowsWithTheDesktopEntrysId() {
    QCOMPARE(QGuiApplication::platformName(), QString("wayland"));
    QCOMPARE(QGuiApplication::desktopFileName() + ".desktop",
             QFileInfo(QStringLiteral(DESKTOP_ENTRY)).fileName());

    TFrmPrincipal form;
    QWidget* const window = Q(&form);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, 5000)); // the compositor's first frame
    QCOMPARE(window->size(), QSize(386, 36));
    QVERIFY(window->isVisible());
}

DORVAK_QTEST_MAIN(TestWayland)

#include "tst_Wayland.moc"
