// The timer page while the user is away: the question on return, and what each answer writes.
#include "timerfixture.h"

#include "core/timer/awaywatch.h"
#include "gui/timer/awayguard.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>

using datetime::encode;
using datetime::hours;
using datetime::minutes;

namespace {

// An idle source that answers what the test says, and counts how often it was asked.
class FakeIdleSource : public IdleSource {
public:
    explicit FakeIdleSource(std::optional<double>& idle, int& asked) : idle_(idle), asked_(asked) {}
    QString name() const override { return QStringLiteral("fake"); }
    std::optional<double> idleSeconds() override {
        ++asked_;
        return idle_;
    }

private:
    std::optional<double>& idle_;
    int& asked_;
};

class AwayGuardTest : public TimerPageTest {
protected:
    std::optional<double> idle = 0.0;
    int asked = 0;
    qint64 steady = 5'000'000;
    std::unique_ptr<TAwayGuard> guard;

    void SetUp() override {
        TimerPageTest::SetUp();
        options.AskIdleTime = true;
        options.IdleMinutes = 10;
        guard = std::make_unique<TAwayGuard>(*page, options, std::make_unique<FakeIdleSource>(idle, asked));
        guard->setSteadyClock([this] { return steady; });
        page->SetProject(project(roofKey));
        at(9, 0);
        page->StartAction->trigger();
        guard->Poll();
    }
    void TearDown() override {
        guard.reset();
        TimerPageTest::TearDown();
    }

    // Both clocks on by the seconds, then a poll with the idle time the source then gives.
    void pollAfter(double seconds, std::optional<double> idleNow) {
        clock.set(clock.now() + seconds / 86400.0);
        steady += qint64(seconds * 1000);
        idle = idleNow;
        guard->Poll();
    }
    // At the desk, polled every 30 seconds.
    void workFor(int workMinutes) {
        for (int seconds = 30; seconds <= workMinutes * 60; seconds += 30)
            pollAfter(30, 1);
    }
    // Away from the next poll on for that many minutes, then back (input a second before the
    // poll after).
    void awayFor(int awayMinutes) {
        for (int seconds = 30; seconds <= awayMinutes * 60; seconds += 30)
            pollAfter(30, seconds);
        pollAfter(30, 1);
    }
    void answer(const char* button) {
        ASSERT_NE(guard->question(), nullptr);
        guard->question()->findChild<QAbstractButton*>(QLatin1String(button))->click();
        QCoreApplication::processEvents();
    }
};

TEST_F(AwayGuardTest, KeepTheTimeChangesNothing) {
    awayFor(80); // from 09:00 to 10:20
    ASSERT_NE(guard->question(), nullptr);
    EXPECT_EQ(
        guard->question()->text(),
        QStringLiteral("You have been away since 09:00:00 (1 h 20 min). The timer for Roof kept running."));
    EXPECT_FALSE(guard->question()->isModal());
    EXPECT_FALSE(page->isEnabled()); // only the timer page waits for the answer
    answer("KeepButton");
    EXPECT_TRUE(page->isEnabled());
    at(11, 0);
    page->StopAction->trigger();
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), hours(2), 1e-9);
    EXPECT_NEAR(rows[0]["TS_TotalPause"].toDouble(), 0, 1e-9);
}

TEST_F(AwayGuardTest, DiscardMakesTheAwayMinutesAPauseAndTheTimerGoesOn) {
    workFor(30); // to 09:30
    awayFor(45); // idle from 09:30, back at 10:15
    answer("DiscardButton");
    EXPECT_TRUE(page->isRunning());
    at(11, 0);
    page->StopAction->trigger();
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 1);
    // 09:30 to 10:15, cut to the minute as the timer cuts: 45 minutes of pause.
    EXPECT_NEAR(rows[0]["TS_TotalPause"].toDouble(), minutes(45), 1e-9);
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), hours(2) - minutes(45), 1e-9);
}

TEST_F(AwayGuardTest, StopEndsThePeriodWhereTheUserLeft) {
    workFor(60); // to 10:00
    awayFor(25);
    ASSERT_NE(guard->question(), nullptr);
    EXPECT_EQ(guard->question()->findChild<QAbstractButton*>(QStringLiteral("StopButton"))->text(),
              QStringLiteral("Stop at 10:00:00"));
    answer("StopButton");
    EXPECT_FALSE(page->isRunning());
    const auto rows = timesheets();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["TS_EndTime"].toString(), QStringLiteral("10:00:00"));
    EXPECT_NEAR(rows[0]["TS_TotalDuration"].toDouble(), hours(1), 1e-9);
}

TEST_F(AwayGuardTest, ClosingTheQuestionKeepsTheTime) {
    awayFor(15);
    ASSERT_NE(guard->question(), nullptr);
    guard->question()->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(guard->question(), nullptr);
    EXPECT_TRUE(page->isRunning());
    EXPECT_NEAR(page->Period().TotalPause, 0, 1e-9);
}

TEST_F(AwayGuardTest, AMinuteShortOfTheThresholdAsksNothing) {
    awayFor(9);
    EXPECT_EQ(guard->question(), nullptr);
}

TEST_F(AwayGuardTest, ASleepingMachineIsAskedAboutWhateverTheSourceSays) {
    workFor(10);
    pollAfter(8 * 3600, 0); // the next poll came eight hours later
    ASSERT_NE(guard->question(), nullptr);
    EXPECT_TRUE(guard->question()->text().startsWith(
        QStringLiteral("You have been away since 09:10:00 (8 h 00 min)")))
        << guard->question()->text().toStdString();
}

TEST_F(AwayGuardTest, PausedOrOffTheSourceIsNotAsked) {
    options.AskIdleTime = false;
    const int before = asked;
    awayFor(30);
    EXPECT_EQ(guard->question(), nullptr);
    EXPECT_EQ(asked, before);

    options.AskIdleTime = true;
    ScopedModalHook hook([&](QDialog&) {
        // While the pause dialog is open the guard's polls leave the source alone.
        const int during = asked;
        pollAfter(30 * 60, 1800);
        pollAfter(30, 1);
        EXPECT_EQ(asked, during);
        EXPECT_EQ(guard->question(), nullptr);
        return int(QDialog::Accepted);
    });
    page->PauseAction->trigger();
}

TEST_F(AwayGuardTest, AForgottenTimerIsRecalledOnceAnHour) {
    QSignalSpy reminders(guard.get(), &TAwayGuard::reminder);
    options.AskIdleTime = false;
    at(17, 59);
    pollAfter(0, 0);
    EXPECT_EQ(reminders.count(), 0);
    pollAfter(60, 0); // 18:00, the cutoff
    ASSERT_EQ(reminders.count(), 1);
    EXPECT_EQ(reminders.first().first().toString(),
              QStringLiteral("Still timing Roof since 09:00:00 (9 h 00 min)"));
    pollAfter(59 * 60, 0);
    EXPECT_EQ(reminders.count(), 1);
    pollAfter(60, 0);
    EXPECT_EQ(reminders.count(), 2);
}

} // namespace
