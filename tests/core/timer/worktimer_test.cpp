/*
 * Drives WorkPeriodTimer through its states against a test database and a recovery file, checking
 * both what it stores and what it keeps on disk while a period is open. start moves it from Ready
 * to Running, suspend and resume pause it, and stop writes one timesheet row and deletes the
 * recovery file. The steps checked here each update the recovery file, and recoveredPeriod
 * rebuilds the period from it. When the row write fails, the timer stays Unsaved and refuses new
 * work until retryWrite succeeds or discard drops the period.
 */
#include "core/timer/worktimer.h"
#include "core/types/error.h"
#include "support/storedrows.h"
#include "support/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

using datetime::encode;
using datetime::minutes;

namespace {

// A timer on a fresh data folder, its period on a project rated 60.00 an hour.
class WorkTimerTest : public ::testing::Test {
protected:
    // Members initialize in declaration order, so db must stay above recoveryFile and timer, which
    // both read from it.
    TestDatabase db;
    QString recoveryFile = timerrecovery::filePath(db.folder.path(), 0);
    WorkPeriodTimer timer{db.data, recoveryFile};

    void SetUp() override {
        timer.setProject(
            {QStringLiteral("{P}"), QStringLiteral("{C}"), QStringLiteral("Roof"), QStringLiteral("Acme")});
        timer.setTerms(Currency::fromCents(6000), true, QStringLiteral("notes"));
    }
    static TDateTime at(int hour, int minute) { return encode(2024, 3, 5, hour, minute); }
    // Reads the file on every call, so each check sees what is on disk at that moment.
    std::optional<TTimerRecoveryState> saved() { return timerrecovery::read(recoveryFile); }
    QList<QVariantMap> rows() { return storedTimesheets(db.data); }
    // Makes every later row write fail, as a full disk or a read-only file would.
    void breakTheTable() { db.data.MainDB.detachTables(); }
};

} // namespace

TEST_F(WorkTimerTest, APeriodIsRecordedFromStartToStop) {
    timer.start(at(9, 0));
    EXPECT_EQ(timer.state(), TimerState::Running);
    ASSERT_TRUE(saved().has_value());
    EXPECT_EQ(saved()->LastKnownRunning, at(9, 0));

    timer.recordRunning(at(9, 7));
    EXPECT_EQ(saved()->LastKnownRunning, at(9, 7));
    EXPECT_EQ(timer.period().EndDateTime, 0.0); // the shown end moves only at a refresh

    timer.suspend(at(9, 10), /*interrupted*/ true);
    EXPECT_TRUE(saved()->Interrupted);
    timer.addInterrupt(minutes(5));
    timer.resume(at(9, 15));
    EXPECT_FALSE(saved()->Interrupted);
    // Only 9:00 to 9:10 ran before the suspend, so the rebuilt period holds 10 minutes.
    EXPECT_EQ(timerrecovery::recoveredPeriod(*saved()).TotalDuration, minutes(10));

    timer.stop(at(10, 0));
    EXPECT_EQ(timer.state(), TimerState::Ready);
    EXPECT_FALSE(QFile::exists(recoveryFile));
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1);
    // 9:00 to 10:00 less the 5 minutes of interrupt is 55 minutes, and at 60.00 an hour that is
    // 55.00, raw 550000.
    EXPECT_NEAR(stored[0]["TS_TotalDuration"].toDouble(), minutes(55), 1e-9);
    EXPECT_EQ(stored[0]["TS_TotalAmount"].toLongLong(), 550000);
}

// A row that cannot be written keeps its period: Start and Reset are refused until the user saves
// it again or discards it, and the recovery file holds it as stopped.
TEST_F(WorkTimerTest, AFailedWriteKeepsThePeriodUntilSavedOrDiscarded) {
    struct Case {
        const char* settle;
        int rowsAfter;
    };
    for (const Case c : {Case{"retry", 1}, Case{"discard", 0}}) {
        SCOPED_TRACE(c.settle);
        // Each case gets its own database and file, so the detached table of one case cannot leak
        // into the next.
        TestDatabase fresh;
        const QString file = timerrecovery::filePath(fresh.folder.path(), 0);
        WorkPeriodTimer t(fresh.data, file);
        t.setProject({QStringLiteral("{P}"), {}, QStringLiteral("Roof"), {}});
        t.start(at(9, 0));
        fresh.data.MainDB.detachTables();
        EXPECT_THROW(t.stop(at(10, 0)), HoralynError);
        EXPECT_EQ(t.state(), TimerState::Unsaved);
        EXPECT_FALSE(t.unsavedReason().isEmpty());
        const auto kept = timerrecovery::read(file);
        ASSERT_TRUE(kept.has_value());
        // The kept period has moved from the 9:00 start to the attempted stop at 10:00.
        EXPECT_EQ(kept->LastKnownRunning, at(10, 0));

        // The unary plus turns each capture-free lambda into a plain function pointer, so the
        // braced list has one element type to loop over.
        for (auto refused :
             {+[](WorkPeriodTimer& w) { w.start(at(11, 0)); }, +[](WorkPeriodTimer& w) { w.reset(); },
              +[](WorkPeriodTimer& w) {
                  w.setProject({QStringLiteral("{Q}"), {}, {}, {}});
              }}) {
            try {
                refused(t);
                ADD_FAILURE() << "an unsaved period was overrun";
            } catch (const HoralynError& error) {
                EXPECT_FALSE(error.message().isEmpty());
            }
            EXPECT_EQ(t.state(), TimerState::Unsaved);
            EXPECT_TRUE(QFile::exists(file));
        }
        EXPECT_THROW(t.retryWrite(), HoralynError); // still failing
        EXPECT_EQ(t.state(), TimerState::Unsaved);

        // With the table back, both ways out end in Ready with the file gone, but only retry
        // leaves a row.
        fresh.data.MainDB.attachTables();
        if (QLatin1String(c.settle) == QLatin1String("retry"))
            t.retryWrite();
        else
            t.discard();
        EXPECT_EQ(t.state(), TimerState::Ready);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(storedTimesheets(fresh.data).size(), c.rowsAfter);
        EXPECT_NO_THROW(t.start(at(11, 0)));
    }
}

TEST_F(WorkTimerTest, TheRecordNeverMovesBeforeTheStart) {
    timer.start(at(9, 0));
    timer.recordRunning(at(8, 0)); // the clock was set back
    // The record stays at the 9:00 start rather than following the clock back to 8:00.
    EXPECT_EQ(saved()->LastKnownRunning, at(9, 0));
}

TEST_F(WorkTimerTest, TheProjectStaysWhileAPeriodIsOpen) {
    timer.start(at(9, 0));
    EXPECT_THROW(timer.setProject({QStringLiteral("{Q}"), {}, {}, {}}), HoralynError);
    EXPECT_THROW(timer.reset(), HoralynError);
    EXPECT_EQ(timer.project().ProjectKey, QStringLiteral("{P}"));
}
