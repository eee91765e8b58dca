/*
 * Answers the command-line client over a local socket named after the data folder. Each connection
 * sends one JSON line, which becomes a TimerRequest and is carried out through the timer page's
 * own actions, and gets one JSON reply before the socket is closed. The status in every reply
 * comes from the page's WorkPeriodTimer, mapped to a phase, so refusals too tell the client where
 * the timer stands. Pause is deferred past the reply because its dialog holds the window, and a
 * stop from inside the pause dialog is polled until the row is written. The page and data module
 * are held by reference and must outlive the server.
 */
#include "timerserver.h"

#include "core/data/datamodule.h"
#include "core/data/projecthierarchy.h"
#include "core/timer/timerproject.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/timehelpers.h"
#include "gui/timer/pauseform.h"
#include "gui/timer/timercontrol.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A request is one short line; anything longer is not from horalyn-cli.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
// How long a stop from the pause dialog may take to write its row before the command is told.
constexpr int kSettleMs = 1500;

// A suspended period is a pause when pausedSince is nonzero and an interrupt when it is zero.
// NoProject and Ready count as Stopped, which currentStatus reports as an empty status.
TimerStatus::Phase phaseOf(const WorkPeriodTimer& timer) {
    switch (timer.state()) {
    case TimerState::Running:
        return TimerStatus::Phase::Running;
    case TimerState::Suspended:
        return timer.pausedSince() != 0 ? TimerStatus::Phase::Paused : TimerStatus::Phase::Interrupted;
    case TimerState::Unsaved:
        return TimerStatus::Phase::Unsaved;
    case TimerState::NoProject:
    case TimerState::Ready:
        break;
    }
    return TimerStatus::Phase::Stopped;
}

} // namespace

TTimerServer::TTimerServer(TTimerControl& page, TdmData& data, const QString& dataFolder, QObject* parent)
    : QObject(parent), page_(page), data_(data), folder_(dataFolder) {}

TTimerServer::~TTimerServer() = default;

QString TTimerServer::serverName() const {
    return timercommand::socketName(folder_);
}

// UserAccessOption limits the socket to the user running the program. A failed listen returns
// false with the server object still kept.
bool TTimerServer::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // This program holds the folder's lock, so a socket left under the name is a dead program's.
    QLocalServer::removeServer(serverName());
    if (!server_->listen(serverName())) {
        qCWarning(lcTimer) << "the command line cannot reach the timer:" << server_->errorString();
        return false;
    }
    // Several clients may connect before the signal is handled, so all pending connections are
    // drained.
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            serve(socket);
    });
    return true;
}

// The "answered" property makes a socket get one reply only; later data on it is ignored. The
// socket frees itself on disconnect.
void TTimerServer::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->property("answered").toBool())
            return;
        // Waits for a complete line; more than 64 KiB without a newline aborts the connection.
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequestBytes)
                socket->abort();
            return;
        }
        socket->setProperty("answered", true);
        const QJsonDocument document = QJsonDocument::fromJson(socket->readLine(kMaxRequestBytes).trimmed());
        // The answer may run after carryOut returns (stop from the pause dialog), when the client
        // may be gone, so the socket is guarded. timerChanged is still emitted then.
        QPointer<QLocalSocket> alive(socket);
        const auto answer = [this, alive](const TimerReply& reply) {
            // Only a Done reply with a message signals a change; a Status reply has no message.
            if (reply.outcome == TimerOutcome::Done && !reply.message.isEmpty())
                emit timerChanged(reply.message);
            if (!alive)
                return;
            alive->write(QJsonDocument(timercommand::toJson(reply)).toJson(QJsonDocument::Compact) + '\n');
            alive->flush();
            alive->disconnectFromServer();
        };
        try {
            // A HoralynError thrown while turning the JSON into a request is answered as a Usage
            // refusal.
            carryOut(timercommand::requestFromJson(document.object()), answer);
        } catch (const HoralynError& error) {
            answer(refusal(TimerOutcome::Usage, error.message()));
        }
    });
}

// A stopped timer gives a default status. When the project's path cannot be found, or the lookup
// fails, the stored ProjectName stands in its place; the time is cut to the minute.
TimerStatus TTimerServer::currentStatus() const {
    const WorkPeriodTimer& timer = page_.timer();
    const TimerStatus::Phase phase = phaseOf(timer);
    if (phase == TimerStatus::Phase::Stopped)
        return {};
    const TTimerRecoveryState state = timer.recoveryState();
    QString path;
    try {
        path = ProjectPathOfKey(data_, state.ProjectKey);
    } catch (const HoralynError& error) {
        qCWarning(lcTimer) << error.message();
    }
    if (path.isEmpty())
        path = state.ProjectName;
    TimerStatus status = timercommand::statusOf(state, phase, path, TruncToMinute(Now()));
    status.inProgram = true;
    return status;
}

TimerReply TTimerServer::refusal(TimerOutcome outcome, const QString& message) const {
    TimerReply reply;
    reply.outcome = outcome;
    reply.message = message;
    reply.status = currentStatus();
    return reply;
}

