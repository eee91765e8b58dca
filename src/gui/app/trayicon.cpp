/*
 * Keeps a system tray icon for the main window and, through an event filter on the window's state
 * changes, hides a minimised window. The menu's show command, a click or double-click on the icon,
 * and a click on a shown message all lead to RestoreFromTrayActionExecute. A 15-second timer pulls
 * the project timer's status through the callback given to setTimerStatus and adds it to the
 * tooltip. The tray check is passed in, and it decides both whether the icon shows and whether
 * minimising hides the window.
 */
#include "trayicon.h"

#include "gui/common/actions.h"
#include "gui/common/appinfo.h"
#include "gui/common/images.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

TTrayIcon::TTrayIcon(QMainWindow& window, QAction* exitAction, Availability trayAvailable)
    : QObject(&window), window_(window), trayAvailable_(std::move(trayAvailable)) {
    setObjectName(QStringLiteral("TrayIcon"));
    RestoreFromTrayAction = MakeAction(this, "RestoreFromTrayAction", tr("&Show Horalyn"));
    connect(RestoreFromTrayAction, &QAction::triggered, this, &TTrayIcon::RestoreFromTrayActionExecute);

    PopupMenu1 = new QMenu(&window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(RestoreFromTrayAction);
    PopupMenu1->addSeparator();
    if (exitAction)
        PopupMenu1->addAction(exitAction);

    JvTrayIcon1 = new QSystemTrayIcon(ApplicationIcon(), this);
    JvTrayIcon1->setObjectName(QStringLiteral("JvTrayIcon1"));
    JvTrayIcon1->setToolTip(baseHint());
    JvTrayIcon1->setContextMenu(PopupMenu1);
    connect(JvTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            RestoreFromTrayActionExecute();
    });
    connect(JvTrayIcon1, &QSystemTrayIcon::messageClicked, this, &TTrayIcon::RestoreFromTrayActionExecute);
    // Checked once here. If the tray was not there yet, the first minimise that finds it shows the
    // icon.
    if (trayAvailable_())
        JvTrayIcon1->show();
    // The hint follows a running project timer to the minute.
    auto* hintTimer = new QTimer(this);
    hintTimer->setInterval(15 * 1000);
    connect(hintTimer, &QTimer::timeout, this, &TTrayIcon::UpdateHint);
    hintTimer->start();
    // Removed again in the destructor.
    window.installEventFilter(this);
}

// The filter is removed here, so the window no longer calls into this object once it is gone.
TTrayIcon::~TTrayIcon() {
    window_.removeEventFilter(this);
}

QString TTrayIcon::baseHint() {
    return appinfo::applicationTitle();
}

TTrayIcon::Availability TTrayIcon::systemTrayAvailable() {
    return &QSystemTrayIcon::isSystemTrayAvailable;
}

void TTrayIcon::RestoreFromTrayActionExecute() {
    // Clears only the minimised bit and keeps the rest of the state, so a window that was
    // maximised before minimising comes back maximised.
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void TTrayIcon::UpdateHint() {
    const QString status = timerStatus_ ? timerStatus_() : QString();
    // The title alone, or the title, a new line and the timer status, such as the project name
    // followed by "1:30 worked".
    JvTrayIcon1->setToolTip(status.isEmpty() ? baseHint() : baseHint() + QLatin1Char('\n') + status);
}

void TTrayIcon::ShowReminder(const QString& text) {
    lastReminder_ = text;
    // A message is shown only while the icon is visible, but lastReminder_ is kept either way for
    // the caller's own display.
    if (JvTrayIcon1->isVisible())
        JvTrayIcon1->showMessage(baseHint(), text, QSystemTrayIcon::Information);
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && window_.isMinimized() &&
        trayAvailable_()) {
        // The icon may have been missing at start-up when the desktop's panel came up late.
        JvTrayIcon1->show();
        // Hiding inside the state change confuses some window managers; hide right after it.
        QTimer::singleShot(0, &window_, [this] {
            // Checked again in the queued call, so a window restored between the state change and
            // this call stays shown.
            if (window_.isMinimized())
                window_.hide();
        });
    }
    // Every event still goes on to the window.
    return QObject::eventFilter(watched, event);
}
