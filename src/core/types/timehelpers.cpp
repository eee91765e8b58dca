#include "timehelpers.h"

#include "core/types/datetimerange.h"

#include <cfenv>
#include <cmath>
#include <limits>

TDateTime TruncToMinute(TDateTime value) {
    if (!datetime::isValid(value))
        return value;
    const QTime time = datetime::toTime(value);
    return datetime::fromDateTime(datetime::toDate(value), QTime(time.hour(), time.minute()));
}

TDateTime TimeToMinute(TDateTime value) {
    if (!datetime::isValid(value))
        return value;
    const QTime time = datetime::toTime(value);
    return datetime::fromTime(QTime(time.hour(), time.minute()));
}

// An invalid duration prices at zero; an amount beyond the count's range stops at its end.
Currency AmountForDuration(TDateTime duration, Currency rate) {
    static_assert(sizeof(long double) > sizeof(double), "AmountForDuration needs x87 extended precision");
    volatile long double product = static_cast<long double>(rate.raw());
    product = product * static_cast<long double>(duration);
    product = product * 24.0L;
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyintl(product);
    std::fesetround(previous);
    // No amount for a duration that is none; beyond the count's range the amount stops at its end.
    if (!datetime::isValid(duration))
        return Currency();
    if (rounded >= 0x1p63L)
        return Currency::fromRaw(std::numeric_limits<qint64>::max());
    if (rounded < -0x1p63L)
        return Currency::fromRaw(std::numeric_limits<qint64>::min());
    return Currency::fromRaw(static_cast<qint64>(rounded));
}
