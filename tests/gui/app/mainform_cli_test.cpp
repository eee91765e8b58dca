// One timer for the window and horalyn-cli: the real command run beside the program in this process.
#include "cli/clirunner.h"
#include "core/maintenance/datafolderlock.h"
#include "core/timer/timercommand.h"
#include "core/timer/timerrecovery.h"
#include "gui/app/mainform.h"
#include "gui/common/zullabel.h"
#include "gui/timer/timercontrol.h"
#include "gui/tree/projecttreeview.h"
#include "support/guisupport.h"
#include "support/storedrows.h"
#include "support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// A program folder with one client, its project and a sub-project; the real clock, since the
// command reads it too.
class WindowAndCommandLine : public ::testing::Test {
protected:
    // Seeds the rows through a separate TdmData before any window exists, so the window and the
    // command both find them on disk; "Design" hangs under "Website" by its parent key, which
    // gives the path "Acme/Website/Design" that the commands use.
    void SetUp() override {
        QDir().mkpath(dataFolder());
        TdmData seed;
        seed.DataModuleCreate(dataFolder());
        client = rows::addClient(seed, QStringLiteral("Acme"));
        // The 5000-cent rate is what a period timed on this project carries as TS_Rate, as
        // StartedInTheWindowStoppedFromTheCommand checks.
        project = rows::addProject(seed, client, QStringLiteral("Website"), {}, 1, Currency::fromCents(5000));
        rows::addProject(seed, client, QStringLiteral("Design"), project, 2);
    }
    // The command, the lock and the recovery file all take this same string, so they agree on one
    // socket name and one lock file.
    QString dataFolder() const { return program.file(QStringLiteral("Data")); }
    // The caller owns the window and keeps it open for as long as it holds the pointer.
    std::unique_ptr<TMainForm> open() {
        auto window = std::make_unique<TMainForm>(program.path(), data);
        window->show();
        return window;
    }
    // Runs on the data folder, not the program folder, and hands back the exit code and both
    // outputs.
    CliRun cli(const QStringList& arguments) { return runCli(dataFolder(), arguments); }
    // A non-zero exit is reported but does not stop the test; output that is not valid JSON parses
    // to an empty object, so the checks on it then fail one by one.
    QJsonObject status() {
        const CliRun run =
            cli({QStringLiteral("status"), QStringLiteral("--format"), QStringLiteral("json")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

    // Declared first, so it is built before, and removed after, the tables in `data` that live
    // inside it.
    TempFolder program;
    // Catches every warning and question raised while the fixture lives, so a test can count them.
    ScriptedPrompter prompter;
    TdmData data;
    QString client, project;
};

} // namespace

TEST_F(WindowAndCommandLine, TheRunningProgramCarriesOutTheCommands) {
    auto window = open();
    TTimerControl& page = *window->TimerPage();
    // Sent while the window is open, so the window's own timer carries it out, as the status below
    // confirms with inProgram.
    const CliRun started = cli({QStringLiteral("start"), QStringLiteral("Acme/Website/Design"),
                                QStringLiteral("--notes"), QStringLiteral("from the terminal")});
    ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
    // The window shows it at once, as if its own Start had been pressed.
    EXPECT_TRUE(page.isRunning());
    EXPECT_EQ(page.ProjectNameLabel->text(), QStringLiteral("Design"));
    EXPECT_EQ(page.Notes->toPlainText(), QStringLiteral("from the terminal"));
    EXPECT_FALSE(page.StartAction->isEnabled());
    // The status comes from the command side but describes the program's timer: its state, where
    // it runs and the full path.
    const QJsonObject running = status();
    EXPECT_EQ(running.value(QStringLiteral("state")).toString(), QStringLiteral("running"));
    EXPECT_TRUE(running.value(QStringLiteral("inProgram")).toBool());
    EXPECT_EQ(running.value(QStringLiteral("path")).toString(), QStringLiteral("Acme/Website/Design"));

    // A start while a period runs is refused with exit code 3, and the message names the running
    // period, not the one asked for.
    const CliRun again = cli({QStringLiteral("start"), QStringLiteral("Acme/Website")});
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_TRUE(again.err.contains(QStringLiteral("Acme/Website/Design"))) << again.err.toStdString();

    const CliRun stopped = cli({QStringLiteral("stop")});
    ASSERT_EQ(stopped.exitCode, 0) << stopped.err.toStdString();
    EXPECT_FALSE(page.isRunning());
    EXPECT_TRUE(page.StartAction->isEnabled());
    // Exactly one row: the stop wrote the period through the window's tables, and the fixture's
    // `data` sees it.
    EXPECT_EQ(rows::count(data, QStringLiteral("TIMESHEET")), 1);
    // With nothing left running, a second stop is refused with the same code 3.
    EXPECT_EQ(cli({QStringLiteral("stop")}).exitCode, 3);
    EXPECT_TRUE(prompter.questions.isEmpty());
}

// Bash completes project paths from `projects`, mostly while the window is open.
TEST_F(WindowAndCommandLine, TheTreeIsListedBesideTheRunningProgram) {
    // Held here the way the running program holds it, so every command below meets a locked
    // folder.
    DataFolderLock programsLock(dataFolder());
    ASSERT_EQ(programsLock.tryLock(), DataFolderLock::Result::Locked);
    auto window = open();
    // Reads such as `projects` and `clients` still succeed with exit 0 while the folder is locked.
    const CliRun projects = cli({QStringLiteral("projects")});
    EXPECT_EQ(projects.exitCode, 0) << projects.err.toStdString();
    EXPECT_TRUE(projects.out.contains(QStringLiteral("Acme/Website/Design"))) << projects.out.toStdString();
    const CliRun clients = cli({QStringLiteral("clients")});
    EXPECT_EQ(clients.exitCode, 0) << clients.err.toStdString();
    // A write still needs the folder alone, and says so without blaming the program.
    const CliRun added =
        cli({QStringLiteral("add"), QStringLiteral("Acme/Website"), QStringLiteral("--start"),
             QStringLiteral("2024-05-02 09:00"), QStringLiteral("--duration"), QStringLiteral("1:00")});
    // Code 4 is also what a silent program gets, so only the message tells the two apart.
    EXPECT_EQ(added.exitCode, 4);
    EXPECT_FALSE(added.err.contains(QStringLiteral("does not answer"))) << added.err.toStdString();
}

TEST_F(WindowAndCommandLine, StartedInTheWindowStoppedFromTheCommand) {
    auto window = open();
    // Selecting the node and triggering Select is what hands the project to the timer page before
    // Start.
    ASSERT_TRUE(window->ProjectTree->selectKey(project));
    window->ProjectTree->SelectAction->trigger();
    window->TimerPage()->StartAction->trigger();
    ASSERT_TRUE(window->TimerPage()->isRunning());
    // The quotes pass through the argument list and must come back in TS_Notes unchanged.
    const CliRun stopped =
        cli({QStringLiteral("stop"), QStringLiteral("--notes"), QStringLiteral("closed \"it\"")});
    ASSERT_EQ(stopped.exitCode, 0) << stopped.err.toStdString();
    EXPECT_FALSE(window->TimerPage()->isRunning());
    const QList<QVariantMap> sheets = storedTimesheets(data);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].value(QStringLiteral("TS_Notes")).toString(), QStringLiteral("closed \"it\""));
    // The rate is compared by raw value, the form in which it is stored.
    EXPECT_EQ(sheets[0].value(QStringLiteral("TS_Rate")).toLongLong(), Currency::fromCents(5000).raw());
}

