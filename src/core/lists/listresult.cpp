/*
 * ListResult reads a list page's rows lazily, by position. On open it finds the result's keys in
 * order: either all at once, by sorting the values of the sort field (readSortedKeys), or by
 * counting the rows and then stepping key statements from either end as views reach further. Each
 * row is then fetched by its key through one prepared statement into a cache, a window at a time.
 * A RowSet remembers which keys a table and its joins give, stamped with change counters so it is
 * reused only while nothing has changed. The object registers with the database so that
 * closeDataset can drop every statement.
 */
#include "listresult.h"

#include "core/data/dataaccess.h"
#include "core/data/sqltext.h"
#include "core/lists/sortedkeys.h"
#include "core/lists/sortvalues.h"
#include "core/lists/statementrowsource.h"
#include "core/types/error.h"
#include "core/types/logging.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <future>
#include <sqlite3.h>

namespace {

// Rows read around a missing one: a screen's worth above it and a few screens below, so that
// scrolling in either direction finds its rows already read.
constexpr qint64 kWindowBefore = 32;
// With position 10, readWindow reads rows 0 to 105: 32 before the position, clamped at 0, and 96
// from it onward.
constexpr qint64 kWindowAfter = 96;

// Prefers the declared type the schema recognises, then the schema's field of the same column
// name, and otherwise Memo.
FieldType typeOfColumn(SQLite::Statement& statement, int index) {
    const char* declared = nullptr;
    try {
        declared = statement.getColumnDeclaredType(index);
    } catch (const SQLite::Exception&) {
        declared = nullptr; // an expression has no declared type
    }
    bool known = false;
    if (declared) {
        const FieldType type = schema::typeFromDeclared(QString::fromUtf8(declared), &known);
        if (known)
            return type;
    }
    if (const FieldDef* field = schema::findAnyField(QString::fromUtf8(statement.getColumnName(index))))
        return field->type;
    return FieldType::Memo;
}

// An engine error while reading the list, naming the tables it reads and their files.
HoralynError readError(const SQLite::Exception& error, const TDatabase& database,
                       const ListStatement& statement) {
    // The tables are taken from the statement's own SQL, so the error names exactly the files this
    // list reads.
    return dataaccess::engineError(error, database, dataaccess::Access::Read,
                                   dataaccess::tablesIn(BuildSQL(statement)));
}

} // namespace

// Registration lets the database call closeDataset on this result; the destructor unregisters, so
// the database must outlive the result.
ListResult::ListResult(TDatabase& database) : database_(database) {
    database_.registerDataset(this);
}

ListResult::~ListResult() {
    database_.unregisterDataset(this);
}

void ListResult::open(const ListStatement& statement, const QList<ListColumn>& columns) {
    // close() leaves rowSet_ alone, so a set of rows known from an earlier open can be reused by
    // this one.
    close();
    statement_ = statement;
    columns_ = columns;
    try {
        // The sorted path knows every key at once and needs no count or key statements.
        if (readSortedKeys(statement)) {
            prepareRowStatement();
            open_ = true;
            return;
        }
        // The count keeps the joins and the condition but drops the sort, which cannot change it.
        ListStatement count = statement;
        count.SelectFields = QStringLiteral("COUNT(*)");
        count.Sort.reset();
        SQLite::Statement counting(database_.db(), BuildSQL(count).toStdString());
        counting.executeStep();
        rowCount_ = counting.getColumn(0).getInt64();
        keyStatement_ = std::make_unique<SQLite::Statement>(database_.db(),
                                                            listsql::orderedKeysSql(statement).toStdString());
        keys_.reserve(static_cast<size_t>(rowCount_));
        // A short result is read whole, which ends its statement at once.
        const qint64 first = std::min<qint64>(rowCount_, kFirstKeys);
        while (static_cast<qint64>(keys_.size()) < first && readNextKey(false)) {
        }
        // With no rows the loop above never steps, so the key statement is ended here rather than
        // left open.
        if (rowCount_ == 0)
            endKeys();
        prepareRowStatement();
    } catch (const SQLite::Exception& error) {
        // Nothing stays half-open. Engine errors become errors that name the tables; any other
        // exception passes through unchanged.
        close();
        throw readError(error, database_, statement_);
    } catch (...) {
        close();
        throw;
    }
    // Reached only when every step above has succeeded.
    open_ = true;
}

