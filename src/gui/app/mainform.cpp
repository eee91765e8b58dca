#include "mainform.h"

#include "core/data/datamodule.h"
#include "core/maintenance/journal.h"
#include "core/maintenance/maintenancestate.h"
#include "core/maintenance/upgrade.h"
#include "core/settings/globaloptions.h"
#include "gui/app/maintenancecommands.h"
#include "gui/app/periodicbackup.h"
#include "gui/app/recordcommands.h"
#include "gui/app/reportsmenu.h"
#include "gui/app/shellcommands.h"
#include "gui/app/trayicon.h"
#include "gui/common/actions.h"
#include "gui/common/appinfo.h"
#include "gui/common/captionpanel.h"
#include "gui/common/formposition.h"
#include "gui/common/helptopics.h"
#include "gui/common/images.h"
#include "gui/common/prompter.h"
#include "gui/import/importwindow.h"
#include "gui/lists/listusercontrol.h"
#include "gui/timer/timercontrol.h"
#include "gui/timer/timerrecoveryprompt.h"
#include "gui/timer/timerserver.h"
#include "gui/tree/projecttreeview.h"
#include "gui/tree/sidepanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

namespace {
const QString kFormName = QStringLiteral("MainForm");
// The project tree panel's width at start-up.
constexpr int kSidePanelWidth = 140;
} // namespace

