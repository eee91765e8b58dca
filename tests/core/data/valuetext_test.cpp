// The texts of stored values for each purpose: the grid, a printed report, the exports and the
// clipboard, first side by side and then each purpose's own rules.
#include "core/data/valuetext.h"
#include "core/types/datetime.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using datetime::encode;
using datetime::hours;
using datetime::minutes;

// Each row pairs one stored value with the column type it is shown under, followed by the text
// expected for each purpose, so a change in one purpose's rule shows up next to the purposes it
// should not touch.
struct PurposeCase {
    const char* what;
    FieldValue value;
    FieldType type;
    const char* grid;
    const char* timesheetGrid;
    const char* report;
    const char* exportData;
    const char* exportDocument;
    const char* clipboard; // of the grid's text
};

// The empty flag is the only case here where the purposes split over nothing: the timesheet grid
// shows a null boolean as "No", while every other purpose leaves it blank.
TEST(ValueText, EachPurposeReadsTheSameValuesItsOwnWay) {
    // The memo holds a CR LF pair, which is what makes the clipboard column quote it while every
    // other purpose passes it through unchanged.
    const QString memo = QStringLiteral("first line\r\nsecond line");
    // Non-ASCII letters check that no purpose narrows the text to Latin-1, since the expected
    // strings are read back with fromUtf8.
    const QString accents = QString::fromUtf8("Zoë Ångström, naïve café");
    // clang-format off
    const PurposeCase cases[] = {
        // what            value                                        column type          grid          timesheet     report        export data  export document  clipboard
        {"duration",       FieldValue::dateTime(hours(1.5)),            FieldType::DateTime, "01:30:00",   "01:30:00",   "1:30",       "01:30",     "01:30",         "01:30:00"},
        {"amount",         FieldValue::currency(Currency::fromCents(123450)), FieldType::Currency, "$1,234.50", "$1,234.50", "$1,234.50", "1234.50", "$1,234.50",  "$1,234.50"},
        {"date",           FieldValue::dateTime(encode(2024, 3, 7)),    FieldType::Date,     "07/03/2024", "07/03/2024", "07/03/2024", "07/03/2024", "07/03/2024",  "07/03/2024"},
        {"date-time as a date", FieldValue::dateTime(encode(2024, 3, 7, 14, 5)), FieldType::Date, "07/03/2024", "07/03/2024", "07/03/2024", "07/03/2024", "07/03/2024", "07/03/2024"},
        {"date-time as a time", FieldValue::dateTime(encode(2024, 3, 7, 14, 5)), FieldType::Time, "14:05:00", "14:05:00", "14:05:00", "14:05", "14:05",          "14:05:00"},
        {"true",           FieldValue::boolean(true),                   FieldType::Boolean,  "True",       "Yes",        "Yes",        "True",      "True",          "True"},
        {"false",          FieldValue::boolean(false),                  FieldType::Boolean,  "False",      "No",         "No",         "False",     "False",         "False"},
        {"empty flag",     FieldValue::null(),                          FieldType::Boolean,  "",           "No",         "",           "",          "",              ""},
        {"empty amount",   FieldValue(),                                FieldType::Currency, "",           "",           "",           "",          "",              ""},
        {"memo",           FieldValue::text(memo),                      FieldType::Memo,     "first line\r\nsecond line", "first line\r\nsecond line", "first line\r\nsecond line", "first line\r\nsecond line", "first line\r\nsecond line", "\"first line\r\nsecond line\""},
        {"accents",        FieldValue::text(accents),                   FieldType::String,   "Zoë Ångström, naïve café", "Zoë Ångström, naïve café", "Zoë Ångström, naïve café", "Zoë Ångström, naïve café", "Zoë Ångström, naïve café", "Zoë Ångström, naïve café"},
    };
    // clang-format on
    const UserFormats formats = UserFormats::fixed();
    // All five formatters share one fixed set of user formats, so any difference between their
    // texts comes only from the purpose they were built for.
    const ValueText grid(formats, valuetext::kGrid), timesheetGrid(formats, valuetext::kTimesheetGrid),
        report(formats, valuetext::kReport), exportData(formats, valuetext::kExportData),
        exportDocument(formats, valuetext::kExportDocument);
    for (const PurposeCase& c : cases) {
        // SCOPED_TRACE tags every failure in this iteration with the case name, since one loop
        // checks eleven cases.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(grid.text(c.value, c.type), QString::fromUtf8(c.grid));
        EXPECT_EQ(timesheetGrid.text(c.value, c.type), QString::fromUtf8(c.timesheetGrid));
        EXPECT_EQ(report.text(c.value, c.type), QString::fromUtf8(c.report));
        EXPECT_EQ(exportData.text(c.value, c.type), QString::fromUtf8(c.exportData));
        EXPECT_EQ(exportDocument.text(c.value, c.type), QString::fromUtf8(c.exportDocument));
        // The clipboard text is built from the grid's text, wrapped as a table of one row and one
        // cell, so it shows only the clipboard's own quoting on top of the grid.
        EXPECT_EQ(valuetext::clipboardText({{grid.text(c.value, c.type)}}), QString::fromUtf8(c.clipboard));
    }
}

