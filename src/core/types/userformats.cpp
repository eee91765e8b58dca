#include "userformats.h"

#include "core/types/datetimerange.h"

#include <QRegularExpression>

namespace {

UserFormats& installed() {
    static UserFormats formats = UserFormats::fixed();
    return formats;
}

QString withFourDigitYear(QString format) {
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString withoutZone(QString format) {
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return format.trimmed();
}

// Whole cents of an amount, rounded half away from zero, as a sign and a magnitude so that the ends
// of the 64-bit range neither overflow nor pass through a double.
struct Cents {
    bool negative = false;
    quint64 magnitude = 0;
};

Cents roundedCents(Currency value) {
    const qint64 raw = value.raw();
    const quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    Cents cents;
    cents.magnitude = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    cents.negative = raw < 0 && cents.magnitude != 0;
    return cents;
}

// The two digits of the cents in the locale's digits.
QString centsDigits(const QLocale& locale, quint64 cents) {
    QString digits = locale.toString(static_cast<qulonglong>(cents % 100));
    if (cents % 100 < 10)
        digits.prepend(locale.zeroDigit());
    return digits;
}

// A format that also reads single digits where the user's format writes two: "d/M/yyyy" reads
// "1/1/2000" as well as "01/01/2000", which people type by hand.
QString withSingleDigits(QString format) {
    for (const char letter : {'d', 'M', 'H', 'h'}) {
        // Exactly two of the letter: "ddd" and "MMM" are names, not numbers.
        const QRegularExpression pair(QStringLiteral("(?<!%1)%1%1(?!%1)").arg(QLatin1Char(letter)));
        format.replace(pair, QString(QLatin1Char(letter)));
    }
    return format;
}

QString withoutSeconds(QString format) {
    static const QRegularExpression seconds(QStringLiteral("[:.]?ss?(\\.z+)?"));
    return format.remove(seconds);
}

// The forms, most exact first, in which a date or a time in these formats may have been written.
QStringList forms(std::initializer_list<QString> candidates) {
    QStringList unique;
    for (const QString& candidate : candidates)
        if (!candidate.isEmpty() && !unique.contains(candidate))
            unique << candidate;
    return unique;
}

QStringList dateForms(const QString& shortDate) {
    return forms({shortDate, withSingleDigits(shortDate)});
}

QStringList timeForms(const QString& longTime) {
    return forms({longTime, withSingleDigits(longTime), withoutSeconds(longTime),
                  withoutSeconds(withSingleDigits(longTime))});
}

QDate readDate(const QLocale& locale, const QString& text, const QStringList& formats) {
    for (const QString& format : formats)
        if (const QDate date = locale.toDate(text, format); date.isValid())
            return date;
    return {};
}

// A time of day read on its own, so that the local time zone (a daylight-saving gap) plays no part.
QTime readTime(const QLocale& locale, const QString& text, const QStringList& formats) {
    for (const QString& format : formats)
        if (const QTime time = locale.toTime(text, format); time.isValid())
            return time;
    return {};
}

std::optional<TDateTime> parseDateAndTime(const QLocale& locale, const QString& text,
                                          const QStringList& dates, const QStringList& times) {
    // The date format may itself hold blanks: try every blank as the separator.
    for (qsizetype blank = text.indexOf(QLatin1Char(' ')); blank >= 0;
         blank = text.indexOf(QLatin1Char(' '), blank + 1)) {
        const QDate date = readDate(locale, text.left(blank).trimmed(), dates);
        if (!date.isValid())
            continue;
        const QTime time = readTime(locale, text.mid(blank + 1).trimmed(), times);
        if (time.isValid())
            return datetime::fromDateTime(date, time);
    }
    return std::nullopt;
}

} // namespace

UserFormats UserFormats::fromSystemLocale() {
    return fromLocale(QLocale::system());
}

UserFormats UserFormats::fromLocale(const QLocale& system) {
    UserFormats formats;
    formats.locale = system;
    formats.shortDate = withFourDigitYear(system.dateFormat(QLocale::ShortFormat));
    formats.longTime = withoutZone(system.timeFormat(QLocale::LongFormat));
    if (!formats.longTime.contains(QLatin1Char('s')))
        formats.longTime = QStringLiteral("HH:mm:ss");
    formats.currencySymbol = system.currencySymbol();
    return formats;
}

UserFormats UserFormats::fixed() {
    return UserFormats{};
}

const UserFormats& UserFormats::current() {
    return installed();
}

void UserFormats::install(const UserFormats& formats) {
    installed() = formats;
}

QString UserFormats::formatDate(TDateTime value) const {
    if (!datetime::isValid(value))
        return datetime::invalidText();
    return locale.toString(datetime::toDate(value), shortDate);
}

QString UserFormats::formatTime(TDateTime value) const {
    if (!datetime::isValid(value))
        return datetime::invalidText();
    return locale.toString(datetime::toTime(value), longTime);
}

QString UserFormats::formatDateTime(TDateTime value) const {
    if (!datetime::isValid(value))
        return datetime::invalidText();
    QString text = formatDate(value);
    if (!datetime::isMidnight(value))
        text += QLatin1Char(' ') + formatTime(value);
    return text;
}

QString UserFormats::formatCurrency(Currency value) const {
    const Cents cents = roundedCents(value);
    // The locale's placement of sign and symbol, taken from a one, with the exact digits put in.
    const QString one = locale.toString(1);
    QString pattern = locale.toCurrencyString(cents.negative ? -1.0 : 1.0, currencySymbol, 0);
    const qsizetype at = pattern.lastIndexOf(one);
    const QString number = locale.toString(static_cast<qulonglong>(cents.magnitude / 100)) +
                           locale.decimalPoint() + centsDigits(locale, cents.magnitude);
    if (at < 0) // not expected; fall back to the locale's own rendering
        return locale.toCurrencyString(
            static_cast<double>(cents.magnitude) / (cents.negative ? -100.0 : 100.0), currencySymbol, 2);
    return pattern.replace(at, one.size(), number);
}

QString UserFormats::formatAmount(Currency value) const {
    const Cents cents = roundedCents(value);
    return QStringLiteral("%1%2%3%4")
        .arg(cents.negative ? QStringLiteral("-") : QString())
        .arg(cents.magnitude / 100)
        .arg(locale.decimalPoint())
        .arg(cents.magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<TDateTime> UserFormats::parseDateTime(const QString& raw) const {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QStringList dates = dateForms(shortDate);
    const QStringList times = timeForms(longTime);
    if (const auto both = parseDateAndTime(locale, text, dates, times))
        return both;
    if (const QDate date = readDate(locale, text, dates); date.isValid())
        return datetime::fromDate(date);
    // A time of day alone, as a time-of-day setting is naturally written: day zero.
    if (const QTime time = readTime(locale, text, times); time.isValid())
        return datetime::fromTime(time);
    return std::nullopt;
}
