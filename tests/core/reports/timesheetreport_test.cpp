/*
 * Tests the custom timesheet report: its data from a test database, its rendered template and the
 * checks on its dialog fields. A fixture seeds two clients, four projects and timesheets placed
 * around the edges of March 2024, then builds the input with customTimesheetReportInput for Acme
 * over that month. The tests read the project dataset, each project's timesheet detail dataset and
 * the total variables, or render the template and count its tables. The last test drives
 * checkReportStartDate and checkReportClient against a fixed current time.
 */
#include "core/reports/reportcatalog.h"
#include "core/reports/reportrender.h"
#include "core/reports/timesheetreport.h"
#include "core/types/guid.h"
#include "support/htmlparse.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using datetime::encode;
using datetime::minutes;

// Writes one timesheet through the shared WorkTable. The table is closed first so it can be
// pointed at Timesheet, and closed again afterwards. The start is split into separate date and
// time fields. The end keeps the start's date with the duration added to the time, and every row
// gets the same rate of 12000 cents.
void addTimesheet(TdmData& data, const QString& client, const QString& project, TDateTime start,
                  int durationMinutes, qint64 amountCents, bool billable, const QString& notes = {}) {
    TWorkTable& table = data.WorkTable;
    table.Close();
    table.SetTableName(QStringLiteral("Timesheet"));
    table.Open();
    table.Append();
    table.SetFieldByName(QStringLiteral("TS_PK"), FieldValue::text(NewGuidKey()));
    table.SetFieldByName(QStringLiteral("TS_StartDate"), FieldValue::dateTime(datetime::dateOf(start)));
    table.SetFieldByName(QStringLiteral("TS_StartTime"), FieldValue::dateTime(datetime::timeOf(start)));
    table.SetFieldByName(QStringLiteral("TS_EndDate"), FieldValue::dateTime(datetime::dateOf(start)));
    table.SetFieldByName(QStringLiteral("TS_EndTime"),
                         FieldValue::dateTime(datetime::timeOf(start) + minutes(durationMinutes)));
    table.SetFieldByName(QStringLiteral("TS_TotalDuration"), FieldValue::dateTime(minutes(durationMinutes)));
    table.SetFieldByName(QStringLiteral("TS_TotalAmount"),
                         FieldValue::currency(Currency::fromCents(amountCents)));
    table.SetFieldByName(QStringLiteral("TS_Rate"), FieldValue::currency(Currency::fromCents(12000)));
    table.SetFieldByName(QStringLiteral("TS_Billable"), FieldValue::boolean(billable));
    table.SetFieldByName(QStringLiteral("TS_Notes"), FieldValue::text(notes));
    table.SetFieldByName(QStringLiteral("TS_CL"), FieldValue::text(client));
    table.SetFieldByName(QStringLiteral("TS_PR"), FieldValue::text(project));
    table.Post();
    table.Close();
}

// Acme has three projects (stored out of name order); Other has one. March 2024.
class CustomTimesheetReport : public ::testing::Test {
protected:
    // Projects are added out of name order and Website's timesheets out of time order, so sorting
    // is exercised. The 29 February and 1 April rows fall outside the range, Unbilled is the one
    // non-billable row, and the last row belongs to Other; each must be left out of the default
    // report.
    void SetUp() override {
        TdmData& data = db.data;
        acme = rows::addClient(data, QStringLiteral("Acme"));
        other = rows::addClient(data, QStringLiteral("Other"));
        website = rows::addProject(data, acme, QStringLiteral("Website"));
        audit = rows::addProject(data, acme, QStringLiteral("audit"));
        idle = rows::addProject(data, acme, QStringLiteral("Idle"));
        const QString elsewhere = rows::addProject(data, other, QStringLiteral("Elsewhere"));
        addTimesheet(data, acme, website, encode(2024, 3, 10, 14, 0), 90, 18000, true,
                     QStringLiteral("Later <b>same</b> day"));
        addTimesheet(data, acme, website, encode(2024, 3, 10, 9, 0), 60, 12000, true,
                     QStringLiteral("Morning"));
        addTimesheet(data, acme, website, encode(2024, 3, 1, 8, 0), 30, 6000, true,
                     QStringLiteral("First day"));
        addTimesheet(data, acme, website, encode(2024, 3, 31, 23, 0), 15, 3000, true,
                     QStringLiteral("Last day"));
        addTimesheet(data, acme, website, encode(2024, 2, 29, 10, 0), 60, 12000, true,
                     QStringLiteral("Before"));
        addTimesheet(data, acme, website, encode(2024, 4, 1, 10, 0), 60, 12000, true,
                     QStringLiteral("After"));
        addTimesheet(data, acme, website, encode(2024, 3, 5, 10, 0), 45, 0, false,
                     QStringLiteral("Unbilled"));
        addTimesheet(data, acme, audit, encode(2024, 3, 2, 10, 0), 600, 120001, true,
                     QStringLiteral("Audit"));
        addTimesheet(data, other, elsewhere, encode(2024, 3, 2, 10, 0), 60, 12000, true,
                     QStringLiteral("Not Acme"));
    }

