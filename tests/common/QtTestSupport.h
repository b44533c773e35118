#pragma once

#include "FrenchTexts.h"
#include "QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

/// How long a check waits for what events already on their way bring about (a focus, an
/// activation, a box, a window shown): it ends as soon as they come, so the wait is only for
/// a busy machine; a broken expectation fails after that one wait, where QTRY_VERIFY would
/// wait Qt's default five seconds, then twice more.
inline constexpr int ShortWaitMs = 5000;

/// Verifies that `condition` comes true within ShortWaitMs, and fails after that one wait.
#define DORVAK_TRY_VERIFY(condition)                                                               \
    QVERIFY2(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, ShortWaitMs),           \
             #condition " did not come true")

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
    QString fontFamily;
    bool fixedPitchFont = false;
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
        ++LiveAnswerers();
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    ~BoxAnswerer() { --LiveAnswerers(); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<SeenBox> boxes;

    /// How many answerers are waiting for boxes: while there is none, a box is unexpected.
    static int& LiveAnswerers() {
        static int live = 0;
        return live;
    }

    /// Waits until `count` boxes have been answered, for a box that an event still to come
    /// opens; false after the timeout. A box that the call under test opens itself is
    /// answered before the call returns: check `boxes` at once instead.
    bool WaitFor(std::size_t count, int timeoutMs = ShortWaitMs) {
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
        const QFontInfo font(box->font());
        seen.fontFamily = font.family();
        seen.fixedPitchFont = font.fixedPitch();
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

/// Fails the running test the moment a modal window opens that no BoxAnswerer is there to
/// answer, naming its text, and closes it, so that the test goes on instead of waiting.
class UnexpectedBoxGuard : public QObject {
public:
    using Failure = std::function<void(const QString& message)>;

    explicit UnexpectedBoxGuard(Failure fail) : fail_(std::move(fail)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~UnexpectedBoxGuard() override {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeEventFilter(this);
        }
    }
    UnexpectedBoxGuard(const UnexpectedBoxGuard&) = delete;
    UnexpectedBoxGuard& operator=(const UnexpectedBoxGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr && dialog->isModal() &&
            BoxAnswerer::LiveAnswerers() == 0) {
            const auto* box = qobject_cast<QMessageBox*>(dialog);
            fail_("unexpected modal box: \"" +
                  (box != nullptr ? box->text() : dialog->windowTitle()) + "\"");
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Failure fail_;
};

/// A Qt Test main whose application is the program's own application object.
#define DORVAK_QTEST_MAIN(TestClass)                                                               \
    int main(int argc, char* argv[]) {                                                             \
        TApplication application(argc, argv);                                                      \
        UnexpectedBoxGuard guard([](const QString& message) {                                      \
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);                                 \
        });                                                                                        \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
