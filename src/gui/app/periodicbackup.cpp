#include "periodicbackup.h"

#include "core/settings/globaloptions.h"
#include "core/settings/optionsdata.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/common/prompter.h"

#include <QApplication>
#include <QTimer>
#include <QtGlobal>

TPeriodicBackup::TPeriodicBackup(const TGlobalOptions& options, Backup backup, Status status, QObject* parent)
    : QObject(parent), options_(options), backup_(std::move(backup)), status_(std::move(status)),
      busy_(&TPeriodicBackup::ApplicationBusy) {
    setObjectName(QStringLiteral("PeriodicBackup"));
    timer_ = new QTimer(this);
    // Checked often enough that a backup is at most a quarter of a minute late.
    timer_->setInterval(15 * 1000);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(Now()); });
}

bool TPeriodicBackup::ApplicationBusy() {
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

void TPeriodicBackup::SettingsChanged(TDateTime now) {
    if (!options_.PeriodicBackup) {
        due_.reset();
        timer_->stop();
        return;
    }
    const int interval =
        qBound(OptionData::kBackupIntervalMin, options_.BackupInterval, OptionData::kBackupIntervalMax);
    if (!due_ || interval != interval_)
        due_ = now + datetime::minutes(interval);
    interval_ = interval;
    timer_->start();
}

void TPeriodicBackup::Tick(TDateTime now) {
    // A tick on the due minute counts, whatever the rounding of the day fractions.
    constexpr TDateTime kSlack = 1.0 / datetime::kMsPerDay;
    if (!due_ || now + kSlack < *due_ || running_)
        return;
    if (busy_ && busy_()) {
        due_ = now + datetime::minutes(kRetryMinutes);
        return;
    }
    // The next one counts from this one, also when it fails: no burst of retries on a full disk.
    due_ = now + datetime::minutes(interval_);
    running_ = true;
    QString failure;
    try {
        backup_();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    running_ = false;
    const QString time = UserFormats::current().formatTime(now);
    if (failure.isEmpty()) {
        failureShown_ = false;
        if (status_)
            status_(tr("Data files backed up at %1.").arg(time));
        return;
    }
    const QString text = tr("The periodic backup at %1 failed: %2").arg(time, failure);
    if (status_)
        status_(text);
    if (!failureShown_) {
        failureShown_ = true;
        Prompter::current().error(text);
    }
}
