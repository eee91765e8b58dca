#pragma once

#include "core/maintenance/tablefiles.h"

class TdmData;
namespace SQLite {
class Database;
}

// Backup and restore: the five table files copied between the data folder and the backup folder,
// all or none. Every table is copied and checked first; the destination's files are replaced,
// as one set, only when all five copies are sound, so a missing or damaged source table stops
// the copy with an error naming it and changes nothing in the destination. Shows "Backing up
// <name>" or "Restoring <name>" per table. Throws HoralynError.

namespace maintenance {

// The file work alone, on its own connections, on any thread: the tables must be detached from
// the program's connection. Does nothing when the data folder does not exist; creates the backup
// folder with its parents when missing (also for a restore). Settles what an interrupted
// operation left in both folders first.
void copyDataFiles(bool restore, const QString& dataFolder, const QString& backupFolder,
                   const MaintenanceStatus& status);

// The backup while the program goes on reading and writing its tables: each table is copied from
// one consistent reading of it on `reader` (a connection of the worker's own with the tables
// attached under their schema names), then checked, and the backup folder's set is replaced as
// above. The tables stay attached to the program's connection; a write of the program waits
// while a table is being read, at most for the time its copy takes.
void backupWhileInUse(SQLite::Database& reader, const QString& dataFolder, const QString& backupFolder,
                      const MaintenanceStatus& status);

} // namespace maintenance

// The whole operation on the calling thread: closes every dataset, detaches the tables, copies,
// and attaches them again, also when the copy fails.
void CopyDataFiles(TdmData& data, bool restore, const QString& dataFolder, const QString& backupFolder,
                   const MaintenanceStatus& status);
