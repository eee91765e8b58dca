/*
 * The timer page for one work period. Every action goes through HandleAction, which sets which
 * actions are enabled and drives timer_ through start, suspend, resume, stop and reset.
 * ProjectTimer ticks every RefreshRate minutes to record the period, and each recording step runs
 * through recording(), so a failure to keep the recovery state is logged and shown once per period
 * without stopping the timing. Pause and Interrupt suspend the period, run a modal dialog, add its
 * whole-minute length to the pause or interrupt total, then resume. A period whose row could not
 * be written stays Unsaved and blocks Start, Reset and SetProject until SettleUnsavedPeriod saves
 * or discards it.
 */
#include "timercontrol.h"

#include "core/data/datamodule.h"
#include "core/maintenance/maintenancestate.h"
#include "core/settings/globaloptions.h"
#include "core/timer/timerrecovery.h"
#include "core/timer/timesheetrow.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/timehelpers.h"
#include "core/types/userformats.h"
#include "gui/common/actions.h"
#include "gui/common/amountedit.h"
#include "gui/common/helptopics.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/common/zullabel.h"
#include "gui/timer/interruptform.h"
#include "gui/timer/pauseform.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <limits>

// The action handlers are connected in InitControl, not here.
TTimerControl::TTimerControl(const QString& tableName, QWidget* parent, TdmData& dataModule,
                             TGlobalOptions& options)
    : TUserControl(tableName, parent), data_(dataModule), options_(options), timer_(dataModule, QString()) {
    setProperty("helpContext", helptopic::kTimerPage);
    buildControls();
}

TTimerControl::~TTimerControl() {
    // An open period stays in its recovery file; only typing not yet saved is written out.
    if (timer_.periodOpen() && notesSaveTimer_->isActive())
        SaveRecoveryState();
}

void TTimerControl::InitControl() {
    for (QAction* action : ActionList1)
        connect(action, &QAction::triggered, this, [this, action] { HandleAction(action); });
    // Leaves only Reset enabled and the labels clear; Start becomes available once SetProject
    // receives a project.
    HandleAction(ResetAction);
    ClientObject = std::make_shared<TClient>();
    TimesheetObject = std::make_shared<TTimesheet>();
}

void TTimerControl::SetAllActionsEnabled(bool enabled) {
    for (QAction* action : ActionList1)
        action->setEnabled(enabled);
}

void TTimerControl::HandleAction(QAction* action) {
    // A period whose row is not written holds the page: nothing new starts, nothing is cleared.
    if ((action == StartAction || action == ResetAction) && timer_.state() == TimerState::Unsaved &&
        !SettleUnsavedPeriod())
        return;
    // Every branch starts from all actions off except Reset, then turns on what its state allows.
    SetAllActionsEnabled(false);
    ResetAction->setEnabled(true);
    // A null action is the stopped state, with only Start and Reset enabled. The Stop branch sets
    // it before the row is written.
    if (!action) {
        StartAction->setEnabled(true);
        return;
    }
    // While a period runs, Start and Reset are off and every other action is on.
    if (action == StartAction) {
        SetAllActionsEnabled(true);
        StartAction->setEnabled(false);
        ResetAction->setEnabled(false);
        StartTimer();
    } else if (action == StopAction) {
        HandleAction(nullptr);
        StopTimer();
    } else if (action == PauseAction) {
        StartAction->setEnabled(false);
        ResetAction->setEnabled(false);
        // SuspendWrite makes StopTimer suspend the period instead of writing its row;
        // interrupting_ false marks the suspension as a pause.
        SuspendWrite = true;
        interrupting_ = false;
        StopTimer();
        EndDateLabel->Clear();
        const bool resumed = RunPauseDialog();
        SuspendWrite = false;
        if (resumed) {
            SetAllActionsEnabled(true);
            StartAction->setEnabled(false);
            ResetAction->setEnabled(false);
        } else {
            // Stopped from the pause: the row is written and nothing is offered until a project
            // is chosen again.
            StopTimer();
            if (timer_.state() == TimerState::Unsaved) {
                // Unless it could not be written: then Start and Reset lead to saving it.
                StartAction->setEnabled(true);
                ResetAction->setEnabled(true);
            }
        }
    } else if (action == ResetAction) {
        ProjectNameLabel->Clear();
        ClientNameLabel->Clear();
        HourlyRate->Clear();
        ClearDisplay();
        // The labels are cleared either way, but timer_ is reset only when no period is open, so
        // Reset never drops an open period.
        if (!timer_.periodOpen())
            timer_.reset();
    } else if (action == InterruptAction) {
        ResetAction->setEnabled(false);
        SuspendWrite = true;
        interrupting_ = true;
        StopTimer();
        EndDateLabel->Clear();
        RunInterruptDialog();
        SuspendWrite = false;
        interrupting_ = false;
        SetAllActionsEnabled(true);
        StartAction->setEnabled(false);
        ResetAction->setEnabled(false);
    }
}

