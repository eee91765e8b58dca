/*
 * Runs the File menu's backup, restore, optimize and repair commands on the main database's
 * tables. Each command confirms where it must, then holds a MaintenanceScope, which marks
 * maintenance as running and detaches the tables. It hands its file work to RunMaintenanceWork,
 * attaches the tables again, and writes a "done at" time to the status sink. RunMaintenanceWork
 * wraps the work in a Job and executes it behind a modal ProgressWindow, and each status text the
 * job signals goes to both the window's label and the caller's sink. A failure is caught in the
 * command: the sink is emptied and the exception goes to ReportException.
 */
#include "gui/app/maintenancecommands.h"

#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/maintenancestate.h"
#include "core/maintenance/optimize.h"
#include "core/maintenance/repair.h"
#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "core/types/paths.h"
#include "core/types/userformats.h"
#include "gui/common/job.h"
#include "gui/common/prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <utility>

// Marked with QT_TRANSLATE_NOOP, so only the source text is stored; confirmed() looks it up under
// the same "Maintenance" context, which must stay the same in both places.
const char* const kRestoreQuestion = QT_TRANSLATE_NOOP(
    "Maintenance",
    "This operation will overwrite your existing data files with an older \r\nversion which can "
    "result in some loss of data. Also, the result of \r\nthis operation is irreversible. Do you "
    "wish to continue?");

const char* const kCloseFilesQuestion = QT_TRANSLATE_NOOP(
    "Maintenance",
    "The selected operation will close all open data files.\r\nThis means that currently displayed "
    "lists will be reset.\r\nDo you wish to proceed?");

