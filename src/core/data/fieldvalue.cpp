/*
 * Moves column values between the in-memory FieldValue variant and SQLite. Readers use the as*
 * conversions, which never throw and read empty values as "", 0 or false. fromColumn decodes a
 * result column by the field's declared type. bindTo first checks that the variant's kind suits
 * that type, then binds the stored form: money as an integer count of ten-thousandths, dates and
 * times as text, date-times as REAL and booleans as 0 or 1. A value that does not fit throws
 * HoralynError, with the reason prefixed by the field's name.
 */
#include "fieldvalue.h"

#include "core/types/datetimerange.h"

#include "core/data/sqltext.h"
#include "core/types/error.h"

#include <QCoreApplication>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <cmath>
#include <limits>

namespace {

// Merges the lambdas into one visitor. Each std::visit below lists exactly one lambda per
// alternative of Storage, so adding an alternative without handling it fails to compile.
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };

// The translated message always names the qualified field first, so the caller of bindTo can tell
// which column refused the value.
QString fieldError(const FieldDef& field, const QString& reason) {
    return QCoreApplication::translate("FieldValue", "Field '%1': %2").arg(field.qname(), reason);
}

// The exact decimal text of a count of ten-thousandths: a double cannot carry all 19 digits.
QString currencyText(Currency value) {
    const qint64 raw = value.raw();
    // The magnitude is negated in unsigned arithmetic, so the lowest qint64 cannot overflow the
    // way -raw would.
    const quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    const quint64 scale = static_cast<quint64>(Currency::kScale);
    // The fraction is zero-padded to four digits. With ten-thousandths, raw -12345 gives "-1.2345"
    // and raw 5 gives "0.0005".
    return QStringLiteral("%1%2.%3")
        .arg(raw < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / scale)
        .arg(magnitude % scale, 4, 10, QLatin1Char('0'));
}

// A stored REAL of a date, time or duration column as the value every reader gets: a number no
// date-time can be (1e308, -1e308, infinity, written by another tool or damaged) becomes the one
// invalid value, infinity, so that no arithmetic on it looks valid again and every helper and
// display treats it as invalid instead of converting it.
TDateTime storedDateTime(double stored) {
    return datetime::isValid(stored) ? stored : std::numeric_limits<double>::infinity();
}

} // namespace

QString FieldValue::asText() const {
    // Date-times are written with 17 significant digits, which is enough for the double to read
    // back unchanged. Booleans are written as "True" or "False".
    return std::visit(overloaded{
                          [](const Unassigned&) { return QString(); },
                          [](const Null&) { return QString(); },
                          [](const QString& v) { return v; },
                          [](qint64 v) { return QString::number(v); },
                          [](const Currency& v) { return currencyText(v); },
                          [](const DateTime& v) { return QString::number(v.value, 'g', 17); },
                          [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); },
                      },
                      value_);
}

qint64 FieldValue::asInteger() const {
    return std::visit(overloaded{
                          [](const Unassigned&) -> qint64 { return 0; },
                          [](const Null&) -> qint64 { return 0; },
                          [](const QString& v) -> qint64 { return v.trimmed().toLongLong(); },
                          [](qint64 v) { return v; },
                          [](const Currency& v) -> qint64 {
                              // Whole units, halves away from zero, without going through a double.
                              const qint64 scale = Currency::kScale;
                              // Integer division truncates toward zero and the remainder keeps
                              // raw's sign. With a scale of 10000: 25000 gives 2 and a remainder
                              // of 5000, which rounds up to 3. -25000 gives -3, and 14999 gives 1.
                              qint64 units = v.raw() / scale;
                              const qint64 rest = v.raw() % scale;
                              if (rest >= scale / 2)
                                  ++units;
                              else if (rest <= -scale / 2)
                                  --units;
                              return units;
                          },
                          [](const DateTime& v) -> qint64 {
                              // An invalid date-time, such as the infinity that storedDateTime
                              // produces, reads as 0 and is never cast.
                              return datetime::isValid(v.value) ? static_cast<qint64>(std::trunc(v.value))
                                                                : 0;
                          },
                          [](bool v) -> qint64 { return v ? 1 : 0; },
                      },
                      value_);
}

