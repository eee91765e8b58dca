/*
 * Checks the work-period arithmetic on day-fraction date-time values, where one day is 1.0, so
 * kSecond and kMs are one second and one millisecond of a day. ElapsedWork, DropMilliseconds and
 * ElapsedHoursText take such durations, and ComputeAmount turns one into money. AutoStopDue
 * compares a moment with a cutoff, which is either passed directly or taken from the settings as a
 * time on the current day. Each test feeds fixed values and compares them with hand-worked
 * results.
 */
#include "core/settings/globaloptions.h"
#include "core/timer/workperiod.h"
#include "core/types/clock.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using datetime::encode;
using datetime::hours;
using datetime::minutes;

namespace {
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kMs = 1.0 / 86400000.0;
} // namespace

TEST(ElapsedWork, SubtractsPauseAndInterruptFromTheSpan) {
    struct Case {
        TDateTime start, end, pause, interrupt, expected;
    };
    const TDateTime nine = encode(2024, 3, 5, 9, 0);
    // The second case works out to 120 − 15 − 30 = 75 minutes. The last case has its end before
    // its start and must give a negative duration, not zero.
    const Case cases[] = {
        {nine, nine + minutes(1), 0, 0, minutes(1)},
        {nine, nine + hours(2), minutes(15), minutes(30), hours(2) - minutes(15) - minutes(30)},
        {nine, nine + hours(25), 0, 0, hours(25)},
        {nine, nine - hours(1), 0, 0, -hours(1)}, // the clock went back
    };
    for (const Case& c : cases) {
        TWorkPeriod period;
        period.StartDateTime = c.start;
        period.EndDateTime = c.end;
        period.TotalPause = c.pause;
        period.TotalInterrupt = c.interrupt;
        EXPECT_NEAR(ElapsedWork(period), c.expected, kMs);
        // Subtracted in the documented order, so results are bit-identical with hand-entered ones.
        EXPECT_EQ(ElapsedWork(period), c.end - c.start - c.pause - c.interrupt);
    }
}

TEST(DropMilliseconds, KeepsWholeSecondsAndTheSign) {
    struct Case {
        TDateTime value, expected;
    };
    const TDateTime day = encode(2024, 3, 5);
    // In the fourth case 999.6 ms first becomes 1000 ms, so 59 s turns into a full 60 s, which is
    // one minute.
    const Case cases[] = {
        {day + 40 * kSecond + 600 * kMs, day + 40 * kSecond},
        {minutes(90), minutes(90)},
        {hours(25), hours(25)},                   // whole days stay in the value
        {59 * kSecond + 999.6 * kMs, minutes(1)}, // rounded to the millisecond first
        {-hours(1) - 300 * kMs, -hours(1)},       // a negative duration stays negative
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DropMilliseconds(c.value), c.expected, 1e-12) << c.value;
}

TEST(ComputeAmount, PricesOnlyBillableWork) {
    // 90 minutes is 1.5 hours, and at 50.00 an hour that is 75.00, which is 750000 in raw units of
    // a ten-thousandth. A non-billable period or a zero rate yields zero.
    EXPECT_EQ(ComputeAmount(minutes(90), Currency::fromCents(5000), true).raw(), 750000);
    EXPECT_EQ(ComputeAmount(minutes(90), Currency::fromCents(5000), false).raw(), 0);
    EXPECT_EQ(ComputeAmount(minutes(90), Currency(), true).raw(), 0);
}

TEST(AutoStopDue, OnlyWhenLaterThanTheCutoff) {
    const TDateTime cutoff = encode(2024, 3, 5, 18, 0);
    EXPECT_FALSE(AutoStopDue(true, cutoff, cutoff)); // equal is not later
    EXPECT_TRUE(AutoStopDue(true, cutoff, cutoff + kSecond));
    EXPECT_FALSE(AutoStopDue(true, cutoff, cutoff - minutes(1)));
    EXPECT_FALSE(AutoStopDue(false, cutoff, cutoff + hours(1)));
}

TEST(AutoStopDue, UsesTodaysCutoffFromTheSettings) {
    TempFolder folder;
    TGlobalOptions options(folder.path());
    options.CutOffTime = hours(18);
    ManualClock clock(encode(2024, 3, 5, 18, 3));
    // The cutoff is a time of day, so on 5 March it means 18:00 that day and 18:03 is past it.
    EXPECT_TRUE(AutoStopDue(options, clock.now()));
    clock.set(encode(2024, 3, 6, 0, 3)); // after midnight the new day's cutoff counts
    EXPECT_FALSE(AutoStopDue(options, clock.now()));
    options.AutoStop = false;
    clock.set(encode(2024, 3, 6, 19, 0));
    EXPECT_FALSE(AutoStopDue(options, clock.now()));
}

// A day and more is elapsed time, not a time of day: 26 hours are "26:00:00", not "02:00:00".
TEST(ElapsedHoursText, CountsHoursBeyondADay) {
    struct Case {
        TDateTime duration;
        const char* expected;
    };
    // 3 days are 72 hours, so the fourth case shows hours beyond 24. A duration of 1e300 days
    // comes out as the dashed placeholder instead of a number.
    const Case cases[] = {
        {0, "00:00:00"},
        {datetime::minutes(75), "01:15:00"},
        {datetime::hours(26), "26:00:00"},
        {3 + datetime::minutes(1) + 59.4 / 86400, "72:01:59"},
        {-datetime::minutes(5), "-00:05:00"},
        {1e300, "--:--:--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedHoursText(c.duration), QString::fromLatin1(c.expected)) << c.duration;
}
