// The user's date, time and currency formats.
#include "core/types/datetime.h"
#include "core/types/userformats.h"
#include "support/testsupport.h"

#include <cctype>
#include <gtest/gtest.h>
#include <limits>
#include <time.h>

using datetime::encode;

namespace {

// Sets the process time zone for the scope; the old one comes back afterwards.
class TimeZoneScope {
public:
    // had_ tells an unset TZ from one set to empty, so the destructor can unset it again instead
    // of leaving an empty zone. tzset makes the C library reread TZ after each change.
    explicit TimeZoneScope(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// Month-first dates, a 12-hour clock and a dollar sign, built by hand so the expected texts do not
// depend on the machine.
UserFormats american() {
    UserFormats formats;
    formats.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    formats.shortDate = QStringLiteral("M/d/yyyy");
    formats.longTime = QStringLiteral("h:mm:ss AP");
    formats.currencySymbol = QStringLiteral("$");
    return formats;
}

// Day-first dates with dots, a 24-hour clock and the euro sign. The German locale puts the symbol
// after the amount with a non-breaking space and uses a decimal comma.
UserFormats german() {
    UserFormats formats;
    formats.locale = QLocale(QLocale::German, QLocale::Germany);
    formats.shortDate = QStringLiteral("dd.MM.yyyy");
    formats.longTime = QStringLiteral("HH:mm:ss");
    formats.currencySymbol = QStringLiteral("€");
    return formats;
}

} // namespace

// current() holds the formats installed for the run, and they render the same texts that fixed()
// gives in the tests below.
TEST(UserFormats, FixedFormatsAreInstalledForTheWholeRun) {
    // Every expected text in the suites relies on these renderings, whatever the machine's locale.
    const UserFormats& formats = UserFormats::current();
    EXPECT_EQ(formats.formatDateTime(encode(2024, 3, 5, 14, 7, 9)), QStringLiteral("05/03/2024 14:07:09"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromCents(123450)), QStringLiteral("$1,234.50"));
}

// Whatever the machine's locale, its date form must hold a four-digit year and its time form must
// hold seconds. In Qt formats 't' is the zone field, so it must be absent.
TEST(UserFormats, SystemFormatsHaveAFourDigitYearAndSecondsWithoutZone) {
    const UserFormats formats = UserFormats::fromSystemLocale();
    EXPECT_TRUE(formats.shortDate.contains(QStringLiteral("yyyy"))) << formats.shortDate.toStdString();
    EXPECT_FALSE(formats.shortDate.contains(QStringLiteral("yyyyyy"))) << formats.shortDate.toStdString();
    EXPECT_TRUE(formats.longTime.contains(QLatin1Char('s'))) << formats.longTime.toStdString();
    EXPECT_FALSE(formats.longTime.contains(QLatin1Char('t'))) << formats.longTime.toStdString();
}

TEST(UserFormats, FormatsDatesAndTimes) {
    const UserFormats formats = UserFormats::fixed();
    EXPECT_EQ(formats.formatDate(encode(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // The time of day is ignored, and day 0 and dates before the epoch print normally.
    EXPECT_EQ(formats.formatDate(encode(2024, 3, 5, 23, 59, 59)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(formats.formatDate(0), QStringLiteral("30/12/1899"));
    EXPECT_EQ(formats.formatDate(encode(1850, 7, 1)), QStringLiteral("01/07/1850"));
    EXPECT_EQ(formats.formatTime(encode(2024, 3, 5, 14, 7, 9)), QStringLiteral("14:07:09"));
    // 0.75 is three quarters of a day, which is 18:00.
    EXPECT_EQ(formats.formatTime(0.75), QStringLiteral("18:00:00"));
    EXPECT_EQ(formats.formatTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(formats.formatTime(encode(1850, 7, 1, 6, 30)), QStringLiteral("06:30:00"));
}

TEST(UserFormats, DateTimeOmitsTheTimeAtMidnight) {
    const UserFormats formats = UserFormats::fixed();
    EXPECT_EQ(formats.formatDateTime(encode(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(formats.formatDateTime(encode(2024, 3, 5, 0, 0, 1)), QStringLiteral("05/03/2024 00:00:01"));
    EXPECT_EQ(formats.formatDateTime(encode(2024, 3, 5, 14, 7, 9)), QStringLiteral("05/03/2024 14:07:09"));
    // The same rule holds on day 0: 0.75 shows its time, and 0 shows only the date.
    EXPECT_EQ(formats.formatDateTime(0.75), QStringLiteral("30/12/1899 18:00:00"));
    EXPECT_EQ(formats.formatDateTime(0), QStringLiteral("30/12/1899"));
    // A value a hair before midnight rounds to the next day's midnight, not to 24:00:00.
    EXPECT_EQ(formats.formatDateTime(encode(2024, 3, 6) - 1e-10), QStringLiteral("06/03/2024"));
    // The 12-hour pattern drops the leading zero on the hour and adds PM.
    EXPECT_EQ(american().formatDateTime(encode(2024, 3, 5, 14, 7, 9)), QStringLiteral("3/5/2024 2:07:09 PM"));
    EXPECT_EQ(german().formatDateTime(encode(2024, 3, 5, 14, 7, 9)), QStringLiteral("05.03.2024 14:07:09"));
}

TEST(UserFormats, CurrencyWithTwoDecimalsRoundedHalfAwayFromZero) {
    const UserFormats formats = UserFormats::fixed();
    EXPECT_EQ(formats.formatCurrency(Currency()), QStringLiteral("$0.00"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromCents(7500)), QStringLiteral("$75.00"));
    // Raw values have four decimals and are cut to two, rounding half away from zero. 12349 is
    // 1.2349 and goes to 1.23, 12350 goes to 1.24, 49 goes to 0.00 and 50 goes to 0.01.
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(12345)), QStringLiteral("$1.23"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(12349)), QStringLiteral("$1.23"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(12350)), QStringLiteral("$1.24"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(49)), QStringLiteral("$0.00"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(50)), QStringLiteral("$0.01"));
    // Negative amounts take the locale's negative currency form (Australian English: in parentheses).
    const auto negative = [&](double value) {
        // The lambda asks the locale itself for the negative form, so the expected text needs no
        // hard-coded sign layout.
        return formats.locale.toCurrencyString(-value, QStringLiteral("$"), 2);
    };
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(-12350)), negative(1.24));
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(-12349)), negative(1.23));
    // −49 rounds to zero and shows no negative form, only $0.00.
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(-49)), QStringLiteral("$0.00"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(-50)), negative(0.01));
    EXPECT_EQ(formats.formatCurrency(Currency::fromCents(123456789)), QStringLiteral("$1,234,567.89"));
    EXPECT_EQ(formats.formatCurrency(Currency::fromCents(-123456789)), negative(1234567.89));
    EXPECT_EQ(german().formatCurrency(Currency::fromRaw(-12350)), QStringLiteral("-1,24\u00A0€"));
}

TEST(UserFormats, CurrencyAtTheEndsOfItsRange) {
    const UserFormats formats = UserFormats::fixed();
    // The largest raw value, 9223372036854775807, is 922337203685477.5807 and rounds to .58. At
    // this size a double steps by 0.125, so these cents cannot come from formatting a single
    // double.
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(std::numeric_limits<qint64>::max())),
              QStringLiteral("$922,337,203,685,477.58"));
    // The expected text takes the locale's negative form of 1 and puts the full digits where the 1
    // was, so it follows whatever sign or parentheses the locale uses.
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(std::numeric_limits<qint64>::min())),
              formats.locale.toCurrencyString(-1.0, QStringLiteral("$"), 0)
                  .replace(QLatin1Char('1'), QStringLiteral("922,337,203,685,477.58")));
    EXPECT_EQ(german().formatCurrency(Currency::fromRaw(std::numeric_limits<qint64>::min())),
              QStringLiteral("-922.337.203.685.477,58\u00A0€"));
    // 123456789012345678 raw is 12345678901234.5678, which rounds to .57.
    EXPECT_EQ(formats.formatCurrency(Currency::fromRaw(123456789012345678)),
              QStringLiteral("$12,345,678,901,234.57"));
    EXPECT_EQ(formats.formatAmount(Currency::fromRaw(std::numeric_limits<qint64>::max())),
              QStringLiteral("922337203685477.58"));
    EXPECT_EQ(formats.formatAmount(Currency::fromRaw(std::numeric_limits<qint64>::min())),
              QStringLiteral("-922337203685477.58"));
}

