// Repair of a client table whose header, first page or leaf pages are damaged.
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/pagereader.h"
#include "core/maintenance/repair.h"
#include "support/testsupport.h"

#include <QFile>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace {

const TDateTime kNow = datetime::encode(2024, 5, 6, 7, 8, 9);
// Page size the tests assume when slicing the file: page N starts at byte (N-1)*kPage, so page 1
// holds the header, and a byte offset maps back to its page as offset/kPage+1.
constexpr qsizetype kPage = 4096;

using Names = std::map<QString, QString>; // key -> name

class RepairDamage : public ::testing::Test {
protected:
    TestDatabase db;
    TdmData& data = db.data;
    QString path = db.folder.file(QStringLiteral("client.dat"));

    // Inserts count clients in one transaction and returns key to name for later comparison; notes
    // run from 100 to 249 bytes (100 + i%150), so the rows spread over many leaf pages.
    Names addClients(int count) {
        Names names;
        SQLite::Database& connection = data.MainDB.db();
        SQLite::Transaction transaction(connection);
        SQLite::Statement insert(
            connection,
            "INSERT INTO CLIENT (CL_PK, CL_Name, CL_Contact, CL_Notes) VALUES (?, ?, 'Contact', ?)");
        for (int i = 0; i < count; ++i) {
            // Keys are zero-padded to five digits, e.g. i=7 gives "{client-00007}", so the map and
            // the table sort alike.
            const QString key = QStringLiteral("{client-%1}").arg(i, 5, 10, QLatin1Char('0'));
            names[key] = QStringLiteral("Client %1").arg(i);
            insert.bind(1, key.toStdString());
            insert.bind(2, names[key].toStdString());
            insert.bind(3, std::string(static_cast<size_t>(100 + i % 150), 'n'));
            insert.exec();
            // The statement is reset after each exec so it can be bound and run again for the next
            // row.
            insert.reset();
        }
        transaction.commit();
        return names;
    }

    // Reads the table back through the attached connection, as the repair left it.
    Names clientNames() {
        Names names;
        SQLite::Statement query(data.MainDB.db(), "SELECT CL_PK, CL_Name FROM CLIENT");
        while (query.executeStep())
            names[QString::fromUtf8(query.getColumn(0).getText())] =
                QString::fromUtf8(query.getColumn(1).getText());
        return names;
    }

    // Changes the client file's bytes with the tables detached, then repairs.
    TableRepair damageAndRepair(const std::function<void(QByteArray&)>& damage) {
        // The file is rewritten only while the tables are detached, so the damaged bytes are what
        // the next attach and the repair read, not pages an open connection still holds.
        data.MainDB.detachTables();
        QByteArray bytes = readFile(path);
        damage(bytes);
        writeFile(path, bytes);
        try {
            data.MainDB.attachTables();
        } catch (const std::exception&) {
            // A file without its header does not attach; repair is the way out.
        }
        // The repair result is taken from the first table only, the same table that rowsByPage
        // reads through schema::tables()[0].
        return RepairTables(data, kNow, {}).tables.at(0);
    }
};

// The client rows of each table leaf page of an undamaged file, by page number.
std::map<quint32, std::vector<qint64>> rowsByPage(const QByteArray& bytes) {
    // Walks the leaf pages of an in-memory copy; open() yields nullopt when the file reads
    // cleanly.
    pagefile::PageReader reader(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    std::map<quint32, std::vector<qint64>> pages;
    EXPECT_EQ(reader.open(), std::nullopt);
    reader.forEachPage(schema::tables()[0].fields.size(), [&](const pagefile::LeafPage& page) {
        for (const pagefile::StoredRow& row : page.rows)
            pages[page.number].push_back(row.rowid);
    });
    return pages;
}

} // namespace

// Each damage is applied to the clean copy and the clean file is written back afterwards, so no
// case sees the previous case's damage.
TEST_F(RepairDamage, RecoversEveryRowWhenTheHeaderOrTheFirstPageIsGone) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    const std::vector<Case> cases{
        {"header zeroed", [](QByteArray& bytes) { bytes.replace(0, 100, QByteArray(100, '\0')); }},
        {"first page overwritten",
         [](QByteArray& bytes) { bytes.replace(0, kPage, QByteArray(kPage, '\xA5')); }},
        {"page size field wrong", [](QByteArray& bytes) { bytes.replace(16, 2, QByteArray("\x04\x00", 2)); }},
        {"page size field impossible",
         [](QByteArray& bytes) { bytes.replace(16, 2, QByteArray("\x03\x00", 2)); }},
    };
    const Names names = addClients(3000);
    data.MainDB.detachTables();
    // The clean bytes are read while detached, so they are the committed file.
    const QByteArray clean = readFile(path);
    data.MainDB.attachTables();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const TableRepair client = damageAndRepair(test.damage);
        EXPECT_EQ(client.outcome, TableRepair::Outcome::Repaired) << client.text().toStdString();
        EXPECT_EQ(client.rowsRecovered, 3000);
        EXPECT_EQ(clientNames(), names);
        data.MainDB.detachTables();
        writeFile(path, clean);
        data.MainDB.attachTables();
    }
}