Currency FieldValue::asCurrency() const {
    return std::visit(
        overloaded{
            [](const Unassigned&) { return Currency(); },
            [](const Null&) { return Currency(); },
            [](const QString& v) {
                // The text goes through a double and is rounded to the nearest ten-thousandth.
                // Text that is not a number reads as 0.
                return Currency::fromRaw(std::llround(v.trimmed().toDouble() * Currency::kScale));
            },
            [](qint64 v) {
                qint64 raw = 0;
                // An integer too large to scale saturates at the qint64 limit of its sign instead
                // of wrapping around.
                if (__builtin_mul_overflow(v, Currency::kScale, &raw))
                    raw = v < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
                return Currency::fromRaw(raw);
            },
            [](const Currency& v) { return v; },
            [](const DateTime& v) {
                // An invalid date-time reads as a zero amount.
                return Currency::fromRaw(datetime::isValid(v.value) ? std::llround(v.value * Currency::kScale)
                                                                    : 0);
            },
            [](bool v) { return Currency::fromRaw(v ? Currency::kScale : 0); },
        },
        value_);
}

TDateTime FieldValue::asDateTime() const {
    // Unlike asInteger and asCurrency, this returns a stored date-time as it is, even when it is
    // invalid, so callers must check it with datetime::isValid.
    return std::visit(overloaded{
                          [](const Unassigned&) -> TDateTime { return 0; },
                          [](const Null&) -> TDateTime { return 0; },
                          [](const QString& v) -> TDateTime { return v.trimmed().toDouble(); },
                          [](qint64 v) -> TDateTime { return static_cast<double>(v); },
                          [](const Currency& v) -> TDateTime { return v.toDouble(); },
                          [](const DateTime& v) { return v.value; },
                          [](bool v) -> TDateTime { return v ? 1 : 0; },
                      },
                      value_);
}

bool FieldValue::asBoolean() const {
    return std::visit(overloaded{
                          [](const Unassigned&) { return false; },
                          [](const Null&) { return false; },
                          [](const QString& v) {
                              // The text is true when it equals "true" in any case or parses as a
                              // nonzero integer. "1" and "TRUE" are true; "yes" and "0" are false.
                              // The text is not trimmed here.
                              return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                     (v.toLongLong() != 0);
                          },
                          [](qint64 v) { return v != 0; },
                          [](const Currency& v) { return !v.isZero(); },
                          [](const DateTime& v) { return v.value != 0; },
                          [](bool v) { return v; },
                      },
                      value_);
}

FieldValue FieldValue::fromColumn(const SQLite::Column& column, FieldType type) {
    // SQL NULL is tested before any getter, so no typed getter ever sees a null column.
    if (column.isNull())
        return null();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return text(QString::fromUtf8(column.getText(), column.getBytes()));
    case FieldType::Integer:
        return integer(column.getInt64());
    case FieldType::Boolean:
        return boolean(column.getInt64() != 0);
    case FieldType::Currency:
        // Money is stored as its raw integer count, with no scaling on the way in.
        return currency(Currency::fromRaw(column.getInt64()));
    case FieldType::DateTime:
        return dateTime(storedDateTime(column.getDouble()));
    case FieldType::Date: {
        TDateTime value = 0;
        // A date column may hold text, which is the form bindTo writes, or a REAL. Text that
        // parses wins; anything else falls back to the number, which is checked for validity.
        if (column.isText() &&
            sql::parseDateText(QString::fromUtf8(column.getText(), column.getBytes()), value))
            return dateTime(value);
        return dateTime(storedDateTime(column.getDouble()));
    }
    case FieldType::Time: {
        TDateTime value = 0;
        if (column.isText() &&
            sql::parseTimeText(QString::fromUtf8(column.getText(), column.getBytes()), value))
            return dateTime(value);
        return dateTime(storedDateTime(column.getDouble()));
    }
    }
    // Reached only for a FieldType value outside the enumerators handled above.
    return null();
}

