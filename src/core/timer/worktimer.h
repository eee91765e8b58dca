#pragma once

#include "core/timer/timerrecovery.h"
#include "core/timer/workperiod.h"

#include <QString>

class TdmData;

// Where a work period stands.
enum class TimerState {
    NoProject, // nothing chosen to time
    Ready,     // a project chosen, no period open
    Running,   // the clock is on
    Suspended, // a pause or an interrupt stands the clock still; the period stays open
    Unsaved,   // stopped, but its row could not be written: it must be saved or discarded first
};

// The project a period is timed on, as the timer page shows it.
struct TimerProject {
    QString ProjectKey;
    QString ClientKey;
    QString ProjectName;
    QString ClientName;
};

// One timer's work period: its times, its state and its recovery file. While a period is open
// (running, suspended or unsaved) its state sits in the recovery file, so a crash loses at most
// the time since the last record. Times come from the caller, minute-truncated.
class WorkPeriodTimer {
public:
    // How often a running period must be recorded, whatever the display's refresh rate: a crash
    // then loses at most this much plus the minute the clock readings are cut to.
    static constexpr int kRecordIntervalMs = 30'000;

    // recoveryFile: where the open period is kept; empty keeps it nowhere.
    WorkPeriodTimer(TdmData& data, const QString& recoveryFile);

    TimerState state() const { return state_; }
    bool isRunning() const { return state_ == TimerState::Running; }
    bool periodOpen() const;
    const TWorkPeriod& period() const { return period_; }
    const TimerProject& project() const { return project_; }
    QString recoveryFile() const { return recoveryFile_; }
    // Where the next period is kept; the open period keeps its file.
    void setRecoveryFile(const QString& path) {
        if (!periodOpen())
            recoveryFile_ = path;
    }
    // Why the last write of the row failed, while Unsaved.
    QString unsavedReason() const { return unsavedReason_; }

    // Chooses the project the next period is timed on. Throws HoralynError while a period is open.
    void setProject(const TimerProject& project);
    // The terms of the period; they may change until its row is written.
    void setTerms(Currency rate, bool billable, const QString& notes);
    // Marks this as the timer of an interrupt of the named project's work.
    void setInterruptedProjectName(const QString& name) { interruptedProjectName_ = name; }

    // Opens a new period at now. Throws HoralynError while Unsaved or without a project.
    void start(TDateTime now);
    // Takes over a period kept in a recovery file by another process (the command line) as this
    // timer's own open period: running, or suspended for a pause when the state says so. Throws
    // HoralynError while a period is open here.
    void adopt(const TTimerRecoveryState& state, TDateTime now);
    // Since when the clock stands still for a pause; 0 when it runs or stands for an interrupt.
    TDateTime pausedSince() const { return pausedSince_; }
    // Whether the open period is timed by the command line with no window to keep it.
    bool startedWithoutWindow() const { return startedWithoutWindow_; }
    void setStartedWithoutWindow(bool without) { startedWithoutWindow_ = without; }
    // Moves the running period's end to now and records it.
    void tick(TDateTime now);
    // Records that the period is still running at now, without moving the shown end.
    void recordRunning(TDateTime now);
    // Stands the clock still at now; interrupted says it is for an interrupt, not a pause.
    void suspend(TDateTime now, bool interrupted);
    void addPause(TDateTime length) { period_.TotalPause += length; }
    void addInterrupt(TDateTime length) { period_.TotalInterrupt += length; }
    void resume(TDateTime now);
    // Ends the period at now, prices it and writes its row. When the write fails, the period is
    // kept (Unsaved, still in its recovery file) and HoralynError is thrown.
    void stop(TDateTime now);
    // Writes the row of an Unsaved period again. Throws HoralynError and stays Unsaved on failure.
    void retryWrite();
    // Drops an Unsaved period and its recovery file.
    void discard();
    // Forgets the project. Throws HoralynError while Unsaved or while a period is open.
    void reset();

    // Writes the open period's state to its recovery file. Throws HoralynError naming the file.
    void saveRecoveryState();
    TTimerRecoveryState recoveryState() const;

private:
    void closePeriod();
    void record(TDateTime now);

    TdmData& data_;
    QString recoveryFile_;
    TimerState state_ = TimerState::NoProject;
    TimerProject project_;
    TWorkPeriod period_;
    Currency rate_;
    bool billable_ = false;
    QString notes_;
    TDateTime lastKnownRunning_ = 0;
    bool interrupted_ = false;
    QString interruptedProjectName_;
    QString unsavedReason_;
    QString rowKey_;
    TDateTime pausedSince_ = 0;
    bool startedWithoutWindow_ = false;
};
