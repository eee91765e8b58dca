/*
 * Checks the timer page itself: its layout, which actions each state enables, how Start and Stop
 * write one timesheet row cut to the minute, rates and amounts, the ticking timer with its
 * automatic stop after the cutoff, and what happens when the tables are away. When a write fails,
 * the period stays Unsaved, and Start and Reset then first ask whether to save it again. Every
 * case runs against the fixture's manual clock, so durations are exact in days and compared with a
 * 1e-9 tolerance.
 */
#include "timerfixture.h"

#include "core/maintenance/maintenancestate.h"
#include "core/types/timehelpers.h"
#include "gui/common/amountedit.h"
#include "gui/common/zullabel.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <vector>

using datetime::encode;
using datetime::hours;
using datetime::minutes;

// The page's object name must end in fourteen digits after the fixed prefix.
TEST_F(TimerPageTest, IsNamedAndLaidOutAsThePage) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^HoralynUserControl\\d{14}$"))
                    .match(page->objectName())
                    .hasMatch());
    EXPECT_EQ(page->TableName, QStringLiteral("Timesheet"));
    EXPECT_EQ(page->property("helpContext").toInt(), 50);
    const QStringList bar = captions(page->ToolBar1->actions());
    EXPECT_EQ(bar, (QStringList{"&Start", "S&top", "-", "&Pause", "&Interrupt", "-", "&Reset"}));
    EXPECT_EQ(page->ResetAction->statusTip(), QStringLiteral("Reset the project timer and timer fields."));
    EXPECT_EQ(page->StartAction->statusTip(), QStringLiteral("Start the project timer."));
    EXPECT_EQ(page->BillableCheckBox->text(), QStringLiteral("Billable:"));
    EXPECT_EQ(page->BillableCheckBox->layoutDirection(), Qt::RightToLeft);
    // Either the requested font or the font actually resolved may report fixed pitch.
    EXPECT_TRUE(page->Notes->font().fixedPitch() || QFontInfo(page->Notes->font()).fixedPitch());
}

// With no project only Reset is enabled, and a project adds Start. Running gives Stop, Pause and
// Interrupt, and stopping returns to Start and Reset. Reset clears the project, so Start waits for
// a new one.
TEST_F(TimerPageTest, ActionsFollowTheStateTable) {
    EXPECT_EQ(enabledActions(*page), QStringList{"Reset"}); // no project
    page->SetProject(project(roofKey));
    EXPECT_EQ(enabledActions(*page), (QStringList{"Start", "Reset"}));
    page->StartAction->trigger();
    EXPECT_EQ(enabledActions(*page), (QStringList{"Stop", "Pause", "Interrupt"}));
    EXPECT_TRUE(page->isRunning());
    EXPECT_TRUE(page->ProjectTimer->isActive());
    at(9, 30);
    page->StopAction->trigger();
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(enabledActions(*page), (QStringList{"Start", "Reset"})); // ready again
    page->ResetAction->trigger();
    EXPECT_EQ(enabledActions(*page), QStringList{"Reset"}); // Start waits for a project
    EXPECT_TRUE(page->ProjectNameLabel->text().isEmpty());
    EXPECT_TRUE(page->HourlyRate->text().isEmpty());
    page->SetProject(project(gardenKey));
    EXPECT_EQ(enabledActions(*page), (QStringList{"Start", "Reset"}));
    // Only the one stop wrote a row; Reset and SetProject write nothing.
    EXPECT_EQ(timesheets().size(), 1);
}

