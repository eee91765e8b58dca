// Backup, restore, optimize and repair of the five table files, on real files.
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/optimize.h"
#include "core/maintenance/repair.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/guid.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <sys/stat.h>

namespace {

// A fixed clock value for repairs, so the name of a kept damaged copy does not depend on when the
// test runs. It is the same time the first repair test spells out, whose copy is named
// client.dat.damaged-20240506-070809.
const TDateTime kNow = datetime::encode(2024, 5, 6, 7, 8, 9);

// The order matters: status lines are compared against this list, and the repair report's tables
// are checked by index, with 0 as client.dat, 1 as project.dat and 3 as account.dat.
const QStringList kFiles{QStringLiteral("client.dat"), QStringLiteral("project.dat"),
                         QStringLiteral("timesheet.dat"), QStringLiteral("account.dat"),
                         QStringLiteral("vehicle.dat")};

// A backup folder holds the five tables and the record of what they are.
const QStringList kBackupFiles = kFiles + QStringList{QStringLiteral("backup.manifest")};

// Builds the exact sequence of status lines an operation is expected to show. For example,
// "Backing up " with kFiles gives five lines, from "Backing up client.dat" to "Backing up
// vehicle.dat".
QStringList statusTexts(const QString& prefix, const QStringList& names) {
    QStringList texts;
    for (const QString& name : names)
        texts << prefix + name;
    return texts;
}

// The bytes of every table file of a folder, to see that nothing changed.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : kFiles)
        files[name] = readFile(folder + name);
    return files;
}

QStringList entries(const QString& folder) {
    // The raw listing is filtered through withoutEmptyTableLogs before sorting, so that tests can
    // compare a folder against a sorted list of expected names.
    QStringList names = withoutEmptyTableLogs(
        folder, QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot));
    names.sort();
    return names;
}

// Takes the list by value, so a constant such as kBackupFiles can be sorted and returned while the
// original stays as it is.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// Overwrites one whole page that holds rows of the table (a table leaf page) about halfway
// through the file, so the rows on it are lost and every other row can still be read.
void damageLeafPage(const QString& path) {
    QFile file(path);
    // Opened read-write so that one page can be overwritten in place without changing the file's
    // length.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Page offsets are computed with a fixed 4096-byte page, so this relies on the files using
    // that page size.
    const qint64 pageSize = 4096;
    const qint64 pages = file.size() / pageSize;
    // The scan starts at the middle page and stops at the first page whose first byte is 0x0D, the
    // SQLite type byte of a table leaf page. Only one page of rows is ever lost.
    for (qint64 page = pages / 2; page < pages; ++page) {
        file.seek(page * pageSize);
        // read advances the position by one byte, so the page start is sought again before the
        // whole page is overwritten.
        if (file.read(1) == QByteArray(1, '\x0D')) {
            file.seek(page * pageSize);
            file.write(QByteArray(static_cast<int>(pageSize), '\xA5'));
            return;
        }
    }
    // FAIL and the ASSERT above only return from this helper, so a caller goes on to its own
    // checks after a failure here.
    FAIL() << "no table leaf page in the second half of " << path.toStdString();
}

// Each test gets a fresh database and an empty parent folder. The backup goes two levels below
// that folder, at Backup/Nested/, so the first backup has to create both levels.
class Maintenance : public ::testing::Test {
protected:
    TestDatabase db;
    // Members are initialised in declaration order, so data and dataFolder are only read from db
    // after db has been built.
    TdmData& data = db.data;
    TempFolder backupParent;
    QString dataFolder = db.folder.path();
    QString backupFolder = backupParent.path() + QStringLiteral("Backup/Nested/");
    QStringList shown;
    // Records every status line in shown, so a test can tell which table an operation had reached
    // when it stopped.
    MaintenanceStatus status = [this](const QString& text) { shown << text; };

    // The data folder's entries, every write moved from the engine's log into the files first.
    QStringList dataEntries() {
        // Skipped when the connection is closed, as it can be after an attach has failed.
        if (data.MainDB.connected())
            settleTableLogs(data.MainDB);
        return entries(dataFolder);
    }

