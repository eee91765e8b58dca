/*
 * Turns stored field values into the text that list cells show, and copies a block of cells as
 * clipboard text. displayText picks a format by field type and sends DateTime values to
 * elapsedText. elapsedText walks the user's long time format one run of equal characters at a
 * time, putting in the hours, minutes and seconds of the duration's absolute value. clipboardText
 * only joins texts that are already formatted.
 */
#include "listdisplay.h"

#include "core/types/datetimerange.h"

#include <cmath>

namespace listdisplay {

QString elapsedText(TDateTime duration, const UserFormats& formats) {
    if (!datetime::isValid(duration))
        return datetime::invalidText();
    // The duration counts days, so multiplying by 86400 gives seconds, rounded to the nearest: 1.5
    // hours is 0.0625 days, which is 5400 seconds and parts {1, 30, 0}.
    const qint64 total = std::llround(std::fabs(duration) * 86400.0);
    const qint64 parts[] = {total / 3600, (total / 60) % 60, total % 60};
    const QString& format = formats.longTime;
    QString result;
    qsizetype at = 0;
    while (at < format.size()) {
        const QChar c = format.at(at);
        qsizetype run = 1;
        // A run of one letter sets the padding: "m" gives "5" and "mm" gives "05". rightJustified
        // never cuts, so 125 hours still reads "125".
        while (at + run < format.size() && format.at(at + run) == c)
            ++run;
        const char16_t letter = c.toLower().unicode();
        if (c == QLatin1Char('\'')) {
            // Text between single quotes is copied without its quotes. A quote that is never
            // closed takes the rest of the format.
            const qsizetype end = format.indexOf(QLatin1Char('\''), at + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            result += format.mid(at + 1, stop - at - 1);
            at = stop + 1;
            continue;
        }
        if (letter == u'h' || letter == u'm' || letter == u's') {
            const qint64 value = parts[letter == u'h' ? 0 : letter == u'm' ? 1 : 2];
            result += QString::number(value).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
        } else if (letter == u'a' || letter == u'p' || letter == u'z' || letter == u't') {
            // AM/PM marks, milliseconds and zones have no meaning for a length of time.
        } else {
            result += format.mid(at, run);
        }
        at += run;
    }
    // Removes the blank left where a dropped AM/PM mark stood, as after "h:mm:ss AP".
    result = result.trimmed();
    // A negative duration that rounds to zero seconds gets no minus sign, so a zero length never
    // reads as negative.
    return duration < 0 && total > 0 ? QLatin1Char('-') + result : result;
}

QString displayText(const FieldValue& value, FieldType type, const UserFormats& formats) {
    if (value.isEmpty())
        return {};
    switch (type) {
    case FieldType::Date:
        return formats.formatDate(value.asDateTime());
    case FieldType::Time:
        return formats.formatTime(value.asDateTime());
    case FieldType::DateTime:
        // A DateTime field reads as elapsed time, not as a date with a time of day.
        return elapsedText(value.asDateTime(), formats);
    case FieldType::Currency:
        return formats.formatCurrency(value.asCurrency());
    case FieldType::Boolean:
        return value.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Integer:
        return QString::number(value.asInteger());
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return value.asText();
}

QString clipboardText(const QList<QStringList>& cells) {
    QStringList lines;
    lines.reserve(cells.size());
    for (const QStringList& row : cells) {
        QStringList quoted;
        quoted.reserve(row.size());
        for (const QString& cell : row)
            quoted << (cell.contains(QLatin1Char('\r')) ? QLatin1Char('"') + cell + QLatin1Char('"') : cell);
        lines << quoted.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace listdisplay
