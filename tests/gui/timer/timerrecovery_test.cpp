#include "timerfixture.h"

#include "gui/timer/timerrecoveryprompt.h"

#include <QDir>
#include <QPlainTextEdit>

#include "gui/timer/interruptform.h"
#include "gui/tree/projecttreeview.h"

using datetime::encode;
using datetime::minutes;

// The program is ended without stopping its timer (the page is destroyed while the period runs,
// as a killed process leaves it), then started again.
TEST_F(TimerPageTest, RecoveryWritesOrDiscardsThePeriodLeftOpen) {
    struct Case {
        Prompter::Answer answer;
        int expectedRows;
    };
    const Case cases[] = {
        {Prompter::Answer::Yes, 1}, {Prompter::Answer::Closed, 1}, {Prompter::Answer::No, 0}};
    for (const Case& c : cases) {
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
        page.reset(CreatePage<TTimerControl>(QStringLiteral("Timesheet"), nullptr, db.data, options));
        page->SetProject(project(roofKey));
        at(9, 0, 20);
        page->HandleAction(page->StartAction);
        for (int tick = 1; tick <= 3; ++tick) {
            clock.advanceMinutes(5);
            page->ProjectTimerTimer(); // last tick at 09:15:20
        }
        page->Notes->setPlainText(QStringLiteral("fixed the\nleak"));
        clock.advanceMinutes(3);
        page.reset(); // ends without a stop
        EXPECT_TRUE(timesheets().isEmpty());
        ASSERT_TRUE(QFile::exists(recoveryFile()));

        clock.advanceMinutes(60);
        prompter.answer(c.answer);
        OfferTimerRecovery(db.data, db.folder.path());
        ASSERT_EQ(prompter.questions.size(), 1);
        EXPECT_TRUE(prompter.questions.takeFirst().contains(QStringLiteral("Roof")));
        EXPECT_FALSE(QFile::exists(recoveryFile()));
        const auto rows = timesheets();
        ASSERT_EQ(rows.size(), c.expectedRows);
        if (c.expectedRows == 0)
            continue;
        EXPECT_EQ(rows[0]["TS_StartTime"].toString(), QStringLiteral("09:00:00"));
        EXPECT_EQ(rows[0]["TS_EndTime"].toString(), QStringLiteral("09:15:00"));
        EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(15), 1e-9);
        EXPECT_EQ(rows[0]["TS_TotalAmount"].toLongLong(), 125000); // 15 minutes at 50.00
        EXPECT_EQ(rows[0]["TS_Notes"].toString(), QStringLiteral("fixed the\r\nleak"));
        EXPECT_EQ(rows[0]["TS_PR"].toString(), roofKey);
        EXPECT_EQ(rows[0]["TS_CL"].toString(), clientKey);
    }
}

