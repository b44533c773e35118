/*
 * Runs the whole program in process through RunApplication, each time with a callback that sets
 * the run up, and checks the exit code and what the user would see. In the first two tests the
 * callback creates the main form and queues a zero timer, which fires once the event loop runs,
 * inspects the window and closes it so that the run can end. The last test throws from the
 * callback instead and examines the message box that results. Results leave the callbacks through
 * locals captured by reference, so they are checked after RunApplication returns.
 */
#include "Application.h"
#include "Frm_Principal.h"
#include "QtTestSupport.h"
#include "Startup.h"

#include <QDir>
#include <QDirIterator>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

char programName[] = "dorvak";
// The closing null follows the argv convention and is not counted: callers pass 1.
char* arguments[] = {programName, nullptr};

// Every file below a folder, to show that a run wrote nothing there.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    // Hidden is needed for dot files, which would otherwise go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    return files;
}

TEST(Program, ClosingTheMainWindowEndsWithExitCodeZeroAndWritesNothing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());

    bool shown = false;
    QString title;
    // Held outside the callback so that the guard lasts through the event loop, until the reset
    // after the run.
    std::unique_ptr<UnexpectedBoxGuard> guard;
    const int exitCode = RunApplication(1, arguments, [&] {
        guard = std::make_unique<UnexpectedBoxGuard>(
            [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
        Application->CreateForm(FrmPrincipal);
        title = QString::fromStdString(Application->Title());
        QTimer::singleShot(0, [&] {
            shown = Q(FrmPrincipal)->isVisible();
            Q(FrmPrincipal->Edit_NumeroCpte)->setText("300040000112345678901");
            ClickAt(Q(FrmPrincipal->Btn_Calcul));
            Q(FrmPrincipal)->close();
        });
    });
    guard.reset();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title.toStdString(), "program_tests"); // from the executable file, not argv[0]
    EXPECT_EQ(FilesBelow(home.path()).join('\n').toStdString(), "");
}

// The program takes no arguments, Qt's own included: they change neither the layout's
// direction, nor the window's title, nor its style.
TEST(Program, QtsOwnOptionsChangeNothing) {
    std::vector<std::string> words = {"dorvak",          "-reverse",      "-stylesheet",
                                      "/nulle/part.qss", "-qwindowtitle", "Autre titre",
                                      "-style",          "windows"};
    // These point into the strings of words, which must stay unchanged while options is in use.
    std::vector<char*> options;
    for (std::string& word : words) {
        options.push_back(word.data());
    }
    options.push_back(nullptr);
    // Starts at the opposite of the expected value, as styleSheet does with "?", so a timer that
    // never fired fails the test.
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QString title;
    QString styleSheet = QStringLiteral("?");
    QString style;
    const int exitCode = RunApplication(static_cast<int>(words.size()), options.data(), [&] {
        Application->CreateForm(FrmPrincipal);
        QTimer::singleShot(0, [&] {
            direction = Q(FrmPrincipal)->layoutDirection();
            title = Q(FrmPrincipal)->windowTitle();
            styleSheet = qApp->styleSheet();
            style = QApplication::style()->name();
            Q(FrmPrincipal)->close();
        });
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(direction, Qt::LeftToRight);
    EXPECT_EQ(title.toStdString(), "Calcul des clés RIB");
    EXPECT_EQ(styleSheet.toStdString(), "");
    EXPECT_NE(style.toStdString(), "windows");
}

TEST(Program, StartUpFailureShowsTheApplicationErrorAndEndsWithExitCodeOne) {
    std::vector<SeenBox> seen;
    std::unique_ptr<BoxAnswerer> answerer;
    const int exitCode = RunApplication(1, arguments, [&] {
        answerer = std::make_unique<BoxAnswerer>();
        throw std::runtime_error("ressource TFRMPRINCIPAL introuvable");
    });
    ASSERT_TRUE(answerer != nullptr);
    // Copied first, because the reset destroys the answerer and its list.
    seen = answerer->boxes;
    answerer.reset();
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption.toStdString(), "Erreur d'application");
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    const std::string text = seen[0].text.toStdString();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Exception std::runtime_error dans le module dorvak dans ", 0), 0u)
        << text;
    // The thrown text has no final full stop; the box is expected to add one.
    EXPECT_NE(text.find(".\nressource TFRMPRINCIPAL introuvable.\n"), std::string::npos) << text;
}

} // namespace
