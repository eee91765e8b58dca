#pragma once

#include "core/data/datamodule.h"
#include "core/types/currency.h"
#include "core/types/datetime.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder();
    QString path() const; // with a trailing delimiter
    QString file(const QString& name) const { return path() + name; }

private:
    QTemporaryDir dir_;
};

// A data module connected to a fresh data folder with the five empty tables.
struct TestDatabase {
    TempFolder folder;
    TdmData data;
    TestDatabase();
};

// Rows written straight through the shared write table; each returns the new key.
namespace rows {
QString addClient(TdmData& data, const QString& name, Currency defaultRate = {}, const QString& key = {});
QString addProject(TdmData& data, const QString& clientKey, const QString& name,
                   const QString& parentKey = {}, int level = 1, Currency rate = {}, const QString& key = {});
// A timesheet row with start date and start time taken from start.
QString addTimesheet(TdmData& data, const QString& clientKey, const QString& projectKey, TDateTime start,
                     bool billable, const QString& key = {});
int count(TdmData& data, const QString& table);
} // namespace rows

// Overwrites bytes in the middle of a file, as a damaged disk would. Both helpers report a failure
// without ending the test, so they need no ASSERT_NO_FATAL_FAILURE around them.
void damageFile(const QString& path);
// Gives a table file of ours the layout an earlier build wrote: none of the secondary indexes and,
// unless only the indexes are to go, memo columns declared MEMO.
void makeOlderLayout(const QString& path, bool onlyIndexes = false);
void writeFile(const QString& path, const QByteArray& data);
QByteArray readFile(const QString& path);

// The names less the engine's files beside attached tables that hold nothing yet: each "-shm"
// and each empty "-wal". A log holding writes is kept, so it shows where it should not be.
QStringList withoutEmptyTableLogs(const QString& folder, QStringList names);

// Moves every write of the attached tables from the engine's log into the table files, so that
// the files alone hold the tables (as maintenance does before it touches them).
void settleTableLogs(TDatabase& database);

// While alive, the calling thread's file permission checks apply even when the tests run as root:
// the capabilities that bypass them are lowered from the thread's effective set and restored
// afterwards. Does nothing for an ordinary user.
class PermissionChecksEnforced {
public:
    PermissionChecksEnforced();
    ~PermissionChecksEnforced();
    PermissionChecksEnforced(const PermissionChecksEnforced&) = delete;
    PermissionChecksEnforced& operator=(const PermissionChecksEnforced&) = delete;

private:
    bool lowered_ = false;
};

// Whether a new file can be made in the folder right now (tried and removed again).
bool canCreateFileIn(const QString& folder);

// Readable failure messages for Qt strings and column values.
#include "core/data/fieldvalue.h"
#include <ostream>
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const FieldValue& value, std::ostream* out);
