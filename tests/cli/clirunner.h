#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the real horalyn-cli executable.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs horalyn-cli with the arguments on the data folder and waits for it; the event loop keeps
// running meanwhile, so a program in the test's own process can answer it.
CliRun runCli(const QString& dataFolder, const QStringList& arguments);
// Starts horalyn-cli without waiting, for tests that end or race it.
void startCli(QProcess& process, const QString& dataFolder, const QStringList& arguments);
