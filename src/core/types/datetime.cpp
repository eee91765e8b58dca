/*
 * Converts TDateTime day counts to and from Qt dates and times, and builds durations in days.
 * Every conversion towards Qt goes through split, which checks the range and separates whole days
 * from rounded milliseconds. The from-functions rebuild the value, subtracting the fraction for
 * negative days so that the fraction always counts forward as a time of day.
 */
#include "datetime.h"

#include "core/types/datetimerange.h"

#include <QCoreApplication>
#include <cmath>

namespace datetime {

QDate epoch() {
    return QDate(1899, 12, 30);
}

bool isValid(TDateTime value) {
    // 0001-01-01 is day -693593 (a negative value's fraction still counts forward), 9999-12-31 is
    // day 2958465.
    return std::isfinite(value) && value > -693594.0 && value < 2958466.0;
}

QString invalidText() {
    return QCoreApplication::translate("DateTime", "(invalid)");
}

namespace {

// Splits a value into whole days and milliseconds of the day, carrying a time that
// rounds up to a full day into the next day.
void split(TDateTime value, qint64& days, qint64& ms) {
    // An out-of-range value splits as day zero at midnight, so callers that must tell it apart
    // check isValid first.
    if (!isValid(value)) {
        days = ms = 0;
        return;
    }
    const double whole = std::trunc(value);
    // Taking the absolute fraction keeps the time of day positive: -1.25 gives whole -1 and
    // fraction 0.25, which is 06:00 on 1899-12-29.
    double fraction = std::fabs(value - whole);
    days = static_cast<qint64>(whole);
    ms = std::llround(fraction * kMsPerDay);
    // A fraction just below one can round to 86400000 ms. That becomes midnight of the next day,
    // one further from zero: 2.9999999999 gives day 3, and -1.9999999999 gives day -2.
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        days += value < 0 ? -1 : 1;
    }
}

} // namespace

qint64 timeOfDayMs(TDateTime value) {
    qint64 days = 0, ms = 0;
    split(value, days, ms);
    return ms;
}

bool isMidnight(TDateTime value) {
    return timeOfDayMs(value) == 0;
}

QDate toDate(TDateTime value) {
    // Returns a null QDate instead of the epoch that split's day zero would give.
    if (!isValid(value))
        return {};
    qint64 days = 0, ms = 0;
    split(value, days, ms);
    return epoch().addDays(days);
}

QTime toTime(TDateTime value) {
    if (!isValid(value))
        return {};
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(timeOfDayMs(value)));
}

QDateTime toQDateTime(TDateTime value) {
    return QDateTime(toDate(value), toTime(value));
}

TDateTime fromDate(const QDate& date) {
    return static_cast<double>(epoch().daysTo(date));
}

TDateTime fromTime(const QTime& time) {
    // 06:00 is 21600000 ms, which divided by the milliseconds in a day gives 0.25.
    return time.msecsSinceStartOfDay() / kMsPerDay;
}

TDateTime fromDateTime(const QDate& date, const QTime& time) {
    const double day = fromDate(date);
    const double fraction = fromTime(time);
    // Mirrors split: day -1 at 06:00 becomes -1.25, not -0.75.
    return day < 0 ? day - fraction : day + fraction;
}

TDateTime fromQDateTime(const QDateTime& value) {
    return fromDateTime(value.date(), value.time());
}

TDateTime encode(int year, int month, int day, int hour, int minute, int second, int ms) {
    return fromDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

TDateTime dateOf(TDateTime value) {
    return fromDate(toDate(value));
}

TDateTime timeOf(TDateTime value) {
    return fromTime(toTime(value));
}

TDateTime minutes(double count) {
    // 90 minutes is 90 / 1440 = 0.0625 days.
    return count / kMinutesPerDay;
}

TDateTime hours(double count) {
    return count / 24.0;
}

} // namespace datetime
