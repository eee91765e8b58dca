#include "core/maintenance/upgrade.h"

#include "core/data/database.h"
#include "core/data/migrations.h"
#include "core/data/schema.h"
#include "core/data/sqltext.h"
#include "core/data/tablecheck.h"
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

namespace {

// The migrations the file still needs, read on a connection of its own.
std::vector<const migrations::Migration*> pendingOf(const QString& path, const TableDef& table) {
    const std::unique_ptr<SQLite::Database> opened = datafiles::openAlone(path);
    return migrations::pending(*opened, table);
}

// Every pending migration at once: the table written anew with today's declarations, the others'
// changes made on the new copy, and the latest user_version, before the copy replaces the file.
void rebuild(const QString& folder, const QString& path, const TableDef& table) {
    const std::vector<const migrations::Migration*> pending = pendingOf(path, table);
    replaceWithNewCopy(folder, path, table, [&path, &table, &pending](const QString& partial) {
        SQLite::Database db(partial.toStdString(), SQLite::OPEN_READWRITE);
        // A partial file is thrown away if anything goes wrong, so it needs no journal; it is made
        // durable as a whole before it takes the old file's place.
        db.exec("PRAGMA journal_mode = OFF");
        db.exec("PRAGMA synchronous = OFF");
        SQLite::Statement attach(db, "ATTACH DATABASE ? AS old");
        attach.bind(1, path.toStdString());
        attach.exec();
        db.exec(schema::createTableSql(table).toStdString());
        const QString sqlName = sql::quotedIdentifier(table.qsqlName());
        db.exec(tablecheck::copyRowsSql(table, QStringLiteral("old.") + sqlName,
                                        QStringLiteral("main.") + sqlName)
                    .toStdString());
        db.exec("DETACH DATABASE old");
        // Made after the rows: an index is one sorted build, rather than kept up row by row.
        migrations::applyInPlace(db, table, QStringLiteral("main"), pending);
        db.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId).toStdString());
        db.exec(QStringLiteral("PRAGMA user_version = %1")
                    .arg(migrations::latestUserVersion(table))
                    .toStdString());
        db.exec("PRAGMA journal_mode = DELETE");
    });
}

} // namespace

StartupWork startupWork(const QString& dataFolder) {
    const QString folder = paths::withDelimiter(dataFolder);
    StartupWork work;
    for (const TableDef& table : schema::tables()) {
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (!QFileInfo(path).isFile())
            continue;
        const TableFileCheck checked = tablecheck::examine(path, table);
        if (checked.state == TableFileState::Upgraded)
            work.rebuild.push_back(&table);
        // A file without our mark gets its migrations with the mark, when it is attached.
        else if (checked.state == TableFileState::Ours && !checked.pending.empty())
            work.inPlace.push_back(&table);
    }
    return work;
}

void doStartupWork(const QString& dataFolder, const StartupWork& work, const MaintenanceStatus& status) {
    const QString folder = paths::withDelimiter(dataFolder);
    recoverFolder(folder);
    for (const TableDef* table : work.rebuild) {
        const QString name = table->qfileName().toUpper();
        show(status, QCoreApplication::translate("Maintenance", "Upgrading the data files: %1").arg(name));
        try {
            rebuild(folder, datafiles::resolve(folder, table->qfileName()), *table);
        } catch (const std::exception& error) {
            throw HoralynError(QCoreApplication::translate("Maintenance", "Cannot upgrade %1: %2")
                                   .arg(name, QString::fromUtf8(error.what())));
        }
    }
    for (const TableDef* table : work.inPlace) {
        const QString name = table->qfileName().toUpper();
        show(status, QCoreApplication::translate("Maintenance", "Upgrading the data files: %1").arg(name));
        try {
            step();
            SQLite::Database db(datafiles::resolve(folder, table->qfileName()).toStdString(),
                                SQLite::OPEN_READWRITE);
            db.exec("PRAGMA synchronous = FULL");
            migrations::migrateInPlace(db, *table, migrations::pending(db, *table));
        } catch (const std::exception& error) {
            throw HoralynError(QCoreApplication::translate("Maintenance", "Cannot upgrade %1: %2")
                                   .arg(name, QString::fromUtf8(error.what())));
        }
    }
}

} // namespace maintenance