TEST_F(WindowAndCommandLine, StartedFromTheCommandTheProgramTakesItOverRunning) {
    const CliRun started =
        cli({QStringLiteral("start"), project, QStringLiteral("--notes"), QStringLiteral("early")});
    ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
    // Read before any window opens, so it holds what the command alone wrote.
    const std::optional<TTimerRecoveryState> before =
        timerrecovery::read(timerrecovery::filePath(dataFolder(), 0));
    ASSERT_TRUE(before && before->StartedWithoutWindow);

    auto window = open();
    TTimerControl& page = *window->TimerPage();
    // No crash question: the period is running, not left over.
    EXPECT_TRUE(prompter.questions.isEmpty()) << prompter.questions.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(page.isRunning());
    EXPECT_EQ(page.Period().StartDateTime, before->StartDateTime);
    EXPECT_EQ(page.ProjectNameLabel->text(), QStringLiteral("Website"));
    EXPECT_EQ(page.Notes->toPlainText(), QStringLiteral("early"));
    EXPECT_TRUE(status().value(QStringLiteral("inProgram")).toBool());
    // From now on the window keeps it: a crash of the program is one to ask about.
    EXPECT_FALSE(timerrecovery::read(timerrecovery::filePath(dataFolder(), 0))->StartedWithoutWindow);

    page.StopAction->trigger();
    const QList<QVariantMap> sheets = storedTimesheets(data);
    ASSERT_EQ(sheets.size(), 1);
    // The stored row keeps the key recorded when the command started, so the period stays one row
    // instead of becoming a second one.
    EXPECT_EQ(sheets[0].value(QStringLiteral("TS_PK")).toString(), before->RowKey);
}

TEST_F(WindowAndCommandLine, AProgramThatDoesNotAnswerIsReportedWithinTwoSeconds) {
    // Listens, but this thread never gets back to its event loop while the command waits.
    QLocalServer silent;
    // Clears any leftover socket of that name, which would otherwise make listen fail.
    QLocalServer::removeServer(timercommand::socketName(dataFolder()));
    ASSERT_TRUE(silent.listen(timercommand::socketName(dataFolder())));
    // waitForFinished blocks this thread, so the server never gets a chance to answer the command.
    QProcess process;
    QElapsedTimer waited;
    waited.start();
    startCli(process, dataFolder(), {QStringLiteral("stop")});
    ASSERT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 4);
    // At least about two seconds: the command waits that long before giving up, and the upper
    // bound keeps a hang from passing.
    EXPECT_GE(waited.elapsed(), 1900);
    EXPECT_LT(waited.elapsed(), 15'000);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("did not")));
}