    // The data files' bytes, every write moved from the engine's log into them first.
    std::map<QString, QByteArray> dataSnapshot() {
        if (data.MainDB.connected())
            settleTableLogs(data.MainDB);
        return snapshot(dataFolder);
    }

    // Many clients with long notes, so the table spans many pages; in one transaction for speed.
    std::map<QString, QString> addClients(int count) {
        std::map<QString, QString> names;
        SQLite::Database& connection = data.MainDB.db();
        SQLite::Transaction transaction(connection);
        SQLite::Statement insert(connection,
                                 "INSERT INTO CLIENT (CL_PK, CL_Name, CL_Contact, CL_DefaultRate, CL_Notes) "
                                 "VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < count; ++i) {
            const QString key = NewGuidKey();
            const QString name = QStringLiteral("Client %1").arg(i);
            insert.bind(1, key.toStdString());
            insert.bind(2, name.toStdString());
            insert.bind(3, "Contact");
            insert.bind(4, static_cast<int64_t>(1000000 + i));
            insert.bind(5, QString(QLatin1Char('n')).repeated(100 + i % 200).toStdString());
            insert.exec();
            // reset lets the prepared statement run again, and the next round's bind calls
            // overwrite every parameter.
            insert.reset();
            names[key] = name;
        }
        transaction.commit();
        return names;
    }

    // Timesheets with notes 50 to 149 characters long, so timesheet.dat spans many pages. They go
    // in one transaction, like addClients.
    void addTimesheets(int count) {
        SQLite::Database& connection = data.MainDB.db();
        SQLite::Transaction transaction(connection);
        SQLite::Statement insert(connection,
                                 "INSERT INTO TIMESHEET (TS_PK, TS_StartDate, TS_Notes) VALUES (?, ?, ?)");
        for (int i = 0; i < count; ++i) {
            insert.bind(1, NewGuidKey().toStdString());
            insert.bind(2, "2024-01-02");
            insert.bind(3, std::string(static_cast<size_t>(50 + i % 100), 'w'));
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }

    // Reads keys and names straight from the connection, independent of the data module, so rows
    // can be compared one by one after a repair or optimize.
    std::map<QString, QString> clientNames() {
        std::map<QString, QString> names;
        SQLite::Statement query(data.MainDB.db(), "SELECT CL_PK, CL_Name FROM CLIENT");
        while (query.executeStep())
            names[QString::fromUtf8(query.getColumn(0).getText())] =
                QString::fromUtf8(query.getColumn(1).getText());
        return names;
    }

    // One client, one project under it and one timesheet linked to both, so every table involved
    // has a row.
    void addSomeRows() {
        const QString client = rows::addClient(data, QStringLiteral("Acme"));
        const QString project = rows::addProject(data, client, QStringLiteral("Website"));
        rows::addTimesheet(data, client, project, datetime::encode(2024, 3, 4, 9, 30), true);
    }

    // The same call copies in both directions; false copies the data folder into the backup
    // folder, and true copies the other way.
    void backup() { CopyDataFiles(data, false, dataFolder, backupFolder, status); }
    void restore() { CopyDataFiles(data, true, dataFolder, backupFolder, status); }

    // The data module still reads every table after an operation.
    void expectQueriesWork() {
        // A throw from rows::count means the data module can no longer read that table after the
        // operation.
        for (const QString& table :
             {QStringLiteral("Client"), QStringLiteral("Project"), QStringLiteral("Timesheet"),
              QStringLiteral("Account"), QStringLiteral("Vehicle")})
            EXPECT_NO_THROW(rows::count(data, table)) << table.toStdString();
    }
};

} // namespace

TEST_F(Maintenance, BackupCreatesTheFolderWithTheFiveTablesAndTheNextBackupReplacesThem) {
    addSomeRows();
    backup();
    EXPECT_EQ(shown, statusTexts(QStringLiteral("Backing up "), kFiles));
    // Exactly the five tables and the manifest, so no staged or previous copy is left behind in
    // the backup folder.
    EXPECT_EQ(entries(backupFolder), sorted(kBackupFiles)); // nothing else left behind
    EXPECT_EQ(snapshot(backupFolder), dataSnapshot());
    expectQueriesWork();

    const auto first = snapshot(backupFolder);
    rows::addClient(data, QStringLiteral("Second"));
    shown.clear();
    backup();
    // The last status line shows that the second backup went through all five tables.
    EXPECT_EQ(shown.last(), QStringLiteral("Backing up vehicle.dat"));
    EXPECT_NE(snapshot(backupFolder)[QStringLiteral("client.dat")], first.at(QStringLiteral("client.dat")));
    EXPECT_EQ(snapshot(backupFolder), dataSnapshot());
    EXPECT_EQ(entries(backupFolder), sorted(kBackupFiles));
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 2);
}