// ChooseTimerProject fills reply itself when it finds no project, so that reply is returned as it
// is. Notes are set after Start so that SaveRecoveryState writes them into the newly opened
// period.
TimerReply TTimerServer::start(const TimerRequest& request) {
    TimerReply reply;
    std::unique_ptr<ProjectHierarchy> tree;
    try {
        tree = ReadProjectHierarchy(data_);
    } catch (const HoralynError& error) {
        return refusal(TimerOutcome::Unavailable, error.message());
    }
    const std::optional<TimerProjectChoice> choice = ChooseTimerProject(*tree, request.project, reply);
    if (!choice)
        return reply;
    page_.SetProject(choice->object);
    page_.HandleAction(page_.StartAction);
    if (request.hasNotes) {
        page_.Notes->setPlainText(request.notes);
        page_.SaveRecoveryState();
    }
    reply.status = currentStatus();
    reply.message = tr("Started \"%1\" at %2.")
                        .arg(choice->path, timercommand::formatMoment(page_.Period().StartDateTime));
    return reply;
}

void TTimerServer::carryOut(const TimerRequest& request,
                            const std::function<void(const TimerReply&)>& finished) {
    // The status is read once on entry, and every message uses it, even where the action changes
    // the timer afterwards.
    const TimerStatus now = currentStatus();
    const auto refuse = [&](TimerOutcome outcome, const QString& message) {
        finished(refusal(outcome, message));
    };
    const QString running = tr("The timer already runs on \"%1\" since %2.")
                                .arg(now.path, timercommand::formatMoment(now.period.StartDateTime));
    switch (request.verb) {
    case TimerVerb::Status: {
        TimerReply reply;
        reply.status = now;
        finished(reply);
        return;
    }
    case TimerVerb::Start:
        if (now.open())
            return refuse(TimerOutcome::NotNow, now.phase == TimerStatus::Phase::Unsaved
                                                    ? tr("The last work period on \"%1\" has not been saved "
                                                         "yet; save or discard it in the window.")
                                                          .arg(now.path)
                                                    : running);
        finished(start(request));
        return;
    default:
        break;
    }
    if (!now.open())
        return refuse(TimerOutcome::NotNow, tr("The timer is not running."));
    if (now.phase == TimerStatus::Phase::Interrupted || now.phase == TimerStatus::Phase::Unsaved)
        return refuse(TimerOutcome::NotNow,
                      tr("The timer of \"%1\" waits for an answer in the window.").arg(now.path));
    // "paused" needs both the Paused phase and the page's pause dialog, since Resume and Stop act
    // through that dialog's buttons.
    TPauseTimer* pause = page_.findChild<TPauseTimer*>();
    const bool paused = now.phase == TimerStatus::Phase::Paused && pause;
    const QString at = timercommand::formatMoment(TruncToMinute(Now()));
    TimerReply reply;
    switch (request.verb) {
    case TimerVerb::Pause:
        if (paused)
            return refuse(TimerOutcome::NotNow, tr("The timer of \"%1\" is already paused.").arg(now.path));
        // The pause dialog holds the window until it ends; the command is answered first.
        QTimer::singleShot(0, &page_, [this] { page_.HandleAction(page_.PauseAction); });
        reply.status = now;
        // The pause has not begun yet, so the reply's phase is set to Paused ahead of it.
        reply.status.phase = TimerStatus::Phase::Paused;
        reply.message = tr("Paused \"%1\" at %2.").arg(now.path, at);
        finished(reply);
        return;
    case TimerVerb::Resume:
        if (!paused)
            return refuse(TimerOutcome::NotNow, tr("The timer of \"%1\" is not paused.").arg(now.path));
        // The dialog's cancel button ends the pause and resumes timing.
        pause->ButtonCancel->click();
        reply.status = now;
        reply.status.phase = TimerStatus::Phase::Running;
        reply.message = tr("Resumed \"%1\" at %2.").arg(now.path, at);
        finished(reply);
        return;
    case TimerVerb::Stop: {
        if (request.hasNotes) {
            page_.Notes->setPlainText(request.notes);
            page_.SaveRecoveryState();
        }
        // told copies now and finished because it may run from the poll timer, after carryOut has
        // returned. An Unsaved period is reported as Failed with its reason.
        const auto told = [this, now, finished] {
            const WorkPeriodTimer& timer = page_.timer();
            if (timer.state() == TimerState::Unsaved) {
                finished(refusal(TimerOutcome::Failed, timer.unsavedReason()));
                return;
            }
            TimerReply stopped;
            stopped.message = tr("Stopped \"%1\": %2 worked.")
                                  .arg(now.path, timercommand::formatDuration(timer.period().TotalDuration));
            finished(stopped);
        };
        if (!paused) {
            page_.HandleAction(page_.StopAction);
            told();
            return;
        }
        // Stop in the pause dialog: the row is written when the dialog has closed.
        pause->ButtonStop->click();
        // Polls every 10 ms until the period is closed or Unsaved or 1500 ms have passed. A row
        // written after 40 ms is told on about the fifth tick.
        auto* wait = new QTimer(this);
        wait->setInterval(10);
        const QDeadlineTimer deadline(kSettleMs);
        connect(wait, &QTimer::timeout, this, [this, wait, deadline, told] {
            if (page_.timer().periodOpen() && page_.timer().state() != TimerState::Unsaved &&
                !deadline.hasExpired())
                return;
            wait->deleteLater();
            told();
        });
        wait->start();
        return;
    }
    // Already handled in the first switch; listed so that every verb appears.
    case TimerVerb::Status:
    case TimerVerb::Start:
        break;
    }
}
