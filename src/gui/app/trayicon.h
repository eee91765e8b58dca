#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

// The notification-area icon of the main window: shown from start-up to exit, with a menu to show
// the window again or exit. Minimising the window hides it, task bar button included, so that only
// the icon remains; a click on the icon or "&Show Horalyn" brings the window back. On a desktop
// without a notification area minimising works as usual, so the window can always be found again.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    using Availability = std::function<bool()>;
    // What the project timer is doing, for the hint; empty while it is not running.
    using TimerStatus = std::function<QString()>;

    TTrayIcon(QMainWindow& window, QAction* exitAction, Availability trayAvailable = systemTrayAvailable());
    ~TTrayIcon() override;

    static Availability systemTrayAvailable();
    static QString baseHint();

    QSystemTrayIcon* JvTrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* RestoreFromTrayAction = nullptr;

    void setTimerStatus(TimerStatus status) { timerStatus_ = std::move(status); }
    // Shows and restores the main window.
    void RestoreFromTrayActionExecute();
    // Brings the hint up to date with the project timer.
    void UpdateHint();
    // A notification beside the icon; clicking it shows the window. Where the desktop has no
    // notification area, the message goes nowhere and the caller's own display must do.
    void ShowReminder(const QString& text);
    QString lastReminder() const { return lastReminder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& window_;
    Availability trayAvailable_;
    TimerStatus timerStatus_;
    QString lastReminder_;
};
