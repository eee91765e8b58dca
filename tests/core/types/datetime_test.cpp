// The shared date-time value, the currency type, new keys and the SQL text helpers.
#include "core/data/sqltext.h"
#include "core/types/currency.h"
#include "core/types/datetime.h"
#include "core/types/guid.h"
#include "core/types/timehelpers.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using datetime::encode;

TEST(DateTimeValue, WholeDaysAndTimeOfDay) {
    // Values count days from 30 December 1899, so 1 January 1900 is day 2 and the day before the
    // epoch is −1.
    EXPECT_EQ(encode(2024, 3, 5), 45356.0);
    EXPECT_EQ(encode(1900, 1, 1), 2.0);
    EXPECT_EQ(encode(1899, 12, 29), -1.0);
    EXPECT_EQ(datetime::toDate(45356.75), QDate(2024, 3, 5));
    EXPECT_EQ(datetime::toTime(45356.75), QTime(18, 0));
    // dateOf drops the fraction, and timeOf keeps only the fraction, placed on the epoch day.
    EXPECT_EQ(datetime::dateOf(encode(2024, 3, 5, 14, 37)), encode(2024, 3, 5));
    EXPECT_EQ(datetime::timeOf(encode(2024, 3, 5, 14, 37)), encode(1899, 12, 30, 14, 37));
    // 90 minutes is 90/1440 = 0.0625 of a day, and 6 hours is a quarter of a day.
    EXPECT_EQ(datetime::minutes(90), 0.0625);
    EXPECT_EQ(datetime::hours(6), 0.25);
    EXPECT_TRUE(datetime::isMidnight(encode(2024, 3, 5)));
    EXPECT_FALSE(datetime::isMidnight(encode(2024, 3, 5, 0, 0, 1)));
}

TEST(DateTimeValue, BeforeTheEpochTheFractionIsStillTheTimeOfDay) {
    const TDateTime value = encode(1850, 7, 1, 6, 30);
    // For a negative value the whole part gives the day, and the fraction is read by its magnitude
    // as the time of day.
    EXPECT_LT(value, 0);
    EXPECT_EQ(datetime::toDate(value), QDate(1850, 7, 1));
    EXPECT_EQ(datetime::toTime(value), QTime(6, 30));
    EXPECT_EQ(datetime::dateOf(value), encode(1850, 7, 1));
    EXPECT_EQ(datetime::timeOf(value), encode(1899, 12, 30, 6, 30));
    EXPECT_EQ(TruncToMinute(encode(1850, 7, 1, 6, 30, 45)), value);
    EXPECT_EQ(TimeToMinute(encode(1850, 7, 1, 6, 30, 45)), encode(1899, 12, 30, 6, 30));
}

TEST(DateTimeValue, ATimeThatRoundsToAFullDayCarriesToTheNextDay) {
    // 1e-10 of a day is under nine microseconds, below millisecond resolution, so the value rounds
    // up to midnight of 6 March.
    const TDateTime almost = encode(2024, 3, 6) - 1e-10;
    EXPECT_EQ(datetime::toDate(almost), QDate(2024, 3, 6));
    EXPECT_EQ(datetime::toTime(almost), QTime(0, 0));
    EXPECT_TRUE(datetime::isMidnight(almost));
}

TEST(DateTimeValue, QtConversionsBothWays) {
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 59, 999));
    // The round trip keeps the last millisecond of a leap day.
    EXPECT_EQ(datetime::toQDateTime(datetime::fromQDateTime(moment)), moment);
    EXPECT_EQ(datetime::fromTime(QTime(12, 0)), 0.5);
    EXPECT_EQ(datetime::fromDate(QDate(1899, 12, 30)), 0.0);
}

TEST(CurrencyValue, RawAndCents) {
    // Raw units are ten-thousandths, so 7500 cents become 750000 raw.
    EXPECT_EQ(Currency::fromCents(7500).raw(), 750000);
    EXPECT_EQ(Currency::fromRaw(-5).raw(), -5);
    EXPECT_TRUE(Currency().isZero());
    EXPECT_LT(Currency::fromRaw(-1), Currency());
    // 12345 raw is 1.2345.
    EXPECT_DOUBLE_EQ(Currency::fromRaw(12345).toDouble(), 1.2345);
}

