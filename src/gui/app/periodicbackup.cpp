#include "periodicbackup.h"

#include "core/settings/globaloptions.h"
#include "core/settings/optionsdata.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/common/prompter.h"

#include <QApplication>
#include <QThread>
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

TPeriodicBackup::~TPeriodicBackup() {
    if (worker_)
        worker_->wait();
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
    if (!due_ || now + kSlack < *due_ || worker_)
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
    const MaintenanceStatus progress = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (status_)
                    status_(text);
            },
            Qt::QueuedConnection);
    };
    failure_ = nullptr;
    worker_.reset(QThread::create([this, work = std::move(work), progress] {
        try {
            work(progress);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }));
    connect(worker_.get(), &QThread::finished, this, &TPeriodicBackup::complete, Qt::QueuedConnection);
    worker_->start(QThread::LowPriority);
}

void TPeriodicBackup::waitForFinished() {
    if (worker_)
        complete();
}

void TPeriodicBackup::complete() {
    if (!worker_)
        return;
    worker_->wait();
    worker_.reset();
    // The progress texts still on their way come before the result.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    QString failure;
    try {
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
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
