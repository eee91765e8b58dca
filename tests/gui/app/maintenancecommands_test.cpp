// The File menu's data file commands: what they ask, and that errors reach the error report.
#include "core/data/datamodule.h"
#include "gui/app/maintenancecommands.h"
#include "core/settings/globaloptions.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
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
        return datafiles::withDelimiter(options.BackupLocation) + name;
    }
    QString dataFile(const QString& name) const { return db.folder.file(name); }
};

using Command = void (*)(TdmData&, const TGlobalOptions&, const MaintenanceStatus&);

void restoreCommand(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status) {
    BackupOrRestore(data, options, status, true);
}

struct Asking {
    const char* name;
    Command command;
    const QString* question;
};

const Asking kAskingCommands[] = {
    {"Restore", restoreCommand, &kRestoreQuestion},
    {"Optimize", OptimizeActionExecute, &kCloseFilesQuestion},
    {"Repair", RepairActionExecute, &kCloseFilesQuestion},
};

} // namespace

TEST(MaintenanceQuestions, AreTheDocumentedTexts) {
    EXPECT_EQ(kRestoreQuestion,
              QStringLiteral(
                  "This operation will overwrite your existing data files with an older \r\nversion which "
                  "can result in some loss of data. Also, the result of \r\nthis operation is irreversible. "
                  "Do you wish to continue?"));
    EXPECT_EQ(kCloseFilesQuestion,
              QStringLiteral("The selected operation will close all open data files.\r\nThis "
                             "means that currently displayed lists will be reset.\r\nDo you wish "
                             "to proceed?"));
}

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
            EXPECT_EQ(prompter.questions, QStringList{*command.question});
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
    EXPECT_EQ(prompter.questions, QStringList{kRestoreQuestion});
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
