/*
 * Checks the chart aggregates (by client, by project, by day, week and month, and overall totals)
 * against sums counted by hand and against sums rebuilt from the Timesheets page's own query over
 * the same fixture rows. pageSums runs that page query, rounds each row's duration to whole
 * minutes and adds it to the bucket each aggregate should put it in. byKey turns an aggregate's
 * rows into a map keyed the same way, so one map comparison covers every group at once. Further
 * tests cover week starts, a reversed range, readChartData's bundle and its cancellation, and
 * topWithOther's folding of small groups.
 */
#include "core/charts/aggregates.h"

#include "core/charts/chartdata.h"
#include "core/lists/listfixture.h"
#include "core/lists/listpages.h"
#include "core/lists/listquery.h"
#include "core/types/error.h"

#include <QMap>
#include <QSet>
#include <SQLiteCpp/Transaction.h>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

using namespace charts;

namespace {

// Sums of one group as the tests compare them.
struct Sums {
    // Rounded minutes of billable rows; unbillable holds the minutes of the rest, amount the raw
    // currency value of billable rows only, and rows counts every row in the group.
    qint64 billable = 0;
    qint64 unbillable = 0;
    qint64 amount = 0;
    qint64 rows = 0;
    // The defaulted comparison lets EXPECT_EQ compare Sums, and QMaps of them, field by field.
    bool operator==(const Sums&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a Sums in failure
// messages instead of raw bytes.
void PrintTo(const Sums& sums, std::ostream* out) {
    *out << "{billable " << sums.billable << ", unbillable " << sums.unbillable << ", amount " << sums.amount
         << ", rows " << sums.rows << "}";
}

// Reduces an aggregate row to the four numbers pageSums can rebuild; keys and labels are checked
// separately.
Sums sumsOf(const AggregateRow& row) {
    return {row.billableMinutes, row.unbillableMinutes, row.billableAmount.raw(), row.rowCount};
}

QMap<QString, Sums> byKey(const std::vector<AggregateRow>& rows) {
    QMap<QString, Sums> sums;
    for (const AggregateRow& row : rows) {
        // A row with a parentKey is keyed as its key, '/', then the parent's key, the same form
        // pageSums uses for byProject, so P1 under C1 and P1 under C2 stay separate entries; rows
        // without a parentKey use their key alone.
        const QString key = row.parentKey.isEmpty() ? row.key : row.key + QLatin1Char('/') + row.parentKey;
        // A repeated key means the aggregate split one group over two rows; the later row still
        // overwrites the earlier one in the map.
        EXPECT_FALSE(sums.contains(key)) << "twice: " << key.toStdString();
        sums[key] = sumsOf(row);
    }
    return sums;
}

// What the Timesheets page lists for the criteria, added up here row by row: each row's minutes
// rounded as the grid shows them.
struct PageSums {
    QMap<QString, Sums> byClient, byProject, byDay, byWeek, byMonth;
    Sums total;
    // Distinct start dates that have at least one row with a non-zero rounded duration.
    qint64 daysWorked = 0;
};

PageSums pageSums(TdmData& data, const ChartCriteria& criteria) {
    // Runs the query behind the Timesheets page with the chart criteria passed through
    // timesheetCriteria, so the expected sums come from the page's rows rather than from the
    // aggregate queries under test.
    const QString sqlText = BuildSQL(ListQuery{&listpages::timesheets(), timesheetCriteria(criteria), {}});
    SQLite::Statement query(data.MainDB.db(), sqlText.toStdString());
    PageSums sums;
    QSet<QString> days;
    while (query.executeStep()) {
        const bool billable = query.getColumn("TS_Billable").getInt() == 1;
        // billableOnly is applied here, row by row, and not in the page query.
        if (criteria.billableOnly && !billable)
            continue;
        const SQLite::Column duration = query.getColumn("TS_TotalDuration");
        // Durations are fractions of a day, and llround rounds halves away from zero: 1.5 minutes
        // (T03) gives 2, 0.4 minutes (T04, T05) gives 0, and an empty duration counts as 0.
        const qint64 minutes = duration.isNull() ? 0 : std::llround(duration.getDouble() * 1440.0);
        // Amounts on unbillable rows are dropped, which is why T03's 70000 is missing from
        // January's total.
        const qint64 amount = billable ? query.getColumn("TS_TotalAmount").getInt64() : 0;
        const QString client = QString::fromUtf8(query.getColumn("TS_CL").getText());
        const QString project = QString::fromUtf8(query.getColumn("TS_PR").getText());
        const QString startText = QString::fromUtf8(query.getColumn("TS_StartDate").getText());
        const QDate start = QDate::fromString(startText, Qt::ISODate);
        // A day counts as worked only when a row starting on it rounds to a non-zero number of
        // minutes; a row across midnight counts for its start date only.
        if (minutes != 0)
            days.insert(startText);
        // Every row, including one of zero minutes, adds one to the row count of each bucket it
        // falls in.
        const auto add = [&](Sums& s) {
            (billable ? s.billable : s.unbillable) += minutes;
            s.amount += amount;
            ++s.rows;
        };
        add(sums.byClient[client]);
        add(sums.byProject[project + QLatin1Char('/') + client]);
        add(sums.byDay[startText]);
        // Weeks and months are keyed by the ISO date of their first day, with weeks starting on
        // Monday.
        add(sums.byWeek[periodStart(start, Period::Week, Qt::Monday).toString(Qt::ISODate)]);
        add(sums.byMonth[periodStart(start, Period::Month, Qt::Monday).toString(Qt::ISODate)]);
        add(sums.total);
    }
    sums.daysWorked = days.size();
    return sums;
}

// Converts minutes to the day fraction that durations are stored in: minutes(120) is 120 / 1440,
// about 0.0833 of a day.
TDateTime minutes(double count) {
    return count / 1440.0;
}

// Two clients, three projects and a row whose project was deleted; rows across midnight and a
// month's end, durations of nothing, of part of a minute and of days, billable and not.
class AggregatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TdmData& data = db.data;
        // Every fixture row goes in under one transaction that is committed only at the end; if an
        // insert throws, the transaction's destructor rolls back what was added.
        SQLite::Transaction transaction(data.MainDB.db());
        insertRow(data, "CLIENT", {{"CL_PK", "C1"}, {"CL_Name", "Acme"}});
        insertRow(data, "CLIENT", {{"CL_PK", "C2"}, {"CL_Name", "Birch"}});
        insertRow(data, "PROJECT", {{"PR_PK", "P1"}, {"PR_Name", "Roof"}, {"PR_CL", "C1"}});
        insertRow(data, "PROJECT", {{"PR_PK", "P2"}, {"PR_Name", "Wall"}, {"PR_CL", "C1"}});
        insertRow(data, "PROJECT", {{"PR_PK", "P3"}, {"PR_Name", "Door"}, {"PR_CL", "C2"}});
        // Inserts one TIMESHEET row; duration and billable are QVariants so that a row can leave
        // them empty, as T09 does.
        const auto add = [&](const char* key, const char* client, const char* project, const char* start,
                             const char* end, QVariant duration, QVariant billable, qint64 amount) {
            insertRow(data, "TIMESHEET",
                      {{"TS_PK", key},
                       {"TS_CL", client},
                       {"TS_PR", project},
                       {"TS_StartDate", start},
                       {"TS_EndDate", end},
                       {"TS_TotalDuration", duration},
                       {"TS_Billable", billable},
                       {"TS_TotalAmount", amount}});
        };
        add("T01", "C1", "P1", "2024-01-15", "2024-01-15", minutes(120), true, 2000000);
        add("T02", "C1", "P1", "2024-01-31", "2024-02-01", minutes(120), true, 1000000); // across midnight
        add("T03", "C1", "P2", "2024-01-31", "2024-01-31", minutes(1.5), false, 70000);  // rounds to 2
        add("T04", "C1", "P2", "2024-02-01", "2024-02-01", minutes(0.4), true, 50000);   // rounds to 0
        add("T05", "C1", "P2", "2024-02-01", "2024-02-01", minutes(0.4), true, 50000);
        add("T06", "C2", "P3", "2024-02-01", "2024-02-04", minutes(3 * 1440), true, 30000000); // three days
        // A zero duration, not an empty one: the row is counted but adds no minutes and no day
        // worked.
        add("T07", "C2", "P3", "2024-02-29", "2024-02-29", 0.0, false, 0);
        add("T08", "C1", "P9", "2024-01-20", "2024-01-20", minutes(300), true, 9990000); // deleted project
        add("T09", "C2", "P3", "2024-01-20", "2024-01-20", QVariant(), QVariant(), 0);   // nothing filled
        add("T10", "C2", "P1", "2024-01-22", "2024-01-22", minutes(60), false, 0); // another client's project
        add("T11", "C1", "P1", "2024-03-01", "2024-03-01", minutes(60), true, 600000);
        transaction.commit();
    }

