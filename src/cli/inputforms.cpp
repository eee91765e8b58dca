/*
 * Parses the command line's moments, days, durations and yes/no answers in fixed forms rather than
 * the locale's, returning nothing for any other text, and reports usage errors with their exit
 * code.
 */
#include "inputforms.h"

#include "cli/console.h"
#include "cli/exitcodes.h"

#include <QDateTime>
#include <QRegularExpression>

std::optional<TDateTime> parseMoment(const QString& text, std::optional<TDateTime> day) {
    const QString trimmed = text.trimmed();
    const QDateTime full = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (full.isValid())
        return datetime::fromQDateTime(full);
    const QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm"));
    // A bare "HH:mm" is accepted only when a day is given; dateOf drops that day's time of day
    // before the time is added.
    if (day && time.isValid())
        return datetime::dateOf(*day) + datetime::fromTime(time);
    return std::nullopt;
}

std::optional<QDate> parseDay(const QString& text) {
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

std::optional<TDateTime> parseDuration(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):([0-5]\\d)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // E.g. "1:30" gives 90 minutes; the pattern allows hours up to 99, so this check lets "24:00"
    // (1440) pass and rejects "24:01".
    const int minutes = match.captured(1).toInt() * 60 + match.captured(2).toInt();
    if (minutes > 24 * 60)
        return std::nullopt;
    return datetime::minutes(minutes);
}

std::optional<bool> parseYesNo(const QString& text) {
    // Exact and case-sensitive, with no trimming, unlike the other forms.
    if (text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("no"))
        return false;
    return std::nullopt;
}

int usage(const QString& text) {
    console::error(text);
    return exitcode::kUsage;
}
