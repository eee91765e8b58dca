/*
 * Tests the custom timesheet report form, from choosing a client or project through validation to
 * printing. A manual clock is fixed at 15 June 2024 14:30, so "today", "tomorrow" and the default
 * end date are known values. Modal dialogs are answered by hooks: previews are counted and their
 * text kept, the project tree picks a key, and the date picker picks a day. Errors appear either
 * on the form's indicators or through the scripted prompter, and the tests check which of the two
 * was used.
 */
#include "core/types/clock.h"
#include "gui/common/criteriaboxes.h"
#include "gui/common/zullabel.h"
#include "gui/reports/customtimesheet.h"
#include "gui/reports/errorindicator.h"
#include "gui/tree/projecttreeform.h"
#include "gui/tree/projecttreeview.h"
#include "reportsupport.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using datetime::encode;

// One client, Acme, with projects Audit and Build, each having one timesheet at 09:00 (on 3 and 4
// June).
class CustomTimesheetForm : public ::testing::Test {
protected:
    void SetUp() override {
        acme = rows::addClient(db.data, QStringLiteral("Acme"));
        audit = rows::addProject(db.data, acme, QStringLiteral("Audit"));
        build = rows::addProject(db.data, acme, QStringLiteral("Build"));
        rows::addTimesheet(db.data, acme, audit, encode(2024, 6, 3, 9, 0), true);
        rows::addTimesheet(db.data, acme, build, encode(2024, 6, 4, 9, 0), true);
    }

    // Picks the node of that key in the project selection dialog when it opens.
    ModalHook choosing(const QString& key, SeenPreviews& previews) {
        return [key, &previews](QDialog& dialog) {
            if (previews.take(dialog))
                return int(QDialog::Accepted);
            auto* tree = qobject_cast<TProjectTree*>(&dialog);
            EXPECT_TRUE(tree);
            if (!tree)
                return int(QDialog::Rejected);
            EXPECT_TRUE(tree->Context.isEmpty()); // a client is accepted too
            EXPECT_TRUE(tree->ProjectTree->selectKey(key));
            tree->SelectActionExecute();
            return tree->result();
        };
    }

    // The clock is declared before ScopedClock, so it exists before it is installed and outlives
    // the installation.
    ManualClock clock{encode(2024, 6, 15, 14, 30)};
    ScopedClock clockInstalled{clock};
    ScriptedPrompter prompter;
    TestDatabase db;
    QString acme, audit, build;
};

