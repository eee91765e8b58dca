#include "timerrecoveryprompt.h"

#include "core/timer/timerrecovery.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/userformats.h"
#include "gui/common/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString question(const TTimerRecoveryState& state) {
    const UserFormats& formats = UserFormats::current();
    const TWorkPeriod period = timerrecovery::recoveredPeriod(state);
    QString project = state.ProjectName.isEmpty()
                          ? QCoreApplication::translate("TimerRecovery", "(unnamed project)")
                          : state.ProjectName;
    if (!state.ClientName.isEmpty())
        project += QStringLiteral(" (%1)").arg(state.ClientName);
    QString text =
        QCoreApplication::translate("TimerRecovery",
                                    "The project timer was still running when the program last ended.\n\n"
                                    "Project: %1\nStarted: %2\nLast known running: %3\nWorked: %4")
            .arg(project, formats.formatDateTime(state.StartDateTime),
                 formats.formatDateTime(state.LastKnownRunning), ElapsedHoursText(period.TotalDuration));
    // After a crash during an interrupt there are two periods: say which one this is.
    if (!state.InterruptedProjectName.isEmpty())
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate("TimerRecovery",
                                            "This was the timer of an interrupt, timing other work while the "
                                            "work on \"%1\" stood still.")
                    .arg(state.InterruptedProjectName);
    else if (state.Interrupted)
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate(
                    "TimerRecovery", "Its clock stood still for an interrupt when the program ended; the "
                                     "interrupting work is asked about separately.");
    // The period is real work all the same: it keeps the times it was timed at.
    if (timerrecovery::clockWentBack(state, Now()))
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate(
                    "TimerRecovery",
                    "The computer's clock went back since then (it now shows %1), by a daylight-saving "
                    "change or a correction; the period keeps the times it was timed at.")
                    .arg(formats.formatDateTime(Now()));
    return text + QStringLiteral("\n\n") +
           QCoreApplication::translate(
               "TimerRecovery", "Do you wish to write this work period as a timesheet? No discards it.");
}

void removeReported(const QString& path) {
    try {
        timerrecovery::remove(path);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void offerOne(TdmData& data, const QString& path) {
    std::optional<TTimerRecoveryState> state;
    try {
        state = timerrecovery::read(path);
    } catch (const HoralynError& error) {
        const QString kept = timerrecovery::setAside(path);
        QString text = QCoreApplication::translate(
                           "TimerRecovery",
                           "The saved state of an interrupted project timer (\"%1\") could not be read: %2.")
                           .arg(QFileInfo(path).fileName(), error.message());
        text += QLatin1Char(' ') +
                (kept.isEmpty()
                     ? QCoreApplication::translate("TimerRecovery", "It was removed.")
                     : QCoreApplication::translate("TimerRecovery", "It was set aside as \"%1\".").arg(kept));
        Prompter::current().warn(text);
        return;
    }
    if (!state)
        return; // gone meanwhile
    // Still running under the command line: the timer page takes it over, nobody is asked.
    if (state->StartedWithoutWindow)
        return;
    try {
        // Its stop wrote the row and ended before the file went: nothing is left to ask about.
        if (timerrecovery::rowWritten(data, *state)) {
            removeReported(path);
            return;
        }
    } catch (const HoralynError& error) {
        // Asked about as before; writing it then fails with the table's own error.
        qCWarning(lcTimer) << error.message();
    }
    // Closing the question without an answer keeps the work: a row can be deleted later, lost time
    // cannot be found again.
    if (Prompter::current().ask(question(*state)) == Prompter::Answer::No) {
        removeReported(path);
        return;
    }
    try {
        timerrecovery::writeTimesheet(data, *state);
    } catch (const std::exception& error) {
        // The file stays, so the period is offered again at the next start.
        ReportException(error);
        return;
    }
    removeReported(path);
}

} // namespace

std::optional<TTimerRecoveryState> CommandLinePeriod(const QString& dataFolder) {
    if (dataFolder.isEmpty())
        return std::nullopt;
    try {
        std::optional<TTimerRecoveryState> state =
            timerrecovery::read(timerrecovery::filePath(dataFolder, 0));
        if (state && state->StartedWithoutWindow)
            return state;
    } catch (const HoralynError& error) {
        qCWarning(lcTimer) << error.message();
    }
    return std::nullopt;
}

void OfferTimerRecovery(TdmData& data, const QString& dataFolder) {
    if (dataFolder.isEmpty() || !QDir(dataFolder).exists())
        return;
    for (const QString& path : timerrecovery::findFiles(dataFolder))
        offerOne(data, path);
}