TMainForm::TMainForm(const QString& programFolder, TdmData& dataModule, QWidget* parent)
    : QMainWindow(parent), data_(dataModule) {
    setObjectName(kFormName);
    setProperty("helpContext", helptopic::kMainWindow);
    resize(800, 600);
    FormCreate(programFolder);
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate(const QString& programFolder) {
    // Each step reports its own failure and start-up goes on, so the window always opens.
    try {
        // Report templates and help pages are installed beside the executable, wherever the
        // program folder is.
        options_ = std::make_unique<TGlobalOptions>(programFolder, QString(),
                                                    QCoreApplication::applicationDirPath());
        RestoreFormPosition(*options_, *this, kFormName);
    } catch (const std::exception& error) {
        ReportException(error);
    }
    if (options_) {
        try {
            RecoverInterruptedMaintenance(options_->DataFolder(), options_->BackupLocation);
            upgradeDataFiles(options_->DataFolder());
            data_.DataModuleCreate(options_->DataFolder());
            // Before the timer page exists, so a period left open by a crash is settled first.
            OfferTimerRecovery(data_, options_->DataFolder());
        } catch (const std::exception& error) {
            ReportException(error);
        }
    }
    setUpWindow();
    Shell = new TShellCommands(*this);
    OpenPage(tr("Timer"));
    shareTimerWithCommandLine();
    RefreshTreeActionExecute();
}

void TMainForm::shareTimerWithCommandLine() {
    if (!options_ || !timerPage_)
        return;
    const QString folder = options_->DataFolder();
    if (const std::optional<TTimerRecoveryState> period = CommandLinePeriod(folder))
        timerPage_->AdoptPeriod(*period);
    TimerServer = new TTimerServer(*timerPage_, data_, folder, this);
    connect(TimerServer, &TTimerServer::timerChanged, this, [this](const QString& text) {
        statusBar()->showMessage(text, 10'000);
        if (Shell && Shell->Tray)
            Shell->Tray->UpdateHint();
    });
    TimerServer->listen();
}

void TMainForm::upgradeDataFiles(const QString& dataFolder) {
    // Files of an earlier build are rebuilt, and missing indexes made, before they are attached: on
    // a big file that takes a while, which the window shows. A failure is reported and the start
    // goes on; the attaching then names any file it cannot use.
    const maintenance::StartupWork work = maintenance::startupWork(dataFolder);
    if (work.empty())
        return;
    try {
        const MaintenanceRunning running;
        RunMaintenanceWork(tr("Upgrading the data files…"), {},
                           [dataFolder, work](const MaintenanceStatus& progress) {
                               maintenance::doStartupWork(dataFolder, work, progress);
                           });
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TMainForm::setUpWindow() {
    setWindowTitle(appinfo::mainWindowCaption());
    setMinimumSize(640, 480);

    setUpMenus();
    setUpPageActions();

    CaptionPanel = new TCaptionPanel(this);
    PageControl = new QTabWidget(CaptionPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setTabPosition(QTabWidget::South);
    PageControl->setDocumentMode(true);
    CaptionPanel->setContent(PageControl);
    setCentralWidget(CaptionPanel);
    connect(PageControl, &QTabWidget::currentChanged, this, &TMainForm::PageControlChange);
    connect(CaptionPanel, &TCaptionPanel::closeClicked, this, &TMainForm::CaptionPanelButtonClick);
    PageControlChange();

    setUpProjectTree();

    statusPanel0_ = new QLabel(this);
    statusPanel0_->setMinimumWidth(173);
    statusPanel1_ = new QLabel(this);
    statusPanel1_->setObjectName(QStringLiteral("MaintenanceStatus"));
    statusPanel1_->setMinimumWidth(50);
    statusBar()->addWidget(statusPanel0_);
    statusBar()->addWidget(statusPanel1_, 1);
}

void TMainForm::setUpMenus() {
    CloseExit = MakeAction(this, "CloseExit", tr("E&xit"), tr("Exit Horalyn."));
    // Ctrl+X as always, and the desktop's usual Quit key as well.
    CloseExit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    connect(CloseExit, &QAction::triggered, this, &QWidget::close);

    const auto status = [this](const QString& text) { ShowMaintenanceStatus(text); };
    // A periodic backup under way reads the files that these commands detach or replace: each
    // command lets it finish first.
    const auto ready = [this] {
        if (Shell && Shell->PeriodicBackup)
            Shell->PeriodicBackup->waitForFinished();
        return options_ != nullptr;
    };
    BackupAction = MakeAction(this, "BackupAction", tr("Backup"), tr("Backup the data files."));
    connect(BackupAction, &QAction::triggered, this, [this, status, ready] {
        if (ready())
            BackupOrRestore(data_, *options_, status, false);
    });
    RestoreAction = MakeAction(this, "RestoreAction", tr("Restore"), tr("Restore the data files."));
    connect(RestoreAction, &QAction::triggered, this, [this, status, ready] {
        if (ready())
            BackupOrRestore(data_, *options_, status, true);
    });
    OptimizeAction = MakeAction(this, "OptimizeAction", tr("Optimize"), tr("Optimize the data files."));
    connect(OptimizeAction, &QAction::triggered, this, [this, status, ready] {
        if (ready())
            OptimizeActionExecute(data_, *options_, status);
    });
    RepairAction = MakeAction(this, "RepairAction", tr("Repair"), tr("Repair damaged data files."));
    connect(RepairAction, &QAction::triggered, this, [this, status, ready] {
        if (ready())
            RepairActionExecute(data_, *options_, status);
    });

    ImportAction =
        MakeAction(this, "ImportAction", tr("&Import Timesheets..."),
                   tr("Import timesheets from another tracker's files or a timesheet list export."));
    connect(ImportAction, &QAction::triggered, this, &TMainForm::ImportActionExecute);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addActions({BackupAction, RestoreAction, OptimizeAction, RepairAction});
    file->addSeparator();
    file->addAction(ImportAction);
    file->addSeparator();
    file->addAction(CloseExit);
    // The menu bar reads File, Reports, Tools, Help.
    AddReportsMenu(*this);
    SetUpRecordCommands(*this, *file, CloseExit, data_, options_.get());
}

void TMainForm::setUpProjectTree() {
    ProjectTree = new TProjectTreeView(this);
    ProjectTree->setStyleSheet(QStringLiteral("QTreeView { background: palette(tooltip-base); }"));
    ProjectTree->setPopupActions({ProjectTree->SelectAction, nullptr, ProjectTree->ExpandSelection,
                                  ProjectTree->ExpandAll, nullptr, ProjectTree->CollapseSelection,
                                  ProjectTree->CollapseAll, nullptr, ProjectTree->RefreshTreeAction});
    connect(ProjectTree->RefreshTreeAction, &QAction::triggered, this, &TMainForm::RefreshTreeActionExecute);
    connect(ProjectTree->SelectAction, &QAction::triggered, this, &TMainForm::SelectActionExecute);
    // Enter and a double click on a project do what Select does.
    connect(ProjectTree, &TProjectTreeView::projectChosen, this, &TMainForm::SelectActionExecute);
    SidePanel = new TSidePanel(tr("Project Tree"), ProjectTree, this);
    addDockWidget(Qt::LeftDockWidgetArea, SidePanel);
    // Narrow enough that a list page gets its full width beside it in a window of the designed
    // size; the user can widen it.
    resizeDocks({SidePanel}, {kSidePanelWidth}, Qt::Horizontal);
}

void TMainForm::SelectActionExecute() {
    if (!timerPage_)
        return;
    if (const TProjectPtr project = ProjectToSelect(*ProjectTree, timerPage_->isRunning()))
        timerPage_->SetProject(project);
}

void TMainForm::RefreshTreeActionExecute() {
    RefreshProjectTree(data_, *ProjectTree);
}

void TMainForm::ImportActionExecute() {
    const QString outcome = ImportTimesheets(data_, this);
    if (outcome.isEmpty())
        return;
    // The new rows, clients and projects show in every open list and in the tree.
    for (int i = 0; i < PageControl->count(); ++i)
        if (auto* list = qobject_cast<TListUserControl*>(PageControl->widget(i)))
            list->RefreshList();
    RefreshProjectTree(data_, *ProjectTree);
    statusBar()->showMessage(outcome, 15000);
}

void TMainForm::ShowMaintenanceStatus(const QString& text) {
    statusPanel1_->setText(text);
}

QString TMainForm::maintenanceStatus() const {
    return statusPanel1_->text();
}

bool TMainForm::FormCloseQuery() {
    bool canClose = true;
    if (timerPage_ && timerPage_->isRunning()) {
        if (!options_ || !options_->AutoStopOnExit) {
            Prompter::current().warn(tr("The project timer is still active, cannot quit."));
            return false;
        }
        timerPage_->HandleAction(timerPage_->StopAction);
    }
    // A period whose row could not be written is saved or knowingly discarded before the program
    // goes; left alone it would live on only in a recovery file the user never hears of again.
    if (timerPage_ && !timerPage_->SettleUnsavedPeriod())
        return false;
    if (options_ && options_->ConfirmExit)
        canClose = Prompter::current().ask(tr("Do you wish to quit the program?")) == Prompter::Answer::Yes;
    if (canClose && options_ && options_->AutoBackup)
        BackupAction->trigger();
    return canClose;
}

void TMainForm::FormClose() {
    if (!options_)
        return;
    try {
        SaveFormPosition(*options_, *this, kFormName);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