// The grid.

struct ElapsedCase {
    // The name also becomes the generated test's suffix, through the lambda passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // This replaces the user's long time layout for the case, because a DateTime duration in the
    // grid is laid out with it.
    const char* longTime;
    // The duration is a fraction of a day, so hours(1.5) is 0.0625 and 59.6 / 86400.0 is 59.6
    // seconds.
    TDateTime duration;
    const char* text;
};

// Parameterised so that each layout and duration pair reports as its own named test.
class ElapsedTextTest : public ::testing::TestWithParam<ElapsedCase> {};

// Hours are counted past 24 instead of wrapping, so 25 hours reads "25:00:00" and not "01:00:00"
// of the next day.
TEST_P(ElapsedTextTest, ShowsTheWholeLengthInTheTimeLayout) {
    UserFormats formats = UserFormats::fixed();
    formats.longTime = QString::fromLatin1(GetParam().longTime);
    // Only the grid purpose is checked here; other purposes lay out durations in their own ways,
    // tested further down.
    EXPECT_EQ(ValueText(formats, valuetext::kGrid)
                  .text(FieldValue::dateTime(GetParam().duration), FieldType::DateTime),
              QString::fromLatin1(GetParam().text));
}

// Case by case: a twelve-hour layout loses its AM/PM mark and 13 hours still reads 13, since an
// elapsed length has no half of the day. 59.6 seconds rounds up to a whole minute. Quoted text in
// the layout is copied literally. A negative length gets a leading minus on its absolute value.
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

// One value of each column type through the grid, under the fixed user formats.
TEST(GridText, EachTypeInTheUsersFormats) {
    const ValueText grid(UserFormats::fixed(), valuetext::kGrid);
    const auto text = [&](const FieldValue& value, FieldType type) { return grid.text(value, type); };
    EXPECT_EQ(text(FieldValue::dateTime(datetime::encode(2024, 3, 7)), FieldType::Date),
              QStringLiteral("07/03/2024"));
    // A time built from QTime alone still shows with seconds, using the long time layout.
    EXPECT_EQ(text(FieldValue::dateTime(datetime::fromTime(QTime(14, 5, 0))), FieldType::Time),
              QStringLiteral("14:05:00"));
    EXPECT_EQ(text(FieldValue::dateTime(datetime::hours(25)), FieldType::DateTime),
              QStringLiteral("25:00:00"));
    // fromRaw takes the stored units, four decimals below the currency unit, so 1234500 is 123.45,
    // and the grid shows it with the symbol.
    EXPECT_EQ(text(FieldValue::currency(Currency::fromRaw(1234500)), FieldType::Currency),
              QStringLiteral("$123.45"));
    EXPECT_EQ(text(FieldValue::boolean(true), FieldType::Boolean), QStringLiteral("True"));
    EXPECT_EQ(text(FieldValue::boolean(false), FieldType::Boolean), QStringLiteral("False"));
    // Integers get no digit grouping in the grid, unlike currency amounts.
    EXPECT_EQ(text(FieldValue::integer(120345), FieldType::Integer), QStringLiteral("120345"));
    // A null value gives an empty QString, not "0" or "$0.00", whatever the column type.
    EXPECT_EQ(text(FieldValue::null(), FieldType::Currency), QString());
    // Memo text is left exactly as stored; leading zeros are not read as a number.
    EXPECT_EQ(text(FieldValue::text(QStringLiteral("007")), FieldType::Memo), QStringLiteral("007"));
}