TEST_F(TimerPageTest, RecoveryOfAPausedPeriodEndsWhereThePauseBegan) {
    page->SetProject(project(roofKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    at(9, 40);
    {
        ModalScope modal([&](QDialog&) {
            // Killed during the pause: the state on disk is what the page saved when it began.
            const auto state = saved();
            EXPECT_TRUE(state.has_value());
            if (state) {
                EXPECT_EQ(state->LastKnownRunning, encode(2024, 3, 5, 9, 40));
            }
            return static_cast<int>(QDialog::Accepted);
        });
        page->HandleAction(page->PauseAction);
    }
}

TEST_F(TimerPageTest, StoppedOrResetPeriodsLeaveNoRecoveryFile) {
    page->SetProject(project(roofKey));
    page->HandleAction(page->StartAction);
    EXPECT_TRUE(QFile::exists(recoveryFile()));
    page->HandleAction(page->StopAction);
    EXPECT_FALSE(QFile::exists(recoveryFile()));
    OfferTimerRecovery(db.data, db.folder.path());
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(TimerPageTest, DamagedRecoveryFileIsSetAsideWithAWarning) {
    const QByteArray cases[] = {QByteArray("\x00\xFF garbage", 10), QByteArray("{\"version\": 1}")};
    for (const QByteArray& bytes : cases) {
        writeFile(recoveryFile(), bytes);
        OfferTimerRecovery(db.data, db.folder.path());
        EXPECT_TRUE(prompter.questions.isEmpty());
        ASSERT_EQ(prompter.warnings.size(), 1);
        EXPECT_TRUE(prompter.warnings.takeFirst().contains(QStringLiteral("timer.recovery.damaged")));
        EXPECT_FALSE(QFile::exists(recoveryFile()));
        EXPECT_EQ(readFile(recoveryFile() + QStringLiteral(".damaged")), bytes);
        EXPECT_TRUE(timesheets().isEmpty());
    }
}

namespace {

TTimerRecoveryState periodOn(const QString& projectKey, TDateTime start, TDateTime last) {
    TTimerRecoveryState state;
    state.ProjectKey = projectKey;
    state.ProjectName = QStringLiteral("Roof");
    state.StartDateTime = start;
    state.LastKnownRunning = last;
    return state;
}

} // namespace

// A period of a day and more is shown as elapsed hours, not as a time of day.
TEST_F(TimerPageTest, RecoveryQuestionCountsHoursBeyondADay) {
    const TDateTime start = encode(2024, 3, 4, 7, 0);
    timerrecovery::write(recoveryFile(), periodOn(roofKey, start, start + datetime::hours(26)));
    prompter.answer(Prompter::Answer::No);
    OfferTimerRecovery(db.data, db.folder.path());
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].contains(QStringLiteral("Worked: 26:00:00")))
        << prompter.questions[0].toStdString();
}

// Killed during an interrupt: two periods are left, and each question says which one it is.
TEST_F(TimerPageTest, RecoveryAfterACrashInAnInterruptSaysWhichTimerInterrupted) {
    page->SetProject(project(roofKey));
    at(9, 0);
    page->HandleAction(page->StartAction);
    at(10, 0);
    {
        ModalScope modal([&](QDialog& dialog) {
            auto* form = qobject_cast<TInterruptProjectForm*>(&dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return static_cast<int>(QDialog::Rejected);
            form->ProjectTree->expandAll();
            EXPECT_TRUE(form->ProjectTree->selectKey(gardenKey));
            form->SelectAction->trigger();
            form->NestedTimer->HandleAction(form->NestedTimer->StartAction);
            at(10, 20);
            form->NestedTimer->RecordRunning();
            // The process dies here: what is on disk is what the next start finds.
            const QString dead = db.folder.file(QStringLiteral("after-crash"));
            QDir().mkdir(dead);
            for (int slot : {0, 1})
                QFile::copy(recoveryFile(slot), dead + QLatin1Char('/') + timerrecovery::fileName(slot));
            form->NestedTimer->HandleAction(form->NestedTimer->StopAction);
            return static_cast<int>(QDialog::Rejected);
        });
        page->HandleAction(page->InterruptAction);
    }
    page->HandleAction(page->StopAction);
    db.data.MainDB.db().exec("DELETE FROM TIMESHEET");

    at(12, 0);
    prompter.answer(Prompter::Answer::Yes);
    prompter.answer(Prompter::Answer::Yes);
    OfferTimerRecovery(db.data, db.folder.file(QStringLiteral("after-crash")));
    ASSERT_EQ(prompter.questions.size(), 2);
    EXPECT_TRUE(prompter.questions[0].contains(QStringLiteral("Roof")));
    EXPECT_TRUE(prompter.questions[0].contains(QStringLiteral("interrupt")))
        << prompter.questions[0].toStdString();
    EXPECT_TRUE(prompter.questions[1].contains(QStringLiteral("Garden")));
    EXPECT_TRUE(prompter.questions[1].contains(QStringLiteral("timer of an interrupt")));
    EXPECT_TRUE(prompter.questions[1].contains(QStringLiteral("\"Roof\"")))
        << prompter.questions[1].toStdString();
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(60), 1e-9); // Roof until the interrupt
    EXPECT_NEAR(rows[1]["TS_TotalDuration"].toDouble(), minutes(20), 1e-9); // Garden until its record
}

// Implausible content is damage: set aside with the same warning, never written as a row.
TEST_F(TimerPageTest, ImplausibleRecoveryFileIsSetAsideLikeADamagedOne) {
    const TDateTime start = encode(2024, 3, 5, 8, 0);
    TTimerRecoveryState state = periodOn(roofKey, start, start + datetime::hours(1));
    state.TotalPause = 1e300;
    timerrecovery::write(recoveryFile(), state);
    OfferTimerRecovery(db.data, db.folder.path());
    EXPECT_TRUE(prompter.questions.isEmpty());
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("timer.recovery.damaged")));
    EXPECT_TRUE(timesheets().isEmpty());
}

