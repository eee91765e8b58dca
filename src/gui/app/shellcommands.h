#pragma once

#include <QObject>

class QAction;
class QMenu;
class TMainForm;
class THelpRouter;
class THintRouter;
class TPeriodicBackup;
class TTrayIcon;

// The main window's shell around the pages: Tools, "&Options ...", the Help menu with the help
// window and the about box, help by F1, hints in the status bar, the notification-area icon and
// the periodic backup. Made by the main window once its window is set up; owned by it.
class TShellCommands : public QObject {
    Q_OBJECT
public:
    explicit TShellCommands(TMainForm& window);

    QAction* OptionsAction = nullptr;
    QAction* HelpAction = nullptr;
    QAction* AboutAction = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    TTrayIcon* Tray = nullptr;
    TPeriodicBackup* PeriodicBackup = nullptr;
    THelpRouter* Help = nullptr;

    void OptionsActionExecute();
    void HelpActionExecute();
    void AboutActionExecute();

    // What the tray's hint says about the project timer: the project and the time worked so far.
    QString TimerStatus() const;

private:
    void setUpMenus();
    void setUpBackup();

    TMainForm& window_;
    THintRouter* hints_ = nullptr;
};
