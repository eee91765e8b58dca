#pragma once

#include "core/types/datetime.h"

#include <QString>

namespace datetime {

// Whether a value is a date-time or duration at all: finite and within the years 1 to 9999. A
// table written by another tool or damaged can hold any number (1e308, infinity); the helpers of
// datetime.h and timehelpers.h treat one outside this range as invalid (an invalid QDate and
// QTime, time of day 0, no amount) instead of converting it, and what shows values shows it as
// invalidText().
bool isValid(TDateTime value);
QString invalidText();

} // namespace datetime
