#include "aggregates.h"

#include "core/data/dataaccess.h"
#include "core/types/error.h"

#include <QCoreApplication>
#include <QStringList>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>

namespace charts {

namespace {

// A row's duration in whole minutes, rounded half away from zero as the lists and reports show it.
const char* const kMinutes = "CAST(ROUND(TS_TotalDuration * 1440) AS INTEGER)";

// The rows the Timesheets page lists: those whose project and client exist. CROSS JOIN is the
// engine's inner join in the order written: the timesheets are read by their dates first, where
// the planner would otherwise walk every client and read a million rows by client.
const char* const kFrom = "TIMESHEET\r\n"
                          "CROSS JOIN PROJECT ON PR_PK = TS_PR\r\n"
                          "CROSS JOIN CLIENT ON CL_PK = TS_CL";

// The sums every aggregate reads, in this order after its own columns.
QString sumColumns() {
    return QStringLiteral("IFNULL(SUM(CASE WHEN TS_Billable = 1 THEN %1 END), 0),\r\n"
                          "IFNULL(SUM(CASE WHEN TS_Billable = 1 THEN NULL ELSE %1 END), 0),\r\n"
                          "IFNULL(SUM(CASE WHEN TS_Billable = 1 THEN TS_TotalAmount END), 0),\r\n"
                          "COUNT(*)")
        .arg(QLatin1String(kMinutes));
}

// The search of the Timesheets page for the same client and days, and the billable flag.
QString whereClause(const ChartCriteria& criteria) {
    if (criteria.start.isValid() && criteria.end.isValid() && criteria.end < criteria.start)
        throw HoralynError(QCoreApplication::translate("Charts", "The end date is before the start date."));
    QString where = listcriteria::whereClause(timesheetCriteria(criteria));
    if (criteria.billableOnly)
        where +=
            (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("(TS_Billable = 1)\r\n");
    return where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

// The group keys are written "+TS_CL": an index on them would otherwise be walked for the
// grouping's order, reading every timesheet of every year for one month's rows.
QString selectSql(const QString& groupColumns, const QString& where, const QString& groupBy) {
    return QStringLiteral("SELECT %1,\r\n%2\r\nFROM %3\r\n%4GROUP BY %5")
        .arg(groupColumns, sumColumns(), QLatin1String(kFrom), where, groupBy);
}

// Reads the statement's rows: `keyColumns` text columns, then the sums.
std::vector<AggregateRow> readRows(SQLite::Database& db, const QString& dataFolder, const QString& sqlText,
                                   int keyColumns) {
    std::vector<AggregateRow> rows;
    try {
        SQLite::Statement query(db, sqlText.toStdString());
        while (query.executeStep()) {
            AggregateRow row;
            QString* const texts[] = {&row.key, &row.label, &row.parentKey, &row.parentLabel};
            for (int column = 0; column < keyColumns; ++column)
                *texts[column] = QString::fromUtf8(query.getColumn(column).getText());
            row.billableMinutes = query.getColumn(keyColumns).getInt64();
            row.unbillableMinutes = query.getColumn(keyColumns + 1).getInt64();
            row.billableAmount = Currency::fromRaw(query.getColumn(keyColumns + 2).getInt64());
            row.rowCount = query.getColumn(keyColumns + 3).getInt64();
            rows.push_back(std::move(row));
        }
    } catch (const SQLite::Exception& error) {
        throw dataaccess::engineError(error, dataFolder, dataaccess::Access::Read,
                                      dataaccess::tablesIn(sqlText));
    }
    return rows;
}

void sortByHours(std::vector<AggregateRow>& rows) {
    std::sort(rows.begin(), rows.end(), [](const AggregateRow& a, const AggregateRow& b) {
        if (a.totalMinutes() != b.totalMinutes())
            return a.totalMinutes() > b.totalMinutes();
        if (a.label != b.label)
            return a.label < b.label;
        return a.key < b.key;
    });
}

// The first day of a row's period, from its start date (YYYY-MM-DD text). Weeks: the engine's
// "weekday N" moves forward to the next such day, so six days back first lands on or before it.
QString periodExpression(Period period, Qt::DayOfWeek firstDayOfWeek) {
    switch (period) {
    case Period::Day:
        return QStringLiteral("TS_StartDate");
    case Period::Week:
        return QStringLiteral("DATE(TS_StartDate, '-6 days', 'weekday %1')").arg(int(firstDayOfWeek) % 7);
    case Period::Month:
        return QStringLiteral("STRFTIME('%Y-%m-01', TS_StartDate)");
    }
    return QStringLiteral("TS_StartDate");
}

} // namespace

std::vector<AggregateRow> hoursByClient(SQLite::Database& db, const QString& dataFolder,
                                        const ChartCriteria& criteria) {
    std::vector<AggregateRow> rows = readRows(
        db, dataFolder,
        selectSql(QStringLiteral("TS_CL, CL_Name"), whereClause(criteria), QStringLiteral("+TS_CL")), 2);
    sortByHours(rows);
    return rows;
}

std::vector<AggregateRow> hoursByProject(SQLite::Database& db, const QString& dataFolder,
                                         const ChartCriteria& criteria) {
    // By the timesheet's own client too: the Timesheets page finds a row by it.
    std::vector<AggregateRow> rows =
        readRows(db, dataFolder,
                 selectSql(QStringLiteral("TS_PR, PR_Name, TS_CL, CL_Name"), whereClause(criteria),
                           QStringLiteral("+TS_PR, +TS_CL")),
                 4);
    sortByHours(rows);
    return rows;
}

std::vector<AggregateRow> hoursByPeriod(SQLite::Database& db, const QString& dataFolder,
                                        const ChartCriteria& criteria, Period period,
                                        Qt::DayOfWeek firstDayOfWeek) {
    const QString start = periodExpression(period, firstDayOfWeek);
    std::vector<AggregateRow> rows =
        readRows(db, dataFolder,
                 selectSql(QStringLiteral("%1 AS PERIOD_START, %1").arg(start), whereClause(criteria),
                           QStringLiteral("PERIOD_START")),
                 2);
    std::sort(rows.begin(), rows.end(),
              [](const AggregateRow& a, const AggregateRow& b) { return a.key < b.key; });
    return rows;
}

double Totals::billableShare() const {
    return totalMinutes() > 0 ? double(billableMinutes) / double(totalMinutes()) : 0.0;
}

double Totals::averageMinutesPerDayWorked() const {
    return daysWorked > 0 ? double(totalMinutes()) / double(daysWorked) : 0.0;
}

Totals totals(SQLite::Database& db, const QString& dataFolder, const ChartCriteria& criteria) {
    const QString sqlText =
        QStringLiteral(
            "SELECT COUNT(DISTINCT CASE WHEN %1 <> 0 THEN TS_StartDate END),\r\n%2\r\nFROM %3\r\n%4")
            .arg(QLatin1String(kMinutes), sumColumns(), QLatin1String(kFrom), whereClause(criteria));
    Totals result;
    try {
        SQLite::Statement query(db, sqlText.toStdString());
        if (query.executeStep()) {
            result.daysWorked = query.getColumn(0).getInt64();
            result.billableMinutes = query.getColumn(1).getInt64();
            result.unbillableMinutes = query.getColumn(2).getInt64();
            result.billableAmount = Currency::fromRaw(query.getColumn(3).getInt64());
            result.rowCount = query.getColumn(4).getInt64();
        }
    } catch (const SQLite::Exception& error) {
        throw dataaccess::engineError(error, dataFolder, dataaccess::Access::Read,
                                      dataaccess::tablesIn(sqlText));
    }
    return result;
}

std::vector<AggregateRow> topWithOther(const std::vector<AggregateRow>& rows, std::size_t count,
                                       const QString& otherLabel) {
    if (rows.size() <= count + 1)
        return rows;
    std::vector<AggregateRow> top(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(count));
    AggregateRow other;
    other.label = otherLabel;
    for (auto row = rows.begin() + static_cast<std::ptrdiff_t>(count); row != rows.end(); ++row) {
        other.billableMinutes += row->billableMinutes;
        other.unbillableMinutes += row->unbillableMinutes;
        other.billableAmount = Currency::fromRaw(other.billableAmount.raw() + row->billableAmount.raw());
        other.rowCount += row->rowCount;
    }
    top.push_back(std::move(other));
    return top;
}

} // namespace charts
