#include "core/import/localclock.h"

#include <QDateTime>

qint64 LocalClock::toUtc(const QDate& date, const QTime& time) {
    const qint64 local = date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
    const auto lookup = [&date](qint64 at) {
        return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(at % 86400))).offsetFromUtc();
    };
    // The first and the last second of each day, in that order and nothing more: the C library
    // resolves a local time of a repeated hour by the conversion before it, so other look-ups
    // would move rows of that hour.
    const auto dayOffset = [&lookup](qint64 day) {
        const int first = lookup(day * 86400), last = lookup(day * 86400 + 86399);
        return first == last ? first : kChanging;
    };
    return local - offset(localOffsets_, local, dayOffset, lookup);
}

std::pair<QDate, QTime> LocalClock::toLocal(qint64 utc) {
    const auto lookup = [](qint64 at) {
        return QDateTime::fromSecsSinceEpoch(at - kUnixEpoch).offsetFromUtc();
    };
    // An instant converts without such doubt, so days next to each other share the midnight
    // between them and a run of days costs one look-up each. A change at the next midnight
    // itself only sends the day to the hourly look-ups, which find the same offsets.
    const auto dayOffset = [this, &lookup](qint64 day) {
        const auto midnight = [this, &lookup](qint64 of) {
            auto known = utcOffsets_.midnights.constFind(of);
            if (known == utcOffsets_.midnights.cend())
                known = utcOffsets_.midnights.insert(of, lookup(of * 86400));
            return *known;
        };
        const int first = midnight(day);
        return first == midnight(day + 1) ? first : kChanging;
    };
    const qint64 local = utc + offset(utcOffsets_, utc, dayOffset, lookup);
    return {QDate::fromJulianDay(local / 86400), QTime(0, 0).addSecs(static_cast<int>(local % 86400))};
}
