/*
 * Checks the list reports from data rows through to printed HTML. A parameterised test takes each
 * report kind and feeds its rows through a MemoryRowSource into listReportInput with the fixed
 * user formats. It then renders the kind's template from the folder beside the executable and
 * parses the HTML back, comparing the title, the first heading and the leading cells of each table
 * row. Two more tests drive listReportInput alone: one checks that currency and duration totals
 * stay exact over a thousand rows, the other that a progress callback returning false ends the
 * read with no result.
 */
#include "core/reports/listreport.h"
#include "core/reports/reportcatalog.h"
#include "core/reports/reportrender.h"
#include "core/types/datetime.h"
#include "support/htmlparse.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using datetime::encode;
using datetime::hours;
using datetime::minutes;

QString builtReportsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
}

// The factories take C strings so each case reads as a literal; money takes whole cents, so
// money(12000) prints as $120.00 under the fixed formats.
FieldValue text(const char* value) {
    return FieldValue::text(QString::fromUtf8(value));
}
FieldValue money(qint64 cents) {
    return FieldValue::currency(Currency::fromCents(cents));
}

// The field name fills both the first and the second member, and the type is String unless a case
// gives another.
ListColumn column(const char* field, FieldType type = FieldType::String) {
    return {QString::fromLatin1(field), QString::fromLatin1(field), type};
}

struct ListCase {
    const char* kind;
    QList<ListColumn> columns;
    QList<QList<FieldValue>> rows;
    QStringList header;      // the first header cells of the report's table
    QList<QStringList> body; // the first cells of each row after the header, in order
};

class ListTemplates : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListTemplates, PrintEveryRowInOrderUnderTheTitle) {
    const ListCase& c = GetParam();
    const ListReport* report = listReportFor(QString::fromLatin1(c.kind));
    ASSERT_TRUE(report);
    MemoryRowSource rows(c.columns, c.rows);
    const auto input = listReportInput(rows, QString::fromLatin1(report->title), UserFormats::fixed());
    ASSERT_TRUE(input);
    const QString html =
        renderReportFile(builtReportsFolder(), QString::fromLatin1(report->templateName), *input);
    const ParsedHtml parsed = parseHtml(html);

    EXPECT_EQ(parsed.title, QString::fromLatin1(report->title));
    EXPECT_EQ(parsed.headings.value(0), QString::fromLatin1(report->title));
    // The table is found by its leading header cells, so the test does not depend on where the
    // template places it among other tables.
    const QList<QStringList> body = parsed.rowsOfTableHeaded(c.header);
    // More rendered rows than expected are allowed, such as a totals row a case leaves out; on
    // failure the whole HTML is printed.
    ASSERT_GE(body.size(), c.body.size()) << html.toStdString();
    // Each expected row is compared only with the same number of leading rendered cells, so
    // trailing columns are ignored.
    for (qsizetype i = 0; i < c.body.size(); ++i)
        EXPECT_EQ(body[i].mid(0, c.body[i].size()), c.body[i]) << "row " << i;
}

