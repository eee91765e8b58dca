/*
 * Opens the Charts page on the fixture's folder and checks what it draws for the default range,
 * quick choices, hand-set ranges, a client filter and billable-only. The tests also check that a
 * request is superseded, that the page reads again after maintenance, and that bar clicks become
 * timesheet links. The helper `f.drawn()` waits for the latest request before each check, so every
 * assertion reads figures that have finished drawing.
 */
#include "chartsfixture.h"
#include "core/charts/chartcriteria.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/maintenancestate.h"
#include "gui/common/criteriaboxes.h"
#include "gui/lists/listpages.h"
#include "gui/reports/errorindicator.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Returns the labels of the first bar-category axis in the chart. If there is none, it returns an
// empty list, so a mismatch fails the comparison instead of crashing.
QStringList categories(QChartView* view) {
    for (QAbstractAxis* axis : view->chart()->axes())
        if (auto* names = qobject_cast<QBarCategoryAxis*>(axis))
            return names->categories();
    return {};
}

TEST(ChartsPage, OpensOnTheCurrentMonthAndDrawsItsRows) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    ASSERT_TRUE(page.Shown());
    // The clock stands at 15 February 2024, so the default range is that whole month.
    EXPECT_EQ(page.Shown()->criteria.start, QDate(2024, 2, 1));
    // 2024 is a leap year, so February ends on the 29th.
    EXPECT_EQ(page.Shown()->criteria.end, QDate(2024, 2, 29));
    EXPECT_EQ(page.ChartStack->currentWidget(), page.ChartPanel);
    // T4's project is gone and T5 is in March: 3 + 2 + 1 hours, 4 of them billable.
    EXPECT_EQ(page.Shown()->totals.totalMinutes(), 6 * 60);
    // 360 minutes are shown as hours and minutes, 6:00.
    EXPECT_TRUE(page.SummaryLabel->text().contains(QStringLiteral("Total: 6:00 hours")))
        << page.SummaryLabel->text().toStdString();
    // Four of the six hours are billable (T1 3 + T3 1): 4 / 6 is about 66.7%, shown rounded as
    // 67%.
    EXPECT_TRUE(page.SummaryLabel->text().contains(QStringLiteral("Billable: 4:00 hours (67%)")));
    // The billable amounts T1 3000000 and T3 1000000 add up to 4000000 raw units. At 10000 units
    // per dollar, as the amount editor's parse shows, that is $400.00.
    EXPECT_TRUE(page.SummaryLabel->text().contains(QStringLiteral("$400.00")));
    // Hours fall on two days, 1 February (3h) and 5 February (2h + 1h), so 6h / 2 days = 3:00.
    EXPECT_TRUE(page.SummaryLabel->text().contains(QStringLiteral("Average per day worked: 3:00 hours")));
    EXPECT_EQ(categories(page.PeriodView).size(), 29); // every day of February, with hours or without
    // The largest client at the top: the axis lists its categories from the bottom.
    EXPECT_EQ(categories(page.ClientView), (QStringList{"Birch  $100.00", "Acme  $300.00"}));
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

TEST(ChartsPage, TheEndOfMaintenanceReadsTheRestoredFiles) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    // The backup below is taken before T6 is added, so restoring it must remove that hour again.
    const QString dataFolder = f.db.data.MainDB.folder();
    TempFolder backup;
    // The first call, with false, copies the data files into the backup folder. The call inside
    // the maintenance scope, with true, brings them back.
    CopyDataFiles(f.db.data, false, dataFolder, backup.path(), {});
    insertRow(f.db.data, "TIMESHEET",
              {{"TS_PK", "T6"},
               {"TS_CL", "C1"},
               {"TS_PR", "P1"},
               {"TS_StartDate", "2024-02-07"},
               {"TS_EndDate", "2024-02-07"},
               {"TS_TotalDuration", 1 / 24.0},
               {"TS_Billable", false}});
    // An explicit Refresh is needed here to count the new row: 6 + 1 = 7 hours.
    page.Refresh();
    f.drawn();
    ASSERT_EQ(page.Shown()->totals.totalMinutes(), 7 * 60);
    {
        const MaintenanceRunning running;
        CopyDataFiles(f.db.data, true, dataFolder, backup.path(), {});
    }
    // No Refresh is called after the restore; the new figures must come from the page reacting to
    // the end of `MaintenanceRunning`.
    f.drawn();
    EXPECT_EQ(page.Shown()->totals.totalMinutes(), 6 * 60);
}

TEST(ChartsPage, QuickChoicesSetTheRange) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    ASSERT_EQ(page.QuickRangeButtons.size(), 5);
    // Over a whole year the page groups by week. The total is 3 + 2 + 1 + 4 = 10 hours, because
    // March's T5 is now inside the range and T4 is still left out.
    page.QuickRangeButtons.at(4)->click(); // This year
    f.drawn();
    EXPECT_EQ(page.Shown()->criteria.start, QDate(2024, 1, 1));
    EXPECT_EQ(page.Shown()->criteria.end, QDate(2024, 12, 31));
    EXPECT_EQ(page.Shown()->period, charts::Period::Week);
    EXPECT_EQ(page.Shown()->totals.totalMinutes(), 10 * 60);
    // 15 February 2024 is a Thursday, so this week starts Monday the 12th and the week before runs
    // from the 5th to the 11th.
    page.QuickRangeButtons.at(1)->click(); // Last week: Monday 5 to Sunday 11 February
    f.drawn();
    EXPECT_EQ(page.Shown()->criteria.start, QDate(2024, 2, 5));
    EXPECT_EQ(page.Shown()->criteria.end, QDate(2024, 2, 11));
}

