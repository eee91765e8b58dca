#include "interruptform.h"

#include "core/types/clock.h"
#include "core/types/timehelpers.h"
#include "gui/common/helptopics.h"
#include "gui/common/statustips.h"
#include "gui/timer/timercontrol.h"
#include "gui/tree/projecttreeview.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

TInterruptProjectForm::TInterruptProjectForm(TdmData& dataModule, TGlobalOptions& options, int recoverySlot,
                                             QWidget* parent)
    : QDialog(parent), data_(dataModule) {
    setObjectName(QStringLiteral("InterruptProjectForm"));
    setSizeGripEnabled(true);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    AdvToolPanel1 = new QFrame(splitter);
    AdvToolPanel1->setObjectName(QStringLiteral("AdvToolPanel1"));
    auto* panelTitle = new QLabel(tr("Projects"), AdvToolPanel1);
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
    NestedTimer = CreatePage<TTimerControl>(QStringLiteral("Timesheet"), TimerPanel, dataModule, options);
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
    ShowStatusTipsIn(*this, *StatusBar1);
    resize(800, 480);

    // 2. The interrupt runs from now.
    InterruptStart = TruncToMinute(Now());
    // 3.
    setWindowTitle(tr("Project Timer Interrupt"));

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
    setProperty("helpContext", helptopic::kInterruptDialog);
}

TInterruptProjectForm::~TInterruptProjectForm() = default;

void TInterruptProjectForm::RefreshTreeActionExecute() {
    RefreshProjectTree(data_, *ProjectTree);
}

void TInterruptProjectForm::SelectActionExecute() {
    if (const TProjectPtr project = ProjectToSelect(*ProjectTree, NestedTimer->isRunning()))
        NestedTimer->SetProject(project);
}

void TInterruptProjectForm::keyPressEvent(QKeyEvent* event) {
    // The interrupt ends only through the close box: Escape, typed while writing the notes of the
    // interrupting work, would otherwise end it and write its row.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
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
