#pragma once

#include "core/types/currency.h"
#include "core/types/datetime.h"

#include <QString>

class TGlobalOptions;

// The times and the amount of one work period on the project timer. All times are minute-truncated
// clock readings or differences of them; durations are in days.
struct TWorkPeriod {
    TDateTime StartDateTime = 0;
    // End of the period; while it runs, the time of the last refresh tick.
    TDateTime EndDateTime = 0;
    TDateTime TotalDuration = 0;
    TDateTime TotalPause = 0;
    TDateTime TotalInterrupt = 0;
    Currency TotalAmount;

    void Clear() { *this = TWorkPeriod{}; }
};

// End - Start - Pause - Interrupt, subtracted in that order.
TDateTime ElapsedWork(const TWorkPeriod& period);

// The value as a date-time label keeps it: rounded to the nearest millisecond, then the milliseconds
// dropped (seconds kept). The sign of a negative duration is kept, so a clock that jumped back shows
// as negative work rather than as positive work.
TDateTime DropMilliseconds(TDateTime value);

// A duration as elapsed hours, minutes and seconds ("26:00:00"): a period of a day and more is not
// a time of day. A negative duration keeps its sign.
QString ElapsedHoursText(TDateTime duration);

// The amount charged for a duration: priced at the rate when billable, else nothing.
Currency ComputeAmount(TDateTime duration, Currency rate, bool billable);

// Whether the timer stops by itself at a tick: automatic stop is on and the clock is past
// (not equal to) today's cutoff.
bool AutoStopDue(bool autoStop, TDateTime cutoff, TDateTime now);
bool AutoStopDue(const TGlobalOptions& options, TDateTime now);
