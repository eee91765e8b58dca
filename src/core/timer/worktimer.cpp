/*
 * Carries one work period through its states. setProject makes the timer Ready; start or adopt
 * opens a period; tick, recordRunning, suspend and resume keep it current in the recovery file
 * through record and saveRecoveryState. stop prices the period and passes it to retryWrite, which
 * writes the timesheet row and closes the period, or leaves it Unsaved on failure. recoveryState
 * builds the saved state from the members. The row key, chosen when the period opens, lets a later
 * write skip a row that is already there.
 */
#include "worktimer.h"

#include "core/types/error.h"
#include "core/types/guid.h"
#include "core/types/logging.h"

#include <QCoreApplication>
#include <algorithm>

WorkPeriodTimer::WorkPeriodTimer(TdmData& data, const QString& recoveryFile)
    : data_(data), recoveryFile_(recoveryFile) {}

bool WorkPeriodTimer::periodOpen() const {
    // Ready and NoProject hold no period, so no recovery file is kept for them.
    return state_ == TimerState::Running || state_ == TimerState::Suspended || state_ == TimerState::Unsaved;
}

void WorkPeriodTimer::setProject(const TimerProject& project) {
    // The recovery file and the row belong to the open project. Outside an open period, the call
    // always leaves the timer Ready.
    if (periodOpen())
        throw HoralynError(QCoreApplication::translate(
            "WorkPeriodTimer", "The project cannot change while a work period is open."));
    project_ = project;
    state_ = TimerState::Ready;
}

void WorkPeriodTimer::setTerms(Currency rate, bool billable, const QString& notes) {
    rate_ = rate;
    billable_ = billable;
    notes_ = notes;
}

void WorkPeriodTimer::start(TDateTime now) {
    // Unsaved is checked first so its message can name the project. Every other state except
    // Ready, including an open period, is refused by the next check.
    if (state_ == TimerState::Unsaved)
        throw HoralynError(QCoreApplication::translate(
                               "WorkPeriodTimer",
                               "The last work period on \"%1\" has not been saved yet. Save it or discard "
                               "it before starting a new one.")
                               .arg(project_.ProjectName));
    if (state_ != TimerState::Ready)
        throw HoralynError(
            QCoreApplication::translate("WorkPeriodTimer", "Choose a project before starting the timer."));
    period_.Clear();
    period_.StartDateTime = now;
    // The key is fixed before anything is written, and it is saved in the recovery file by the
    // first save.
    rowKey_ = NewGuidKey();
    pausedSince_ = 0;
    interrupted_ = false;
    unsavedReason_.clear();
    state_ = TimerState::Running;
    lastKnownRunning_ = now;
    // Written at once, so a crash just after the start still leaves the period to recover.
    saveRecoveryState();
}

void WorkPeriodTimer::adopt(const TTimerRecoveryState& state, TDateTime now) {
    if (periodOpen())
        throw HoralynError(QCoreApplication::translate(
            "WorkPeriodTimer", "The project cannot change while a work period is open."));
    project_ = TimerProject{state.ProjectKey, state.ClientKey, state.ProjectName, state.ClientName};
    rate_ = state.Rate;
    billable_ = state.Billable;
    notes_ = state.Notes;
    interruptedProjectName_ = state.InterruptedProjectName;
    period_.Clear();
    period_.StartDateTime = state.StartDateTime;
    period_.TotalPause = state.TotalPause;
    period_.TotalInterrupt = state.TotalInterrupt;
    // A file from before row keys were kept gets one now; from here on the stop is recognisable.
    rowKey_ = state.RowKey.isEmpty() ? NewGuidKey() : state.RowKey;
    unsavedReason_.clear();
    interrupted_ = false;
    pausedSince_ = state.PausedSince;
    startedWithoutWindow_ = state.StartedWithoutWindow;
    // A pause made elsewhere keeps the end where the clock stood still. A running period ends at
    // now, but never before its start: with a start of 10:00 and a now of 9:50, the end is 10:00.
    if (pausedSince_ != 0) {
        period_.EndDateTime = pausedSince_;
        state_ = TimerState::Suspended;
    } else {
        period_.EndDateTime = std::max(now, period_.StartDateTime);
        state_ = TimerState::Running;
    }
    // Never earlier than the moment the file already held, so adopting does not shorten what a
    // recovery would write.
    lastKnownRunning_ = std::max({now, period_.StartDateTime, state.LastKnownRunning});
    saveRecoveryState();
}

void WorkPeriodTimer::tick(TDateTime now) {
    if (state_ != TimerState::Running)
        return;
    // Only tick moves the shown end; recordRunning saves the file without moving it.
    period_.EndDateTime = now;
    record(now);
}

void WorkPeriodTimer::recordRunning(TDateTime now) {
    if (state_ != TimerState::Running)
        return;
    record(now);
}

void WorkPeriodTimer::record(TDateTime now) {
    // The clock may have been set back; the recorded moment never moves backwards past the start.
    lastKnownRunning_ = std::max(now, period_.StartDateTime);
    saveRecoveryState();
}

