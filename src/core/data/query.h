#pragma once

#include "core/data/database.h"
#include "core/data/fieldvalue.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace SQLite {
class Statement;
}

// A read-only SQL query over the connection with named parameters and a cursor over its rows.
// A detail query takes its unbound parameters from the master's current row (same names) and is
// re-run whenever the master moves to another row.
class TQuery : public DatasetHolder {
public:
    explicit TQuery(TDatabase& database);
    ~TQuery() override;
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    // The statement text, one entry per line.
    QStringList& SQL() { return sql_; }
    const QStringList& SQL() const { return sql_; }
    void clearParams() { params_.clear(); }

    void bindText(const QString& name, const QString& value);
    void bindInteger(const QString& name, qint64 value);
    void bindBoolean(const QString& name, bool value);
    // A date-time to compare with a date column: the stored date counts as midnight of its day.
    void bindDateBound(const QString& name, TDateTime value);

    void setMasterSource(TQuery* master);
    TQuery* masterSource() const { return master_; }

    void Open();
    void Close();
    void closeDataset() override { Close(); }
    bool Active() const { return statement_ != nullptr; }

    bool Eof() const { return eof_; }
    void Next();
    // Every remaining row; the cursor ends at Eof.
    int recordCountToEnd();

    int fieldCount() const;
    QString fieldName(int index) const;
    // -1 when the row has no column of that name (compared without regard to case).
    int findField(const QString& name) const;
    FieldValue field(int index) const;
    // Throws HoralynError naming the column when the row has none of that name.
    FieldValue fieldByName(const QString& name) const;

private:
    void execute();
    void step();
    void bindAll();
    void refreshDetails();
    FieldType columnType(int index) const;
    // Runs an engine step; an engine error becomes a HoralynError naming the query's tables.
    template <class Operation> void guarded(Operation&& operation) const;

    TDatabase& database_;
    QStringList sql_;
    QHash<QString, FieldValue> params_; // name without ':' -> value in its stored form
    std::unique_ptr<SQLite::Statement> statement_;
    std::vector<const TableDef*> tables_; // the tables the text names, for error messages
    std::vector<QString> parameterNames_; // by parameter index, see parameterNames()
    bool eof_ = true;
    std::vector<FieldType> types_;
    QHash<QString, int> columnsByName_;      // upper-case name -> first index
    QHash<QString, int> columnsByExactName_; // name as stored -> that same first index

    TQuery* master_ = nullptr;
    std::vector<TQuery*> details_;
};
