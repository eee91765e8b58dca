#include "sortvalues.h"

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/sqltext.h"
#include "core/lists/listsql.h"
#include "core/lists/sortedkeys.h"

#include <SQLiteCpp/Exception.h>
#include <deque>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace sortvalues {

namespace {

// Read through the engine's own interface: a million rows cost a fraction of what a wrapper's
// column objects do.
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3* connection, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int result =
        sqlite3_prepare_v2(connection, text.constData(), static_cast<int>(text.size()), &statement, nullptr);
    Statement owned(statement);
    if (result != SQLITE_OK)
        throw SQLite::Exception(connection, result);
    return owned;
}

// Whether the statement gave a row; false when it ended.
bool step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        throw SQLite::Exception(sqlite3_db_handle(statement), result);
    return false;
}

bool columnComparesBytewise(TDatabase& database, const TableDef& table, const char* field) {
    const char* collation = nullptr;
    return sqlite3_table_column_metadata(database.handle(), table.schemaName, table.sqlName, field, nullptr,
                                         &collation, nullptr, nullptr, nullptr) == SQLITE_OK &&
           collation && qstricmp(collation, "BINARY") == 0;
}

std::string_view textOf(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return size > 0 ? std::string_view(text, static_cast<size_t>(size)) : std::string_view();
}

std::string_view blobOf(sqlite3_stmt* statement, int column) {
    const void* blob = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return size > 0 ? std::string_view(static_cast<const char*>(blob), static_cast<size_t>(size))
                    : std::string_view();
}

// One value as the engine holds it, kept past the statement that read it.
struct Value {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;
};

Value valueOf(sqlite3_stmt* statement, int column) {
    Value value;
    value.type = sqlite3_column_type(statement, column);
    if (value.type == SQLITE_INTEGER)
        value.integer = sqlite3_column_int64(statement, column);
    else if (value.type == SQLITE_FLOAT)
        value.real = sqlite3_column_double(statement, column);
    else if (value.type == SQLITE_TEXT)
        value.bytes = textOf(statement, column);
    else if (value.type == SQLITE_BLOB)
        value.bytes = blobOf(statement, column);
    return value;
}

void add(SortedKeys& sorted, const Value& value, qint64 key) {
    switch (value.type) {
    case SQLITE_INTEGER:
        sorted.addInteger(value.integer, key);
        break;
    case SQLITE_FLOAT:
        sorted.addReal(value.real, key);
        break;
    case SQLITE_TEXT:
        sorted.addText(value.bytes, key);
        break;
    case SQLITE_BLOB:
        sorted.addBlob(value.bytes, key);
        break;
    default:
        sorted.addNull(key);
    }
}

void add(SortedKeys& sorted, sqlite3_stmt* statement, int column, qint64 key) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        sorted.addInteger(sqlite3_column_int64(statement, column), key);
        break;
    case SQLITE_FLOAT:
        sorted.addReal(sqlite3_column_double(statement, column), key);
        break;
    case SQLITE_TEXT:
        sorted.addText(textOf(statement, column), key);
        break;
    case SQLITE_BLOB:
        sorted.addBlob(blobOf(statement, column), key);
        break;
    default:
        sorted.addNull(key);
    }
}

// A joined table held in memory: its rows by the bytes of their key, with the sort field's value
// when the sort field is this table's.
struct Lookup {
    const TableDef* table = nullptr;
    const char* ownField = nullptr;
    bool inner = true;
    bool holdsSortField = false;
    std::deque<std::string> keys; // the map's views point here; a deque never moves them
    std::unordered_map<std::string_view, Value> rows;
    // Neighbouring rows often refer to the same row; that saves the look-up.
    std::string lastKey;
    const Value* lastFound = nullptr;
    bool lastValid = false;
};

