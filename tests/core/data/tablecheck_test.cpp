/*
 * Tests how each kind of client.dat file found in a data folder is judged and handled. The helpers
 * write SQLite files by hand with a chosen schema, application_id and user_version. Each case then
 * classifies the file with tablecheck::examine and attaches the folder through a fresh TdmData.
 * Byte comparisons before and after show that examining changes nothing and that files which
 * cannot be used are left untouched. Usable files end up carrying the program's application id and
 * are judged Ours afterwards. Other tests cover the memo upgrade on its own and the quick damage
 * check of a folder.
 */
#include "core/data/createtables.h"
#include "core/data/datamodule.h"
#include "core/data/tablecheck.h"
#include "core/types/error.h"
#include "support/testsupport.h"

#include <QFile>
#include <SQLiteCpp/Database.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Dereferenced without a check, so the schema must define a Client table.
const TableDef& clientTable() {
    return *schema::findTable(QStringLiteral("Client"));
}

// A client.dat made by hand, as another tool or an older build would leave it.
void makeClientFile(const QString& path, const QString& createSql, int applicationId, int version,
                    const char* insert = nullptr) {
    // Opened with create rights and closed when the function returns, so the file is complete
    // before anything reads it.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(createSql.toStdString());
    db.exec(QStringLiteral("PRAGMA application_id = %1").arg(applicationId).toStdString());
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version).toStdString());
    if (insert)
        db.exec(insert);
}

QString ourClientSql() {
    return schema::createTableSql(clientTable());
}

QString clientSqlWithMemoAs(const QString& declared) {
    // Replaces every "MEMO TEXT" in our CREATE statement with the given declaration, such as
    // "MEMO" or "BLOB".
    return ourClientSql().replace(QStringLiteral("MEMO TEXT"), declared);
}

int pragma(const QString& path, const char* name) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)).toStdString()).getInt();
}

} // namespace

