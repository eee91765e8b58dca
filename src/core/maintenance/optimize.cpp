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
#include <cerrno>
#include <sys/stat.h>

using namespace fileops;

namespace maintenance {

void optimizeTables(const QString& dataFolder, const MaintenanceStatus& status) {
    const QString folder = paths::withDelimiter(dataFolder);
    recoverFolder(folder);
    for (const TableDef& table : schema::tables()) {
        const QString name = table.qfileName().toUpper();
        show(status, QCoreApplication::translate("Maintenance", "Optimizing ") + name);
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (!QFileInfo(path).isFile())
            throw HoralynError(QCoreApplication::translate(
                                   "Maintenance", "Cannot optimize %1: the data file %2 does not exist.")
                                   .arg(name, native(path)));
        PartialFiles partials;
        QString partial;
        try {
            struct stat info {};
            if (::stat(encoded(path).constData(), &info) != 0)
                throw HoralynError(systemText(errno));
            {
                // The engine writes the compact copy into the empty partial file.
                FileHandle reserved(partials.create(folder, table.qfileName(), partial));
                ::fchmod(reserved.get(), info.st_mode & 0666);
            }
            {
                step();
                SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
                SQLite::Statement vacuum(db, "VACUUM INTO ?");
                vacuum.bind(1, partial.toStdString());
                vacuum.exec();
            }
            syncPath(partial);
            if (const std::optional<QString> problem = checkTableFile(partial, table.qsqlName()))
                throw HoralynError(*problem);
            renameFile(partial, path);
            partials.keep(partial);
            syncFolder(folder);
        } catch (const std::exception& error) {
            throw HoralynError(QCoreApplication::translate("Maintenance", "Cannot optimize %1: %2")
                                   .arg(name, QString::fromUtf8(error.what())));
        }
    }
}

} // namespace maintenance

void OptimizeTables(TdmData& data, const MaintenanceStatus& status) {
    DetachedTables detached(data.MainDB);
    maintenance::optimizeTables(data.MainDB.folder(), status);
    detached.attach();
}
