// The timer commands of the real horalyn-cli on a data folder no program runs on.
#include "cli/clirunner.h"
#include "core/maintenance/datafolderlock.h"
#include "core/timer/timerrecovery.h"
#include "core/timer/workperiod.h"
#include "core/types/clock.h"
#include "core/types/timehelpers.h"
#include "support/storedrows.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

namespace {

// A client "Acme" (default rate 30.00) with "Roof" (rate 50.00) and its sub-project "Gutters",
// "Garden" without a rate, and a client whose name needs care in every output.
class CliTimer : public ::testing::Test {
protected:
    // The returned keys are kept both for naming projects on the command line and for checking the
    // stored rows.
    void SetUp() override {
        acme = rows::addClient(db.data, QStringLiteral("Acme"), Currency::fromCents(3000));
        roof = rows::addProject(db.data, acme, QStringLiteral("Roof"), {}, 1, Currency::fromCents(5000));
        gutters = rows::addProject(db.data, acme, QStringLiteral("Gutters"), roof, 2);
        garden = rows::addProject(db.data, acme, QStringLiteral("Garden"));
        const QString odd = rows::addClient(db.data, kOddName);
        oddProject = rows::addProject(db.data, odd, QStringLiteral("Ünïcode \"quoted\""));
    }
    CliRun cli(const QStringList& arguments) { return runCli(db.folder.path(), arguments); }
    // Runs status as JSON. A nonzero exit fails the calling test, but whatever object was parsed
    // is still returned.
    QJsonObject status() {
        const CliRun run =
            cli({QStringLiteral("status"), QStringLiteral("--format"), QStringLiteral("json")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
    // The file the timer state lives in between commands; once a stop succeeds it is gone.
    QString recoveryFile() const { return timerrecovery::filePath(db.folder.path(), 0); }
    // A period the command line started the given minutes ago, as its file holds it.
    void startedMinutesAgo(int minutes, const QString& project, Currency rate) {
        TTimerRecoveryState state;
        state.ProjectKey = project;
        state.ClientKey = acme;
        state.ProjectName = QStringLiteral("Roof");
        state.ClientName = QStringLiteral("Acme");
        // Truncated to the minute, matching how the stop counts whole minutes.
        state.StartDateTime = TruncToMinute(Now()) - datetime::minutes(minutes);
        state.LastKnownRunning = state.StartDateTime;
        state.Rate = rate;
        state.Billable = true;
        // A fixed row key, so the stored row can be matched against it.
        state.RowKey = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
        // Marked as a period the command line began, as a real start writes it.
        state.StartedWithoutWindow = true;
        timerrecovery::write(recoveryFile(), state);
    }

    static inline const QString kOddName = QStringLiteral("O'Brien \"&\" Søn\tLtd");
    TestDatabase db;
    QString acme, roof, gutters, garden, oddProject;
};

} // namespace

TEST_F(CliTimer, StartStatusPauseResumeStopRunOneStoredPeriod) {
    // The lowercase, shortened path still resolves to Acme/Roof/Gutters.
    const CliRun started = cli({QStringLiteral("start"), QStringLiteral("acme/roof/gu")});
    ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
    EXPECT_TRUE(started.out.contains(QStringLiteral("Acme/Roof/Gutters")));
    QJsonObject running = status();
    EXPECT_EQ(running.value(QStringLiteral("state")).toString(), QStringLiteral("running"));
    EXPECT_EQ(running.value(QStringLiteral("path")).toString(), QStringLiteral("Acme/Roof/Gutters"));
    // inProgram is false because no program window runs on this folder.
    EXPECT_FALSE(running.value(QStringLiteral("inProgram")).toBool());
    const std::optional<TTimerRecoveryState> saved = timerrecovery::read(recoveryFile());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->StartedWithoutWindow);
    // The project's rate is the client's default when it has none of its own, as on the timer page.
    EXPECT_EQ(saved->Rate, Currency::fromCents(3000));

    EXPECT_EQ(cli({QStringLiteral("pause")}).exitCode, 0);
    EXPECT_EQ(status().value(QStringLiteral("state")).toString(), QStringLiteral("paused"));
    EXPECT_EQ(cli({QStringLiteral("resume")}).exitCode, 0);
    EXPECT_EQ(status().value(QStringLiteral("state")).toString(), QStringLiteral("running"));
    const CliRun stopped = cli({QStringLiteral("stop")});
    ASSERT_EQ(stopped.exitCode, 0) << stopped.err.toStdString();
    // A successful stop removes the recovery file and stores exactly one row for Gutters under
    // Acme.
    EXPECT_FALSE(QFile::exists(recoveryFile()));
    EXPECT_EQ(status().value(QStringLiteral("state")).toString(), QStringLiteral("stopped"));
    const QList<QVariantMap> sheets = storedTimesheets(db.data);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].value(QStringLiteral("TS_PR")).toString(), gutters);
    EXPECT_EQ(sheets[0].value(QStringLiteral("TS_CL")).toString(), acme);
}