// Returns false, leaving the ordering to the engine, when there is no sort on a schema field or
// that field does not compare bytewise. Otherwise it takes one of three ways: a whole-table sort
// through key joins, a sort by the table's own column with the result's rows possibly read
// meanwhile, or the engine's sortValuesSql. Each way ends with every key in keys_ and the key
// statements ended.
bool ListResult::readSortedKeys(const ListStatement& statement) {
    const std::optional<ListSort> order = listsql::schemaSort(statement);
    if (!order || !sortvalues::comparesBytewise(database_, order->field))
        return false;
    const bool whole = listsql::readsWholeTable(statement);
    SortedKeys sorted;
    // The stamp is needed only when the whole table is read, because only then is a row set kept.
    const std::vector<qint64> stamp = whole ? changeStamp() : std::vector<qint64>();
    std::vector<qint64> joinedKeys;
    const bool byOwnField = listsql::sortsWholeTableByOwnField(statement);
    bool dropOthers = false;
    if (whole && !byOwnField &&
        sortvalues::addThroughKeyJoins(database_, statement, order->field, sorted, joinedKeys)) {
        keepRowSet(statement, stamp, std::move(joinedKeys));
    } else if (byOwnField) {
        // The table's own column is read in one pass over it. When the rows of the result are not
        // known from an earlier order, they are read on a second connection meanwhile, from the
        // references alone, and the rows outside the result are dropped once the column is in order.
        std::unique_ptr<SQLite::Database> reader;
        // Declared after reader, so it is destroyed first: the future from std::async waits in its
        // destructor for the task, and the connection it reads through stays open until then.
        std::future<std::optional<std::vector<qint64>>> others;
        // A fresh row set needs no second read; rowSetOf below then returns it without reading.
        if (!rowSetFresh(statement, stamp)) {
            if (const sortvalues::KeyReader readKeys =
                    sortvalues::keyReaderThroughKeyJoins(database_, statement)) {
                try {
                    reader = database_.openReader();
                    // The task captures the second connection's handle, not database_, so the two
                    // reads never share a connection.
                    others = std::async(std::launch::async, [readKeys, connection = reader->getHandle()] {
                        return readKeys(connection);
                    });
                } catch (const std::exception& error) {
                    // Only slower: the rows of the result are then read before the column.
                    qCWarning(lcLists) << "no second connection for a sort:" << error.what();
                    reader.reset();
                }
            }
        }
        // While the task runs there is nothing to filter by yet, so every row is taken and the
        // extra rows are dropped afterward. Without a task, the row set filters each key as it is
        // read.
        const RowSet* rows = others.valid() ? nullptr : &rowSetOf(statement);
        sortvalues::addRows(database_, listsql::tableValuesSql(statement, order->field), sorted,
                            [rows](qint64 key) { return !rows || rows->contains(key); });
        if (others.valid()) {
            // get() waits for the task. If the reader gives no keys, rowSetOf reads them on this
            // connection; either way rowSet_ holds the result's keys for the drop below.
            std::optional<std::vector<qint64>> keys = others.get();
            if (keys)
                keepRowSet(statement, stamp, std::move(*keys));
            else
                rowSetOf(statement);
            dropOthers = true;
        }
    } else {
        // Also where a field or a join is not what the page's tables have: the engine says so.
        std::vector<qint64> rows;
        // The empty filter keeps every row that the engine's statement returns. For a whole-table
        // read the keys are also collected to become the row set.
        sortvalues::addRows(database_, listsql::sortValuesSql(statement, order->field), sorted, {},
                            whole ? &rows : nullptr);
        if (whole)
            keepRowSet(statement, stamp, std::move(rows));
    }
    // The keys are taken in the requested direction.
    keys_ = sorted.take(order->order == Qt::DescendingOrder);
    if (dropOthers)
        std::erase_if(keys_, [this](qint64 key) { return !rowSet_.contains(key); });
    rowCount_ = static_cast<qint64>(keys_.size());
    endKeys();
    return true;
}

