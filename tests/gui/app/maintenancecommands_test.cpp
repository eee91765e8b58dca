// The File menu's data file commands: what they ask, and that errors reach the error report.
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/backup.h"
#include "core/settings/globaloptions.h"
#include "gui/app/application.h"
#include "gui/app/maintenancecommands.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include "core/maintenance/journal.h"
#include "core/maintenance/maintenancestate.h"
#include "core/types/paths.h"
#include "gui/app/mainform.h"
#include "gui/common/zullabel.h"
#include "gui/lists/listpages.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts how often the datasets were told to close.
class CountingDataset : public DatasetHolder {
public:
    // Registering makes this holder one of the datasets the maintenance commands close; the
    // destructor unregisters it, so the database must outlive the holder.
    explicit CountingDataset(TDatabase& database) : database_(database) { database_.registerDataset(this); }
    ~CountingDataset() override { database_.unregisterDataset(this); }
    // Only counts the calls. Tests reset `closed` to 0 before a command when they check that
    // nothing was closed.
    void closeDataset() override { ++closed; }
    int closed = 0;

private:
    TDatabase& database_;
};

// Fixture shared by the maintenance tests. Members are built in declaration order: `data` refers
// into `db`, `options` uses `programFolder`, and `dataset` registers on `data.MainDB`, so `db`
// must stay first. Each test starts with one client, data files in the test database's folder, no
// backup yet, and an empty `shown`.
class MaintenanceCommands : public ::testing::Test {
protected:
    MaintenanceCommands() {
        options.DataLocation = db.folder.path();
        // No trailing delimiter here; `backupFile` adds one before the file name.
        options.BackupLocation = programFolder.path() + QStringLiteral("Backup");
        // The single row that later checks expect to find: a row count of 1 after restore, repair
        // or optimize means only this client is there.
        rows::addClient(data, QStringLiteral("Acme"));
    }

    TestDatabase db;
    TdmData& data = db.data;
    TempFolder programFolder;
    TGlobalOptions options{programFolder.path()};
    ScriptedPrompter prompter;
    // Declared after `data` so `MainDB` exists when it registers, and destroyed before `db`.
    CountingDataset dataset{data.MainDB};
    QStringList shown;
    // Keeps every status text in order, so tests can check the first, the last and the count.
    MaintenanceStatus status = [this](const QString& text) { shown << text; };

    // For example, "client.dat" becomes the backup folder, a delimiter, then "client.dat".
    QString backupFile(const QString& name) const {
        return paths::withDelimiter(options.BackupLocation) + name;
    }
    QString dataFile(const QString& name) const { return db.folder.file(name); }
};

using Command = void (*)(TdmData&, const TGlobalOptions&, const MaintenanceStatus&);

// Fixes the restore flag to true so that restore has the `Command` signature and can share the
// table with Optimize and Repair.
void restoreCommand(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status) {
    BackupOrRestore(data, options, status, true);
}

// The questions as the user reads them, line breaks included.
const char kRestoreText[] =
    "This operation will overwrite your existing data files with an older \r\nversion which "
    "can result in some loss of data. Also, the result of \r\nthis operation is "
    "irreversible. Do you wish to continue?";
// Optimize and Repair both ask this same question.
const char kCloseFilesText[] = "The selected operation will close all open data files.\r\nThis means that "
                               "currently displayed lists will be reset.\r\nDo you wish to proceed?";

// A command that must ask before it works, and the exact question it must ask.
struct Asking {
    const char* name;
    Command command;
    const char* question;
};

// Each row's `question` is compared with the prompter's whole list of questions, so a command must
// ask exactly once.
const Asking kAskingCommands[] = {
    {"Restore", restoreCommand, kRestoreText},
    {"Optimize", OptimizeActionExecute, kCloseFilesText},
    {"Repair", RepairActionExecute, kCloseFilesText},
};

} // namespace

