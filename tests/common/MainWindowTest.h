#pragma once

#include "FormatSettings.h"
#include "Frm_Principal.h"
#include "QtTestSupport.h"

#include <QObject>
#include <QTest>
#include <memory>

/// Base of the window's Qt Tests: each test function gets a fresh main window, shown and
/// active, with the focus where the window puts it, and "," as the decimal separator.
class MainWindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TFrmPrincipal> form_;

private slots:
    void init() {
        SetDecimalSeparator(',');
        form_ = std::make_unique<TFrmPrincipal>();
        FrmPrincipal = form_.get();
        Q(form_.get())->show();
        QVERIFY(QTest::qWaitForWindowActive(Q(form_.get()), ShortWaitMs));
    }

    void cleanup() {
        FrmPrincipal = nullptr;
        form_.reset();
    }
};
