// The File menu's data file commands: what they ask, and that errors reach the error report.
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/backup.h"
#include "core/settings/globaloptions.h"
#include "gui/app/maintenancecommands.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include "core/maintenance/journal.h"
#include "core/maintenance/maintenancestate.h"
#include "core/types/paths.h"
#include "gui/app/mainform.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts how often the datasets were told to close.
class CountingDataset : public DatasetHolder {
public:
    explicit CountingDataset(TDatabase& database) : database_(database) { database_.registerDataset(this); }
    ~CountingDataset() override { database_.unregisterDataset(this); }
    void closeDataset() override { ++closed; }
    int closed = 0;

private:
    TDatabase& database_;
};

class MaintenanceCommands : public ::testing::Test {
protected:
    MaintenanceCommands() {
        options.DataLocation = db.folder.path();
        options.BackupLocation = programFolder.path() + QStringLiteral("Backup");
        rows::addClient(data, QStringLiteral("Acme"));
    }

    TestDatabase db;
    TdmData& data = db.data;
    TempFolder programFolder;
    TGlobalOptions options{programFolder.path()};
    ScriptedPrompter prompter;
    CountingDataset dataset{data.MainDB};
    QStringList shown;
    MaintenanceStatus status = [this](const QString& text) { shown << text; };

    QString backupFile(const QString& name) const {
        return paths::withDelimiter(options.BackupLocation) + name;
    }
    QString dataFile(const QString& name) const { return db.folder.file(name); }
};

using Command = void (*)(TdmData&, const TGlobalOptions&, const MaintenanceStatus&);

void restoreCommand(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status) {
    BackupOrRestore(data, options, status, true);
}

// The questions as the user reads them, line breaks included.
const char kRestoreText[] =
    "This operation will overwrite your existing data files with an older \r\nversion which "
    "can result in some loss of data. Also, the result of \r\nthis operation is "
    "irreversible. Do you wish to continue?";
const char kCloseFilesText[] = "The selected operation will close all open data files.\r\nThis means that "
                               "currently displayed lists will be reset.\r\nDo you wish to proceed?";

struct Asking {
    const char* name;
    Command command;
    const char* question;
};

const Asking kAskingCommands[] = {
    {"Restore", restoreCommand, kRestoreText},
    {"Optimize", OptimizeActionExecute, kCloseFilesText},
    {"Repair", RepairActionExecute, kCloseFilesText},
};

} // namespace

TEST_F(MaintenanceCommands, AnythingButYesDoesNothingNotEvenCloseTheDatasets) {
    BackupOrRestore(data, options, status, false); // a backup to restore from
    const QByteArray client = readFile(dataFile(QStringLiteral("client.dat")));
    rows::addClient(data, QStringLiteral("Not in the backup"));
    const QByteArray changed = readFile(dataFile(QStringLiteral("client.dat")));
    for (const Asking& command : kAskingCommands) {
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
    EXPECT_NE(client, changed);
}

TEST_F(MaintenanceCommands, BackupAsksNothingAndRestoreOnYesBringsTheBackupBack) {
    BackupOrRestore(data, options, status, false);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Backing up vehicle.dat"));
    EXPECT_GT(dataset.closed, 0);
    EXPECT_EQ(readFile(backupFile(QStringLiteral("client.dat"))),
              readFile(dataFile(QStringLiteral("client.dat"))));

    rows::addClient(data, QStringLiteral("Later"));
    prompter.answer(Prompter::Answer::Yes);
    BackupOrRestore(data, options, status, true);
    EXPECT_EQ(prompter.questions, QStringList{QString::fromLatin1(kRestoreText)});
    EXPECT_EQ(shown.last(), QStringLiteral("Restoring vehicle.dat"));
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(MaintenanceCommands, OptimizeAndRepairOnYesRunAndLeaveTheCursorAsItWas) {
    prompter.answer(Prompter::Answer::Yes);
    OptimizeActionExecute(data, options, status);
    EXPECT_EQ(shown.last(), QStringLiteral("Optimizing VEHICLE.DAT"));
    EXPECT_GT(dataset.closed, 0);

    shown.clear();
    prompter.answer(Prompter::Answer::Yes);
    RepairActionExecute(data, options, status);
    EXPECT_EQ(shown.size(), 6);
    EXPECT_EQ(shown.first(), QStringLiteral("Repairing table client.dat"));
    EXPECT_EQ(shown.last(), QStringLiteral(" "));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Nothing was damaged: nothing to tell.
    EXPECT_TRUE(prompter.informations.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
}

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

TEST_F(MaintenanceCommands, ErrorsGoToTheErrorReport) {
    // A backup folder without a backup: restore fails at the first table.
    prompter.answer(Prompter::Answer::Yes);
    BackupOrRestore(data, options, status, true);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains(QLatin1String("client.dat"))) << prompter.errors[0].toStdString();
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);

    // A backup folder that cannot be made.
    writeFile(programFolder.file(QStringLiteral("NoFolder")), "a file");
    options.BackupLocation = programFolder.file(QStringLiteral("NoFolder/Backup"));
    BackupOrRestore(data, options, status, false);
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_TRUE(prompter.errors[1].startsWith(QLatin1String("Cannot create the backup folder")));

    // A table that cannot be optimized.
    data.MainDB.detachTables();
    writeFile(dataFile(QStringLiteral("project.dat")), QByteArray("not a table at all ").repeated(100));
    prompter.answer(Prompter::Answer::Yes);
    OptimizeActionExecute(data, options, status);
    ASSERT_EQ(prompter.errors.size(), 3);
    EXPECT_TRUE(prompter.errors[2].startsWith(QLatin1String("Cannot optimize PROJECT.DAT")))
        << prompter.errors[2].toStdString();
}

// What the progress window showed while the work ran, and what the program's state was then.
struct SeenWhileRunning {
    QString caption;
    QStringList texts;
    bool maintenanceRunning = false;
    bool tablesAttached = true;
    bool closedByEscape = false;
};

// Acts on the progress window as a user would: watches its status texts and tries Escape, then
// waits for the work to close it.
ScopedModalHook watchProgress(TdmData& data, SeenWhileRunning& seen) {
    return ScopedModalHook([&data, &seen](QDialog& dialog) {
        seen.caption = dialog.windowTitle();
        seen.maintenanceRunning = MaintenanceState::instance().running();
        seen.tablesAttached = data.MainDB.isAttached(schema::tables()[0]);
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("StatusText"));
        QString last;
        QTest::keyClick(&dialog, Qt::Key_Escape);
        seen.closedByEscape = dialog.isHidden() && dialog.result() == QDialog::Rejected;
        const bool closed = QTest::qWaitFor(
            [&] {
                if (text->text() != last && !text->text().isEmpty())
                    seen.texts << (last = text->text());
                return dialog.isHidden();
            },
            60000);
        EXPECT_TRUE(closed) << "the work never ended";
        return dialog.result();
    });
}