// A backup is made first so that Restore has something it could act on. The added client makes the
// data file differ from that backup. Each command then gets No and then Closed, and every counter
// is reset before each run.
TEST_F(MaintenanceCommands, AnythingButYesDoesNothingNotEvenCloseTheDatasets) {
    BackupOrRestore(data, options, status, false); // a backup to restore from
    const QByteArray client = readFile(dataFile(QStringLiteral("client.dat")));
    rows::addClient(data, QStringLiteral("Not in the backup"));
    // The changed file is read only after this call, so each run is compared against the file as
    // it stands with the new client.
    settleTableLogs(data.MainDB);
    const QByteArray changed = readFile(dataFile(QStringLiteral("client.dat")));
    for (const Asking& command : kAskingCommands) {
        // Both answers must count as a refusal. Closed stands for dismissing the question without
        // choosing.
        for (const Prompter::Answer answer : {Prompter::Answer::No, Prompter::Answer::Closed}) {
            SCOPED_TRACE(command.name);
            prompter.questions.clear();
            shown.clear();
            dataset.closed = 0;
            prompter.answer(answer);
            command.command(data, options, status);
            EXPECT_EQ(prompter.questions, QStringList{QString::fromLatin1(command.question)});
            EXPECT_EQ(dataset.closed, 0);
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(readFile(dataFile(QStringLiteral("client.dat"))), changed);
            EXPECT_TRUE(prompter.errors.isEmpty());
            EXPECT_TRUE(prompter.informations.isEmpty());
        }
    }
    // Proves the file really differed from the backup, so an unchanged file shows that Restore
    // refused and did not merely copy identical bytes.
    EXPECT_NE(client, changed);
}