    SQLite::Database& connection() { return db.data.MainDB.db(); }
    QString folder() const { return db.data.MainDB.folder(); }

    TestDatabase db;
};

TEST_F(AggregatesTest, JanuaryAddsUpAsCountedByHand) {
    // T02 ends in February and T08's project is gone: neither counts.
    const ChartCriteria january{QDate(2024, 1, 1), QDate(2024, 1, 31), {}, false};
    // January by client: C1 has T01 (120 billable minutes, 2000000) and T03 (rounded to 2
    // unbillable minutes, its amount not counted); C2 has T09 with nothing filled and T10's 60
    // unbillable minutes, two rows each.
    const std::vector<AggregateRow> clients = hoursByClient(connection(), folder(), january);
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients[0].key, "C1");
    EXPECT_EQ(clients[0].label, "Acme");
    EXPECT_EQ(sumsOf(clients[0]), (Sums{120, 2, 2000000, 2}));
    EXPECT_EQ(clients[1].label, "Birch");
    EXPECT_EQ(sumsOf(clients[1]), (Sums{0, 60, 0, 2}));

    // Totals add both clients: 120 billable and 2 + 60 = 62 unbillable minutes over four rows, so
    // the average over three worked days is 182 / 3.
    const Totals all = totals(connection(), folder(), january);
    EXPECT_EQ(all.billableMinutes, 120);
    EXPECT_EQ(all.unbillableMinutes, 62);
    EXPECT_EQ(all.billableAmount.raw(), 2000000);
    EXPECT_EQ(all.rowCount, 4);
    EXPECT_EQ(all.daysWorked, 3); // the 15th, 22nd and 31st; T09 on the 20th has no duration
    EXPECT_DOUBLE_EQ(all.averageMinutesPerDayWorked(), 182.0 / 3);

