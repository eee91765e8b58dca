/*
 * Checks how chart criteria choose and lay out periods. periodFor picks day, week or month bars
 * from the length of the range, periodStarts lists the first day of every period that touches the
 * range, and periodDays clips one such period to the range's own first and last days.
 */
#include "core/charts/chartcriteria.h"

#include <gtest/gtest.h>

using namespace charts;

namespace {

// A range with no client filter and billable and unbillable rows alike.
ChartCriteria range(QDate start, QDate end) {
    return ChartCriteria{start, end, {}, false};
}

} // namespace

TEST(ChartCriteriaTest, PeriodKeepsTheBarsReadable) {
    const QDate jan1(2024, 1, 1);
    const struct {
        QDate end;
        Period period;
    } cases[] = {
        {jan1, Period::Day},
        {jan1.addDays(61), Period::Day},  // 62 days
        {jan1.addDays(62), Period::Week}, // 63 days
        {QDate(2024, 12, 31), Period::Week},
        {QDate(2025, 12, 31), Period::Week}, // two years to the day
        {QDate(2026, 1, 1), Period::Month},
    };
    // Both ends count: 1 January to jan1.addDays(61) is 62 days and still daily, one day more
    // turns weekly, and weekly bars last through 2025-12-31, with monthly bars from the day after.
    for (const auto& c : cases)
        EXPECT_EQ(periodFor(range(jan1, c.end)), c.period) << c.end.toString(Qt::ISODate).toStdString();
}

TEST(ChartCriteriaTest, PeriodStartsCoverTheRangeFromThePeriodHoldingItsFirstDay) {
    // 2024-01-03 is a Wednesday.
    const ChartCriteria criteria = range(QDate(2024, 1, 3), QDate(2024, 2, 5));
    const std::vector<QDate> mondays = periodStarts(criteria, Period::Week, Qt::Monday);
    // Monday weeks for 3 January to 5 February start on the 1st, 8th, 15th, 22nd and 29th of
    // January and on 5 February: six starts, the first before the range begins.
    ASSERT_EQ(mondays.size(), 6u);
    EXPECT_EQ(mondays.front(), QDate(2024, 1, 1));
    EXPECT_EQ(mondays.back(), QDate(2024, 2, 5));
    const std::vector<QDate> sundays = periodStarts(criteria, Period::Week, Qt::Sunday);
    // With Sunday weeks the first start falls in the previous year, on 31 December.
    EXPECT_EQ(sundays.front(), QDate(2023, 12, 31));
    EXPECT_EQ(sundays.back(), QDate(2024, 2, 4));
    const std::vector<QDate> months = periodStarts(criteria, Period::Month, Qt::Monday);
    EXPECT_EQ(months, (std::vector<QDate>{QDate(2024, 1, 1), QDate(2024, 2, 1)}));
    // Day starts are every day of the range: 29 in January from the 3rd, plus 5 in February.
    EXPECT_EQ(periodStarts(criteria, Period::Day, Qt::Monday).size(), 34u);
    // A range whose end comes before its start gives no periods at all.
    EXPECT_TRUE(periodStarts(range(QDate(2024, 2, 1), QDate(2024, 1, 1)), Period::Day, Qt::Monday).empty());
}

TEST(ChartCriteriaTest, PeriodDaysStayWithinTheRange) {
    const ChartCriteria criteria = range(QDate(2024, 1, 3), QDate(2024, 2, 5));
    const DayRange firstWeek = periodDays(QDate(2024, 1, 1), Period::Week, criteria);
    // The week from Monday 1 January is cut so that it begins on the 3rd, the range's first day.
    EXPECT_EQ(firstWeek.first, QDate(2024, 1, 3));
    EXPECT_EQ(firstWeek.last, QDate(2024, 1, 7));
    const DayRange february = periodDays(QDate(2024, 2, 1), Period::Month, criteria);
    // February is cut at the range's last day, the 5th.
    EXPECT_EQ(february.first, QDate(2024, 2, 1));
    EXPECT_EQ(february.last, QDate(2024, 2, 5));
    const DayRange day = periodDays(QDate(2024, 1, 10), Period::Day, criteria);
    EXPECT_EQ(day.first, QDate(2024, 1, 10));
    EXPECT_EQ(day.last, QDate(2024, 1, 10));
}
