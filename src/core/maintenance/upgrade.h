#pragma once

#include "core/maintenance/tablefiles.h"

#include <QString>
#include <vector>

struct TableDef;

namespace maintenance {

// What a start must do to the folder's table files before they are attached, and long enough on
// a big file to be shown: the tables whose pending migrations write the table anew, and the tables
// of ours whose pending migrations all change the file where it lies (today: its indexes).
struct StartupWork {
    std::vector<const TableDef*> rebuild;
    std::vector<const TableDef*> inPlace;

    bool empty() const { return rebuild.empty() && inPlace.empty(); }
};

// Looks without changing anything. Files that are not ours or cannot be read are left to the
// attaching, which names them.
StartupWork startupWork(const QString& dataFolder);

// Does the work, one table after the other, naming each to `status`. A table to rebuild is
// written anew into a partial file beside it, with today's declarations, its rows under their own
// row ids, the other pending migrations' changes (its indexes) and our marks with the latest
// user_version; the checked copy then replaces the old file by a rename, so the file is no bigger
// than its rows need and a crash at any point leaves the old file or the new one. The other
// tables get their migrations in place, in one transaction under the engine's own journal with
// their user_version. Throws HoralynError naming the table.
void doStartupWork(const QString& dataFolder, const StartupWork& work, const MaintenanceStatus& status);

} // namespace maintenance
