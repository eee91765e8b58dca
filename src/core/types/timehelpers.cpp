#include "timehelpers.h"

#include <cfenv>
#include <cmath>

TDateTime TruncToMinute(TDateTime value) {
    const QTime time = datetime::toTime(value);
    return datetime::fromDateTime(datetime::toDate(value), QTime(time.hour(), time.minute()));
}

TDateTime TimeToMinute(TDateTime value) {
    const QTime time = datetime::toTime(value);
    return datetime::fromTime(QTime(time.hour(), time.minute()));
}

Currency AmountForDuration(TDateTime duration, Currency rate) {
    static_assert(sizeof(long double) > sizeof(double), "AmountForDuration needs x87 extended precision");
    volatile long double product = static_cast<long double>(rate.raw());
    product = product * static_cast<long double>(duration);
    product = product * 24.0L;
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyintl(product);
    std::fesetround(previous);
    return Currency::fromRaw(static_cast<qint64>(rounded));
}
