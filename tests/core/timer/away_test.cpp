// The rules for time away from a running timer, and the watch that spots an absence.
#include "core/timer/awayrules.h"
#include "core/timer/awaywatch.h"
#include "core/types/timehelpers.h"
#include "core/types/userformats.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>
#include <time.h>

using datetime::encode;
using datetime::hours;
using datetime::minutes;

namespace {

TWorkPeriod periodFrom(TDateTime start, TDateTime pause = 0) {
    TWorkPeriod period;
    period.StartDateTime = start;
    period.EndDateTime = start;
    period.TotalPause = pause;
    return period;
}

struct RuleCase {
    const char* name;
    TDateTime start, left, back, now, pauseBefore;
    TDateTime countedLeft, countedBack, pause;
};

class AwayRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(AwayRuleTest, CountsTheAbsenceAndItsPauseToTheMinute) {
    const RuleCase& c = GetParam();
    const TWorkPeriod period = periodFrom(c.start, c.pauseBefore);
    const away::Absence counted = away::countedAbsence(period, c.left, c.back, c.now);
    EXPECT_NEAR(counted.left, c.countedLeft, 1e-9);
    EXPECT_NEAR(counted.back, c.countedBack, 1e-9);
    EXPECT_NEAR(away::pauseForAbsence(period, counted), c.pause, 1e-9);
    EXPECT_NEAR(away::stopForAbsence(counted), c.countedLeft, 1e-9);
}

const TDateTime d = encode(2024, 3, 5);

INSTANTIATE_TEST_SUITE_P(
    Rules, AwayRuleTest,
    ::testing::Values(
        // Seconds are cut as the timer cuts its readings.
        RuleCase{"OneMinute", d + hours(9), d + hours(10) + minutes(5.5), d + hours(10) + minutes(6.9),
                 d + hours(10) + minutes(7), 0, d + hours(10) + minutes(5), d + hours(10) + minutes(6),
                 minutes(1)},
        RuleCase{"AcrossMidnight", d + hours(20), d + hours(23) + minutes(50), d + 1 + minutes(20),
                 d + 1 + minutes(21), 0, d + hours(23) + minutes(50), d + 1 + minutes(20), minutes(30)},
        RuleCase{"ThreeDays", d + hours(9), d + hours(9) + minutes(30), d + 3 + hours(9) + minutes(30),
                 d + 3 + hours(9) + minutes(31), 0, d + hours(9) + minutes(30),
                 d + 3 + hours(9) + minutes(30), 3.0},
        // Started while the user was already away: counted from the start at most.
        RuleCase{"LongerThanThePeriod", d + hours(9), d + hours(8), d + hours(9) + minutes(40),
                 d + hours(9) + minutes(41), 0, d + hours(9), d + hours(9) + minutes(40), minutes(40)},
        // Never more pause than the work done up to the return.
        RuleCase{"NeverNegativeWork", d + hours(9), d + hours(9), d + hours(10), d + hours(10), minutes(45),
                 d + hours(9), d + hours(10), minutes(15)},
        // A clock set back below the leaving moment: nothing after now, nothing reversed.
        RuleCase{"ClockSetBack", d + hours(9), d + hours(11), d + hours(12), d + hours(10), 0, d + hours(10),
                 d + hours(10), 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AwayRules, AsksFromTheThresholdOn) {
    const TDateTime left = d + hours(9);
    EXPECT_FALSE(away::worthAsking({left, left + minutes(9)}, 10));
    EXPECT_TRUE(away::worthAsking({left, left + minutes(10)}, 10));
}

TEST(AwayRules, TextsNameTheTimesInTheUsersFormats) {
    const ScopedUserFormats formats(UserFormats::fixed());
    EXPECT_EQ(away::spanText(minutes(80)), QStringLiteral("1 h 20 min"));
    EXPECT_EQ(away::spanText(minutes(45)), QStringLiteral("45 min"));
    EXPECT_EQ(away::spanText(3 + minutes(5)), QStringLiteral("3 d 0 h 05 min"));
    EXPECT_EQ(
        away::question({d + hours(14) + minutes(5), d + hours(15) + minutes(25)}, QStringLiteral("Roof")),
        QStringLiteral("You have been away since 14:05:00 (1 h 20 min). The timer for Roof kept running."));
    EXPECT_EQ(
        away::reminderText(QStringLiteral("Roof"), d + hours(8) + minutes(59), d + hours(19) + minutes(4.5)),
        QStringLiteral("Still timing Roof since 08:59:00 (10 h 05 min)"));
}

TEST(AwayRules, ForgottenTimerRemindsFromTheCutoffOrTenHoursThenHourly) {
    const TDateTime cutoff = hours(18);
    const TDateTime morning = d + hours(8);
    EXPECT_FALSE(away::reminderDue(false, cutoff, morning, d + hours(17) + minutes(59), 0));
    EXPECT_TRUE(away::reminderDue(false, cutoff, morning, d + hours(18), 0));
    EXPECT_FALSE(away::reminderDue(true, cutoff, morning, d + hours(23), 0)); // automatic stop does it
    EXPECT_FALSE(away::reminderDue(false, cutoff, morning, d + hours(18) + minutes(59), d + hours(18)));
    EXPECT_TRUE(away::reminderDue(false, cutoff, morning, d + hours(19), d + hours(18)));
    // Started after the cutoff: ten hours on.
    const TDateTime evening = d + hours(19);
    EXPECT_FALSE(away::reminderDue(false, cutoff, evening, d + 1 + hours(4) + minutes(59), 0));
    EXPECT_TRUE(away::reminderDue(false, cutoff, evening, d + 1 + hours(5), 0));
}

// A watch fed polls every 30 seconds of steady time from 09:00 on.
class AwayWatchTest : public ::testing::Test {
protected:
    AwayWatch watch;
    TDateTime wall = d + hours(9);
    qint64 steady = 1'000'000;
    void SetUp() override { watch.restart(wall, steady); }
    // Moves both clocks on and polls with that idle time.
    std::optional<away::Absence> after(double seconds, std::optional<double> idle, int threshold = 10) {
        wall += seconds / 86400.0;
        steady += qint64(seconds * 1000);
        return watch.poll(wall, steady, idle, threshold);
    }
    // Idle from now on for that many minutes, polled every 30 seconds; the last poll's answer.
    std::optional<away::Absence> idleFor(double idleMinutes, int threshold = 10) {
        std::optional<away::Absence> seen;
        for (double idle = 30; idle <= idleMinutes * 60; idle += 30)
            if (auto absence = after(30, idle, threshold))
                seen = absence;
        return seen;
    }
};

TEST_F(AwayWatchTest, AReturnAfterTheThresholdIsOneAbsenceFromLeavingToTheInput) {
    EXPECT_FALSE(idleFor(11));
    const std::optional<away::Absence> absence = after(30, 12); // input 12 seconds ago
    ASSERT_TRUE(absence);
    EXPECT_NEAR(absence->left, d + hours(9), 1e-7);
    EXPECT_NEAR(absence->back, d + hours(9) + minutes(11) + 18.0 / 86400, 1e-7);
    EXPECT_FALSE(after(30, 42)); // asked once
}

TEST_F(AwayWatchTest, AMinuteShortOfTheThresholdIsNoAbsence) {
    EXPECT_FALSE(idleFor(9));
    EXPECT_FALSE(after(30, 5));
}

TEST_F(AwayWatchTest, AGapBetweenPollsIsAnAbsenceWhateverTheSourceSays) {
    EXPECT_FALSE(after(30, 2));
    const std::optional<away::Absence> absence = after(3 * 86400, 1); // asleep three days
    ASSERT_TRUE(absence);
    EXPECT_NEAR(absence->left, d + hours(9) + minutes(0.5), 1e-7);
    EXPECT_NEAR(absence->back, d + 3 + hours(9) + minutes(0.5), 1e-7);
    // Without any source at all, too.
    EXPECT_TRUE(after(20 * 60, std::nullopt));
}

TEST_F(AwayWatchTest, AClockSetByHandMakesNoAbsence) {
    EXPECT_FALSE(after(30, 1));
    wall += hours(5); // set forward: the steady clock moved 30 seconds only
    EXPECT_FALSE(after(30, 1));
    wall -= hours(9); // and back
    EXPECT_FALSE(after(30, 1));
}

TEST_F(AwayWatchTest, AnIdleCountGoingBackWithoutInputIsNoReturn) {
    EXPECT_FALSE(idleFor(12));
    EXPECT_FALSE(after(30, 300)); // the source restarted: no input in the last 30 seconds
    EXPECT_FALSE(after(30, 330));
}

TEST_F(AwayWatchTest, AnUnknownIdleTimeChangesNothing) {
    EXPECT_FALSE(idleFor(11));
    EXPECT_FALSE(after(30, std::nullopt));
    EXPECT_TRUE(after(30, 3));
}

// Left at 01:30 summer time; back three real hours later at 03:30 winter time (the clocks went
// back at 03:00): the absence starts at 01:30, not at the 00:30 a plain subtraction gives.
TEST(AwayWatchDaylightSaving, TheLeavingMomentIsTheLocalTimeOfThatMoment) {
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    AwayWatch watch;
    const TDateTime back = encode(2024, 10, 27, 3, 30);
    qint64 steady = 0;
    TDateTime wall = encode(2024, 10, 27, 1, 29);
    watch.restart(wall, steady);
    std::optional<away::Absence> absence;
    for (int poll = 1; poll <= 8 * 60 && !absence; ++poll) {
        steady += 30'000;
        wall = datetime::fromQDateTime(datetime::toQDateTime(encode(2024, 10, 27, 1, 29)).addMSecs(steady));
        const double idle = steady < 60'000 ? 1 : (steady - 60'000) / 1000.0;
        absence = watch.poll(wall, steady, steady >= 3 * 3600'000 + 60'000 ? 0.0 : idle, 10);
    }
    ASSERT_TRUE(absence);
    EXPECT_EQ(datetime::toQDateTime(TruncToMinute(absence->left)).toString(QStringLiteral("HH:mm")),
              QStringLiteral("01:30"));
    EXPECT_NEAR(TruncToMinute(absence->back), back, 1e-7);
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
}

} // namespace
