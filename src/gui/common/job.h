#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class Job;
class QDialog;

// What a job's work sees of its job on the worker thread. The work takes everything else it needs
// from the GUI's world (formats, settings, options) when the job is made, never from here.
class JobControl {
public:
    // Set from the GUI thread by Job::cancel(); the work stops at its next look.
    bool cancelled() const { return cancelled_.load(); }
    const std::atomic<bool>& cancelFlag() const { return cancelled_; }
    // A status text, delivered to Job::statusChanged on the GUI thread in order.
    void setStatus(const QString& text);
    // How far the work is; only the latest value is delivered, so a fast loop may report freely.
    void setProgress(qint64 done);

private:
    friend class Job;
    explicit JobControl(Job& job) : job_(job) {}

    Job& job_;
    std::atomic<bool> cancelled_{false};
    std::atomic<qint64> progress_{0};
    std::atomic<bool> progressPosted_{false};
};

// Long work run on a worker thread on behalf of the GUI: it reports status texts and progress,
// can be cancelled, and ends with finished() on the GUI thread, after every text and the last
// progress it reported; what the work threw is kept for the GUI thread (error(), errorText()).
// The work leaves its result in what it captured; finished() is where the GUI reads it.
class Job : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(JobControl& control)>;

    explicit Job(Work work, QObject* parent = nullptr);
    // Waits for the work: whatever it reads must outlive it.
    ~Job() override;

    void start(QThread::Priority priority = QThread::InheritPriority);
    void cancel();
    // From start() until finished() was emitted.
    bool isRunning() const { return worker_ != nullptr; }
    bool wasCancelled() const { return control_.cancelled(); }

    // What the work threw, once finished; null when it ended normally.
    std::exception_ptr error() const { return error_; }
    QString errorText() const;
    void rethrowError() const;

    // Returns once the work has ended and finished() was emitted; at once when not running.
    void waitForFinished();

    // Runs the job behind `window`, shown through ExecModal: the window is closed as accepted when
    // the job ends, and when it closes first (Cancel) the job is cancelled. Returns the window's
    // result once the job has finished; throws what the work threw.
    int exec(QDialog& window);

    // A job that only reads the data files gives way to maintenance (MaintenanceState): it does not
    // start while maintenance runs, one under way is cancelled and waited for when maintenance
    // begins, and it starts afresh once maintenance is over; the run cut short emits nothing.
    void setGivesWayToMaintenance(bool givesWay);

signals:
    void statusChanged(const QString& text);
    void progressChanged(qint64 done);
    void finished();

private:
    friend class JobControl;
    void complete();
    void deliverProgress();
    void maintenanceChanged(bool running);

    Work work_;
    JobControl control_{*this};
    std::unique_ptr<QThread> worker_;
    std::exception_ptr error_;
    QThread::Priority priority_ = QThread::InheritPriority;
    QMetaObject::Connection maintenance_;
    qint64 lastProgress_ = 0;
    quint64 runs_ = 0;
    bool startWhenMaintenanceEnds_ = false;
    bool restarting_ = false;
};