// Only a carriage return makes a cell quoted: "x\ny" holds a bare line feed and goes out as it is.
TEST(ClipboardText, TabsBetweenCellsCrLfBetweenRowsQuotesAroundCarriageReturns) {
    EXPECT_EQ(valuetext::clipboardText({{QStringLiteral("one")}}), QStringLiteral("one"));
    // A trailing empty cell still gets its tab, so "c" followed by an empty cell ends in "c\t",
    // and no CR LF follows the last row.
    EXPECT_EQ(valuetext::clipboardText(
                  {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QString()}}),
              QStringLiteral("a\tb\r\nc\t"));
    EXPECT_EQ(valuetext::clipboardText({{QStringLiteral("two\r\nlines"), QStringLiteral("x\ny")}}),
              QStringLiteral("\"two\r\nlines\"\tx\ny"));
}

// A printed report.

struct TextCase {
    // The value and column type given to the formatter, with the text the check expects.
    FieldValue value;
    FieldType type;
    const char* expected;
};

// Reports show booleans as Yes/No, and durations as unpadded hours and minutes without seconds: 25
// hours reads "25:00", 59.6 minutes rounds to "1:00", and minus 15 minutes reads "-0:15".
TEST(ReportText, EachTypeAsAReaderExpects) {
    // The Date case carries 17:05 to show that a report date drops the time. The Time case is set
    // on the serial's zero day to show that only the time part is printed.
    const TextCase cases[] = {
        {FieldValue::null(), FieldType::Currency, ""},
        {FieldValue::currency(Currency::fromCents(123456)), FieldType::Currency, "$1,234.56"},
        {FieldValue::boolean(true), FieldType::Boolean, "Yes"},
        {FieldValue::boolean(false), FieldType::Boolean, "No"},
        {FieldValue::dateTime(encode(2024, 12, 31, 17, 5)), FieldType::Date, "31/12/2024"},
        {FieldValue::dateTime(encode(1899, 12, 30, 17, 5, 9)), FieldType::Time, "17:05:09"},
        {FieldValue::dateTime(hours(25)), FieldType::DateTime, "25:00"},
        {FieldValue::dateTime(minutes(59.6)), FieldType::DateTime, "1:00"},
        {FieldValue::dateTime(-minutes(15)), FieldType::DateTime, "-0:15"},
        {FieldValue::integer(-42), FieldType::Integer, "-42"},
        {FieldValue::text(QStringLiteral("a\nb")), FieldType::Memo, "a\nb"},
    };
    // Built once and reused for every case, since the formatter takes no state from the values it
    // formats.
    const ValueText report(UserFormats::fixed(), valuetext::kReport);
    for (const TextCase& c : cases)
        EXPECT_EQ(report.text(c.value, c.type), QString::fromUtf8(c.expected)) << c.expected;
}

// The exports: the user's date layouts, "hh:mm", durations past a day, and exact amounts.

struct DateCase {
    // A Qt date layout string, assigned to the user's short date for one case.
    const char* layout;
    const char* expected;
};