    // The range runs from 1 March to 31 March at 16:45, yet the 31 March 23:00 row is still
    // listed, so the end is compared by day rather than by time of day.
    ReportInput report(const QString& project = {}, bool billable = true) {
        // The end date holds the time of day the dialog was opened at.
        return customTimesheetReportInput(
            db.data, {acme, project, encode(2024, 3, 1), encode(2024, 3, 31, 16, 45), billable},
            UserFormats::fixed());
    }

    // Collects one field from every record, in record order, as the formatted text the record
    // holds.
    static QStringList values(const ReportDataset& dataset, const char* field) {
        QStringList list;
        for (const ReportRecord& record : dataset.records)
            list << record.value(QString::fromLatin1(field));
        return list;
    }

    TestDatabase db;
    QString acme, other, website, audit, idle;
};

TEST_F(CustomTimesheetReport, ClientChosenListsAllItsProjectsByNameEachWithItsTimesheetsInOrder) {
    const ReportInput input = report();
    ASSERT_EQ(input.datasets.size(), 1u);
    const ReportDataset& projects = input.datasets[0];
    EXPECT_EQ(projects.name, QStringLiteral("ProjectDataset"));
    // Projects sort by name regardless of case, so lower-case audit comes first and Website, at
    // index 2, comes last.
    EXPECT_EQ(values(projects, "PR_Name"), (QStringList{"audit", "Idle", "Website"}));
    EXPECT_EQ(values(projects, "CL_Name"), (QStringList{"Acme", "Acme", "Acme"}));

    // Each project record holds its timesheets as its first detail dataset, sorted by date then
    // start time even though they were added out of that order.
    const ReportDataset& websiteRows = projects.records[2].details.at(0);
    EXPECT_EQ(websiteRows.name, QStringLiteral("TimesheetDataset"));
    EXPECT_EQ(values(websiteRows, "TS_Notes"),
              (QStringList{"First day", "Morning", "Later <b>same</b> day", "Last day"}));
    EXPECT_EQ(values(websiteRows, "TS_StartDate"),
              (QStringList{"01/03/2024", "10/03/2024", "10/03/2024", "31/03/2024"}));
    // Website's subtotal is 30 + 60 + 90 + 15 = 195 minutes, printed as 3:15, and $60 + $120 +
    // $180 + $30 = $390.00.
    EXPECT_EQ(projects.records[2].value(QStringLiteral("GroupDuration")), QStringLiteral("3:15"));
    EXPECT_EQ(projects.records[2].value(QStringLiteral("GroupAmount")), QStringLiteral("$390.00"));
    // Idle has no timesheets in range yet keeps its record, with an empty detail and a zero
    // amount.
    EXPECT_TRUE(projects.records[1].details.at(0).records.empty()); // Idle: no timesheets, still listed
    EXPECT_EQ(projects.records[1].value(QStringLiteral("GroupAmount")), QStringLiteral("$0.00"));

    EXPECT_EQ(input.title, QStringLiteral("Custom Timesheet Report"));
    EXPECT_EQ(input.variables.value(QStringLiteral("StartDate")), QStringLiteral("01/03/2024"));
    EXPECT_EQ(input.variables.value(QStringLiteral("EndDate")),
              QStringLiteral("31/03/2024")); // no time of day
    // The grand totals add Audit's 600 minutes and $1,200.01 to Website's figures, giving 795
    // minutes as 13:15 and $1,590.01 over five rows; the unbilled row is not counted.
    EXPECT_EQ(input.variables.value(QStringLiteral("TotalDuration")), QStringLiteral("13:15"));
    EXPECT_EQ(input.variables.value(QStringLiteral("TotalAmount")), QStringLiteral("$1,590.01"));
    EXPECT_EQ(input.variables.value(QStringLiteral("TimesheetCount")), QStringLiteral("5"));
}

TEST_F(CustomTimesheetReport, AClientWithoutProjectsStillHasItsNameOnTheReport) {
    const QString alone = rows::addClient(db.data, QStringLiteral("Alone & Co"));
    // A client with no projects gives an empty project dataset, but its name still reaches the
    // variables and the count is zero.
    const ReportInput input = customTimesheetReportInput(
        db.data, {alone, {}, encode(2024, 3, 1), encode(2024, 3, 31), true}, UserFormats::fixed());
    EXPECT_TRUE(input.datasets.at(0).records.empty());
    EXPECT_EQ(input.variables.value(QStringLiteral("CL_Name")), QStringLiteral("Alone & Co"));
    EXPECT_EQ(input.variables.value(QStringLiteral("TimesheetCount")), QStringLiteral("0"));
}

