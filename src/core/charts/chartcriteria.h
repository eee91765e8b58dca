#pragma once

#include "core/lists/listcriteria.h"

#include <QDate>
#include <QString>
#include <vector>

// What the hours are added up over: the days, the client and whether only billable rows count.
// The rows are those the Timesheets page lists for the same client and days, so a sum can always be
// followed back to its rows there.
namespace charts {

struct ChartCriteria {
    QDate start;       // the first day, inclusive: a timesheet starts on it or later
    QDate end;         // the last day, inclusive: a timesheet ends on it or earlier
    QString clientKey; // empty: every client
    bool billableOnly = false;
};

// Whether the days make a range at all: both set and the end not before the start.
bool isValidRange(const ChartCriteria& criteria);

// The stretch of time one bar of the hours-over-time chart stands for.
enum class Period { Day, Week, Month };

// The period that keeps the number of bars readable: days up to 62 days, weeks up to two years,
// months beyond.
Period periodFor(const ChartCriteria& criteria);

// The first day of the period holding `day`; weeks start on `firstDayOfWeek`.
QDate periodStart(QDate day, Period period, Qt::DayOfWeek firstDayOfWeek);

// The first day of every period that touches the criteria's days, in order: the bars a chart draws,
// with or without hours.
std::vector<QDate> periodStarts(const ChartCriteria& criteria, Period period, Qt::DayOfWeek firstDayOfWeek);

// The days of the period starting on `start`, within the criteria's days: a week at the edge of
// the range covers only the range's part of it.
struct DayRange {
    QDate first;
    QDate last;
};
DayRange periodDays(QDate start, Period period, const ChartCriteria& criteria);

// The Timesheets page's search for the same rows: the client and the days (the page has no
// "billable only"). A project narrows it to that project and its client.
listcriteria::TimesheetCriteria timesheetCriteria(const ChartCriteria& criteria,
                                                  const QString& projectKey = {});

} // namespace charts
