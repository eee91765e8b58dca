#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// Repair measured against the engine's own recovery (`sqlite3 FILE .recover`) on the same damaged
// copies of a table file: the damage, the run of each side and the count of the rows each gets
// back. Shared by the repair tests and the repair benchmark; free of any test framework.
namespace recoverycompare {

struct Damage {
    const char* name;
    // Changes the bytes of a sound table file; `table` is the SQL table whose tree is meant.
    void (*apply)(QByteArray& bytes, const QString& originalPath, const char* table, quint32 seed);
};

// Overwritten pages in the middle, damaged header, damaged first page, a truncated file, a
// damaged interior page of the table's tree, a damaged free list, random byte flips.
const std::vector<Damage>& damages();

struct Count {
    qint64 right = 0;        // rows byte for byte those of the original: every value and its type
    qint64 wrong = 0;        // rows of the table that are not
    qint64 lostAndFound = 0; // rows the engine could not give a table, kept aside
    double seconds = 0;
};

// The rows of `table` in `recovered` against those of `original`.
Count compareRows(const QString& original, const QString& recovered, const char* table);

// The engine's recovery of the damaged file into a new database file, as the command-line tool
// does it: its SQL text run into an empty database. Returns the time taken; throws
// std::runtime_error when the tool cannot be run.
double recoverWithEngine(const QString& damaged, const QString& into);

// The engine's command-line tool: HORALYN_RECOVER_SHELL from the environment, else the shell
// bench/tools/build-recover-shell.sh built (found where the build was configured to look), else
// the installed sqlite3. Empty when there is none.
QString engineTool();

// Whether the engine's command-line tool is installed.
bool engineToolAvailable();

// Whether its recovery can read pages at all. Debian's own sqlite3 lacks the page table it needs,
// and its recovery then gives back nothing.
bool engineRecovers();

} // namespace recoverycompare
