/*
 * Drives the timer page through the main window: the fixed Timer tab, handing tree nodes to the
 * timer by Select, Return, keypad Enter and double click, and what closing does to a running or
 * unsaved period, to the exit question and to the automatic backup. MainWindowWithProjects
 * installs a ManualClock for the fixture's lifetime and seeds one client, project and sub-project
 * through a separate TdmData before the window opens on its own `data`; tests move the clock
 * forward to give periods a length. Answers are queued on the ScriptedPrompter before the call
 * that asks. The close guard is reached through close() and through Ctrl+X and Ctrl+Q.
 */
#include "core/settings/inifile.h"
#include "core/types/clock.h"
#include "gui/app/mainform.h"
#include "gui/common/zullabel.h"
#include "gui/timer/timercontrol.h"
#include "gui/tree/projecttreeview.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

// A program folder holding one client with one project and one sub-project, and the ini text given.
class MainWindowWithProjects : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the rows and the window exist, so both see the fixed time.
        clock.set(datetime::encode(2024, 3, 5, 9, 0));
        QDir().mkpath(program.file(QStringLiteral("Data")));
        TdmData seed;
        seed.DataModuleCreate(program.file(QStringLiteral("Data")));
        client = rows::addClient(seed, QStringLiteral("Acme"));
        project = rows::addProject(seed, client, QStringLiteral("Website"), {}, 1, Currency::fromCents(5000));
        subProject = rows::addProject(seed, client, QStringLiteral("Design"), project, 2);
    }

    // An empty argument writes no ini file, so the window starts on its defaults.
    std::unique_ptr<TMainForm> open(const QByteArray& ini = {}) {
        if (!ini.isEmpty())
            writeFile(program.file(QStringLiteral("horalyn.ini")), ini);
        auto window = std::make_unique<TMainForm>(program.path(), data);
        window->show();
        return window;
    }

    // Selects a node and starts the timer on it; asserts, so it is called under ASSERT_NO_FATAL_FAILURE.
    void selectAndStart(TMainForm& window, const QString& key) {
        ASSERT_TRUE(window.ProjectTree->selectKey(key));
        window.ProjectTree->SelectAction->trigger();
        window.TimerPage()->StartAction->trigger();
        // Asserts, so a test calling this under ASSERT_NO_FATAL_FAILURE stops here if the timer
        // did not start.
        ASSERT_TRUE(window.TimerPage()->isRunning());
    }

    ManualClock clock;
    // Declared after the clock it takes by reference: it is installed once the clock exists and
    // removed before the clock is destroyed.
    ScopedClock installedClock{clock};
    TempFolder program;
    ScriptedPrompter prompter;
    // Declared after the program folder, so its tables close before the folder is removed.
    TdmData data;
    QString client, project, subProject;
};

} // namespace

TEST_F(MainWindowWithProjects, TimerIsTheFirstTabAndCannotBeClosed) {
    auto window = open();
    ASSERT_NE(window->TimerPage(), nullptr);
    EXPECT_EQ(window->PageControl->tabText(0), QStringLiteral("Timer"));
    EXPECT_EQ(window->TimerPage()->TableName, QStringLiteral("Timesheet"));
    // Opening the Timer page again adds no second tab, and the caption panel's close button does
    // not remove it.
    window->OpenPage(QStringLiteral("Timer"));
    EXPECT_EQ(window->PageControl->count(), 1);
    window->CaptionPanelButtonClick();
    EXPECT_EQ(window->PageControl->count(), 1);
}

TEST_F(MainWindowWithProjects, SelectHandsProjectNodesToTheTimer) {
    auto window = open();
    TTimerControl& timer = *window->TimerPage();

    ASSERT_TRUE(window->ProjectTree->selectKey(client));
    window->ProjectTree->SelectAction->trigger();
    // A client node leaves the timer without a project, so Start stays disabled.
    EXPECT_EQ(timer.ProjectObject, nullptr); // a client node does nothing
    EXPECT_FALSE(timer.StartAction->isEnabled());

    ASSERT_TRUE(window->ProjectTree->selectKey(subProject));
    window->ProjectTree->SelectAction->trigger();
    ASSERT_NE(timer.ProjectObject, nullptr);
    EXPECT_EQ(timer.ProjectObject->KeyValue, subProject);
    EXPECT_EQ(timer.ProjectNameLabel->text(), QStringLiteral("Design"));
    EXPECT_EQ(timer.ClientNameLabel->text(), QStringLiteral("Acme"));
    EXPECT_TRUE(timer.StartAction->isEnabled());
}

TEST_F(MainWindowWithProjects, SelectWhileRunningWarnsAndKeepsTheProject) {
    auto window = open();
    ASSERT_NO_FATAL_FAILURE(selectAndStart(*window, project));
    ASSERT_TRUE(window->ProjectTree->selectKey(subProject));
    window->ProjectTree->SelectAction->trigger();
    // One warning, and the running project is kept.
    EXPECT_EQ(prompter.warnings,
              QStringList{QStringLiteral("Project Timer currently active, cannot select.")});
    EXPECT_EQ(window->TimerPage()->ProjectObject->KeyValue, project);
    EXPECT_TRUE(window->TimerPage()->isRunning());
}

