#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <vector>

// One command of horalyn-cli: its name, what it does, its own options and what it runs.
struct Command {
    const char* name;
    const char* summary;
    // The positional arguments' syntax for the usage line, e.g. "PROJECT".
    const char* arguments;
    void (*addOptions)(QCommandLineParser& parser);
    // Returns the exit code. dataFolder is the folder the command works on.
    int (*run)(const QCommandLineParser& parser, const QString& dataFolder);
};

const std::vector<Command>& commands();

// The commands of each group, defined beside what they run.
void addTimerCommands(std::vector<Command>& list);
void addRecordCommands(std::vector<Command>& list);
void addOutputCommands(std::vector<Command>& list);

// The command line's texts, under the one catalogue context they share.
struct CommandLineTexts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};
