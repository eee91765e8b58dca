#include "migrations.h"

#include "core/data/indexes.h"
#include "core/data/sqltext.h"
#include "core/data/tablecheck.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <algorithm>

namespace migrations {

namespace {

// A memo column declared MEMO alone, as the first builds wrote it: the engine gave it numeric
// affinity and stored a note "007" as 7.
bool lacksMemoAsText(SQLite::Database& db, const TableDef& table) {
    SQLite::Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(table.qsqlName()).toStdString());
    while (info.executeStep()) {
        const FieldDef* field = table.findField(QString::fromUtf8(info.getColumn(1).getText()));
        if (field && field->type == FieldType::Memo &&
            QString::fromUtf8(info.getColumn(2).getText())
                    .trimmed()
                    .compare(QLatin1String("MEMO"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool lacksIndexes(SQLite::Database& db, const TableDef& table) {
    SQLite::Statement exists(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    for (const IndexDef& index : schema::secondaryIndexes()) {
        if (qstrcmp(index.table, table.sqlName) != 0)
            continue;
        exists.reset();
        exists.bind(1, index.name);
        if (exists.executeStep() && exists.getColumn(0).getInt() == 0)
            return true;
    }
    return false;
}

const Migration kMigrations[] = {
    // Memo columns declared MEMO TEXT, so text stays text; the rows are copied as text.
    {1, true, nullptr, lacksMemoAsText},
    // The secondary indexes the lists join, sort and search by.
    {2, false, schema::createSecondaryIndexes, lacksIndexes},
};

// Every build before the migrations wrote the table's version number into user_version (100 for
// "1.0", 101 for "1.1") whatever layout it gave the file, and another tool's file carries a number
// of its own: such a file is placed by what it holds, at the first of these it lacks. These bring
// a file to that same number, so a file written now is what those builds wrote and they read it;
// each migration added later counts one up from it.
constexpr int kBeforeNumbering = 2;

} // namespace

std::span<const Migration> all() {
    return kMigrations;
}

int latestUserVersion(const TableDef& table) {
    return tablecheck::userVersionNumber(table) + static_cast<int>(all().size()) - kBeforeNumbering;
}

int standing(SQLite::Database& db, const TableDef& table) {
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    const bool ours = db.execAndGet("PRAGMA application_id").getInt() == schema::kApplicationId;
    const int unnumbered = tablecheck::userVersionNumber(table);
    if (ours && version > unnumbered)
        return std::min(kBeforeNumbering + version - unnumbered, static_cast<int>(all().size()));
    for (const Migration& migration : all().first(kBeforeNumbering))
        if (migration.lacks(db, table))
            return migration.number - 1;
    return kBeforeNumbering;
}

std::vector<const Migration*> pending(SQLite::Database& db, const TableDef& table) {
    std::vector<const Migration*> due;
    for (const Migration& migration : all().subspan(static_cast<size_t>(standing(db, table))))
        due.push_back(&migration);
    return due;
}

bool rewritesTable(const std::vector<const Migration*>& migrations) {
    return std::any_of(migrations.begin(), migrations.end(),
                       [](const Migration* migration) { return migration->rewritesTable; });
}

void applyInPlace(SQLite::Database& db, const TableDef& table, const QString& schemaName,
                  const std::vector<const Migration*>& migrations) {
    for (const Migration* migration : migrations)
        if (migration->apply)
            migration->apply(db, table, schemaName);
}

void migrateInPlace(SQLite::Database& db, const TableDef& table,
                    const std::vector<const Migration*>& pending) {
    SQLite::Transaction transaction(db);
    if (rewritesTable(pending)) {
        const QString old = QStringLiteral("%1_OLD_LAYOUT").arg(table.qsqlName());
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table.qsqlName(), old).toStdString());
        db.exec(schema::createTableSql(table).toStdString());
        db.exec(tablecheck::copyRowsSql(table, old, table.qsqlName()).toStdString());
        // Dropped first: the old table's indexes go with it, and their names are free again.
        db.exec(QStringLiteral("DROP TABLE %1").arg(old).toStdString());
    }
    applyInPlace(db, table, QStringLiteral("main"), pending);
    db.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId).toStdString());
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(latestUserVersion(table)).toStdString());
    transaction.commit();
}

} // namespace migrations