TEST(UserFormats, AmountAsTypedIntoABox) {
    const UserFormats formats = UserFormats::fixed();
    // formatAmount has no symbol and no grouping, but keeps the locale's decimal separator and a
    // plain minus. −49 raw again gives zero with no sign.
    EXPECT_EQ(formats.formatAmount(Currency()), QStringLiteral("0.00"));
    EXPECT_EQ(formats.formatAmount(Currency::fromRaw(12350)), QStringLiteral("1.24"));
    EXPECT_EQ(formats.formatAmount(Currency::fromRaw(-12350)), QStringLiteral("-1.24"));
    EXPECT_EQ(formats.formatAmount(Currency::fromRaw(-49)), QStringLiteral("0.00"));
    EXPECT_EQ(formats.formatAmount(Currency::fromCents(123456789)), QStringLiteral("1234567.89"));
    EXPECT_EQ(german().formatAmount(Currency::fromCents(-150)), QStringLiteral("-1,50"));
    EXPECT_EQ(german().formatCurrency(Currency::fromCents(123456)), QStringLiteral("1.234,56\u00A0€"));
}

TEST(UserFormats, ParseDateTimeReadsWhatFormatDateTimeWrites) {
    const UserFormats formats = UserFormats::fixed();
    for (const TDateTime value :
         {encode(2024, 3, 5), encode(2024, 3, 5, 14, 7, 9), 0.75, 0.0, encode(1850, 7, 1),
          encode(1850, 7, 1, 6, 30), encode(2024, 2, 29, 23, 59, 59), encode(9999, 12, 31)}) {
        SCOPED_TRACE(formats.formatDateTime(value).toStdString());
        // Each value must survive format and then parse exactly, under both the fixed day-first
        // formats and the month-first ones.
        const auto parsed = formats.parseDateTime(formats.formatDateTime(value));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, value);
        const auto other = american().parseDateTime(american().formatDateTime(value));
        ASSERT_TRUE(other.has_value());
        EXPECT_EQ(*other, value);
    }
    // Leading and trailing spaces are trimmed.
    EXPECT_EQ(formats.parseDateTime(QStringLiteral("  05/03/2024 14:07:09 ")), encode(2024, 3, 5, 14, 7, 9));
}

