/*
 * Turns stored field values into the text a report prints, choosing the formatting by field type,
 * and works out a result column's type from the schema or, failing that, from the value itself.
 */
#include "reporttext.h"

#include "core/types/datetimerange.h"

#include <QCoreApplication>
#include <cmath>

QString durationText(double days) {
    if (!datetime::isValid(days))
        return datetime::invalidText();
    // The whole minute count is rounded first: 0.0625 days gives 90 minutes and prints "1:30".
    const qint64 totalMinutes = std::llround(days * 24.0 * 60.0);
    // The sign is printed once and both parts come from the magnitude, because integer division
    // and remainder truncate toward zero: -15 minutes would otherwise print as "0:-15".
    const qint64 magnitude = totalMinutes < 0 ? -totalMinutes : totalMinutes;
    return QStringLiteral("%1%2:%3")
        .arg(totalMinutes < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60)
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString reportText(const FieldValue& value, FieldType type, const UserFormats& formats) {
    // An empty value prints as nothing, whatever its type.
    if (value.isEmpty())
        return {};
    switch (type) {
    case FieldType::Date:
        return formats.formatDate(value.asDateTime());
    case FieldType::Time:
        return formats.formatTime(value.asDateTime());
    case FieldType::DateTime:
        return durationText(value.asDateTime());
    case FieldType::Currency:
        return formats.formatCurrency(value.asCurrency());
    case FieldType::Boolean:
        return value.asBoolean() ? QCoreApplication::translate("Reports", "Yes")
                                 : QCoreApplication::translate("Reports", "No");
    case FieldType::Integer:
        return QString::number(value.asInteger());
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return value.asText();
}

FieldType reportFieldType(const QString& columnName, const FieldValue& value) {
    if (const FieldDef* field = schema::findAnyField(columnName))
        return field->type;
    if (value.isCurrency())
        return FieldType::Currency;
    if (value.isBoolean())
        return FieldType::Boolean;
    if (value.isInteger())
        return FieldType::Integer;
    if (value.isDateTime())
        return FieldType::DateTime;
    return FieldType::String;
}