// The damaged page's own rows are gone; what sits there is an altered copy of another page, whose
// rows must come from the intact original.
TEST_F(RepairDamage, ARowOfAnIntactPageWinsOverItsCopyOnADamagedPage) {
    const Names names = addClients(2000);
    data.MainDB.detachTables();
    const QByteArray clean = readFile(path);
    const auto pages = rowsByPage(clean);
    // At least four leaf pages keep the second page and the second-last page distinct.
    ASSERT_GE(pages.size(), 4u);
    // A stale copy of a later page lands on an earlier one, with one name changed in it and its
    // cells out of order: an earlier copy is met first when the pages are read in order.
    const quint32 damaged = std::next(pages.begin())->first;
    const quint32 intact = std::prev(pages.end(), 2)->first;
    const std::vector<qint64> lost = pages.at(damaged);
    data.MainDB.attachTables();

    const TableRepair client = damageAndRepair([&](QByteArray& bytes) {
        // The intact page's bytes, taken from its offset (intact-1)*kPage.
        QByteArray page = bytes.mid((intact - 1) * kPage, kPage);
        const qsizetype name = page.indexOf("Client ");
        ASSERT_GT(name, 0);
        // Seven bytes past "Client " is the first digit of one name, so that row reads differently
        // in the copy.
        page[name + 7] = 'X';
        // In a table leaf page the cell pointer array starts at byte 8, so these swaps exchange
        // the first two two-byte cell pointers.
        std::swap(page[8], page[10]);
        std::swap(page[9], page[11]);
        bytes.replace((damaged - 1) * kPage, kPage, page);
    });
    ASSERT_EQ(client.outcome, TableRepair::Outcome::Repaired) << client.text().toStdString();
    const Names recovered = clientNames();
    // Every recovered row keeps its original name, and only the damaged page's rows are missing,
    // so the altered copy lost to the intact page.
    EXPECT_EQ(recovered.size() + lost.size(), names.size());
    for (const auto& [key, name] : recovered)
        EXPECT_EQ(names.at(key), name) << key.toStdString();
}

TEST_F(RepairDamage, KeepsEveryRowOfEveryPageThatNoFlippedBitTouched) {
    addClients(3000);
    data.MainDB.detachTables();
    const QByteArray clean = readFile(path);
    const auto pages = rowsByPage(clean);
    Names original;
    {
        // The original rows are read by rowid through a separate read-only connection while the
        // tables are detached.
        SQLite::Database file(path.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(file, "SELECT rowid, CL_PK, CL_Name FROM CLIENT");
        while (query.executeStep())
            original[QString::number(query.getColumn(0).getInt64())] =
                QString::fromUtf8(query.getColumn(1).getText()) + QLatin1Char('|') +
                QString::fromUtf8(query.getColumn(2).getText());
    }
    data.MainDB.attachTables();
    // Fixed seeds make every run flip the same bytes.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::set<quint32> touched;
        const TableRepair client = damageAndRepair([&](QByteArray& bytes) {
            for (int flip = 0; flip < 150; ++flip) {
                // For each of 150 flips, a random byte gets one random bit flipped and its page is
                // recorded, e.g. offset 5000 gives page 2.
                const qsizetype at = static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size()));
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                touched.insert(static_cast<quint32>(at / kPage) + 1);
            }
        });
        // A partial repair is accepted; only outright failure stops this seed.
        ASSERT_NE(client.outcome, TableRepair::Outcome::Failed) << client.text().toStdString();
        Names recovered;
        SQLite::Statement query(data.MainDB.db(), "SELECT rowid, CL_PK, CL_Name FROM CLIENT");
        while (query.executeStep())
            recovered[QString::number(query.getColumn(0).getInt64())] =
                QString::fromUtf8(query.getColumn(1).getText()) + QLatin1Char('|') +
                QString::fromUtf8(query.getColumn(2).getText());
        int kept = 0;
        for (const auto& [page, rowids] : pages) {
            // Rows on a touched page may be lost or changed, so only untouched pages are checked;
            // a missing row reads as an empty string and fails the comparison.
            if (touched.contains(page))
                continue;
            for (const qint64 rowid : rowids) {
                const QString id = QString::number(rowid);
                EXPECT_EQ(recovered[id], original.at(id)) << "row " << rowid << " of intact page " << page;
                ++kept;
            }
        }
        // More than 500 rows must have been checked, so that a seed touching almost every page
        // cannot pass with nothing compared.
        EXPECT_GT(kept, 500);
        // The statement is ended before the tables are detached and the clean file is restored.
        query.reset();
        data.MainDB.detachTables();
        writeFile(path, clean);
        data.MainDB.attachTables();
    }
}
