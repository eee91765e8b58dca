#include "userformats.h"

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

qint64 roundedCents(Currency value) {
    const qint64 raw = value.raw();
    const qint64 half = raw >= 0 ? 50 : -50;
    return (raw + half) / 100;
}

} // namespace

UserFormats UserFormats::fromSystemLocale() {
    UserFormats formats;
    const QLocale system = QLocale::system();
    formats.locale = system;
    formats.shortDate = withFourDigitYear(system.dateFormat(QLocale::ShortFormat));
    formats.longTime = withoutZone(system.timeFormat(QLocale::LongFormat));
    if (!formats.longTime.contains(QLatin1Char('s')))
        formats.longTime = QStringLiteral("HH:mm:ss");
    formats.currencySymbol = system.currencySymbol();
    return formats;
}

UserFormats UserFormats::fixed() { return UserFormats{}; }

const UserFormats& UserFormats::current() { return installed(); }

void UserFormats::install(const UserFormats& formats) { installed() = formats; }

QString UserFormats::formatDate(TDateTime value) const {
    return locale.toString(datetime::toDate(value), shortDate);
}

QString UserFormats::formatTime(TDateTime value) const {
    return locale.toString(datetime::toTime(value), longTime);
}

QString UserFormats::formatDateTime(TDateTime value) const {
    QString text = formatDate(value);
    if (!datetime::isMidnight(value))
        text += QLatin1Char(' ') + formatTime(value);
    return text;
}

QString UserFormats::formatCurrency(Currency value) const {
    const qint64 cents = roundedCents(value);
    return locale.toCurrencyString(static_cast<double>(cents) / 100.0, currencySymbol, 2);
}

QString UserFormats::formatAmount(Currency value) const {
    const qint64 cents = roundedCents(value);
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2%3%4")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(locale.decimalPoint())
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<TDateTime> UserFormats::parseDateTime(const QString& raw) const {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime both = locale.toDateTime(text, shortDate + QLatin1Char(' ') + longTime);
    if (both.isValid())
        return datetime::fromQDateTime(both);
    const QDate date = locale.toDate(text, shortDate);
    if (date.isValid())
        return datetime::fromDate(date);
    return std::nullopt;
}
