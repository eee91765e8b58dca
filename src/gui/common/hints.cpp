/*
 * Installs an application-wide event filter that sends a widget's tool tip as a status tip when
 * the mouse enters it.
 */
#include "hints.h"

#include <QApplication>
#include <QStatusTipEvent>
#include <QWidget>

THintRouter::THintRouter(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

THintRouter::~THintRouter() {
    qApp->removeEventFilter(this);
}

bool THintRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A widget with its own status tip already shows it.
        if (widget->statusTip().isEmpty() && !widget->toolTip().isEmpty()) {
            // On Leave an empty status tip clears the status bar again.
            QStatusTipEvent tip(type == QEvent::Enter ? widget->toolTip() : QString());
            QCoreApplication::sendEvent(widget, &tip);
        }
    }
    // The event is always passed on; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}
