#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The shared date-time value: days since 1899-12-30, the fraction being the time of day.
// Durations (worked, pause and interrupt times) are held the same way, in days.
using TDateTime = double;

namespace datetime {

constexpr double kMsPerDay = 86400000.0;
constexpr double kMinutesPerDay = 1440.0;

// The day the count starts from.
QDate epoch();

// Whole-day part and time-of-day part, following the convention that a negative value's
// fraction is still a positive time of day (-1.25 is 1899-12-29 06:00).
QDate toDate(TDateTime value);
QTime toTime(TDateTime value);
QDateTime toQDateTime(TDateTime value);

TDateTime fromDate(const QDate& date);
TDateTime fromTime(const QTime& time);
TDateTime fromDateTime(const QDate& date, const QTime& time);
TDateTime fromQDateTime(const QDateTime& value);

TDateTime encode(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);

// Milliseconds of the time of day, rounded to the nearest millisecond (0 .. 86399999).
qint64 timeOfDayMs(TDateTime value);
bool isMidnight(TDateTime value);

TDateTime dateOf(TDateTime value);
TDateTime timeOf(TDateTime value);

TDateTime minutes(double count);
TDateTime hours(double count);

} // namespace datetime