// The backup's client file is renamed to upper case. The next backup must write its new bytes into
// CLIENT.DAT instead of adding a lower-case client.dat beside it.
TEST_F(Maintenance, BackupReplacesTablesWhoseNamesDifferInCase) {
    backup();
    ASSERT_TRUE(QFile::rename(backupFolder + QStringLiteral("client.dat"),
                              backupFolder + QStringLiteral("CLIENT.DAT")));
    rows::addClient(data, QStringLiteral("New"));
    backup();
    QStringList expected = kBackupFiles;
    expected[0] = QStringLiteral("CLIENT.DAT");
    EXPECT_EQ(entries(backupFolder), sorted(expected));
    EXPECT_EQ(readFile(backupFolder + QStringLiteral("CLIENT.DAT")),
              readFile(dataFolder + QStringLiteral("client.dat")));
}

TEST_F(Maintenance, RestoreReplacesAllFiveTables) {
    addSomeRows();
    backup();
    const auto saved = snapshot(backupFolder);
    addSomeRows();
    rows::addClient(data, QStringLiteral("Later"));
    // A journal left by an old crash belongs to the old file and must not outlive it.
    writeFile(dataFolder + QStringLiteral("project.dat-journal"), "left over");
    shown.clear();
    restore();
    EXPECT_EQ(shown, statusTexts(QStringLiteral("Restoring "), kFiles));
    EXPECT_EQ(dataSnapshot(), saved);
    // Only the five tables remain, so the leftover project.dat-journal written above went with the
    // file it belonged to.
    EXPECT_EQ(dataEntries(), sorted(kFiles));
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 1);
    expectQueriesWork();
}

