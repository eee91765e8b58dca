#include "core/maintenance/backup.h"

#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/data/tablecheck.h"
#include "core/maintenance/fileoperations.h"
#include "core/maintenance/journal.h"
#include "core/maintenance/upgrade.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

using namespace fileops;

namespace maintenance {

namespace {

// Makes the copy of one table file in the destination folder, as a partial file on its way to disk.
using CopyMaker = std::function<WrittenCopy(PartialFiles& partials, const TableDef& table,
                                            const QString& sourcePath, const QString& folder)>;

WrittenCopy copyFileBytes(PartialFiles& partials, const TableDef& table, const QString& sourcePath,
                          const QString& folder) {
    return startCopy(partials, sourcePath, folder, table.qfileName());
}

// The table as one reading of the engine sees it, page by page: whatever the program writes
// meanwhile is either wholly in the copy or wholly out of it.
WrittenCopy copyThroughEngine(SQLite::Database& reader, PartialFiles& partials, const TableDef& table,
                              const QString& sourcePath, const QString& folder) {
    WrittenCopy copy;
    copy.file = FileHandle(partials.create(folder, table.qfileName(), copy.path));
    struct stat info {};
    if (::stat(encoded(sourcePath).constData(), &info) == 0)
        ::fchmod(copy.file.get(), info.st_mode & 0666);
    step();
    SQLite::Database destination(copy.path.toStdString(), SQLite::OPEN_READWRITE);
    // A scratch file until it is flushed and renamed: no journal of its own to leave behind.
    destination.exec("PRAGMA journal_mode = OFF");
    destination.exec("PRAGMA synchronous = OFF");
    sqlite3_backup* backup =
        sqlite3_backup_init(destination.getHandle(), "main", reader.getHandle(), table.schemaName);
    if (!backup)
        throw HoralynError(QString::fromUtf8(sqlite3_errmsg(destination.getHandle())));
    // A few megabytes at a time: between the steps the table is free, so a write of the program
    // waits for one step at most instead of the whole copy (and the copy starts over after it).
    // A write holding the table makes a step wait for it rather than fail.
    constexpr int kPagesPerStep = 4096;
    int stepped = SQLITE_OK;
    for (int waits = 0; waits < 200;) {
        stepped = sqlite3_backup_step(backup, kPagesPerStep);
        if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED) {
            ++waits;
            sqlite3_sleep(50);
            continue;
        }
        if (stepped != SQLITE_OK)
            break;
        waits = 0;
    }
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw HoralynError(QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished)));
    return copy;
}

