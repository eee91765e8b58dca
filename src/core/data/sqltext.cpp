#include "sqltext.h"

namespace sql {

QString quotedLiteral(const QString& value) {
    QString text = value;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString quotedIdentifier(const QString& name) {
    QString text = name;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString dateText(TDateTime value) { return datetime::toDate(value).toString(QStringLiteral("yyyy-MM-dd")); }

QString timeText(TDateTime value) { return datetime::toTime(value).toString(QStringLiteral("HH:mm:ss")); }

bool parseDateText(const QString& text, TDateTime& value) {
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return false;
    value = datetime::fromDate(date);
    return true;
}

bool parseTimeText(const QString& text, TDateTime& value) {
    QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
    if (!time.isValid())
        return false;
    value = datetime::fromTime(time);
    return true;
}

QString comparableDateTime(TDateTime value) {
    if (datetime::isMidnight(value))
        return dateText(value);
    return dateText(value) + QLatin1Char(' ') + timeText(value);
}

} // namespace sql
