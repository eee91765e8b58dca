/*
 * Turns chart criteria into the bars of the hours-over-time chart: periodFor picks the bar length
 * from the range's length, periodStarts walks from the period holding the first day up to the last
 * day by nextPeriod, and periodDays clips a bar to the range. timesheetCriteria gives the
 * Timesheets page's search for the same client and days.
 */
#include "chartcriteria.h"

#include "core/types/datetime.h"

namespace charts {

namespace {

// Ranges of up to this many days are drawn day by day.
constexpr qint64 kMostDaysByDay = 62;

} // namespace

bool isValidRange(const ChartCriteria& criteria) {
    return criteria.start.isValid() && criteria.end.isValid() && criteria.start <= criteria.end;
}

Period periodFor(const ChartCriteria& criteria) {
    // Example: 1 to 31 March gives daysTo 30, plus 1 is 31 days, so day bars; an invalid range
    // also gets day bars.
    if (!isValidRange(criteria) || criteria.start.daysTo(criteria.end) + 1 <= kMostDaysByDay)
        return Period::Day;
    if (criteria.end < criteria.start.addYears(2))
        return Period::Week;
    return Period::Month;
}

QDate periodStart(QDate day, Period period, Qt::DayOfWeek firstDayOfWeek) {
    switch (period) {
    case Period::Day:
        return day;
    case Period::Week:
        // Monday first (1) and a Thursday (4): (4 - 1 + 7) % 7 is 3 days back; the +7 keeps the
        // remainder non-negative.
        return day.addDays(-((day.dayOfWeek() - firstDayOfWeek + 7) % 7));
    case Period::Month:
        return QDate(day.year(), day.month(), 1);
    }
    return day;
}

namespace {

QDate nextPeriod(QDate start, Period period) {
    switch (period) {
    case Period::Day:
        return start.addDays(1);
    case Period::Week:
        return start.addDays(7);
    case Period::Month:
        return start.addMonths(1);
    }
    return start.addDays(1);
}

} // namespace

std::vector<QDate> periodStarts(const ChartCriteria& criteria, Period period, Qt::DayOfWeek firstDayOfWeek) {
    std::vector<QDate> starts;
    if (!isValidRange(criteria))
        return starts;
    // The first start may fall before criteria.start; periodDays clips that bar to the range.
    for (QDate start = periodStart(criteria.start, period, firstDayOfWeek); start <= criteria.end;
         start = nextPeriod(start, period))
        starts.push_back(start);
    return starts;
}

DayRange periodDays(QDate start, Period period, const ChartCriteria& criteria) {
    const QDate last = nextPeriod(start, period).addDays(-1);
    return {std::max(start, criteria.start), std::min(last, criteria.end)};
}

listcriteria::TimesheetCriteria timesheetCriteria(const ChartCriteria& criteria, const QString& projectKey) {
    listcriteria::TimesheetCriteria search;
    search.clientKey = criteria.clientKey;
    search.projectKey = projectKey;
    if (criteria.start.isValid())
        search.startDate = datetime::fromDate(criteria.start);
    if (criteria.end.isValid())
        search.endDate = datetime::fromDate(criteria.end);
    return search;
}

} // namespace charts
