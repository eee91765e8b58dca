#pragma once

#include "core/maintenance/tablefiles.h"
#include "core/types/datetime.h"

#include <QtGlobal>
#include <vector>

class TdmData;

// What repair found in one table.
struct TableRepair {
    enum class Outcome { Undamaged, Repaired, Failed };

    QString fileName;
    Outcome outcome = Outcome::Undamaged;
    qint64 rowsRecovered = 0; // Repaired: rows copied into the rebuilt table
    QString keptAs;           // Repaired: file name of the damaged original, kept beside it
    QString reason;           // Failed: why the table could not be repaired

    QString text() const;
};

struct RepairReport {
    std::vector<TableRepair> tables;
    // Set when a table could not be attached again afterwards (the engine's text).
    QString attachError;

    bool anyDamaged() const;
    // One line per table, and the attach failure if any.
    QString text() const;
};

// Repair checks every table and rebuilds each damaged one from all the rows that can still be
// read, keeping the damaged original beside it as "<name>.damaged-YYYYMMDD-HHMMSS" (the moment
// `now`). An undamaged table is left untouched. A table that cannot be repaired is reported and
// the next one is still done. Shows "Repairing table <name>" per table and a single blank at the
// end. Never throws for a table; the report says what happened to each.

namespace maintenance {

// The file work alone, on its own connections, on any thread, with the tables detached.
std::vector<TableRepair> repairTables(const QString& dataFolder, TDateTime now,
                                      const MaintenanceStatus& status);

// The damaged original's name for a repair made at that moment.
QString damagedName(const QString& fileName, TDateTime when);

} // namespace maintenance

// The whole operation on the calling thread, detaching the tables for its duration.
RepairReport RepairTables(TdmData& data, TDateTime now, const MaintenanceStatus& status);