TEST_F(TimerPageTest, StartAndStopWriteOneRowToTheMinute) {
    page->SetProject(project(roofKey));
    EXPECT_EQ(page->ProjectNameLabel->text(), QStringLiteral("Roof"));
    EXPECT_EQ(page->ClientNameLabel->text(), QStringLiteral("Acme"));
    // The raw rate is in ten-thousandths of a unit, as fromCents(5000) gives 500000 in the rate
    // test, so this is 50.00 an hour.
    EXPECT_EQ(page->HourlyRate->value().raw(), 500000);
    EXPECT_TRUE(page->BillableCheckBox->isChecked());
    page->Notes->setPlainText(QStringLiteral("typed before start"));
    page->HandleAction(page->StartAction); // at 09:00:40
    // Starting clears notes typed beforehand.
    EXPECT_TRUE(page->Notes->toPlainText().isEmpty());
    EXPECT_EQ(page->StartDateLabel->text(), QStringLiteral("05/03/2024 09:00:00"));
    page->Notes->setPlainText(QStringLiteral("first line\nsecond line"));
    at(9, 1, 10);
    page->HandleAction(page->StopAction);

    // The stop at 09:01:10 is shown and stored as 09:01:00, so the start at 09:00:40, cut to
    // 09:00:00, gives one whole minute.
    EXPECT_EQ(page->EndDateLabel->text(), QStringLiteral("05/03/2024 09:01:00"));
    EXPECT_EQ(page->TotalDurationLabel->text(), QStringLiteral("00:01:00"));
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["TS_StartDate"].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rows[0]["TS_StartTime"].toString(), QStringLiteral("09:00:00"));
    EXPECT_EQ(rows[0]["TS_EndTime"].toString(), QStringLiteral("09:01:00"));
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(1), 1e-9);
    // Line breaks in the notes are stored as CR LF.
    EXPECT_EQ(rows[0]["TS_Notes"].toString(), QStringLiteral("first line\r\nsecond line"));
    EXPECT_EQ(rows[0]["TS_PR"].toString(), roofKey);
    EXPECT_EQ(rows[0]["TS_CL"].toString(), clientKey);
    EXPECT_FALSE(rows[0]["TS_IN"].isValid());

    // The same project timed again gets a row of its own.
    page->HandleAction(page->StartAction);
    at(9, 5);
    page->HandleAction(page->StopAction);
    const auto again = timesheets();
    ASSERT_EQ(again.size(), 2);
    EXPECT_NE(again[0]["TS_PK"], again[1]["TS_PK"]);
}

// The amount is 90 minutes at 500000 raw an hour, 1.5 × 500000 = 750000, which shows as $75.00.
// Unticking Billable gives 0 and an empty caption but keeps the rate.
TEST_F(TimerPageTest, PricesOnlyBillableWork) {
    struct Case {
        bool billable;
        qint64 expectedAmount;
        QString expectedCaption;
    };
    const Case cases[] = {{true, 750000, QStringLiteral("$75.00")}, {false, 0, QString()}};
    for (const Case& c : cases) {
        page->SetProject(project(roofKey));
        page->BillableCheckBox->setChecked(c.billable);
        at(9, 0);
        page->HandleAction(page->StartAction);
        at(10, 30);
        page->HandleAction(page->StopAction);
        EXPECT_EQ(page->TotalAmountLabel->text(), c.expectedCaption);
        const auto rows = timesheets();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last()["TS_TotalAmount"].toLongLong(), c.expectedAmount);
        EXPECT_EQ(rows.last()["TS_Rate"].toLongLong(), 500000); // the rate is kept either way
        EXPECT_EQ(rows.last()["TS_Billable"].toLongLong(), c.billable ? 1 : 0);
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
    }
}

