/*
 * Checks the timer page's Pause and Interrupt commands and the dialogs behind them, the pause
 * dialog and the interrupt form. Each test starts the page on a project, moves the manual clock,
 * and opens a dialog through a modal hook whose callback runs while the dialog is open and whose
 * return value stands as the dialog's result. The tests then read the page's period, its enabled
 * actions and the timesheet rows it wrote. Times are cut to the minute throughout, so the seconds
 * given to at() only matter where a case crosses a minute boundary.
 */
#include "timerfixture.h"

#include "gui/common/zullabel.h"
#include "gui/timer/interruptform.h"
#include "gui/timer/pauseform.h"
#include "gui/tree/projecttreeview.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>

using datetime::encode;
using datetime::minutes;

TEST_F(TimerPageTest, PauseCountsWholeMinutesOfTheClock) {
    struct Case {
        int fromMinute, fromSecond, toMinute, toSecond;
        double expectedMinutes;
    };
    // Pauses are counted from the minute of the clock, not in seconds: 10:14:50 to 10:15:10
    // crosses one boundary and counts 1 minute, 10:15:05 to 10:15:55 stays in one minute and
    // counts 0, and 10:14:00 to 10:44:00 counts 30.
    const Case cases[] = {{14, 50, 15, 10, 1}, {15, 5, 15, 55, 0}, {14, 0, 44, 0, 30}};
    for (const Case& c : cases) {
        page->SetProject(project(roofKey));
        at(10, 0);
        page->HandleAction(page->StartAction);
        at(10, c.fromMinute, c.fromSecond);
        QStringList seenDuringPause;
        {
            // The hook checks the page while the pause is open: it is not running, it shows no
            // end, and it offers no action. It then moves the clock to the pause's end before
            // returning Accepted, which is Resume.
            ModalScope modal([&](QDialog& dialog) {
                auto* pause = as<TPauseTimer>(dialog);
                seenDuringPause = enabledActions(*page);
                EXPECT_FALSE(page->isRunning());
                EXPECT_TRUE(page->EndDateLabel->text().isEmpty());
                EXPECT_EQ(pause->ProjectNameLabel->text(), QStringLiteral("Roof"));
                at(10, c.toMinute, c.toSecond);
                return static_cast<int>(QDialog::Accepted); // Resume
            });
            page->HandleAction(page->PauseAction);
        }
        EXPECT_TRUE(seenDuringPause.isEmpty());
        EXPECT_TRUE(page->isRunning());
        // After Resume the page is back in its running set of actions.
        EXPECT_EQ(enabledActions(*page), (QStringList{"Stop", "Pause", "Interrupt"}));
        EXPECT_NEAR(page->Period().TotalPause, minutes(c.expectedMinutes), 1e-9);
        at(11, 0);
        page->HandleAction(page->StopAction);
        const auto rows = timesheets();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_NEAR(rows.last()["TS_TotalPause"].toDouble(), minutes(c.expectedMinutes), 1e-9);
        // The period runs from 10:00 to 11:00, so its duration is the 60 minutes less the pause.
        EXPECT_NEAR(rows.last()["TS_TotalDuration"].toDouble(), minutes(60 - c.expectedMinutes), 1e-9);
        // Empties the table so that the next case's rows.last() is that case's own row.
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
    }
}

TEST_F(TimerPageTest, StopInThePauseDialogWritesTheRowAndDisablesEverything) {
    // Any result other than Accepted ends the period as Stop does, shown here by Rejected and by
    // the arbitrary 42.
    for (const int result : {static_cast<int>(QDialog::Rejected), 42}) { // "&Stop", or any other close
        page->SetProject(project(roofKey));
        at(10, 0);
        page->HandleAction(page->StartAction);
        at(10, 20);
        {
            ModalScope modal([&](QDialog&) {
                at(10, 35);
                return result;
            });
            page->HandleAction(page->PauseAction);
        }
        EXPECT_FALSE(page->isRunning());
        EXPECT_TRUE(enabledActions(*page).isEmpty());
        const auto rows = timesheets();
        ASSERT_EQ(rows.size(), 1);
        // A pause from 10:20 to 10:35 gives 15 minutes of pause, an end of 10:35, and 35 minus 15
        // = 20 minutes of duration.
        EXPECT_NEAR(rows[0]["TS_TotalPause"].toDouble(), minutes(15), 1e-9);
        EXPECT_EQ(rows[0]["TS_EndTime"].toString(), QStringLiteral("10:35:00"));
        EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(20), 1e-9);
        // After a stop from the pause dialog, no action is enabled until a project is set again,
        // and then only Start is offered.
        page->SetProject(project(roofKey));
        EXPECT_EQ(enabledActions(*page), QStringList{"Start"});
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
    }
}