// Returns true when nothing is unsaved, or when the period was saved or discarded; false leaves it
// Unsaved and the caller backs out.
bool TTimerControl::SettleUnsavedPeriod() {
    if (timer_.state() != TimerState::Unsaved)
        return true;
    const UserFormats& formats = UserFormats::current();
    const TWorkPeriod& period = timer_.period();
    const QString which = tr("The work period on \"%1\" from %2 to %3 (%4 worked) has not been saved:\n%5")
                              .arg(timer_.project().ProjectName, formats.formatDateTime(period.StartDateTime),
                                   formats.formatDateTime(period.EndDateTime),
                                   ElapsedHoursText(period.TotalDuration), timer_.unsavedReason());
    const auto again = Prompter::current().ask(
        which + QStringLiteral("\n\n") +
        tr("A new period cannot start until it is saved or discarded. Do you wish to try saving it again?"));
    if (again == Prompter::Answer::Yes) {
        try {
            timer_.retryWrite();
        } catch (const std::exception& error) {
            ReportException(error);
            return false;
        }
        ShowStatus(tr("The work period was saved."));
        return true;
    }
    // Closing the prompt backs out at once; any other answer than Yes or Closed leads on to the
    // offer to discard.
    if (again == Prompter::Answer::Closed)
        return false;
    const auto discard = Prompter::current().ask(
        tr("Discard the work period on \"%1\" (%2 worked)? It cannot be recovered afterwards.")
            .arg(timer_.project().ProjectName, ElapsedHoursText(period.TotalDuration)));
    // Any answer but Yes keeps the period Unsaved.
    if (discard != Prompter::Answer::Yes)
        return false;
    timer_.discard();
    return true;
}

void TTimerControl::ClearDisplay() {
    // The casts let one list hold the date-time labels and TotalAmountLabel, so all six are
    // cleared in one pass before the notes.
    for (TZulLabel* label :
         {static_cast<TZulLabel*>(StartDateLabel), static_cast<TZulLabel*>(EndDateLabel),
          static_cast<TZulLabel*>(TotalDurationLabel), static_cast<TZulLabel*>(TotalPauseLabel),
          static_cast<TZulLabel*>(TotalInterruptLabel), TotalAmountLabel})
        label->Clear();
    Notes->clear();
}

void TTimerControl::SetProject(const TProjectPtr& project) {
    if (!project)
        return;
    // An Unsaved period blocks the switch unless it is settled first, and an open period blocks it
    // in any case.
    if (timer_.state() == TimerState::Unsaved && !SettleUnsavedPeriod())
        return;
    if (timer_.periodOpen())
        return; // the main window does not hand over a project while a period runs
    ClearDisplay();
    ProjectObject = project;

    // A fresh client object each time: a client that no longer exists must not leave the previous
    // project's client (its name, its rate, its key) on this one.
    ClientObject = std::make_shared<TClient>();
    const QString clientKey = project->PR_CL->Value.asText();
    ClientObject->KeyValue = clientKey;
    try {
        // A failed load is reported, and the page goes on with the fresh client object instead of
        // stopping.
        ClientObject->LoadByKey(data_);
    } catch (const std::exception& error) {
        ReportException(error);
    }

    ClientNameLabel->setText(ClientObject->CL_Name->Value.asText());
    ProjectNameLabel->setText(project->PR_Name->Value.asText());
    const Currency rate = ProjectRate(*project, *ClientObject);
    HourlyRate->setValue(rate);
    // A zero rate leaves the period unbilled, so ComputeAmount shows no amount for it.
    BillableCheckBox->setChecked(!rate.isZero());
    TimesheetObject->TS_PR->Value = project->PR_PK->Value;
    // The project's own client link: equal to the client's key when it loads, and kept as the
    // project has it when the client is gone.
    TimesheetObject->TS_CL->Value = clientKey.isEmpty() ? FieldValue::null() : FieldValue::text(clientKey);
    timer_.setProject(TimerProject{project->PR_PK->Value.asText(), clientKey, ProjectNameLabel->text(),
                                   ClientNameLabel->text()});
    // Start is offered only once a project is set.
    StartAction->setEnabled(true);
}

void TTimerControl::setProjectTimerEnabled(bool enabled) {
    if (!enabled) {
        ProjectTimer->stop();
        recordTimer_->stop();
        return;
    }
    // A refresh interval of 0 (only from a hand-edited ini file) times the period without ticks;
    // the period is still recorded.
    if (ProjectTimer->interval() > 0)
        ProjectTimer->start();
    recordTimer_->start();
}

