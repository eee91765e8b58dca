#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class TdmData;

// Receives the progress texts of the data file operations; the last text given stays shown.
using MaintenanceStatus = std::function<void(const QString&)>;

// The care of the five table files: backup, restore, optimize and repair. Each operation first
// closes every open dataset and detaches the files from the data module's connection, and always
// attaches them again afterwards, also when it fails, so the program goes on with the same data
// folder. Lists must query again to show rows.
//
// Files are never rewritten in place: a new file is written beside the old one under a temporary
// name, flushed to disk, checked by the engine, and only then renamed over it, so a crash or a
// failure leaves either the old file or the new one.

// Backup (restore false) copies the five tables from the data folder into the backup folder;
// restore copies them back. Does nothing when the data folder does not exist; creates the backup
// folder with its parents when missing (also for a restore). Throws HoralynError.
void CopyDataFiles(TdmData& data, bool restore, const QString& dataFolder, const QString& backupFolder,
                   const MaintenanceStatus& status);

// Copies the five tables from the source folder to the destination folder, all or none: every
// table is copied and checked first, and the destination's files are replaced only when all five
// copies are sound. A missing or damaged source table stops the copy with an error naming it and
// changes nothing in the destination. Shows "Backing up <name>" or "Restoring <name>" per table.
void CopyTables(TdmData& data, const QString& source, const QString& destination, bool restore,
                const MaintenanceStatus& status);

// Rewrites each table compactly, in order, showing "Optimizing <NAME>". An error stops at that
// table: the tables before it are done, those after it are not.
void OptimizeTables(TdmData& data, const MaintenanceStatus& status);

// What repair found in one table.
struct TableRepair {
    enum class Outcome { Undamaged, Repaired, Failed };

    QString fileName;
    Outcome outcome = Outcome::Undamaged;
    qint64 rowsRecovered = 0; // Repaired: rows copied into the rebuilt table
    QString keptAs;           // Repaired: file name of the damaged original, kept beside it
    QString reason;           // Failed: why the table could not be repaired

    QString text() const;
};

struct RepairReport {
    std::vector<TableRepair> tables;
    // Set when a table could not be attached again afterwards (the engine's text).
    QString attachError;

    bool anyDamaged() const;
    // One line per table, and the attach failure if any.
    QString text() const;
};

// Checks every table and rebuilds each damaged one from all the rows that can still be read,
// keeping the damaged original beside it as "<name>.damaged-YYYYMMDD-HHMMSS". An undamaged table
// is left untouched. A table that cannot be repaired is reported and the next one is still done.
// Shows "Repairing table <name>" per table and a single blank at the end. Never throws for a
// table; the report says what happened to each.
RepairReport RepairTables(TdmData& data, const MaintenanceStatus& status);

namespace maintenance {

// The engine's cheapest check that still reads every page of a table file: the structure of
// every tree and the format of every row. Empty when the file is sound and holds the table's
// SQL table, otherwise what is wrong. Throws nothing.
QString checkTableFile(const QString& path, const QString& sqlName);

// The damaged original's name for a repair made at that moment.
QString damagedName(const QString& fileName, double when);

} // namespace maintenance
