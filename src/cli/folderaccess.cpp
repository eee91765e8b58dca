/*
 * Opens a data folder for command-line work under its lock file, or hands a timer request to a
 * program running on it. Each entry point first checks that the folder is a directory.
 * WithFolderLocked waits up to kFolderWaitMs for the lock and refuses when another holds it;
 * WithFolderRead tries once and reads on unless the lock cannot be made. runOn then opens the
 * tables and turns failures into an exit code and one error line. CarryOutTimerRequest alternates
 * between asking the program and trying the lock until one succeeds or the shared deadline passes.
 */
#include "folderaccess.h"

#include "cli/command.h"
#include "cli/console.h"
#include "cli/exitcodes.h"
#include "cli/timerclient.h"
#include "core/data/datamodule.h"
#include "core/data/projecthierarchy.h"
#include "core/data/schema.h"
#include "core/maintenance/datafolderlock.h"
#include "core/settings/globaloptions.h"
#include "core/settings/programfolder.h"
#include "core/timer/headlesstimer.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/timehelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

// The message for a holder that kept the lock past the deadline without answering.
QString inUse(const QString& folder, const DataFolderLock& lock) {
    return CommandLineTexts::tr(
               "The data in \"%1\" is in use by %2, which does not answer; try again when it has finished.")
        .arg(QDir::toNativeSeparators(folder), lock.holder());
}

// Whether the folder can be worked on at all; the reason when not.
QString folderProblem(const QString& folder) {
    // Only an existing directory passes; an empty string means no problem.
    if (!QFileInfo(folder).isDir())
        return CommandLineTexts::tr("The data folder \"%1\" does not exist.")
            .arg(QDir::toNativeSeparators(folder));
    return {};
}

TimerReply failure(TimerOutcome outcome, const QString& message) {
    TimerReply reply;
    reply.outcome = outcome;
    reply.message = message;
    return reply;
}

// Failures opening the tables (HoralynError) give Unavailable, and any std::exception from the
// work gives Failed; other exceptions propagate to the caller.
int runOn(const QString& dataFolder, const std::function<int(TdmData&)>& work) {
    TdmData data;
    try {
        data.DataModuleCreate(dataFolder);
    } catch (const HoralynError& error) {
        console::error(error.message());
        return exitcode::kUnavailable;
    }
    try {
        return work(data);
    } catch (const std::exception& error) {
        console::error(QString::fromUtf8(error.what()));
        return exitcode::kFailed;
    }
}

} // namespace

QString DefaultDataFolder() {
    const TGlobalOptions options(programfolder::ofThisExecutable().path);
    return options.DataFolder();
}

int WithFolderLocked(const QString& dataFolder, const std::function<int(TdmData&)>& work) {
    const QString problem = folderProblem(dataFolder);
    if (!problem.isEmpty()) {
        console::error(problem);
        return exitcode::kUnavailable;
    }
    DataFolderLock lock(dataFolder);
    // Waits up to kFolderWaitMs for the lock before giving one of the three results.
    switch (lock.tryLockFor(kFolderWaitMs)) {
    case DataFolderLock::Result::Locked:
        break;
    case DataFolderLock::Result::InUse:
        // Whoever holds it may well answer (the program does), but this command needs the files
        // to itself: a restore in the program would replace them under its write.
        console::error(CommandLineTexts::tr("The data in \"%1\" is in use by %2, and this command needs it "
                                            "alone; try again when that has ended.")
                           .arg(QDir::toNativeSeparators(dataFolder), lock.holder()));
        return exitcode::kUnavailable;
    case DataFolderLock::Result::CannotLock:
        console::error(CommandLineTexts::tr("The lock file \"%1\" cannot be made: %2.")
                           .arg(QDir::toNativeSeparators(lock.fileName()), lock.problem()));
        return exitcode::kUnavailable;
    }
    // The lock object lives until this returns, so it is held for the whole work.
    return runOn(dataFolder, work);
}

int WithFolderRead(const QString& dataFolder, const std::function<int(TdmData&)>& work) {
    const QString problem = folderProblem(dataFolder);
    if (!problem.isEmpty()) {
        console::error(problem);
        return exitcode::kUnavailable;
    }
    DataFolderLock lock(dataFolder);
    // Reading goes on whether the lock was taken or is in use; only a lock that cannot be made is
    // noted.
    if (lock.tryLock() == DataFolderLock::Result::CannotLock)
        qCInfo(lcData) << "reading without the folder's lock:" << lock.problem();
    return runOn(dataFolder, work);
}

QString ClientKeyNamed(TdmData& data, const QString& name) {
    const std::unique_ptr<ProjectHierarchy> tree = ReadProjectHierarchy(data);
    // Only the roots are compared, by exact caption, and the first match wins.
    for (const auto& root : tree->roots)
        if (root->caption == name)
            return PickOf(root.get()).clientKey;
    return {};
}

TimerReply CarryOutTimerRequest(const QString& dataFolder, const TimerRequest& request) {
    const QString problem = folderProblem(dataFolder);
    if (!problem.isEmpty())
        return failure(TimerOutcome::Unavailable, problem);
    // One deadline spans every ask and every lock try, so the whole loop is bounded by
    // kFolderWaitMs.
    const QDeadlineTimer deadline(kFolderWaitMs);
    DataFolderLock lock(dataFolder);
    // The program may be starting (its lock taken, its socket not yet open) or ending, and another
    // command may hold the folder for a moment: look for both until one is free.
    for (;;) {
        // A fresh connection on each pass.
        ProgramConnection program;
        switch (program.ask(dataFolder, request, deadline)) {
        case ProgramConnection::Result::Answered:
            return program.reply();
        // The program heard the request but did not carry it out; this is not retried.
        case ProgramConnection::Result::NoAnswer:
            return failure(
                TimerOutcome::Unavailable,
                CommandLineTexts::tr("The program running on \"%1\" did not carry out the command: %2.")
                    .arg(QDir::toNativeSeparators(dataFolder), program.problem()));
        // No program listening: fall through to try the lock.
        case ProgramConnection::Result::NotListening:
            break;
        }
        const DataFolderLock::Result locked = lock.tryLock();
        if (locked == DataFolderLock::Result::Locked)
            break;
        if (locked == DataFolderLock::Result::CannotLock)
            return failure(TimerOutcome::Unavailable,
                           CommandLineTexts::tr("The lock file \"%1\" cannot be made: %2.")
                               .arg(QDir::toNativeSeparators(lock.fileName()), lock.problem()));
        // The lock is in use: retry every 20 ms until the deadline passes.
        if (deadline.hasExpired())
            return failure(TimerOutcome::Unavailable, inUse(dataFolder, lock));
        QThread::msleep(20);
    }
    // Reached only with the lock held; it stays held until carryOut returns.
    TdmData data;
    try {
        // The timer names a client's project and writes a timesheet; the other tables stay closed,
        // since opening and checking each costs a command that answers in milliseconds.
        data.DataModuleCreate(dataFolder, {schema::findTable(QStringLiteral("CLIENT")),
                                           schema::findTable(QStringLiteral("PROJECT")),
                                           schema::findTable(QStringLiteral("TIMESHEET"))});
    } catch (const HoralynError& error) {
        return failure(TimerOutcome::Unavailable, error.message());
    }
    // The request is carried out at the present time truncated to the minute.
    return headlesstimer::carryOut(data, dataFolder, request, TruncToMinute(Now()));
}
