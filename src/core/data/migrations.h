#pragma once

#include "core/data/schema.h"

#include <QString>
#include <span>
#include <vector>

namespace SQLite {
class Database;
}

// The changes a table file of ours has gone through since its first layout, oldest first. A file's
// user_version says how many it has had; a file behind gets each later one in order, and its
// user_version set in the same transaction or the same replace. Deciding what a file needs is
// done here alone: the layout check only tells whether the file is ours at all.
namespace migrations {

struct Migration {
    int number; // from 1, without gaps
    // The table is written anew: its rows, under their own row ids, copied into today's
    // declarations. At a start that is a new copy that replaces the file; at attach, in place.
    bool rewritesTable;
    // What changes where the table lies, on the table in `schemaName`; none when writing the table
    // anew is the whole of the migration.
    void (*apply)(SQLite::Database& db, const TableDef& table, const QString& schemaName);
    // Whether a file numbered before there were migrations (see standing) has not had this one.
    bool (*lacks)(SQLite::Database& db, const TableDef& table);
};

// Every migration, oldest first.
std::span<const Migration> all();

// The user_version of a table file that has had every migration, as a new file is written.
int latestUserVersion(const TableDef& table);

// How many migrations the table file open on `db` has had, from its user_version and application
// id, or from its layout where its number predates the migrations. The file must be ours (or have
// our columns), and not newer than latestUserVersion.
int standing(SQLite::Database& db, const TableDef& table);

// The migrations the file still needs, in order.
std::vector<const Migration*> pending(SQLite::Database& db, const TableDef& table);

// Whether one of them writes the table anew.
bool rewritesTable(const std::vector<const Migration*>& migrations);

// Makes each one's change where the table lies, on the table in `schemaName`, in order.
void applyInPlace(SQLite::Database& db, const TableDef& table, const QString& schemaName,
                  const std::vector<const Migration*>& migrations);

// Brings the file open on `db` up to date where it lies, in one transaction: the table written
// anew beside its old self when a pending migration asks it, the others' changes, our application
// id and the latest user_version. Throws the engine's exception; a failure changes nothing.
void migrateInPlace(SQLite::Database& db, const TableDef& table,
                    const std::vector<const Migration*>& pending);

} // namespace migrations