// sourceInUse: the source tables are attached to the program's connection, which checked each
// file as ours when it attached it and settles a journal whenever it reads; opening them again
// here would only meet the program's own writes as locks.
void copyTables(const QString& source, const QString& destination, bool restore,
                const MaintenanceStatus& status, const CopyMaker& makeCopy, bool sourceInUse = false) {
    const QString from = paths::withDelimiter(source);
    const QString to = paths::withDelimiter(destination);
    const QString unchanged =
        restore ? QCoreApplication::translate("Maintenance", "No data file was changed.")
                : QCoreApplication::translate("Maintenance", "The backup folder was not changed.");

    PartialFiles partials;
    std::vector<WrittenCopy> copies;
    std::vector<Replacement> replacements;
    auto writeError = [&](const QString& name, const QString& reason) {
        return HoralynError(
            restore
                ? QCoreApplication::translate("Maintenance", "Cannot restore %1 into %2: %3. %4")
                      .arg(name, native(to), reason, unchanged)
                : QCoreApplication::translate("Maintenance", "Cannot write the backup of %1 to %2: %3. %4")
                      .arg(name, native(to), reason, unchanged));
    };
    for (const TableDef& table : schema::tables()) {
        const QString name = table.qfileName();
        show(status, (restore ? QCoreApplication::translate("Maintenance", "Restoring ")
                              : QCoreApplication::translate("Maintenance", "Backing up ")) +
                         name);
        const QString sourcePath = datafiles::resolve(from, name);
        if (!QFileInfo(sourcePath).isFile())
            throw HoralynError(
                restore ? QCoreApplication::translate(
                              "Maintenance", "Cannot restore: the backup table %1 is missing from %2. %3")
                              .arg(name, native(from), unchanged)
                        : QCoreApplication::translate(
                              "Maintenance", "Cannot back up %1: the data file %2 does not exist. %3")
                              .arg(name, native(sourcePath), unchanged));
        std::optional<QString> problem;
        try {
            if (!sourceInUse)
                settleJournal(sourcePath);
        } catch (const std::exception& error) {
            problem = QString::fromUtf8(error.what());
        }
        if (!problem && !sourceInUse) {
            // A file of another layout or a newer version is whole as a database, so only this
            // tells it apart from ours; copying it would replace a good set with an unusable one.
            const TableFileCheck verdict = tablecheck::examine(sourcePath, table);
            if (!verdict.usable())
                problem = verdict.problem;
        }
        if (!problem) {
            try {
                copies.push_back(makeCopy(partials, table, sourcePath, to));
            } catch (const HoralynError& error) {
                throw writeError(name, error.message());
            }
            // What is checked is the copy that will be kept; the disk writes it meanwhile.
            problem = checkTableFile(copies.back().path, table.qsqlName());
        }
        if (problem)
            throw HoralynError(
                restore ? QCoreApplication::translate(
                              "Maintenance", "Cannot restore: the backup table %1 in %2 is damaged (%3). %4")
                              .arg(name, native(from), *problem, unchanged)
                        : QStringLiteral(
                              "Cannot back up %1: the data file %2 is damaged (%3). %4 Repair the data "
                              "files first.")
                              .arg(name, native(sourcePath), *problem, unchanged));
        replacements.push_back({copies.back().path, datafiles::resolve(to, name)});
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        try {
            copies[i].finish();
        } catch (const HoralynError& error) {
            throw writeError(schema::tables()[i].qfileName(), error.message());
        }
    }
    replaceAll(to, replacements, unchanged);
    partials.keepAll();
}

void makeBackupFolder(const QString& backupFolder) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(backupFolder.toStdString()), error);
    if (error || !QFileInfo(backupFolder).isDir())
        throw HoralynError(
            QCoreApplication::translate("Maintenance", "Cannot create the backup folder %1: %2")
                .arg(native(backupFolder),
                     error ? QString::fromLocal8Bit(error.message().c_str()) : systemText(ENOTDIR)));
}

} // namespace

void copyDataFiles(bool restore, const QString& dataFolder, const QString& backupFolder,
                   const MaintenanceStatus& status) {
    if (!QFileInfo(dataFolder).isDir())
        return;
    makeBackupFolder(backupFolder);
    RecoverInterruptedMaintenance(dataFolder, backupFolder);
    if (restore) {
        copyTables(backupFolder, dataFolder, true, status, copyFileBytes);
        // A set an earlier build backed up is brought up to date as a start would do it, rather
        // than in place, doubled, when it is attached.
        doStartupWork(dataFolder, startupWork(dataFolder), status);
    } else
        copyTables(dataFolder, backupFolder, false, status, copyFileBytes);
}

void backupWhileInUse(SQLite::Database& reader, const QString& dataFolder, const QString& backupFolder,
                      const MaintenanceStatus& status) {
    if (!QFileInfo(dataFolder).isDir())
        return;
    makeBackupFolder(backupFolder);
    // The data folder is the program's own while its tables are open; only what an earlier
    // backup left in the backup folder is settled.
    recoverFolder(backupFolder);
    copyTables(
        dataFolder, backupFolder, false, status,
        [&reader](PartialFiles& partials, const TableDef& table, const QString& sourcePath,
                  const QString& folder) {
            return copyThroughEngine(reader, partials, table, sourcePath, folder);
        },
        true);
}

} // namespace maintenance

void CopyDataFiles(TdmData& data, bool restore, const QString& dataFolder, const QString& backupFolder,
                   const MaintenanceStatus& status) {
    DetachedTables detached(data.MainDB);
    maintenance::copyDataFiles(restore, dataFolder, backupFolder, status);
    detached.attach();
}
