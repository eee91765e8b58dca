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
    // Set while the period's clock stands still for an interrupt of its own.
    bool Interrupted = false;
    // For the timer of an interrupt: the project whose work it interrupts.
    QString InterruptedProjectName;
    // The key the period's row is written under, chosen when it starts: a stop cut short after
    // the row was written is recognised by it, so the period is never written twice.
    QString RowKey;
    // Started by the command line while no window ran: there was nobody to ask about a crash,
    // and the period is still running, not ended at its last known moment.
    bool StartedWithoutWindow = false;
    // While the clock stands still for a pause made from the command line: since when; 0 else.
    TDateTime PausedSince = 0;

    bool operator==(const TTimerRecoveryState&) const = default;
};

namespace timerrecovery {

// How far ahead of the clock a saved moment may lie (a clock that runs a little behind) before
// the clock is said to have gone back since.
constexpr double kClockSlackDays = 10.0 / (24 * 60);
// The longest period a file may hold; anything longer is not a period someone timed.
constexpr double kMaxPeriodDays = 366;

// The file of a timer page: "timer.recovery" for the main page, "timer.<n>.recovery" for a page
// nested n interrupts deep, since an interrupted period stays open while the interrupting one runs.
QString fileName(int slot);
QString filePath(const QString& dataFolder, int slot);

// Every recovery file in the data folder, the main page's first.
QStringList findFiles(const QString& dataFolder);

// Replaces the file atomically. Throws HoralynError naming the file.
void write(const QString& path, const TTimerRecoveryState& state);

// The saved state; empty when there is no file. A file that is not a regular file of a sane size,
// or whose content is incomplete or implausible, throws HoralynError with the reason.
std::optional<TTimerRecoveryState> read(const QString& path);

// Why a state cannot be a period someone timed; empty when it can. A period that lies after now
// is not one of them: a daylight-saving fall-back or a clock set back puts real work there.
QString implausibility(const TTimerRecoveryState& state);

// Whether the clock now shows a moment before the period's last known one: it went back since.
bool clockWentBack(const TTimerRecoveryState& state, TDateTime now);

// Removes the file; a missing file is not an error. Throws HoralynError naming the file.
void remove(const QString& path);
// Moves a damaged file out of the way under "<name>.damaged" (replacing an older one) so it is not
// offered again; removes it when it cannot be moved. Returns the new name, empty when removed.
QString setAside(const QString& path);

// The work period as it stood when last known running: ends at LastKnownRunning, worked time and
// amount computed as a stop would.
TWorkPeriod recoveredPeriod(const TTimerRecoveryState& state);
// Appends the period, ending where it says, as a timesheet row. Throws HoralynError.
void writeTimesheet(TdmData& data, const TTimerRecoveryState& state, const TWorkPeriod& period);
// Appends the recovered period as a timesheet row. Throws HoralynError.
void writeTimesheet(TdmData& data, const TTimerRecoveryState& state);
// Whether the period's row is already in the timesheets (its stop was cut short after the write,
// before the file went). Throws HoralynError.
bool rowWritten(TdmData& data, const TTimerRecoveryState& state);

} // namespace timerrecovery
