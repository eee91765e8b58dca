#pragma once

#include "core/data/schema.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace SQLite {
class Database;
}
struct sqlite3;

// Something that keeps statements open on the connection (an open query or list). It is told to
// drop them before the data files are copied, replaced or rebuilt.
class DatasetHolder {
public:
    virtual ~DatasetHolder() = default;
    virtual void closeDataset() = 0;
};

// Some of the tables, for work that needs only those; empty stands for all of them.
using TableSelection = std::vector<const TableDef*>;

inline bool isSelected(const TableSelection& selection, const TableDef& table) {
    return selection.empty() || std::find(selection.begin(), selection.end(), &table) != selection.end();
}

// The one connection to the data folder: an in-memory main database with the five table files
// attached under their schema names, so SQL names the tables unqualified.
class TDatabase {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // The name other parts use to address this connection.
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }

    // Opens the connection for a data folder (path with a trailing delimiter); attaches nothing.
    void connect(const QString& folder);
    // Attaches every table file that exists in the folder, or only the selected ones. A file that
    // cannot be attached does not stop the others; the engine's texts of all failures are raised
    // together afterwards.
    void attachTables(const TableSelection& only = {});
    // Detaches every table file, leaving the connection open on the same folder. Each file is
    // first brought up to date from the engine's write-ahead log, so that the file alone holds the
    // table; throws HoralynError, with everything still attached, when a reader of the file keeps
    // that from finishing.
    void detachTables();
    void disconnect();

    bool connected() const { return db_ != nullptr; }
    bool isAttached(const TableDef& table) const;
    QString folder() const { return folder_; }

    // Drops the statements of every registered dataset, then resets every statement still open
    // on the connection, so that no table file is held mid-read.
    void closeAllDatasets();

    void registerDataset(DatasetHolder* holder);
    void unregisterDataset(DatasetHolder* holder);

    // A connection of its own, reading the attached table files under the same schema names, for
    // a worker thread: the main connection belongs to the GUI thread. Throws HoralynError.
    std::unique_ptr<SQLite::Database> openReader() const;

    // Throws HoralynError when not connected.
    SQLite::Database& db();
    sqlite3* handle();

private:
    void applyPragmas(const QString& schemaName);
    void checkpoint(const TableDef& table);

    QString databaseName_;
    QString folder_;
    std::unique_ptr<SQLite::Database> db_;
    std::unordered_set<const TableDef*> attached_;
    std::unordered_set<DatasetHolder*> datasets_;
};

namespace datafiles {

// The path of a table file in a folder, matching an existing file without regard to letter case;
// the plain joined path when no such file exists.
QString resolve(const QString& folder, const QString& fileName);
bool exists(const QString& folder, const QString& fileName);

// Opens a table file that the program's connection does not hold, read only, as the file alone:
// the engine's write-ahead log beside it is neither read nor made. Maintenance reads files only
// once every write is in the file itself, and reading one this way leaves no log files behind in
// a folder of copies. A file beside a rollback journal is opened the usual way, so that an
// interrupted write is undone before it is read. Throws the engine's exception.
std::unique_ptr<SQLite::Database> openAlone(const QString& path);

} // namespace datafiles