void TTimerControl::setRecordInterval(int ms) {
    recordTimer_->setInterval(ms);
}

void TTimerControl::updateTerms() {
    // Pushes the current rate, billable flag and notes into timer_, so each following step records
    // the latest edits.
    timer_.setTerms(HourlyRate->value(), BillableCheckBox->isChecked(), Notes->toPlainText());
}

// Only HoralynError is caught here; any other exception reaches the caller. The warning is logged
// on every failure, but the status bar shows only the first failure of each period.
template <class Step> void TTimerControl::recording(Step&& step) {
    try {
        step();
    } catch (const HoralynError& error) {
        // Timing goes on without the safety net; say so once per period rather than at every tick.
        qCWarning(lcTimer) << error.message();
        if (!recoveryWarned_) {
            recoveryWarned_ = true;
            ShowStatus(error.message());
        }
    }
}

void TTimerControl::StartTimer() {
    ClearDisplay();
    SuspendWrite = false;
    // Each new period may show its own recovery warning once.
    recoveryWarned_ = false;
    const QString folder = data_.MainDB.folder();
    // An empty database folder gives an empty recovery path.
    timer_.setRecoveryFile(folder.isEmpty() ? QString() : timerrecovery::filePath(folder, recoverySlot_));
    updateTerms();
    // Minutes become milliseconds in 64 bits, then are clamped to int. For example, 5 gives
    // 300000, 40000 would give 2.4e9 and becomes INT_MAX, and a negative value becomes 0, which
    // means no ticks.
    const qint64 interval = static_cast<qint64>(options_.RefreshRate) * 60000;
    ProjectTimer->setInterval(
        static_cast<int>(std::clamp<qint64>(interval, 0, std::numeric_limits<int>::max())));
    recording([&] { timer_.start(TruncToMinute(Now())); });
    StartDateLabel->SetValue(Period().StartDateTime);
    setProjectTimerEnabled(true);
}

TDateTime TTimerControl::ElapsedWork() const {
    return ::ElapsedWork(Period());
}

void TTimerControl::ProjectTimerTimer() {
    // The tables are detached while maintenance runs; the tick after it catches up.
    if (!isRunning() || MaintenanceState::instance().running())
        return;
    updateTerms();
    recording([&] { timer_.tick(TruncToMinute(Now())); });
    TotalDurationLabel->SetValue(ElapsedWork());
    // Going through HandleAction updates the action states just as a Stop chosen by the user
    // would.
    if (AutoStopDue(options_, Now()))
        HandleAction(StopAction);
}

// Does nothing unless a period runs; the terms are pushed first so the record carries the current
// notes and rate.
void TTimerControl::RecordRunning() {
    if (!isRunning())
        return;
    updateTerms();
    recording([&] { timer_.recordRunning(TruncToMinute(Now())); });
}

void TTimerControl::StopTimer() {
    setProjectTimerEnabled(false);
    // stopAt_, set only inside StopAt, replaces the current minute as the end.
    const TDateTime now = stopAt_.value_or(TruncToMinute(Now()));
    // A suspension writes no row; it shows the end so far and the elapsed work up to it.
    if (SuspendWrite) {
        updateTerms();
        recording([&] { timer_.suspend(now, interrupting_); });
        EndDateLabel->SetValue(now);
        TotalDurationLabel->SetValue(ElapsedWork());
        return;
    }
    // A stop with no period open (only possible when called from outside) has nothing to write.
    if (timer_.state() != TimerState::Running && timer_.state() != TimerState::Suspended) {
        EndDateLabel->SetValue(now);
        return;
    }
    updateTerms();
    try {
        timer_.stop(now);
    } catch (const std::exception& error) {
        // The row is not written: the period is kept, in memory and in its recovery file, until it
        // is saved or discarded.
        showStoppedValues();
        ReportException(error);
        return;
    }
    showStoppedValues();
}

