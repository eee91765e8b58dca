#include "workperiod.h"

#include "core/settings/globaloptions.h"
#include "core/types/timehelpers.h"

#include <cmath>

TDateTime ElapsedWork(const TWorkPeriod& period) {
    return period.EndDateTime - period.StartDateTime - period.TotalPause - period.TotalInterrupt;
}

TDateTime DropMilliseconds(TDateTime value) {
    if (!std::isfinite(value))
        return 0;
    const double magnitude = std::fabs(value);
    const double days = std::trunc(magnitude);
    qint64 ms = std::llround((magnitude - days) * datetime::kMsPerDay);
    ms -= ms % 1000;
    // A time that rounds up to a whole day lands exactly on the next day.
    const double kept = days + static_cast<double>(ms) / datetime::kMsPerDay;
    return value < 0 ? -kept : kept;
}

QString ElapsedHoursText(TDateTime duration) {
    const TDateTime kept = DropMilliseconds(duration);
    // Whole seconds; a duration beyond the range of the count is no period anyone timed.
    const double seconds = std::round(std::fabs(kept) * 86400.0);
    if (!(seconds < 1e15))
        return QStringLiteral("--:--:--");
    const auto total = static_cast<qint64>(seconds);
    return QStringLiteral("%1%2:%3:%4")
        .arg(kept < 0 && total > 0 ? QStringLiteral("-") : QString())
        .arg(total / 3600, 2, 10, QLatin1Char('0'))
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

Currency ComputeAmount(TDateTime duration, Currency rate, bool billable) {
    return billable ? AmountForDuration(duration, rate) : Currency();
}

bool AutoStopDue(bool autoStop, TDateTime cutoff, TDateTime now) {
    return autoStop && now > cutoff;
}

bool AutoStopDue(const TGlobalOptions& options, TDateTime now) {
    // One clock reading for both sides, so a tick just after midnight is not compared with the
    // previous day's cutoff.
    return AutoStopDue(options.AutoStop, options.CutoffDateTime(now), now);
}
