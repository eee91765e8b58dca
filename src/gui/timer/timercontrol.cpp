#include "timercontrol.h"

#include "gui/timer/amountedit.h"
#include "core/data/datamodule.h"
#include "gui/common/actions.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/common/zullabel.h"
#include "gui/timer/interruptform.h"
#include "gui/timer/pauseform.h"
#include "core/settings/globaloptions.h"
#include "core/timer/timerrecovery.h"
#include "core/timer/timesheetrow.h"
#include "core/types/clock.h"
#include "core/types/timehelpers.h"
#include "core/types/userformats.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

// Notes are saved for recovery a moment after typing stops, not at every key.
constexpr int kNotesSaveDelayMs = 2000;

QAction* makeAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
    QAction* action = MakeAction(owner, name, caption, hint);
    // Tool bar buttons do not answer their caption's Alt key on their own; the window passes it on.
    action->setShortcut(QKeySequence::mnemonic(caption));
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

template <class Label> Label* valueLabel(QWidget* parent, const char* name) {
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(150);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

TZulDateTimeLabel* dateTimeLabel(QWidget* parent, const char* name, TZulLabelDisplayType type) {
    auto* label = valueLabel<TZulDateTimeLabel>(parent, name);
    label->DisplayType = type;
    return label;
}

} // namespace

TTimerControl::TTimerControl(const QString& tableName, QWidget* parent, TdmData& data,
                             TGlobalOptions& options)
    : TUserControl(tableName, parent), data_(data), options_(options) {
    setProperty("helpContext", 50);
    buildControls();
}

TTimerControl::~TTimerControl() {
    // An open period stays in its recovery file; only typing not yet saved is written out.
    if (periodOpen_ && notesSaveTimer_->isActive())
        SaveRecoveryState();
}

