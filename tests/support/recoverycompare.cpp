/*
 * Makes damaged copies of a SQLite table file, repeatable for a given seed, and scores what a
 * recovery gets back. Each damage function edits the bytes in memory. recoverWithEngine pipes the
 * sqlite3 tool's .recover SQL into a second sqlite3 that writes a new file. compareRows then
 * counts the recovered rows that equal the original in both value and storage type. Offsets assume
 * kPage-byte pages numbered from 1.
 */
#include "support/recoverycompare.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <random>
#include <stdexcept>

namespace recoverycompare {

namespace {

constexpr qsizetype kPage = 4096;

// Overwrites [from, from + count) with a seeded mt19937 stream, clipped at the array's end, so the
// same seed always gives the same bytes.
void randomBytes(QByteArray& bytes, qsizetype from, qsizetype count, quint32 seed) {
    std::mt19937 random(seed);
    for (qsizetype i = from; i < from + count && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random() & 0xFF);
}

quint32 read32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

quint32 rootPage(const QString& path, const char* table) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement root(db, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?");
    root.bind(1, table);
    return root.executeStep() ? static_cast<quint32>(root.getColumn(0).getInt()) : 0;
}

void middlePages(QByteArray& bytes, const QString&, const char*, quint32 seed) {
    // Overwrites eight pages, starting at the page boundary at or below the midpoint: a 100-page
    // file (409600 bytes) is overwritten from byte 204800, the start of page 51, through byte
    // 237567.
    randomBytes(bytes, (bytes.size() / kPage / 2) * kPage, 8 * kPage, seed);
}

void header(QByteArray& bytes, const QString&, const char*, quint32 seed) {
    randomBytes(bytes, 0, 100, seed);
}

void firstPage(QByteArray& bytes, const QString&, const char*, quint32 seed) {
    randomBytes(bytes, 0, kPage, seed);
}

void truncated(QByteArray& bytes, const QString&, const char*, quint32) {
    // Keeps 60% of the bytes plus 1234, so the cut usually falls mid-page: 409600 bytes become
    // 245760 + 1234 = 246994.
    bytes.truncate(bytes.size() * 6 / 10 + 1234);
}

// The root of a table of more than one page holds only pointers to the pages below it.
void interiorPage(QByteArray& bytes, const QString& original, const char* table, quint32 seed) {
    const quint32 root = rootPage(original, table);
    // Page 0 means the table was not found and page 1 holds the file header, so neither is
    // touched.
    if (root >= 2)
        randomBytes(bytes, qsizetype(root - 1) * kPage, kPage, seed);
}

void write32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// The first trunk page of the free list names pages that hold rows as free: the damage that loses
// rows to anything that believes the list.
void freeList(QByteArray& bytes, const QString&, const char*, quint32 seed) {
    // Header offset 32 holds the first free list trunk page; 0 means the list is empty, and the
    // file is then left as it is.
    const quint32 trunk = read32(bytes, 32);
    if (trunk < 2)
        return;
    std::mt19937 random(seed);
    const quint32 pages = static_cast<quint32>(bytes.size() / kPage);
    const qsizetype at = qsizetype(trunk - 1) * kPage;
    // This is the trunk layout: a next-trunk value of 0 ends the list, then comes the leaf count
    // (16), then 16 leaf page numbers.
    write32(bytes, at, 0);
    constexpr quint32 kNamed = 16;
    write32(bytes, at + 4, kNamed);
    for (quint32 i = 0; i < kNamed; ++i)
        write32(bytes, at + 8 + 4 * i, 2 + static_cast<quint32>(random() % (pages - 1)));
}

void byteFlips(QByteArray& bytes, const QString&, const char*, quint32 seed) {
    std::mt19937 random(seed);
    // At least 8 flips, otherwise one per 64 pages: a 1024-page file gets 16.
    const qsizetype flips = std::max<qsizetype>(8, bytes.size() / kPage / 64);
    for (qsizetype i = 0; i < flips; ++i) {
        const qsizetype at = 100 + static_cast<qsizetype>(random() % quint32(bytes.size() - 100));
        bytes[at] = static_cast<char>(bytes[at] ^ static_cast<char>(1 + random() % 255));
    }
}

// Pairs typeof(col) with each column of orig's table, for example typeof("a"), "a", typeof("b"),
// "b", so that INTERSECT also tells 1 apart from '1'.
QString projection(SQLite::Database& db, const char* table) {
    QStringList columns;
    SQLite::Statement info(
        db, QStringLiteral("PRAGMA orig.table_info(%1)").arg(QLatin1String(table)).toStdString());
    while (info.executeStep()) {
        const QString name =
            QLatin1Char('"') + QString::fromUtf8(info.getColumn(1).getText()) + QLatin1Char('"');
        columns << QStringLiteral("typeof(%1)").arg(name) << name;
    }
    return columns.join(QStringLiteral(", "));
}

qint64 count(SQLite::Database& db, const QString& sql) {
    SQLite::Statement query(db, sql.toStdString());
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

} // namespace

const std::vector<Damage>& damages() {
    static const std::vector<Damage> all{
        {"pages in the middle", middlePages},
        {"header", header},
        {"first page", firstPage},
        {"truncated", truncated},
        {"interior page", interiorPage},
        {"free list", freeList},
        {"byte flips", byteFlips},
    };
    return all;
}

Count compareRows(const QString& original, const QString& recovered, const char* table) {
    Count result;
    SQLite::Database db(recovered.toStdString(), SQLite::OPEN_READWRITE);
    db.exec("ATTACH DATABASE '" + original.toStdString() + "' AS orig");
    const QString name = QLatin1String(table);
    const bool hasTable =
        count(db,
              QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = '%1'")
                  .arg(name)) > 0;
    // Without the table in the recovered file, right and wrong stay 0, yet lost_and_found is still
    // counted.
    if (hasTable) {
        const QString columns = projection(db, table);
        const qint64 all = count(db, QStringLiteral("SELECT count(*) FROM main.%1").arg(name));
        // right is the number of distinct rows, by value and type, present in both files; wrong is
        // every other recovered row, extra copies of a row included.
        result.right = count(db, QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM main.%2 INTERSECT "
                                                "SELECT %1 FROM orig.%2)")
                                     .arg(columns, name));
        result.wrong = all - result.right;
    }
    if (count(db, QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name = 'lost_and_found'")) >
        0)
        result.lostAndFound = count(db, QStringLiteral("SELECT count(*) FROM main.lost_and_found"));
    return result;
}

QString engineTool() {
    // Resolved on the first call and kept for the life of the process, so later changes to the
    // environment go unseen.
    static const QString tool = [] {
        const QString chosen = qEnvironmentVariable("HORALYN_RECOVER_SHELL");
        if (!chosen.isEmpty())
            return chosen;
#ifdef HORALYN_RECOVER_SHELL
        const QString built = QStringLiteral(HORALYN_RECOVER_SHELL);
        if (!built.isEmpty() && QFileInfo(built).isExecutable())
            return built;
#endif
        return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    }();
    return tool;
}

bool engineToolAvailable() {
    return !engineTool().isEmpty();
}

bool engineRecovers() {
    static const bool recovers = [] {
        if (!engineToolAvailable())
            return false;
        // The page table is what the tool's recovery reads through; without it nothing comes back.
        QProcess probe;
        // A tool without sqlite_dbpage fails this query and exits nonzero; the answer is cached
        // like the tool path.
        probe.start(engineTool(),
                    {QStringLiteral(":memory:"), QStringLiteral("SELECT count(*) FROM sqlite_dbpage")});
        return probe.waitForFinished(-1) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }();
    return recovers;
}

double recoverWithEngine(const QString& damaged, const QString& into) {
    QFile::remove(into);
    QProcess recover;
    QProcess load;
    // The recovery's SQL goes straight into the loader's standard input; both processes start
    // before any wait, so the pipe keeps flowing.
    recover.setStandardOutputProcess(&load);
    QElapsedTimer timer;
    timer.start();
    recover.start(engineTool(), {damaged, QStringLiteral(".recover")});
    load.start(engineTool(), {into});
    if (!recover.waitForStarted() || !load.waitForStarted())
        throw std::runtime_error("the sqlite3 command-line tool cannot be started");
    recover.waitForFinished(-1);
    load.closeWriteChannel();
    load.waitForFinished(-1);
    // Seconds from before the recovery starts until the loader finishes, so the load is included.
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace recoverycompare
