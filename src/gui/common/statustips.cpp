/*
 * Puts the status tips raised inside a window into a chosen status bar. The filter is parented to
 * the window, so it lives as long as the window does, and it consumes each StatusTip event it
 * handles.
 */
#include "statustips.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QWidget>

namespace {

class StatusTipFilter : public QObject {
public:
    StatusTipFilter(QWidget& window, QStatusBar& statusBar) : QObject(&window), statusBar_(&statusBar) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // If the status bar is destroyed first, the QPointer becomes null and tips pass on as
        // usual.
        if (event->type() != QEvent::StatusTip || !statusBar_)
            return QObject::eventFilter(watched, event);
        statusBar_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }

private:
    QPointer<QStatusBar> statusBar_;
};

} // namespace

void ShowStatusTipsIn(QWidget& window, QStatusBar& statusBar) {
    window.installEventFilter(new StatusTipFilter(window, statusBar));
}