// Holds the connection handle, its total change count, and each schema table's data_version, or -1
// for a table that is not attached. With two tables this gives {handle, changes, v1, -1}. A change
// in any entry makes rowSetFresh fail.
std::vector<qint64> ListResult::changeStamp() {
    // This connection's own writes are counted by the engine; another connection's commits change
    // the files' data versions.
    std::vector<qint64> stamp{reinterpret_cast<qintptr>(database_.handle()),
                              sqlite3_total_changes64(database_.handle())};
    for (const TableDef& table : schema::tables()) {
        if (!database_.isAttached(table)) {
            stamp.push_back(-1);
            continue;
        }
        SQLite::Statement version(database_.db(), QStringLiteral("PRAGMA %1.data_version")
                                                      .arg(sql::quotedIdentifier(table.qschemaName()))
                                                      .toStdString());
        stamp.push_back(version.executeStep() ? version.getColumn(0).getInt64() : -1);
    }
    return stamp;
}

// Stores the keys as a bitmap when their span is small next to their count, and as a sorted vector
// otherwise. Keys 1000 to 1999 span 999, which is less than 64·1000 + 4096, so they take (999 /
// 64) + 1 = 16 words. The subtraction is done unsigned, so negative keys cannot overflow it.
void ListResult::keepRowSet(const ListStatement& statement, std::vector<qint64> stamp,
                            std::vector<qint64> keys) {
    rowSet_ = {};
    rowSet_.source = statement.TableName + QLatin1Char('\n') + statement.JoinClause;
    rowSet_.stamp = std::move(stamp);
    const auto [lowest, highest] = std::minmax_element(keys.cbegin(), keys.cend());
    const auto count = static_cast<quint64>(keys.size());
    // No keys leaves an empty vector, for which contains is always false.
    if (!keys.empty() && static_cast<quint64>(*highest) - static_cast<quint64>(*lowest) < 64 * count + 4096) {
        rowSet_.lowest = *lowest;
        rowSet_.bits.assign((static_cast<quint64>(*highest) - static_cast<quint64>(*lowest)) / 64 + 1, 0);
        for (const qint64 key : keys) {
            const quint64 bit = static_cast<quint64>(key) - static_cast<quint64>(rowSet_.lowest);
            rowSet_.bits[bit / 64] |= quint64{1} << (bit % 64);
        }
    } else {
        std::sort(keys.begin(), keys.end());
        rowSet_.sorted = std::move(keys);
    }
    rowSet_.valid = true;
}

bool ListResult::RowSet::contains(qint64 key) const {
    if (bits.empty())
        return std::binary_search(sorted.cbegin(), sorted.cend(), key);
    if (key < lowest)
        return false;
    const quint64 bit = static_cast<quint64>(key) - static_cast<quint64>(lowest);
    return bit / 64 < bits.size() && (bits[bit / 64] >> (bit % 64) & 1) != 0;
}

// The set is keyed by the table and its joins only, and counts as fresh only while the stamp taken
// now equals the one it was stored with.
bool ListResult::rowSetFresh(const ListStatement& statement, const std::vector<qint64>& stamp) const {
    return rowSet_.valid &&
           rowSet_.source == statement.TableName + QLatin1Char('\n') + statement.JoinClause &&
           rowSet_.stamp == stamp;
}

const ListResult::RowSet& ListResult::rowSetOf(const ListStatement& statement) {
    std::vector<qint64> stamp = changeStamp();
    if (!rowSetFresh(statement, stamp)) {
        rowSet_ = {};
        // Tries the key joins first; if they cannot give the keys, it reads every row id that
        // rowIdsSql returns.
        std::optional<std::vector<qint64>> keys = sortvalues::keysThroughKeyJoins(database_, statement);
        if (!keys) {
            keys.emplace();
            SQLite::Statement reading(database_.db(), listsql::rowIdsSql(statement).toStdString());
            while (reading.executeStep())
                keys->push_back(reading.getColumn(0).getInt64());
        }
        keepRowSet(statement, std::move(stamp), std::move(*keys));
    }
    return rowSet_;
}