TEST(UserFormats, ParseDateTimeRefusesWhatItCannotRead) {
    const UserFormats formats = UserFormats::fixed();
    // Under the day-first format 12/30/1899 reads month 30, and 25:00 has no valid hour. Trailing
    // words are refused, not ignored.
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("garbage"),
                                QStringLiteral("31/02/2024"), QStringLiteral("12/30/1899 18:00:00"),
                                QStringLiteral("05/03/2024 25:00:00"), QStringLiteral("2024-03-05"),
                                QStringLiteral("25:00"), QStringLiteral("05/03/2024 14:07:09 extra")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(formats.parseDateTime(text).has_value());
    }
    // Written under one locale, not readable under another.
    EXPECT_FALSE(american().parseDateTime(formats.formatDateTime(0.75)).has_value());
}

TEST(UserFormats, ParseDateTimeIgnoresTheLocalTimeZone) {
    // 02:30 on 31 March 2024 does not exist as local time in Berlin; the user's value is still that.
    TimeZoneScope zone("Europe/Berlin");
    const UserFormats formats = UserFormats::fixed();
    const TDateTime value = encode(2024, 3, 31, 2, 30);
    EXPECT_EQ(formats.formatDateTime(value), QStringLiteral("31/03/2024 02:30:00"));
    // The parsed value equals the plain encoded one, so no shift for the skipped hour was applied.
    const auto parsed = formats.parseDateTime(QStringLiteral("31/03/2024 02:30:00"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, value);
    // Ambiguous local time in autumn.
    const auto autumn = formats.parseDateTime(QStringLiteral("27/10/2024 02:30:00"));
    ASSERT_TRUE(autumn.has_value());
    // 02:30 happens twice that night, yet the result is the plain value with no offset chosen.
    EXPECT_EQ(*autumn, encode(2024, 10, 27, 2, 30));
}

TEST(UserFormats, ScopedFormatsAreRestoredAfterTheScope) {
    {
        // The formats stay installed only while this object lives, and leaving the block restores
        // the fixed ones.
        const ScopedUserFormats installed(german());
        EXPECT_EQ(UserFormats::current().formatDate(encode(2024, 3, 5)), QStringLiteral("05.03.2024"));
    }
    EXPECT_EQ(UserFormats::current().formatDate(encode(2024, 3, 5)), QStringLiteral("05/03/2024"));
}

struct HandWritten {
    const char* text;
    TDateTime value;
};

// Quotes the text so failure output shows the case as written.
void PrintTo(const HandWritten& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class HandWrittenDateTime : public ::testing::TestWithParam<HandWritten> {};

// A time-of-day setting edited by hand in the user's formats is read, not replaced by the default.
TEST_P(HandWrittenDateTime, IsReadInTheUsersFormats) {
    const auto parsed = UserFormats::fixed().parseDateTime(QLatin1String(GetParam().text));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ(*parsed, GetParam().value);
}

// The cases cover left-out seconds, a one-digit hour, unpadded day and month, and time-only texts.
// Time-only texts land on 30 December 1899, day value 0.
INSTANTIATE_TEST_SUITE_P(UserFormats, HandWrittenDateTime,
                         ::testing::Values(HandWritten{"17:30:00", datetime::encode(1899, 12, 30, 17, 30)},
                                           HandWritten{"17:30", datetime::encode(1899, 12, 30, 17, 30)},
                                           HandWritten{"7:05", datetime::encode(1899, 12, 30, 7, 5)},
                                           HandWritten{"30/12/1899 17:30",
                                                       datetime::encode(1899, 12, 30, 17, 30)},
                                           HandWritten{"1/1/2000 10:00:00", encode(2000, 1, 1, 10)},
                                           HandWritten{"1/1/2000", encode(2000, 1, 1)},
                                           HandWritten{"5/03/2024 9:07:09", encode(2024, 3, 5, 9, 7, 9)}),
                         [](const ::testing::TestParamInfo<HandWritten>& tested) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_'. The cast to unsigned char keeps
                             // std::isalnum defined for bytes above 127.
                             std::string name = tested.param.text;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return "At_" + name;
                         });

// Parameterized by language only, so QLocale picks that language's default country.
class LocaleFormats : public ::testing::TestWithParam<QLocale::Language> {};

// The formats taken from a locale keep what the rest of the program relies on, whatever the locale
// writes by default: a four-digit year, seconds without a zone, and a text that reads back.
TEST_P(LocaleFormats, KeepFourDigitYearsSecondsAndReadBackWhatTheyWrite) {
    const QLocale locale(GetParam());
    const UserFormats formats = UserFormats::fromLocale(locale);
    const std::string name = locale.name().toStdString();
    // yyyy must appear exactly once, and five y's would mean a longer year field.
    EXPECT_EQ(formats.shortDate.count(QStringLiteral("yyyy")), 1)
        << name << ' ' << formats.shortDate.toStdString();
    EXPECT_FALSE(formats.shortDate.contains(QStringLiteral("yyyyy"))) << name;
    EXPECT_TRUE(formats.longTime.contains(QLatin1Char('s'))) << name << ' ' << formats.longTime.toStdString();
    EXPECT_FALSE(formats.longTime.contains(QLatin1Char('t')))
        << name << ' ' << formats.longTime.toStdString();
    // 0.75 checks that a value on day 0 still reads back as 18:00 on the epoch date.
    for (const TDateTime value :
         {encode(2024, 12, 31, 23, 59, 59), encode(2001, 2, 3, 4, 5, 6), encode(2024, 3, 5), 0.75}) {
        const QString text = formats.formatDateTime(value);
        const auto parsed = formats.parseDateTime(text);
        ASSERT_TRUE(parsed.has_value()) << name << " \"" << text.toStdString() << '"';
        EXPECT_DOUBLE_EQ(*parsed, value) << name << " \"" << text.toStdString() << '"';
    }
    // Money keeps its two decimals in the locale's own digits and separator.
    const QString money = formats.formatCurrency(Currency::fromCents(123456));
    // 123456 cents is 1234.56, so the text must hold the locale's decimal point directly followed
    // by 56 as the locale writes it.
    EXPECT_TRUE(money.contains(locale.decimalPoint() + locale.toString(56)))
        << name << ' ' << money.toStdString();
}

INSTANTIATE_TEST_SUITE_P(UserFormats, LocaleFormats,
                         ::testing::Values(QLocale::English, QLocale::German, QLocale::French,
                                           QLocale::Japanese, QLocale::Korean, QLocale::Hungarian,
                                           QLocale::Finnish, QLocale::Arabic, QLocale::Persian,
                                           QLocale::Chinese),
                         [](const ::testing::TestParamInfo<QLocale::Language>& tested) {
                             // Each test is named after the locale the language maps to, such as
                             // de_DE for German.
                             return QLocale(tested.param).name().toStdString();
                         });