TEST_F(MainWindowWithProjects, ClosingStopsARunningTimerAndWritesItsRow) {
    auto window = open("[TIMER]\nConfirm Exit=1\n");
    ASSERT_NO_FATAL_FAILURE(selectAndStart(*window, project));
    clock.advanceMinutes(90);

    // The stop happens before the question, so refusing the close still leaves the period stopped
    // with its row written.
    prompter.answer(Prompter::Answer::No); // "Do you wish to quit the program?"
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->TimerPage()->isRunning()); // stays stopped, its row stays written
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 1);

    prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(window->close());
    // Yes closes the window without writing a second row.
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 1);
}

// A stopped period whose row could not be written (the tables went away): the close asks to save
// it again or to discard it, and goes ahead only once one of them is done.
TEST_F(MainWindowWithProjects, ClosingWithAnUnsavedPeriodSavesOrDiscardsItFirst) {
    using A = Prompter::Answer;
    // The answers are queued in order: the first question offers to save, and after No a second
    // one offers to discard. tablesBack tells whether the tables are attached again before the
    // close; closes and rows are the expected outcomes.
    struct Case {
        const char* what;
        std::vector<A> answers;
        bool tablesBack;
        bool closes;
        int rows;
    };
    const Case cases[] = {
        {"question closed", {A::Closed}, true, false, 0},
        {"neither saved nor discarded", {A::No, A::No}, true, false, 0},
        {"saving fails again", {A::Yes}, false, false, 0},
        {"saved", {A::Yes}, true, true, 1},
        {"discarded", {A::No, A::Yes}, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = open();
        // `data` is shared by every case, so the row a previous case saved is removed first.
        data.MainDB.db().exec("DELETE FROM TIMESHEET");
        ASSERT_NO_FATAL_FAILURE(selectAndStart(*window, project));
        clock.advanceMinutes(30);
        // Detached before the stop, so the row cannot be written and the period is left Unsaved.
        data.MainDB.detachTables();
        window->TimerPage()->HandleAction(window->TimerPage()->StopAction);
        ASSERT_EQ(window->TimerPage()->timer().state(), TimerState::Unsaved);
        // Clears what the failed save raised, so the counts below cover only the close.
        prompter.errors.clear();
        prompter.questions.clear();
        if (c.tablesBack)
            data.MainDB.attachTables();
        for (A answer : c.answers)
            prompter.answer(answer);
        EXPECT_EQ(window->close(), c.closes);
        // One question for each queued answer, so none is left over for a later call.
        EXPECT_EQ(prompter.questions.size(), static_cast<qsizetype>(c.answers.size()));
        // A refused close leaves the period unsaved; the tables are attached and the period
        // discarded with No then Yes, so the window can close.
        if (!c.closes) {
            EXPECT_EQ(window->TimerPage()->timer().state(), TimerState::Unsaved);
            data.MainDB.attachTables();
            prompter.answer(A::No);
            prompter.answer(A::Yes);
            EXPECT_TRUE(window->close()); // discarded, so the next case starts afresh
        }
        // The window is destroyed and the rows are counted through a fresh data module, so what
        // reached the files is checked.
        window.reset();
        TdmData written;
        written.DataModuleCreate(program.file(QStringLiteral("Data")));
        EXPECT_EQ(rows::count(written, QStringLiteral("Timesheet")), c.rows);
    }
}

TEST_F(MainWindowWithProjects, WithoutAutoStopOnExitARunningTimerRefusesTheClose) {
    auto window = open("[TIMER]\nAuto Stop On Exit=0\nConfirm Exit=1\nAuto Backup=1\n");
    ASSERT_NO_FATAL_FAILURE(selectAndStart(*window, project));

    // A running timer refuses the close before any exit question or backup, and no row is written.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompter.warnings,
              QStringList{QStringLiteral("The project timer is still active, cannot quit.")});
    EXPECT_TRUE(prompter.questions.isEmpty()); // no exit question, no backup
    EXPECT_TRUE(window->TimerPage()->isRunning());
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("Backup/client.dat"))));
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 0);
}

TEST_F(MainWindowWithProjects, AutoBackupRunsOnlyWhenTheCloseGoesAhead) {
    auto window = open("[TIMER]\nConfirm Exit=1\nAuto Backup=1\n");
    // A refused close runs no backup.
    prompter.answer(Prompter::Answer::No);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("Backup/client.dat"))));

    prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(window->close());
    // The backup copies all five tables into Backup.
    for (const char* name : {"client.dat", "project.dat", "timesheet.dat", "account.dat", "vehicle.dat"})
        EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("Backup/") + QLatin1String(name))).isFile())
            << name;
    EXPECT_TRUE(window->maintenanceStatus().startsWith(QStringLiteral("Backup done at ")))
        << window->maintenanceStatus().toStdString();
    // The placement is written on the close that goes ahead.
    EXPECT_TRUE(IniFile(program.file(QStringLiteral("horalyn.ini")))
                    .hasKey(QStringLiteral("MainForm"), QStringLiteral("Width")));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
}