// Each case spoils the backup in its own way and names the table and the word the error must
// contain. Every case runs twice, once with the manifest and once without it.
TEST_F(Maintenance, RestoreFromAnIncompleteOrDamagedBackupChangesNoDataFile) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> spoil;
        const char* table;
        const char* words;
    };
    const std::vector<Case> cases{
        {"empty backup folder",
         [](const QString& folder) {
             for (const QString& name : kFiles)
                 QFile::remove(folder + name);
         },
         "client.dat", "missing"},
        {"partial backup",
         [](const QString& folder) {
             // mid(2) drops timesheet, account and vehicle and keeps client and project, so
             // timesheet.dat is the first missing table the error names.
             for (const QString& name : kFiles.mid(2))
                 QFile::remove(folder + name);
         },
         "timesheet.dat", "missing"},
        {"damaged table", [](const QString& folder) { damageFile(folder + QStringLiteral("timesheet.dat")); },
         "timesheet.dat", "damaged"},
        {"damaged rows", [](const QString& folder) { damageLeafPage(folder + QStringLiteral("client.dat")); },
         "client.dat", "damaged"},
        {"not a database",
         [](const QString& folder) {
             // A file of plain bytes larger than two pages, with no database header in it.
             writeFile(folder + QStringLiteral("account.dat"), QByteArray(9000, 'x'));
         },
         "account.dat", "damaged"},
        {"free page count wrong",
         [](const QString& folder) {
             QFile file(folder + QStringLiteral("project.dat"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(36); // the header's count of free pages
             // Writes 5 as a four-byte big-endian number, the format of SQLite header fields.
             file.write(QByteArray("\0\0\0\5", 4));
         },
         "project.dat", "damaged"},
        {"empty file", [](const QString& folder) { writeFile(folder + QStringLiteral("vehicle.dat"), {}); },
         "vehicle.dat", "damaged"},
        {"cut-off copy",
         [](const QString& folder) {
             const QByteArray whole = readFile(folder + QStringLiteral("client.dat"));
             // Keeps only the first half of the file's bytes, as if a copy had stopped part-way.
             writeFile(folder + QStringLiteral("client.dat"), whole.left(whole.size() / 2));
         },
         "client.dat", "damaged"},
    };
    // 300 clients make client.dat long enough to hold a table leaf page in its second half, which
    // the "damaged rows" case needs.
    addClients(300);
    addSomeRows();
    for (const Case& test : cases) {
        // The set as this build records it, and as a build before the manifest left it.
        for (const bool withManifest : {true, false}) {
            SCOPED_TRACE(test.what);
            SCOPED_TRACE(withManifest ? "with its manifest" : "without a manifest");
            // A fresh backup on each round, since the round before left the backup folder spoiled.
            backup();
            test.spoil(backupFolder);
            if (!withManifest) {
                ASSERT_TRUE(QFile::remove(backupFolder + QStringLiteral("backup.manifest")));
            }
            // Data newer than the backup, so any file that restore did replace would show up in
            // the snapshot comparison below.
            rows::addClient(data, QStringLiteral("Newer than the backup"));
            const auto before = dataSnapshot();
            try {
                restore();
                // Reached only if restore returned normally, which counts as a failure.
                ADD_FAILURE() << "restore did not fail";
            } catch (const HoralynError& error) {
                EXPECT_TRUE(error.message().contains(QLatin1String(test.table))) << error.what();
                EXPECT_TRUE(error.message().contains(QLatin1String(test.words))) << error.what();
                EXPECT_TRUE(error.message().contains(QLatin1String("No data file was changed")))
                    << error.what();
            }
            EXPECT_EQ(dataSnapshot(), before);
            EXPECT_EQ(dataEntries(), sorted(kFiles));
            expectQueriesWork();
        }
    }
}

// Two tables are copied before the damaged timesheet.dat is reached. The test expects the backup
// folder to keep the earlier backup's bytes for all five tables.
TEST_F(Maintenance, BackupOfADamagedDataTableKeepsThePreviousBackup) {
    addClients(300);
    rows::addTimesheet(data, QString(), QString(), datetime::encode(2024, 1, 1), true);
    backup();
    const auto previous = snapshot(backupFolder);
    // Timesheets fill many pages; the third table is damaged, after two were already copied.
    addTimesheets(100);
    // Tables are detached while the file is overwritten directly, then attached again so that the
    // backup reads the damaged file.
    data.MainDB.detachTables();
    damageFile(dataFolder + QStringLiteral("timesheet.dat"));
    data.MainDB.attachTables();
    shown.clear();
    try {
        backup();
        ADD_FAILURE() << "backup did not fail";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("timesheet.dat is damaged"))) << error.what();
    }
    // The last status line shows that the copy stopped at timesheet.dat, after client.dat and
    // project.dat had been handled.
    EXPECT_EQ(shown.last(), QStringLiteral("Backing up timesheet.dat"));
    EXPECT_EQ(snapshot(backupFolder), previous);
    EXPECT_EQ(entries(backupFolder), sorted(kBackupFiles));
    // The data itself is untouched: all 300 clients still read.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 300);
}

TEST_F(Maintenance, BackupOfATableWithAnotherLayoutKeepsThePreviousBackup) {
    addSomeRows();
    backup();
    const auto previous = snapshot(backupFolder);
    // With the tables detached, the replacement vehicle.dat can be written, and the lower-level
    // maintenance::copyDataFiles is called directly instead of going through the data module.
    data.MainDB.detachTables();
    // A sound database file, but not ours: the engine's checks alone would pass it.
    ASSERT_TRUE(QFile::remove(dataFolder + QStringLiteral("vehicle.dat")));
    {
        SQLite::Database foreign((dataFolder + QStringLiteral("vehicle.dat")).toStdString(),
                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        foreign.exec("CREATE TABLE VEHICLE (Plate TEXT, Owner TEXT)");
        foreign.exec("INSERT INTO VEHICLE VALUES ('ABC-123', 'Someone')");
    }
    try {
        maintenance::copyDataFiles(false, dataFolder, backupFolder, status);
        ADD_FAILURE() << "backup did not fail";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("vehicle.dat"))) << error.what();
    }
    EXPECT_EQ(snapshot(backupFolder), previous);
    EXPECT_EQ(entries(backupFolder), sorted(kBackupFiles));
}

