#pragma once

#include "core/charts/chartcriteria.h"
#include "core/types/currency.h"

#include <QString>
#include <vector>

namespace SQLite {
class Database;
}

// The hours and billable amounts of the timesheets, added up by the database over the rows the
// Timesheets page lists for the same criteria. Each row's duration counts in whole minutes, rounded
// as the lists and reports show it, so a sum here equals the sum of the minutes shown there.
// Every function reads on the connection it is given (a worker's own reader, or a tool's), names
// the data folder in its errors, and throws HoralynError.
namespace charts {

// One group: a client, a project or a period.
struct AggregateRow {
    QString key;   // the client's or project's key, or the period's first day as YYYY-MM-DD;
                   // empty for the "Other" row that topWithOther adds
    QString label; // the client's or project's name, or the period's first day as YYYY-MM-DD
    // A project's client; empty otherwise.
    QString parentKey;
    QString parentLabel;
    qint64 billableMinutes = 0;
    qint64 unbillableMinutes = 0;
    Currency billableAmount; // the amounts of the billable rows
    qint64 rowCount = 0;

    qint64 totalMinutes() const { return billableMinutes + unbillableMinutes; }
    bool operator==(const AggregateRow&) const = default;
};

// Every client with rows, the most hours first (then by name).
std::vector<AggregateRow> hoursByClient(SQLite::Database& db, const QString& dataFolder,
                                        const ChartCriteria& criteria);
// Every project with rows, the most hours first (then by name), each with its client.
std::vector<AggregateRow> hoursByProject(SQLite::Database& db, const QString& dataFolder,
                                         const ChartCriteria& criteria);
// Every period with rows, by the day the timesheet starts on, oldest first. Only periods with rows
// are returned; periodStarts gives every bar.
std::vector<AggregateRow> hoursByPeriod(SQLite::Database& db, const QString& dataFolder,
                                        const ChartCriteria& criteria, Period period,
                                        Qt::DayOfWeek firstDayOfWeek = Qt::Monday);

// The whole of the criteria's rows.
struct Totals {
    qint64 billableMinutes = 0;
    qint64 unbillableMinutes = 0;
    Currency billableAmount;
    qint64 rowCount = 0;
    // Days on which a timesheet with a duration starts.
    qint64 daysWorked = 0;

    qint64 totalMinutes() const { return billableMinutes + unbillableMinutes; }
    // The billable share of the hours, 0 to 1; 0 without hours.
    double billableShare() const;
    // Minutes per day worked; 0 without one.
    double averageMinutesPerDayWorked() const;
    bool operator==(const Totals&) const = default;
};
Totals totals(SQLite::Database& db, const QString& dataFolder, const ChartCriteria& criteria);

// The `count` rows with the most hours as they are, and the rest added into one more row with an
// empty key and `otherLabel`; the rows as they are when there are no more than count + 1.
std::vector<AggregateRow> topWithOther(const std::vector<AggregateRow>& rows, std::size_t count,
                                       const QString& otherLabel);

} // namespace charts
