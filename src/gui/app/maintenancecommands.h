#pragma once

#include "core/data/maintenance.h"

class TdmData;
class TGlobalOptions;

// The File menu's data file commands: each asks what it must ask, runs the data module's
// operation on the data folder and backup folder of the settings, and shows errors through the
// application's error report. Progress texts go to the status sink (the main window's status bar).

// The texts of the two confirmations.
extern const QString kRestoreQuestion;
extern const QString kCloseFilesQuestion;

// Backup asks nothing (it also runs unasked when the program closes with automatic backup on);
// restore asks first and does nothing unless the answer is Yes.
void BackupOrRestore(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status,
                     bool restore);

// Asks first; anything but Yes leaves everything as it is, open lists included.
void OptimizeActionExecute(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status);

// Asks first, then repairs with the busy cursor, letting pending paint events through before each
// table. What was found is shown only when a table was damaged.
void RepairActionExecute(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status);
