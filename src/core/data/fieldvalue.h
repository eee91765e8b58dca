#pragma once

#include "core/data/schema.h"
#include "core/types/currency.h"
#include "core/types/datetime.h"

#include <QString>
#include <variant>

namespace SQLite {
class Column;
class Statement;
} // namespace SQLite

// One column value in memory. Unassigned (nothing was ever stored) is kept apart from null and
// from every stored value, and each column type's value comes back unchanged from a round trip.
class FieldValue {
public:
    struct Unassigned {
        bool operator==(const Unassigned&) const = default;
    };
    struct Null {
        bool operator==(const Null&) const = default;
    };
    struct DateTime {
        TDateTime value;
        bool operator==(const DateTime&) const = default;
    };
    using Storage = std::variant<Unassigned, Null, QString, qint64, Currency, DateTime, bool>;

    FieldValue() = default;
    static FieldValue null() { return FieldValue(Null{}); }
    static FieldValue text(const QString& value) { return FieldValue(value); }
    static FieldValue integer(qint64 value) { return FieldValue(value); }
    static FieldValue currency(Currency value) { return FieldValue(value); }
    static FieldValue dateTime(TDateTime value) { return FieldValue(DateTime{value}); }
    static FieldValue boolean(bool value) { return FieldValue(value); }

    bool isUnassigned() const { return std::holds_alternative<Unassigned>(value_); }
    bool isNull() const { return std::holds_alternative<Null>(value_); }
    // Unassigned or null: no value to read.
    bool isEmpty() const { return isUnassigned() || isNull(); }
    bool isText() const { return std::holds_alternative<QString>(value_); }
    bool isInteger() const { return std::holds_alternative<qint64>(value_); }
    bool isCurrency() const { return std::holds_alternative<Currency>(value_); }
    bool isDateTime() const { return std::holds_alternative<DateTime>(value_); }
    bool isBoolean() const { return std::holds_alternative<bool>(value_); }

    // Conversions as a reader expects them: empty reads as "", 0, false; numbers convert among
    // themselves; text that is not a number reads as 0.
    QString asText() const;
    qint64 asInteger() const;
    Currency asCurrency() const;
    TDateTime asDateTime() const;
    bool asBoolean() const;

    const Storage& storage() const { return value_; }
    bool operator==(const FieldValue&) const = default;

    // Reads a column as the field type says; SQL NULL becomes null.
    static FieldValue fromColumn(const SQLite::Column& column, FieldType type);
    // Binds this value to the field's own parameter (schema::parameterName) in the stored form of
    // the field type. Empty text is stored as NULL, so a required text field refuses it.
    // Throws HoralynError when the value cannot be stored in that type.
    void bindTo(SQLite::Statement& statement, const FieldDef& field) const;

private:
    template <typename T> explicit FieldValue(T value) : value_(std::move(value)) {}
    Storage value_;
};
