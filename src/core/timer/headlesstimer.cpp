/*
 * Carries out the command line's timer verbs on the timer state file in slot 0 of the data folder.
 * carryOut reads that file and turns it into a status. Before that, it deletes the file when its
 * period's row is already in the data, which finishes a stop that was cut short. Start is handled
 * apart from the other verbs. Pause, resume and stop are refused unless the period was started
 * without the window; a period the program left open is only reported. Any HoralynError along the
 * way becomes an Unavailable reply instead of escaping.
 */
#include "headlesstimer.h"

#include "core/data/datamodule.h"
#include "core/data/projecthierarchy.h"
#include "core/timer/timerproject.h"
#include "core/timer/timerrecovery.h"
#include "core/timer/worktimer.h"
#include "core/types/error.h"
#include "core/types/logging.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace headlesstimer {

namespace {

// The texts of this file, under the catalogue context they share.
struct TimerCommandTexts {
    // Provides tr() under the TimerCommand context for every message in this file.
    Q_DECLARE_TR_FUNCTIONS(TimerCommand)
};

// The period in the main page's file, with a stop cut short finished.
std::optional<TTimerRecoveryState> openPeriod(TdmData& data, const QString& file) {
    std::optional<TTimerRecoveryState> state;
    try {
        state = timerrecovery::read(file);
    } catch (const HoralynError& error) {
        // A state file that cannot be read is reported by its file name only, with a hint to start
        // the program, which can set it aside.
        throw HoralynError(TimerCommandTexts::tr(
                               "The timer's state \"%1\" is damaged: %2. Start the program to set it aside.")
                               .arg(QFileInfo(file).fileName(), error.message()));
    }
    // The row was already written, so the stop had finished except for deleting the file. The file
    // is deleted here and no period counts as open.
    if (state && timerrecovery::rowWritten(data, *state)) {
        timerrecovery::remove(file);
        return std::nullopt;
    }
    return state;
}

TimerStatus::Phase phaseOf(const TTimerRecoveryState& state) {
    // A state without the StartedWithoutWindow flag belongs to the window program, whatever its
    // pause field holds.
    if (!state.StartedWithoutWindow)
        return TimerStatus::Phase::LeftOpen;
    return state.PausedSince != 0 ? TimerStatus::Phase::Paused : TimerStatus::Phase::Running;
}

TimerStatus statusOfFile(TdmData& data, const std::optional<TTimerRecoveryState>& state, TDateTime now) {
    // With no state, the default status is returned.
    if (!state)
        return {};
    QString path;
    try {
        // Looking up the project by key may throw. The error is only logged, and the names stored
        // in the file are used instead.
        path = ProjectPathOfKey(data, state->ProjectKey);
    } catch (const HoralynError& error) {
        // The status still tells what the file knows.
        qCWarning(lcTimer) << error.message();
    }
    if (path.isEmpty())
        path =
            state->ClientName.isEmpty() ? state->ProjectName : state->ClientName + '/' + state->ProjectName;
    return timercommand::statusOf(*state, phaseOf(*state), path, now);
}

TimerReply refused(TimerOutcome outcome, const QString& message, const TimerStatus& status) {
    TimerReply reply;
    reply.outcome = outcome;
    reply.message = message;
    reply.status = status;
    return reply;
}

QString whatRuns(const TimerStatus& status) {
    return status.phase == TimerStatus::Phase::LeftOpen
               ? TimerCommandTexts::tr(
                     "The timer of \"%1\" was left open when the program ended; start the program to settle "
                     "it.")
                     .arg(status.path)
               : TimerCommandTexts::tr("The timer already runs on \"%1\" since %2.")
                     .arg(status.path, timercommand::formatMoment(status.period.StartDateTime));
}

TimerReply start(TdmData& data, const QString& file, const TimerRequest& request, const TimerStatus& current,
                 TDateTime now) {
    // Any open period blocks a start, including one the program left open.
    if (current.open())
        return refused(TimerOutcome::NotNow, whatRuns(current), current);
    TimerReply reply;
    // A key or an exact path is found without reading the whole tree.
    std::optional<TimerProjectChoice> choice = ChooseExactTimerProject(data, request.project);
    if (!choice) {
        const std::unique_ptr<ProjectHierarchy> tree = ReadProjectHierarchy(data);
        choice = ChooseTimerProject(*tree, request.project, reply);
    }
    if (!choice)
        return reply;
    WorkPeriodTimer timer(data, file);
    timer.setProject(choice->project);
    timer.setTerms(choice->rate, choice->billable, request.notes);
    // The flag marks this period as the command line's own, which lets later Pause, Resume and
    // Stop commands act on it.
    timer.setStartedWithoutWindow(true);
    timer.start(now);
    reply.status =
        timercommand::statusOf(timer.recoveryState(), TimerStatus::Phase::Running, choice->path, now);
    reply.message =
        TimerCommandTexts::tr("Started \"%1\" at %2.").arg(choice->path, timercommand::formatMoment(now));
    return reply;
}

// The other verbs act on a period this command line started; one the program left open is the
// program's to settle.
TimerReply onOpenPeriod(TdmData& data, const QString& file, const TimerRequest& request,
                        const std::optional<TTimerRecoveryState>& state, const TimerStatus& current,
                        TDateTime now) {
    // The checks run in order: nothing open, then open but left by the program, then a pause or
    // resume that would change nothing. Each refusal carries the current status.
    if (!current.open())
        return refused(TimerOutcome::NotNow, TimerCommandTexts::tr("The timer is not running."), current);
    if (current.phase == TimerStatus::Phase::LeftOpen)
        return refused(TimerOutcome::NotNow, whatRuns(current), current);
    const bool paused = current.phase == TimerStatus::Phase::Paused;
    if (request.verb == TimerVerb::Pause && paused)
        return refused(TimerOutcome::NotNow,
                       TimerCommandTexts::tr("The timer of \"%1\" is already paused.").arg(current.path),
                       current);
    if (request.verb == TimerVerb::Resume && !paused)
        return refused(TimerOutcome::NotNow,
                       TimerCommandTexts::tr("The timer of \"%1\" is not paused.").arg(current.path),
                       current);

    WorkPeriodTimer timer(data, file);
    // The timer takes over the period from the state that was read.
    timer.adopt(*state, now);
    TimerReply reply;
    switch (request.verb) {
    case TimerVerb::Pause:
        timer.suspend(now, false);
        reply.message =
            TimerCommandTexts::tr("Paused \"%1\" at %2.").arg(current.path, timercommand::formatMoment(now));
        break;
    case TimerVerb::Resume:
        // As the pause dialog does: the pause's whole minutes, then the clock runs on.
        timer.addPause(std::max(0.0, now - timer.pausedSince()));
        timer.resume(now);
        reply.message =
            TimerCommandTexts::tr("Resumed \"%1\" at %2.").arg(current.path, timercommand::formatMoment(now));
        break;
    case TimerVerb::Stop: {
        // A stop during a pause first adds the pause so far, so the paused stretch is not counted
        // as work.
        if (paused)
            timer.addPause(std::max(0.0, now - timer.pausedSince()));
        // Notes are replaced only when the command gave some. Rate and billable keep the values
        // from the state file.
        if (request.hasNotes)
            timer.setTerms(state->Rate, state->Billable, request.notes);
        timer.stop(now);
        reply.status =
            timercommand::statusOf(timer.recoveryState(), TimerStatus::Phase::Stopped, current.path, now);
        reply.message = TimerCommandTexts::tr("Stopped \"%1\": %2 worked.")
                            .arg(current.path, timercommand::formatDuration(timer.period().TotalDuration));
        // Stop returns here with a Stopped status. The other verbs fall through to the status
        // built from the timer's pause state.
        return reply;
    }
    // Status and Start never reach this function; these cases only keep the switch complete.
    case TimerVerb::Status:
    case TimerVerb::Start:
        break;
    }
    reply.status = timercommand::statusOf(timer.recoveryState(),
                                          timer.pausedSince() != 0 ? TimerStatus::Phase::Paused
                                                                   : TimerStatus::Phase::Running,
                                          current.path, now);
    return reply;
}

} // namespace