// The project's own rate wins, and the client's rate is used only when the project has none. With
// no rate at all, the rate is 0 and Billable starts unticked.
TEST_F(TimerPageTest, TakesTheRateFromProjectThenClient) {
    struct Case {
        Currency projectRate, clientRate;
        bool clientExists;
        qint64 expectedRate;
    };
    const Case cases[] = {
        {Currency::fromCents(5000), Currency::fromCents(3000), true, 500000},
        {Currency(), Currency::fromCents(3000), true, 300000},
        {Currency(), Currency(), true, 0},  // both rates empty
        {Currency(), Currency(), false, 0}, // the client no longer exists
    };
    for (const Case& c : cases) {
        const QString client = c.clientExists
                                   ? rows::addClient(db.data, QStringLiteral("Client"), c.clientRate)
                                   : QStringLiteral("{GONE}");
        const QString key = rows::addProject(db.data, client, QStringLiteral("P"), {}, 1, c.projectRate);
        // First a project of another client, so stale client values would show.
        page->SetProject(project(roofKey));
        page->SetProject(project(key));
        EXPECT_EQ(page->HourlyRate->value().raw(), c.expectedRate);
        EXPECT_EQ(page->BillableCheckBox->isChecked(), c.expectedRate != 0);
        EXPECT_EQ(page->ClientNameLabel->text(), c.clientExists ? QStringLiteral("Client") : QString());
        at(9, 0);
        page->HandleAction(page->StartAction);
        at(9, 20);
        page->HandleAction(page->StopAction);
        const auto rows = timesheets();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last()["TS_PR"].toString(), key);
        EXPECT_EQ(rows.last()["TS_CL"].toString(), client);
        EXPECT_EQ(rows.last()["TS_Rate"].toLongLong(), c.expectedRate);
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
    }
}

// From 09:00 on the 5th to 10:00 on the 6th the duration is one day and one hour in days. The
// label shows only the 01:00:00 part, while the period and the row keep the whole day.
TEST_F(TimerPageTest, LongPeriodKeepsWholeDays) {
    page->SetProject(project(gardenKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    clock.set(encode(2024, 3, 6, 10, 0));
    page->HandleAction(page->StopAction);
    EXPECT_EQ(page->TotalDurationLabel->text(), QStringLiteral("01:00:00"));
    EXPECT_NEAR(page->Period().TotalDuration, 1.0 + hours(1), 1e-9);
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), 1.0 + hours(1), 1e-9);
    EXPECT_EQ(rows[0]["TS_EndDate"].toString(), QStringLiteral("2024-03-06"));
}

// Stopping at a clock earlier than the start still writes a row, with a negative duration of 30
// minutes.
TEST_F(TimerPageTest, ClockGoingBackStillWritesTheRow) {
    page->SetProject(project(roofKey));
    at(10, 0);
    page->HandleAction(page->StartAction);
    at(9, 30);
    page->HandleAction(page->StopAction);
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), -minutes(30), 1e-9);
}

// With AutoStop each five-minute tick refreshes the display and stops the period once a tick falls
// past the 18:00 cutoff. Starting at 17:58 stops at the 18:03 tick, and starting at 19:00 stops at
// the first tick, 19:05. Starting at 23:58 runs through the ticks after midnight, which are before
// that day's cutoff, until 18:03 on the 6th.
TEST_F(TimerPageTest, TicksRefreshTheDurationAndStopAfterTheCutoff) {
    struct Case {
        const char* name;
        TDateTime start;
        TDateTime expectedEnd;
    };
    const Case cases[] = {
        {"started before the cutoff", encode(2024, 3, 5, 17, 58), encode(2024, 3, 5, 18, 3)},
        {"started after the cutoff", encode(2024, 3, 5, 19, 0), encode(2024, 3, 5, 19, 5)},
        {"running past midnight", encode(2024, 3, 5, 23, 58), encode(2024, 3, 6, 18, 3)},
    };
    options.AutoStop = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
        page->SetProject(project(roofKey));
        clock.set(c.start);
        page->HandleAction(page->StartAction);
        EXPECT_EQ(page->ProjectTimer->interval(), 5 * 60000);
        int ticks = 0;
        // The tick cap keeps a page that never stops from looping forever.
        while (page->isRunning() && ticks < 1000) {
            clock.advanceMinutes(5);
            page->ProjectTimerTimer();
            ++ticks;
            if (page->isRunning()) { // the display follows each tick
                EXPECT_NEAR(page->TotalDurationLabel->Value,
                            page->Period().EndDateTime - page->Period().StartDateTime, 1e-9);
            }
        }
        EXPECT_EQ(page->Period().EndDateTime, c.expectedEnd);
        EXPECT_EQ(enabledActions(*page), (QStringList{"Start", "Reset"}));
        const auto rows = timesheets();
        ASSERT_EQ(rows.size(), 1);
    }
}

