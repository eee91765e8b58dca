#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QToolBar;
class QLabel;
class TCaptionPanel;
class TSidePanel;
class QTabWidget;
class TdmData;
class TProjectTreeView;
class TTimerControl;
class TGlobalOptions;
class TShellCommands;
class TAwayGuard;
class TTimerServer;
struct TimesheetLink;

// The program's only top-level window: hosts the pages as tabs and runs the start-up and close
// sequences around them.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(const QString& programFolder, TdmData& dataModule, QWidget* parent = nullptr);
    ~TMainForm() override;

    TGlobalOptions* GlobalOptions() const { return options_.get(); }
    TdmData& Data() const { return data_; }

    // The text of the status bar's second panel, where the data file commands report progress.
    void ShowMaintenanceStatus(const QString& text);
    QString maintenanceStatus() const;

    // The close guard: whether the window may close now.
    bool FormCloseQuery();

    // Shows the page of that caption, creating it when it is not open.
    void OpenPage(const QString& caption);
    // Follows the active tab: its caption, and a close button on every tab but the Timer's.
    void PageControlChange();
    // Opens the Timesheets page on the rows a chart's bar stands for, already searched.
    void ShowTimesheets(const TimesheetLink& link);
    // Closes the active page; the Timer page cannot be closed.
    void CaptionPanelButtonClick();

    // Hands the project selected in the tree to the timer page; refused while the timer runs.
    void SelectActionExecute();
    TTimerControl* TimerPage() const { return timerPage_; }
    // Watches the timer page's running period for the user's absences; lives with the page.
    TAwayGuard* AwayGuard = nullptr;
    // Carries out horalyn-cli's timer commands on the timer page.
    TTimerServer* TimerServer = nullptr;

    // Rebuilds the side panel's tree; a failure is reported and leaves the tree empty.
    void RefreshTreeActionExecute();
    // File > Import Timesheets: the import window, then every open list and the tree refreshed.
    void ImportActionExecute();

    QAction* CloseExit = nullptr;
    QAction* BackupAction = nullptr;
    QAction* RestoreAction = nullptr;
    QAction* OptimizeAction = nullptr;
    QAction* RepairAction = nullptr;
    QAction* ImportAction = nullptr;
    QTabWidget* PageControl = nullptr;
    TCaptionPanel* CaptionPanel = nullptr;
    TSidePanel* SidePanel = nullptr;
    TProjectTreeView* ProjectTree = nullptr;
    // Options, help, about, tray icon and periodic backup.
    TShellCommands* Shell = nullptr;
    // The button bar "Horalyn Menu" and its page actions, in its order (Timer first).
    QToolBar* ButtonBar = nullptr;
    QList<QAction*> PageActions;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const QString& programFolder);
    void upgradeDataFiles(const QString& dataFolder);
    void setUpWindow();
    void setUpProjectTree();
    void setUpMenus();
    void setUpPageActions();
    QWidget* createPage(const QString& caption);
    void FormClose();
    void shareTimerWithCommandLine();

    TdmData& data_;
    std::unique_ptr<TGlobalOptions> options_;
    TTimerControl* timerPage_ = nullptr;
    QLabel* statusPanel0_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
};
