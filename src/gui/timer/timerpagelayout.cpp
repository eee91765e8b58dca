// The timer page's controls and their layout, which follows the page's width.
#include "timercontrol.h"

#include "core/maintenance/maintenancestate.h"
#include "gui/common/actions.h"
#include "gui/common/amountedit.h"
#include "gui/common/zullabel.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Notes are saved for recovery a moment after typing stops, not at every key.
constexpr int kNotesSaveDelayMs = 2000;

// Wraps MakeAction and adds a shortcut taken from the caption's ampersand, so "S&top" gives Alt+T
// and "&Pause" gives Alt+P.
QAction* makeAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
    QAction* action = MakeAction(owner, name, caption, hint);
    // Tool bar buttons do not answer their caption's Alt key on their own; the window passes it on.
    action->setShortcut(QKeySequence::mnemonic(caption));
    // Window context makes the shortcut fire anywhere in the page's window, not only while the
    // tool bar has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// Builds a mouse-selectable value label whose minimum width is that of a sample date and time plus
// 4 pixels, so layouts respect it when the page narrows.
template <class Label> Label* valueLabel(QWidget* parent, const char* name) {
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    // Wide enough for a date and time; a narrow page stacks its boxes rather than cutting values.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 4);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The same value label with DisplayType set; the page uses dtDateTime for start and end and dtTime
// for the three totals.
TZulDateTimeLabel* dateTimeLabel(QWidget* parent, const char* name, TZulLabelDisplayType type) {
    auto* label = valueLabel<TZulDateTimeLabel>(parent, name);
    label->DisplayType = type;
    return label;
}

} // namespace