    // Projects are grouped by project and client together, so P1 under Acme and P1 under Birch are
    // separate rows; with P2 and P3 that makes four.
    const std::vector<AggregateRow> projects = hoursByProject(connection(), folder(), january);
    ASSERT_EQ(projects.size(), 4u);
    EXPECT_EQ(projects[0].key, "P1");
    EXPECT_EQ(projects[0].parentKey, "C1");
    EXPECT_EQ(projects[0].parentLabel, "Acme");
    EXPECT_EQ(projects[1].key, "P1"); // the row filed under Birch stays Birch's
    EXPECT_EQ(projects[1].parentKey, "C2");
}

TEST_F(AggregatesTest, EveryAggregateEqualsTheTimesheetPagesRows) {
    // Each case gives start, end, client key and billableOnly: the whole year, January, the two
    // days around T02's midnight, leap-year February, each client alone (C2 billable only), a
    // quarter billable only, and a year with no rows.
    const ChartCriteria cases[] = {
        {QDate(2024, 1, 1), QDate(2024, 12, 31), {}, false},
        {QDate(2024, 1, 1), QDate(2024, 1, 31), {}, false},
        {QDate(2024, 1, 31), QDate(2024, 2, 1), {}, false},
        {QDate(2024, 2, 1), QDate(2024, 2, 29), {}, false},
        {QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("C1"), false},
        {QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("C2"), true},
        {QDate(2024, 1, 1), QDate(2024, 3, 31), {}, true},
        {QDate(2023, 1, 1), QDate(2023, 12, 31), {}, false},
    };
    for (const ChartCriteria& criteria : cases) {
        // Labels every failure in this iteration with its range and filters, since all eight cases
        // share the same assertions.
        SCOPED_TRACE(QStringLiteral("%1..%2 %3 %4")
                         .arg(criteria.start.toString(Qt::ISODate), criteria.end.toString(Qt::ISODate),
                              criteria.clientKey, criteria.billableOnly ? "billable" : "all")
                         .toStdString());
        // The expected sums are rebuilt for each case, and every aggregate must match them group
        // by group and in its totals.
        const PageSums expected = pageSums(db.data, criteria);
        EXPECT_EQ(byKey(hoursByClient(connection(), folder(), criteria)), expected.byClient);
        EXPECT_EQ(byKey(hoursByProject(connection(), folder(), criteria)), expected.byProject);
        EXPECT_EQ(byKey(hoursByPeriod(connection(), folder(), criteria, Period::Day)), expected.byDay);
        EXPECT_EQ(byKey(hoursByPeriod(connection(), folder(), criteria, Period::Week)), expected.byWeek);
        EXPECT_EQ(byKey(hoursByPeriod(connection(), folder(), criteria, Period::Month)), expected.byMonth);
        const Totals all = totals(connection(), folder(), criteria);
        EXPECT_EQ((Sums{all.billableMinutes, all.unbillableMinutes, all.billableAmount.raw(), all.rowCount}),
                  expected.total);
        EXPECT_EQ(all.daysWorked, expected.daysWorked);
    }
}