TEST_F(CustomTimesheetReport, ProjectChosenListsOnlyThatProject) {
    // With a project given, only its record is listed and the totals cover only its timesheets.
    const ReportInput input = report(audit);
    EXPECT_EQ(values(input.datasets[0], "PR_Name"), (QStringList{"audit"}));
    EXPECT_EQ(input.variables.value(QStringLiteral("TotalAmount")), QStringLiteral("$1,200.01"));
}

TEST_F(CustomTimesheetReport, BillableUntickedPrintsOnlyNonBillableRows) {
    // Unticking billable selects only the non-billable rows rather than all rows, so the billed
    // audit project is left with no timesheets.
    const ReportInput input = report({}, false);
    const ReportDataset& projects = input.datasets[0];
    EXPECT_EQ(values(projects.records[2].details.at(0), "TS_Notes"), (QStringList{"Unbilled"}));
    EXPECT_TRUE(projects.records[0].details.at(0).records.empty());
    EXPECT_EQ(values(projects.records[2].details.at(0), "TS_Billable"), (QStringList{"No"}));
    EXPECT_EQ(input.variables.value(QStringLiteral("TimesheetCount")), QStringLiteral("1"));
}

TEST_F(CustomTimesheetReport, TemplatePrintsGroupsSubtotalsAndGrandTotal) {
    // Rendered from the built template folder; the headings after the title are the project names
    // in sorted order.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
    const QString html = renderReportFile(folder, QString::fromLatin1(kCustomTimesheetTemplate), report());
    const ParsedHtml parsed = parseHtml(html);
    EXPECT_EQ(parsed.headings.value(0), QStringLiteral("Custom Timesheet Report"));
    EXPECT_EQ(parsed.headings.mid(1), (QStringList{"audit", "Idle", "Website"}));
    EXPECT_TRUE(parsed.text.contains(QStringLiteral("01/03/2024 to 31/03/2024")));

    // Tables: the heading block, then one per project, then the grand total.
    ASSERT_EQ(parsed.tables.size(), 5);
    // Index 3 counts the heading block, then audit and Idle, before Website.
    const QList<QStringList>& websiteTable = parsed.tables[3];
    ASSERT_EQ(websiteTable.size(), 6); // header, four timesheets, subtotal
    // The end time is printed as the start plus the duration: 08:00 plus 30 minutes gives
    // 08:30:00.
    EXPECT_EQ(websiteTable[1].mid(0, 4), (QStringList{"01/03/2024", "08:00:00", "08:30:00", "0:30"}));
    // The notes cell holds the markup as text, so the parser reads it as characters rather than as
    // a b element.
    EXPECT_EQ(websiteTable[3].value(6), QStringLiteral("Later <b>same</b> day"));
    EXPECT_EQ(websiteTable[5], (QStringList{"Subtotal Website", "3:15", "", "$390.00", ""}));
    // Idle's table prints a single placeholder row in place of timesheets.
    EXPECT_EQ(parsed.tables[2][1], (QStringList{"No timesheets in this period."}));
    EXPECT_EQ(parsed.tables[4][0], (QStringList{"Total for Acme: 5 timesheets", "13:15 hours", "$1,590.01"}));
}

struct StartDateCase {
    const char* name;
    std::optional<TDateTime> start;
    std::optional<TDateTime> end;
    const char* message; // empty: accepted
};

// A fixed now of 15 June 2024 at 14:30 keeps the checks independent of the real clock. A missing
// start is reported before anything else, and a start tomorrow is refused. A start later than the
// end is refused even when the end is only a minute short of midnight on the day before. A start
// on the same day as the end passes, and with no end the start is checked only against now.
TEST(CustomTimesheetChecks, StartDateRules) {
    const TDateTime now = encode(2024, 6, 15, 14, 30);
    const StartDateCase cases[] = {
        {"none", std::nullopt, now, "Beginning Start Date must be specified."},
        {"today", encode(2024, 6, 15), now, ""},
        {"tomorrow", encode(2024, 6, 16), std::nullopt, "Beginning Start Date cannot be in the future."},
        {"after end", encode(2024, 6, 10), encode(2024, 6, 9, 23, 59),
         "Beginning Start Date cannot be later than the Ending Start Date."},
        {"same day as end", encode(2024, 6, 9), encode(2024, 6, 9), ""},
        {"no end", encode(2024, 1, 1), std::nullopt, ""},
    };
    for (const StartDateCase& c : cases) {
        // An empty expected message means the check must give no message; value_or turns the
        // absence of a message into an empty string so both cases compare the same way.
        const auto message = checkReportStartDate(c.start, c.end, now);
        EXPECT_EQ(message.value_or(QString()), QString::fromUtf8(c.message)) << c.name;
    }
    // The client check only asks for a non-empty value; any name passes.
    EXPECT_EQ(checkReportClient(QString()).value_or(QString()),
              QStringLiteral("Client Name must be specified."));
    EXPECT_FALSE(checkReportClient(QStringLiteral("Acme")));
}

} // namespace