TEST_F(CliTimer, StopWritesThePricedRowOfTheTimerPage) {
    // The amount is compared with ComputeAmount on the stored duration rather than a fixed figure,
    // because the duration may be 90 or 91 minutes.
    startedMinutesAgo(90, roof, Currency::fromCents(5000));
    const CliRun stopped = cli({QStringLiteral("stop"), QStringLiteral("--notes"), QStringLiteral("done")});
    ASSERT_EQ(stopped.exitCode, 0) << stopped.err.toStdString();
    const QList<QVariantMap> sheets = storedTimesheets(db.data);
    ASSERT_EQ(sheets.size(), 1);
    const QVariantMap& row = sheets[0];
    EXPECT_EQ(row.value(QStringLiteral("TS_PK")).toString(),
              QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    const double duration = row.value(QStringLiteral("TS_TotalDuration")).toDouble();
    // Whole minutes from the start to the stop's minute: 90, or 91 if the minute turned meanwhile.
    const double minutes = duration * 24 * 60;
    EXPECT_TRUE(std::abs(minutes - 90) < 1e-6 || std::abs(minutes - 91) < 1e-6) << minutes;
    EXPECT_EQ(row.value(QStringLiteral("TS_TotalAmount")).toLongLong(),
              ComputeAmount(duration, Currency::fromCents(5000), true).raw());
    EXPECT_EQ(row.value(QStringLiteral("TS_Notes")).toString(), QStringLiteral("done"));
}

TEST_F(CliTimer, RefusalsEndWithTheirExitCodes) {
    struct Case {
        QStringList arguments;
        int exitCode;
        QString inError;
    };
    // Usage errors end with 1, and project lookups that fail or land on a client end with 2. A
    // command that needs a running period ends with 3 when there is none. The message for "a"
    // names Acme/Garden. No refusal writes anything to standard output.
    const Case cases[] = {
        {{QStringLiteral("frobnicate")}, 1, QStringLiteral("Unknown command")},
        {{QStringLiteral("start")}, 1, QStringLiteral("PROJECT")},
        {{QStringLiteral("status"), QStringLiteral("--bogus")}, 1, QStringLiteral("bogus")},
        {{QStringLiteral("status"), QStringLiteral("--format"), QStringLiteral("xml")},
         1,
         QStringLiteral("json")},
        {{QStringLiteral("start"), QStringLiteral("Nowhere")}, 2, QStringLiteral("No project matches")},
        {{QStringLiteral("start"), QStringLiteral("Acme/")}, 2, QStringLiteral("is a client")},
        {{QStringLiteral("start"), QStringLiteral("a")}, 2, QStringLiteral("Acme/Garden")},
        {{QStringLiteral("stop")}, 3, QStringLiteral("not running")},
        {{QStringLiteral("pause")}, 3, QStringLiteral("not running")},
        {{QStringLiteral("resume")}, 3, QStringLiteral("not running")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.join(QLatin1Char(' ')).toStdString());
        const CliRun run = cli(test.arguments);
        EXPECT_EQ(run.exitCode, test.exitCode);
        EXPECT_TRUE(run.err.contains(test.inError)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // With Roof running, a second start is refused with 3 and names the running path; resuming a
    // running period is 3 as well.
    ASSERT_EQ(cli({QStringLiteral("start"), roof}).exitCode, 0);
    const CliRun again = cli({QStringLiteral("start"), QStringLiteral("Acme/Garden")});
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_TRUE(again.err.contains(QStringLiteral("Acme/Roof"))) << again.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("resume")}).exitCode, 3);
    // A second --data naming a missing folder takes effect and ends with exit code 4.
    EXPECT_EQ(
        cli({QStringLiteral("status"), QStringLiteral("--data"), db.folder.file(QStringLiteral("missing"))})
            .exitCode,
        4);
}