TEST_F(Maintenance, RestoreOfABackupTableWithAnotherLayoutChangesNoDataFile) {
    addSomeRows();
    backup();
    // The backup's vehicle.dat is replaced by a sound database whose VEHICLE table has other
    // columns. Restore must reject it before any data file changes.
    ASSERT_TRUE(QFile::remove(backupFolder + QStringLiteral("vehicle.dat")));
    {
        SQLite::Database foreign((backupFolder + QStringLiteral("vehicle.dat")).toStdString(),
                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        foreign.exec("CREATE TABLE VEHICLE (Plate TEXT, Owner TEXT)");
    }
    data.MainDB.detachTables();
    const auto before = dataSnapshot();
    try {
        maintenance::copyDataFiles(true, dataFolder, backupFolder, status);
        ADD_FAILURE() << "restore did not fail";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("vehicle.dat"))) << error.what();
    }
    EXPECT_EQ(dataSnapshot(), before);
}

// A folder named vehicle.dat makes the last replacement fail after four tables have been staged.
// The test expects those four to be put back to the earlier backup's bytes.
TEST_F(Maintenance, BackupThatCannotReplaceOneTablePutsTheOthersBack) {
    backup();
    const auto previous = snapshot(backupFolder);
    // Something that is not a file stands where the last table goes.
    ASSERT_TRUE(QFile::remove(backupFolder + QStringLiteral("vehicle.dat")));
    ASSERT_TRUE(QDir().mkdir(backupFolder + QStringLiteral("vehicle.dat")));
    rows::addClient(data, QStringLiteral("After the backup"));
    try {
        backup();
        ADD_FAILURE() << "backup did not fail";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("vehicle.dat"))) << error.what();
        EXPECT_TRUE(error.message().contains(QLatin1String("The backup folder was not changed")))
            << error.what();
    }
    // Only the first four tables are compared, since vehicle.dat is now a folder that readFile
    // cannot read as a table.
    for (const QString& name : kFiles.mid(0, 4))
        EXPECT_EQ(readFile(backupFolder + name), previous.at(name)) << name.toStdString();
    EXPECT_EQ(entries(backupFolder), sorted(kBackupFiles));
    expectQueriesWork();
}

TEST_F(Maintenance, BackupIntoAFolderThatCannotBeWrittenTouchesNothing) {
    backup();
    const auto previous = snapshot(backupFolder);
    // An unchanged table is not copied again; this one has to be.
    rows::addClient(data, QStringLiteral("After the backup"));
    // Mode 0555 makes the backup folder read-only. It is set back to 0755 on every path, so the
    // temporary folder can still be removed afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(backupFolder).constData(), 0555), 0);
    {
        PermissionChecksEnforced enforced;
        // Where a file can still be created, for example in a process running as root, the
        // permission bits do not hold and the test is skipped.
        if (canCreateFileIn(backupFolder)) {
            ::chmod(QFile::encodeName(backupFolder).constData(), 0755);
            GTEST_SKIP() << "file permissions are not enforced here";
        }
        try {
            backup();
            ADD_FAILURE() << "backup did not fail";
        } catch (const HoralynError& error) {
            // client.dat is the first table and the only one that changed, so it is the one the
            // error must name.
            EXPECT_TRUE(error.message().startsWith(QLatin1String("Cannot write the backup of client.dat")))
                << error.what();
            EXPECT_TRUE(error.message().contains(QLatin1String("Permission denied"))) << error.what();
        }
    }
    ::chmod(QFile::encodeName(backupFolder).constData(), 0755);
    EXPECT_EQ(snapshot(backupFolder), previous);
    EXPECT_EQ(entries(backupFolder), sorted(kBackupFiles));
    expectQueriesWork();
}

