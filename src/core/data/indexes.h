#pragma once

#include "core/data/schema.h"

#include <QString>
#include <span>

namespace SQLite {
class Database;
}
class TDatabase;

// The secondary indexes of the tables: the link fields the list pages join on, the client name
// they open sorted by and the timesheets' dates they search by, so a list of a million rows opens
// and searches without reading every row.
struct IndexDef {
    const char* table;   // SQL name of the table
    const char* name;    // index name, unique in its file
    const char* columns; // column list
};

namespace schema {

// Every secondary index of every table.
std::span<const IndexDef> secondaryIndexes();

// Creates the table's secondary indexes that are missing, in the given schema of the connection.
void createSecondaryIndexes(SQLite::Database& db, const TableDef& table, const QString& schemaName);

// For each attached table file of ours: creates its missing secondary indexes, and refreshes the
// engine's statistics of a large table so its planner uses them. A file that cannot be written is
// left as it is (and logged): the lists then read it without the indexes. Files of another program
// are not touched.
void prepareIndexes(TDatabase& database);

} // namespace schema
