#pragma once

#include "core/timer/timerrecovery.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the command line asks of the data folder's one timer, and what it is told, whoever carries
// it out: the command itself on the files, or the running program through its own timer page.
// Both travel as one line of JSON over the program's local socket.

enum class TimerVerb { Status, Start, Pause, Resume, Stop };

// How a command ended; the numbers are the command line's exit codes.
enum class TimerOutcome {
    Done = 0,
    Usage = 1,
    NotFound = 2,    // no such project, several, or a client where a project is needed
    NotNow = 3,      // not possible in this state: already running, nothing to stop
    Unavailable = 4, // the data cannot be reached: locked by a program that does not answer, damaged
    Failed = 5,
};

struct TimerRequest {
    TimerVerb verb = TimerVerb::Status;
    // For Start: a path "Client/Project/Sub-project", a unique prefix of one, or a key.
    QString project;
    // For Start and Stop: the period's notes, when given.
    QString notes;
    bool hasNotes = false;
};

// Where the timer stands, as the command shows it.
struct TimerStatus {
    enum class Phase {
        Stopped,
        Running,
        Paused,
        Interrupted,
        // The program ended without stopping it; it asks about the period at its next start.
        LeftOpen,
        // Stopped in the program, but its row is not written yet.
        Unsaved,
    };
    Phase phase = Phase::Stopped;
    TTimerRecoveryState period;
    // "Client/Project/Sub-project"
    QString path;
    // Worked time up to now (or to the pause), in days.
    TDateTime elapsed = 0;
    // The period is kept by the running program rather than by a file alone.
    bool inProgram = false;

    bool open() const { return phase != Phase::Stopped; }
};

struct TimerReply {
    TimerOutcome outcome = TimerOutcome::Done;
    // One line for a person: what was done, or why not.
    QString message;
    // For NotFound: what the project could have meant.
    QStringList candidates;
    TimerStatus status;
};

namespace timercommand {

QJsonObject toJson(const TimerRequest& request);
// Throws HoralynError when the object is not a request.
TimerRequest requestFromJson(const QJsonObject& object);
QJsonObject toJson(const TimerReply& reply);
// Throws HoralynError when the object is not a reply.
TimerReply replyFromJson(const QJsonObject& object);
QJsonObject toJson(const TimerStatus& status);

// The status of a period as a state file or a timer holds it, at now.
TimerStatus statusOf(const TTimerRecoveryState& period, TimerStatus::Phase phase, const QString& path,
                     TDateTime now);
// The status in a few lines for a person.
QString describe(const TimerStatus& status);
// "2024-06-10 09:30": the form the command line reads and writes, whatever the user's formats.
QString formatMoment(TDateTime value);
// "1:05": hours and minutes.
QString formatDuration(TDateTime duration);

// The local socket the program listens on for the data folder: the same folder, however it is
// written, gives the same name.
QString socketName(const QString& dataFolder);

} // namespace timercommand
