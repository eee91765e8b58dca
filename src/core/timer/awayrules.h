#pragma once

#include "core/timer/workperiod.h"
#include "core/types/datetime.h"

#include <QString>

// What becomes of a running period when the user was away from it: the pure rules, with every
// moment given by the caller. Times are cut to the minute as the timer's own readings are.
namespace away {

// One stretch of absence: when the user left and when they were back.
struct Absence {
    TDateTime left = 0;
    TDateTime back = 0;
};

// The absence as it counts for the period: both ends cut to the minute, never before the period
// began nor after now, the return never before the leaving.
Absence countedAbsence(const TWorkPeriod& period, TDateTime left, TDateTime back, TDateTime now);

// "Discard it and go on": the pause the away minutes add, at most the work done up to the return,
// so the worked time never turns negative.
TDateTime pauseForAbsence(const TWorkPeriod& period, const Absence& absence);

// "Stop at ...": where the period ends.
TDateTime stopForAbsence(const Absence& absence);

// Whether the user was away long enough to be asked: at least the chosen minutes.
bool worthAsking(const Absence& absence, int thresholdMinutes);

// The question, with the times in the user's formats.
QString question(const Absence& absence, const QString& projectName);
// "1 h 20 min", "45 min", "2 d 3 h 5 min".
QString spanText(TDateTime span);

// Forgotten timer: whether a reminder is due now. Only while automatic stop is off; from the cutoff
// of the period's first day, or after ten hours, whichever comes first; then once an hour.
// lastReminder is 0 when none was given for this period.
bool reminderDue(bool autoStop, TDateTime cutoff, TDateTime periodStart, TDateTime now,
                 TDateTime lastReminder);
// "Still timing <project> since 08:59 (10 h 05 min)".
QString reminderText(const QString& projectName, TDateTime periodStart, TDateTime now);

inline constexpr int kForgottenHours = 10;

} // namespace away