TEST_F(Maintenance, BackupFolderThatCannotBeCreatedIsReported) {
    // A plain file stands where the Backup folder should go, so Nested cannot be created below it.
    writeFile(backupParent.file(QStringLiteral("Backup")), "a file, not a folder");
    EXPECT_THROW(
        {
            try {
                backup();
            } catch (const HoralynError& error) {
                EXPECT_TRUE(error.message().startsWith(QLatin1String("Cannot create the backup folder")));
                throw;
            }
        },
        HoralynError);
    // No status line at all: the failure comes before any table is copied.
    EXPECT_TRUE(shown.isEmpty());
    expectQueriesWork();
}

// When the data folder is missing, both directions return without throwing, show no status and do
// not create the backup folder.
TEST_F(Maintenance, MissingDataFolderMakesBackupAndRestoreDoNothing) {
    const QString missing = backupParent.path() + QStringLiteral("NoData/");
    CopyDataFiles(data, false, missing, backupFolder, status);
    CopyDataFiles(data, true, missing, backupFolder, status);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backupFolder));
}

TEST_F(Maintenance, RepairRebuildsADamagedTableFromItsReadableRowsAndKeepsTheOriginal) {
    const auto names = addClients(3000);
    rows::addTimesheet(data, QString(), QString(), datetime::encode(2024, 1, 1), true);
    data.MainDB.detachTables();
    // The first page after the header page leads to every row of the table; the rows themselves
    // all stay readable.
    damageFile(dataFolder + QStringLiteral("client.dat"));
    const QByteArray damaged = readFile(dataFolder + QStringLiteral("client.dat"));
    data.MainDB.attachTables();
    const auto others = dataSnapshot();

    // The time 2024-05-06 07:08:09 appears as 20240506-070809 in the name of the kept damaged copy
    // checked below.
    const RepairReport report = RepairTables(data, datetime::encode(2024, 5, 6, 7, 8, 9), status);

    // Five "Repairing table" lines are followed by a last line holding a single space.
    EXPECT_EQ(shown, statusTexts(QStringLiteral("Repairing table "), kFiles) << QStringLiteral(" "));
    ASSERT_EQ(report.tables.size(), 5u);
    const TableRepair& client = report.tables[0];
    EXPECT_EQ(client.outcome, TableRepair::Outcome::Repaired);
    EXPECT_EQ(client.rowsRecovered, 3000);
    EXPECT_EQ(client.keptAs, QStringLiteral("client.dat.damaged-20240506-070809"));
    // The kept copy holds the damaged bytes exactly, so nothing recoverable is lost by the
    // rebuild.
    EXPECT_EQ(readFile(dataFolder + client.keptAs), damaged);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(report.tables[i].outcome, TableRepair::Outcome::Undamaged) << i;
    EXPECT_TRUE(report.anyDamaged());
    EXPECT_TRUE(report.text().contains(QLatin1String("client.dat: repaired, 3000 rows recovered")));
    // Undamaged tables are left exactly as they were.
    for (const QString& name : kFiles.mid(1))
        EXPECT_EQ(readFile(dataFolder + name), others.at(name)) << name.toStdString();
    EXPECT_EQ(clientNames(), names);
    expectQueriesWork();
    // checkTableFile returns no message for a file that passes its checks as the CLIENT table.
    EXPECT_EQ(
        maintenance::checkTableFile(dataFolder + QStringLiteral("client.dat"), QStringLiteral("CLIENT")),
        std::nullopt);
}

// Losing one leaf page should cost only its rows: the test expects between 2901 and 2999 rows
// back, and every recovered key keeps its original name.
TEST_F(Maintenance, RepairLosesOnlyTheRowsOfADamagedLeafPage) {
    const auto names = addClients(3000);
    data.MainDB.detachTables();
    damageLeafPage(dataFolder + QStringLiteral("client.dat"));
    data.MainDB.attachTables();

    const RepairReport report = RepairTables(data, kNow, status);
    const TableRepair& client = report.tables[0];
    ASSERT_EQ(client.outcome, TableRepair::Outcome::Repaired) << client.text().toStdString();
    EXPECT_LT(client.rowsRecovered, 3000);
    EXPECT_GT(client.rowsRecovered, 2900);
    const auto recovered = clientNames();
    EXPECT_EQ(static_cast<qint64>(recovered.size()), client.rowsRecovered);
    for (const auto& [key, name] : recovered)
        EXPECT_EQ(names.at(key), name);
}

