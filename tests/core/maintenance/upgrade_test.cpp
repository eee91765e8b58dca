#include "core/maintenance/upgrade.h"

#include "core/data/datamodule.h"
#include "core/data/indexes.h"
#include "core/data/migrations.h"
#include "core/data/tablecheck.h"
#include "core/maintenance/backup.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>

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
    ASSERT_EQ(work.inPlace.size(), 1u);
    EXPECT_EQ(work.inPlace.front()->qsqlName(), QStringLiteral("ACCOUNT"));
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
    // An earlier build kept no record of its set.
    ASSERT_TRUE(QFile::remove(backup.file(QStringLiteral("backup.manifest"))));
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

namespace {

using Make = std::function<void(const QString& path)>;

void setPragma(const QString& path, const char* name, int value) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    db.exec(QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(name)).arg(value).toStdString());
}

int pragma(const QString& path, const char* name) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)).toStdString()).getInt();
}

int standing(const QString& path) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return migrations::standing(db, timesheets());
}

// A data folder whose timesheet table holds a few rows with notes, its tables closed.
struct ClosedFolder {
    TestDatabase db;
    QString timesheetFile = db.folder.file(QStringLiteral("timesheet.dat"));

    ClosedFolder() {
        const QString client = rows::addClient(db.data, QStringLiteral("Acme"));
        const QString project = rows::addProject(db.data, client, QStringLiteral("Roof"));
        for (int day = 1; day <= 3; ++day)
            rows::addTimesheet(db.data, client, project, datetime::encode(2024, 1, day, 9), true);
        db.data.MainDB.db().exec("UPDATE TIMESHEET SET TS_Notes = 'a note'");
        db.data.MainDB.disconnect();
    }
};

// The file as it stands once every migration is through: today's declarations, every index, our
// mark, and nothing left to do.
void expectLatest(const QString& path, bool numbered) {
    const TableFileCheck checked = tablecheck::examine(path, timesheets());
    EXPECT_EQ(checked.state, TableFileState::Ours);
    EXPECT_TRUE(checked.pending.empty());
    EXPECT_EQ(standing(path), static_cast<int>(migrations::all().size()));
    EXPECT_EQ(pragma(path, "application_id"), schema::kApplicationId);
    if (numbered) {
        EXPECT_EQ(pragma(path, "user_version"), migrations::latestUserVersion(timesheets()));
    }
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM TIMESHEET").getInt(), 3);
    EXPECT_EQ(db.execAndGet("SELECT group_concat(DISTINCT typeof(TS_Notes)) FROM TIMESHEET").getString(),
              "text");
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%MEMO TEXT%'").getInt(), 1);
    for (const IndexDef& index : schema::secondaryIndexes()) {
        if (qstrcmp(index.table, "TIMESHEET") != 0)
            continue;
        SQLite::Statement found(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
        found.bind(1, index.name);
        ASSERT_TRUE(found.executeStep());
        EXPECT_EQ(found.getColumn(0).getInt(), 1) << index.name;
    }
}

} // namespace

// Files as each earlier build, or another tool, left them: placed at the migration they stand at,
// and brought to the latest both by a start's work and, where no start's work ran, by the attaching.
TEST(Migrations, EachEarlierFileIsBroughtToTheLatest) {
    struct Case {
        const char* what;
        Make make;
        int standing;
    };
    const Make memoAsNumber = [](const QString& path) {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA writable_schema = ON");
        db.exec("UPDATE sqlite_master SET sql = replace(sql, 'MEMO TEXT', 'MEMO') WHERE type = 'table'");
        db.exec("PRAGMA writable_schema = OFF");
    };
    const Case cases[] = {
        {"the first builds: memo declared MEMO, no indexes", [](const QString& p) { makeOlderLayout(p); }, 0},
        {"memo declared MEMO beside today's indexes", memoAsNumber, 0},
        {"memo as text without indexes", [](const QString& p) { makeOlderLayout(p, true); }, 1},
        {"another tool's: no mark, no number, memo declared MEMO",
         [](const QString& p) {
             makeOlderLayout(p);
             setPragma(p, "application_id", 0);
             setPragma(p, "user_version", 0);
         },
         0},
        {"our mark with a number below the table's, without indexes",
         [](const QString& p) {
             makeOlderLayout(p, true);
             setPragma(p, "user_version", 7);
         },
         1},
        {"today's", [](const QString&) {}, 2},
    };
    for (const Case& c : cases)
        for (const bool atStart : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (atStart ? ", at a start" : ", at attach"));
            ClosedFolder folder;
            c.make(folder.timesheetFile);
            EXPECT_EQ(standing(folder.timesheetFile), c.standing);
            if (atStart) {
                maintenance::doStartupWork(folder.db.folder.path(),
                                           maintenance::startupWork(folder.db.folder.path()), {});
                EXPECT_TRUE(maintenance::startupWork(folder.db.folder.path()).empty());
            } else {
                TdmData attached;
                attached.DataModuleCreate(folder.db.folder.path());
                attached.MainDB.disconnect();
            }
            // The attaching leaves a file of ours whose table is already right as it is, but for
            // the indexes it makes.
            expectLatest(folder.timesheetFile, atStart || c.standing == 0);
        }
}

// A start and the attaching leave a file that has had every migration byte for byte.
TEST(Migrations, AFileAtTheLatestIsLeftByteForByte) {
    ClosedFolder folder;
    std::map<QString, QByteArray> before;
    for (const TableDef& table : schema::tables())
        before[table.qfileName()] = readFile(folder.db.folder.file(table.qfileName()));
    EXPECT_TRUE(maintenance::startupWork(folder.db.folder.path()).empty());
    for (const TableDef& table : schema::tables()) {
        SCOPED_TRACE(table.qfileName().toStdString());
        const QString path = folder.db.folder.file(table.qfileName());
        EXPECT_EQ(pragma(path, "user_version"), migrations::latestUserVersion(table));
        const TableFileCheck checked = tablecheck::checkAndUpgrade(path, table);
        EXPECT_EQ(checked.state, TableFileState::Ours);
        EXPECT_TRUE(checked.pending.empty());
        EXPECT_EQ(readFile(path), before[table.qfileName()]);
    }
}

// A number beyond the latest migration is a newer program's file: no start's work touches it, and
// the attaching names it and leaves it as it is.
TEST(Migrations, ANewerNumberIsRefusedAndLeftAsItIs) {
    ClosedFolder folder;
    setPragma(folder.timesheetFile, "user_version", migrations::latestUserVersion(timesheets()) + 1);
    const QByteArray before = readFile(folder.timesheetFile);
    EXPECT_TRUE(maintenance::startupWork(folder.db.folder.path()).empty());
    const TableFileCheck checked = tablecheck::checkAndUpgrade(folder.timesheetFile, timesheets());
    EXPECT_EQ(checked.state, TableFileState::Newer);
    EXPECT_TRUE(checked.problem.contains(folder.timesheetFile)) << checked.problem.toStdString();
    EXPECT_TRUE(checked.problem.contains(QLatin1String("newer version"))) << checked.problem.toStdString();
    EXPECT_EQ(readFile(folder.timesheetFile), before);
}
