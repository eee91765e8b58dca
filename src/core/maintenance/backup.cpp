#include "core/maintenance/backup.h"

#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/data/tablecheck.h"
#include "core/maintenance/backupmanifest.h"
#include "core/maintenance/fileoperations.h"
#include "core/maintenance/journal.h"
#include "core/maintenance/upgrade.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <future>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace fileops;

namespace maintenance {

namespace {

// Makes the copy of one table file in the destination folder, as a partial file on its way to disk.
// Adds the bytes it writes to `checksum` when it sees them; otherwise leaves it untouched.
using CopyMaker =
    std::function<WrittenCopy(PartialFiles& partials, const TableDef& table, const QString& sourcePath,
                              const QString& folder, Checksum& checksum)>;

WrittenCopy copyFileBytes(PartialFiles& partials, const TableDef& table, const QString& sourcePath,
                          const QString& folder, Checksum& checksum) {
    return startCopy(partials, sourcePath, folder, table.qfileName(), &checksum);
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

// Leaves the time unchanged when the file system refuses: the next backup then reads the copy.
void setModifiedNs(int fd, qint64 modifiedNs) {
    const timespec when{static_cast<time_t>(modifiedNs / 1000000000),
                        static_cast<long>(modifiedNs % 1000000000)};
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    if (::futimens(fd, times) != 0)
        qCInfo(lcMaintenance) << "cannot set the time of a backup copy:" << fileops::systemText(errno);
}

QString manifestPath(const QString& folder) {
    return folder + QLatin1String(kManifestName);
}

// The manifest of a backup folder: whether a file of that name stands there, and its contents
// when they read as a whole manifest.
struct FoundManifest {
    std::optional<BackupManifest> manifest;
    bool present = false;
    qint64 modifiedNs = 0; // when the manifest file was last written
};

FoundManifest readManifest(const QString& folder) {
    FoundManifest found;
    QFile file(manifestPath(folder));
    if (!file.exists())
        return found;
    found.present = true;
    found.modifiedNs = modifiedNsOf(file.fileName());
    if (file.open(QIODevice::ReadOnly))
        found.manifest = BackupManifest::parse(file.read(1024 * 1024));
    return found;
}

// Whether the engine's log beside a table file holds writes the file itself does not show.
bool hasLoggedWrites(const QString& path) {
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

// A table whose data file looks as it did when it was last backed up, and whose backup copy is
// still the one recorded, needs no new copy. The time alone never decides: size and change
// counter must agree too, and any doubt makes a copy.
bool unchangedSinceBackup(const ManifestEntry* recorded, const std::optional<TableSignature>& now,
                          const QString& sourcePath, const QString& backupPath, qint64 manifestModifiedNs) {
    if (!recorded || !now || *now != recorded->source || hasLoggedWrites(sourcePath) ||
        QFileInfo(backupPath).size() != recorded->size || !QFileInfo(backupPath).isFile())
        return false;
    // A copy still bearing the time the backup gave it (its data file's) has not been written
    // since its checksum was taken, so it still matches: reading every copy in full would cost an
    // unchanged set as much as copying it. A write within the same tick of the file system's clock
    // would keep that time, so the time counts only when the manifest was written in a later
    // tick; otherwise the copy is read.
    if (recorded->source.modifiedNs < manifestModifiedNs &&
        modifiedNsOf(backupPath) == recorded->source.modifiedNs)
        return true;
    try {
        return checksumOfFile(backupPath) == recorded->checksum;
    } catch (const HoralynError& error) {
        qCWarning(lcMaintenance) << "cannot read the backup copy" << backupPath << error.message();
        return false;
    }
}

bool sameEntries(const std::vector<ManifestEntry>& first, const std::vector<ManifestEntry>& second) {
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i].fileName != second[i].fileName || first[i].size != second[i].size ||
            first[i].checksum != second[i].checksum || first[i].source != second[i].source)
            return false;
    return true;
}

// The check of one copy, made on a thread of its own while the next table is copied.
struct CopyCheck {
    std::optional<QString> problem;
    QString checksum; // filled when the copy did not sum its bytes itself
};

std::future<CopyCheck> startCheck(const QString& path, const QString& sqlName, bool sumBytes) {
    return std::async(std::launch::async, [path, sqlName, sumBytes] {
        CopyCheck result;
        if (sumBytes) {
            try {
                result.checksum = checksumOfFile(path);
            } catch (const HoralynError& error) {
                result.problem = error.message();
                return result;
            }
        }
        result.problem = checkTableFile(path, sqlName);
        return result;
    });
}

// Writes the manifest as a partial file beside its final name, flushed, for the set's replace.
QString writeManifest(PartialFiles& partials, const QString& folder, const BackupManifest& manifest) {
    return writeToPartial(partials, folder, QLatin1String(kManifestName), manifest.serialized());
}

// sourceInUse: the source tables are attached to the program's connection, which checked each
// file as ours when it attached it and settles a journal whenever it reads; opening them again
// here would only meet the program's own writes as locks. sumsBytes: the copy maker adds the bytes
// it copies to the checksum; otherwise the copy is read back for it.
void copyTables(const QString& source, const QString& destination, bool restore,
                const MaintenanceStatus& status, const CopyMaker& makeCopy, bool sumsBytes,
                bool sourceInUse = false) {
    const QString from = paths::withDelimiter(source);
    const QString to = paths::withDelimiter(destination);
    const QString unchanged =
        restore ? QCoreApplication::translate("Maintenance", "No data file was changed.")
                : QCoreApplication::translate("Maintenance", "The backup folder was not changed.");

    // A restore takes only the set its manifest describes; a backup folder from before manifests
    // restores as it always did. A backup starts a new set over a manifest it cannot read.
    const FoundManifest previous = readManifest(restore ? from : to);
    if (restore && previous.present) {
        bool whole = previous.manifest.has_value();
        for (const TableDef& table : schema::tables())
            whole = whole && previous.manifest->find(table.qfileName());
        if (!whole)
            throw HoralynError(
                QCoreApplication::translate(
                    "Maintenance", "Cannot restore: the backup record %1 is damaged or was changed. %2")
                    .arg(native(manifestPath(from)), unchanged));
    }
    if (!restore && previous.present && !previous.manifest)
        qCWarning(lcMaintenance) << "the backup record" << manifestPath(to)
                                 << "cannot be read; every table is copied";
    const BackupManifest* recorded = previous.manifest ? &*previous.manifest : nullptr;

    BackupManifest made;
    made.made = Clock::current().now();
    PartialFiles partials;
    std::vector<WrittenCopy> copies;
    std::vector<Replacement> replacements;
    std::vector<size_t> copied; // the entries of `made` whose tables were copied
    std::future<CopyCheck> pending;
    size_t pendingEntry = 0;
    auto progressText = [restore](const QString& name) {
        return (restore ? QCoreApplication::translate("Maintenance", "Restoring ")
                        : QCoreApplication::translate("Maintenance", "Backing up ")) +
               name;
    };
    auto writeError = [&](const QString& name, const QString& reason) {
        return HoralynError(
            restore
                ? QCoreApplication::translate("Maintenance", "Cannot restore %1 into %2: %3. %4")
                      .arg(name, native(to), reason, unchanged)
                : QCoreApplication::translate("Maintenance", "Cannot write the backup of %1 to %2: %3. %4")
                      .arg(name, native(to), reason, unchanged));
    };
    auto damaged = [&](const QString& name, const QString& sourcePath, const QString& problem) {
        return HoralynError(
            restore ? QCoreApplication::translate(
                          "Maintenance", "Cannot restore: the backup table %1 in %2 is damaged (%3). %4")
                          .arg(name, native(from), problem, unchanged)
                    : QCoreApplication::translate("Maintenance",
                                                  "Cannot back up %1: the data file %2 is damaged (%3). %4 "
                                                  "Repair the data files first.")
                          .arg(name, native(sourcePath), problem, unchanged));
    };
    // The check of the table copied before: its result is needed before its entry is final.
    auto settlePending = [&] {
        if (!pending.valid())
            return;
        CopyCheck result = pending.get();
        ManifestEntry& entry = made.entries[pendingEntry];
        if (result.problem) {
            // The panel names the table the operation stopped at, not the one copied meanwhile.
            show(status, progressText(entry.fileName));
            throw damaged(entry.fileName, datafiles::resolve(from, entry.fileName), *result.problem);
        }
        if (!sumsBytes)
            entry.checksum = result.checksum;
    };

    for (const TableDef& table : schema::tables()) {
        const QString name = table.qfileName();
        show(status, progressText(name));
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
        if (problem)
            throw damaged(name, sourcePath, *problem);

        ManifestEntry entry;
        entry.fileName = name;
        const std::optional<TableSignature> signature = signatureOf(sourcePath);
        if (signature)
            entry.source = *signature;
        const QString targetPath = datafiles::resolve(to, name);
        if (!restore && recorded &&
            unchangedSinceBackup(recorded->find(name), signature, sourcePath, targetPath,
                                 previous.modifiedNs)) {
            qCDebug(lcMaintenance) << name << "is unchanged since the last backup; not copied";
            made.entries.push_back(*recorded->find(name));
            continue;
        }
        Checksum checksum;
        try {
            copies.push_back(makeCopy(partials, table, sourcePath, to, checksum));
        } catch (const HoralynError& error) {
            throw writeError(name, error.message());
        }
        entry.size = QFileInfo(copies.back().path).size();
        if (sumsBytes)
            entry.checksum = checksum.text();
        if (restore && recorded) {
            const ManifestEntry* expected = recorded->find(name);
            if (entry.size != expected->size || entry.checksum != expected->checksum)
                throw HoralynError(
                    QCoreApplication::translate(
                        "Maintenance",
                        "Cannot restore: the backup table %1 in %2 was damaged, changed or replaced after "
                        "the backup; it does not match the backup record %3. %4")
                        .arg(name, native(from), native(manifestPath(from)), unchanged));
        }
        made.entries.push_back(entry);
        // What is checked is the copy that will be kept, while the next table is copied and the
        // disk writes this one.
        settlePending();
        pending = startCheck(copies.back().path, table.qsqlName(), !sumsBytes);
        pendingEntry = made.entries.size() - 1;
        copied.push_back(pendingEntry);
        replacements.push_back({copies.back().path, targetPath});
    }
    settlePending();
    for (size_t i = 0; i < copies.size(); ++i) {
        const ManifestEntry& entry = made.entries[copied[i]];
        // A backup copy bears its data file's time, as `cp -p` gives it: the next backup knows it
        // unwritten since without reading it. Moving it into place keeps the time.
        if (!restore && entry.source.modifiedNs > 0)
            setModifiedNs(copies[i].file.get(), entry.source.modifiedNs);
        try {
            copies[i].finish();
        } catch (const HoralynError& error) {
            throw writeError(entry.fileName, error.message());
        }
    }
    // A backup that copied nothing leaves the folder as it is: its manifest still describes it, and
    // the time it records is when that set was made.
    if (!restore && copies.empty() && recorded && sameEntries(recorded->entries, made.entries))
        return;
    if (!restore) {
        // Last in the set, so a manifest in place always describes the files beside it.
        try {
            replacements.push_back({writeManifest(partials, to, made), manifestPath(to)});
        } catch (const HoralynError& error) {
            throw writeError(QLatin1String(kManifestName), error.message());
        }
    }
    if (!replacements.empty())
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
        copyTables(backupFolder, dataFolder, true, status, copyFileBytes, true);
        // A set an earlier build backed up is brought up to date as a start would do it, rather
        // than in place, doubled, when it is attached.
        doStartupWork(dataFolder, startupWork(dataFolder), status);
    } else
        copyTables(dataFolder, backupFolder, false, status, copyFileBytes, true);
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
                  const QString& folder,
                  Checksum&) { return copyThroughEngine(reader, partials, table, sourcePath, folder); },
        false, true);
}

} // namespace maintenance

void CopyDataFiles(TdmData& data, bool restore, const QString& dataFolder, const QString& backupFolder,
                   const MaintenanceStatus& status) {
    DetachedTables detached(data.MainDB);
    maintenance::copyDataFiles(restore, dataFolder, backupFolder, status);
    detached.attach();
}