// Returns false when the project cannot be loaded, or when SetProject leaves the timer not Ready,
// for example because an unsaved period was kept or a period is already open.
bool TTimerControl::AdoptPeriod(const TTimerRecoveryState& state) {
    auto project = std::make_shared<TProject>();
    project->KeyValue = state.ProjectKey;
    try {
        project->LoadByKey(data_);
    } catch (const std::exception& error) {
        ReportException(error);
        return false;
    }
    SetProject(project);
    if (timer_.state() != TimerState::Ready)
        return false;
    // The terms the period was started with, whatever the project says now.
    HourlyRate->setValue(state.Rate);
    BillableCheckBox->setChecked(state.Billable);
    SetAllActionsEnabled(true);
    StartAction->setEnabled(false);
    ResetAction->setEnabled(false);
    recoveryWarned_ = false;
    timer_.setRecoveryFile(timerrecovery::filePath(data_.MainDB.folder(), recoverySlot_));
    const TDateTime now = TruncToMinute(Now());
    try {
        timer_.adopt(state, now);
        // From here on the window keeps the period; a crash now is one to ask about.
        timer_.setStartedWithoutWindow(false);
        if (timer_.pausedSince() != 0) {
            // The pause so far is counted; the pause dialog goes on from now.
            timer_.addPause(std::max(0.0, now - timer_.pausedSince()));
            timer_.resume(now);
        }
        timer_.saveRecoveryState();
    } catch (const HoralynError& error) {
        ReportException(error);
    }
    Notes->setPlainText(state.Notes);
    // Stopped right after the notes are restored, so the destructor's check does not treat the
    // restored text as unsaved typing.
    notesSaveTimer_->stop();
    const qint64 interval = static_cast<qint64>(options_.RefreshRate) * 60000;
    ProjectTimer->setInterval(
        static_cast<int>(std::clamp<qint64>(interval, 0, std::numeric_limits<int>::max())));
    StartDateLabel->SetValue(Period().StartDateTime);
    TotalPauseLabel->SetValue(Period().TotalPause);
    TotalDurationLabel->SetValue(ElapsedWork());
    setProjectTimerEnabled(true);
    if (state.PausedSince != 0)
        QTimer::singleShot(0, this, [this] { HandleAction(PauseAction); });
    return true;
}

void TTimerControl::DiscardAbsence(const away::Absence& absence) {
    if (!isRunning())
        return;
    // The absence becomes part of the total pause; the tick right after records the reduced work
    // time.
    timer_.addPause(away::pauseForAbsence(Period(), absence));
    updateTerms();
    recording([&] { timer_.tick(TruncToMinute(Now())); });
    TotalPauseLabel->SetValue(Period().TotalPause);
    TotalDurationLabel->SetValue(ElapsedWork());
    ShowStatus(tr("The time away became a pause."));
}

void TTimerControl::StopAt(TDateTime end) {
    if (!isRunning())
        return;
    stopAt_ = end;
    HandleAction(StopAction);
    // Cleared afterwards, so any later stop ends at the current minute again.
    stopAt_.reset();
}

void TTimerControl::showStoppedValues() {
    EndDateLabel->SetValue(Period().EndDateTime);
    TotalDurationLabel->SetValue(Period().TotalDuration);
    ComputeAmount();
}

// The pause length is added whether the dialog resumed or stopped; on Stop, the caller's StopTimer
// then writes the row.
bool TTimerControl::RunPauseDialog() {
    TPauseTimer dialog(this);
    dialog.ProjectNameLabel->setText(ProjectNameLabel->text());
    const bool resumed = ExecModal(dialog) == QDialog::Accepted;
    timer_.addPause(dialog.PauseElapsed);
    TotalPauseLabel->SetValue(Period().TotalPause);
    if (resumed) {
        recording([&] { timer_.resume(TruncToMinute(Now())); });
        setProjectTimerEnabled(true);
    }
    return resumed;
}

void TTimerControl::RunInterruptDialog() {
    {
        // The inner block destroys the dialog and its nested page, whose recovery slot is one
        // deeper, before the outer period resumes.
        TInterruptProjectForm dialog(data_, options_, recoverySlot_ + 1, this);
        dialog.NestedTimer->setInterruptedProjectName(ProjectNameLabel->text());
        ExecModal(dialog);
        // InterruptElapsed is set by the dialog's close, in whole minutes.
        timer_.addInterrupt(dialog.InterruptElapsed);
        TotalInterruptLabel->SetValue(Period().TotalInterrupt);
    }
    recording([&] { timer_.resume(TruncToMinute(Now())); });
    setProjectTimerEnabled(true);
}

void TTimerControl::ComputeAmount() {
    // Cleared first, so an unbilled period shows no amount.
    TotalAmountLabel->Clear();
    if (!BillableCheckBox->isChecked())
        return;
    TotalAmountLabel->setText(UserFormats::current().formatCurrency(Period().TotalAmount));
}

void TTimerControl::WriteTimesheet() {
    try {
        // A failure is reported and not rethrown.
        timer_.retryWrite();
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TTimerControl::SaveRecoveryState() {
    // Stopping the notes timer first keeps pending typing from being saved a second time;
    // recording() absorbs a HoralynError.
    notesSaveTimer_->stop();
    updateTerms();
    recording([&] { timer_.saveRecoveryState(); });
}
