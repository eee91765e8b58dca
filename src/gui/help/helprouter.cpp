/*
 * Routes help requests to a single help window. An event filter on the whole application catches
 * plain F1, and TopicOf walks from the focused widget up through its parents to the first positive
 * "helpContext" property. The window is made on first use and kept, and before each showing its
 * modality is set to match whether another modal widget is active.
 */
#include "helprouter.h"

#include "gui/help/helpwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

THelpRouter::THelpRouter(const QString& helpFolder, QObject* parent) : QObject(parent), folder_(helpFolder) {
    // The filter on qApp sees key presses for every object; the destructor removes it.
    qApp->installEventFilter(this);
}

THelpRouter::~THelpRouter() {
    qApp->removeEventFilter(this);
}

int THelpRouter::TopicOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QVariant context = widget->property("helpContext");
        // The nearest positive context wins, so a page without one inherits its window's topic;
        // values that do not convert to a positive number are skipped.
        if (context.isValid() && context.toInt() > 0)
            return context.toInt();
    }
    return 0;
}

THelpWindow& THelpRouter::window() {
    if (!window_)
        window_ = std::make_unique<THelpWindow>(folder_);
    // A modal dialog blocks every window but those above it: while one is open the help window
    // is modal too, so that it can be read and closed.
    const Qt::WindowModality modality =
        QApplication::activeModalWidget() && QApplication::activeModalWidget() != window_.get()
            ? Qt::ApplicationModal
            : Qt::NonModal;
    // Modality only takes effect when a window is shown, so it is hidden first; ShowTopic shows it
    // again.
    if (window_->windowModality() != modality) {
        window_->hide();
        window_->setWindowModality(modality);
    }
    return *window_;
}

void THelpRouter::ShowTopic(int topic) {
    THelpWindow& help = window();
    // Topic 0 or below opens the contents.
    if (topic > 0)
        help.ShowTopic(topic);
    else
        help.ShowContents();
    help.show();
    help.raise();
    help.activateWindow();
}

void THelpRouter::ShowContents() {
    ShowTopic(0);
}

bool THelpRouter::eventFilter(QObject* watched, QEvent* event) {
    // Only F1 with no modifier is taken; Shift+F1 and the like pass on.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // F1 inside the help window itself stays there.
        if (window_ && (widget == window_.get() || window_->isAncestorOf(widget)))
            return true;
        // Returning true consumes the key, so the widget itself never sees F1.
        ShowTopic(TopicOf(widget));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