TEST_F(MaintenanceCommands, EachCommandWorksBehindAProgressWindowWhileTheTablesAreDetached) {
    struct Case {
        const char* caption;
        std::function<void()> run;
        const char* lastText;
    };
    const std::vector<Case> cases{
        {"Backup", [&] { BackupOrRestore(data, options, status, false); }, "Backing up vehicle.dat"},
        {"Restore", [&] { BackupOrRestore(data, options, status, true); }, "Restoring vehicle.dat"},
        {"Optimize", [&] { OptimizeActionExecute(data, options, status); }, "Optimizing VEHICLE.DAT"},
        {"Repair", [&] { RepairActionExecute(data, options, status); }, " "},
    };
    bool runningAnnounced = false;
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
        // Every text reached the status bar, in order, the last one included.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), QLatin1String(test.lastText));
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

TEST(MaintenanceStartUp, TheMainWindowFinishesAnInterruptedRestoreBeforeOpeningTheTables) {
    TempFolder program;
    const QString dataFolder = program.path() + QStringLiteral("Data/");
    const QString backupFolder = program.path() + QStringLiteral("Backup/");
    QDir().mkpath(dataFolder);
    {
        TdmData data;
        data.DataModuleCreate(dataFolder);
        rows::addClient(data, QStringLiteral("In the backup"));
        CopyDataFiles(data, false, dataFolder, backupFolder, {});
    }
    // A restore cut off after its journal went down: the backup's client table stands beside the
    // data folder's as a partial file, and the old one has its second name.
    QFile::copy(backupFolder + QStringLiteral("client.dat"),
                dataFolder + QStringLiteral("client.dat.Ab12Cd.partial"));
    QFile::remove(dataFolder + QStringLiteral("client.dat"));
    {
        TdmData data;
        data.DataModuleCreate(dataFolder); // an empty client table
    }
    QFile::copy(dataFolder + QStringLiteral("client.dat"),
                dataFolder + QStringLiteral("client.dat.previous"));
    writeFile(dataFolder + QLatin1String(maintenance::kJournalName),
              "horalyn replace 1\nforward\nclient.dat\tclient.dat.Ab12Cd.partial\t1\nend\n");
    ScriptedPrompter prompter;
    TdmData data;
    {
        TMainForm form(program.path(), data);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    }
    QStringList entries = QDir(dataFolder).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("account.dat"), QStringLiteral("client.dat"),
                                    QStringLiteral("project.dat"), QStringLiteral("timesheet.dat"),
                                    QStringLiteral("vehicle.dat")}));
}