TEST(NewGuidKey, RegistryFormUpperCaseAndUnique) {
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString key = NewGuidKey();
        // 38 characters: 32 hex digits, four hyphens and two braces.
        ASSERT_EQ(key.size(), 38);
        ASSERT_TRUE(form.match(key).hasMatch()) << key.toStdString();
        seen.insert(key);
    }
    // All 1000 keys must differ.
    EXPECT_EQ(seen.size(), 1000);
}

TEST(SqlText, QuotedLiteralDoublesSingleQuotes) {
    EXPECT_EQ(sql::quotedLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    // A null string still yields an empty quoted literal.
    EXPECT_EQ(sql::quotedLiteral(QString()), QStringLiteral("''"));
    EXPECT_EQ(sql::quotedLiteral(QStringLiteral("''")), QStringLiteral("''''''"));
    // Identifiers take double quotes, and an inner double quote is doubled.
    EXPECT_EQ(sql::quotedIdentifier(QStringLiteral("CL_Name")), QStringLiteral("\"CL_Name\""));
    EXPECT_EQ(sql::quotedIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST(SqlText, StoredDateAndTimeTexts) {
    EXPECT_EQ(sql::dateText(encode(2024, 3, 5, 14, 37)), QStringLiteral("2024-03-05"));
    // Years below 1000 are padded to four digits.
    EXPECT_EQ(sql::dateText(encode(850, 1, 2)), QStringLiteral("0850-01-02"));
    EXPECT_EQ(sql::timeText(encode(2024, 3, 5, 14, 7, 9)), QStringLiteral("14:07:09"));
    EXPECT_EQ(sql::timeText(0), QStringLiteral("00:00:00"));
    // Starts at −1 so each successful parse must store its own result.
    TDateTime value = -1;
    ASSERT_TRUE(sql::parseDateText(QStringLiteral("2024-03-05"), value));
    EXPECT_EQ(value, encode(2024, 3, 5));
    ASSERT_TRUE(sql::parseTimeText(QStringLiteral("14:07:09"), value));
    EXPECT_EQ(value, encode(1899, 12, 30, 14, 7, 9));
    // A fractional part after the seconds is read as milliseconds.
    ASSERT_TRUE(sql::parseTimeText(QStringLiteral("14:07:09.250"), value));
    EXPECT_EQ(value, encode(1899, 12, 30, 14, 7, 9, 250));
    EXPECT_FALSE(sql::parseDateText(QStringLiteral("05/03/2024"), value));
    // The fields must form a real date, so 30 February is refused.
    EXPECT_FALSE(sql::parseDateText(QStringLiteral("2024-02-30"), value));
    EXPECT_FALSE(sql::parseDateText(QStringLiteral("20x4-03-05"), value));
    EXPECT_FALSE(sql::parseDateText(QStringLiteral("-001-03-05"), value));
    EXPECT_FALSE(sql::parseDateText(QStringLiteral("2024-0x-05"), value));
    EXPECT_FALSE(sql::parseTimeText(QStringLiteral("1a:00:00"), value));
    EXPECT_FALSE(sql::parseTimeText(QStringLiteral("14:07:09.2x0"), value));
    // Hours run from 0 to 23, so 25 is refused.
    EXPECT_FALSE(sql::parseTimeText(QStringLiteral("25:00:00"), value));
    EXPECT_FALSE(sql::parseTimeText(QString(), value));
}

TEST(SqlText, ComparableDateTimeCountsAStoredDateAsMidnight) {
    EXPECT_EQ(sql::comparableDateTime(encode(2024, 3, 5)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(sql::comparableDateTime(encode(2024, 3, 5, 0, 0, 1)), QStringLiteral("2024-03-05 00:00:01"));
    // Text order then gives: the bare date of a day < that day with a time < the next day.
    EXPECT_LT(QStringLiteral("2024-03-05"), sql::comparableDateTime(encode(2024, 3, 5, 0, 0, 1)));
    EXPECT_LT(sql::comparableDateTime(encode(2024, 3, 5, 23, 59, 59)), QStringLiteral("2024-03-06"));
}
