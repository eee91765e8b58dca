/*
 * Checks the helpers that cut a day-fraction value to whole minutes, and the pricing of a duration
 * at an hourly rate held in raw ten-thousandths. AmountForDuration is fed a table of cases through
 * a value-parameterized suite. A last test converts day-fractions to and from Qt date and time
 * values on both sides of the epoch.
 */
#include "core/types/timehelpers.h"

#include <gtest/gtest.h>

using datetime::encode;

TEST(TruncToMinute, DropsSecondsAndMilliseconds) {
    EXPECT_EQ(TruncToMinute(encode(2024, 3, 5, 14, 37, 59, 999)), encode(2024, 3, 5, 14, 37));
    EXPECT_EQ(TruncToMinute(encode(2024, 3, 5, 14, 37)), encode(2024, 3, 5, 14, 37));
    // The last millisecond of a day stays on that day.
    EXPECT_EQ(TruncToMinute(encode(2024, 3, 5, 23, 59, 59, 999)), encode(2024, 3, 5, 23, 59));
}

TEST(TimeToMinute, KeepsTheTimeOfDayInWholeMinutes) {
    EXPECT_EQ(TimeToMinute(encode(2024, 3, 5, 14, 37, 59)), encode(1899, 12, 30, 14, 37));
    // A date with no time of day gives zero.
    EXPECT_EQ(TimeToMinute(encode(2024, 3, 5)), 0.0);
}

struct AmountCase {
    double durationDays;
    qint64 rateRaw;
    qint64 expectedRaw;
};

// Names a case in failure output by its minutes and raw rate.
void PrintTo(const AmountCase& c, std::ostream* out) {
    *out << c.durationDays * 1440.0 << "min_at_" << c.rateRaw;
}

class AmountForDurationTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountForDurationTest, PricesRateTimesHours) {
    const AmountCase& c = GetParam();
    EXPECT_EQ(AmountForDuration(c.durationDays, Currency::fromRaw(c.rateRaw)).raw(), c.expectedRaw);
}

// Ties round to even in raw units: 1.5 hours at raw 3 is 4.5, which goes down to 4, while raw 1
// and raw 5 go up. 7 minutes at raw 1234567 is 1234567 × 7 / 60 = 144032.8, which rounds to
// 144033.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountForDurationTest,
    ::testing::Values(AmountCase{0.0625, 500000, 750000},          // 1 h 30 at 50.00 is 75.0000
                      AmountCase{20.0 / 1440.0, 333300, 111100},   // 20 min at 33.33 is 11.1100
                      AmountCase{0.0625, 1, 2},                    // raw 1.5 goes to even 2
                      AmountCase{0.0625, 3, 4},                    // raw 4.5 goes to even 4
                      AmountCase{0.0625, 5, 8},                    // raw 7.5 goes to even 8
                      AmountCase{0.0625, 0, 0},                    // zero rate
                      AmountCase{0.0, 500000, 0},                  // zero duration
                      AmountCase{-0.0625, 500000, -750000},        // negative duration
                      AmountCase{25.0 / 24.0, 1000000, 25000000},  // 25 hours at 100.00
                      AmountCase{7.0 / 1440.0, 1234567, 144033})); // 7 min at 123.4567: 14.40328...

TEST(DateTime, ConvertsBothWaysAroundTheEpoch) {
    EXPECT_EQ(datetime::encode(1899, 12, 30), 0.0);
    EXPECT_EQ(datetime::encode(1899, 12, 30, 18), 0.75);
    EXPECT_EQ(datetime::toDate(-1.25), QDate(1899, 12, 29));
    // The whole part −1 is 29 December 1899, and the fraction 0.25 is 06:00 rather than a time
    // counted back from midnight.
    EXPECT_EQ(datetime::toTime(-1.25), QTime(6, 0));
    const TDateTime value = encode(2024, 2, 29, 13, 5, 7, 250);
    EXPECT_EQ(datetime::toQDateTime(value), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 250)));
    EXPECT_DOUBLE_EQ(datetime::fromQDateTime(datetime::toQDateTime(value)), value);
}
