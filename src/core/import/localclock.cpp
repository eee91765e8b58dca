#include "core/import/localclock.h"

#include <QDateTime>

qint64 LocalClock::toUtc(const QDate& date, const QTime& time) {
    const qint64 local = date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
    return local - offset(localOffsets_, local, [&date](qint64 at) {
               return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(at % 86400))).offsetFromUtc();
           });
}

std::pair<QDate, QTime> LocalClock::toLocal(qint64 utc) {
    const qint64 local = utc + offset(utcOffsets_, utc, [](qint64 at) {
                             return QDateTime::fromSecsSinceEpoch(at - kUnixEpoch).offsetFromUtc();
                         });
    return {QDate::fromJulianDay(local / 86400), QTime(0, 0).addSecs(static_cast<int>(local % 86400))};
}
