#pragma once

#include "core/types/currency.h"
#include "core/types/datetime.h"

// The same date and time with seconds and milliseconds set to zero.
TDateTime TruncToMinute(TDateTime value);

// The time of day alone, in whole minutes, with date part 0.
TDateTime TimeToMinute(TDateTime value);

// Rate x hours to the ten-thousandth, computed in x87 extended precision and rounded half to even,
// so that a period timed live and one entered by hand always price the same.
Currency AmountForDuration(TDateTime duration, Currency rate);
