/*
 * Moves the options dialog's values between the global settings and an OptionData record. Loading
 * brings the counts into the dialog's ranges, and comparison treats the cutoff at the precision
 * the dialog shows. Parsing and validation check the same constants that loading clamps to. Saving
 * writes a full copy of the settings before changing the caller's settings object.
 */
#include "optionsdata.h"

#include "core/settings/globaloptions.h"

#include <QCoreApplication>
#include <QtGlobal>

OptionData OptionData::fromSettings(const TGlobalOptions& options) {
    OptionData record;
    record.ConfirmExit = options.ConfirmExit;
    // qBound clamps the value into the range. A refresh rate of 0 in the settings becomes 1, and
    // 500 becomes 60.
    record.RefreshRate = qBound(kRefreshRateMin, options.RefreshRate, kRefreshRateMax);
    record.Rounding = qBound(0, options.Rounding, kRoundingMax);
    record.AutoStop = options.AutoStop;
    record.CutOffTime = datetime::timeOf(options.CutOffTime);
    record.AutoStopOnExit = options.AutoStopOnExit;
    record.AutoBackup = options.AutoBackup;
    record.PeriodicBackup = options.PeriodicBackup;
    record.BackupInterval = qBound(kBackupIntervalMin, options.BackupInterval, kBackupIntervalMax);
    record.AskIdleTime = options.AskIdleTime;
    record.IdleMinutes = qBound(kIdleMinutesMin, options.IdleMinutes, kIdleMinutesMax);
    return record;
}

bool OptionData::operator==(const OptionData& other) const {
    // The cutoff is compared through timeOfDayMs rather than as raw floating-point values. Two
    // cutoffs that give the same milliseconds therefore count as equal.
    return ConfirmExit == other.ConfirmExit && RefreshRate == other.RefreshRate &&
           Rounding == other.Rounding && AutoStop == other.AutoStop &&
           datetime::timeOfDayMs(CutOffTime) == datetime::timeOfDayMs(other.CutOffTime) &&
           AutoStopOnExit == other.AutoStopOnExit && AutoBackup == other.AutoBackup &&
           PeriodicBackup == other.PeriodicBackup && BackupInterval == other.BackupInterval &&
           AskIdleTime == other.AskIdleTime && IdleMinutes == other.IdleMinutes;
}

std::optional<int> ParseRounding(const QString& text) {
    bool ok = false;
    // The text is trimmed and read in base 10. " 15 " gives 15. An empty entry, "abc", "-1" and
    // "1441" all give nullopt.
    const int minutes = text.trimmed().toInt(&ok, 10);
    if (!ok || minutes < 0 || minutes > OptionData::kRoundingMax)
        return std::nullopt;
    return minutes;
}

QString ValidateOptionData(const OptionData& record) {
    // The ranges are checked in field order, and only the first failure is reported. The numbers
    // in the messages repeat the OptionData constants.
    if (record.RefreshRate < OptionData::kRefreshRateMin || record.RefreshRate > OptionData::kRefreshRateMax)
        return QCoreApplication::translate(
            "TOptionsForm",
            "The timer display refresh interval must be a whole number of minutes from 1 to 60.");
    if (record.Rounding < 0 || record.Rounding > OptionData::kRoundingMax)
        return QCoreApplication::translate("TOptionsForm",
                                           "The rounding must be a whole number of minutes from 0 to 1440.");
    if (record.BackupInterval < OptionData::kBackupIntervalMin ||
        record.BackupInterval > OptionData::kBackupIntervalMax)
        return QCoreApplication::translate(
            "TOptionsForm", "The backup interval must be a whole number of minutes from 1 to 60.");
    if (record.IdleMinutes < OptionData::kIdleMinutesMin || record.IdleMinutes > OptionData::kIdleMinutesMax)
        return QCoreApplication::translate("TOptionsForm",
                                           "The idle time must be a whole number of minutes from 1 to 120.");
    return {};
}

void SaveOptions(TGlobalOptions& options, const OptionData& record) {
    // The edits go into a copy, and options is assigned only after WriteSettings returns. If
    // WriteSettings throws, the caller's settings stay as they were.
    TGlobalOptions updated = options;
    updated.ConfirmExit = record.ConfirmExit;
    updated.RefreshRate = record.RefreshRate;
    updated.Rounding = record.Rounding;
    updated.AutoStop = record.AutoStop;
    updated.AutoBackup = record.AutoBackup;
    updated.CutOffTime = datetime::timeOf(record.CutOffTime);
    updated.AutoStopOnExit = record.AutoStopOnExit;
    updated.PeriodicBackup = record.PeriodicBackup;
    updated.BackupInterval = record.BackupInterval;
    updated.AskIdleTime = record.AskIdleTime;
    updated.IdleMinutes = record.IdleMinutes;
    updated.WriteSettings();
    options = updated;
}
