#pragma once

#include <QString>
#include <functional>
#include <optional>

class TDatabase;
struct TableDef;

// Receives the progress texts of the data file operations; the last text given stays shown.
using MaintenanceStatus = std::function<void(const QString&)>;

namespace maintenance {

void show(const MaintenanceStatus& status, const QString& text);

// The engine's cheapest check that still reads every page of a table file: the structure of
// every tree and the format of every row. Empty when the file is sound and holds the table's
// SQL table, otherwise what is wrong. Throws nothing.
std::optional<QString> checkTableFile(const QString& path, const QString& sqlName);

// Replaces a table file by a copy made anew: `write` fills an empty partial file beside it, made
// with the old file's permissions; the copy is made durable, checked and renamed over the old
// file, so a crash at any point leaves the old file or the whole new one. Throws what went wrong.
void replaceWithNewCopy(const QString& folder, const QString& path, const TableDef& table,
                        const std::function<void(const QString& partial)>& write);

// A data file left with a journal by an interrupted write holds half a transaction until the
// engine rolls the journal back; opening and reading it does that, so the bytes copied are whole.
void settleJournal(const QString& path);

} // namespace maintenance

// The tables detached from the connection for the scope: every open dataset is closed and each
// table file detached, so the files can be copied, replaced or rebuilt. They are attached again
// by attach(), or at the end of the scope when the operation failed.
class DetachedTables {
public:
    explicit DetachedTables(TDatabase& database);
    DetachedTables(const DetachedTables&) = delete;
    DetachedTables& operator=(const DetachedTables&) = delete;
    ~DetachedTables();
    // Attaches the files again; throws the engine's texts of the files that cannot be attached.
    void attach();

private:
    void attachQuietly();

    TDatabase& database_;
    bool attached_ = false;
};
