/*
 * Pure rules for absences and forgotten timers. They cover clamping an absence to the period,
 * turning it into a pause or a stop moment, deciding whether to ask the user, and when to remind.
 * They also build the texts shown to the user. Every moment is passed in by the caller, and this
 * code never reads a clock.
 */
#include "awayrules.h"

#include "core/types/timehelpers.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace away {

Absence countedAbsence(const TWorkPeriod& period, TDateTime left, TDateTime back, TDateTime now) {
    const TDateTime end = TruncToMinute(now);
    // Taking the min keeps start no later than end, even when the period begins after now. This
    // keeps both clamps from getting a lower bound above the upper one.
    const TDateTime start = std::min(period.StartDateTime, end);
    Absence counted;
    // The return is clamped first, then the leaving is clamped to fall before it. For example,
    // with a period from 9:00, now 10:30:40, left 8:50 and back 10:45, the result is left 9:00 and
    // back 10:30.
    counted.back = std::clamp(TruncToMinute(back), start, end);
    counted.left = std::clamp(TruncToMinute(left), start, counted.back);
    return counted;
}

TDateTime pauseForAbsence(const TWorkPeriod& period, const Absence& absence) {
    TWorkPeriod upToReturn = period;
    upToReturn.EndDateTime = absence.back;
    // The work is measured as if the period ended at the return, so the pause can never exceed the
    // work done before it.
    const TDateTime worked = std::max<TDateTime>(0, ElapsedWork(upToReturn));
    return std::clamp<TDateTime>(absence.back - absence.left, 0, worked);
}

TDateTime stopForAbsence(const Absence& absence) {
    return absence.left;
}

namespace {

long long wholeMinutes(TDateTime span) {
    // TDateTime counts days, so multiplying by minutes per day gives minutes, rounded to the
    // nearest whole minute. Negative spans count as 0.
    return std::llround(std::max<TDateTime>(0, span) * datetime::kMinutesPerDay);
}

} // namespace

bool worthAsking(const Absence& absence, int thresholdMinutes) {
    // A threshold of 0 or less is treated as 1 minute.
    return wholeMinutes(absence.back - absence.left) >= std::max(1, thresholdMinutes);
}

QString spanText(TDateTime span) {
    const long long minutes = wholeMinutes(span);
    // For example, 1565 minutes gives 1 day, 2 hours and 5 minutes, shown as "1 d 2 h 05 min". The
    // minutes are padded to two digits only when a larger unit is shown, so 45 minutes shows as
    // "45 min".
    const long long days = minutes / (24 * 60);
    const long long hours = minutes / 60 % 24;
    QStringList parts;
    if (days > 0)
        parts << QCoreApplication::translate("Away", "%1 d").arg(days);
    if (hours > 0 || days > 0)
        parts << QCoreApplication::translate("Away", "%1 h").arg(hours);
    parts << QCoreApplication::translate("Away", "%1 min")
                 .arg(minutes % 60, days > 0 || hours > 0 ? 2 : 1, 10, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

namespace {

// A moment as the user reads it: the time, with the date when it is not today's.
QString momentText(TDateTime moment, TDateTime now) {
    const UserFormats& formats = UserFormats::current();
    // Two moments are on the same day when the integer day parts of their values are equal.
    if (std::floor(moment) == std::floor(now))
        return formats.formatTime(moment);
    return formats.formatDate(moment) + QLatin1Char(' ') + formats.formatTime(moment);
}

} // namespace

QString question(const Absence& absence, const QString& projectName) {
    return QCoreApplication::translate("Away",
                                       "You have been away since %1 (%2). The timer for %3 kept running.")
        .arg(momentText(absence.left, absence.back), spanText(absence.back - absence.left), projectName);
}

bool reminderDue(bool autoStop, TDateTime cutoff, TDateTime periodStart, TDateTime now,
                 TDateTime lastReminder) {
    if (autoStop)
        return false;
    // The period's start date combined with the cutoff's time of day. For example, a start at 8:59
    // with a cutoff of 0.75 gives 18:00 that day, and ten hours later is 18:59, so reminders begin
    // at 18:00. For a start at 19:00, the cutoff is not after the start, so reminders begin ten
    // hours later, at 05:00 the next day.
    const TDateTime firstDayCutoff = std::floor(periodStart) + (cutoff - std::floor(cutoff));
    const TDateTime afterHours = periodStart + kForgottenHours / 24.0;
    TDateTime from = afterHours;
    if (firstDayCutoff > periodStart)
        from = std::min(from, firstDayCutoff);
    if (now < from)
        return false;
    // One hour less one millisecond, so a poll that lands at what should be exactly an hour later
    // still counts despite floating-point rounding.
    return lastReminder <= 0 || now - lastReminder >= 1.0 / 24.0 - 1.0 / datetime::kMsPerDay;
}

QString reminderText(const QString& projectName, TDateTime periodStart, TDateTime now) {
    return QCoreApplication::translate("Away", "Still timing %1 since %2 (%3)")
        .arg(projectName, momentText(periodStart, now), spanText(TruncToMinute(now) - periodStart));
}

} // namespace away
