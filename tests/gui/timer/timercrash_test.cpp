// The running timer's process is killed at random moments; what it left must give back the period
// with at most a minute of work lost, whatever the refresh rate.
#include "core/timer/timerrecovery.h"
#include "core/types/timehelpers.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr double kSpeed = 60; // the child's clock: a real second is a minute

struct Started {
    qint64 wallStart = 0;
    TDateTime clockStart = 0;
};

// Skips every output line except one of the form "started <wall ms> <clock days>" and returns its
// two numbers; gives nullopt when no output arrives within 60 s or the child's output ends first.
std::optional<Started> waitForStart(QProcess& child) {
    while (child.waitForReadyRead(60000)) {
        while (child.canReadLine()) {
            const QList<QByteArray> parts = child.readLine().trimmed().split(' ');
            if (parts.size() == 3 && parts[0] == "started")
                return Started{parts[1].toLongLong(), parts[2].toDouble()};
        }
    }
    return std::nullopt;
}

} // namespace

TEST(TimerCrash, AKilledTimerLosesAtMostAMinute) {
    TestDatabase db;
    const QString client = rows::addClient(db.data, QStringLiteral("Acme"));
    const QString project =
        rows::addProject(db.data, client, QStringLiteral("Roof"), {}, 1, Currency::fromCents(5000));
    TempFolder program;
    const QString recoveryFile = timerrecovery::filePath(db.folder.path(), 0);
    // A fixed seed makes the eight kill delays the same on every run, so a failing delay can be
    // repeated.
    std::mt19937 random(20240305);
    // At kSpeed, 300 to 4000 real milliseconds is 5 to about 67 timed minutes, which spans several
    // refreshes.
    std::uniform_int_distribution<int> delayMs(300, 4000);
    double worstLossMinutes = 0;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        // Without this, a file left by the previous run could satisfy the read below even if this
        // child never wrote one.
        QFile::remove(recoveryFile);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(HORALYN_TEST_CHILD),
                    {QStringLiteral("timer"), program.path(), db.folder.path(), project});
        const auto started = waitForStart(child);
        ASSERT_TRUE(started.has_value()) << "the child did not start its timer";
        QThread::msleep(static_cast<unsigned long>(delayMs(random)));
        const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));

        // Example: a kill 2500 ms after the child's start adds 2500 * 60 = 150000 ms, which is 2.5
        // timed minutes after clockStart.
        const TDateTime clockAtKill =
            started->clockStart + (killedAt - started->wallStart) * kSpeed / datetime::kMsPerDay;
        const auto saved = timerrecovery::read(recoveryFile);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->ProjectKey, project);
        EXPECT_EQ(saved->StartDateTime, TruncToMinute(started->clockStart));
        // A stop at the moment of the kill would have ended the period here.
        const double lostMinutes =
            (TruncToMinute(clockAtKill) - saved->LastKnownRunning) * datetime::kMinutesPerDay;
        // The loss is the kill moment cut to the minute minus the last running time saved on disk,
        // and it must lie between 0 and 1 minute; the 1e-6 margins only absorb floating-point
        // rounding.
        EXPECT_LE(lostMinutes, 1.0 + 1e-6) << "killed at " << (killedAt - started->wallStart) << " ms";
        EXPECT_GE(lostMinutes, -1e-6);
        worstLossMinutes = std::max(worstLossMinutes, lostMinutes);
        std::printf("killed after %.2f timed minutes: %.0f minute(s) lost\n",
                    (clockAtKill - saved->StartDateTime) * datetime::kMinutesPerDay, lostMinutes);
    }
    // Records the largest loss of all eight runs in the test's XML result.
    RecordProperty("worst_loss_minutes", std::to_string(worstLossMinutes));
    std::printf("worst loss over the kills: %.3f minutes\n", worstLossMinutes);
}