// The export purpose honours whatever short date layout the user chose, including quoted literal
// text and full month names.
TEST(ExportText, DatesFollowTheUserLayout) {
    const DateCase cases[] = {
        {"dd/MM/yyyy", "05/03/2024"}, {"M/d/yyyy", "3/5/2024"},          {"yyyy-MM-dd", "2024-03-05"},
        {"dd.MM.yy", "05.03.24"},     {"d. MMMM yyyy", "5. March 2024"}, {"dd 'de' MM yyyy", "05 de 03 2024"},
    };
    // The formats are rebuilt in each pass so that one case's layout never carries over into the
    // next.
    for (const DateCase& c : cases) {
        UserFormats formats = UserFormats::fixed();
        formats.shortDate = QString::fromUtf8(c.layout);
        // The locale is pinned to US English so that "MMMM" yields "March" whatever the test
        // machine's locale is.
        formats.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        const ValueText formatter(formats, valuetext::kExportData);
        // The value carries 14:37, but a Date column exports only the date part.
        EXPECT_EQ(formatter.text(FieldValue::dateTime(datetime::encode(2024, 3, 5, 14, 37)), FieldType::Date),
                  QString::fromUtf8(c.expected))
            << c.layout;
    }
}

// Export data needs one machine-readable text per typed value: times as "hh:mm", amounts as plain
// numbers, and booleans as True/False.
TEST(ExportText, TypedValuesHaveOneExportText) {
    // 14:37:59.999 exports as "14:37", so a time of day drops its seconds instead of rounding the
    // way durations do. The lowest qint64 prints all its digits, which shows the amount is not
    // converted through a double on the way out. "=1+1" is exported as plain text, without any
    // escaping.
    const TextCase cases[] = {
        {FieldValue::dateTime(datetime::encode(1899, 12, 30, 14, 37, 59, 999)), FieldType::Time, "14:37"},
        {FieldValue::dateTime(0.0), FieldType::Time, "00:00"},
        // durations count hours past a day, to the nearest minute of their binary fraction
        {FieldValue::dateTime(datetime::hours(25.5)), FieldType::DateTime, "25:30"},
        {FieldValue::dateTime(datetime::minutes(1)), FieldType::DateTime, "00:01"},
        {FieldValue::dateTime(datetime::hours(100)), FieldType::DateTime, "100:00"},
        {FieldValue::dateTime(-datetime::hours(1.5)), FieldType::DateTime, "-01:30"},
        // amounts keep every stored decimal, at least two
        {FieldValue::currency(Currency::fromCents(123450)), FieldType::Currency, "1234.50"},
        {FieldValue::currency(Currency::fromRaw(2)), FieldType::Currency, "0.0002"},
        {FieldValue::currency(Currency::fromRaw(-5000)), FieldType::Currency, "-0.50"},
        {FieldValue::currency(Currency()), FieldType::Currency, "0.00"},
        {FieldValue::currency(Currency::fromRaw(std::numeric_limits<qint64>::min())), FieldType::Currency,
         "-922337203685477.5808"},
        {FieldValue::integer(-42), FieldType::Integer, "-42"},
        {FieldValue::boolean(true), FieldType::Boolean, "True"},
        {FieldValue::boolean(false), FieldType::Boolean, "False"},
        {FieldValue::null(), FieldType::Date, ""},
        {FieldValue(), FieldType::Currency, ""},
        {FieldValue::text(QStringLiteral("=1+1")), FieldType::String, "=1+1"},
    };
    // Uses the data export purpose; the document export, checked next, formats money differently.
    const ValueText formatter(UserFormats::fixed(), valuetext::kExportData);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatter.text(c.value, c.type), QString::fromUtf8(c.expected));
    }
}

// Unlike export data, the document export shows an amount the way a reader sees it, with symbol
// and grouping, as the grid does.
TEST(ExportText, DisplayMoneyUsesTheCurrencyFormat) {
    const ValueText formatter(UserFormats::fixed(), valuetext::kExportDocument);
    EXPECT_EQ(formatter.text(FieldValue::currency(Currency::fromCents(123450)), FieldType::Currency),
              QStringLiteral("$1,234.50"));
}

} // namespace