// Each kind of client.dat a data folder can hold, found at attach: ours and compatible ones are
// attached (stamped or upgraded), the others named and left byte for byte as they were.
TEST(TableCheck, AttachTakesOnlyTablesItKnows) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        TableFileState state;
        const char* named; // a word the message must hold
    };
    const int ours = schema::kApplicationId;
    const Case cases[] = {
        {"ours",
         [](const QString& p) { ASSERT_TRUE(CreateDataTable(QFileInfo(p).path() + "/", "client.dat")); },
         TableFileState::Ours, nullptr},
        {"our columns without our id", [](const QString& p) { makeClientFile(p, ourClientSql(), 0, 0); },
         TableFileState::Stamped, nullptr},
        {"memo columns declared MEMO",
         [&](const QString& p) {
             // Our id and version 100 with MEMO declarations must be upgraded; the inserted row is
             // there to show that rows survive the upgrade.
             makeClientFile(
                 p, clientSqlWithMemoAs(QStringLiteral("MEMO")), ours, 100,
                 "INSERT INTO CLIENT (CL_PK, CL_Name, CL_Contact, CL_Notes) VALUES ('k', 'n', 'c', 'hello')");
         },
         TableFileState::Upgraded, nullptr},
        {"a newer version", [&](const QString& p) { makeClientFile(p, ourClientSql(), ours, 250); },
         TableFileState::Newer, "newer version"},
        {"other columns",
         [](const QString& p) { makeClientFile(p, "CREATE TABLE CLIENT (ID INTEGER, NAME TEXT)", 0, 0); },
         TableFileState::Foreign, "columns"},
        {"another program's", [](const QString& p) { makeClientFile(p, ourClientSql(), 0x12345678, 0); },
         TableFileState::Foreign, "another program"},
        {"another program's, in its own journal mode",
         [](const QString& p) {
             // Switches the file to WAL mode, which must still leave it Foreign and unchanged on
             // disk.
             makeClientFile(p, "CREATE TABLE CLIENT (ID INTEGER, NAME TEXT)", 0, 0,
                            "PRAGMA journal_mode = WAL");
         },
         TableFileState::Foreign, "columns"},
        {"no such table", [](const QString& p) { makeClientFile(p, "CREATE TABLE OTHER (X)", 0, 0); },
         TableFileState::Foreign, "CLIENT"},
        {"a type changed",
         [](const QString& p) { makeClientFile(p, clientSqlWithMemoAs(QStringLiteral("BLOB")), 0, 0); },
         TableFileState::Foreign, "BLOB"},
        {"empty", [](const QString& p) { writeFile(p, QByteArray()); }, TableFileState::Damaged, "empty"},
        {"not a database", [](const QString& p) { writeFile(p, QByteArray(4096, 'x')); },
         TableFileState::Damaged, "not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("client.dat"));
        // The "ours" maker asserts inside its lambda, so a fatal failure there has to stop this
        // case.
        ASSERT_NO_FATAL_FAILURE(c.make(path));
        const QByteArray before = readFile(path);
        EXPECT_EQ(tablecheck::examine(path, clientTable()).state, c.state);
        EXPECT_EQ(readFile(path), before); // examining changes nothing

        TdmData data;
        QString error;
        // An unusable table makes DataModuleCreate throw; the message is kept and checked below.
        try {
            data.DataModuleCreate(folder.path());
        } catch (const HoralynError& e) {
            error = e.message();
        }
        // Only these three states allow the table to be attached.
        const bool usable = c.state == TableFileState::Ours || c.state == TableFileState::Stamped ||
                            c.state == TableFileState::Upgraded;
        EXPECT_EQ(data.MainDB.isAttached(clientTable()), usable);
        // Vehicle must attach whatever state client.dat is in.
        EXPECT_TRUE(data.MainDB.isAttached(*schema::findTable(QStringLiteral("Vehicle")))); // the others work
        if (!usable) {
            // The message must name the file's path and the word the case expects.
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
            EXPECT_EQ(readFile(path), before);
            // unusableTables must then report only the Client table.
            const auto unusable = tablecheck::unusableTables(folder.path());
            ASSERT_EQ(unusable.size(), 1u);
            EXPECT_EQ(unusable[0], &clientTable());
            continue;
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(tablecheck::unusableTables(folder.path()).empty());
        data.MainDB.disconnect();
        // A stamped or upgraded file now carries our application id.
        EXPECT_EQ(pragma(path, "application_id"), ours);
        EXPECT_EQ(tablecheck::examine(path, clientTable()).state, TableFileState::Ours);
    }
}

// An upgraded memo column is text again: a note "007" written afterwards stays "007", and the rows
// that were there are kept.
TEST(TableCheck, UpgradedMemoColumnsKeepTextAsText) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("client.dat"));
    makeClientFile(
        path, clientSqlWithMemoAs(QStringLiteral("MEMO")), 0, 0,
        "INSERT INTO CLIENT (CL_PK, CL_Name, CL_Contact, CL_Notes) VALUES ('k', 'n', 'c', 'hello')");
    // Called directly, without attaching a data folder.
    EXPECT_EQ(tablecheck::checkAndUpgrade(path, clientTable()).state, TableFileState::Upgraded);
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    EXPECT_EQ(db.execAndGet("SELECT CL_Notes FROM CLIENT WHERE CL_PK = 'k'").getString(), "hello");
    db.exec("INSERT INTO CLIENT (CL_PK, CL_Name, CL_Contact, CL_Notes) VALUES ('j', 'n', 'c', '007')");
    // typeof shows how the value was stored: under a MEMO declaration SQLite would store '007' as
    // the integer 7, so "text007" shows the upgraded column stores text.
    EXPECT_EQ(db.execAndGet("SELECT typeof(CL_Notes) || CL_Notes FROM CLIENT WHERE CL_PK = 'j'").getString(),
              "text007");
    // No table whose name holds OLD_LAYOUT may be left behind after the upgrade.
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_master WHERE name LIKE '%OLD_LAYOUT%'").getInt(), 0);
}

TEST(TableCheck, QuickCheckNamesADamagedFile) {
    TestDatabase db;
    // Four hundred long names make the file span many pages, so damageFile is sure to hit stored
    // data.
    for (int i = 0; i < 400; ++i)
        rows::addClient(db.data, QStringLiteral("Client %1 with a name long enough to fill pages").arg(i));
    EXPECT_TRUE(tablecheck::quickCheckFolder(db.folder.path()).isEmpty());
    // The connection is closed before the file is damaged.
    db.data.MainDB.disconnect();
    const QString client = db.folder.file(QStringLiteral("client.dat"));
    damageFile(client);
    const QStringList problems = tablecheck::quickCheckFolder(db.folder.path());
    ASSERT_EQ(problems.size(), 1);
    // The one problem reported must name the damaged file's path.
    EXPECT_TRUE(problems[0].contains(client)) << problems[0].toStdString();
}
