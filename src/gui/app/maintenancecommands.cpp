#include "maintenancecommands.h"

#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "gui/common/prompter.h"
#include "core/settings/globaloptions.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

const QString kRestoreQuestion = QStringLiteral(
    "This operation will overwrite your existing data files with an older \r\nversion which can "
    "result in some loss of data. Also, the result of \r\nthis operation is irreversible. Do you "
    "wish to continue?");

const QString kCloseFilesQuestion = QStringLiteral(
    "The selected operation will close all open data files.\r\nThis means that currently displayed "
    "lists will be reset.\r\nDo you wish to proceed?");

namespace {

bool confirmed(const QString& question) {
    return Prompter::current().ask(question) == Prompter::Answer::Yes;
}

// The busy cursor for the scope, put back also when the operation fails.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void BackupOrRestore(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status,
                     bool restore) {
    if (restore && !confirmed(kRestoreQuestion))
        return;
    try {
        CopyDataFiles(data, restore, datafiles::withDelimiter(options.DataFolder()),
                      datafiles::withDelimiter(options.BackupLocation), status);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void OptimizeActionExecute(TdmData& data, const TGlobalOptions&, const MaintenanceStatus& status) {
    if (!confirmed(kCloseFilesQuestion))
        return;
    try {
        OptimizeTables(data, status);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void RepairActionExecute(TdmData& data, const TGlobalOptions&, const MaintenanceStatus& status) {
    if (!confirmed(kCloseFilesQuestion))
        return;
    RepairReport report;
    {
        const BusyCursor busy;
        // The window repaints between tables; the user's input waits, since the tables are detached
        // while the repair runs.
        const MaintenanceStatus progress = [&status](const QString& text) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (status)
                status(text);
        };
        try {
            report = RepairTables(data, progress);
        } catch (const std::exception& error) {
            ReportException(error);
            return;
        }
    }
    if (report.anyDamaged())
        Prompter::current().inform(QStringLiteral("Repair found damaged data files:\n\n") + report.text());
}
