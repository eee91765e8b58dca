#include "core/maintenance/upgrade.h"

#include "core/data/database.h"
#include "core/data/indexes.h"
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

bool lacksIndexes(const QString& path, const TableDef& table) {
    try {
        const std::unique_ptr<SQLite::Database> opened = datafiles::openAlone(path);
        SQLite::Database& db = *opened;
        if (db.execAndGet("PRAGMA application_id").getInt() != schema::kApplicationId)
            return false; // a file made by another program is used as it is
        SQLite::Statement exists(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
        for (const IndexDef& index : schema::secondaryIndexes()) {
            if (qstrcmp(index.table, table.sqlName) != 0)
                continue;
            exists.reset();
            exists.bind(1, index.name);
            if (exists.executeStep() && exists.getColumn(0).getInt() == 0)
                return true;
        }
    } catch (const std::exception&) {
        return false; // the attaching names what is wrong with the file
    }
    return false;
}

void rebuild(const QString& folder, const QString& path, const TableDef& table) {
    replaceWithNewCopy(folder, path, table, [&path, &table](const QString& partial) {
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
        // Made after the rows: one sorted build each, rather than an index kept up row by row.
        schema::createSecondaryIndexes(db, table, QStringLiteral("main"));
        db.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId).toStdString());
        db.exec(QStringLiteral("PRAGMA user_version = %1")
                    .arg(tablecheck::userVersionNumber(table))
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
        if (tablecheck::examine(path, table).state == TableFileState::Upgraded)
            work.rebuild.push_back(&table);
        else if (lacksIndexes(path, table))
            work.index.push_back(&table);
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
    for (const TableDef* table : work.index) {
        const QString name = table->qfileName().toUpper();
        show(status, QCoreApplication::translate("Maintenance", "Upgrading the data files: %1").arg(name));
        try {
            step();
            SQLite::Database db(datafiles::resolve(folder, table->qfileName()).toStdString(),
                                SQLite::OPEN_READWRITE);
            db.exec("PRAGMA synchronous = FULL");
            schema::createSecondaryIndexes(db, *table, QStringLiteral("main"));
        } catch (const std::exception& error) {
            throw HoralynError(QCoreApplication::translate("Maintenance", "Cannot upgrade %1: %2")
                                   .arg(name, QString::fromUtf8(error.what())));
        }
    }
}

} // namespace maintenance
