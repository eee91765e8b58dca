/*
 * Tests the text that lists show and copy. elapsedText renders a duration, held as a fraction of a
 * day, in the hour, minute and second layout of the user's long time format. displayText formats
 * each field type with the fixed user formats. clipboardText joins cells with tabs and rows with
 * CR LF.
 */
#include "core/lists/listdisplay.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// A long time layout, a duration and the text expected from it.
struct ElapsedCase {
    const char* name;
    const char* longTime;
    TDateTime duration;
    const char* text;
};

class ElapsedTextTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTextTest, ShowsTheWholeLengthInTheTimeLayout) {
    // Only the long time layout changes; the other fixed formats stay as they are.
    UserFormats formats = UserFormats::fixed();
    formats.longTime = QString::fromLatin1(GetParam().longTime);
    EXPECT_EQ(listdisplay::elapsedText(GetParam().duration, formats), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Durations, ElapsedTextTest,
    ::testing::Values(ElapsedCase{"MoreThanADay", "HH:mm:ss", datetime::hours(25), "25:00:00"},
                      ElapsedCase{"HourAndAHalf", "HH:mm:ss", datetime::hours(1.5), "01:30:00"},
                      ElapsedCase{"TwelveHourLayoutDropsTheMark", "h:mm:ss AP", datetime::hours(1.5),
                                  "1:30:00"},
                      ElapsedCase{"ThirteenHoursStayThirteen", "h:mm:ss ap", datetime::hours(13), "13:00:00"},
                      ElapsedCase{"Nothing", "HH:mm:ss", 0.0, "00:00:00"},
                      ElapsedCase{"SecondsRounded", "HH:mm:ss", 59.6 / 86400.0, "00:01:00"},
                      ElapsedCase{"QuotedText", "H'h' mm'm'", datetime::hours(2), "2h 00m"},
                      ElapsedCase{"Negative", "HH:mm:ss", -datetime::minutes(5), "-00:05:00"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The fixed formats show dates day first and times on a 24-hour clock. A DateTime of 25 hours
// shows as elapsed time. Currency::fromRaw(1234500) shows $123.45, and a null value shows nothing.
TEST(DisplayText, EachTypeInTheUsersFormats) {
    const UserFormats formats = UserFormats::fixed();
    const auto text = [&](const FieldValue& value, FieldType type) {
        return listdisplay::displayText(value, type, formats);
    };
    EXPECT_EQ(text(FieldValue::dateTime(datetime::encode(2024, 3, 7)), FieldType::Date),
              QStringLiteral("07/03/2024"));
    EXPECT_EQ(text(FieldValue::dateTime(datetime::fromTime(QTime(14, 5, 0))), FieldType::Time),
              QStringLiteral("14:05:00"));
    EXPECT_EQ(text(FieldValue::dateTime(datetime::hours(25)), FieldType::DateTime),
              QStringLiteral("25:00:00"));
    EXPECT_EQ(text(FieldValue::currency(Currency::fromRaw(1234500)), FieldType::Currency),
              QStringLiteral("$123.45"));
    EXPECT_EQ(text(FieldValue::boolean(true), FieldType::Boolean), QStringLiteral("True"));
    EXPECT_EQ(text(FieldValue::boolean(false), FieldType::Boolean), QStringLiteral("False"));
    EXPECT_EQ(text(FieldValue::integer(120345), FieldType::Integer), QStringLiteral("120345"));
    EXPECT_EQ(text(FieldValue::null(), FieldType::Currency), QString());
    EXPECT_EQ(text(FieldValue::text(QStringLiteral("007")), FieldType::Memo), QStringLiteral("007"));
}

// No CR LF follows the last row, and an empty last cell leaves a trailing tab. Only a cell
// containing CR LF is quoted; a bare LF is not.
TEST(ClipboardText, TabsBetweenCellsCrLfBetweenRowsQuotesAroundCarriageReturns) {
    EXPECT_EQ(listdisplay::clipboardText({{QStringLiteral("one")}}), QStringLiteral("one"));
    EXPECT_EQ(listdisplay::clipboardText(
                  {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QString()}}),
              QStringLiteral("a\tb\r\nc\t"));
    EXPECT_EQ(listdisplay::clipboardText({{QStringLiteral("two\r\nlines"), QStringLiteral("x\ny")}}),
              QStringLiteral("\"two\r\nlines\"\tx\ny"));
}

} // namespace