// A tick exactly at 18:00 is not past the cutoff, so the period runs on.
TEST_F(TimerPageTest, CutoffReachedExactlyDoesNotStop) {
    options.AutoStop = true;
    page->SetProject(project(roofKey));
    at(17, 55);
    page->HandleAction(page->StartAction);
    at(18, 0);
    page->ProjectTimerTimer();
    EXPECT_TRUE(page->isRunning());
}

// A tick past the cutoff while maintenance has the tables detached neither stops nor writes. When
// the maintenance scope ends, the held tick runs, stops the period and writes its row.
TEST_F(TimerPageTest, TickDuringMaintenanceWaitsForTheTablesAndThenCatchesUp) {
    options.AutoStop = true;
    page->SetProject(project(roofKey));
    at(17, 55);
    page->HandleAction(page->StartAction);
    {
        const MaintenanceRunning running;
        at(18, 10);
        page->ProjectTimerTimer(); // past the cutoff, but the tables are detached
        EXPECT_TRUE(page->isRunning());
        EXPECT_TRUE(timesheets().empty());
    }
    // The end of maintenance runs the tick that was held back.
    EXPECT_FALSE(page->isRunning());
    ASSERT_EQ(timesheets().size(), 1);
}

// A refresh rate of 0 leaves the tick timer off, so AutoStop never fires even after the cutoff.
// Stop still times the whole 45 minutes.
TEST_F(TimerPageTest, RefreshRateZeroTimesWithoutTicks) {
    options.RefreshRate = 0;
    options.AutoStop = true;
    page->SetProject(project(roofKey));
    at(19, 0);
    page->HandleAction(page->StartAction);
    EXPECT_TRUE(page->isRunning());
    EXPECT_FALSE(page->ProjectTimer->isActive());
    at(19, 45);
    page->HandleAction(page->StopAction);
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(45), 1e-9);
}

