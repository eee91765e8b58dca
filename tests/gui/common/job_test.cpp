// The job runner with small fake jobs: cancel, errors, what reaches the GUI thread and when, the
// window a job runs behind, and how a job that only reads gives way to maintenance.
#include "core/maintenance/maintenancestate.h"
#include "core/types/error.h"
#include "gui/common/job.h"
#include "gui/common/modal.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

bool onGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Counts up until cancelled, telling each step; how many run at once is watched from outside.
struct CountingWork {
    std::atomic<int> inside{0};
    std::atomic<int> runs{0};

    Job::Work work() {
        return [this](JobControl& control) {
            ++inside;
            ++runs;
            for (qint64 step = 1; !control.cancelled(); ++step) {
                control.setProgress(step);
                QThread::msleep(1);
            }
            --inside;
        };
    }
};

bool waitForProgress(QSignalSpy& progress) {
    return QTest::qWaitFor([&] { return !progress.isEmpty(); }, 10000);
}

TEST(Job, DeliversItsTextsProgressAndEndOnTheGuiThreadInOrder) {
    int result = 0;
    Job job([&result](JobControl& control) {
        control.setStatus(QStringLiteral("first"));
        for (qint64 row = 1; row <= 5000; ++row)
            control.setProgress(row);
        control.setStatus(QStringLiteral("second"));
        result = 42;
    });
    QStringList seen;
    bool allOnGuiThread = true;
    qint64 lastProgress = 0;
    int progressReports = 0;
    QObject::connect(&job, &Job::statusChanged, [&](const QString& text) {
        allOnGuiThread = allOnGuiThread && onGuiThread();
        seen << text;
    });
    QObject::connect(&job, &Job::progressChanged, [&](qint64 done) {
        allOnGuiThread = allOnGuiThread && onGuiThread();
        EXPECT_GT(done, lastProgress);
        lastProgress = done;
        ++progressReports;
    });
    int resultSeen = 0;
    QObject::connect(&job, &Job::finished, [&] {
        allOnGuiThread = allOnGuiThread && onGuiThread();
        seen << QStringLiteral("finished");
        resultSeen = result;
        EXPECT_EQ(lastProgress, 5000); // the last progress comes before the end
    });
    QSignalSpy finished(&job, &Job::finished);
    job.start();
    EXPECT_TRUE(job.isRunning());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(allOnGuiThread);
    EXPECT_EQ(seen, (QStringList{"first", "second", "finished"}));
    EXPECT_EQ(resultSeen, 42);
    EXPECT_GE(progressReports, 1);
    EXPECT_FALSE(job.isRunning());
    EXPECT_FALSE(job.wasCancelled());
    EXPECT_FALSE(job.error());
    EXPECT_EQ(finished.size(), 1);
}

TEST(Job, CancelStopsTheWorkAtItsNextLook) {
    CountingWork counting;
    Job job(counting.work());
    QSignalSpy progress(&job, &Job::progressChanged);
    QSignalSpy finished(&job, &Job::finished);
    job.start();
    ASSERT_TRUE(waitForProgress(progress));
    job.cancel();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(job.wasCancelled());
    EXPECT_EQ(counting.inside, 0);
    EXPECT_TRUE(job.errorText().isEmpty());
}

TEST(Job, AnErrorOfTheWorkIsKeptForTheGuiThread) {
    int runs = 0;
    Job job([&runs](JobControl&) {
        if (++runs == 1)
            throw HoralynError(QStringLiteral("The disk is full."));
    });
    QString told;
    QObject::connect(&job, &Job::finished, [&] {
        EXPECT_TRUE(onGuiThread());
        told = job.errorText();
    });
    job.start();
    job.waitForFinished();
    EXPECT_EQ(told, QStringLiteral("The disk is full."));
    EXPECT_THROW(job.rethrowError(), HoralynError);
    // A new run that ends well leaves no error of the run before.
    job.start();
    job.waitForFinished();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(job.errorText().isEmpty());
    EXPECT_NO_THROW(job.rethrowError());
}

TEST(Job, RunsBehindAWindowThatItClosesOrThatCancelsIt) {
    struct Case {
        const char* name;
        bool closeFirst;
        int result;
        bool cancelled;
    };
    for (const Case c : {Case{"ends the job, closing the window", false, QDialog::Accepted, false},
                         Case{"window closed first", true, QDialog::Rejected, true}}) {
        SCOPED_TRACE(c.name);
        CountingWork counting;
        Job job([&](JobControl& control) {
            // Without a Cancel, a little work of its own.
            if (!c.closeFirst) {
                control.setProgress(1);
                return;
            }
            counting.work()(control);
        });
        const ScopedModalHook hook([&](QDialog& window) {
            if (c.closeFirst)
                return int(QDialog::Rejected);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, 10000));
            return window.result();
        });
        QDialog window;
        EXPECT_EQ(job.exec(window), c.result);
        EXPECT_FALSE(job.isRunning());
        EXPECT_EQ(job.wasCancelled(), c.cancelled);
    }
    Job failing([](JobControl&) { throw HoralynError(QStringLiteral("broken")); });
    const ScopedModalHook hook([](QDialog& window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, 10000));
        return window.result();
    });
    QDialog window;
    EXPECT_THROW(failing.exec(window), HoralynError);
}

// Maintenance and a job that only reads never run at once: maintenance ends the job first, a start
// during maintenance waits for its end, and the job then runs afresh.
TEST(Job, AReadingJobGivesWayToMaintenance) {
    CountingWork counting;
    Job job(counting.work());
    job.setGivesWayToMaintenance(true);
    QSignalSpy progress(&job, &Job::progressChanged);
    QSignalSpy finished(&job, &Job::finished);
    job.start();
    ASSERT_TRUE(waitForProgress(progress));
    {
        const MaintenanceRunning maintenance;
        EXPECT_EQ(counting.inside, 0);
        EXPECT_FALSE(job.isRunning());
        QTest::qWait(50);
        EXPECT_EQ(counting.inside, 0);
        EXPECT_EQ(counting.runs, 1);
    }
    // The run cut short told no end; the new one runs.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(job.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counting.runs == 2; }, 10000));
    job.cancel();
    ASSERT_TRUE(finished.wait(10000));

    // Started while maintenance runs: nothing until it is over.
    {
        const MaintenanceRunning maintenance;
        job.start();
        QTest::qWait(50);
        EXPECT_EQ(counting.runs, 2);
        EXPECT_FALSE(job.isRunning());
    }
    EXPECT_TRUE(job.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counting.runs == 3; }, 10000));
}

} // namespace