// A backup runs without a question and closes the datasets. Its client.dat matches the data file
// byte for byte. After "Later" is added, a confirmed restore brings back the file as it was at
// backup time, leaving only Acme.
TEST_F(MaintenanceCommands, BackupAsksNothingAndRestoreOnYesBringsTheBackupBack) {
    BackupOrRestore(data, options, status, false);
    EXPECT_TRUE(prompter.questions.isEmpty());
    ASSERT_GE(shown.size(), 2);
    // The text before "done" names vehicle.dat, so vehicle.dat is the last table handled.
    EXPECT_EQ(shown.at(shown.size() - 2), QStringLiteral("Backing up vehicle.dat"));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Backup done at "))) << shown.last().toStdString();
    EXPECT_GT(dataset.closed, 0);
    EXPECT_EQ(readFile(backupFile(QStringLiteral("client.dat"))),
              readFile(dataFile(QStringLiteral("client.dat"))));

    rows::addClient(data, QStringLiteral("Later"));
    prompter.answer(Prompter::Answer::Yes);
    BackupOrRestore(data, options, status, true);
    EXPECT_EQ(prompter.questions, QStringList{QString::fromLatin1(kRestoreText)});
    EXPECT_TRUE(shown.contains(QStringLiteral("Restoring vehicle.dat")));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Restore done at "))) << shown.last().toStdString();
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// Optimize writes table names in upper case ("Optimizing VEHICLE.DAT") and Repair in lower case
// ("Repairing table client.dat"). Both end with a "done at" text and leave no override cursor
// behind.
TEST_F(MaintenanceCommands, OptimizeAndRepairOnYesRunAndLeaveTheCursorAsItWas) {
    prompter.answer(Prompter::Answer::Yes);
    OptimizeActionExecute(data, options, status);
    EXPECT_TRUE(shown.contains(QStringLiteral("Optimizing VEHICLE.DAT")));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Optimize done at "))) << shown.last().toStdString();
    EXPECT_GT(dataset.closed, 0);

    shown.clear();
    prompter.answer(Prompter::Answer::Yes);
    RepairActionExecute(data, options, status);
    // Pins the exact number of status texts Repair sends for this schema.
    EXPECT_EQ(shown.size(), 7);
    EXPECT_EQ(shown.first(), QStringLiteral("Repairing table client.dat"));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Repair done at "))) << shown.last().toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Nothing was damaged: nothing to tell.
    EXPECT_TRUE(prompter.informations.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
}

// Tables are detached so that vehicle.dat can be overwritten. It becomes 100 copies of a 19-byte
// phrase, 1900 bytes that are no table. Repair then sends one information message listing each
// table's result, and the client table still holds its row.
TEST_F(MaintenanceCommands, RepairTellsWhatItFoundWhenATableWasDamaged) {
    data.MainDB.detachTables();
    writeFile(dataFile(QStringLiteral("vehicle.dat")), QByteArray("not a table at all ").repeated(100));
    prompter.answer(Prompter::Answer::Yes);
    RepairActionExecute(data, options, status);
    ASSERT_EQ(prompter.informations.size(), 1);
    EXPECT_TRUE(prompter.informations[0].contains(QLatin1String("client.dat: undamaged")));
    EXPECT_TRUE(prompter.informations[0].contains(QLatin1String("vehicle.dat: could not be repaired")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
}

// Three failures in a row. Each adds exactly one error, so the count goes 1, 2, 3 and the newest
// message sits at index 0, 1 and 2.
TEST_F(MaintenanceCommands, ErrorsGoToTheErrorReport) {
    // A backup folder without a backup: restore fails at the first table.
    prompter.answer(Prompter::Answer::Yes);
    BackupOrRestore(data, options, status, true);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains(QLatin1String("client.dat"))) << prompter.errors[0].toStdString();
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);

    // A backup folder that cannot be made.
    writeFile(programFolder.file(QStringLiteral("NoFolder")), "a file");
    // A plain file named NoFolder already exists, so NoFolder/Backup cannot be created under it.
    options.BackupLocation = programFolder.file(QStringLiteral("NoFolder/Backup"));
    BackupOrRestore(data, options, status, false);
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_TRUE(prompter.errors[1].startsWith(QLatin1String("Cannot create the backup folder")));

    // A table that cannot be optimized.
    data.MainDB.detachTables();
    // Garbage in project.dat makes Optimize fail. Its message uses the upper-case table name.
    writeFile(dataFile(QStringLiteral("project.dat")), QByteArray("not a table at all ").repeated(100));
    prompter.answer(Prompter::Answer::Yes);
    OptimizeActionExecute(data, options, status);
    ASSERT_EQ(prompter.errors.size(), 3);
    EXPECT_TRUE(prompter.errors[2].startsWith(QLatin1String("Cannot optimize PROJECT.DAT")))
        << prompter.errors[2].toStdString();
}

// What the progress window showed while the work ran, and what the program's state was then.
struct SeenWhileRunning {
    // Stays empty if the hook never ran, so the caption check then fails.
    QString caption;
    QStringList texts;
    bool maintenanceRunning = false;
    // Starts true so that a hook which never ran fails the "detached" check.
    bool tablesAttached = true;
    bool closedByEscape = false;
};

// Acts on the progress window as a user would: watches its status texts and tries Escape, then
// waits for the work to close it.
ScopedModalHook watchProgress(TdmData& data, SeenWhileRunning& seen) {
    // The callback gets the progress dialog. It captures `data` and `seen` by reference, so both
    // must outlive the returned hook.
    return ScopedModalHook([&data, &seen](QDialog& dialog) {
        seen.caption = dialog.windowTitle();
        seen.maintenanceRunning = MaintenanceState::instance().running();
        // The first table in the schema serves as a sample of whether the tables are attached.
        seen.tablesAttached = data.MainDB.isAttached(schema::tables()[0]);
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("StatusText"));
        QString last;
        // A single Escape press. The window must ignore it, so the tests expect `closedByEscape`
        // to be false.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        seen.closedByEscape = dialog.isHidden() && dialog.result() == QDialog::Rejected;
        // Polls until the work hides the dialog, for up to 60 s. Each new non-empty status text is
        // recorded once, and a repeat of the last one is skipped.
        const bool closed = QTest::qWaitFor(
            [&] {
                if (text->text() != last && !text->text().isEmpty())
                    seen.texts << (last = text->text());
                return dialog.isHidden();
            },
            60000);
        EXPECT_TRUE(closed) << "the work never ended";
        // Returned as the dialog's result, so the command sees how its window ended.
        return dialog.result();
    });
}

// The order matters: Backup runs first so that Restore has a backup. For each command, while its
// window is up, maintenance is marked running and the first table is detached. Afterwards every
// text the window showed also reached the status callback, and the tables are back with their
// single row.
TEST_F(MaintenanceCommands, EachCommandWorksBehindAProgressWindowWhileTheTablesAreDetached) {
    struct Case {
        const char* caption;
        std::function<void()> run;
        const char* lastText;
    };
    const std::vector<Case> cases{
        {"Backup", [&] { BackupOrRestore(data, options, status, false); }, "Backup done at "},
        {"Restore", [&] { BackupOrRestore(data, options, status, true); }, "Restore done at "},
        {"Optimize", [&] { OptimizeActionExecute(data, options, status); }, "Optimize done at "},
        {"Repair", [&] { RepairActionExecute(data, options, status); }, "Repair done at "},
    };
    bool runningAnnounced = false;
    // Records whether `running == true` was ever announced. The connection is removed at the end
    // because the singleton outlives this test's locals.
    QObject::connect(&MaintenanceState::instance(), &MaintenanceState::runningChanged,
                     [&](bool running) { runningAnnounced = runningAnnounced || running; });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.caption);
        SeenWhileRunning seen;
        const ScopedModalHook hook = watchProgress(data, seen);
        shown.clear();
        prompter.answer(Prompter::Answer::Yes);
        test.run();
        EXPECT_EQ(seen.caption, QLatin1String(test.caption));
        EXPECT_TRUE(seen.maintenanceRunning);
        EXPECT_FALSE(seen.tablesAttached);
        EXPECT_FALSE(seen.closedByEscape);
        // Every text reached the status bar, in order, and the last one says the work is done.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.last().startsWith(QLatin1String(test.lastText))) << shown.last().toStdString();
        // Only this direction is checked, because the poll can miss texts that changed between two
        // checks.
        for (const QString& text : seen.texts)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString();
        // The tables are back and nothing says maintenance any more.
        EXPECT_FALSE(MaintenanceState::instance().running());
        EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(runningAnnounced);
    QObject::disconnect(&MaintenanceState::instance(), nullptr, nullptr, nullptr);
}

