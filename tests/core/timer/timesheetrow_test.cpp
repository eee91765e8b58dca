/*
 * Tests how a timed work period becomes a stored timesheet row. NotesWithCrLf normalizes line
 * breaks in the notes. WriteTimesheet stores each field of the period with the client and project
 * keys held in a TTimesheet, under a new key per write, and keeps long or backwards periods as
 * they are. Rows are read back from a TestDatabase through storedTimesheets.
 */
#include "core/data/businessobject.h"
#include "core/timer/timesheetrow.h"
#include "core/types/timehelpers.h"
#include "support/storedrows.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using datetime::encode;
using datetime::hours;
using datetime::minutes;

// A lone LF or lone CR becomes CRLF, an existing CRLF is not doubled, text without breaks is
// unchanged, and a trailing break stays, converted.
TEST(NotesWithCrLf, SeparatesLinesWithCrLfAndAddsNothing) {
    EXPECT_EQ(NotesWithCrLf(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(NotesWithCrLf(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(NotesWithCrLf(QStringLiteral("one line")), QStringLiteral("one line"));
    EXPECT_EQ(NotesWithCrLf(QStringLiteral("ends\n")), QStringLiteral("ends\r\n"));
}

namespace {

// TotalDuration is derived the way a stored period needs it: ElapsedWork less milliseconds; 09:00
// to 10:45 with 10 minutes of pause and 5 of interruption gives 1 h 30 min.
TWorkPeriod period(TDateTime start, TDateTime end, TDateTime pause = 0, TDateTime interrupt = 0) {
    TWorkPeriod p;
    p.StartDateTime = start;
    p.EndDateTime = end;
    p.TotalPause = pause;
    p.TotalInterrupt = interrupt;
    p.TotalDuration = DropMilliseconds(ElapsedWork(p));
    return p;
}

} // namespace

// The rate of 5000 cents is stored raw as 500000, and 1.5 hours at 50.00 gives 750000; the key is
// 38 characters, the length of a braced GUID, and TS_IN is not stored at all.
TEST(WriteTimesheet, StoresEveryFieldOfTheWorkPeriod) {
    TestDatabase db;
    TTimesheet sheet;
    sheet.TS_CL->Value = FieldValue::text(QStringLiteral("{C}"));
    sheet.TS_PR->Value = FieldValue::text(QStringLiteral("{P}"));
    TWorkPeriod p = period(encode(2024, 3, 5, 9, 0), encode(2024, 3, 5, 10, 45), minutes(10), minutes(5));
    p.TotalAmount = ComputeAmount(p.TotalDuration, Currency::fromCents(5000), true);
    WriteTimesheet(db.data, sheet, p, Currency::fromCents(5000), true, QStringLiteral("first\nsecond"));

    const auto stored = storedTimesheets(db.data);
    ASSERT_EQ(stored.size(), 1);
    const QVariantMap& row = stored[0];
    EXPECT_EQ(row["TS_PK"].toString(), sheet.TS_PK->Value.asText());
    EXPECT_EQ(row["TS_PK"].toString().size(), 38);
    EXPECT_EQ(row["TS_StartDate"].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(row["TS_StartTime"].toString(), QStringLiteral("09:00:00"));
    EXPECT_EQ(row["TS_EndDate"].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(row["TS_EndTime"].toString(), QStringLiteral("10:45:00"));
    EXPECT_NEAR(row["TS_TotalDuration"].toDouble(), hours(1.5), 1e-12);
    EXPECT_NEAR(row["TS_TotalPause"].toDouble(), minutes(10), 1e-12);
    EXPECT_NEAR(row["TS_TotalInterrupt"].toDouble(), minutes(5), 1e-12);
    EXPECT_EQ(row["TS_Rate"].toLongLong(), 500000);
    EXPECT_EQ(row["TS_Billable"].toLongLong(), 1);
    EXPECT_EQ(row["TS_TotalAmount"].toLongLong(), 750000);
    EXPECT_EQ(row["TS_Notes"].toString(), QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(row["TS_CL"].toString(), QStringLiteral("{C}"));
    EXPECT_EQ(row["TS_PR"].toString(), QStringLiteral("{P}"));
    EXPECT_FALSE(row["TS_IN"].isValid());
}

// Writing the same TTimesheet twice gives it a new TS_PK each time, so a second row is added
// rather than the first updated; empty notes are stored as null, not as an empty string.
TEST(WriteTimesheet, EachWriteAppendsARowUnderANewKey) {
    TestDatabase db;
    TTimesheet sheet;
    const TWorkPeriod p = period(encode(2024, 3, 5, 9, 0), encode(2024, 3, 5, 9, 1));
    WriteTimesheet(db.data, sheet, p, Currency(), false, {});
    const QString firstKey = sheet.TS_PK->Value.asText();
    WriteTimesheet(db.data, sheet, p, Currency(), false, {});
    EXPECT_NE(sheet.TS_PK->Value.asText(), firstKey);
    const auto stored = storedTimesheets(db.data);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_FALSE(stored[0]["TS_Notes"].isValid()); // no notes are stored as empty
}

// A 25-hour period and one whose end lies 30 minutes before its start are stored with those
// durations as they are, and the amount is whatever AmountForDuration gives for that duration,
// sign included.
TEST(WriteTimesheet, KeepsLongAndBackwardsPeriods) {
    struct Case {
        TDateTime start, end, expectedDuration;
    };
    const Case cases[] = {
        {encode(2024, 3, 5, 9, 0), encode(2024, 3, 6, 10, 0), 1.0 + hours(1)}, // 25 hours
        {encode(2024, 3, 5, 9, 0), encode(2024, 3, 5, 8, 30), -minutes(30)},   // the clock went back
    };
    for (const Case& c : cases) {
        // A fresh database for each case, so each holds exactly one row.
        TestDatabase db;
        TTimesheet sheet;
        TWorkPeriod p = period(c.start, c.end);
        p.TotalAmount = ComputeAmount(p.TotalDuration, Currency::fromCents(6000), true);
        WriteTimesheet(db.data, sheet, p, Currency::fromCents(6000), true, {});
        const auto stored = storedTimesheets(db.data);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_NEAR(stored[0]["TS_TotalDuration"].toDouble(), c.expectedDuration, 1e-9);
        EXPECT_EQ(stored[0]["TS_TotalAmount"].toLongLong(),
                  AmountForDuration(c.expectedDuration, Currency::fromCents(6000)).raw());
    }
}
