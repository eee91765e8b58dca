/*
 * Checks the main window's Reports menu. It must hold only the Timesheet Report command, and
 * triggering that command must open one modal dialog, named CustomTimesheetForm and parented to
 * the window. The test also checks that the reports folder option ends in reports/.
 */
#include "core/settings/globaloptions.h"
#include "gui/app/mainform.h"
#include "gui/reports/customtimesheet.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

TEST(ReportsMenu, TimesheetReportOpensTheCustomReportDialogModally) {
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window(program.path(), data);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("ReportsMenu"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("&Reports"));
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* action = menu->actions().first();
    EXPECT_EQ(action->text(), QStringLiteral("&Timesheet Report ..."));
    EXPECT_EQ(action->objectName(), QStringLiteral("TimesheetRptAction"));

    QStringList opened;
    // The hook stands in for running the dialog: it records the dialog's name, checks its parent
    // and rejects it.
    ScopedModalHook hook([&](QDialog& dialog) {
        opened << dialog.objectName();
        EXPECT_EQ(dialog.parentWidget(), &window);
        return int(QDialog::Rejected);
    });
    action->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("CustomTimesheetForm")});
    EXPECT_TRUE(window.GlobalOptions()->ReportsFolder.endsWith(QStringLiteral("reports/")));
}