TEST(ChartsPage, ARangeWithoutTimesheetsSaysSo) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    page.SetRange(QDate(2023, 1, 1), QDate(2023, 1, 31));
    f.drawn();
    EXPECT_EQ(page.ChartStack->currentWidget(), page.MessageLabel);
    // Dates in the message use the day/month/year form.
    EXPECT_EQ(page.MessageLabel->text(), QStringLiteral("No timesheets between 01/01/2023 and 31/01/2023."));
}

TEST(ChartsPage, AnEndBeforeTheStartIsMarkedAndNothingIsRead) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    const charts::ChartCriteria before = page.Shown()->criteria;
    QSignalSpy drawn(&page, &TChartsPage::chartsDrawn);
    page.SetRange(QDate(2024, 2, 10), QDate(2024, 2, 1));
    EXPECT_TRUE(page.RangeError->hasError());
    // A reversed range starts no read at all; it is refused before any request.
    EXPECT_FALSE(page.IsReading());
    f.drawn();
    EXPECT_EQ(page.Shown()->criteria.start, before.start); // the last figures stay
    EXPECT_TRUE(f.prompter.errors.isEmpty());
    // A valid range clears the marker and is read as usual.
    page.SetRange(QDate(2024, 2, 1), QDate(2024, 2, 10));
    f.drawn();
    EXPECT_FALSE(page.RangeError->hasError());
    EXPECT_EQ(page.Shown()->criteria.end, QDate(2024, 2, 10));
}

TEST(ChartsPage, ANewerRequestSupersedesOneUnderWay) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    QSignalSpy drawn(&page, &TChartsPage::chartsDrawn);
    // The second SetRange is issued without waiting for the first, so the year request is still
    // under way when March replaces it.
    page.SetRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    page.SetRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    f.drawn();
    // Extra event rounds give any late result of the year request a chance to arrive, so the count
    // below shows it was dropped rather than merely slow.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(page.Shown()->criteria.start, QDate(2024, 3, 1));
    EXPECT_EQ(drawn.count(), 1); // the superseded year was never drawn
}

TEST(ChartsPage, ABarLeadsToTheTimesheetsPageWithItsRows) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    QSignalSpy requested(&page, &TChartsPage::timesheetsRequested);
    // Acme is the top bar, drawn last.
    page.BarClicked(page.ClientView, 1);
    ASSERT_EQ(requested.count(), 1);
    const auto acme = requested.at(0).at(0).value<TimesheetLink>();
    EXPECT_EQ(acme, (TimesheetLink{"C1", "Acme", {}, {}, QDate(2024, 2, 1), QDate(2024, 2, 29)}));
    // A day's bar: that day, every client.
    EXPECT_EQ(page.LinkOf(page.PeriodView, 4),
              (TimesheetLink{{}, {}, {}, {}, QDate(2024, 2, 5), QDate(2024, 2, 5)}));
    // A project's bar: the project and its client.
    const std::optional<TimesheetLink> door = page.LinkOf(page.ProjectView, 0);
    ASSERT_TRUE(door);
    EXPECT_EQ(door->projectKey, "P2");
    EXPECT_EQ(door->clientKey, "C2");

    // The Timesheets page searches for exactly the rows the bar adds up.
    TListTimesheets* list =
        CreatePage<TListTimesheets>(QStringLiteral("Timesheet"), nullptr, f.db.data, f.options);
    // The link's dates are turned into date-times to fill the Timesheets page's range fields.
    list->ShowRows(acme.clientKey, acme.clientName, acme.projectKey, acme.projectName,
                   datetime::fromDate(acme.first), datetime::fromDate(acme.last));
    EXPECT_EQ(list->CL_Name->text(), "Acme");
    EXPECT_EQ(list->TS_StartDate->text(), "01/02/2024");
    EXPECT_EQ(list->TS_EndDate->text(), "29/02/2024");
    // The Timesheets page row count must equal the `rowCount` of the first entry in `byClient`.
    // This ties the bar's figure to the rows a user would find.
    EXPECT_EQ(list->RecordCount(), page.Shown()->byClient.front().rowCount);
    delete list;
}

TEST(ChartsPage, AChosenClientNarrowsEveryChart) {
    ChartsFixture f;
    TChartsPage& page = f.open();
    page.SetClient(QStringLiteral("C2"), QStringLiteral("Birch"));
    f.drawn();
    // With Birch chosen, only T3 falls in February, so the total is 60 minutes.
    EXPECT_EQ(page.Shown()->totals.totalMinutes(), 60);
    EXPECT_EQ(page.ProjectView->chart()->title(), QStringLiteral("Hours by project of Birch"));
    // Once a client is chosen, even a day's bar link carries that client's key.
    EXPECT_EQ(page.LinkOf(page.PeriodView, 4)->clientKey, "C2");
    // Ticking the box starts a new request, which `f.drawn()` waits for.
    page.BillableOnly->setChecked(true);
    f.drawn();
    EXPECT_TRUE(page.Shown()->criteria.billableOnly);
}

} // namespace
