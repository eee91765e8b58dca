#include "periodicbackup.h"

#include "core/settings/globaloptions.h"
#include "core/settings/optionsdata.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/common/job.h"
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

TPeriodicBackup::~TPeriodicBackup() = default;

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
    if (!due_ || now + kSlack < *due_ || job_)
        return;
    // Due and busy: it stays due, and the first tick at a quiet moment makes it.
    if (busy_ && busy_())
        return;
    // The next one counts from this one, also when it fails: no burst of retries on a full disk.
    due_ = now + datetime::minutes(interval_);
    startedAt_ = now;
    Work work;
    try {
        work = backup_();
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
        return;
    }
    if (!work)
        return;
    job_ = std::make_unique<Job>([work = std::move(work)](JobControl& control) {
        work([&control](const QString& text) { control.setStatus(text); });
    });
    connect(job_.get(), &Job::statusChanged, this, [this](const QString& text) {
        if (status_)
            status_(text);
    });
    connect(job_.get(), &Job::finished, this, &TPeriodicBackup::complete);
    job_->start(QThread::LowPriority);
}

void TPeriodicBackup::waitForFinished() {
    if (job_)
        job_->waitForFinished();
}

void TPeriodicBackup::complete() {
    // The progress texts came before this, the job's end.
    const QString failure = job_->errorText();
    // Kept until the next backup: this runs inside the job's own signal.
    ended_ = std::move(job_);
    report(failure);
    emit finished();
}

void TPeriodicBackup::report(const QString& failure) {
    const QString time = UserFormats::current().formatTime(startedAt_);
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