// An open list reads its rows again when the files are back, with its search, its order and its
// place; a row gone with a restore leaves the place on the nearest one.
TEST_F(MaintenanceCommands, OpenListsReadTheirRowsAgainWithTheirSearchSortAndPlace) {
    // Five "B" names plus "Other" go into the backup. Bf and Bg come after it, so the search for
    // "B" finds 7 rows now and 5 after a restore. Acme and Other never match.
    for (const char* name : {"Ba", "Bb", "Bc", "Bd", "Be", "Other"})
        rows::addClient(data, QString::fromLatin1(name));
    BackupOrRestore(data, options, status, false);
    for (const char* name : {"Bf", "Bg"})
        rows::addClient(data, QString::fromLatin1(name));
    std::unique_ptr<TListClients> page(
        CreatePage<TListClients>(QStringLiteral("Client"), nullptr, data, options));
    page->CL_Name->setText(QStringLiteral("B"));
    page->FindAction->trigger();
    // Descending order gives the rows Bg, Bf, Be, Bd, Bc, Bb, Ba.
    page->ListGrid->model()->sort(0, Qt::DescendingOrder); // as two clicks on the first header sort it
    ASSERT_EQ(page->RecordCount(), 7);
    const QString where = page->WhereClause();
    const QString order = page->OrderByClause();
    EXPECT_TRUE(order.endsWith(QLatin1String("DESC")));
    const auto place = [&] {
        const QModelIndex current = page->ListGrid->currentIndex();
        return std::pair(current.row(), current.column());
    };
    const auto nameAt = [&](int row) { return page->ListGrid->model()->index(row, 0).data().toString(); };
    // Row 3, column 2 is Bd's third column. Optimize and Repair must keep it there.
    page->ListGrid->setCurrentIndex(page->ListGrid->model()->index(3, 2));

    struct Step {
        const char* name;
        std::function<void()> run;
        qint64 rows;
        std::pair<int, int> place;
    };
    // Trace: (6,1) is Ba, the last of 7 rows. The restore drops Bf and Bg, leaving Be to Ba, so
    // row 6 no longer exists and the place moves to (4,1), still Ba. The backup afterwards changes
    // nothing.
    const Step steps[] = {
        {"Optimize", [&] { OptimizeActionExecute(data, options, status); }, 7, {3, 2}},
        {"Repair", [&] { RepairActionExecute(data, options, status); }, 7, {3, 2}},
        {"Move to the last row",
         [&] { page->ListGrid->setCurrentIndex(page->ListGrid->model()->index(6, 1)); },
         7,
         {6, 1}},
        // The backup of before Bf and Bg: the last row is gone, the place moves up to the nearest.
        {"Restore", [&] { restoreCommand(data, options, status); }, 5, {4, 1}},
        {"Backup", [&] { BackupOrRestore(data, options, status, false); }, 5, {4, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        prompter.answer(Prompter::Answer::Yes);
        step.run();
        // After each step the page must be open again, with the same WHERE and ORDER BY, working
        // actions and a count label.
        EXPECT_TRUE(page->Active());
        EXPECT_EQ(page->RecordCount(), step.rows);
        EXPECT_EQ(page->WhereClause(), where);
        EXPECT_EQ(page->OrderByClause(), order);
        EXPECT_EQ(place(), step.place);
        EXPECT_TRUE(page->NewAction->isEnabled());
        EXPECT_TRUE(page->EditAction->isEnabled());
        EXPECT_FALSE(page->RecordCountLabel->text().isEmpty());
    }
    // Be is first once Bf and Bg are gone, which confirms the descending order survived the
    // restore.
    EXPECT_EQ(nameAt(0), QStringLiteral("Be"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
}

// Restoring with no backup fails inside the work behind the progress window. The error names the
// missing file, the running flag is cleared and the client table is readable again.
TEST_F(MaintenanceCommands, AFailureInTheWorkerReachesTheErrorReportAndTheTablesComeBack) {
    SeenWhileRunning seen;
    const ScopedModalHook hook = watchProgress(data, seen);
    prompter.answer(Prompter::Answer::Yes);
    BackupOrRestore(data, options, status, true); // no backup to restore from
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains(QLatin1String("missing"))) << prompter.errors[0].toStdString();
    EXPECT_FALSE(MaintenanceState::instance().running());
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
}

// Builds a data folder and a backup of it that holds one client. The data folder is then left as
// an interrupted restore would leave it. Opening the main window must finish that restore, so the
// table shows the backup's row, not the empty table's.
TEST(MaintenanceStartUp, TheMainWindowFinishesAnInterruptedRestoreBeforeOpeningTheTables) {
    TempFolder program;
    const QString dataFolder = program.path() + QStringLiteral("Data/");
    const QString backupFolder = program.path() + QStringLiteral("Backup/");
    QDir().mkpath(dataFolder);
    {
        TdmData data;
        data.DataModuleCreate(dataFolder);
        rows::addClient(data, QStringLiteral("In the backup"));
        // Copies the data files from the data folder into the backup folder. The scope closes this
        // module before the files are touched.
        CopyDataFiles(data, false, dataFolder, backupFolder, {});
    }
    // A restore cut off after its journal went down: the backup's client table stands beside the
    // data folder's as a partial file, and the old one has its second name.
    QFile::copy(backupFolder + QStringLiteral("client.dat"),
                dataFolder + QStringLiteral("client.dat.Ab12Cd.partial"));
    QFile::remove(dataFolder + QStringLiteral("client.dat"));
    {
        TdmData data;
        // Re-creates the removed client.dat as an empty table, so "previous" is a valid table
        // without rows.
        data.DataModuleCreate(dataFolder); // an empty client table
    }
    QFile::copy(dataFolder + QStringLiteral("client.dat"),
                dataFolder + QStringLiteral("client.dat.previous"));
    // The journal names the client table and its partial file, which marks the restore as
    // unfinished.
    writeFile(dataFolder + QLatin1String(maintenance::kJournalName),
              "horalyn replace 1\nforward\nclient.dat\tclient.dat.Ab12Cd.partial\t1\nend\n");
    ScriptedPrompter prompter;
    TdmData data;
    {
        TMainForm form(program.path(), data);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    }
    settleTableLogs(data.MainDB);
    QStringList entries =
        withoutEmptyTableLogs(dataFolder, QDir(dataFolder).entryList(QDir::Files | QDir::Hidden));
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("account.dat"), QStringLiteral("client.dat"),
                                    QStringLiteral("project.dat"), QStringLiteral("timesheet.dat"),
                                    QStringLiteral("vehicle.dat")}));
}

