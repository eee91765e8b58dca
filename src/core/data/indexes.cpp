#include "indexes.h"

#include "core/data/database.h"
#include "core/data/sqltext.h"

#include <QLoggingCategory>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

Q_LOGGING_CATEGORY(lcIndexes, "horalyn.data")

namespace schema {

namespace {

constexpr IndexDef kIndexes[] = {
    {"CLIENT", "CL_NAME_IDX", "CL_Name"},
    {"PROJECT", "PR_CL_IDX", "PR_CL"},
    // Client then project: the timesheets of one client, or of one of its projects (a project
    // chosen in a list brings its client along), are found and joined from the index alone.
    {"TIMESHEET", "TS_CL_PR_IDX", "TS_CL, TS_PR"},
    {"ACCOUNT", "GL_CL_IDX", "GL_CL"},
    {"VEHICLE", "VE_CL_IDX", "VE_CL"},
};

// Below this many rows the planner does as well without statistics.
constexpr qint64 kStatisticsFromRows = 10000;
// Rows sampled per index for the statistics: enough for the planner, a few milliseconds to take.
constexpr int kAnalysisLimit = 1000;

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
            if (rows.executeStep() && rows.getColumn(0).getInt64() >= kStatisticsFromRows) {
                db.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(kAnalysisLimit).toStdString());
                db.exec(QStringLiteral("ANALYZE %1").arg(schema).toStdString());
            }
        } catch (const std::exception& error) {
            qCWarning(lcIndexes) << "Indexes of" << table.qfileName() << "not prepared:" << error.what();
        }
    }
}

} // namespace schema
