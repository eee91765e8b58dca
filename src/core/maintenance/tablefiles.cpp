#include "core/maintenance/tablefiles.h"

#include "core/data/database.h"
#include "core/maintenance/fileoperations.h"
#include "core/types/error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cerrno>
#include <sys/stat.h>

namespace maintenance {

void show(const MaintenanceStatus& status, const QString& text) {
    if (status)
        status(text);
}

void replaceWithNewCopy(const QString& folder, const QString& path, const TableDef& table,
                        const std::function<void(const QString& partial)>& write) {
    struct stat info {};
    if (::stat(fileops::encoded(path).constData(), &info) != 0)
        throw HoralynError(fileops::systemText(errno));
    fileops::PartialFiles partials;
    QString partial;
    {
        fileops::FileHandle reserved(partials.create(folder, table.qfileName(), partial));
        ::fchmod(reserved.get(), info.st_mode & 0666);
    }
    fileops::step();
    write(partial);
    {
        // As the file it replaces: written through a log, so the next attach changes nothing in
        // it. The engine removes the log files it makes here when it closes the file.
        SQLite::Database db(partial.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA journal_mode = WAL");
    }
    fileops::syncPath(partial);
    if (const std::optional<QString> problem = checkTableFile(partial, table.qsqlName()))
        throw HoralynError(*problem);
    fileops::renameFile(partial, path);
    partials.keep(partial);
    fileops::syncFolder(folder);
}

std::optional<QString> checkTableFile(const QString& path, const QString& sqlName) {
    try {
        const std::unique_ptr<SQLite::Database> opened = datafiles::openAlone(path);
        SQLite::Database& db = *opened;
        // Field length rules are the program's own, not the file's soundness: not checked here.
        db.exec("PRAGMA ignore_check_constraints = ON");
        // Pages are read straight from the file's mapping instead of being copied into a cache.
        db.exec("PRAGMA mmap_size = 2147418112");
        SQLite::Statement check(db, "PRAGMA quick_check(5)");
        QStringList problems;
        while (check.executeStep())
            problems << QString::fromUtf8(check.getColumn(0).getText());
        if (problems != QStringList{QStringLiteral("ok")})
            return problems.join(QStringLiteral("; "));
        SQLite::Statement table(
            db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        table.bind(1, sqlName.toStdString());
        if (!table.executeStep())
            return QCoreApplication::translate("Maintenance", "it holds no table %1").arg(sqlName);
        return std::nullopt;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

void settleJournal(const QString& path) {
    if (!QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement read(db, "SELECT count(*) FROM sqlite_master");
    read.executeStep();
}

} // namespace maintenance

DetachedTables::DetachedTables(TDatabase& database) : database_(database) {
    try {
        database_.closeAllDatasets();
        database_.detachTables();
    } catch (...) {
        attachQuietly();
        throw;
    }
}

DetachedTables::~DetachedTables() {
    if (!attached_)
        attachQuietly();
}

void DetachedTables::attach() {
    attached_ = true;
    if (database_.connected())
        database_.attachTables();
}

void DetachedTables::attachQuietly() {
    attached_ = true;
    try {
        if (database_.connected())
            database_.attachTables();
    } catch (const std::exception& error) {
        // The operation's own error is what the user is told; the tables stay as they are.
        qCWarning(lcMaintenance) << "cannot attach the tables again:" << error.what();
    }
}
