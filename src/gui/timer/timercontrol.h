#pragma once

#include "core/data/businessobject.h"
#include "core/timer/awayrules.h"
#include "core/timer/worktimer.h"
#include "gui/common/usercontrol.h"

#include <QList>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class TAmountEdit;
class TdmData;
class TGlobalOptions;
class TZulDateTimeLabel;
class TZulLabel;

// The project timer page: times work on one project with Start, Pause, Interrupt and Stop, and
// writes each finished work period as a timesheet row. The period itself, its states and its
// recovery file live in a WorkPeriodTimer; the page shows it and asks the user.
class TTimerControl : public TUserControl {
    Q_OBJECT
public:
    TTimerControl(const QString& tableName, QWidget* parent, TdmData& dataModule, TGlobalOptions& options);
    ~TTimerControl() override;

    QToolBar* ToolBar1 = nullptr;
    QAction* StartAction = nullptr;
    QAction* StopAction = nullptr;
    QAction* PauseAction = nullptr;
    QAction* InterruptAction = nullptr;
    QAction* ResetAction = nullptr;
    QList<QAction*> ActionList1;
    QTimer* ProjectTimer = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    TZulDateTimeLabel* StartDateLabel = nullptr;
    TZulDateTimeLabel* EndDateLabel = nullptr;
    TZulDateTimeLabel* TotalDurationLabel = nullptr;
    TZulDateTimeLabel* TotalPauseLabel = nullptr;
    TZulDateTimeLabel* TotalInterruptLabel = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    TZulLabel* ProjectNameLabel = nullptr;
    TZulLabel* ClientNameLabel = nullptr;
    TAmountEdit* HourlyRate = nullptr;
    QCheckBox* BillableCheckBox = nullptr;
    TZulLabel* TotalAmountLabel = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPlainTextEdit* Notes = nullptr;

    // True while a pause or an interrupt stops the clock, so that StopTimer writes nothing.
    bool SuspendWrite = false;
    TClientPtr ClientObject;
    TProjectPtr ProjectObject;
    std::shared_ptr<TTimesheet> TimesheetObject;
    // StartDateTime, EndDateTime, TotalDuration, TotalPause, TotalInterrupt and TotalAmount.
    const TWorkPeriod& Period() const { return timer_.period(); }
    const WorkPeriodTimer& timer() const { return timer_; }

    void InitControl() override;
    // The handler of all five actions; nullptr leaves Start and Reset enabled.
    void HandleAction(QAction* action);
    // Shows the project of a project node and its client, rate and billable state; offers Start.
    void SetProject(const TProjectPtr& project);
    // The refresh tick: moves the end to now, shows the worked time, stops after the cutoff.
    void ProjectTimerTimer();

    void ClearDisplay();
    void StartTimer();
    void StopTimer();
    TDateTime ElapsedWork() const;
    // Returns true when the pause ended with Resume.
    bool RunPauseDialog();
    void RunInterruptDialog();
    void ComputeAmount();
    void WriteTimesheet();
    void SetAllActionsEnabled(bool enabled);

    // Whether a work period is being timed (the clock is on). The main window refuses to choose
    // another project then and stops the timer on close.
    bool isRunning() const { return timer_.isRunning(); }

    // Which recovery file this page keeps: 0 for the main page, one more per nested interrupt.
    int recoverySlot() const { return recoverySlot_; }
    void setRecoverySlot(int slot) { recoverySlot_ = slot; }
    // For the page of an interrupt: the project whose work it interrupts, named when recovering.
    void setInterruptedProjectName(const QString& name) { timer_.setInterruptedProjectName(name); }
    // Writes the open period's state now (normally done at each transition, tick and notes edit).
    void SaveRecoveryState();
    // Records that the period still runs: every 30 seconds, whatever the refresh rate.
    void RecordRunning();
    // The record's interval; only a test running the clock fast changes it.
    void setRecordInterval(int ms);
    QTimer* recordTimer() const { return recordTimer_; }

    // The minutes of an absence become pause; the period goes on.
    void DiscardAbsence(const away::Absence& absence);
    // Stops the running period as Stop does, but ending it at `end` (where the user left).
    void StopAt(TDateTime end);

    // Takes over a period the command line started while no window ran, as if Start had been
    // pressed at its start: the page shows it running (or in its pause) and times it from here on.
    // Returns false, with the error reported, when it cannot.
    bool AdoptPeriod(const TTimerRecoveryState& state);

    // For a period whose row could not be written: asks whether to write it again or discard it.
    // Returns whether the page is free for a new period.
    bool SettleUnsavedPeriod();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void setProjectTimerEnabled(bool enabled);
    void updateTerms();
    // Runs a step that saves the recovery file; a failure is shown once per period, timing goes on.
    template <class Step> void recording(Step&& step);
    void showStoppedValues();
    void fitBoxes();

    TdmData& data_;
    TGlobalOptions& options_;
    WorkPeriodTimer timer_;

    int recoverySlot_ = 0;
    bool recoveryWarned_ = false;
    bool interrupting_ = false;
    std::optional<TDateTime> stopAt_;
    QTimer* notesSaveTimer_ = nullptr;
    QTimer* recordTimer_ = nullptr;
    QBoxLayout* boxes_ = nullptr;
};