TEST_F(CliTimer, NotesAndNamesComeBackExactly) {
    // Quotes, a backslash, a newline, a control character, accents, a dash and CJK text must
    // survive start, status and stop unchanged.
    const QString notes = QStringLiteral("He said \"stop\"\\ here\nsecond line \x01 bell, naïve – 日本");
    ASSERT_EQ(cli({QStringLiteral("start"), oddProject, QStringLiteral("--notes"), notes}).exitCode, 0);
    const QJsonObject running = status();
    EXPECT_EQ(running.value(QStringLiteral("notes")).toString(), notes);
    EXPECT_EQ(running.value(QStringLiteral("client")).toString(), kOddName);
    EXPECT_EQ(running.value(QStringLiteral("path")).toString(),
              kOddName + QStringLiteral("/Ünïcode \"quoted\""));
    ASSERT_EQ(cli({QStringLiteral("stop")}).exitCode, 0);
    // Stored as the timer page stores notes: the lines joined by CR LF, nothing else changed.
    EXPECT_EQ(storedTimesheets(db.data).value(0).value(QStringLiteral("TS_Notes")).toString(),
              QString(notes).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

TEST_F(CliTimer, AStopCutShortAfterItsRowIsNeverWrittenTwice) {
    startedMinutesAgo(30, roof, Currency::fromCents(5000));
    // As a stop leaves things when it ends between writing the row and removing the file.
    const std::optional<TTimerRecoveryState> state = timerrecovery::read(recoveryFile());
    // Writing the row by hand while keeping the file recreates a stop cut short. Status then
    // already reports stopped, and a new stop refuses with 3 without adding a row. Afterwards the
    // leftover file is gone.
    timerrecovery::writeTimesheet(db.data, *state);
    EXPECT_EQ(status().value(QStringLiteral("state")).toString(), QStringLiteral("stopped"));
    EXPECT_EQ(cli({QStringLiteral("stop")}).exitCode, 3);
    EXPECT_EQ(rows::count(db.data, QStringLiteral("TIMESHEET")), 1);
    EXPECT_FALSE(QFile::exists(recoveryFile()));
}

TEST_F(CliTimer, AStopKilledAtAnyMomentWritesOnceOrLeavesThePeriodRunning) {
    // A fixed seed makes every run use the same sequence of kill delays.
    std::mt19937 random(20240610);
    // The kills are spread over a whole run of the command, however fast this build is.
    QElapsedTimer timed;
    timed.start();
    status();
    // The upper bound of the delay is 1.3 times one status run, in microseconds, since
    // nsecsElapsed / 1000 converts to microseconds.
    const auto lifetimeUs = static_cast<unsigned>(timed.nsecsElapsed() / 1000 * 13 / 10);
    int written = 0;
    int kept = 0;
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        startedMinutesAgo(30, roof, Currency::fromCents(5000));
        const int before = rows::count(db.data, QStringLiteral("TIMESHEET"));
        QProcess stop;
        startCli(stop, db.folder.path(), {QStringLiteral("stop")});
        ASSERT_TRUE(stop.waitForStarted());
        // Sleeps a random time up to that bound, then kills the stop wherever it has got to.
        QThread::usleep(std::uniform_int_distribution<unsigned>(0, lifetimeUs)(random));
        stop.kill();
        stop.waitForFinished();
        const int after = rows::count(db.data, QStringLiteral("TIMESHEET"));
        const QString state = status().value(QStringLiteral("state")).toString();
        // Either the row was written and the period counts as stopped, or nothing was written and
        // it still runs. In the second case a normal stop finishes the period.
        if (after == before + 1) {
            EXPECT_EQ(state, QStringLiteral("stopped"));
            ++written;
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(state, QStringLiteral("running"));
            ASSERT_EQ(cli({QStringLiteral("stop")}).exitCode, 0);
            ++kept;
        }
        // Whichever way the kill landed, each run ends with exactly one more row.
        EXPECT_EQ(rows::count(db.data, QStringLiteral("TIMESHEET")), before + 1);
        // Each run's row has the same key; a new one for the next run.
        db.data.MainDB.db().exec("UPDATE TIMESHEET SET TS_PK = 'run-' || rowid");
    }
    // Both outcomes were met, so the sweep reached past the write.
    EXPECT_GT(written, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(CliTimer, TwoCommandsAtOnceStartOnePeriod) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess first, second;
        // Two starts on different projects race each other, and exactly one of them may succeed.
        startCli(first, db.folder.path(), {QStringLiteral("start"), roof});
        startCli(second, db.folder.path(), {QStringLiteral("start"), garden});
        ASSERT_TRUE(first.waitForFinished(30'000));
        ASSERT_TRUE(second.waitForFinished(30'000));
        const QList<int> codes{first.exitCode(), second.exitCode()};
        EXPECT_EQ(codes.count(0), 1) << codes[0] << " " << codes[1];
        // The other saw the first's period (3) or, on a very slow machine, the lock held too long (4).
        EXPECT_TRUE(codes.contains(3) || codes.contains(4));
        EXPECT_EQ(status().value(QStringLiteral("state")).toString(), QStringLiteral("running"));
        QProcess stopA, stopB;
        // Two stops race in the same way: exactly one succeeds, so each round adds exactly one
        // row.
        startCli(stopA, db.folder.path(), {QStringLiteral("stop")});
        startCli(stopB, db.folder.path(), {QStringLiteral("stop")});
        ASSERT_TRUE(stopA.waitForFinished(30'000));
        ASSERT_TRUE(stopB.waitForFinished(30'000));
        EXPECT_EQ(QList<int>({stopA.exitCode(), stopB.exitCode()}).count(0), 1);
        EXPECT_EQ(rows::count(db.data, QStringLiteral("TIMESHEET")), round + 1);
    }
}

TEST_F(CliTimer, AFolderHeldByAnotherProcessIsReportedAfterTwoSeconds) {
    // This process holds the lock and has no socket: a program that is starting, or hangs.
    DataFolderLock held(db.folder.path());
    ASSERT_EQ(held.tryLock(), DataFolderLock::Result::Locked);
    QElapsedTimer waited;
    waited.start();
    // The start waits for the held lock and gives up with exit code 4 and "in use". The bounds
    // require at least about two seconds of waiting, allow up to 15 seconds for a slow machine,
    // and check that no recovery file is left behind.
    const CliRun run = cli({QStringLiteral("start"), roof});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_GE(waited.elapsed(), 1900);
    EXPECT_LT(waited.elapsed(), 15'000);
    EXPECT_TRUE(run.err.contains(QStringLiteral("in use"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(recoveryFile()));
}