namespace {

// Only an explicit Yes counts; No or any other answer is taken as a refusal.
bool confirmed(const char* question) {
    return Prompter::current().ask(QCoreApplication::translate("Maintenance", question)) ==
           Prompter::Answer::Yes;
}

// A window the user cannot close while the work runs: the tables are detached until it is done.
// The job closes it when the work has ended.
class ProgressWindow : public QDialog {
public:
    // Parented to the active window so the modal dialog sits over the window that started the
    // command; when no window is active, the dialog is top-level.
    explicit ProgressWindow(const QString& caption) : QDialog(QApplication::activeWindow()) {
        setObjectName(QLatin1String(kMaintenanceProgressName));
        setWindowTitle(caption);
        // Keeping only the title hint, with CustomizeWindowHint set, leaves the title bar without
        // a close button.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setModal(true);
        text = new QLabel(this);
        text->setObjectName(QStringLiteral("StatusText"));
        text->setMinimumWidth(320);
        auto* busy = new QProgressBar(this);
        // A range of 0 to 0 turns the bar into a busy indicator, because the work reports only
        // texts and no fractions.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(busy);
        // A fixed size: nothing to maximize or resize while the texts change.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    // An empty reject() stops Escape from dismissing the window; together with the ignored
    // closeEvent, only the job can end it.
    void reject() override {}

    QLabel* text = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Closes the datasets and detaches the tables for the scope, marking maintenance as running
// from before the tables go until after they are back.
// What the status bar says when an operation is done, in place of its last progress text.
void showDone(const MaintenanceStatus& status, const char* operation) {
    // The sink is optional and may be an empty function. The operation text is translated here
    // under "Maintenance", and its %1 receives the current time, so "Backup done at %1" becomes
    // that text with the time in the user's format.
    if (status)
        status(QCoreApplication::translate("Maintenance", operation)
                   .arg(UserFormats::current().formatTime(Clock::current().now())));
}

// Members are built in declaration order and destroyed in reverse, so `running` is set before the
// tables detach and is cleared only after `detached` has been destroyed.
struct MaintenanceScope {
    explicit MaintenanceScope(TdmData& data) : detached(data.MainDB) {}
    MaintenanceRunning running;
    DetachedTables detached;
};

} // namespace

void RunMaintenanceWork(const QString& caption, const MaintenanceStatus& status, MaintenanceWork work) {
    ProgressWindow window(caption);
    QLabel* label = window.text;
    // The work is moved into the job; each text it reports is passed on to the job control's
    // setStatus.
    Job job([work = std::move(work)](JobControl& control) {
        work([&control](const QString& text) { control.setStatus(text); });
    });
    // The label is the connection's context, so the connection ends when the label goes. `status`
    // is captured by copy, so the lambda holds its own sink.
    QObject::connect(&job, &Job::statusChanged, label, [label, status](const QString& text) {
        label->setText(text);
        if (status)
            status(text);
    });
    // Window, label and job live on this stack frame, so they stay valid until exec returns or
    // throws.
    job.exec(window);
}

namespace {

void copyWithProgress(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status,
                      bool restore) {
    const QString dataFolder = paths::withDelimiter(options.DataFolder());
    const QString backupFolder = paths::withDelimiter(options.BackupLocation);
    MaintenanceScope scope(data);
    // The lambda captures the folders and the flag by reference; this frame waits inside
    // RunMaintenanceWork while the worker runs, so those references stay valid.
    RunMaintenanceWork(restore ? QCoreApplication::translate("Maintenance", "Restore")
                               : QCoreApplication::translate("Maintenance", "Backup"),
                       status, [&](const MaintenanceStatus& progress) {
                           maintenance::copyDataFiles(restore, dataFolder, backupFolder, progress);
                       });
    // Reached only when the work succeeded; when it throws, this call is skipped and the exception
    // passes up to BackupOrRestore.
    scope.detached.attach();
}

} // namespace

void BackupOrRestore(TdmData& data, const TGlobalOptions& options, const MaintenanceStatus& status,
                     bool restore) {
    // Backup asks nothing; restore ends here, with nothing touched, unless the answer is Yes.
    if (restore && !confirmed(kRestoreQuestion))
        return;
    try {
        copyWithProgress(data, options, status, restore);
        showDone(status, restore ? QT_TRANSLATE_NOOP("Maintenance", "Restore done at %1")
                                 : QT_TRANSLATE_NOOP("Maintenance", "Backup done at %1"));
    } catch (const std::exception& error) {
        // Clears the status panel instead of leaving the last progress text on it, then reports
        // the error.
        if (status)
            status(QString());
        ReportException(error);
    }
}

void OptimizeActionExecute(TdmData& data, const TGlobalOptions&, const MaintenanceStatus& status) {
    if (!confirmed(kCloseFilesQuestion))
        return;
    try {
        MaintenanceScope scope(data);
        // Read once the tables are detached and copied into a local, which the worker lambda reads
        // by reference while this frame waits.
        const QString folder = data.MainDB.folder();
        RunMaintenanceWork(
            QCoreApplication::translate("Maintenance", "Optimize"), status,
            [&](const MaintenanceStatus& progress) { maintenance::optimizeTables(folder, progress); });
        scope.detached.attach();
        showDone(status, QT_TRANSLATE_NOOP("Maintenance", "Optimize done at %1"));
    } catch (const std::exception& error) {
        if (status)
            status(QString());
        ReportException(error);
    }
}

void RepairActionExecute(TdmData& data, const TGlobalOptions&, const MaintenanceStatus& status) {
    if (!confirmed(kCloseFilesQuestion))
        return;
    // Declared outside the try so it is still alive after the scope has ended, once the tables are
    // attached again.
    RepairReport report;
    try {
        MaintenanceScope scope(data);
        const QString folder = data.MainDB.folder();
        const TDateTime now = Clock::current().now();
        RunMaintenanceWork(QCoreApplication::translate("Maintenance", "Repair"), status,
                           [&](const MaintenanceStatus& progress) {
                               // Written on the worker thread and read only after
                               // RunMaintenanceWork has returned on the GUI thread.
                               report.tables = maintenance::repairTables(folder, now, progress);
                               maintenance::show(progress, QStringLiteral(" "));
                           });
        // A failure to attach after the repair does not abort the command: it is stored in the
        // report, and "done" is still shown.
        try {
            scope.detached.attach();
        } catch (const std::exception& error) {
            report.attachError = QString::fromUtf8(error.what());
        }
    } catch (const std::exception& error) {
        if (status)
            status(QString());
        ReportException(error);
        // Returns so that a failed repair shows no "done" text and no report.
        return;
    }
    showDone(status, QT_TRANSLATE_NOOP("Maintenance", "Repair done at %1"));
    // The dialog appears only when anyDamaged() is true; otherwise the status text is the only
    // result.
    if (report.anyDamaged())
        Prompter::current().inform(
            QCoreApplication::translate("Maintenance", "Repair found damaged data files:\n\n") +
            report.text());
}
