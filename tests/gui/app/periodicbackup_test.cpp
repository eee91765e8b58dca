// The periodic backup on a test clock: when it runs, when it waits, and how failures show.
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/tablefiles.h"
#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "gui/app/mainform.h"
#include "gui/app/periodicbackup.h"
#include "gui/app/shellcommands.h"
#include "gui/common/modal.h"
#include "gui/lists/listusercontrol.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <gtest/gtest.h>

using datetime::encode;
using datetime::minutes;

namespace {

// Each test gets its own options with periodic backup on at a 10-minute interval. The backup's
// work throws HoralynError with failWith when that is set and otherwise counts one more made
// backup. Status texts collect in order, and the busy flag is all that the busy check reads.
class PeriodicBackupTest : public ::testing::Test {
protected:
    PeriodicBackupTest() {
        // These options are set before any test calls SettingsChanged, which is where the backup
        // reads them; a test that wants other values changes them first and then calls
        // SettingsChanged itself.
        options.PeriodicBackup = true;
        options.BackupInterval = 10;
        // This replaces the application-wide busy check, so a test can make the backup wait just
        // by setting busy; the real check is tried on its own in AnOpenDialogCountsAsBusy.
        backup.setBusyCheck([this] { return busy; });
    }

    // A fixed start at 9:00 makes the times in status texts predictable: a backup due 10 minutes
    // later reports 09:10:00.
    const TDateTime start = encode(2024, 3, 5, 9, 0);
    TempFolder program;
    TGlobalOptions options{program.path()};
    ScriptedPrompter prompter;
    int made = 0;
    QString failWith;
    bool busy = false;
    QStringList status;
    // Declared after options, made, failWith and status, so the options it is built on already
    // exist; the lambdas reach the other members through this only when they run.
    TPeriodicBackup backup{options,
                           [this]() -> TPeriodicBackup::Work {
                               // The factory hands out a fresh piece of work for each run, and
                               // that work ignores the MaintenanceStatus it is given.
                               return [this](const MaintenanceStatus&) {
                                   if (!failWith.isEmpty())
                                       throw HoralynError(failWith);
                                   ++made;
                               };
                           },
                           [this](const QString& text) { status << text; }};

    // A tick, and the backup it may have started seen through to its end.
    void tick(TDateTime at) {
        // Tick may start a backup that runs on after it returns, so waitForFinished comes before
        // any assertion on made or status.
        backup.Tick(at);
        backup.waitForFinished();
    }
};

} // namespace

TEST_F(PeriodicBackupTest, RunsEveryIntervalFromWhenItWasTurnedOn) {
    backup.SettingsChanged(start);
    // 9.9 minutes is just short of due, and exactly 10 minutes below runs, so a tick at the due
    // moment itself counts as due.
    tick(start + minutes(9.9));
    EXPECT_EQ(made, 0);
    tick(start + minutes(10));
    EXPECT_EQ(made, 1);
    ASSERT_FALSE(status.isEmpty());
    // The reported time is the tick's own: 9:00 + 10 minutes gives 09:10:00.
    EXPECT_EQ(status.last(), QStringLiteral("Data files backed up at 09:10:00."));
    tick(start + minutes(15));
    EXPECT_EQ(made, 1);
    // A late tick counts the next interval from the backup it made.
    tick(start + minutes(22));
    EXPECT_EQ(made, 2);
    // Had the next due stayed on a grid from 9:00, a backup would be due at 9:30; 9:31 makes
    // nothing because the next is due at 9:22 + 10 = 9:32.
    tick(start + minutes(31));
    EXPECT_EQ(made, 2);
    tick(start + minutes(32));
    EXPECT_EQ(made, 3);
    // Successful backups never raise a prompt; they only report to the status text.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(PeriodicBackupTest, OffMeansNeverAndOnAgainCountsAfresh) {
    options.PeriodicBackup = false;
    backup.SettingsChanged(start);
    tick(start + minutes(600));
    EXPECT_EQ(made, 0);
    // While backup is off, NextDue holds nothing, and even a tick 600 minutes later makes no
    // backup.
    EXPECT_FALSE(backup.NextDue());

    options.PeriodicBackup = true;
    backup.SettingsChanged(start + minutes(600));
    // Turning it on again counts from the moment of the change, 9:00 + 600 minutes, so 605 is too
    // early and 610 (600 + 10) is due.
    tick(start + minutes(605));
    EXPECT_EQ(made, 0);
    tick(start + minutes(610));
    EXPECT_EQ(made, 1);
}

