#pragma once

#include "core/data/database.h"
#include "core/data/fieldvalue.h"
#include "core/lists/listsql.h"
#include "core/lists/rowsource.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace SQLite {
class Statement;
}

// The result of a list's statement, read on demand. Opening orders the row keys of the result
// (eight bytes a row) and the rows a view shows are read by key in small windows, only a bounded
// number of them kept. Searching is the engine's; a new order or condition opens anew. A result
// ordered by one column reads that column's values with the row keys and orders them itself, in
// the engine's order; any other ordering counts the rows and reads the engine's ordered keys as
// far as a view asks for them, from the start or, for a position nearer the end, from the end
// backwards.
class ListResult : public DatasetHolder {
public:
    struct Row {
        bool exists = false;      // false when the row is gone since the keys were read
        QList<FieldValue> values; // one per column, in column order
        QString recordKey;        // the value of the first column whose name contains "_PK"
    };

    explicit ListResult(TDatabase& database);
    ~ListResult() override;
    ListResult(const ListResult&) = delete;
    ListResult& operator=(const ListResult&) = delete;

    // Runs the statement and keeps its row keys in order. The previous result is dropped first, so
    // after a failure (the engine's text, as HoralynError) the result is closed and empty.
    void open(const ListStatement& statement, const QList<ListColumn>& columns);
    void close();
    bool isOpen() const { return open_; }
    // Called when the connection makes the result drop its statements (before maintenance).
    void setClosedHandler(std::function<void()> handler) { closedHandler_ = std::move(handler); }

    qint64 rowCount() const { return rowCount_; }
    // The columns a row holds; kept when the result closes, so a view keeps its headers.
    const QList<ListColumn>& columns() const { return columns_; }
    void setColumns(const QList<ListColumn>& columns) { columns_ = columns; }
    const ListStatement& statement() const { return statement_; }

    // The row at a position of the ordered result (0 <= position < rowCount()).
    const Row& row(qint64 position);
    // Any column of the joined row by name; empty when the row or the column is missing.
    FieldValue fieldValue(qint64 position, const QString& fieldName);
    // Every row of the result in the same order, for export and printing, with these columns
    // (the result's own columns when none are given). Reads through a statement of its own.
    std::unique_ptr<RowSource> rows(const QList<ListColumn>& columns = {}) const;

    // How many rows are held in memory at most.
    static constexpr qsizetype kCacheLimit = 2048;
    // Row keys read when the result opens: a few screens.
    static constexpr qint64 kFirstKeys = 256;

    void closeDataset() override;

private:
    struct RowSet {
        bool valid = false;
        QString source; // the table and its joins
        std::vector<qint64> stamp;
        // One bit a key from the lowest key on while the keys lie close together, as a table's
        // row ids do; else the keys in ascending order.
        qint64 lowest = 0;
        std::vector<quint64> bits;
        std::vector<qint64> sorted;
        bool contains(qint64 key) const;
    };

    bool readSortedKeys(const ListStatement& statement);
    const RowSet& rowSetOf(const ListStatement& statement);
    bool rowSetFresh(const ListStatement& statement, const std::vector<qint64>& stamp) const;
    void keepRowSet(const ListStatement& statement, std::vector<qint64> stamp, std::vector<qint64> keys);
    std::vector<qint64> changeStamp();
    void prepareRowStatement();
    void readWindow(qint64 position);
    void readKeysTo(qint64 position);
    bool readNextKey(bool fromEnd);
    void endKeys();
    std::optional<qint64> keyAt(qint64 position);
    bool readOne(qint64 key, Row& row);

    TDatabase& database_;
    bool open_ = false;
    ListStatement statement_;
    QList<ListColumn> columns_;
    qint64 rowCount_ = 0;
    std::vector<qint64> keys_;     // the first keys, in order
    std::vector<qint64> lastKeys_; // the last keys, from the last row backwards
    // Open until the first and last keys together hold every row.
    std::unique_ptr<SQLite::Statement> keyStatement_;
    std::unique_ptr<SQLite::Statement> lastKeyStatement_;
    bool keysEnded_ = false;
    std::unique_ptr<SQLite::Statement> rowStatement_;
    std::vector<int> columnIndexes_; // per column, its index in the joined row (-1: missing)
    std::vector<FieldType> rowTypes_;
    int keyIndex_ = -1;
    QHash<qint64, Row> cache_;
    // The row keys of the last result read whole without a condition, kept
    // while the data stays as it was: ordering the same rows anew by a column of the page's own
    // table then reads that table alone, without joining a row again. Dropped when the connection
    // drops its statements (before the files are copied, replaced or detached).
    RowSet rowSet_;
    std::function<void()> closedHandler_;
};
