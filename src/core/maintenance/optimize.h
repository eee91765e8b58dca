#pragma once

#include "core/maintenance/tablefiles.h"

class TdmData;

// Optimize: each table rewritten compactly, in order, showing "Optimizing <NAME>". The compact
// copy is written beside the table, flushed and checked, then renamed over it, so a crash leaves
// each table whole, compacted or not. An error stops at that table: the tables before it are
// done, those after it are not. Throws HoralynError.

namespace maintenance {

// The file work alone, on its own connections, on any thread, with the tables detached.
void optimizeTables(const QString& dataFolder, const MaintenanceStatus& status);

} // namespace maintenance

// The whole operation on the calling thread, detaching the tables for its duration.
void OptimizeTables(TdmData& data, const MaintenanceStatus& status);
