#pragma once

#include "core/data/fieldvalue.h"
#include "core/data/schema.h"
#include "core/types/datetime.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TdmData;

// The temporary record of an editor and what is done with it: its defaults, its changed state,
// its rules and its write. The window only shows it; everything here runs without one.
//
// Stored fields are the table's fields. Working fields take part in the record's changed state
// without a column of their own; display-only fields hold looked-up names and never change it.
class EditedRecord {
public:
    enum class Sort { Stored, Working, Display };

    // One rule of the editor: the field whose control it checks, its message (empty: no indicator)
    // and its test.
    struct Rule {
        QString field;
        QString message;
        std::function<bool(const EditedRecord&)> passes;
    };

    EditedRecord(TdmData& data, const QString& tableName);
    virtual ~EditedRecord() = default;
    EditedRecord(const EditedRecord&) = delete;
    EditedRecord& operator=(const EditedRecord&) = delete;

    const TableDef& table() const { return *table_; }
    QString keyField() const { return table_->qkeyField(); }
    QString key() const { return value(keyField()).asText(); }
    TdmData& data() const { return data_; }

    const FieldDef* fieldDef(const QString& name) const;

    FieldValue value(const QString& name) const;
    QString text(const QString& name) const { return value(name).asText(); }
    // Sets a field; a different value in a stored or working field marks the record as changed.
    // Unknown names are an error of the program and throw.
    void setValue(const QString& name, const FieldValue& value);

    bool changed() const { return changed_; }
    // A record added and not yet written.
    bool isNew() const { return isNew_; }

    // A new record: blank values by type (text "", numbers and money 0; dates, times, booleans and
    // memos empty), then the editor's defaults and a new key. It counts as changed from the start.
    void Add(TDateTime now);
    // Copies the stored row of that key, then lets the editor fill its names. False when no row
    // holds the key; engine errors are thrown. The loaded record counts as unchanged.
    bool Load(const QString& keyValue);

    // Drops the record's changes: nothing is written for it any more.
    void CancelRecord() { changed_ = false; }

    // The editor's rules in their order.
    virtual std::vector<Rule> Rules() const { return {}; }
    // The editor's rules that fail now, in rule order.
    std::vector<Rule> FailingRules() const;

    // Writes the record through the shared write table: appended when new, else the row of its
    // key, together with the rows that follow it in one transaction. Throws HoralynError when that
    // row no longer exists or the write fails; nothing is written then and the record keeps its
    // values and its changed state, so the write can be tried again.
    void Write();

    // The stored fields and their values as Write() would post them (the record's BeforeWrite
    // applied), for a writer that posts the row itself on a connection of its own.
    std::vector<std::pair<FieldDef, FieldValue>> RowToWrite();

    // Called after each change of a field, with its name: the window refreshes what it shows.
    std::function<void(const QString&)> onChanged;

protected:
    void addWorkingField(const char* name, FieldType type);
    void addDisplayField(const char* name, FieldType type, int size = 0);

    // Hooks of the kinds of record.
    virtual void InitNewRecord(TDateTime now);
    virtual void AfterLoad() {}
    // Just before a write: fields derived from others (a new top-level project's parent, the
    // filing of an amount by type).
    virtual void BeforeWrite() {}
    // Inside the write's transaction, after the row was posted; for rows that must follow this one.
    virtual void AfterWrite() {}
    // After the write was committed: what the record remembers of its stored row.
    virtual void AfterCommit() {}

    // A value set without changing the record's changed state (loading, looked-up names).
    void setQuietly(const QString& name, const FieldValue& value);

private:
    struct Field {
        FieldDef def;
        QByteArray name;
        Sort sort;
        FieldValue value;
    };
    Field* find(const QString& name);
    const Field* find(const QString& name) const;
    Field& require(const QString& name);

    TdmData& data_;
    const TableDef* table_;
    std::vector<Field> fields_;
    bool changed_ = false;
    bool isNew_ = false;
};

// The rule that a field's text is not empty (blanks pass).
EditedRecord::Rule requiredText(const char* field, const QString& message);
// The rule that a field holds a value.
EditedRecord::Rule requiredValue(const char* field, const QString& message);
