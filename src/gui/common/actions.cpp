#include "actions.h"

#include "gui/common/images.h"

#include <QAction>

QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setStatusTip(hint);
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    // The command's picture comes with its name, so every menu, tool bar and tab shows the same one.
    action->setIcon(ActionImage(action->objectName()));
    return action;
}