TimerStatus status(TdmData& data, const QString& dataFolder, TDateTime now) {
    // Looking up the status can also delete a state file whose stop already wrote its row.
    return statusOfFile(data, openPeriod(data, timerrecovery::filePath(dataFolder, 0)), now);
}

TimerReply carryOut(TdmData& data, const QString& dataFolder, const TimerRequest& request, TDateTime now) {
    const QString file = timerrecovery::filePath(dataFolder, 0);
    try {
        const std::optional<TTimerRecoveryState> state = openPeriod(data, file);
        const TimerStatus current = statusOfFile(data, state, now);
        switch (request.verb) {
        case TimerVerb::Status: {
            TimerReply reply;
            reply.status = current;
            return reply;
        }
        case TimerVerb::Start:
            return start(data, file, request, current, now);
        case TimerVerb::Pause:
        case TimerVerb::Resume:
        case TimerVerb::Stop:
            return onOpenPeriod(data, file, request, state, current, now);
        }
    } catch (const HoralynError& error) {
        // Every HoralynError, from reading, looking up or writing, becomes an Unavailable reply
        // with an empty status.
        return refused(TimerOutcome::Unavailable, error.message(), {});
    }
    // Reached only for a verb value outside the enum's cases.
    return {};
}

} // namespace headlesstimer
