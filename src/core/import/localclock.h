#pragma once

#include <QDate>
#include <QHash>
#include <QTime>
#include <climits>
#include <utility>

// The local clock's offset from UTC, looked up once per hour of the clock: converting every row's
// times through the system's time zone functions would cost more than all the rest of the plan.
// Daylight saving changes on the hour, so the offset of a whole hour holds for all of it.
class LocalClock {
public:
    // Seconds of UTC, counted from the start of the Julian day count, of a local date and time.
    qint64 toUtc(const QDate& date, const QTime& time);
    // The local date and time of such a count.
    std::pair<QDate, QTime> toLocal(qint64 utc);

private:
    static constexpr qint64 kUnixEpoch = 2440588LL * 86400; // 1970-01-01 in the count
    // A day whose offset is the same at its start and its end has that offset throughout; a day
    // of a daylight saving change is looked up hour by hour.
    template <typename Lookup> int offset(QHash<qint64, int>& cache, qint64 seconds, Lookup lookup) {
        const qint64 day = seconds / 86400;
        auto found = cache.constFind(-day - 1);
        if (found == cache.cend()) {
            const int first = lookup(day * 86400), last = lookup(day * 86400 + 86399);
            found = cache.insert(-day - 1, first == last ? first : kChanging);
        }
        if (*found != kChanging)
            return *found;
        const qint64 hour = seconds / 3600;
        auto hourly = cache.constFind(hour);
        if (hourly == cache.cend())
            hourly = cache.insert(hour, lookup(hour * 3600));
        return *hourly;
    }
    static constexpr int kChanging = INT_MIN;
    QHash<qint64, int> localOffsets_, utcOffsets_;
};