TEST_F(CustomTimesheetForm, OpensWithTodayAsEndDateAndNothingElseChosen) {
    TCustomTimesheetForm form(db.data, builtReportsFolder());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Custom Timesheet Report"));
    EXPECT_EQ(form.property("helpContext").toInt(), 21);
    // The start date opens empty and the end date opens as the clock's now.
    EXPECT_FALSE(form.TS_StartDate->date());
    EXPECT_EQ(form.TS_EndDate->date(), clock.now());
    EXPECT_EQ(form.TS_EndDate->text(), QStringLiteral("15/06/2024"));
    EXPECT_TRUE(form.TS_Billable->isChecked());
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Endiing Start Date:"));
    EXPECT_EQ(form.TS_StartDate->button()->toolTip(), QStringLiteral("Select Timesheet Start Date"));
    EXPECT_TRUE(form.PrintButton->isDefault());
    EXPECT_EQ(form.CL_Name->toolTip(), QStringLiteral("Name of client."));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(CustomTimesheetForm, PrintedAtOnceMarksBothBoxesAndShowsNothing) {
    SeenPreviews previews;
    // Returns 1 only for preview dialogs; any other dialog gets 0.
    ScopedModalHook hook([&](QDialog& dialog) { return previews.take(dialog) ? 1 : 0; });
    TCustomTimesheetForm form(db.data, builtReportsFolder());
    // Both missing fields are marked in one click, and no preview or error box appears.
    form.PrintButton->click();
    EXPECT_EQ(form.StartDateIndicator->message(), QStringLiteral("Beginning Start Date must be specified."));
    EXPECT_EQ(form.ClientIndicator->message(), QStringLiteral("Client Name must be specified."));
    EXPECT_EQ(form.ClientIndicator->toolTip(), QStringLiteral("Client Name must be specified."));
    EXPECT_TRUE(previews.titles.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(CustomTimesheetForm, ClientChosenPrintsAllItsProjectsAndStaysOpen) {
    SeenPreviews previews;
    ScopedModalHook hook(choosing(acme, previews));
    TCustomTimesheetForm form(db.data, builtReportsFolder());
    form.show();
    // Choosing a client fills only the client key and name; the project stays empty.
    form.CL_NameClickBtn();
    EXPECT_EQ(form.ClientKey, acme);
    EXPECT_TRUE(form.ProjectKey.isEmpty());
    EXPECT_EQ(form.CL_Name->text(), QStringLiteral("Acme"));
    EXPECT_TRUE(form.PR_Name->text().isEmpty());

    form.TS_StartDate->setDate(encode(2024, 6, 1));
    form.PrintButton->click();
    EXPECT_FALSE(form.StartDateIndicator->hasError());
    EXPECT_FALSE(form.ClientIndicator->hasError());
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(previews.titles, QStringList{QStringLiteral("Custom Timesheet Report")});
    EXPECT_TRUE(previews.texts[0].contains(QStringLiteral("Audit")));
    EXPECT_TRUE(previews.texts[0].contains(QStringLiteral("Build")));
    // The range runs from the chosen start date to the default end date, which is today.
    EXPECT_TRUE(previews.texts[0].contains(QStringLiteral("01/06/2024 to 15/06/2024")));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(CustomTimesheetForm, ProjectChosenPrintsOnlyThatProject) {
    SeenPreviews previews;
    ScopedModalHook hook(choosing(build, previews));
    TCustomTimesheetForm form(db.data, builtReportsFolder());
    // Choosing the project Build also fills its client, Acme.
    form.CL_NameClickBtn();
    EXPECT_EQ(form.ClientKey, acme);
    EXPECT_EQ(form.ProjectKey, build);
    EXPECT_EQ(form.CL_Name->text(), QStringLiteral("Acme"));
    EXPECT_EQ(form.PR_Name->text(), QStringLiteral("Build"));

    form.TS_StartDate->setDate(encode(2024, 6, 1));
    form.PrintButtonClick();
    ASSERT_EQ(previews.texts.size(), 1);
    EXPECT_TRUE(previews.texts[0].contains(QStringLiteral("Build")));
    EXPECT_FALSE(previews.texts[0].contains(QStringLiteral("Audit")));
}

TEST_F(CustomTimesheetForm, StartDateAfterEndDateIsMarkedAndAClearedMarkGoes) {
    SeenPreviews previews;
    ScopedModalHook hook(choosing(acme, previews));
    TCustomTimesheetForm form(db.data, builtReportsFolder());
    form.CL_NameClickBtn();
    // A start date of 10 June after an end date of 9 June is marked, and the valid client
    // indicator stays clear.
    form.TS_StartDate->setDate(encode(2024, 6, 10));
    form.TS_EndDate->setDate(encode(2024, 6, 9));
    form.PrintButtonClick();
    EXPECT_EQ(form.StartDateIndicator->message(),
              QStringLiteral("Beginning Start Date cannot be later than the Ending Start Date."));
    EXPECT_FALSE(form.ClientIndicator->hasError());
    EXPECT_TRUE(previews.titles.isEmpty());

    // 16 June is after the clock's date, so it counts as the future even with no end date set.
    form.TS_StartDate->setDate(encode(2024, 6, 16)); // tomorrow
    form.TS_EndDate->setDate(std::nullopt);
    form.PrintButtonClick();
    EXPECT_EQ(form.StartDateIndicator->message(),
              QStringLiteral("Beginning Start Date cannot be in the future."));

    // Today with no end date passes, the earlier mark is cleared, and exactly one preview is
    // shown.
    form.TS_StartDate->setDate(encode(2024, 6, 15)); // today, with no end date: no upper bound
    form.PrintButtonClick();
    EXPECT_FALSE(form.StartDateIndicator->hasError());
    EXPECT_EQ(previews.titles.size(), 1);
}

TEST_F(CustomTimesheetForm, MissingTemplateIsReportedAndTheDialogStaysUsable) {
    SeenPreviews previews;
    ScopedModalHook hook(choosing(acme, previews));
    TempFolder empty;
    // The reports folder is empty, so the template cannot be found; the error names the missing
    // file and no preview opens.
    TCustomTimesheetForm form(db.data, empty.path());
    form.CL_NameClickBtn();
    form.TS_StartDate->setDate(encode(2024, 6, 1));
    form.PrintButtonClick();
    EXPECT_TRUE(previews.titles.isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains(QStringLiteral("customlisttimesheetsreportform.mustache")));
}

TEST_F(CustomTimesheetForm, EndDatePickedFromTheCalendarStillCoversThatWholeDay) {
    SeenPreviews previews;
    ScopedModalHook hook([&](QDialog& dialog) {
        if (previews.take(dialog))
            return int(QDialog::Accepted);
        if (auto* tree = qobject_cast<TProjectTree*>(&dialog)) {
            EXPECT_TRUE(tree->ProjectTree->selectKey(audit));
            tree->SelectActionExecute();
            return tree->result();
        }
        // Besides previews and the tree, the only other dialog expected is the end date calendar.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Timesheet End Date"));
        dialog.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2024, 6, 3));
        return int(QDialog::Accepted);
    });
    TCustomTimesheetForm form(db.data, builtReportsFolder());
    form.CL_NameClickBtn();
    form.TS_StartDate->setDate(encode(2024, 6, 3));
    // The end date is 3 June, the same day as the start. The 09:00 timesheet that day is still
    // printed, so the end date reaches the end of that day rather than its midnight start.
    form.TS_EndDate->ClickBtn();
    EXPECT_EQ(form.TS_EndDate->text(), QStringLiteral("03/06/2024"));
    form.PrintButtonClick();
    ASSERT_EQ(previews.texts.size(), 1);
    EXPECT_TRUE(previews.texts[0].contains(QStringLiteral("09:00:00"))); // the timesheet of that day
}

} // namespace
