#pragma once

#include "core/maintenance/tablefiles.h"

#include <QString>
#include <vector>

struct TableDef;

namespace maintenance {

// What a start must do to the folder's table files before they are attached, and long enough on
// a big file to be shown: tables of an older layout to rebuild, and tables of ours that lack an
// index of today's.
struct StartupWork {
    std::vector<const TableDef*> rebuild;
    std::vector<const TableDef*> index;

    bool empty() const { return rebuild.empty() && index.empty(); }
};

// Looks without changing anything. Files that are not ours or cannot be read are left to the
// attaching, which names them.
StartupWork startupWork(const QString& dataFolder);

// Does the work, one table after the other, naming each to `status`. A table of an older layout
// is written anew into a partial file beside it, with today's declarations, its rows under their
// own row ids, its indexes and our marks; the checked copy then replaces the old file by a rename,
// so the file is no bigger than its rows need and a crash at any point leaves the old file or the
// new one. Missing indexes are made in place, under the engine's own journal. Throws HoralynError
// naming the table.
void doStartupWork(const QString& dataFolder, const StartupWork& work, const MaintenanceStatus& status);

} // namespace maintenance
