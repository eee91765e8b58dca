#pragma once

#include "core/maintenance/tablefiles.h"

#include <functional>

class TdmData;
class TGlobalOptions;

// The File menu's data file commands: each asks what it must ask, then closes the open datasets
// and detaches the tables (on the GUI thread), does the file work on a worker thread behind a
// modal progress window that shows the status texts, and attaches the tables again. While it
// runs MaintenanceState says so, and timed pages leave the tables alone. Errors are shown
// through the application's error report. Progress texts also go to the status sink (the main
// window's status bar), which says at the end when the operation was done, or is emptied when it
// failed.

// The texts of the two confirmations, translated where they are asked.
extern const char* const kRestoreQuestion;
extern const char* const kCloseFilesQuestion;

// The object name of the progress window, for tests that act on it.
inline constexpr char kMaintenanceProgressName[] = "MaintenanceProgress";

// The file work of a command, given the sink of its status texts; runs on a worker thread and
// throws HoralynError when it fails.
using MaintenanceWork = std::function<void(const MaintenanceStatus& progress)>;

// Runs the work as a job behind a modal window captioned `caption` that shows the work's status
// texts (passed on to `status` as well, on the GUI thread); returns when the work is done,
// throwing again what it threw.
void RunMaintenanceWork(const QString& caption, const MaintenanceStatus& status, MaintenanceWork work);

// Backup asks nothing (it also runs unasked when the program closes with automatic backup on);
// restore asks first and does nothing unless the answer is Yes.
void BackupOrRestore(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status,
                     bool restore);

// Asks first; anything but Yes leaves everything as it is, open lists included.
void OptimizeActionExecute(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status);

// Asks first, then repairs. What was found is shown only when a table was damaged.
void RepairActionExecute(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status);
