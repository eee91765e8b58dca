#include "timerrecoveryprompt.h"

#include "gui/common/prompter.h"
#include "core/timer/timerrecovery.h"
#include "core/types/userformats.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString question(const TTimerRecoveryState& state) {
    const UserFormats& formats = UserFormats::current();
    const TWorkPeriod period = timerrecovery::recoveredPeriod(state);
    QString project = state.ProjectName.isEmpty() ? QStringLiteral("(unnamed project)") : state.ProjectName;
    if (!state.ClientName.isEmpty())
        project += QStringLiteral(" (%1)").arg(state.ClientName);
    return QStringLiteral("The project timer was still running when the program last ended.\n\n"
                          "Project: %1\nStarted: %2\nLast known running: %3\nWorked: %4\n\n"
                          "Do you wish to write this work period as a timesheet? "
                          "No discards it.")
        .arg(project, formats.formatDateTime(state.StartDateTime),
             formats.formatDateTime(state.LastKnownRunning), formats.formatTime(period.TotalDuration));
}

void offerOne(TdmData& data, const QString& path) {
    const timerrecovery::ReadResult read = timerrecovery::read(path);
    if (!read.state) {
        if (read.error.isEmpty())
            return; // gone meanwhile
        const QString kept = timerrecovery::setAside(path);
        QString text =
            QStringLiteral("The saved state of an interrupted project timer (\"%1\") could not be read: %2.")
                .arg(QFileInfo(path).fileName(), read.error);
        text += kept.isEmpty() ? QStringLiteral(" It was removed.")
                               : QStringLiteral(" It was set aside as \"%1\".").arg(kept);
        Prompter::current().warn(text);
        return;
    }
    // Closing the question without an answer keeps the work: a row can be deleted later, lost time
    // cannot be found again.
    if (Prompter::current().ask(question(*read.state)) == Prompter::Answer::No) {
        const QString error = timerrecovery::remove(path);
        if (!error.isEmpty())
            ReportError(error);
        return;
    }
    try {
        timerrecovery::writeTimesheet(data, *read.state);
    } catch (const std::exception& error) {
        // The file stays, so the period is offered again at the next start.
        ReportException(error);
        return;
    }
    const QString error = timerrecovery::remove(path);
    if (!error.isEmpty())
        ReportError(error);
}

} // namespace

void OfferTimerRecovery(TdmData& data, const QString& dataFolder) {
    if (dataFolder.isEmpty() || !QDir(dataFolder).exists())
        return;
    for (const QString& path : timerrecovery::findFiles(dataFolder))
        offerOne(data, path);
}