// The statement's joins as look-ups by key, or nothing when one is of another kind.
bool describeJoins(TDatabase& database, const ListStatement& statement, const TableDef& own,
                   std::deque<Lookup>& lookups) {
    const std::optional<QList<listsql::SimpleJoin>> joins = listsql::simpleJoins(statement);
    if (!joins)
        return false;
    for (const listsql::SimpleJoin& join : *joins) {
        const TableDef* table = schema::findTable(join.table);
        if (!table || table == &own || !database.isAttached(*table))
            return false;
        for (const Lookup& earlier : lookups) {
            if (earlier.table == table)
                return false;
        }
        const FieldDef* ownField = nullptr;
        if (join.left.compare(table->qkeyField(), Qt::CaseInsensitive) == 0)
            ownField = own.findField(join.right);
        else if (join.right.compare(table->qkeyField(), Qt::CaseInsensitive) == 0)
            ownField = own.findField(join.left);
        if (!ownField || !columnComparesBytewise(database, *table, table->keyField) ||
            !columnComparesBytewise(database, own, ownField->name))
            return false;
        Lookup& lookup = lookups.emplace_back();
        lookup.table = table;
        lookup.ownField = ownField->name;
        lookup.inner = join.inner;
    }
    return true;
}

// Reads a joined table's keys, with the sort field's values when it holds them. False when a key
// is not a text: the engine might then match it otherwise than by its bytes.
bool readLookup(TDatabase& database, Lookup& lookup, const QString& field) {
    QString select = sql::quotedIdentifier(lookup.table->qkeyField());
    if (lookup.holdsSortField)
        select += QStringLiteral(", ") + sql::quotedIdentifier(lookup.table->findField(field)->qname());
    const Statement reading = prepare(
        database.handle(),
        QStringLiteral("SELECT %1 FROM %2").arg(select, sql::quotedIdentifier(lookup.table->qsqlName())));
    sqlite3_stmt* statement = reading.get();
    while (step(statement)) {
        const int type = sqlite3_column_type(statement, 0);
        if (type == SQLITE_NULL)
            continue; // NULL = anything is never true
        if (type != SQLITE_TEXT)
            return false;
        const std::string& key = lookup.keys.emplace_back(textOf(statement, 0));
        if (!lookup.rows.emplace(key, lookup.holdsSortField ? valueOf(statement, 1) : Value()).second)
            return false; // a key twice: the file is not what its schema says
    }
    return true;
}

} // namespace

bool comparesBytewise(TDatabase& database, const QString& field) {
    for (const TableDef& table : schema::tables()) {
        const FieldDef* found = table.findField(field);
        if (found && database.isAttached(table))
            return columnComparesBytewise(database, table, found->name);
    }
    return false;
}