void WorkPeriodTimer::suspend(TDateTime now, bool interrupted) {
    if (state_ != TimerState::Running)
        return;
    period_.EndDateTime = now;
    interrupted_ = interrupted;
    // Only a pause gets a nonzero pausedSince_; for an interrupt it stays 0 and interrupted_ tells
    // the two apart in the file.
    pausedSince_ = interrupted ? 0 : now;
    state_ = TimerState::Suspended;
    record(now);
}

void WorkPeriodTimer::resume(TDateTime now) {
    if (state_ != TimerState::Suspended)
        return;
    interrupted_ = false;
    pausedSince_ = 0;
    state_ = TimerState::Running;
    // Totals are unchanged here; the caller adds the stopped length through addPause or
    // addInterrupt.
    record(now);
}

void WorkPeriodTimer::stop(TDateTime now) {
    if (state_ != TimerState::Running && state_ != TimerState::Suspended)
        return;
    period_.EndDateTime = now;
    // Worked time is end minus start, pause and interrupt, with milliseconds dropped. For example,
    // 9:00 to 12:00 with a 30-minute pause gives 2:30. A period that is not billable is priced at
    // zero.
    period_.TotalDuration = DropMilliseconds(ElapsedWork(period_));
    period_.TotalAmount = ComputeAmount(period_.TotalDuration, rate_, billable_);
    interrupted_ = false;
    pausedSince_ = 0;
    lastKnownRunning_ = std::max(now, period_.StartDateTime);
    // Set before the write: retryWrite acts only when Unsaved, and a failed write still saves the
    // file because Unsaved counts as open.
    state_ = TimerState::Unsaved;
    retryWrite();
}

void WorkPeriodTimer::retryWrite() {
    if (state_ != TimerState::Unsaved)
        return;
    try {
        // A write that went through before its process ended is not made twice.
        const TTimerRecoveryState state = recoveryState();
        // rowWritten looks for the row under the period's key.
        if (!timerrecovery::rowWritten(data_, state))
            timerrecovery::writeTimesheet(data_, state, period_);
    } catch (const HoralynError& error) {
        unsavedReason_ = error.message();
        // The period's end and terms as stopped, so a restart offers exactly this period.
        try {
            saveRecoveryState();
        } catch (const HoralynError& saveError) {
            // The row's failure is the one reported; the file keeps the period as last recorded.
            qCWarning(lcTimer) << saveError.message();
        }
        // The caller sees the failure; the timer stays Unsaved until a retry succeeds or discard
        // is called.
        throw;
    }
    closePeriod();
}

void WorkPeriodTimer::discard() {
    // Has no effect in any other state.
    if (state_ == TimerState::Unsaved)
        closePeriod();
}

void WorkPeriodTimer::reset() {
    if (state_ == TimerState::Unsaved)
        throw HoralynError(QCoreApplication::translate(
                               "WorkPeriodTimer",
                               "The last work period on \"%1\" has not been saved yet. Save it or discard "
                               "it before resetting the timer.")
                               .arg(project_.ProjectName));
    if (periodOpen())
        throw HoralynError(QCoreApplication::translate(
            "WorkPeriodTimer", "The timer cannot be reset while a work period is open."));
    // Rate, billable, notes and the interrupted project's name are kept.
    project_ = TimerProject{};
    period_.Clear();
    state_ = TimerState::NoProject;
}

void WorkPeriodTimer::closePeriod() {
    // Ready is set first, so a failed removal still leaves the period closed and the project
    // chosen.
    state_ = TimerState::Ready;
    unsavedReason_.clear();
    if (recoveryFile_.isEmpty())
        return;
    try {
        timerrecovery::remove(recoveryFile_);
    } catch (const HoralynError& error) {
        // The row is written; a file left behind is offered again at the next start, where the
        // user sees the period and can discard it.
        qCWarning(lcTimer) << error.message();
    }
}

TTimerRecoveryState WorkPeriodTimer::recoveryState() const {
    TTimerRecoveryState state;
    state.ProjectKey = project_.ProjectKey;
    state.ClientKey = project_.ClientKey;
    state.ProjectName = project_.ProjectName;
    state.ClientName = project_.ClientName;
    state.StartDateTime = period_.StartDateTime;
    state.TotalPause = period_.TotalPause;
    state.TotalInterrupt = period_.TotalInterrupt;
    state.Rate = rate_;
    state.Billable = billable_;
    state.Notes = notes_;
    state.LastKnownRunning = lastKnownRunning_;
    state.Interrupted = interrupted_;
    state.InterruptedProjectName = interruptedProjectName_;
    state.RowKey = rowKey_;
    state.PausedSince = pausedSince_;
    state.StartedWithoutWindow = startedWithoutWindow_;
    return state;
}

void WorkPeriodTimer::saveRecoveryState() {
    // No file exists without an open period, so a save after closePeriod cannot bring the file
    // back. Errors from write pass to the caller.
    if (!periodOpen() || recoveryFile_.isEmpty())
        return;
    timerrecovery::write(recoveryFile_, recoveryState());
}