namespace {

enum class Gesture { Return, Enter, DoubleClick };

// Google Test finds this through argument-dependent lookup and uses it to name each parameter in
// its output.
void PrintTo(Gesture gesture, std::ostream* out) {
    *out << (gesture == Gesture::Return ? "Return" : gesture == Gesture::Enter ? "Enter" : "DoubleClick");
}

class TreeGesture : public MainWindowWithProjects, public ::testing::WithParamInterface<Gesture> {
protected:
    // Acts on the node of that key as a user would.
    void perform(TMainForm& window, const QString& key) {
        TProjectTreeView& tree = *window.ProjectTree;
        // Expanded first, so every node is visible and has a cell to click.
        tree.expandAll();
        ASSERT_TRUE(tree.selectKey(key));
        switch (GetParam()) {
        case Gesture::Return:
            QTest::keyClick(&tree, Qt::Key_Return);
            break;
        case Gesture::Enter:
            // Keypad Enter arrives with KeypadModifier, unlike Return.
            QTest::keyClick(&tree, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Gesture::DoubleClick: {
            const QRect cell = tree.visualRect(tree.currentIndex());
            // An empty cell would mean the clicks below miss the node.
            ASSERT_FALSE(cell.isEmpty());
            // As the window system delivers it: a click, then the second press as a double click.
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, cell.center());
            break;
        }
        }
    }
};

} // namespace

TEST_P(TreeGesture, OnAProjectDoesWhatSelectDoesAndOnAClientOpensOrClosesIt) {
    auto window = open();
    TProjectTreeView& tree = *window->ProjectTree;
    // On a client the gesture toggles expansion: after expandAll it was open, so it ends up
    // closed.
    ASSERT_NO_FATAL_FAILURE(perform(*window, client));
    EXPECT_EQ(window->TimerPage()->ProjectObject, nullptr); // a client is not timed
    EXPECT_FALSE(tree.isExpanded(tree.currentIndex()));
    ASSERT_NO_FATAL_FAILURE(perform(*window, subProject));
    ASSERT_NE(window->TimerPage()->ProjectObject, nullptr);
    EXPECT_EQ(window->TimerPage()->ProjectObject->KeyValue, subProject);

    window->TimerPage()->StartAction->trigger();
    // While the timer runs, a client still opens and closes without a word.
    ASSERT_NO_FATAL_FAILURE(perform(*window, client));
    EXPECT_FALSE(tree.isExpanded(tree.currentIndex()));
    EXPECT_EQ(prompter.warnings, QStringList{});
    // A project node while running gets the same warning as Select, and the timed sub-project is
    // kept.
    ASSERT_NO_FATAL_FAILURE(perform(*window, project));
    EXPECT_EQ(prompter.warnings, QStringList{"Project Timer currently active, cannot select."});
    EXPECT_EQ(window->TimerPage()->ProjectObject->KeyValue, subProject);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TreeGesture,
                         ::testing::Values(Gesture::Return, Gesture::Enter, Gesture::DoubleClick));

// Each key is run against the same close guard as close().
class ExitKey : public MainWindowWithProjects, public ::testing::WithParamInterface<QKeyCombination> {};

void PrintTo(QKeyCombination key, std::ostream* out) {
    *out << QKeySequence(key).toString().toStdString();
}

TEST_P(ExitKey, RunsTheCloseGuard) {
    // CRLF line ends in the ini are read as well.
    auto window = open("[TIMER]\r\nConfirm Exit=1\r\n");
    window->activateWindow();
    // Shortcuts are looked up for the active window, so the keys are pressed only once this one is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    prompter.answer(Prompter::Answer::No);
    // The first press is answered No: the question is asked and the window stays visible.
    QTest::keyClick(window.get(), GetParam().key(), GetParam().keyboardModifiers());
    EXPECT_EQ(prompter.questions, QStringList{"Do you wish to quit the program?"});
    EXPECT_TRUE(window->isVisible());

    prompter.answer(Prompter::Answer::Yes);
    QTest::keyClick(window.get(), GetParam().key(), GetParam().keyboardModifiers());
    EXPECT_FALSE(window->isVisible());
}

// The name generator turns "Ctrl+X" into "Ctrl_X", since Google Test names allow only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(MainWindow, ExitKey, ::testing::Values(Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_Q),
                         [](const ::testing::TestParamInfo<QKeyCombination>& tested) {
                             return QKeySequence(tested.param)
                                 .toString()
                                 .replace(QLatin1Char('+'), QLatin1Char('_'))
                                 .toStdString();
                         });