// Creates every control, timer and layout the page's fields point to. fitBoxes reads GroupBox1,
// GroupBox3 and boxes_, so these must exist before the first resize reaches the page.
void TTimerControl::buildControls() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setMovable(false);
    StartAction = makeAction(this, "StartAction", tr("&Start"), tr("Start the project timer."));
    StopAction = makeAction(this, "StopAction", tr("S&top"), tr("Stop the project timer."));
    PauseAction = makeAction(this, "PauseAction", tr("&Pause"), tr("Pause the project timer."));
    InterruptAction =
        makeAction(this, "InterruptAction", tr("&Interrupt"), tr("Interrupt the project timer."));
    ResetAction =
        makeAction(this, "ResetAction", tr("&Reset"), tr("Reset the project timer and timer fields."));
    ActionList1 = {StartAction, StopAction, PauseAction, InterruptAction, ResetAction};
    ToolBar1->addAction(StartAction);
    ToolBar1->addAction(StopAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(PauseAction);
    ToolBar1->addAction(InterruptAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ResetAction);
    // The actions are also added to the page itself, besides its tool bar, so they belong to the
    // page widget.
    addActions(ActionList1);

    // Drives the refresh tick; its interval is not set here, so it only runs once it is started
    // elsewhere.
    ProjectTimer = new QTimer(this);
    ProjectTimer->setObjectName(QStringLiteral("ProjectTimer"));
    connect(ProjectTimer, &QTimer::timeout, this, &TTimerControl::ProjectTimerTimer);
    // A separate timer at the fixed WorkPeriodTimer::kRecordIntervalMs, so the record of a running
    // period keeps its own rhythm whatever the refresh rate.
    recordTimer_ = new QTimer(this);
    recordTimer_->setObjectName(QStringLiteral("RecordTimer"));
    recordTimer_->setInterval(WorkPeriodTimer::kRecordIntervalMs);
    connect(recordTimer_, &QTimer::timeout, this, &TTimerControl::RecordRunning);
    // When maintenance stops, one refresh tick runs at once, so the display and the cutoff check
    // catch up without waiting for the next timeout.
    connect(&MaintenanceState::instance(), &MaintenanceState::runningChanged, this, [this](bool running) {
        if (!running)
            ProjectTimerTimer();
    });

    GroupBox1 = new QGroupBox(tr("Timer"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StartDateLabel = dateTimeLabel(GroupBox1, "StartDateLabel", TZulLabelDisplayType::dtDateTime);
    EndDateLabel = dateTimeLabel(GroupBox1, "EndDateLabel", TZulLabelDisplayType::dtDateTime);
    TotalDurationLabel = dateTimeLabel(GroupBox1, "TotalDurationLabel", TZulLabelDisplayType::dtTime);
    TotalPauseLabel = dateTimeLabel(GroupBox1, "TotalPauseLabel", TZulLabelDisplayType::dtTime);
    TotalInterruptLabel = dateTimeLabel(GroupBox1, "TotalInterruptLabel", TZulLabelDisplayType::dtTime);
    // Lets the value labels take the form's full width instead of their size hint.
    auto* timerForm = new QFormLayout(GroupBox1);
    timerForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    timerForm->addRow(tr("Start Date:"), StartDateLabel);
    timerForm->addRow(tr("End Date:"), EndDateLabel);
    timerForm->addRow(tr("Total Duration:"), TotalDurationLabel);
    timerForm->addRow(tr("Total Pause:"), TotalPauseLabel);
    timerForm->addRow(tr("Total Interrupt:"), TotalInterruptLabel);

    GroupBox3 = new QGroupBox(tr("Project"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    ProjectNameLabel = valueLabel<TZulLabel>(GroupBox3, "ProjectNameLabel");
    ClientNameLabel = valueLabel<TZulLabel>(GroupBox3, "ClientNameLabel");
    // Long names wrap rather than being cut off at the group's edge.
    ProjectNameLabel->setWordWrap(true);
    ClientNameLabel->setWordWrap(true);
    HourlyRate = new TAmountEdit(GroupBox3);
    HourlyRate->setObjectName(QStringLiteral("HourlyRate"));
    HourlyRate->setMaximumWidth(120);
    BillableCheckBox = new QCheckBox(tr("Billable:"), GroupBox3);
    BillableCheckBox->setObjectName(QStringLiteral("BillableCheckBox"));
    BillableCheckBox->setLayoutDirection(Qt::RightToLeft); // caption at the left of the box
    TotalAmountLabel = valueLabel<TZulLabel>(GroupBox3, "TotalAmountLabel");
    // Shows 0.00 until an amount is computed.
    TotalAmountLabel->setText(QStringLiteral("0.00"));
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(HourlyRate);
    rateRow->addSpacing(12);
    rateRow->addWidget(BillableCheckBox);
    rateRow->addStretch(1);
    auto* projectForm = new QFormLayout(GroupBox3);
    projectForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    projectForm->addRow(tr("Project:"), ProjectNameLabel);
    projectForm->addRow(tr("Client:"), ClientNameLabel);
    projectForm->addRow(tr("Rate/Hour:"), rateRow);
    projectForm->addRow(tr("Amount:"), TotalAmountLabel);

    GroupBox2 = new QGroupBox(tr("Notes"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Notes = new QPlainTextEdit(GroupBox2);
    Notes->setObjectName(QStringLiteral("Notes"));
    Notes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for two lines of the fixed font plus 8 pixels, so the notes never collapse to nothing.
    Notes->setMinimumHeight(Notes->fontMetrics().lineSpacing() * 2 + 8);
    auto* notesLayout = new QVBoxLayout(GroupBox2);
    notesLayout->addWidget(Notes);

    // Below the tool bar the page scrolls when the window is too small for it, so no label is ever
    // squeezed or cut (at the smallest window the boxes stand one above the other).
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("TimerPageBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    // Its direction is switched by fitBoxes; equal stretch gives the timer and project boxes equal
    // shares of the width or height.
    boxes_ = new QBoxLayout(QBoxLayout::LeftToRight);
    boxes_->addWidget(GroupBox1, 1);
    boxes_->addWidget(GroupBox3, 1);
    bodyLayout->addLayout(boxes_);
    // The notes box takes whatever height is left below the two boxes.
    bodyLayout->addWidget(GroupBox2, 1);
    // setWidget reparents the body to the scroll area; with widgetResizable the body fills the
    // viewport and scrolls only when its minimum size exceeds it.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("TimerPageScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(body);
    contentLayout()->addWidget(ToolBar1);
    contentLayout()->addWidget(scroller, 1);

    // A single-shot timer restarted on each change, so the recovery file is written once 2 s after
    // the last keystroke; ten seconds of steady typing give one save.
    notesSaveTimer_ = new QTimer(this);
    notesSaveTimer_->setSingleShot(true);
    notesSaveTimer_->setInterval(kNotesSaveDelayMs);
    connect(notesSaveTimer_, &QTimer::timeout, this, &TTimerControl::SaveRecoveryState);
    // Notes typed while no period is open start no save.
    connect(Notes, &QPlainTextEdit::textChanged, this, [this] {
        if (timer_.periodOpen())
            notesSaveTimer_->start();
    });
}

// Example: minimum widths 250 and 300, spacing 6 and margins 0 and 0 give needed = 250 + 300 + 6 +
// 0 + 24 = 580. A page 560 wide stacks the boxes, while one 600 wide sets them side by side.
void TTimerControl::fitBoxes() {
    // Side by side while both boxes fit their labels and values, else one above the other.
    const int needed = GroupBox1->minimumSizeHint().width() + GroupBox3->minimumSizeHint().width() +
                       boxes_->spacing() + contentsMargins().left() + contentsMargins().right() + 24;
    const auto direction = width() >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The direction is set only when it changes, so an ordinary resize does not make the layout
    // start over.
    if (boxes_->direction() != direction)
        boxes_->setDirection(direction);
}

void TTimerControl::resizeEvent(QResizeEvent* event) {
    // The box direction is chosen on every resize before the event goes on to the base class.
    fitBoxes();
    TUserControl::resizeEvent(event);
}