void FieldValue::bindTo(SQLite::Statement& statement, const FieldDef& field) const {
    const int index = statement.getIndex(schema::parameterName(field).toUtf8().constData());
    // getIndex returns 0 when the statement has no parameter of that name, so a mismatched SQL
    // text fails here instead of binding nothing.
    if (index == 0)
        throw HoralynError(
            fieldError(field, QCoreApplication::translate("FieldValue", "the statement has no such column")));
    // Unassigned and null both bind SQL NULL, whatever the field type.
    if (isEmpty()) {
        statement.bind(index);
        return;
    }
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo: {
        // A text field accepts text, and integers written out as decimal digits. Booleans, money
        // and date-times are refused rather than stored in a text form.
        if (isBoolean() || isCurrency() || isDateTime())
            throw HoralynError(fieldError(
                field, QCoreApplication::translate("FieldValue", "a text field cannot hold this value")));
        const QString value = asText();
        if (value.isEmpty())
            statement.bind(index); // empty is NULL: a required field must hold real text
        else
            statement.bind(index, value.toStdString());
        return;
    }
    case FieldType::Integer: {
        if (isText() || isCurrency() || isDateTime())
            throw HoralynError(fieldError(
                field, QCoreApplication::translate("FieldValue", "an integer field needs a whole number")));
        // Integer fields are 32-bit signed.
        const qint64 value = asInteger();
        // The value is checked against the 32-bit range. For example, 3000000000 is refused
        // instead of being stored and then read back differently.
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            throw HoralynError(
                fieldError(field, QCoreApplication::translate("FieldValue",
                                                              "%1 is outside the range of an integer field")
                                      .arg(value)));
        statement.bind(index, static_cast<int64_t>(value));
        return;
    }
    case FieldType::Boolean:
        // Integers are accepted, and any nonzero integer is stored as 1.
        if (!isBoolean() && !isInteger())
            throw HoralynError(fieldError(
                field, QCoreApplication::translate("FieldValue", "a boolean field needs true or false")));
        statement.bind(index, asBoolean() ? 1 : 0);
        return;
    case FieldType::Currency:
        // An integer counts whole units and is scaled, saturating on overflow, through asCurrency.
        if (!isCurrency() && !isInteger())
            throw HoralynError(fieldError(
                field, QCoreApplication::translate("FieldValue", "a money field needs an amount")));
        statement.bind(index, static_cast<int64_t>(asCurrency().raw()));
        return;
    case FieldType::Date:
        // The date must be a valid date-time. It is stored as sql::dateText, which fromColumn
        // parses back through sql::parseDateText.
        if (!isDateTime() || !datetime::isValid(asDateTime()))
            throw HoralynError(
                fieldError(field, QCoreApplication::translate("FieldValue", "a date field needs a date")));
        statement.bind(index, sql::dateText(asDateTime()).toStdString());
        return;
    case FieldType::Time:
        if (!isDateTime() || !datetime::isValid(asDateTime()))
            throw HoralynError(
                fieldError(field, QCoreApplication::translate("FieldValue", "a time field needs a time")));
        statement.bind(index, sql::timeText(asDateTime()).toStdString());
        return;
    case FieldType::DateTime:
        // The kind is checked before validity, so a wrong kind and an invalid value give different
        // messages. The value is stored as a REAL that storedDateTime reads back unchanged.
        if (!isDateTime())
            throw HoralynError(fieldError(
                field, QCoreApplication::translate("FieldValue", "a date-time field needs a date-time")));
        if (!datetime::isValid(asDateTime()))
            throw HoralynError(fieldError(
                field, QCoreApplication::translate("FieldValue", "the value is not a valid length of time")));
        statement.bind(index, asDateTime());
        return;
    }
}
