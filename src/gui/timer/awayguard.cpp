#include "awayguard.h"

#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/timer/timercontrol.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <ctime>

TAwayGuard::TAwayGuard(TTimerControl& page, const TGlobalOptions& options, std::unique_ptr<IdleSource> source,
                       QObject* parent)
    : QObject(parent), page_(page), options_(options), source_(std::move(source)), steady_(&bootClockMs) {
    setObjectName(QStringLiteral("AwayGuard"));
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(AwayWatch::kPollSeconds * 1000);
    connect(pollTimer_, &QTimer::timeout, this, &TAwayGuard::Poll);
    pollTimer_->start();
}

TAwayGuard::~TAwayGuard() {
    delete question_;
}

qint64 TAwayGuard::bootClockMs() {
    timespec now{};
#ifdef CLOCK_BOOTTIME
    ::clock_gettime(CLOCK_BOOTTIME, &now);
#else
    ::clock_gettime(CLOCK_MONOTONIC, &now);
#endif
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void TAwayGuard::Poll() {
    const TDateTime now = Now();
    const qint64 steady = steady_();
    // Only a running period is watched: a pause or an interrupt is time the user accounts for.
    if (!page_.isRunning()) {
        watching_ = false;
        return;
    }
    if (!watching_) {
        watching_ = true;
        watch_.restart(now, steady);
    }
    remindIfForgotten(now);
    const bool asking = options_.AskIdleTime && !question_;
    // The source is asked only when its answer can lead to a question.
    const std::optional<double> idle = asking && source_ ? source_->idleSeconds() : std::nullopt;
    const std::optional<away::Absence> absence = watch_.poll(now, steady, idle, options_.IdleMinutes);
    if (!absence || !asking)
        return;
    const away::Absence counted = away::countedAbsence(page_.Period(), absence->left, absence->back, now);
    if (away::worthAsking(counted, options_.IdleMinutes))
        ask(counted);
}

void TAwayGuard::remindIfForgotten(TDateTime now) {
    const TDateTime start = page_.Period().StartDateTime;
    if (start != remindedPeriodStart_) {
        remindedPeriodStart_ = start;
        lastReminder_ = 0;
    }
    if (!away::reminderDue(options_.AutoStop, options_.CutOffTime, start, now, lastReminder_))
        return;
    lastReminder_ = now;
    emit reminder(away::reminderText(page_.timer().project().ProjectName, start, now));
}

void TAwayGuard::ask(const away::Absence& absence) {
    QWidget* window = page_.window();
    if (window->isMinimized() || !window->isVisible())
        window->showNormal();
    window->raise();
    window->activateWindow();

    const QString leftAt = UserFormats::current().formatTime(absence.left);
    // A child of the main window, not of the page: the page waits for the answer disabled, and a
    // disabled parent would disable the question with it.
    question_ = new QMessageBox(QMessageBox::Question, tr("Away from the timer"),
                                away::question(absence, page_.timer().project().ProjectName),
                                QMessageBox::NoButton, window == &page_ ? nullptr : window);
    question_->setObjectName(QStringLiteral("AwayQuestion"));
    question_->setWindowModality(Qt::NonModal);
    QPushButton* keep = question_->addButton(tr("Keep the time"), QMessageBox::AcceptRole);
    QPushButton* discard = question_->addButton(tr("Discard it and go on"), QMessageBox::DestructiveRole);
    QPushButton* stop = question_->addButton(tr("Stop at %1").arg(leftAt), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("KeepButton"));
    discard->setObjectName(QStringLiteral("DiscardButton"));
    stop->setObjectName(QStringLiteral("StopButton"));
    question_->setDefaultButton(keep);
    question_->setEscapeButton(keep);
    // Only the timer page waits for the answer; the other pages stay in use.
    page_.setEnabled(false);
    connect(question_, &QMessageBox::finished, this, [this, discard, stop, absence] {
        QAbstractButton* clicked = question_->clickedButton();
        const Answer chosen = clicked == discard ? DiscardTime : clicked == stop ? StopWhenLeft : KeepTime;
        question_->deleteLater();
        question_ = nullptr;
        page_.setEnabled(true);
        emit awaitingAnswerChanged(false);
        answer(chosen, absence);
    });
    question_->show();
    emit awaitingAnswerChanged(true);
}

void TAwayGuard::answer(Answer chosen, const away::Absence& absence) {
    // The period may have ended meanwhile (an automatic stop at the cutoff): nothing to change.
    if (!page_.isRunning() || chosen == KeepTime)
        return;
    if (chosen == DiscardTime)
        page_.DiscardAbsence(absence);
    else
        page_.StopAt(away::stopForAbsence(absence));
    watch_.restart(Now(), steady_());
}
