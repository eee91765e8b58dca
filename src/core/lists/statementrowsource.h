#pragma once

#include "core/data/database.h"
#include "core/lists/listsql.h"
#include "core/lists/rowsource.h"

#include <memory>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

// The rows of a list statement in its order, read from the engine as they are asked for. It reads
// on a connection of its own, so an export or a report can read on a worker thread while the GUI
// thread goes on using the main connection. The statement is dropped after the last row.
class StatementRowSource : public RowSource {
public:
    // rowCount is what rowCount() reports (-1 when not known). Engine errors are raised as
    // HoralynError, from here or from next().
    StatementRowSource(TDatabase& database, const ListStatement& statement, QList<ListColumn> columns,
                       qint64 rowCount = -1);
    ~StatementRowSource() override;

    QList<ListColumn> columns() const override { return columns_; }
    qint64 rowCount() const override { return rowCount_; }
    bool next(QList<FieldValue>& values) override;

private:
    QList<ListColumn> columns_;
    qint64 rowCount_;
    // What an engine error names, taken on the thread that made the source.
    QString folder_;
    std::vector<const TableDef*> tables_;
    std::unique_ptr<SQLite::Database> connection_;
    std::unique_ptr<SQLite::Statement> statement_;
};
