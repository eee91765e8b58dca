/*
 * Creates a new, empty table file for one known table name. CreateDataTable checks the name
 * against the schema and that no file of that name exists in any letter case, then has writeTable
 * build the file under a temporary name and renames it into place. writeTable sets the journal,
 * sync, application id and user version, then in one transaction creates the table, its secondary
 * indexes and a TABLE_PROPERTIES row describing it. On failure the partial file and its journal
 * are removed, and the error is raised as a HoralynError.
 */
#include "createtables.h"

#include "core/data/database.h"
#include "core/data/indexes.h"
#include "core/data/migrations.h"
#include "core/data/schema.h"
#include "core/data/sqltext.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

void writeTable(const QString& path, const TableDef& table) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Rollback journal mode, so the only side file the catch in CreateDataTable has to clean up is
    // the partial file's -journal.
    db.exec("PRAGMA journal_mode = DELETE");
    db.exec("PRAGMA synchronous = FULL");
    db.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId).toStdString());
    db.exec(
        QStringLiteral("PRAGMA user_version = %1").arg(migrations::latestUserVersion(table)).toStdString());
    SQLite::Transaction transaction(db);
    db.exec(schema::createTableSql(table).toStdString());
    schema::createSecondaryIndexes(db, table, QStringLiteral("main"));
    db.exec("CREATE TABLE TABLE_PROPERTIES (DESCRIPTION TEXT, LANGUAGE_ID INTEGER, SORT_ID INTEGER, "
            "USER_VERSION TEXT)");
    SQLite::Statement properties(db, "INSERT INTO TABLE_PROPERTIES VALUES (?, ?, ?, ?)");
    properties.bind(1, table.description);
    properties.bind(2, table.languageId);
    properties.bind(3, table.sortId);
    properties.bind(4, table.userVersion);
    properties.exec();
    transaction.commit();
}

} // namespace

bool CreateDataTable(const QString& folder, const QString& fileName) {
    const TableDef* table = schema::findTableByFileName(fileName);
    if (!table)
        return false;
    if (datafiles::exists(folder, fileName))
        return false;
    // Built under a temporary name and renamed when complete, so a failed creation never leaves
    // a half-made file that the next start would take for an existing table.
    const QString target = paths::withDelimiter(folder) + fileName;
    const QString partial = target + QStringLiteral(".creating");
    // A partial file left by an earlier failed attempt is removed first, since writeTable opens an
    // existing file rather than starting a new one.
    QFile::remove(partial);
    try {
        writeTable(partial, *table);
    } catch (const std::exception& error) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        // A HoralynError already carries the user's text and passes through unchanged; any other
        // exception is wrapped with the table name and target path.
        if (dynamic_cast<const HoralynError*>(&error))
            throw;
        throw HoralynError(
            QCoreApplication::translate("CreateDataTable", "Cannot create the table %1 (%2): %3")
                .arg(table->qsqlName(), QDir::toNativeSeparators(target), QString::fromUtf8(error.what())));
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw HoralynError(QCoreApplication::translate("CreateDataTable", "Cannot create the data file %1.")
                               .arg(QDir::toNativeSeparators(target)));
    }
    return true;
}