TEST_F(PeriodicBackupTest, ANewIntervalCountsFromTheChangeAndTheSameIntervalKeepsItsPlace) {
    backup.SettingsChanged(start);
    backup.SettingsChanged(start + minutes(5)); // options saved without a change
    // Calling SettingsChanged again with the same interval keeps the due time at 9:10 rather than
    // moving it to 9:15.
    EXPECT_EQ(backup.NextDue(), start + minutes(10));
    options.BackupInterval = 3;
    backup.SettingsChanged(start + minutes(6));
    // A changed interval counts from the change: 6 + 3 gives 9:09, not 9:03 from the start.
    EXPECT_EQ(backup.NextDue(), start + minutes(9));
}

// The interval is held between 1 and 60 minutes: 0 becomes 1, and 1000 becomes 60.
TEST_F(PeriodicBackupTest, IntervalOutsideTheRangeIsBroughtIntoIt) {
    options.BackupInterval = 0;
    backup.SettingsChanged(start);
    EXPECT_EQ(backup.NextDue(), start + minutes(1));
    options.BackupInterval = 1000;
    backup.SettingsChanged(start);
    EXPECT_EQ(backup.NextDue(), start + minutes(60));
}

// Busy ticks at 10 and 10.25 minutes make nothing. The first quiet tick, at 10.5 minutes, runs,
// and the next backup is due 10 minutes after that run, not after the missed due time.
TEST_F(PeriodicBackupTest, WaitsWhileBusyAndRunsAtTheFirstQuietTick) {
    backup.SettingsChanged(start);
    busy = true;
    tick(start + minutes(10));
    tick(start + minutes(10.25));
    EXPECT_EQ(made, 0);
    busy = false;
    tick(start + minutes(10.5));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(backup.NextDue(), start + minutes(10.5) + minutes(10));
}

// This is the real busy check: an application-modal dialog that is showing counts as busy, and
// hiding it ends that.
TEST_F(PeriodicBackupTest, AnOpenDialogCountsAsBusy) {
    QDialog editor;
    editor.setWindowModality(Qt::ApplicationModal);
    editor.show();
    EXPECT_TRUE(TPeriodicBackup::ApplicationBusy());
    editor.hide();
    EXPECT_FALSE(TPeriodicBackup::ApplicationBusy());
}

TEST_F(PeriodicBackupTest, FailureGoesToTheStatusBarAndOnceToAMessage) {
    backup.SettingsChanged(start);
    failWith = QStringLiteral("The backup folder is full.");
    tick(start + minutes(10));
    // ASSERT rather than EXPECT, so first() below is never read on an empty list.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains(failWith));
    EXPECT_TRUE(status.last().contains(failWith));
    // Not every interval again: the status bar keeps saying it.
    status.clear();
    // The second failure adds no prompt, but it still writes exactly one status line, carrying the
    // time of this tick, 09:20:00.
    tick(start + minutes(20));
    EXPECT_EQ(prompter.errors.size(), 1);
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status.last().contains(QStringLiteral("09:20:00")));
    // A success ends the failure; the next failure is told again.
    failWith.clear();
    tick(start + minutes(30));
    // made is 1 because the two failed runs threw before counting.
    EXPECT_EQ(made, 1);
    failWith = QStringLiteral("The disk was removed.");
    tick(start + minutes(40));
    // After a success, a new failure is prompted again, which brings the error count to 2.
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_TRUE(prompter.errors.last().contains(failWith));
}

// The main window on a test clock, set to back up every five minutes.
class PeriodicBackupInMainWindow : public ::testing::Test {
protected:
    // The window reads the manual clock, so due times are exact.
    const TDateTime now = encode(2024, 3, 5, 9, 0);
    ManualClock clock{now};
    const ScopedClock installedClock{clock};
    TempFolder program;
    // writeIni runs as a member initialiser, so the ini file exists before window, which is
    // declared later, is built. The window picks up the 5-minute interval at construction, which
    // the NextDue of now + 5 checks.
    const bool iniWritten = writeIni(program);
    ScriptedPrompter prompter;
    TdmData data;
    // Declared last, so it is destroyed first, before the data, the prompter and the installed
    // clock.
    TMainForm window{program.path(), data};

private:
    // Returns true only so that it can serve as a member initialiser.
    static bool writeIni(const TempFolder& folder) {
        writeFile(folder.file(QStringLiteral("horalyn.ini")),
                  "[TIMER]\r\nPeriodic Backup=1\r\nBackup Interval=5\r\n");
        return true;
    }
};

