#include "job.h"

#include "core/maintenance/maintenancestate.h"
#include "gui/common/modal.h"

#include <QCoreApplication>
#include <QDialog>
#include <utility>

void JobControl::setStatus(const QString& text) {
    Job* job = &job_;
    QMetaObject::invokeMethod(
        job, [job, text] { emit job->statusChanged(text); }, Qt::QueuedConnection);
}

void JobControl::setProgress(qint64 done) {
    progress_ = done;
    // One delivery on its way at a time; it reads the latest value when it arrives.
    if (!progressPosted_.exchange(true))
        QMetaObject::invokeMethod(&job_, &Job::deliverProgress, Qt::QueuedConnection);
}

Job::Job(Work work, QObject* parent) : QObject(parent), work_(std::move(work)) {}

Job::~Job() {
    if (worker_) {
        cancel();
        worker_->wait();
    }
}

void Job::start(QThread::Priority priority) {
    if (worker_)
        return;
    priority_ = priority;
    if (maintenance_ && MaintenanceState::instance().running()) {
        startWhenMaintenanceEnds_ = true;
        return;
    }
    control_.cancelled_ = false;
    control_.progress_ = 0;
    lastProgress_ = 0;
    error_ = nullptr;
    worker_.reset(QThread::create([this] {
        try {
            work_(control_);
        } catch (...) {
            error_ = std::current_exception();
        }
    }));
    // A run's end is told once, by the run itself: a late notice of an earlier run is ignored.
    connect(
        worker_.get(), &QThread::finished, this,
        [this, run = ++runs_] {
            if (run == runs_)
                complete();
        },
        Qt::QueuedConnection);
    worker_->start(priority);
}

void Job::cancel() {
    control_.cancelled_ = true;
}

QString Job::errorText() const {
    if (!error_)
        return {};
    try {
        std::rethrow_exception(error_);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return tr("An unexpected error occurred.");
    }
}

void Job::rethrowError() const {
    if (error_)
        std::rethrow_exception(error_);
}

void Job::waitForFinished() {
    complete();
}

void Job::complete() {
    if (!worker_)
        return;
    worker_->wait();
    worker_.reset();
    // The texts and progress still on their way come before the end.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    deliverProgress();
    if (std::exchange(restarting_, false))
        return;
    emit finished();
}

void Job::deliverProgress() {
    control_.progressPosted_ = false;
    const qint64 done = control_.progress_.load();
    if (done == lastProgress_)
        return;
    lastProgress_ = done;
    emit progressChanged(done);
}

int Job::exec(QDialog& window) {
    const QMetaObject::Connection closing = connect(this, &Job::finished, &window, [&window] {
        if (window.isVisible())
            window.done(QDialog::Accepted);
    });
    start();
    const int result = ExecModal(window);
    // Closed some other way than by the job's end: the work stops at its next look.
    if (result != QDialog::Accepted)
        cancel();
    waitForFinished();
    disconnect(closing);
    rethrowError();
    return result;
}

void Job::setGivesWayToMaintenance(bool givesWay) {
    disconnect(maintenance_);
    maintenance_ = {};
    if (givesWay)
        maintenance_ = connect(&MaintenanceState::instance(), &MaintenanceState::runningChanged, this,
                               &Job::maintenanceChanged);
}

void Job::maintenanceChanged(bool running) {
    if (!running) {
        if (std::exchange(startWhenMaintenanceEnds_, false))
            start(priority_);
        return;
    }
    if (!worker_)
        return;
    // Maintenance begins on the GUI thread before it touches a file: the run is ended first.
    restarting_ = true;
    cancel();
    waitForFinished();
    startWhenMaintenanceEnds_ = true;
}
