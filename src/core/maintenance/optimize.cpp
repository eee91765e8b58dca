/*
 * Compacts each table in schema order by having the engine write a compact copy into a partial
 * file beside it, which replaceWithNewCopy receives through the callback. recoverFolder runs
 * first, so a replace cut off earlier is settled before a new one starts.
 */
#include "core/maintenance/optimize.h"

#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/fileoperations.h"
#include "core/maintenance/journal.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace fileops;

namespace maintenance {

void optimizeTables(const QString& dataFolder, const MaintenanceStatus& status) {
    const QString folder = paths::withDelimiter(dataFolder);
    recoverFolder(folder);
    for (const TableDef& table : schema::tables()) {
        const QString name = table.qfileName().toUpper();
        show(status, QCoreApplication::translate("Maintenance", "Optimizing ") + name);
        const QString path = datafiles::resolve(folder, table.qfileName());
        // A missing table stops the run before anything is written for it; earlier tables are
        // already optimized.
        if (!QFileInfo(path).isFile())
            throw HoralynError(QCoreApplication::translate(
                                   "Maintenance", "Cannot optimize %1: the data file %2 does not exist.")
                                   .arg(name, native(path)));
        try {
            // The engine writes the compact copy into the empty partial file.
            replaceWithNewCopy(folder, path, table, [&path](const QString& partial) {
                // A separate connection on the table file itself; VACUUM INTO writes the compact
                // database into the partial path bound to the statement.
                SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
                SQLite::Statement vacuum(db, "VACUUM INTO ?");
                vacuum.bind(1, partial.toStdString());
                vacuum.exec();
            });
        } catch (const std::exception& error) {
            // Engine and file errors alike become HoralynError naming the table, and the loop
            // stops there.
            throw HoralynError(QCoreApplication::translate("Maintenance", "Cannot optimize %1: %2")
                                   .arg(name, QString::fromUtf8(error.what())));
        }
    }
}

} // namespace maintenance

void OptimizeTables(TdmData& data, const MaintenanceStatus& status) {
    DetachedTables detached(data.MainDB);
    maintenance::optimizeTables(data.MainDB.folder(), status);
    // Reached only when optimizeTables returns without throwing.
    detached.attach();
}
