#pragma once

#include "core/data/businessobject.h"
#include "gui/common/usercontrol.h"
#include "core/timer/workperiod.h"

#include <QList>
#include <memory>

class QAction;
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
// writes each finished work period as a timesheet row. While a period is open its state is kept
// in a recovery file in the data folder, so a crash does not lose the timed work.
class TTimerControl : public TUserControl {
    Q_OBJECT
public:
    TTimerControl(const QString& tableName, QWidget* parent, TdmData& data, TGlobalOptions& options);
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
    TWorkPeriod Period;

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
    bool isRunning() const { return running_; }

    // Which recovery file this page keeps: 0 for the main page, one more per nested interrupt.
    int recoverySlot() const { return recoverySlot_; }
    void setRecoverySlot(int slot) { recoverySlot_ = slot; }
    // Writes the open period's state now (normally done at each transition, tick and notes edit).
    void SaveRecoveryState();

protected:
    bool event(QEvent* event) override;

private:
    void buildControls();
    void setProjectTimerEnabled(bool enabled);
    void periodOpened();
    void periodClosed();

    TdmData& data_;
    TGlobalOptions& options_;
    bool running_ = false;

    int recoverySlot_ = 0;
    bool periodOpen_ = false;
    QString recoveryPath_;
    TDateTime lastKnownRunning_ = 0;
    bool recoveryWarned_ = false;
    QTimer* notesSaveTimer_ = nullptr;
};
