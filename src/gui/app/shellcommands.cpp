/*
 * Sets up the window's shell commands in a fixed order: routers first, then the Options, Contents
 * and About actions in the Tools and Help menus, then the tray icon, and last the periodic backup.
 * The tray fills its hint by calling back TimerStatus. The backup exists only if the window had
 * global options at construction, so every later use checks PeriodicBackup for null. The backup's
 * two callbacks reach back into the window. One prepares each copy on the GUI thread from the
 * current options and database. The other sends progress and results to the window's maintenance
 * status.
 */
#include "shellcommands.h"

#include "core/data/datamodule.h"
#include "core/maintenance/backup.h"
#include "core/settings/globaloptions.h"
#include "core/timer/workperiod.h"
#include "core/types/clock.h"
#include "core/types/paths.h"
#include "core/types/timehelpers.h"
#include "gui/app/aboutform.h"
#include "gui/app/mainform.h"
#include "gui/app/periodicbackup.h"
#include "gui/app/trayicon.h"
#include "gui/common/actions.h"
#include "gui/common/hints.h"
#include "gui/common/images.h"
#include "gui/common/modal.h"
#include "gui/common/zullabel.h"
#include "gui/help/helprouter.h"
#include "gui/help/helpwindow.h"
#include "gui/settings/optionsform.h"
#include "gui/timer/awayguard.h"
#include "gui/timer/timercontrol.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <SQLiteCpp/Database.h>
#include <cmath>
#include <memory>

namespace {

// The menu bar's menu of that caption, made at the end of the bar when there is none yet.
QMenu* menuOf(QMenuBar* bar, const QString& caption, const char* name) {
    // Matches the displayed caption, mnemonic ampersand included, so a menu made under another
    // caption or translation is not found and a second one is added.
    for (QAction* action : bar->actions())
        if (action->menu() && action->text() == caption)
            return action->menu();
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

// A child of the window, so it is deleted with it.
TShellCommands::TShellCommands(TMainForm& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("ShellCommands"));
    window.setWindowIcon(ApplicationIcon());
    hints_ = new THintRouter(this);
    Help = new THelpRouter(THelpWindow::defaultFolder(), this);
    setUpMenus();
    // The tray menu's exit entry is the window's CloseExit action.
    Tray = new TTrayIcon(window, window.CloseExit);
    Tray->setTimerStatus([this] { return TimerStatus(); });
    setUpBackup();
}

void TShellCommands::setUpMenus() {
    OptionsAction = MakeAction(this, "OptionsAction", tr("&Options ..."));
    connect(OptionsAction, &QAction::triggered, this, &TShellCommands::OptionsActionExecute);
    HelpAction = MakeAction(this, "HelpAction", tr("&Contents"));
    connect(HelpAction, &QAction::triggered, this, &TShellCommands::HelpActionExecute);
    AboutAction = MakeAction(this, "AboutAction", tr("&About"));
    connect(AboutAction, &QAction::triggered, this, &TShellCommands::AboutActionExecute);

    ToolsMenu = menuOf(window_.menuBar(), tr("&Tools"), "ToolsMenu");
    ToolsMenu->addAction(OptionsAction);
    HelpMenu = menuOf(window_.menuBar(), tr("&Help"), "HelpMenu");
    HelpMenu->addAction(HelpAction);
    HelpMenu->addSeparator();
    HelpMenu->addAction(AboutAction);
}

void TShellCommands::setUpBackup() {
    const auto status = [this](const QString& text) { window_.ShowMaintenanceStatus(text); };
    // Runs on the GUI thread when a backup falls due. The folders are read and a database reader
    // is opened here, and the returned work uses only these captured copies on the worker thread.
    // Without options it returns empty work, which TPeriodicBackup treats as nothing to back up.
    const auto backup = [this]() -> TPeriodicBackup::Work {
        const TGlobalOptions* options = window_.GlobalOptions();
        if (!options)
            return {};
        const QString dataFolder = paths::withDelimiter(options->DataFolder());
        const QString backupFolder = paths::withDelimiter(options->BackupLocation);
        const std::shared_ptr<SQLite::Database> reader = window_.Data().MainDB.openReader();
        return [reader, dataFolder, backupFolder](const MaintenanceStatus& progress) {
            maintenance::backupWhileInUse(*reader, dataFolder, backupFolder, progress);
        };
    };
    // Without options at this point no backup object is made; OptionsActionExecute then finds
    // PeriodicBackup null and leaves it alone.
    if (!window_.GlobalOptions())
        return;
    PeriodicBackup = new TPeriodicBackup(*window_.GlobalOptions(), backup, status, this);
    // Starts the countdown when the setting is on, so the first backup falls one interval after
    // start-up.
    PeriodicBackup->SettingsChanged(Now());
}

void TShellCommands::OptionsActionExecute() {
    if (!window_.GlobalOptions())
        return;
    {
        // The form is scoped to its own block, so the dialog is gone before the backup reads the
        // settings again.
        TOptionsForm form(*window_.GlobalOptions(), &window_);
        ExecModal(form);
    }
    // With the interval unchanged the due time stays, a new interval restarts the count from now,
    // and switching it off clears the due time and stops the timer.
    if (PeriodicBackup)
        PeriodicBackup->SettingsChanged(Now());
}

void TShellCommands::HelpActionExecute() {
    Help->ShowContents();
}

void TShellCommands::AboutActionExecute() {
    TAboutForm about(&window_);
    ExecModal(about);
}

// Empty while there is no timer page or it is not running; the tray then shows only its title.
QString TShellCommands::TimerStatus() const {
    const TTimerControl* timer = window_.TimerPage();
    if (!timer || !timer->isRunning())
        return {};
    TWorkPeriod period = timer->Period();
    // A copy of the period, closed at the current whole minute, so the count matches whole
    // minutes.
    period.EndDateTime = TruncToMinute(Now());
    // ElapsedWork gives a fraction of a day, which is turned into rounded minutes: 0.0625 of a day
    // is 90 minutes, shown as 1:30. A negative count shows as 0:00.
    const auto minutes = static_cast<long long>(std::llround(ElapsedWork(period) * datetime::kMinutesPerDay));
    const QString elapsed = QStringLiteral("%1:%2")
                                .arg(std::max(0LL, minutes) / 60)
                                .arg(std::max(0LL, minutes) % 60, 2, 10, QLatin1Char('0'));
    // While the away guard is waiting for an answer, the hint says so after the project and the
    // time.
    if (window_.AwayGuard && window_.AwayGuard->awaitingAnswer())
        return tr("%1, %2 worked; waiting for your answer about the time away")
            .arg(timer->ProjectNameLabel->text(), elapsed);
    return tr("%1, %2 worked").arg(timer->ProjectNameLabel->text(), elapsed);
}
