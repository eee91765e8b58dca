#pragma once

#include "core/types/datetime.h"

#include <QString>
#include <optional>

class TGlobalOptions;

// The one record the options dialog edits: the timer, exit and backup settings, without the
// folders. Kept apart from the dialog so that loading, the changed state and saving are plain code.
struct OptionData {
    static constexpr int kRefreshRateMin = 1;
    static constexpr int kRefreshRateMax = 60;
    static constexpr int kBackupIntervalMin = 1;
    static constexpr int kBackupIntervalMax = 60;
    static constexpr int kRoundingMax = 1440;
    static constexpr int kIdleMinutesMin = 1;
    static constexpr int kIdleMinutesMax = 120;

    bool ConfirmExit = false;
    int RefreshRate = 5;
    int Rounding = 0;
    bool AutoStop = true;
    TDateTime CutOffTime = 0.75;
    bool AutoStopOnExit = true;
    bool AutoBackup = false;
    bool PeriodicBackup = false;
    int BackupInterval = 30;
    bool AskIdleTime = true;
    int IdleMinutes = 10;

    // The settings' values, with the two counts brought into the ranges the dialog offers (a hand
    // edited file may hold 0 or 500), so that showing them is not already a change.
    static OptionData fromSettings(const TGlobalOptions& options);

    // Equal as the dialog shows them: the cutoff compared to the millisecond.
    bool operator==(const OptionData& other) const;
};

// A typed "Rounding" entry as minutes: a whole number from 0 to 1440, blanks around it allowed.
std::optional<int> ParseRounding(const QString& text);

// Why the record cannot be saved as it stands; empty when it can.
QString ValidateOptionData(const OptionData& record);

// Copies the record into the settings and writes every settings key. All or nothing: when the ini
// file cannot be written the error (naming the file) is thrown and the settings keep their values.
void SaveOptions(TGlobalOptions& options, const OptionData& record);
