/*
 * Adds a Reports menu at the end of the menu bar with one Timesheet Report action, which opens the
 * custom timesheet dialog modally on the window's data and the options' reports folder.
 */
#include "reportsmenu.h"

#include "core/settings/globaloptions.h"
#include "gui/app/mainform.h"
#include "gui/common/actions.h"
#include "gui/common/modal.h"
#include "gui/reports/customtimesheet.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QAction* AddReportsMenu(TMainForm& form) {
    QAction* action = MakeAction(&form, "TimesheetRptAction", QObject::tr("&Timesheet Report ..."));
    QObject::connect(action, &QAction::triggered, &form, [&form] { TimesheetRptActionExecute(form); });
    QMenu* menu = form.menuBar()->addMenu(QObject::tr("&Reports"));
    menu->setObjectName(QStringLiteral("ReportsMenu"));
    menu->addAction(action);
    return action;
}

void TimesheetRptActionExecute(TMainForm& form) {
    TCustomTimesheetForm dialog(form.Data(), form.GlobalOptions()->ReportsFolder, &form);
    ExecModal(dialog);
}