// Through the main window: the real backup into the backup folder, and a failed one leaving the
// previous backup as it was.
TEST_F(PeriodicBackupInMainWindow, BacksUpTheDataFilesAndKeepsThePreviousOneOnFailure) {
    ASSERT_NE(window.Shell->PeriodicBackup, nullptr);
    // The window opened without any error prompt; the streamed text shows any errors if there were
    // some.
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    rows::addClient(data, QStringLiteral("Acme"));

    EXPECT_EQ(window.Shell->PeriodicBackup->NextDue(), now + minutes(5));
    window.Shell->PeriodicBackup->Tick(now + minutes(5));
    window.Shell->PeriodicBackup->waitForFinished();
    // The backup lands in Backup under the program folder, under the same file name as the data
    // file.
    const QString backupClient = program.file(QStringLiteral("Backup/client.dat"));
    ASSERT_TRUE(QFileInfo(backupClient).isFile());
    EXPECT_TRUE(window.maintenanceStatus().startsWith(QStringLiteral("Data files backed up")))
        << window.maintenanceStatus().toStdString();
    // The good backup is kept, to compare after the failed run.
    const QByteArray good = readFile(backupClient);

    rows::addClient(data, QStringLiteral("Beta"));
    // Damage in the file itself, as a disk would make it, not in rows still in the log.
    settleTableLogs(data.MainDB);
    // damageFile spoils the data file on disk, so the next backup fails while it copies.
    damageFile(program.file(QStringLiteral("Data/client.dat")));
    window.Shell->PeriodicBackup->Tick(now + minutes(10));
    window.Shell->PeriodicBackup->waitForFinished();
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(window.maintenanceStatus().contains(QStringLiteral("failed")))
        << window.maintenanceStatus().toStdString();
    // The failed run left the earlier backup byte for byte as it was.
    EXPECT_EQ(readFile(backupClient), good);
}

// The backup copies the tables while the program goes on with them: no window, the open list
// keeps its rows, and a write made meanwhile is kept in the data, the backup whole either way.
TEST_F(PeriodicBackupInMainWindow, RunsBesideTheOpenPagesWithoutTakingTheWindow) {
    // 300 rows give the open list a known count to compare once the backup is done.
    for (int i = 0; i < 300; ++i)
        rows::addClient(data, QStringLiteral("Client %1").arg(i));
    window.OpenPage(QStringLiteral("Clients"));
    auto* page = qobject_cast<TListUserControl*>(window.PageControl->currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RecordCount(), 300);
    int windows = 0;
    // Every modal dialog passes through here, is counted and is rejected, so any window the backup
    // opened would show up in windows.
    const ScopedModalHook hook([&](QDialog&) {
        ++windows;
        return int(QDialog::Rejected);
    });

    window.Shell->PeriodicBackup->Tick(now + minutes(5));
    // This write falls between Tick and waitForFinished, while the backup may still be copying.
    rows::addClient(data, QStringLiteral("Written during the backup"));
    window.Shell->PeriodicBackup->waitForFinished();

    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(page->Active());
    // The list still shows its 300 rows: the backup did not reload or close the page.
    EXPECT_EQ(page->RecordCount(), 300);
    EXPECT_TRUE(page->NewAction->isEnabled());
    EXPECT_TRUE(data.MainDB.isAttached(*schema::findTable(QStringLiteral("Client"))));
    EXPECT_TRUE(window.maintenanceStatus().startsWith(QStringLiteral("Data files backed up")))
        << window.maintenanceStatus().toStdString();
    // 300 rows plus the one written during the backup, so the write was kept.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 301);
    for (const TableDef& table : schema::tables()) {
        const QString copy = program.file(QStringLiteral("Backup/") + table.qfileName());
        // checkTableFile gives nullopt when a copied table file has no problem; every table in the
        // schema is checked, not only Client.
        EXPECT_EQ(maintenance::checkTableFile(copy, table.qsqlName()), std::nullopt) << copy.toStdString();
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
}
