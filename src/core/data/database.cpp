#include "database.h"

#include "core/data/sqltext.h"
#include "core/data/tablecheck.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace datafiles {

QString resolve(const QString& folder, const QString& fileName) {
    const QString base = paths::withDelimiter(folder);
    if (QFileInfo(base + fileName).isFile())
        return base + fileName;
    const QStringList entries = QDir(base).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return base + entry;
    return base + fileName;
}

bool exists(const QString& folder, const QString& fileName) {
    return QFileInfo(resolve(folder, fileName)).isFile();
}

std::unique_ptr<SQLite::Database> openAlone(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        return std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY);
    const QString uri =
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro&immutable=1");
    return std::make_unique<SQLite::Database>(uri.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_URI);
}

} // namespace datafiles

TDatabase::TDatabase() = default;

TDatabase::~TDatabase() {
    disconnect();
}

void TDatabase::connect(const QString& folder) {
    disconnect();
    folder_ = paths::withDelimiter(folder);
    // Only the GUI thread uses the connection, so the engine need not lock around every call.
    db_ = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE |
                                                             SQLite::OPEN_NOMUTEX);
    // The background check of the files reads them on connections of its own; a write waits for
    // it instead of failing.
    db_->setBusyTimeout(5000);
}

std::unique_ptr<SQLite::Database> TDatabase::openReader() const {
    if (!db_)
        throw HoralynError(QCoreApplication::translate("Database", "The data files are not open."));
    auto reader = std::make_unique<SQLite::Database>(
        ":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX);
    reader->setBusyTimeout(5000);
    for (const TableDef& table : schema::tables()) {
        if (!attached_.contains(&table))
            continue;
        const QString path = datafiles::resolve(folder_, table.qfileName());
        try {
            // Read only, so nothing the worker does can change a table file.
            SQLite::Statement attach(*reader, QStringLiteral("ATTACH DATABASE ? AS %1")
                                                  .arg(sql::quotedIdentifier(table.qschemaName()))
                                                  .toStdString());
            attach.bind(1,
                        (QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"))
                            .toStdString());
            attach.exec();
        } catch (const std::exception& error) {
            throw HoralynError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                            QString::fromUtf8(error.what())));
        }
    }
    return reader;
}

void TDatabase::applyPragmas(const QString& schemaName) {
    const QString schema = sql::quotedIdentifier(schemaName);
    // A write-ahead log lets the program write while a worker reads the same table (an export,
    // a print, the background check): the reader keeps the table as it was when its read began.
    // Every write touches one file, so the log's atomicity per file is all a write needs.
    db().exec(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(schema).toStdString());
    db().exec(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(schema).toStdString());
}

void TDatabase::attachTables(const TableSelection& only) {
    SQLite::Database& connection = db();
    QStringList failures;
    for (const TableDef& table : schema::tables()) {
        if (attached_.contains(&table) || !isSelected(only, table))
            continue;
        const QString path = datafiles::resolve(folder_, table.qfileName());
        if (!QFileInfo(path).isFile())
            continue;
        // A file is attached only as the table we know: a damaged, foreign or newer one is named
        // now rather than failing later in the middle of some write.
        const TableFileCheck checked = tablecheck::checkAndUpgrade(path, table);
        if (!checked.usable()) {
            failures << checked.problem;
            continue;
        }
        try {
            SQLite::Statement attach(connection, QStringLiteral("ATTACH DATABASE ? AS %1")
                                                     .arg(sql::quotedIdentifier(table.qschemaName()))
                                                     .toStdString());
            attach.bind(1, path.toStdString());
            attach.exec();
            try {
                applyPragmas(table.qschemaName());
            } catch (...) {
                // Not usable: leave it detached rather than half set up.
                connection.exec(QStringLiteral("DETACH DATABASE %1")
                                    .arg(sql::quotedIdentifier(table.qschemaName()))
                                    .toStdString());
                throw;
            }
            attached_.insert(&table);
        } catch (const std::exception& error) {
            failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                     QString::fromUtf8(error.what()));
        }
    }
    if (!failures.isEmpty())
        throw HoralynError(failures.join(QLatin1Char('\n')));
}

void TDatabase::checkpoint(const TableDef& table) {
    const QString path = datafiles::resolve(folder_, table.qfileName());
    int busy = 0;
    try {
        SQLite::Statement checkpoint(db(), QStringLiteral("PRAGMA %1.wal_checkpoint(TRUNCATE)")
                                               .arg(sql::quotedIdentifier(table.qschemaName()))
                                               .toStdString());
        if (checkpoint.executeStep())
            busy = checkpoint.getColumn(0).getInt();
    } catch (const std::exception& error) {
        throw HoralynError(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what())));
    }
    if (busy != 0)
        throw HoralynError(QCoreApplication::translate(
                               "Database", "The data file %1 is still being read by another part of the "
                                           "program (an export, a print or the check of the files). Try "
                                           "again when it is done.")
                               .arg(QDir::toNativeSeparators(path)));
}

void TDatabase::detachTables() {
    if (!db_)
        return;
    SQLite::Database& connection = db();
    closeAllDatasets();
    // Before anything copies or replaces a table file, every write is moved from the log into
    // the file itself, and the log is emptied: a file copied alone is then whole, and a log left
    // beside a replaced file holds nothing to be read into it.
    for (const TableDef& table : schema::tables())
        if (attached_.contains(&table))
            checkpoint(table);
    for (const TableDef& table : schema::tables()) {
        if (!attached_.contains(&table))
            continue;
        connection.exec(QStringLiteral("DETACH DATABASE %1")
                            .arg(sql::quotedIdentifier(table.qschemaName()))
                            .toStdString());
        attached_.erase(&table);
    }
}

void TDatabase::disconnect() {
    if (!db_)
        return;
    closeAllDatasets();
    attached_.clear();
    db_.reset();
}

bool TDatabase::isAttached(const TableDef& table) const {
    return attached_.contains(&table);
}

void TDatabase::closeAllDatasets() {
    // Copy first: a holder may unregister itself while closing.
    const auto holders = datasets_;
    for (DatasetHolder* holder : holders)
        holder->closeDataset();
    if (!db_)
        return;
    sqlite3* connection = handle();
    for (sqlite3_stmt* statement = sqlite3_next_stmt(connection, nullptr); statement;
         statement = sqlite3_next_stmt(connection, statement))
        sqlite3_reset(statement);
}

void TDatabase::registerDataset(DatasetHolder* holder) {
    datasets_.insert(holder);
}

void TDatabase::unregisterDataset(DatasetHolder* holder) {
    datasets_.erase(holder);
}

SQLite::Database& TDatabase::db() {
    // The connection is opened without the engine's own locking, so only the GUI thread may use
    // it; every use passes here. A worker reads on a connection of its own (openReader, or a
    // file's own connection in maintenance and the checks). Without an application object there
    // is no GUI thread to compare with (benchmarks, tools).
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        qCCritical(lcData) << "the connection was used from a thread other than the GUI thread";
        throw HoralynError(QCoreApplication::translate(
            "dataaccess", "The data files can only be used from the program's main thread."));
    }
    if (!db_)
        throw HoralynError(QCoreApplication::translate("Database", "The database \"%1\" is not connected.")
                               .arg(databaseName_));
    return *db_;
}

sqlite3* TDatabase::handle() {
    return db().getHandle();
}