void TTimerControl::buildControls() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setMovable(false);
    StartAction =
        makeAction(this, "StartAction", QStringLiteral("&Start"), QStringLiteral("Start the project timer."));
    StopAction =
        makeAction(this, "StopAction", QStringLiteral("S&top"), QStringLiteral("Stop the project timer."));
    PauseAction =
        makeAction(this, "PauseAction", QStringLiteral("&Pause"), QStringLiteral("Pause the project timer."));
    InterruptAction = makeAction(this, "InterruptAction", QStringLiteral("&Interrupt"),
                                 QStringLiteral("Interrupt the project timer."));
    ResetAction = makeAction(this, "ResetAction", QStringLiteral("&Reset"),
                             QStringLiteral("Reset the project timer and timer fields."));
    ActionList1 = {StartAction, StopAction, PauseAction, InterruptAction, ResetAction};
    ToolBar1->addAction(StartAction);
    ToolBar1->addAction(StopAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(PauseAction);
    ToolBar1->addAction(InterruptAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ResetAction);
    addActions(ActionList1);

    ProjectTimer = new QTimer(this);
    ProjectTimer->setObjectName(QStringLiteral("ProjectTimer"));
    connect(ProjectTimer, &QTimer::timeout, this, &TTimerControl::ProjectTimerTimer);

    GroupBox1 = new QGroupBox(QStringLiteral("Timer"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StartDateLabel = dateTimeLabel(GroupBox1, "StartDateLabel", TZulLabelDisplayType::dtDateTime);
    EndDateLabel = dateTimeLabel(GroupBox1, "EndDateLabel", TZulLabelDisplayType::dtDateTime);
    TotalDurationLabel = dateTimeLabel(GroupBox1, "TotalDurationLabel", TZulLabelDisplayType::dtTime);
    TotalPauseLabel = dateTimeLabel(GroupBox1, "TotalPauseLabel", TZulLabelDisplayType::dtTime);
    TotalInterruptLabel = dateTimeLabel(GroupBox1, "TotalInterruptLabel", TZulLabelDisplayType::dtTime);
    auto* timerForm = new QFormLayout(GroupBox1);
    timerForm->addRow(QStringLiteral("Start Date:"), StartDateLabel);
    timerForm->addRow(QStringLiteral("End Date:"), EndDateLabel);
    timerForm->addRow(QStringLiteral("Total Duration:"), TotalDurationLabel);
    timerForm->addRow(QStringLiteral("Total Pause:"), TotalPauseLabel);
    timerForm->addRow(QStringLiteral("Total Interrupt:"), TotalInterruptLabel);

    GroupBox3 = new QGroupBox(QStringLiteral("Project"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    ProjectNameLabel = valueLabel<TZulLabel>(GroupBox3, "ProjectNameLabel");
    ClientNameLabel = valueLabel<TZulLabel>(GroupBox3, "ClientNameLabel");
    // Long names wrap rather than being cut off at the group's edge.
    ProjectNameLabel->setWordWrap(true);
    ClientNameLabel->setWordWrap(true);
    HourlyRate = new TAmountEdit(GroupBox3);
    HourlyRate->setObjectName(QStringLiteral("HourlyRate"));
    HourlyRate->setMaximumWidth(120);
    BillableCheckBox = new QCheckBox(QStringLiteral("Billable:"), GroupBox3);
    BillableCheckBox->setObjectName(QStringLiteral("BillableCheckBox"));
    BillableCheckBox->setLayoutDirection(Qt::RightToLeft); // caption at the left of the box
    TotalAmountLabel = valueLabel<TZulLabel>(GroupBox3, "TotalAmountLabel");
    TotalAmountLabel->setText(QStringLiteral("0.00"));
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(HourlyRate);
    rateRow->addSpacing(12);
    rateRow->addWidget(BillableCheckBox);
    rateRow->addStretch(1);
    auto* projectForm = new QFormLayout(GroupBox3);
    projectForm->addRow(QStringLiteral("Project:"), ProjectNameLabel);
    projectForm->addRow(QStringLiteral("Client:"), ClientNameLabel);
    projectForm->addRow(QStringLiteral("Rate/Hour:"), rateRow);
    projectForm->addRow(QStringLiteral("Amount:"), TotalAmountLabel);

    GroupBox2 = new QGroupBox(QStringLiteral("Notes"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Notes = new QPlainTextEdit(GroupBox2);
    Notes->setObjectName(QStringLiteral("Notes"));
    Notes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* notesLayout = new QVBoxLayout(GroupBox2);
    notesLayout->addWidget(Notes);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(GroupBox1, 1);
    boxes->addWidget(GroupBox3, 1);
    contentLayout()->addWidget(ToolBar1);
    contentLayout()->addLayout(boxes);
    contentLayout()->addWidget(GroupBox2, 1);

    notesSaveTimer_ = new QTimer(this);
    notesSaveTimer_->setSingleShot(true);
    notesSaveTimer_->setInterval(kNotesSaveDelayMs);
    connect(notesSaveTimer_, &QTimer::timeout, this, &TTimerControl::SaveRecoveryState);
    connect(Notes, &QPlainTextEdit::textChanged, this, [this] {
        if (periodOpen_)
            notesSaveTimer_->start();
    });
}

void TTimerControl::InitControl() {
    for (QAction* action : ActionList1)
        connect(action, &QAction::triggered, this, [this, action] { HandleAction(action); });
    HandleAction(ResetAction);
    ClientObject = std::make_shared<TClient>();
    TimesheetObject = std::make_shared<TTimesheet>();
}

void TTimerControl::SetAllActionsEnabled(bool enabled) {
    for (QAction* action : ActionList1)
        action->setEnabled(enabled);
}

void TTimerControl::HandleAction(QAction* action) {
    SetAllActionsEnabled(false);
    ResetAction->setEnabled(true);
    if (!action) {
        StartAction->setEnabled(true);
        return;
    }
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
        SuspendWrite = true;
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
        }
    } else if (action == ResetAction) {
        ProjectNameLabel->Clear();
        ClientNameLabel->Clear();
        HourlyRate->Clear();
        ClearDisplay();
        periodClosed();
    } else if (action == InterruptAction) {
        ResetAction->setEnabled(false);
        SuspendWrite = true;
        StopTimer();
        EndDateLabel->Clear();
        RunInterruptDialog();
        SuspendWrite = false;
        SetAllActionsEnabled(true);
        StartAction->setEnabled(false);
        ResetAction->setEnabled(false);
    }
}

void TTimerControl::ClearDisplay() {
    for (TZulLabel* label :
         {static_cast<TZulLabel*>(StartDateLabel), static_cast<TZulLabel*>(EndDateLabel),
          static_cast<TZulLabel*>(TotalDurationLabel), static_cast<TZulLabel*>(TotalPauseLabel),
          static_cast<TZulLabel*>(TotalInterruptLabel), TotalAmountLabel})
        label->Clear();
    Notes->clear();
    Period.Clear();
}

void TTimerControl::SetProject(const TProjectPtr& project) {
    if (!project)
        return;
    ClearDisplay();
    ProjectObject = project;

    // A fresh client object each time: a client that no longer exists must not leave the previous
    // project's client (its name, its rate, its key) on this one.
    ClientObject = std::make_shared<TClient>();
    const QString clientKey = project->PR_CL->Value.asText();
    ClientObject->KeyValue = clientKey;
    try {
        ClientObject->LoadByKey(data_);
    } catch (const std::exception& error) {
        ReportException(error);
    }

    ClientNameLabel->setText(ClientObject->CL_Name->Value.asText());
    ProjectNameLabel->setText(project->PR_Name->Value.asText());
    const Currency rate = ProjectRate(*project, *ClientObject);
    HourlyRate->setValue(rate);
    BillableCheckBox->setChecked(!rate.isZero());
    TimesheetObject->TS_PR->Value = project->PR_PK->Value;
    // The project's own client link: equal to the client's key when it loads, and kept as the
    // project has it when the client is gone.
    TimesheetObject->TS_CL->Value = clientKey.isEmpty() ? FieldValue::null() : FieldValue::text(clientKey);
    StartAction->setEnabled(true);
}

void TTimerControl::setProjectTimerEnabled(bool enabled) {
    running_ = enabled;
    if (!enabled) {
        ProjectTimer->stop();
        return;
    }
    // A refresh interval of 0 (only from a hand-edited ini file) times the period without ticks.
    if (ProjectTimer->interval() > 0)
        ProjectTimer->start();
}

void TTimerControl::StartTimer() {
    ClearDisplay();
    SuspendWrite = false;
    Period.StartDateTime = TruncToMinute(Now());
    StartDateLabel->SetValue(Period.StartDateTime);
    const qint64 interval = static_cast<qint64>(options_.RefreshRate) * 60000;
    ProjectTimer->setInterval(
        static_cast<int>(std::clamp<qint64>(interval, 0, std::numeric_limits<int>::max())));
    setProjectTimerEnabled(true);
    periodOpened();
}

TDateTime TTimerControl::ElapsedWork() const {
    return ::ElapsedWork(Period);
}

void TTimerControl::ProjectTimerTimer() {
    if (!running_)
        return;
    Period.EndDateTime = TruncToMinute(Now());
    TotalDurationLabel->SetValue(ElapsedWork());
    lastKnownRunning_ = Period.EndDateTime;
    SaveRecoveryState();
    if (AutoStopDue(options_, Now()))
        HandleAction(StopAction);
}

void TTimerControl::StopTimer() {
    setProjectTimerEnabled(false);
    Period.EndDateTime = TruncToMinute(Now());
    EndDateLabel->SetValue(Period.EndDateTime);
    TotalDurationLabel->SetValue(ElapsedWork());
    Period.TotalDuration = TotalDurationLabel->Value;
    if (SuspendWrite) {
        lastKnownRunning_ = Period.EndDateTime;
        SaveRecoveryState();
        return;
    }
    // A stop with no period started (only possible when called from outside) has nothing to write.
    if (!periodOpen_)
        return;
    ComputeAmount();
    try {
        WriteTimesheet();
        periodClosed();
    } catch (const std::exception& error) {
        // The row is not written: the period stays in its recovery file so it can still be saved.
        lastKnownRunning_ = Period.EndDateTime;
        SaveRecoveryState();
        ReportException(error);
    }
}

bool TTimerControl::RunPauseDialog() {
    TPauseTimer dialog(this);
    dialog.ProjectNameLabel->setText(ProjectNameLabel->text());
    const bool resumed = ExecModal(dialog) == QDialog::Accepted;
    Period.TotalPause += dialog.PauseElapsed;
    TotalPauseLabel->SetValue(Period.TotalPause);
    if (resumed) {
        setProjectTimerEnabled(true);
        lastKnownRunning_ = TruncToMinute(Now());
        SaveRecoveryState();
    }
    return resumed;
}

void TTimerControl::RunInterruptDialog() {
    {
        TInterruptProjectForm dialog(data_, options_, recoverySlot_ + 1, this);
        ExecModal(dialog);
        Period.TotalInterrupt += dialog.InterruptElapsed;
        TotalInterruptLabel->SetValue(Period.TotalInterrupt);
    }
    setProjectTimerEnabled(true);
    lastKnownRunning_ = TruncToMinute(Now());
    SaveRecoveryState();
}

void TTimerControl::ComputeAmount() {
    TotalAmountLabel->Clear();
    if (!BillableCheckBox->isChecked())
        return;
    Period.TotalAmount = ::ComputeAmount(Period.TotalDuration, HourlyRate->value(), true);
    TotalAmountLabel->setText(UserFormats::current().formatCurrency(Period.TotalAmount));
}

void TTimerControl::WriteTimesheet() {
    ::WriteTimesheet(data_, *TimesheetObject, Period, HourlyRate->value(), BillableCheckBox->isChecked(),
                     Notes->toPlainText());
}

void TTimerControl::periodOpened() {
    periodOpen_ = true;
    recoveryWarned_ = false;
    const QString folder = data_.MainDB.folder();
    recoveryPath_ = folder.isEmpty() ? QString() : timerrecovery::filePath(folder, recoverySlot_);
    lastKnownRunning_ = Period.StartDateTime;
    SaveRecoveryState();
}

void TTimerControl::periodClosed() {
    notesSaveTimer_->stop();
    if (!recoveryPath_.isEmpty()) {
        const QString error = timerrecovery::remove(recoveryPath_);
        if (!error.isEmpty())
            ShowStatus(error);
    }
    periodOpen_ = false;
    recoveryPath_.clear();
}

void TTimerControl::SaveRecoveryState() {
    notesSaveTimer_->stop();
    if (!periodOpen_ || recoveryPath_.isEmpty())
        return;
    TTimerRecoveryState state;
    state.ProjectKey = TimesheetObject->TS_PR->Value.asText();
    state.ClientKey = TimesheetObject->TS_CL->Value.asText();
    state.ProjectName = ProjectNameLabel->text();
    state.ClientName = ClientNameLabel->text();
    state.StartDateTime = Period.StartDateTime;
    state.TotalPause = Period.TotalPause;
    state.TotalInterrupt = Period.TotalInterrupt;
    state.Rate = HourlyRate->value();
    state.Billable = BillableCheckBox->isChecked();
    state.Notes = Notes->toPlainText();
    state.LastKnownRunning = lastKnownRunning_;
    const QString error = timerrecovery::write(recoveryPath_, state);
    // Timing goes on without the safety net; say so once per period rather than at every tick.
    if (!error.isEmpty() && !recoveryWarned_) {
        recoveryWarned_ = true;
        ShowStatus(error);
    }
}

bool TTimerControl::event(QEvent* event) {
    // The hints of the page's actions go to the page's own status line.
    if (event->type() == QEvent::StatusTip) {
        ShowStatus(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return TUserControl::event(event);
}