// With 1000 rows, 200 read from the start and none from the end, position 990 is 790 steps from
// the start and 9 from the end, so keys are read from the end. Ten steps fill positions 999 down
// to 990.
void ListResult::readKeysTo(qint64 position) {
    // The keys are read as far as a view has come, from whichever end is nearer: a jump to the last
    // rows reads only the keys from there to the end. The statements stay open (and their files
    // read-locked) until the keys from both ends meet, then they are dropped.
    while (!keysEnded_ && position >= static_cast<qint64>(keys_.size()) &&
           position < rowCount_ - static_cast<qint64>(lastKeys_.size())) {
        const qint64 fromStart = position - static_cast<qint64>(keys_.size());
        const qint64 fromEnd = rowCount_ - static_cast<qint64>(lastKeys_.size()) - 1 - position;
        if (!readNextKey(fromEnd < fromStart))
            break;
    }
}

bool ListResult::readNextKey(bool fromEnd) {
    if (keysEnded_)
        return false;
    // The reversed statement is prepared only on the first read from the end.
    if (fromEnd && !lastKeyStatement_)
        lastKeyStatement_ = std::make_unique<SQLite::Statement>(
            database_.db(), listsql::reversedKeysSql(statement_).toStdString());
    SQLite::Statement& statement = fromEnd ? *lastKeyStatement_ : *keyStatement_;
    // A statement that ends early means rows were deleted since the count: the other end's keys
    // could then overlap, so no more are read and the positions left read as gone.
    if (!statement.executeStep()) {
        endKeys();
        return false;
    }
    (fromEnd ? lastKeys_ : keys_).push_back(statement.getColumn(0).getInt64());
    // Once both lists together hold the counted number of keys, every key is known and the
    // statements are released.
    if (static_cast<qint64>(keys_.size() + lastKeys_.size()) >= rowCount_)
        endKeys();
    return true;
}

void ListResult::endKeys() {
    keysEnded_ = true;
    keyStatement_.reset();
    lastKeyStatement_.reset();
}

// Positions near the start index keys_; positions near the end index lastKeys_ counted from the
// last row. A position in a gap left by an early end gives nullopt.
std::optional<qint64> ListResult::keyAt(qint64 position) {
    readKeysTo(position);
    if (position < static_cast<qint64>(keys_.size()))
        return keys_[static_cast<size_t>(position)];
    const qint64 fromEnd = rowCount_ - 1 - position;
    if (fromEnd < static_cast<qint64>(lastKeys_.size()))
        return lastKeys_[static_cast<size_t>(fromEnd)];
    return std::nullopt;
}

// The key column is the first whose name contains "_PK". Each page column maps to the result
// column of the same name, ignoring case, or to -1, which reads as null.
void ListResult::prepareRowStatement() {
    rowStatement_ =
        std::make_unique<SQLite::Statement>(database_.db(), listsql::rowByKeySql(statement_).toStdString());
    const int count = rowStatement_->getColumnCount();
    rowTypes_.clear();
    keyIndex_ = -1;
    for (int i = 0; i < count; ++i) {
        rowTypes_.push_back(typeOfColumn(*rowStatement_, i));
        if (keyIndex_ < 0 &&
            QString::fromUtf8(rowStatement_->getColumnName(i)).contains(QLatin1String("_PK")))
            keyIndex_ = i;
    }
    columnIndexes_.clear();
    for (const ListColumn& column : columns_) {
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i)
            if (column.fieldName.compare(QString::fromUtf8(rowStatement_->getColumnName(i)),
                                         Qt::CaseInsensitive) == 0)
                found = i;
        columnIndexes_.push_back(found);
    }
}

// statement_, columns_ and rowSet_ are kept, so a row set can be reused and rows() still has a
// statement after a close.
void ListResult::close() {
    open_ = false;
    rowCount_ = 0;
    keyStatement_.reset();
    lastKeyStatement_.reset();
    keysEnded_ = false;
    keys_.clear();
    keys_.shrink_to_fit();
    lastKeys_.clear();
    lastKeys_.shrink_to_fit();
    cache_.clear();
    rowStatement_.reset();
}