// Maintenance and the background check of the files never run at once: a check started during
// maintenance waits for its end, and a command started while the check reads ends the check
// first, does its work without waiting on it, and the check then runs afresh and reports once.
TEST_F(MaintenanceCommands, TheBackgroundCheckGivesWayToMaintenance) {
    for (int i = 0; i < 100; ++i)
        rows::addClient(data, QStringLiteral("Client %1").arg(i));
    BackgroundTableCheck check(db.folder.path());
    QSignalSpy finished(&check, &BackgroundTableCheck::finished);
    {
        const MaintenanceRunning maintenance;
        check.start();
        QTest::qWait(200);
        EXPECT_TRUE(finished.isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));

    // A lambda with no captures converts to a plain function pointer, so it can go into the
    // `commands` array and be compared below.
    const Command backup = [](TdmData& on, const TGlobalOptions& with, const MaintenanceStatus& to) {
        BackupOrRestore(on, with, to, false);
    };
    const Command commands[] = {&OptimizeActionExecute, &RepairActionExecute, backup};
    for (const Command command : commands) {
        BackgroundTableCheck during(db.folder.path());
        QSignalSpy duringFinished(&during, &BackgroundTableCheck::finished);
        during.start();
        SeenWhileRunning seen;
        const ScopedModalHook hook = watchProgress(data, seen);
        // Backup asks no question, so Yes is scripted only for the others.
        if (command != backup)
            prompter.answer(Prompter::Answer::Yes);
        command(data, options, status);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !duringFinished.isEmpty(); }, 60000));
        // A short extra wait lets a second finished signal arrive if one were sent, so the count
        // of 1 really means "once".
        QTest::qWait(50);
        EXPECT_EQ(duringFinished.size(), 1);
    }
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(QLatin1Char('\n')).toStdString();
}