TEST_F(AggregatesTest, WeeksStartOnTheGivenDay) {
    const ChartCriteria february{QDate(2024, 2, 1), QDate(2024, 2, 29), {}, false};
    QStringList sundays;
    // Collects the key of each weekly row when weeks start on Sunday, in the order they are
    // returned.
    for (const AggregateRow& row : hoursByPeriod(connection(), folder(), february, Period::Week, Qt::Sunday))
        sundays << row.key;
    // Thursday the 1st lies in the week from Sunday 28 January; Thursday the 29th in the one from the 25th.
    EXPECT_EQ(sundays, (QStringList{"2024-01-28", "2024-02-25"}));
}

TEST_F(AggregatesTest, AnEndBeforeTheStartIsRefused) {
    const ChartCriteria backwards{QDate(2024, 2, 1), QDate(2024, 1, 1), {}, false};
    // A start after the end is rejected with HoralynError by both the grouped reader and the
    // totals reader.
    EXPECT_THROW(hoursByClient(connection(), folder(), backwards), HoralynError);
    EXPECT_THROW(totals(connection(), folder(), backwards), HoralynError);
}

TEST_F(AggregatesTest, ChartDataReadsEveryAggregateUnlessCancelled) {
    const ChartCriteria year{QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("C1"), false};
    const std::optional<ChartData> data = readChartData(connection(), folder(), year, Qt::Monday);
    ASSERT_TRUE(data);
    // A year is longer than 62 days and not longer than two years, which periodFor's cases show
    // gives weekly bars; each part of the bundle must equal what its own reader returns for the
    // same criteria.
    EXPECT_EQ(data->period, Period::Week);
    EXPECT_EQ(data->byPeriod, hoursByPeriod(connection(), folder(), year, Period::Week));
    EXPECT_EQ(data->byClient, hoursByClient(connection(), folder(), year));
    EXPECT_EQ(data->byProject, hoursByProject(connection(), folder(), year));
    EXPECT_EQ(data->totals, totals(connection(), folder(), year));
    // A cancel flag that is already set before the call makes readChartData return an empty
    // optional.
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(readChartData(connection(), folder(), year, Qt::Monday, &cancelled));
}

TEST(TopWithOtherTest, KeepsTheLargestAndAddsUpTheRest) {
    std::vector<AggregateRow> rows;
    // Five rows with billable minutes from 10 down to 6, one unbillable minute each, raw amount i
    // and two rows each.
    for (int i = 0; i < 5; ++i)
        rows.push_back(
            AggregateRow{QString::number(i), QString::number(i), {}, {}, 10 - i, 1, Currency::fromRaw(i), 2});
    // With a count of three the first three rows pass through as they are, and rows 3 and 4 fold
    // into one row with an empty key and the given label: 7 + 6 billable minutes, 1 + 1
    // unbillable, amount 3 + 4, rows 2 + 2.
    const std::vector<AggregateRow> three = topWithOther(rows, 3, QStringLiteral("Other"));
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(three[2], rows[2]);
    EXPECT_TRUE(three[3].key.isEmpty());
    EXPECT_EQ(three[3].label, "Other");
    EXPECT_EQ(sumsOf(three[3]), (Sums{6 + 7, 2, 3 + 4, 4}));
    // One row past the count is shown as itself: an "Other" of one would hide its name.
    EXPECT_EQ(topWithOther(rows, 4, QStringLiteral("Other")), rows);
}

} // namespace
