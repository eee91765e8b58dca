#pragma once

#include "core/types/datetime.h"

#include <QObject>
#include <functional>
#include <optional>

class QTimer;
class TGlobalOptions;

// Backs up the data files every "Backup Interval" minutes while "Periodic Backup" is on, through
// the same checked backup as File, Backup, without asking. A backup that falls due while a write
// may be in progress (an editor or any other dialog is open, a data file command is running) is
// put off and tried again a minute later. The result goes to the status bar; a failure is also
// shown once as a message, until a backup succeeds again.
class TPeriodicBackup : public QObject {
    Q_OBJECT
public:
    // Makes the backup; throws HoralynError when it fails.
    using Backup = std::function<void()>;
    // Whether a backup now could disturb a write in progress.
    using Busy = std::function<bool()>;
    using Status = std::function<void(const QString&)>;

    static constexpr int kRetryMinutes = 1;

    TPeriodicBackup(const TGlobalOptions& options, Backup backup, Status status, QObject* parent = nullptr);

    // Open dialogs or popups count as busy unless told otherwise.
    static bool ApplicationBusy();
    void setBusyCheck(Busy busy) { busy_ = std::move(busy); }

    // Follows the settings: starts counting from now when turned on or when the interval changed,
    // stops when turned off.
    void SettingsChanged(TDateTime now);
    // The GUI timer's tick: makes the backup when it is due.
    void Tick(TDateTime now);

    // When the next backup is due; empty while off.
    std::optional<TDateTime> NextDue() const { return due_; }

private:
    const TGlobalOptions& options_;
    Backup backup_;
    Status status_;
    Busy busy_;
    QTimer* timer_ = nullptr;
    std::optional<TDateTime> due_;
    int interval_ = 0;
    bool running_ = false;
    bool failureShown_ = false;
};
