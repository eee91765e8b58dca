// The export texts of typed values: the user's date layouts, "hh:mm", durations past a day, and
// exact amounts.
#include "core/export/cellformatter.h"
#include "core/export/xlsxexport.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct DateCase {
    const char* layout;
    const char* expected;
};

// Each layout is applied to 5 March 2024 at 14:37, and a Date cell shows only the date part, so no
// expected text carries the time.
TEST(CellFormatter, DatesFollowTheUserLayout) {
    const DateCase cases[] = {
        {"dd/MM/yyyy", "05/03/2024"}, {"M/d/yyyy", "3/5/2024"},          {"yyyy-MM-dd", "2024-03-05"},
        {"dd.MM.yy", "05.03.24"},     {"d. MMMM yyyy", "5. March 2024"}, {"dd 'de' MM yyyy", "05 de 03 2024"},
    };
    for (const DateCase& c : cases) {
        UserFormats formats = UserFormats::fixed();
        formats.shortDate = QString::fromUtf8(c.layout);
        // The locale decides how MMMM spells the month, which is why "d. MMMM yyyy" expects
        // "March"; text in single quotes, such as 'de', is copied as it stands.
        formats.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        const CellFormatter formatter(formats);
        // A new formatter is built for each case because the layout is part of the formats it is
        // constructed with.
        EXPECT_EQ(formatter.text(FieldValue::dateTime(datetime::encode(2024, 3, 5, 14, 37)), FieldType::Date),
                  QString::fromUtf8(c.expected))
            << c.layout;
    }
}

struct TypedCase {
    FieldValue value;
    FieldType type;
    const char* expected;
};

// Time drops seconds and milliseconds without rounding up, so 14:37:59.999 still reads 14:37. Raw
// currency units are ten-thousandths: fromRaw(2) gives 0.0002 and fromRaw(-5000) gives -0.50. The
// qint64 minimum prints in full with its sign. Null and default values give empty text whatever
// the column type, and formula-like text passes through unchanged.
TEST(CellFormatter, TypedValuesHaveOneExportText) {
    const TypedCase cases[] = {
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
    // One formatter with the fixed user formats serves every case, so the expected texts do not
    // depend on the machine's settings.
    const CellFormatter formatter(UserFormats::fixed());
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatter.text(c.value, c.type), QString::fromUtf8(c.expected));
    }
}

// Money::Display uses the currency format, with a symbol and a thousands separator. For the same
// 123450 cents the default mode gives the plain exact decimal 1234.50.
TEST(CellFormatter, DisplayMoneyUsesTheCurrencyFormat) {
    const CellFormatter formatter(UserFormats::fixed(), CellFormatter::Money::Display);
    EXPECT_EQ(formatter.text(FieldValue::currency(Currency::fromCents(123450)), FieldType::Currency),
              QStringLiteral("$1,234.50"));
}

// Qt's M and d tokens become Excel's lower-case m and d. Literal text in single quotes becomes
// double-quoted, which is how Excel number formats write literals.
TEST(ExcelDateFormat, QtLayoutsBecomeExcelNumberFormats) {
    const std::pair<const char*, const char*> cases[] = {
        {"dd/MM/yyyy", "dd/mm/yyyy"},
        {"M/d/yy", "m/d/yy"},
        {"d. MMMM yyyy", "d. mmmm yyyy"},
        {"yyyy'年'M'月'd'日'", "yyyy\"年\"m\"月\"d\"日\""},
    };
    // The layout is streamed into the failure message so the failing case can be told apart.
    for (const auto& [layout, expected] : cases)
        EXPECT_EQ(excelDateFormat(QString::fromUtf8(layout)), QString::fromUtf8(expected)) << layout;
}

} // namespace