namespace {

// The process's time zone for the guard's lifetime, as the system clock reads local time through it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
        : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous_;
    bool had_;
};

// The local time the system clock shows at a moment given in UTC.
TDateTime localAt(int year, int month, int day, int hour, int minute) {
    return datetime::fromQDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toLocalTime());
}

} // namespace

// The clock goes back while a period is open (the daylight-saving fall-back in Berlin, a user
// setting it back two hours) and the program ends without a stop: the period is offered all the
// same, with the times it was timed at, and the question says that the clock went back.
TEST_F(TimerPageTest, RecoveryAfterTheClockWentBackKeepsThePeriod) {
    const ScopedTimeZone berlin("Europe/Berlin");
    struct Case {
        const char* what;
        TDateTime start, lastTick, restart;
        const char* startText;
        const char* endText;
    };
    // 2024-10-27: at 01:00 UTC the clocks in Berlin go from 03:00 summer time back to 02:00.
    const Case cases[] = {
        {"fall-back", localAt(2024, 10, 27, 0, 20), localAt(2024, 10, 27, 0, 55),
         localAt(2024, 10, 27, 1, 15), "02:20:00", "02:55:00"},
        {"set back two hours", encode(2024, 3, 5, 9, 0), encode(2024, 3, 5, 9, 35), encode(2024, 3, 5, 7, 40),
         "09:00:00", "09:35:00"},
    };
    ASSERT_EQ(cases[0].restart, encode(2024, 10, 27, 2, 15)) << "the time zone was not applied";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.data.MainDB.db().exec("DELETE FROM TIMESHEET");
        page.reset(CreatePage<TTimerControl>(QStringLiteral("Timesheet"), nullptr, db.data, options));
        page->SetProject(project(roofKey));
        clock.set(c.start);
        page->HandleAction(page->StartAction);
        for (TDateTime tick = c.start + datetime::minutes(5); tick <= c.lastTick + 1e-9;
             tick += datetime::minutes(5)) {
            clock.set(tick);
            page->ProjectTimerTimer();
        }
        page.reset(); // ends without a stop

        clock.set(c.restart);
        prompter.answer(Prompter::Answer::Yes);
        OfferTimerRecovery(db.data, db.folder.path());
        EXPECT_TRUE(prompter.warnings.isEmpty());
        ASSERT_EQ(prompter.questions.size(), 1);
        const QString question = prompter.questions.takeFirst();
        EXPECT_TRUE(question.contains(QStringLiteral("clock went back"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QLatin1String(c.endText))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("Worked: 00:35:00"))) << question.toStdString();
        const auto rows = timesheets();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["TS_StartTime"].toString(), QLatin1String(c.startText));
        EXPECT_EQ(rows[0]["TS_EndTime"].toString(), QLatin1String(c.endText));
        EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), minutes(35), 1e-9);
    }
}
