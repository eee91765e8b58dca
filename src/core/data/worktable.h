#pragma once

#include "core/data/dataaccess.h"
#include "core/data/database.h"
#include "core/data/fieldvalue.h"

#include <QCoreApplication>
#include <QString>
#include <vector>

// The shared write table of the editors: no table of its own until an editor sets its name, then
// append, locate by key, edit, set fields by name, post and delete on that table. It holds one row
// buffer and no open statement between operations.
class TWorkTable : public DatasetHolder {
    Q_DECLARE_TR_FUNCTIONS(TWorkTable)

public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit TWorkTable(TDatabase& database);
    ~TWorkTable() override;

    void Close();
    void closeDataset() override { Close(); }
    // Only while closed; the name must be one of the five tables (record-kind word or SQL name).
    void SetTableName(const QString& name);
    QString TableName() const;
    void Open();
    bool Active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    // Whether a located or posted row is current.
    bool HasCurrentRow() const { return hasRow_; }

    // Starts a new row with every field empty.
    void Append();
    // Makes the row with that key current; false (and no current row) when there is none.
    bool Locate(const QString& keyValue);
    // Starts editing the current row.
    void Edit();
    void SetFieldByName(const QString& name, const FieldValue& value);
    FieldValue FieldByName(const QString& name) const;
    // Writes the appended or edited row in one transaction; on failure the buffer stays in its state.
    void Post();
    void Cancel();
    // Deletes the current row.
    void Delete();

private:
    void requireActive() const;
    int fieldIndex(const QString& name) const;
    void readRow(const QString& keyValue);
    template <class Operation> void guarded(dataaccess::Access access, Operation&& operation) const;

    TDatabase& database_;
    const TableDef* table_ = nullptr;
    State state_ = State::Inactive;
    bool hasRow_ = false;
    QString currentKey_;
    std::vector<FieldValue> buffer_;
    std::vector<FieldValue> saved_;
};
