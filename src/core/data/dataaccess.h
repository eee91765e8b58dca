#pragma once

#include "core/data/database.h"
#include "core/types/error.h"

#include <SQLiteCpp/Exception.h>
#include <vector>

// The rules every use of the connection follows: it is used from the GUI thread only (it is opened
// without the engine's own locking), and an engine error reaches the caller as a HoralynError that
// names the table and file it concerns, never as the engine's bare text.
namespace dataaccess {

enum class Access { Read, Write };

// The connection; TDatabase::db() checks that the calling thread may use it.
SQLite::Database& connection(TDatabase& database);

// The tables a statement names, in the schema's order, for an error message.
std::vector<const TableDef*> tablesIn(const QString& sqlText);

// The user's text for an engine error on those tables (none known: the data folder is named).
HoralynError engineError(const SQLite::Exception& error, const TDatabase& database, Access access,
                         const std::vector<const TableDef*>& tables);
// The same for a worker that reads on a connection of its own: the data folder taken when it began.
HoralynError engineError(const SQLite::Exception& error, const QString& dataFolder, Access access,
                         const std::vector<const TableDef*>& tables);

// Runs an engine operation and turns its engine error into a HoralynError about those tables.
template <class Operation>
decltype(auto) guarded(const TDatabase& database, Access access, const std::vector<const TableDef*>& tables,
                       Operation&& operation) {
    try {
        return operation();
    } catch (const SQLite::Exception& error) {
        throw engineError(error, database, access, tables);
    }
}

} // namespace dataaccess
