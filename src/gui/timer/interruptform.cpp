#include "interruptform.h"

#include "gui/common/prompter.h"
#include "gui/tree/projecttreeview.h"
#include "gui/timer/timercontrol.h"
#include "core/types/clock.h"
#include "core/types/timehelpers.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

TInterruptProjectForm::TInterruptProjectForm(TdmData& data, TGlobalOptions& options, int recoverySlot,
                                             QWidget* parent)
    : QDialog(parent), data_(data) {
    setObjectName(QStringLiteral("InterruptProjectForm"));
    setSizeGripEnabled(true);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    AdvToolPanel1 = new QFrame(splitter);
    AdvToolPanel1->setObjectName(QStringLiteral("AdvToolPanel1"));
    auto* panelTitle = new QLabel(QStringLiteral("Projects"), AdvToolPanel1);
    panelTitle->setObjectName(QStringLiteral("AdvToolPanelTab1"));
    panelTitle->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
    ProjectTree = new TProjectTreeView(AdvToolPanel1);
    auto* panelLayout = new QVBoxLayout(AdvToolPanel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(panelTitle);
    panelLayout->addWidget(ProjectTree, 1);

    TimerPanel = new QWidget(splitter);
    TimerPanel->setObjectName(QStringLiteral("TimerPanel"));
    auto* timerLayout = new QVBoxLayout(TimerPanel);
    timerLayout->setContentsMargins(0, 0, 0, 0);

    // 1. The nested page times the interrupting project; its recovery file sits one level deeper.
    NestedTimer = CreatePage<TTimerControl>(QStringLiteral("Timesheet"), TimerPanel, data, options);
    NestedTimer->setRecoverySlot(recoverySlot);
    timerLayout->addWidget(NestedTimer);
    splitter->addWidget(AdvToolPanel1);
    splitter->addWidget(TimerPanel);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 560});

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(StatusBar1);
    resize(800, 480);

    // 2. The interrupt runs from now.
    InterruptStart = TruncToMinute(Now());
    // 3.
    setWindowTitle(QStringLiteral("Project Timer Interrupt"));

    // 4. The tree view carries the expand and collapse commands; this dialog adds Select and Refresh.
    SelectAction = ProjectTree->SelectAction;
    RefreshTreeAction = ProjectTree->RefreshTreeAction;
    connect(SelectAction, &QAction::triggered, this, &TInterruptProjectForm::SelectActionExecute);
    connect(RefreshTreeAction, &QAction::triggered, this, &TInterruptProjectForm::RefreshTreeActionExecute);
    ProjectTree->setPopupActions({SelectAction, nullptr, ProjectTree->ExpandAll, ProjectTree->ExpandSelection,
                                  nullptr, ProjectTree->CollapseAll, ProjectTree->CollapseSelection,
                                  nullptr});
    // 5.
    RefreshTreeActionExecute();
    // 6.
    setProperty("helpContext", 15);
}

TInterruptProjectForm::~TInterruptProjectForm() = default;

void TInterruptProjectForm::RefreshTreeActionExecute() {
    try {
        BuildProjectTree(data_, *ProjectTree);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TInterruptProjectForm::SelectActionExecute() {
    if (NestedTimer->isRunning()) {
        Prompter::current().warn(QStringLiteral("Project Timer currently active, cannot select."));
        return;
    }
    const ProjectTreeNode* node = ProjectTree->selectedNode();
    if (!node || node->level() == 0)
        return;
    NestedTimer->SetProject(node->project());
}

void TInterruptProjectForm::done(int result) {
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TInterruptProjectForm::FormClose() {
    // Closing while the interrupting work is still timed stops it first, so its row is written
    // rather than lost with the nested page.
    if (NestedTimer->isRunning())
        NestedTimer->HandleAction(NestedTimer->StopAction);
    InterruptElapsed = TruncToMinute(Now()) - InterruptStart;
}

bool TInterruptProjectForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}
