#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

class SortedKeys;
struct sqlite3;
class TDatabase;
struct ListStatement;

namespace sortvalues {

// Whether the field compares under the BINARY collation in its table's file, as the program's own
// ordering of values does.
bool comparesBytewise(TDatabase& database, const QString& field);

// A result without a condition whose joins each look one row of another table up by that table's
// key is read without the engine's join: the joined tables (clients, projects: small) are held in
// memory and the page's own table is read once for its references. The engine's join searches the
// joined tables' indexes for each of a million rows instead, which costs more than the sort that
// follows. Both answer nothing (false, or no keys) when the statement is not of that shape or a
// reference is of a kind the engine would compare otherwise than by its bytes; the caller then
// asks the engine.

// Adds every row of the result with its value of the field, and gives the rows' keys in no
// particular order. False, with nothing added, as above.
bool addThroughKeyJoins(TDatabase& database, const ListStatement& statement, const QString& field,
                        SortedKeys& sorted, std::vector<qint64>& keys);

// The reading of the keys of every row of the result, in no particular order, prepared on the
// database's own connection (the joined tables are read there) to be run on any connection that
// reads the same files, on any thread. Empty when the result is not of that shape; the reading
// answers nothing when a reference is of a kind the engine would compare otherwise.
using KeyReader = std::function<std::optional<std::vector<qint64>>(sqlite3* connection)>;
KeyReader keyReaderThroughKeyJoins(TDatabase& database, const ListStatement& statement);

// Adds the rows a statement gives, its first column the row's key and its second the value, those
// that `keep` takes (all without it); with their keys, when asked, in the order read. Throws the
// engine's error.
void addRows(TDatabase& database, const QString& sql, SortedKeys& sorted,
             const std::function<bool(qint64 key)>& keep = {}, std::vector<qint64>* keys = nullptr);

// The keys of every row of the result, in no particular order, read on the database's connection.
std::optional<std::vector<qint64>> keysThroughKeyJoins(TDatabase& database, const ListStatement& statement);

} // namespace sortvalues
