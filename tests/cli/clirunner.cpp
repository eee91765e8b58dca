/*
 * Launches the command-line executable named by HORALYN_CLI, putting --data and the folder ahead
 * of the caller's arguments. runCli then collects its exit code and output.
 */
#include "cli/clirunner.h"

#include <QEventLoop>
#include <QTimer>

void startCli(QProcess& process, const QString& dataFolder, const QStringList& arguments) {
    process.start(QStringLiteral(HORALYN_CLI), QStringList{QStringLiteral("--data"), dataFolder} + arguments);
}

CliRun runCli(const QString& dataFolder, const QStringList& arguments) {
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The loop ends on exit, on a start failure, or after 60 seconds. A process still running at
    // that point is killed and reported as timed out.
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    startCli(process, dataFolder, arguments);
    loop.exec();
    CliRun run;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("(timed out)");
        return run;
    }
    // A crash or kill records -1 instead of the exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err += QString::fromUtf8(process.readAllStandardError());
    return run;
}
