#pragma once

#include "core/maintenance/tablefiles.h"
#include "core/types/datetime.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class Job;
class QTimer;
class TGlobalOptions;

// Backs up the data files every "Backup Interval" minutes while "Periodic Backup" is on, through
// the same checked backup as File, Backup, without asking and without taking the window: the copy
// runs as a job while the pages and editors stay in use, and its progress shows in the
// status bar. A backup that falls due while a write may be in progress (an editor or any other
// dialog is open, a data file command is running) waits for the first tick at a quiet moment. The
// result goes to the status bar; a failure is also shown once as a message, until a backup
// succeeds again.
class TPeriodicBackup : public QObject {
    Q_OBJECT
public:
    // The backup's work, run on a worker thread; throws HoralynError when it fails.
    using Work = std::function<void(const MaintenanceStatus& progress)>;
    // Prepares the work on the GUI thread, taking from the program what the worker needs; may
    // throw HoralynError, and may return no work when there is nothing to back up.
    using Backup = std::function<Work()>;
    // Whether a backup now could disturb a write in progress.
    using Busy = std::function<bool()>;
    using Status = std::function<void(const QString&)>;

    TPeriodicBackup(const TGlobalOptions& options, Backup backup, Status status, QObject* parent = nullptr);
    ~TPeriodicBackup() override;

    // Open dialogs or popups count as busy unless told otherwise.
    static bool ApplicationBusy();
    void setBusyCheck(Busy busy) { busy_ = std::move(busy); }

    // Follows the settings: starts counting from now when turned on or when the interval changed,
    // stops when turned off.
    void SettingsChanged(TDateTime now);
    // The GUI timer's tick: starts the backup when it is due.
    void Tick(TDateTime now);

    // When the next backup is due; empty while off.
    std::optional<TDateTime> NextDue() const { return due_; }

    bool isRunning() const { return job_ != nullptr; }
    // Returns once a backup under way is done and its result reported; at once when none runs.
    // Whatever replaces or detaches the data files waits here first.
    void waitForFinished();

signals:
    void finished();

private:
    void complete();
    void report(const QString& failure);

    const TGlobalOptions& options_;
    Backup backup_;
    Status status_;
    Busy busy_;
    QTimer* timer_ = nullptr;
    std::optional<TDateTime> due_;
    int interval_ = 0;
    bool failureShown_ = false;
    std::unique_ptr<Job> job_;
    std::unique_ptr<Job> ended_;
    TDateTime startedAt_ = 0;
};