TEST_F(Maintenance, RepairSurvivesRandomDamage) {
    const auto names = addClients(1500);
    const QString path = dataFolder + QStringLiteral("client.dat");
    data.MainDB.detachTables();
    const QByteArray clean = readFile(path);
    // Six fixed seeds make the damage the same on every run.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QByteArray bytes = clean;
        for (int hit = 0; hit < 3; ++hit) {
            // The start lies between byte 4096 and size minus 4097, so the first 4096-byte page is
            // never hit. Each hit is 200 to 1999 bytes long and stops at the end of the file.
            const qsizetype at =
                4096 + static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size() - 8192));
            const qsizetype length = 200 + static_cast<qsizetype>(random() % 1800);
            for (qsizetype i = at; i < at + length && i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(random());
        }
        data.MainDB.detachTables();
        writeFile(path, bytes);
        try {
            // Attaching may throw on a damaged file. The error is ignored, because repair has to
            // work whether or not the attach succeeded.
            data.MainDB.attachTables();
        } catch (const HoralynError&) {
        }
        const RepairReport report = RepairTables(data, kNow, status);
        EXPECT_NE(report.tables[0].outcome, TableRepair::Outcome::Failed) << report.text().toStdString();
        EXPECT_EQ(maintenance::checkTableFile(path, QStringLiteral("CLIENT")), std::nullopt);
        // Bytes overwritten inside a row can leave a row that still reads; no check can tell.
        // Most rows must come back as they were.
        int intact = 0;
        const auto recovered = clientNames();
        for (const auto& [key, name] : recovered)
            intact += names.contains(key) && names.at(key) == name ? 1 : 0;
        // Repair may lose rows or keep rows whose bytes changed, but it must not yield more rows
        // than were written.
        EXPECT_LE(recovered.size(), names.size());
        // More than 1200 of the 1500 rows must come back with their key and name unchanged.
        EXPECT_GT(intact, 1200);
    }
}

// Three tables are spoiled in different ways, so that attaching throws. project.dat holds text,
// client.dat is damaged and account.dat is empty.
TEST_F(Maintenance, RepairReportsAFileThatIsNoDatabaseAndStillRepairsTheOthers) {
    addClients(500);
    data.MainDB.detachTables();
    writeFile(dataFolder + QStringLiteral("project.dat"),
              QByteArray("This is a shopping list, not a table.\n").repeated(200));
    damageFile(dataFolder + QStringLiteral("client.dat"));
    writeFile(dataFolder + QStringLiteral("account.dat"), {}); // emptied: no table in it at all
    const QByteArray notADatabase = readFile(dataFolder + QStringLiteral("project.dat"));
    ASSERT_ANY_THROW(data.MainDB.attachTables());

    const RepairReport report = RepairTables(data, kNow, status);
    EXPECT_EQ(report.tables[0].outcome, TableRepair::Outcome::Repaired);
    EXPECT_EQ(report.tables[0].rowsRecovered, 500);
    EXPECT_EQ(report.tables[1].outcome, TableRepair::Outcome::Failed);
    EXPECT_TRUE(report.tables[1].reason.contains(QLatin1String("not a database")))
        << report.tables[1].reason.toStdString();
    EXPECT_EQ(report.tables[2].outcome, TableRepair::Outcome::Undamaged);
    // The emptied account.dat counts as repaired with 0 rows. project.dat fails and is left
    // byte-for-byte as it was, and attachError records the failed attach.
    EXPECT_EQ(report.tables[3].outcome, TableRepair::Outcome::Repaired);
    EXPECT_EQ(report.tables[3].rowsRecovered, 0);
    EXPECT_EQ(report.tables[4].outcome, TableRepair::Outcome::Undamaged);
    EXPECT_TRUE(report.text().contains(QLatin1String("project.dat: could not be repaired")));
    EXPECT_FALSE(report.attachError.isEmpty());
    EXPECT_EQ(readFile(dataFolder + QStringLiteral("project.dat")), notADatabase);
    EXPECT_EQ(shown.last(), QStringLiteral(" "));
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 500);
    // The timesheet table was never filled in this test, so a count of 0 shows it is readable, not
    // that rows were lost.
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 0);
    EXPECT_EQ(rows::count(data, QStringLiteral("Account")), 0);
}

