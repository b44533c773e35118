#pragma once

#include "Application.h"
#include "FrenchTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

/// The conversion error as the error display shows it, with its full stop.
inline QString ShownConversionMessage(const QString& group) {
    return QString::fromStdString(ConversionMessage(group.toStdString())) + QLatin1Char('.');
}

/// The wrong-length warning as the message box shows it.
inline QString ShownWarning() {
    return QString::fromUtf8(WarningText);
}

/// Types text as from the keyboard, into whatever has the focus in the window.
inline void TypeText(QWidget* window, const QString& text) {
    for (const QChar c : text) {
        // Qt's key codes for printable ASCII are the upper-case character codes.
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, window->windowHandle(), key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window->windowHandle(), key, QString(c),
                            Qt::NoModifier);
    }
}

/// What a user saw in a message box before answering it.
struct SeenBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    std::uint32_t style = 0;
    bool applicationModal = false;
    bool plainText = false;
};

/// A mouse click as the window system delivers it: through the widget's window, where modal
/// boxes block it, and with the focus moving as a real click moves it.
inline void ClickAt(QWidget* widget) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
}

/// Answers the modal message boxes that open while it lives, as a user would: it reads each
/// one, lets `whileOpen` try the windows behind it, then clicks the button named `answer`.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QString answer = QStringLiteral("OK"),
                         std::function<void()> whileOpen = {})
        : answer_(std::move(answer)), whileOpen_(std::move(whileOpen)) {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    std::vector<SeenBox> boxes;

    /// Waits until `count` boxes have been answered; false after the timeout.
    bool WaitFor(std::size_t count, int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return boxes.size() >= count; }, timeoutMs);
    }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box == handled_) {
            return;
        }
        handled_ = box;
        SeenBox seen;
        seen.text = box->text();
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        seen.style = box->property("messageBoxStyle").value<std::uint32_t>();
        seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
        seen.plainText = box->textFormat() == Qt::PlainText;
        if (whileOpen_) {
            whileOpen_();
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer_) {
                ClickAt(button);
                break;
            }
        }
        boxes.push_back(seen);
    }

    QString answer_;
    std::function<void()> whileOpen_;
    QTimer timer_;
    QPointer<QMessageBox> handled_;
};

/// A Qt Test main whose application is the program's own application object.
#define DORVAK_QTEST_MAIN(TestClass)                                                               \
    int main(int argc, char* argv[]) {                                                             \
        TApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