// The dialog is used on its own here, with its timer tick called by hand instead of waiting the
// five seconds.
TEST(PauseDialog, ShowsTheRunningPauseEveryFiveSeconds) {
    ManualClock clock(encode(2024, 3, 5, 10, 14, 50));
    const ScopedClock installed(clock);
    {
        TPauseTimer dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PauseTimer"));
        EXPECT_EQ(dialog.property("helpContext").toInt(), 14);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(dialog.ButtonCancel->isDefault());
        EXPECT_EQ(dialog.ButtonCancel->text(), QStringLiteral("&Resume"));
        EXPECT_EQ(dialog.ButtonStop->text(), QStringLiteral("&Stop"));
        EXPECT_TRUE(dialog.TotalPauseLabel->text().isEmpty());
        dialog.show();
        EXPECT_TRUE(dialog.PauseTimer->isActive());
        EXPECT_EQ(dialog.PauseTimer->interval(), 5000);
        // The clock reads 10:14:50, but the pause start is shown cut to 10:14:00.
        EXPECT_EQ(dialog.PauseDateLabel->text(), QStringLiteral("05/03/2024 10:14:00"));
        clock.advanceMinutes(3);
        // Calls the slot the five-second timer runs, so the label shows the 3 minutes added to the
        // clock.
        dialog.PauseTimerTimer();
        EXPECT_EQ(dialog.TotalPauseLabel->text(), QStringLiteral("00:03:00"));
        dialog.ButtonCancel->click();
        // The Resume button closes with Accepted, and PauseElapsed keeps the length of the pause
        // in days.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_NEAR(dialog.PauseElapsed, minutes(3), 1e-9);
    }
}

namespace {

// Selects a node of the interrupt dialog's tree and runs its "&Select". It runs inside modal
// hooks, which return a result, so a missing node is a failure that lets the dialog close.
void choose(TInterruptProjectForm& form, const QString& key) {
    form.ProjectTree->expandAll();
    const bool found = form.ProjectTree->selectKey(key);
    EXPECT_TRUE(found) << key.toStdString();
    if (found)
        form.SelectAction->trigger();
}

} // namespace

// While the page is interrupted, the interrupt form's nested timer times other work. That work
// gets its own row, and the whole interrupt is added to the interrupted period.
TEST_F(TimerPageTest, InterruptTimesOtherWorkAsItsOwnRow) {
    page->SetProject(project(roofKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    // The interrupt begins at 10:00:30, which is cut to 10:00 both for the interrupt and for the
    // nested timer's start.
    at(10, 0, 30);
    {
        ModalScope modal([&](QDialog& dialog) {
            auto* form = as<TInterruptProjectForm>(dialog);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Project Timer Interrupt"));
            EXPECT_EQ(form->property("helpContext").toInt(), 15);
            EXPECT_TRUE(enabledActions(*page).isEmpty());
            TTimerControl& nested = *form->NestedTimer;
            EXPECT_EQ(nested.TableName, QStringLiteral("Timesheet"));

            // Choosing a client node leaves the nested timer without a project.
            choose(*form, clientKey); // a client node does nothing
            EXPECT_TRUE(nested.ProjectNameLabel->text().isEmpty());
            choose(*form, gardenKey);
            EXPECT_EQ(nested.ProjectNameLabel->text(), QStringLiteral("Garden"));
            nested.HandleAction(nested.StartAction);
            EXPECT_TRUE(QFile::exists(recoveryFile(0))); // the interrupted period
            EXPECT_TRUE(QFile::exists(recoveryFile(1))); // the interrupting one

            // While the nested timer runs it refuses a new project, warns once, and keeps Garden
            // running.
            choose(*form, roofKey); // refused while the nested timer runs
            EXPECT_EQ(prompter.warnings, QStringList{"Project Timer currently active, cannot select."});
            EXPECT_EQ(nested.ProjectNameLabel->text(), QStringLiteral("Garden"));
            EXPECT_TRUE(nested.isRunning());

            at(10, 20);
            nested.HandleAction(nested.StopAction);
            EXPECT_FALSE(QFile::exists(recoveryFile(1)));
            // The form closes at 10:25:10, so the interrupt counts 10:00 to 10:25, which is 25
            // minutes, even though the nested work stopped at 10:20.
            at(10, 25, 10);
            return static_cast<int>(QDialog::Rejected);
        });
        page->HandleAction(page->InterruptAction);
    }
    EXPECT_TRUE(page->isRunning());
    EXPECT_EQ(enabledActions(*page), (QStringList{"Stop", "Pause", "Interrupt"}));
    EXPECT_NEAR(page->Period().TotalInterrupt, minutes(25), 1e-9);
    EXPECT_EQ(page->TotalInterruptLabel->text(), QStringLiteral("00:25:00"));
    at(11, 0);
    page->HandleAction(page->StopAction);

    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 2);
    // Ordered by start: the interrupted period began first.
    EXPECT_EQ(rows[0]["TS_PR"].toString(), roofKey);
    EXPECT_NEAR(rows[0]["TS_TotalInterrupt"].toDouble(), minutes(25), 1e-9);
    // Roof runs from 09:00 to 11:00, which is 120 minutes; the 25 minutes of interrupt are taken
    // off its duration.
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(120 - 25), 1e-9);
    EXPECT_EQ(rows[1]["TS_PR"].toString(), gardenKey);
    EXPECT_EQ(rows[1]["TS_StartTime"].toString(), QStringLiteral("10:00:00"));
    EXPECT_NEAR(rows[1]["TS_TotalDuration"].toDouble(), minutes(20), 1e-9);
    // Stopping the outer period removes its recovery file as well.
    EXPECT_FALSE(QFile::exists(recoveryFile(0)));
}