// Rows keep the order they are given, with Zeta before Acme. Nulls print as empty cells, and
// template columns with no source field print empty, which is why Zeta's default rate comes after
// three blanks. Currency totals are exact: 100050 plus 25 cents gives $1,000.75. Durations do not
// wrap at a day, so 25 hours plus 45 minutes gives 25:45. Nulls add nothing, so the account totals
// are $10.00 and $3.33. Integers print without grouping.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ListTemplates,
    ::testing::Values(
        ListCase{"Client",
                 {column("CL_Name"), column("CL_Code"), column("CL_Contact"),
                  column("CL_DefaultRate", FieldType::Currency)},
                 {{text("Zeta & Co"), text("Z1"), text("Zoe"), money(12000)},
                  {text("Acme"), text("A1"), FieldValue::null(), money(9950)}},
                 {"Name", "Code", "Contact"},
                 {{"Zeta & Co", "Z1", "Zoe", "", "", "", "$120.00"}, {"Acme", "A1", ""}}},
        ListCase{"Project",
                 {column("CL_Name"), column("PR_Name"), column("PR_StartDate", FieldType::Date),
                  column("PR_TotalCost", FieldType::Currency)},
                 {{text("Acme"), text("Audit"), FieldValue::dateTime(encode(2024, 3, 1)), money(100050)},
                  {text("Acme"), text("Build"), FieldValue::null(), money(25)}},
                 {"Client", "Project"},
                 {{"Acme", "Audit", "", "01/03/2024"}, {"Acme", "Build"}, {"Total", "$1,000.75"}}},
        // The timesheet page spells two columns in upper case; the template uses the schema's names.
        ListCase{
            "Timesheet",
            {column("CL_NAME"), column("PR_NAME"), column("TS_StartDate", FieldType::Date),
             column("TS_StartTime", FieldType::Time), column("TS_TotalDuration", FieldType::DateTime),
             column("TS_Billable", FieldType::Boolean), column("TS_TotalAmount", FieldType::Currency)},
            {{text("Acme"), text("Audit"), FieldValue::dateTime(encode(2024, 3, 1)),
              FieldValue::dateTime(encode(1899, 12, 30, 9, 30)), FieldValue::dateTime(hours(25)),
              FieldValue::boolean(true), money(250000)},
             {text("Acme"), text("Build"), FieldValue::dateTime(encode(2024, 3, 2)), FieldValue::dateTime(0),
              FieldValue::dateTime(minutes(45)), FieldValue::boolean(false), money(7501)}},
            {"Client", "Project", "Date"},
            {{"Acme", "Audit", "01/03/2024", "09:30:00", "", "25:00", "Yes", "", "$2,500.00"},
             {"Acme", "Build", "02/03/2024", "00:00:00", "", "0:45", "No", "", "$75.01"},
             {"Total", "25:45", "", "$2,575.01"}}},
        ListCase{"Account",
                 {column("CL_Name"), column("PR_Name"), column("GL_CreditAmount", FieldType::Currency),
                  column("GL_DebitAmount", FieldType::Currency)},
                 {{text("Acme"), FieldValue::null(), money(1000), FieldValue::null()},
                  {text("Acme"), text("Audit"), FieldValue::null(), money(333)}},
                 {"Client", "Project"},
                 {{"Acme", ""}, {"Acme", "Audit"}, {"Total", "$10.00", "$3.33"}}},
        ListCase{"Vehicle",
                 {column("CL_Name"), column("PR_Name"), column("VE_PlateNumber"),
                  column("VE_OdometreStart", FieldType::Integer)},
                 {{text("Acme"), text("Audit"), text("ABC-123"), FieldValue::integer(1200)},
                  {text("Beta"), FieldValue::null(), text("XYZ"), FieldValue::integer(7)}},
                 {"Client", "Project", "Plate Number"},
                 {{"Acme", "Audit", "ABC-123", "", "", "", "1200"}, {"Beta", "", "XYZ"}}}),
    [](const auto& testCase) { return std::string(testCase.param.kind); });

// A thousand of these raw amounts must total exactly $100.00, so each is ten cents. A thousand
// 90-minute durations give 1500 hours, printed as 1500:00 rather than as days. The trailing
// all-null row adds to neither total but is still counted, giving 1001 records.
TEST(ListReportInput, SumsMoneyExactlyAndDurationsAcrossDays) {
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < 1000; ++i) // 0.10 a thousand times: a float sum would drift
        rows << QList<FieldValue>{FieldValue::currency(Currency::fromRaw(1000)),
                                  FieldValue::dateTime(minutes(90))};
    rows << QList<FieldValue>{FieldValue::null(), FieldValue::null()};
    MemoryRowSource source(
        {column("TS_TotalAmount", FieldType::Currency), column("TS_TotalDuration", FieldType::DateTime)},
        rows);
    const auto input = listReportInput(source, QStringLiteral("T"), UserFormats::fixed());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->variables.value(QStringLiteral("Total_TS_TotalAmount")), QStringLiteral("$100.00"));
    EXPECT_EQ(input->variables.value(QStringLiteral("Total_TS_TotalDuration")), QStringLiteral("1500:00"));
    EXPECT_EQ(input->variables.value(QStringLiteral("RecordCount")), QStringLiteral("1001"));
}

// The callback gets the count of rows read so far and returns whether to go on. Here the last call
// it sees is at 1000 of 2000 rows, and the result is then empty rather than a partial report.
TEST(ListReportInput, StopsWhenProgressSaysSo) {
    QList<QList<FieldValue>> rows(2000, QList<FieldValue>{FieldValue::text(QStringLiteral("x"))});
    MemoryRowSource source({column("CL_Name")}, rows);
    qint64 lastSeen = 0;
    const auto input = listReportInput(source, QStringLiteral("T"), UserFormats::fixed(), [&](qint64 read) {
        lastSeen = read;
        return read < 1000;
    });
    EXPECT_FALSE(input);
    EXPECT_EQ(lastSeen, 1000);
}

} // namespace
