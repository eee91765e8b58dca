// Repair against the engine's own recovery (`sqlite3 FILE .recover`) on the same damaged copies
// of a client table: for every kind of damage, at least as many of the original's rows back, and
// none that differ from the original.
#include "core/data/datamodule.h"
#include "core/maintenance/repair.h"
#include "support/recoverycompare.h"
#include "support/testsupport.h"

#include <QDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string_view>

namespace {

const TDateTime kNow = datetime::encode(2024, 5, 6, 7, 8, 9);

// Enough clients for a tree of several levels, some deleted again so the file has a free list.
QString makeOriginal(const QString& folder) {
    TestDatabase db;
    SQLite::Database& connection = db.data.MainDB.db();
    {
        SQLite::Transaction transaction(connection);
        SQLite::Statement insert(connection,
                                 "INSERT INTO CLIENT (CL_PK, CL_Name, CL_Contact, CL_DefaultRate, "
                                 "CL_Notes) VALUES (?, ?, 'Contact', ?, ?)");
        for (int i = 0; i < 4000; ++i) {
            insert.bind(1, QStringLiteral("{client-%1}").arg(i, 5, 10, QLatin1Char('0')).toStdString());
            insert.bind(2, QStringLiteral("Client %1").arg(i).toStdString());
            insert.bind(3, static_cast<int64_t>(i) * 1250);
            insert.bind(
                4, std::string(static_cast<size_t>(60 + (i * 37) % 300), static_cast<char>('a' + i % 26)));
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }
    connection.exec("DELETE FROM CLIENT WHERE CL_PK BETWEEN '{client-01000}' AND '{client-01400}'");
    settleTableLogs(db.data.MainDB);
    db.data.MainDB.disconnect();
    const QString original = folder + QStringLiteral("original.dat");
    writeFile(original, readFile(db.folder.file(QStringLiteral("client.dat"))));
    return original;
}

} // namespace

TEST(RepairAgainstEngineRecovery, EveryKindOfDamageGivesBackAtLeastTheEnginesRowsAndNoWrongOnes) {
    if (!recoverycompare::engineToolAvailable())
        GTEST_SKIP() << "the sqlite3 command-line tool is not installed";
    TempFolder work;
    const QString original = makeOriginal(work.path());
    const QByteArray sound = readFile(original);
    const qint64 rows = recoverycompare::compareRows(original, original, "CLIENT").right;
    ASSERT_GE(sound.size() / 4096, 100);

    std::cout << "engine's recovery: " << recoverycompare::engineTool().toStdString()
              << (recoverycompare::engineRecovers() ? "\n" : " (cannot read pages)\n");
    std::cout << "damage                 ours right/wrong   engine right/wrong/lost+found\n";
    for (const recoverycompare::Damage& damage : recoverycompare::damages()) {
        SCOPED_TRACE(damage.name);
        QByteArray bytes = sound;
        damage.apply(bytes, original, "CLIENT", 7);
        ASSERT_NE(bytes, sound) << "nothing was damaged";

        const QString ours = work.path() + QLatin1String(damage.name) + QStringLiteral("/ours/");
        const QString engine = work.path() + QLatin1String(damage.name) + QStringLiteral("/engine/");
        QDir().mkpath(ours);
        QDir().mkpath(engine);
        writeFile(ours + QStringLiteral("client.dat"), bytes);
        writeFile(engine + QStringLiteral("client.dat"), bytes);

        const TableRepair repair = maintenance::repairTables(ours, kNow, {}).at(0);
        const recoverycompare::Count mine =
            repair.outcome == TableRepair::Outcome::Failed
                ? recoverycompare::Count{}
                : recoverycompare::compareRows(original, ours + QStringLiteral("client.dat"), "CLIENT");
        recoverycompare::recoverWithEngine(engine + QStringLiteral("client.dat"),
                                           engine + QStringLiteral("recovered.db"));
        const recoverycompare::Count theirs =
            recoverycompare::compareRows(original, engine + QStringLiteral("recovered.db"), "CLIENT");
        std::cout << damage.name << ": " << mine.right << '/' << mine.wrong << "   " << theirs.right << '/'
                  << theirs.wrong << '/' << theirs.lostAndFound << "   (" << repair.text().toStdString()
                  << ")\n";
        EXPECT_GE(mine.right, theirs.right);
        // These leave every page of rows as it was, so every row comes back.
        const std::string_view kind(damage.name);
        if (kind == "header" || kind == "first page" || kind == "interior page" || kind == "free list") {
            EXPECT_EQ(mine.right, rows);
        }
        // A flipped byte inside a value can leave a value of the same kind; without a checksum of
        // the row nothing tells it from the original, and the engine keeps such rows too. Where
        // the engine's recovery reads pages at all, ours keeps no more of them than it does.
        if (kind != "byte flips" || (recoverycompare::engineRecovers() && theirs.wrong == 0)) {
            EXPECT_EQ(mine.wrong, 0);
        } else if (recoverycompare::engineRecovers()) {
            EXPECT_LE(mine.wrong, theirs.wrong);
        }
    }
}
