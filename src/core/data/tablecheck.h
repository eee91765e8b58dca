#pragma once

#include "core/data/migrations.h"
#include "core/data/schema.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

// What a table file is found to be before it is attached.
enum class TableFileState {
    Ours,     // our application id, our version, our columns and types
    Stamped,  // our columns without our application id (an older file or another tool's): now marked
    Upgraded, // an older layout of ours, its table to be written anew: brought up to date in place
    Newer,    // written by a newer version of the program: left alone
    Foreign,  // another layout: left alone, never backed up over a good copy
    Damaged,  // not readable as a database, or empty
};

struct TableFileCheck {
    TableFileState state = TableFileState::Ours;
    // For the user, naming the file: why it cannot be used. Empty when it can.
    QString problem;
    // The migrations a usable file needs, as it was found.
    std::vector<const migrations::Migration*> pending;

    bool usable() const {
        return state == TableFileState::Ours || state == TableFileState::Stamped ||
               state == TableFileState::Upgraded;
    }
};

namespace tablecheck {

// The table's version as a number ("1.1" is 101): what every build before the numbered migrations
// wrote into user_version (see migrations::latestUserVersion).
int userVersionNumber(const TableDef& table);

// "INSERT INTO <to> (...) SELECT ... FROM <from>": every row of a table of ours, older layout or
// today's, under its own row id into today's layout; memo values become text again (a memo
// declared MEMO alone held "007" as 7). The two names are table references as SQL takes them.
QString copyRowsSql(const TableDef& table, const QString& from, const QString& to);

// Examines one table file on a connection of its own and, where it is ours in an older form,
// stamps or upgrades it (inside a transaction). A file of ours that only lacks changes made where
// the table lies (its indexes) is left to the start's work and the attaching. Never throws:
// engine errors make it Damaged.
TableFileCheck checkAndUpgrade(const QString& path, const TableDef& table);

// Examines without changing anything.
TableFileCheck examine(const QString& path, const TableDef& table);

// The tables of the folder whose files exist but are not ours to copy: another layout, a newer
// version or damage. Backup must leave these out, so a wrong file never replaces a good backup.
std::vector<const TableDef*> unusableTables(const QString& folder);

// The engine's quick check of every table file in the folder, each on a connection of its own, so
// it can run on a worker thread. One text per damaged file, naming it; empty when all are sound.
// Setting `cancelled` (from another thread) stops it soon, also inside a file, with nothing found.
QStringList quickCheckFolder(const QString& folder, const std::atomic<bool>* cancelled = nullptr);

} // namespace tablecheck
