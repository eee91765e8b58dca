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

QString dateText(TDateTime value) {
    return datetime::toDate(value).toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeText(TDateTime value) {
    return datetime::toTime(value).toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// Reads `count` decimal digits at `at`; -1 when any is not a digit. Stored dates and times are read
// for every row of every list, so this avoids the general-purpose date parser.
int digits(const QString& text, qsizetype at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[at + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

bool parseDateText(const QString& text, TDateTime& value) {
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return false;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) // not digits: QDate would take -1 as the year 1 BC
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    value = datetime::fromDate(date);
    return true;
}

bool parseTimeText(const QString& text, TDateTime& value) {
    if (text.size() < 8 || text[2] != QLatin1Char(':') || text[5] != QLatin1Char(':'))
        return false;
    int ms = 0;
    if (text.size() >= 12 && text[8] == QLatin1Char('.'))
        ms = digits(text, 9, 3);
    else if (text.size() != 8)
        return false;
    const QTime time(digits(text, 0, 2), digits(text, 3, 2), digits(text, 6, 2), ms);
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