// Clears the row set as well, unlike close(), and calls the handler only when a list was actually
// open.
void ListResult::closeDataset() {
    // The files may be replaced next; what was known of their rows no longer holds.
    rowSet_ = {};
    const bool wasOpen = open_;
    close();
    if (wasOpen && closedHandler_)
        closedHandler_();
}

// A key with no row left yields a row marked as not existing, with one null value per column, so
// the grid's columns stay aligned.
bool ListResult::readOne(qint64 key, Row& row) {
    rowStatement_->reset();
    rowStatement_->bind(1, static_cast<int64_t>(key));
    row = Row{};
    if (!rowStatement_->executeStep()) {
        rowStatement_->reset();
        row.values.resize(columns_.size());
        return false;
    }
    row.exists = true;
    row.values.reserve(columns_.size());
    for (const int index : columnIndexes_)
        row.values << (index < 0 ? FieldValue::null()
                                 : FieldValue::fromColumn(rowStatement_->getColumn(index),
                                                          rowTypes_[static_cast<size_t>(index)]));
    if (keyIndex_ >= 0)
        row.recordKey = QString::fromUtf8(rowStatement_->getColumn(keyIndex_).getText());
    rowStatement_->reset(); // a statement left mid-way would keep its file locked
    return true;
}

void ListResult::readWindow(qint64 position) {
    // When one more window could pass kCacheLimit, the whole cache is cleared rather than trimmed.
    if (cache_.size() > kCacheLimit - (kWindowBefore + kWindowAfter))
        cache_.clear();
    const qint64 first = std::max<qint64>(0, position - kWindowBefore);
    // last is exclusive and clamped to the row count.
    const qint64 last = std::min<qint64>(rowCount(), position + kWindowAfter);
    try {
        for (qint64 at = first; at < last; ++at) {
            if (cache_.contains(at))
                continue;
            Row row;
            // A key the statement no longer gives (rows deleted since the count) reads as gone.
            if (const std::optional<qint64> key = keyAt(at))
                readOne(*key, row);
            else
                row.values.resize(columns_.size());
            cache_.insert(at, std::move(row));
        }
    } catch (const SQLite::Exception& error) {
        throw readError(error, database_, statement_);
    }
}

// Closed or out of range gives a shared empty row. The reference points into cache_ and holds only
// until the next call that reads a window, which may clear the cache.
const ListResult::Row& ListResult::row(qint64 position) {
    static const Row kNone;
    if (!open_ || position < 0 || position >= rowCount())
        return kNone;
    auto found = cache_.constFind(position);
    if (found == cache_.constEnd()) {
        readWindow(position);
        found = cache_.constFind(position);
    }
    return *found;
}

// Reads a single field straight from the row statement, bypassing the cache. Any column of the
// joined row can be read by name, not only the grid's; a missing row or name gives null.
FieldValue ListResult::fieldValue(qint64 position, const QString& fieldName) {
    if (!open_ || position < 0 || position >= rowCount())
        return FieldValue::null();
    try {
        const std::optional<qint64> key = keyAt(position);
        if (!key)
            return FieldValue::null();
        rowStatement_->reset();
        rowStatement_->bind(1, static_cast<int64_t>(*key));
        FieldValue value = FieldValue::null();
        if (rowStatement_->executeStep())
            for (int i = 0; i < rowStatement_->getColumnCount(); ++i)
                if (fieldName.compare(QString::fromUtf8(rowStatement_->getColumnName(i)),
                                      Qt::CaseInsensitive) == 0) {
                    value = FieldValue::fromColumn(rowStatement_->getColumn(i),
                                                   rowTypes_[static_cast<size_t>(i)]);
                    break;
                }
        rowStatement_->reset();
        return value;
    } catch (const SQLite::Exception& error) {
        rowStatement_->reset();
        throw readError(error, database_, statement_);
    }
}

// Passes -1 as the count when nothing is open. With no columns given, the result's own columns are
// used.
std::unique_ptr<RowSource> ListResult::rows(const QList<ListColumn>& columns) const {
    return std::make_unique<StatementRowSource>(database_, statement_, columns.isEmpty() ? columns_ : columns,
                                                open_ ? rowCount() : -1);
}
