#include "core/maintenance/upgrade.h"

#include "core/data/datamodule.h"
#include "core/data/tablecheck.h"
#include "core/maintenance/backup.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

namespace {

const TableDef& timesheets() {
    return *schema::findTable(QStringLiteral("Timesheet"));
}

qint64 fileSize(const QString& path) {
    return QFileInfo(path).size();
}

// The bytes the table's rows and indexes need: the file written anew by the engine itself.
qint64 compactSize(const QString& path, const QString& scratch) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement vacuum(db, "VACUUM INTO ?");
    vacuum.bind(1, scratch.toStdString());
    vacuum.exec();
    return fileSize(scratch);
}

} // namespace

// A folder written by an earlier build (memo columns declared MEMO, no secondary indexes) is
// brought up to date before the first start attaches it: every row under its own row id, memo
// values as text, today's indexes, and a file no bigger than that content needs, where the
// upgrade in place left the old pages behind as free space and doubled it.
TEST(StartupUpgrade, RebuildsAnOlderTableIntoAFileOfItsContentsSize) {
    TempFolder scratch;
    QString folder;
    qint64 olderSize = 0;
    TestDatabase db;
    folder = db.folder.path();
    {
        SQLite::Database& connection = db.data.MainDB.db();
        SQLite::Transaction transaction(connection);
        SQLite::Statement insert(connection,
                                 "INSERT INTO TIMESHEET (TS_PK, TS_CL, TS_PR, TS_StartDate, TS_Notes) "
                                 "VALUES (?, 'C', 'P', '2024-01-02', ?)");
        for (int i = 0; i < 3000; ++i) {
            insert.bind(1, QStringLiteral("{ts-%1}").arg(i).toStdString());
            insert.bind(2, QStringLiteral("Work note %1 ").arg(i).repeated(8).toStdString());
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }
    db.data.MainDB.disconnect();
    const QString path = folder + QStringLiteral("timesheet.dat");
    makeOlderLayout(path);
    makeOlderLayout(folder + QStringLiteral("account.dat"), true);
    olderSize = fileSize(path);
    {
        SQLite::Database older(path.toStdString(), SQLite::OPEN_READWRITE);
        older.exec("UPDATE TIMESHEET SET TS_Notes = '007' WHERE TS_PK = '{ts-1}'");
    }

    const maintenance::StartupWork work = maintenance::startupWork(folder);
    ASSERT_EQ(work.rebuild.size(), 1u);
    EXPECT_EQ(work.rebuild.front(), &timesheets());
    ASSERT_EQ(work.index.size(), 1u);
    EXPECT_EQ(work.index.front()->qsqlName(), QStringLiteral("ACCOUNT"));
    QStringList shown;
    maintenance::doStartupWork(folder, work, [&shown](const QString& text) { shown << text; });
    EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("TIMESHEET.DAT")));

    EXPECT_EQ(tablecheck::examine(path, timesheets()).state, TableFileState::Ours);
    EXPECT_TRUE(maintenance::startupWork(folder).empty());
    const qint64 upgradedSize = fileSize(path);
    EXPECT_LE(upgradedSize, compactSize(path, scratch.file(QStringLiteral("compact.dat"))) * 21 / 20);
    EXPECT_LT(upgradedSize, olderSize * 3 / 2); // the older file plus its indexes, not twice it

    TdmData started;
    started.DataModuleCreate(folder);
    EXPECT_EQ(rows::count(started, QStringLiteral("TIMESHEET")), 3000);
    SQLite::Database& connection = started.MainDB.db();
    EXPECT_EQ(connection.execAndGet("SELECT rowid FROM TIMESHEET WHERE TS_PK = '{ts-2999}'").getInt64(),
              3000);
    EXPECT_EQ(
        connection.execAndGet("SELECT typeof(TS_Notes) FROM TIMESHEET WHERE TS_PK = '{ts-1}'").getString(),
        "text");
    EXPECT_EQ(
        connection.execAndGet("SELECT count(*) FROM timesheet.sqlite_master WHERE name = 'TS_DATES_IDX'")
            .getInt(),
        1);
    EXPECT_EQ(
        connection.execAndGet("SELECT count(*) FROM account.sqlite_master WHERE name = 'GL_CL_IDX'").getInt(),
        1);
}

// A backup set an earlier build made is restored as that build's start would be upgraded: rebuilt
// before it is attached, never upgraded in place.
TEST(StartupUpgrade, ARestoredOlderSetIsRebuiltBeforeItIsAttached) {
    TestDatabase db;
    const QString client = rows::addClient(db.data, QStringLiteral("Acme"));
    rows::addTimesheet(db.data, client, rows::addProject(db.data, client, QStringLiteral("Roof")),
                       datetime::encode(2024, 1, 2, 9), true);
    TempFolder backup;
    CopyDataFiles(db.data, false, db.folder.path(), backup.path(), {});
    makeOlderLayout(backup.file(QStringLiteral("timesheet.dat")));
    rows::addClient(db.data, QStringLiteral("Later"));

    QStringList shown;
    CopyDataFiles(db.data, true, db.folder.path(), backup.path(),
                  [&shown](const QString& text) { shown << text; });
    EXPECT_TRUE(
        shown.join(QLatin1Char('\n')).contains(QStringLiteral("Upgrading the data files: TIMESHEET.DAT")));
    EXPECT_EQ(tablecheck::examine(db.folder.file(QStringLiteral("timesheet.dat")), timesheets()).state,
              TableFileState::Ours);
    EXPECT_TRUE(maintenance::startupWork(db.folder.path()).empty());
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 1);
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Timesheet")), 1);
}