// Stopping with the tables detached reports one error, and the page becomes Unsaved with Start and
// Reset enabled. The end time and the amount for one hour at 50.00, shown as $50.00, stay visible.
TEST_F(TimerPageTest, FailedAppendLeavesTheStoppedValuesShown) {
    page->SetProject(project(roofKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    at(10, 0);
    db.data.MainDB.detachTables();
    page->HandleAction(page->StopAction);
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(page->timer().state(), TimerState::Unsaved);
    EXPECT_EQ(enabledActions(*page), (QStringList{"Start", "Reset"}));
    EXPECT_EQ(page->EndDateLabel->text(), QStringLiteral("05/03/2024 10:00:00"));
    EXPECT_EQ(page->TotalAmountLabel->text(), QStringLiteral("$50.00"));
    // The work is not lost: the period stays in its recovery file.
    const auto state = saved();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->LastKnownRunning, encode(2024, 3, 5, 10, 0));
}

// After a failed write, Start and Reset neither overwrite nor delete the period: they ask to save
// it again, and discard it only when the user confirms that.
TEST_F(TimerPageTest, StartAndResetSettleAnUnsavedPeriodFirst) {
    struct Case {
        const char* what;
        QAction* TTimerControl::*action;
        std::vector<Prompter::Answer> answers;
        bool tablesBack;
        TimerState stateAfter;
        int rowsAfter;
    };
    using A = Prompter::Answer;
    const Case cases[] = {
        {"start, answer closed", &TTimerControl::StartAction, {A::Closed}, true, TimerState::Unsaved, 0},
        {"reset, discard refused", &TTimerControl::ResetAction, {A::No, A::No}, true, TimerState::Unsaved, 0},
        {"start, retry still failing", &TTimerControl::StartAction, {A::Yes}, false, TimerState::Unsaved, 0},
        {"start, retry works", &TTimerControl::StartAction, {A::Yes}, true, TimerState::Running, 1},
        {"reset, retry works", &TTimerControl::ResetAction, {A::Yes}, true, TimerState::NoProject, 1},
        {"reset, discarded", &TTimerControl::ResetAction, {A::No, A::Yes}, true, TimerState::NoProject, 0},
    };
    // Each case builds a fresh page and reattaches the tables before a failed stop of a 09:00 to
    // 10:00 period, so that the case starts from Unsaved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.reset(CreatePage<TTimerControl>(QStringLiteral("Timesheet"), nullptr, db.data, options));
        db.data.MainDB.attachTables();
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
        page->SetProject(project(roofKey));
        at(9, 0);
        page->HandleAction(page->StartAction);
        at(10, 0);
        db.data.MainDB.detachTables();
        page->HandleAction(page->StopAction);
        ASSERT_EQ(page->timer().state(), TimerState::Unsaved);
        prompter.errors.clear();
        prompter.questions.clear();
        if (c.tablesBack)
            db.data.MainDB.attachTables();
        // The answers are queued in the order the prompts will come. Reset asks a second question,
        // whether to discard, only after No to saving again.
        for (Prompter::Answer answer : c.answers)
            prompter.answer(answer);
        at(10, 5);
        // Runs whichever action the case names through its pointer to a member.
        page->HandleAction((*page).*c.action);
        ASSERT_FALSE(prompter.questions.isEmpty());
        EXPECT_TRUE(prompter.questions.first().contains(QStringLiteral("Roof")));
        EXPECT_TRUE(prompter.questions.first().contains(QStringLiteral("01:00:00")));
        // The first question names the project and the one-hour duration, and exactly one question
        // is asked for each queued answer.
        EXPECT_EQ(prompter.questions.size(), static_cast<qsizetype>(c.answers.size()));
        EXPECT_EQ(page->timer().state(), c.stateAfter);
        // Unsaved means the labels and the recovery file are untouched. Any other state but
        // Running means the recovery file is gone, whether the retry saved the period or it was
        // discarded.
        if (c.stateAfter == TimerState::Unsaved) {
            EXPECT_EQ(page->EndDateLabel->text(), QStringLiteral("05/03/2024 10:00:00")); // nothing cleared
            EXPECT_TRUE(saved().has_value());
        } else if (c.stateAfter != TimerState::Running) {
            EXPECT_FALSE(QFile::exists(recoveryFile()));
        }
        db.data.MainDB.attachTables();
        // A successful retry writes the old period's row. With Start a new period is then running
        // and not yet written, which is why that case counts 1 row.
        EXPECT_EQ(timesheets().size(), c.rowsAfter);
    }
}

// The period is recorded every 30 seconds whatever the refresh rate (even none), so a crash
// loses at most a minute of work.
TEST_F(TimerPageTest, ARunningPeriodIsRecordedEveryThirtySeconds) {
    for (int rate : {0, 5, 60}) {
        SCOPED_TRACE(rate);
        options.RefreshRate = rate;
        page.reset(CreatePage<TTimerControl>(QStringLiteral("Timesheet"), nullptr, db.data, options));
        page->SetProject(project(roofKey));
        at(9, 0, 10);
        page->HandleAction(page->StartAction);
        EXPECT_TRUE(page->recordTimer()->isActive());
        // Whatever the refresh rate, the record timer runs at most every 30 seconds.
        EXPECT_LE(page->recordTimer()->interval(), 30000);
        clock.advanceSeconds(74);
        page->RecordRunning(); // what the record timer runs
        // The start at 09:00:10 plus 74 seconds is 09:01:24, recorded cut to 09:01.
        EXPECT_EQ(saved()->LastKnownRunning, encode(2024, 3, 5, 9, 1));
        page->HandleAction(page->StopAction);
        // Stopping also stops the record timer.
        EXPECT_FALSE(page->recordTimer()->isActive());
    }
}
