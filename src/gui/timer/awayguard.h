#pragma once

#include "core/timer/awaywatch.h"
#include "core/timer/idlesource.h"

#include <QObject>
#include <functional>
#include <memory>

class QMessageBox;
class QTimer;
class TGlobalOptions;
class TTimerControl;

// Keeps an eye on the timer page's running period while the user is away from the desk. Every
// 30 seconds while the period runs (not while it is paused or interrupted) it asks the idle
// source; when the user comes back after the chosen idle minutes, or the machine slept, it raises
// the window and asks what becomes of the time away: keep it, make it a pause, or stop the period
// where the user left. The question holds only the timer page; the lists stay in use. With
// automatic stop off, a period still running at the cutoff or after ten hours is recalled once an
// hour by a reminder.
class TAwayGuard : public QObject {
    Q_OBJECT
public:
    // A clock in milliseconds that only moves forward and goes on counting while the machine
    // sleeps, so that a gap between polls is a real absence and a clock set by hand is none.
    using SteadyClock = std::function<qint64()>;

    TAwayGuard(TTimerControl& page, const TGlobalOptions& options, std::unique_ptr<IdleSource> source,
               QObject* parent = nullptr);
    ~TAwayGuard() override;

    static qint64 bootClockMs();
    void setSteadyClock(SteadyClock clock) { steady_ = std::move(clock); }

    // The 30-second tick; tests call it directly.
    void Poll();
    QTimer* pollTimer() const { return pollTimer_; }

    // The question while it waits for an answer; nullptr otherwise.
    QMessageBox* question() const { return question_; }
    bool awaitingAnswer() const { return question_ != nullptr; }

    // The answers, in the order of the question's buttons.
    enum Answer { KeepTime, DiscardTime, StopWhenLeft };

signals:
    // A reminder of a forgotten timer, for the notification area.
    void reminder(const QString& text);
    void awaitingAnswerChanged(bool waiting);

private:
    void ask(const away::Absence& absence);
    void answer(Answer chosen, const away::Absence& absence);
    void remindIfForgotten(TDateTime now);

    TTimerControl& page_;
    const TGlobalOptions& options_;
    std::unique_ptr<IdleSource> source_;
    SteadyClock steady_;
    QTimer* pollTimer_ = nullptr;
    AwayWatch watch_;
    bool watching_ = false;
    QMessageBox* question_ = nullptr;
    TDateTime remindedPeriodStart_ = 0;
    TDateTime lastReminder_ = 0;
};
