#pragma once

#include "core/timer/workperiod.h"

#include <QString>
#include <QStringList>
#include <optional>

class TdmData;

// What is needed to write a work period that was still open when the program ended without
// stopping it (a crash, a power cut, a killed process). Kept in a small file in the data folder
// for as long as the period is open.
struct TTimerRecoveryState {
    QString ProjectKey;
    QString ClientKey;
    // For the question shown at the next start; the project may be gone by then.
    QString ProjectName;
    QString ClientName;
    TDateTime StartDateTime = 0;
    TDateTime TotalPause = 0;
    TDateTime TotalInterrupt = 0;
    Currency Rate;
    bool Billable = false;
    QString Notes;
    // The last moment the program is known to have been timing the period (its last refresh or
    // its last write of this state); the recovered period ends here.
    TDateTime LastKnownRunning = 0;

    bool operator==(const TTimerRecoveryState&) const = default;
};

namespace timerrecovery {

// The file of a timer page: "timer.recovery" for the main page, "timer.<n>.recovery" for a page
// nested n interrupts deep, since an interrupted period stays open while the interrupting one runs.
QString fileName(int slot);
QString filePath(const QString& dataFolder, int slot);

// Every recovery file in the data folder, the main page's first.
QStringList findFiles(const QString& dataFolder);

// Replaces the file atomically. Returns an error text, empty on success.
QString write(const QString& path, const TTimerRecoveryState& state);

struct ReadResult {
    std::optional<TTimerRecoveryState> state; // empty when the file is missing or damaged
    QString error;                            // why a present file could not be used
};
ReadResult read(const QString& path);

// Removes the file; a missing file is not an error. Returns an error text, empty on success.
QString remove(const QString& path);
// Moves a damaged file out of the way under "<name>.damaged" (replacing an older one) so it is not
// offered again; removes it when it cannot be moved. Returns the new name, empty when removed.
QString setAside(const QString& path);

// The work period as it stood when last known running: ends at LastKnownRunning, worked time and
// amount computed as a stop would.
TWorkPeriod recoveredPeriod(const TTimerRecoveryState& state);
// Appends the recovered period as a timesheet row. Engine errors are thrown.
void writeTimesheet(TdmData& data, const TTimerRecoveryState& state);

} // namespace timerrecovery
