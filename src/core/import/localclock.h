#pragma once

#include <QDate>
#include <QHash>
#include <QTime>
#include <climits>
#include <utility>

// The local clock's offset from UTC, looked up once per day of the clock: converting every row's
// times through the system's time zone functions would cost more than all the rest of the plan.
// A day whose offset is the same at its first and its last second has that offset throughout.
// Daylight saving changes on the hour, so on the day of a change the offset of each hour is
// looked up instead, and holds for all of that hour.
class LocalClock {
public:
    // Seconds of UTC, counted from the start of the Julian day count, of a local date and time.
    qint64 toUtc(const QDate& date, const QTime& time);
    // The local date and time of such a count.
    std::pair<QDate, QTime> toLocal(qint64 utc);

private:
    static constexpr qint64 kUnixEpoch = 2440588LL * 86400; // 1970-01-01 in the count
    static constexpr int kChanging = INT_MIN;
    struct Offsets {
        QHash<qint64, int> days;      // by day: its offset, or kChanging
        QHash<qint64, int> hours;     // by hour, on days of a change
        QHash<qint64, int> midnights; // by day: the offset at its first second
    };
    template <typename DayOffset, typename Lookup>
    static int offset(Offsets& cache, qint64 seconds, DayOffset dayOffset, Lookup lookup) {
        const qint64 day = seconds / 86400;
        auto found = cache.days.constFind(day);
        if (found == cache.days.cend())
            found = cache.days.insert(day, dayOffset(day));
        if (*found != kChanging)
            return *found;
        const qint64 hour = seconds / 3600;
        auto hourly = cache.hours.constFind(hour);
        if (hourly == cache.hours.cend())
            hourly = cache.hours.insert(hour, lookup(hour * 3600));
        return *hourly;
    }
    Offsets localOffsets_, utcOffsets_;
};