// Closing the form while the nested timer runs stops that timer at the closing time and writes its
// row. The Roof period keeps running and is still unwritten.
TEST_F(TimerPageTest, ClosingTheInterruptWhileItsTimerRunsWritesThatRowFirst) {
    page->SetProject(project(roofKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    at(9, 30);
    {
        ModalScope modal([&](QDialog& dialog) {
            auto* form = as<TInterruptProjectForm>(dialog);
            choose(*form, gardenKey);
            form->NestedTimer->HandleAction(form->NestedTimer->StartAction);
            at(9, 40);
            return static_cast<int>(QDialog::Rejected); // closed with the nested timer running
        });
        page->HandleAction(page->InterruptAction);
    }
    const auto rows = timesheets();
    // Garden ran from 09:30 to 09:40, so the only row is 10 minutes long, and the same 10 minutes
    // go to the interrupt total.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["TS_PR"].toString(), gardenKey);
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(10), 1e-9);
    EXPECT_NEAR(page->Period().TotalInterrupt, minutes(10), 1e-9);
    EXPECT_FALSE(QFile::exists(recoveryFile(1)));
}

TEST_F(TimerPageTest, InterruptWithinOneMinuteAddsNothing) {
    page->SetProject(project(roofKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    // From 09:30:05 to 09:30:55 both ends cut to 09:30, so the interrupt adds 0.
    at(9, 30, 5);
    {
        ModalScope modal([&](QDialog&) {
            at(9, 30, 55);
            return static_cast<int>(QDialog::Rejected);
        });
        page->HandleAction(page->InterruptAction);
    }
    EXPECT_EQ(page->Period().TotalInterrupt, 0.0);
    EXPECT_TRUE(page->isRunning());
}

TEST_F(TimerPageTest, EscapeDoesNotEndTheInterrupt) {
    page->SetProject(project(roofKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    at(10, 0);
    {
        ModalScope modal([&](QDialog& dialog) {
            auto* form = as<TInterruptProjectForm>(dialog);
            choose(*form, gardenKey);
            at(10, 5);
            // Typed while writing the notes of the interrupting work, and on the dialog itself.
            QTest::keyClick(form->NestedTimer->Notes, Qt::Key_Escape);
            // Escape is tried both in the nested page's notes and on the form itself, and neither
            // one closes the form.
            QTest::keyClick(form, Qt::Key_Escape);
            EXPECT_TRUE(form->isVisible());
            // The nested timer was never started, so nothing has been written yet.
            EXPECT_TRUE(timesheets().isEmpty());
            at(10, 20);
            return static_cast<int>(QDialog::Rejected); // the close box
        });
        page->HandleAction(page->InterruptAction);
    }
    // Only the form's close counts: the interrupt runs from 10:00 to 10:20, whatever keys were
    // pressed in between.
    EXPECT_NEAR(page->Period().TotalInterrupt, minutes(20), 1e-9);
}

// A status tip sent to the tree goes to the form's status bar. One sent inside the nested page
// goes to the page's own bar and leaves the form's message as it was.
TEST_F(TimerPageTest, DialogHintsShowInTheDialogsOwnStatusBar) {
    TInterruptProjectForm form(db.data, options, 1);
    QStatusTipEvent tip(QStringLiteral("Expand every node."));
    QCoreApplication::sendEvent(form.ProjectTree->viewport(), &tip);
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("Expand every node."));
    // The nested timer page keeps its hints in its own status line.
    QStatusTipEvent pageTip(QStringLiteral("Start timing."));
    QCoreApplication::sendEvent(form.NestedTimer->Notes, &pageTip);
    EXPECT_EQ(form.NestedTimer->StatusBar1->currentMessage(), QStringLiteral("Start timing."));
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("Expand every node."));
}