TEST_F(Maintenance, RepairOfSoundTablesChangesNothing) {
    addSomeRows();
    const auto before = dataSnapshot();
    const RepairReport report = RepairTables(data, kNow, status);
    EXPECT_FALSE(report.anyDamaged());
    EXPECT_EQ(report.tables.size(), 5u);
    EXPECT_EQ(dataSnapshot(), before);
    EXPECT_EQ(dataEntries(), sorted(kFiles));
    EXPECT_EQ(shown.last(), QStringLiteral(" "));
    expectQueriesWork();
}

// Checks that optimize shrinks the file but keeps every row and the file-level properties of the
// table.
TEST_F(Maintenance, OptimizeKeepsEveryRowAndTheTableProperties) {
    addClients(2000);
    addSomeRows();
    // substr(CL_Name, 8) takes what follows "Client ", so "Client 42" gives 42 and is deleted.
    // "Acme" from addSomeRows gives an empty string, which casts to 0, so it is deleted too,
    // leaving the 1000 odd-numbered clients.
    data.MainDB.db().exec("DELETE FROM CLIENT WHERE CAST(substr(CL_Name, 8) AS INTEGER) % 2 = 0");
    const int clients = rows::count(data, QStringLiteral("Client"));
    const auto names = clientNames();
    // Settled first, so the size measured before optimizing includes every write and the deleted
    // space.
    settleTableLogs(data.MainDB);
    const qint64 sizeBefore = QFileInfo(dataFolder + QStringLiteral("client.dat")).size();

    OptimizeTables(data, status);

    // Optimize names the tables in upper case in its status lines, unlike backup, restore and
    // repair.
    EXPECT_EQ(shown, statusTexts(QStringLiteral("Optimizing "),
                                 {QStringLiteral("CLIENT.DAT"), QStringLiteral("PROJECT.DAT"),
                                  QStringLiteral("TIMESHEET.DAT"), QStringLiteral("ACCOUNT.DAT"),
                                  QStringLiteral("VEHICLE.DAT")}));
    EXPECT_LT(QFileInfo(dataFolder + QStringLiteral("client.dat")).size(), sizeBefore);
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), clients);
    EXPECT_EQ(clientNames(), names);
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 1);
    EXPECT_EQ(dataEntries(), sorted(kFiles));
    expectQueriesWork();
    SQLite::Database file((dataFolder + QStringLiteral("client.dat")).toStdString(), SQLite::OPEN_READONLY);
    // The application id, user_version 100 and the TABLE_PROPERTIES description must survive the
    // rebuild of the file.
    EXPECT_EQ(file.execAndGet("PRAGMA application_id").getInt(), schema::kApplicationId);
    EXPECT_EQ(file.execAndGet("PRAGMA user_version").getInt(), 100);
    EXPECT_EQ(file.execAndGet("SELECT DESCRIPTION FROM TABLE_PROPERTIES").getString(), "Client");
}

// Optimize must stop at the damaged timesheet.dat with an error naming it. Both that file and
// vehicle.dat, which comes after it, must keep their bytes.
TEST_F(Maintenance, OptimizeStopsAtADamagedTable) {
    addTimesheets(100);
    data.MainDB.detachTables();
    damageFile(dataFolder + QStringLiteral("timesheet.dat"));
    data.MainDB.attachTables();
    const auto before = dataSnapshot();
    try {
        OptimizeTables(data, status);
        ADD_FAILURE() << "optimize did not fail";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().startsWith(QLatin1String("Cannot optimize TIMESHEET.DAT: ")))
            << error.what();
    }
    EXPECT_EQ(shown.last(), QStringLiteral("Optimizing TIMESHEET.DAT"));
    EXPECT_EQ(readFile(dataFolder + QStringLiteral("timesheet.dat")),
              before.at(QStringLiteral("timesheet.dat")));
    EXPECT_EQ(readFile(dataFolder + QStringLiteral("vehicle.dat")), before.at(QStringLiteral("vehicle.dat")));
    EXPECT_EQ(dataEntries(), sorted(kFiles));
    // No clients were added in this test, so a count of 0 only shows the client table still reads.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 0);
}
