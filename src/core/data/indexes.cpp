#include "indexes.h"

#include "core/data/database.h"
#include "core/data/sqltext.h"
#include "core/types/logging.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace schema {

namespace {

constexpr IndexDef kIndexes[] = {
    {"CLIENT", "CL_NAME_IDX", "CL_Name"},
    {"PROJECT", "PR_CL_IDX", "PR_CL"},
    // Client then project: the timesheets of one client, or of one of its projects (a project
    // chosen in a list brings its client along), are found and joined from the index alone.
    {"TIMESHEET", "TS_CL_PR_IDX", "TS_CL, TS_PR"},
    // A search between two dates reads the start dates from the first day on and checks each end
    // date in the index itself, fetching only the rows that match: a month of ten years is found
    // without reading the table.
    {"TIMESHEET", "TS_DATES_IDX", "TS_StartDate, TS_EndDate"},
    {"ACCOUNT", "GL_CL_IDX", "GL_CL"},
    {"VEHICLE", "VE_CL_IDX", "VE_CL"},
};

// Every table with rows gets statistics: the planner needs them of the small tables as much as of
// the large one to walk the client names' index first. An empty table stays as it was created.
constexpr qint64 kStatisticsFromRows = 1;
// Rows sampled per index for the statistics: enough for the planner, a few milliseconds to take.
constexpr int kAnalysisLimit = 1000;

// Statistics are taken again only when the table has none or has grown or shrunk a lot since:
// a start that changes nothing leaves every file as it was, byte for byte, which the backup's
// comparisons and a crash during maintenance rely on.
// `rows` is the table's highest row id, which is quick to read.
bool statisticsStale(SQLite::Database& db, const TableDef& table, qint64 rows) {
    const QString schema = sql::quotedIdentifier(table.qschemaName());
    SQLite::Statement hasStatistics(
        db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = 'sqlite_stat1'")
                .arg(schema)
                .toStdString());
    if (!hasStatistics.executeStep() || hasStatistics.getColumn(0).getInt() == 0)
        return true;
    SQLite::Statement stat(
        db,
        QStringLiteral("SELECT stat FROM %1.sqlite_stat1 WHERE tbl = ? LIMIT 1").arg(schema).toStdString());
    stat.bind(1, table.sqlName);
    if (!stat.executeStep())
        return true;
    // The first number of a statistics row is the table's row count when it was taken.
    const qint64 counted =
        QString::fromUtf8(stat.getColumn(0).getText()).section(QLatin1Char(' '), 0, 0).toLongLong();
    if (counted <= 0 || 2 * rows < counted)
        return true;
    if (rows <= 2 * counted)
        return false;
    // The highest row id overstates a table with deleted rows; only then is it counted exactly.
    SQLite::Statement exact(
        db, QStringLiteral("SELECT count(*) FROM %1.%2").arg(schema, table.qsqlName()).toStdString());
    return exact.executeStep() && exact.getColumn(0).getInt64() > 2 * counted;
}

} // namespace

std::span<const IndexDef> secondaryIndexes() {
    return kIndexes;
}

void createSecondaryIndexes(SQLite::Database& db, const TableDef& table, const QString& schemaName) {
    const QString schema = sql::quotedIdentifier(schemaName);
    for (const IndexDef& index : kIndexes)
        if (qstrcmp(index.table, table.sqlName) == 0)
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON %3 (%4)")
                        .arg(schema, QLatin1String(index.name), QLatin1String(index.table),
                             QLatin1String(index.columns))
                        .toStdString());
}

void prepareIndexes(TDatabase& database) {
    SQLite::Database& db = database.db();
    for (const TableDef& table : tables()) {
        if (!database.isAttached(table))
            continue;
        const QString schema = sql::quotedIdentifier(table.qschemaName());
        try {
            // A file made by another program is used as it is, never changed behind its back.
            SQLite::Statement owner(db, QStringLiteral("PRAGMA %1.application_id").arg(schema).toStdString());
            if (!owner.executeStep() || owner.getColumn(0).getInt() != kApplicationId)
                continue;
            createSecondaryIndexes(db, table, table.qschemaName());
            SQLite::Statement rows(
                db,
                QStringLiteral("SELECT max(rowid) FROM %1.%2").arg(schema, table.qsqlName()).toStdString());
            const qint64 count = rows.executeStep() ? rows.getColumn(0).getInt64() : 0;
            if (count >= kStatisticsFromRows && statisticsStale(db, table, count)) {
                db.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(kAnalysisLimit).toStdString());
                db.exec(QStringLiteral("ANALYZE %1").arg(schema).toStdString());
            }
        } catch (const std::exception& error) {
            qCWarning(lcData) << "Indexes of" << table.qfileName() << "not prepared:" << error.what();
        }
    }
}

} // namespace schema
