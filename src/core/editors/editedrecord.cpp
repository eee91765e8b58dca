/*
 * Holds a record as a flat list of fields: the table's columns taken from the schema, followed by
 * the working and display fields the kinds add. Load and Write each close the shared write table,
 * point it at this record's table and open it again, then close it when done. Every change goes
 * through setValue, which calls onChanged and marks the record changed except for display fields;
 * setQuietly restores the flag afterwards. Write runs BeforeWrite, posts the stored fields, runs
 * AfterWrite, then commits.
 */
#include "core/editors/editedrecord.h"

#include "core/data/datamodule.h"
#include "core/data/transaction.h"
#include "core/types/error.h"
#include "core/types/guid.h"

#include <QCoreApplication>

EditedRecord::EditedRecord(TdmData& data, const QString& tableName)
    : data_(data), table_(schema::findTable(tableName)) {
    // An unknown table name throws, so table_ is never null after construction.
    if (!table_)
        throw HoralynError(
            QCoreApplication::translate("EditedRecord", "Table '%1' does not exist.").arg(tableName));
    for (const FieldDef& def : table_->fields)
        fields_.push_back(Field{def, QByteArray(def.name), Sort::Stored, FieldValue()});
}

void EditedRecord::addWorkingField(const char* name, FieldType type) {
    fields_.push_back(Field{FieldDef{name, type, 0, false}, QByteArray(name), Sort::Working, FieldValue()});
}

void EditedRecord::addDisplayField(const char* name, FieldType type, int size) {
    fields_.push_back(
        Field{FieldDef{name, type, size, false}, QByteArray(name), Sort::Display, FieldValue()});
}

// Names match case-insensitively and the first match wins; stored fields come first, so an added
// field named like a column would never be found.
EditedRecord::Field* EditedRecord::find(const QString& name) {
    for (Field& field : fields_)
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

const EditedRecord::Field* EditedRecord::find(const QString& name) const {
    return const_cast<EditedRecord*>(this)->find(name);
}

// An unknown name throws with the field and table name, so value and setValue never hand back a
// missing field.
EditedRecord::Field& EditedRecord::require(const QString& name) {
    Field* field = find(name);
    if (!field)
        throw HoralynError(
            QCoreApplication::translate("EditedRecord", "Field '%1' not found in the %2 record.")
                .arg(name, table_->qsqlName()));
    return *field;
}

const FieldDef* EditedRecord::fieldDef(const QString& name) const {
    const Field* field = find(name);
    return field ? &field->def : nullptr;
}

FieldValue EditedRecord::value(const QString& name) const {
    return const_cast<EditedRecord*>(this)->require(name).value;
}

void EditedRecord::setValue(const QString& name, const FieldValue& value) {
    Field& field = require(name);
    // An equal value neither marks the record changed nor calls onChanged.
    if (field.value == value)
        return;
    field.value = value;
    // A display field still calls onChanged, but it never marks the record changed.
    if (field.sort != Sort::Display)
        changed_ = true;
    if (onChanged)
        onChanged(QString::fromLatin1(field.name));
}

void EditedRecord::setQuietly(const QString& name, const FieldValue& value) {
    const bool wasChanged = changed_;
    setValue(name, value);
    changed_ = wasChanged;
}

void EditedRecord::InitNewRecord(TDateTime) {
    // Every field, working and display ones included, gets a blank by type; any type not listed
    // becomes null.
    for (Field& field : fields_) {
        switch (field.def.type) {
        case FieldType::String:
            field.value = FieldValue::text(QString());
            break;
        case FieldType::Integer:
            field.value = FieldValue::integer(0);
            break;
        case FieldType::Currency:
            field.value = FieldValue::currency(Currency());
            break;
        default:
            field.value = FieldValue::null();
            break;
        }
    }
}

void EditedRecord::Add(TDateTime now) {
    isNew_ = true;
    InitNewRecord(now);
    // The new GUID key is set after the kind's defaults, so it replaces any default the kind gave
    // the key.
    require(keyField()).value = FieldValue::text(NewGuidKey());
    changed_ = true;
    // An empty name tells the window that the whole record changed.
    if (onChanged)
        onChanged(QString());
}

bool EditedRecord::Load(const QString& keyValue) {
    TWorkTable& table = data_.WorkTable;
    table.Close();
    table.SetTableName(table_->qsqlName());
    table.Open();
    const bool found = table.Locate(keyValue);
    // Fields without a column are nulled, so names left from the previous record do not survive;
    // the kind's AfterLoad fills them again.
    if (found)
        for (Field& field : fields_)
            field.value = field.sort == Sort::Stored ? table.FieldByName(QString::fromLatin1(field.name))
                                                     : FieldValue::null();
    table.Close();
    // When the key is not found, the fields and isNew keep their previous values.
    if (!found)
        return false;
    isNew_ = false;
    AfterLoad();
    changed_ = false;
    if (onChanged)
        onChanged(QString());
    return true;
}

std::vector<EditedRecord::Rule> EditedRecord::FailingRules() const {
    std::vector<Rule> failing;
    // Rules() returns a fresh vector, so moving failing rules out of it is harmless.
    for (Rule& rule : Rules())
        if (!rule.passes(*this))
            failing.push_back(std::move(rule));
    return failing;
}

void EditedRecord::Write() {
    // BeforeWrite runs before the transaction opens, so the values it derives stay on the record
    // even if the write fails.
    BeforeWrite();
    // The row and the rows that follow it are written together or not at all.
    WriteTransaction transaction(data_.MainDB);
    TWorkTable& table = data_.WorkTable;
    try {
        table.Close();
        table.SetTableName(table_->qsqlName());
        table.Open();
        if (isNew_) {
            table.Append();
        } else {
            // For a stored record, its key must still be present in the table.
            if (!table.Locate(key()))
                throw HoralynError(QCoreApplication::translate(
                    "EditedRecord",
                    "This record no longer exists; it may have been deleted meanwhile. It cannot be saved."));
            table.Edit();
        }
        for (const Field& field : fields_)
            if (field.sort == Sort::Stored)
                table.SetFieldByName(QString::fromLatin1(field.name), field.value);
        table.Post();
        table.Close();
    } catch (...) {
        table.Close();
        throw;
    }
    // AfterWrite runs before the commit, so rows it updates commit or fail together with this row;
    // the new and changed flags are cleared only after the commit succeeds.
    AfterWrite();
    transaction.commit();
    isNew_ = false;
    changed_ = false;
    AfterCommit();
}

std::vector<std::pair<FieldDef, FieldValue>> EditedRecord::RowToWrite() {
    // BeforeWrite changes the record itself here as well, exactly as it would during Write.
    BeforeWrite();
    std::vector<std::pair<FieldDef, FieldValue>> row;
    for (const Field& field : fields_)
        if (field.sort == Sort::Stored)
            row.emplace_back(field.def, field.value);
    return row;
}

EditedRecord::Rule requiredText(const char* field, const QString& message) {
    const QString name = QString::fromLatin1(field);
    // Only an empty text fails, so a value of a single blank passes.
    return {name, message, [name](const EditedRecord& record) { return !record.text(name).isEmpty(); }};
}

EditedRecord::Rule requiredValue(const char* field, const QString& message) {
    const QString name = QString::fromLatin1(field);
    return {name, message, [name](const EditedRecord& record) { return !record.value(name).isEmpty(); }};
}