namespace {

// The reading of every row of a result without a condition whose joins each look one row up by its
// table's key, from the page's own table with the joined tables held in memory, with the named
// field's value (none for an empty name): a joined field's from memory, an own field's from the row.
struct Scan {
    const TableDef* own = nullptr;
    const FieldDef* ownField = nullptr;
    std::deque<Lookup> lookups;
    QString sql;
};

// Nothing when the statement is not of that shape or a joined table's key is of a kind the engine
// would compare otherwise than by its bytes. Reads the joined tables.
std::optional<Scan> prepareScan(TDatabase& database, const ListStatement& statement, const QString& field) {
    Scan scan;
    scan.own = schema::findTable(statement.TableName);
    if (!scan.own || !database.isAttached(*scan.own) || !listsql::readsWholeTable(statement))
        return std::nullopt;
    if (!describeJoins(database, statement, *scan.own, scan.lookups))
        return std::nullopt;
    scan.ownField = field.isEmpty() ? nullptr : scan.own->findField(field);
    if (!field.isEmpty() && !scan.ownField) {
        for (Lookup& lookup : scan.lookups)
            lookup.holdsSortField = lookup.table->findField(field) != nullptr;
        if (std::count_if(scan.lookups.cbegin(), scan.lookups.cend(),
                          [](const Lookup& lookup) { return lookup.holdsSortField; }) != 1)
            return std::nullopt;
    }
    for (Lookup& lookup : scan.lookups) {
        if (!readLookup(database, lookup, field))
            return std::nullopt;
    }
    // Without an own field only the references are read, so the engine may read them from an index
    // that holds them: smaller than the table, and neighbouring rows share their references.
    QString select = QStringLiteral("rowid");
    for (const Lookup& lookup : scan.lookups)
        select += QStringLiteral(", ") + sql::quotedIdentifier(QString::fromLatin1(lookup.ownField));
    if (scan.ownField)
        select += QStringLiteral(", ") + sql::quotedIdentifier(scan.ownField->qname());
    scan.sql = QStringLiteral("SELECT %1 FROM %2").arg(select, sql::quotedIdentifier(scan.own->qsqlName()));
    return scan;
}

// Hands on each row of the result. False when a reference is of a kind the engine would compare
// otherwise than by its bytes; whatever was handed on is then to be dropped.
bool runScan(
    sqlite3* connection, Scan& scan,
    const std::function<void(qint64 key, sqlite3_stmt* row, int column, const Value* joined)>& take) {
    const Statement reading = prepare(connection, scan.sql);
    sqlite3_stmt* rows = reading.get();
    const int ownColumn = static_cast<int>(scan.lookups.size()) + 1;
    const Value none;
    while (step(rows)) {
        const Value* joinedValue = &none;
        bool inResult = true;
        for (int index = 0; index < static_cast<int>(scan.lookups.size()) && inResult; ++index) {
            Lookup& lookup = scan.lookups[static_cast<size_t>(index)];
            const int type = sqlite3_column_type(rows, index + 1);
            const Value* found = nullptr;
            if (type == SQLITE_TEXT) {
                const std::string_view refers = textOf(rows, index + 1);
                if (!lookup.lastValid || lookup.lastKey != refers) {
                    const auto match = lookup.rows.find(refers);
                    lookup.lastKey = refers;
                    lookup.lastFound = match == lookup.rows.end() ? nullptr : &match->second;
                    lookup.lastValid = true;
                }
                found = lookup.lastFound;
            } else if (type != SQLITE_NULL) {
                return false;
            }
            if (!found && lookup.inner)
                inResult = false;
            else if (lookup.holdsSortField && found)
                joinedValue = found;
        }
        if (inResult)
            take(sqlite3_column_int64(rows, 0), rows, ownColumn, scan.ownField ? nullptr : joinedValue);
    }
    return true;
}

} // namespace

bool addThroughKeyJoins(TDatabase& database, const ListStatement& statement, const QString& field,
                        SortedKeys& sorted, std::vector<qint64>& keys) {
    keys.clear();
    std::optional<Scan> scan = field.isEmpty() ? std::nullopt : prepareScan(database, statement, field);
    const bool read = scan && runScan(database.handle(), *scan,
                                      [&](qint64 key, sqlite3_stmt* row, int column, const Value* joined) {
                                          if (joined)
                                              add(sorted, *joined, key);
                                          else
                                              add(sorted, row, column, key);
                                          keys.push_back(key);
                                      });
    if (!read) {
        sorted = {};
        keys.clear();
    }
    return read;
}

KeyReader keyReaderThroughKeyJoins(TDatabase& database, const ListStatement& statement) {
    std::optional<Scan> scan = prepareScan(database, statement, {});
    if (!scan)
        return {};
    return [scan = std::make_shared<Scan>(std::move(*scan))](sqlite3* connection) {
        std::vector<qint64> keys;
        if (!runScan(connection, *scan,
                     [&keys](qint64 key, sqlite3_stmt*, int, const Value*) { keys.push_back(key); }))
            return std::optional<std::vector<qint64>>();
        return std::optional(std::move(keys));
    };
}

void addRows(TDatabase& database, const QString& sql, SortedKeys& sorted,
             const std::function<bool(qint64)>& keep, std::vector<qint64>* keys) {
    const Statement reading = prepare(database.handle(), sql);
    sqlite3_stmt* rows = reading.get();
    while (step(rows)) {
        const qint64 key = sqlite3_column_int64(rows, 0);
        if (keep && !keep(key))
            continue;
        add(sorted, rows, 1, key);
        if (keys)
            keys->push_back(key);
    }
}

std::optional<std::vector<qint64>> keysThroughKeyJoins(TDatabase& database, const ListStatement& statement) {
    const KeyReader reader = keyReaderThroughKeyJoins(database, statement);
    return reader ? reader(database.handle()) : std::nullopt;
}

} // namespace sortvalues
