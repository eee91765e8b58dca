/*
 * Entry point of horalyn-cli. A first parser takes the global options and the command name,
 * leaving everything after the name as positional; a second parser, given the chosen command's own
 * options, parses the rest. Version and help are answered before any data folder is touched. The
 * data folder comes from --data after the command, else before it, else the program's default, and
 * is made absolute before the command runs.
 */
#include "cli/command.h"
#include "cli/console.h"
#include "cli/exitcodes.h"
#include "cli/folderaccess.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QLoggingCategory>
#include <cstdio>

namespace {

// Added to both parsers, so --data may stand before or after the command name.
const QCommandLineOption kData(QStringLiteral("data"),
                               QStringLiteral("The data folder (default: the one the program itself uses)."),
                               QStringLiteral("FOLDER"));

QString exitCodesText() {
    return CommandLineTexts::tr(
        "Exit codes:\n"
        "  0  done\n"
        "  1  usage: an unknown command or option, a date or duration that does not parse\n"
        "  2  not found or ambiguous: the candidates are listed\n"
        "  3  not possible in this state: already running, nothing to stop\n"
        "  4  data unavailable: locked by a program that does not answer, a damaged table\n"
        "  5  other error");
}

QString overview() {
    QString text =
        CommandLineTexts::tr("The command line of Horalyn: the timer and the reports from a terminal, on the "
                             "same data as the program. When the program runs on the data folder, timer "
                             "commands are carried out by it.") +
        QStringLiteral("\n\n") + CommandLineTexts::tr("Commands:") + QLatin1Char('\n');
    for (const Command& command : commands())
        text += QStringLiteral("  %1%2\n")
                    .arg(QLatin1String(command.name), -10)
                    .arg(CommandLineTexts::tr(command.summary));
    text += QLatin1Char('\n') +
            CommandLineTexts::tr("Run \"horalyn-cli COMMAND --help\" for a command's options.") +
            QStringLiteral("\n\n") + exitCodesText();
    return text;
}

// The usage line names the command as it is typed, not the path the executable was started by.
QString helpOf(const QCommandLineParser& parser, const QString& invokedAs, const QString& command) {
    QString text = parser.helpText();
    // When the help text does not contain this exact usage prefix, it is returned unchanged.
    text.replace(QStringLiteral("Usage: %1").arg(invokedAs),
                 command.isEmpty() ? QStringLiteral("Usage: horalyn-cli")
                                   : QStringLiteral("Usage: horalyn-cli %1").arg(command));
    return text;
}

int usageError(const QString& text) {
    console::error(text + QLatin1Char(' ') +
                   CommandLineTexts::tr("Run \"horalyn-cli --help\" for the usage."));
    return exitcode::kUsage;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Standard error carries one line for the person; the core's notes stay off unless asked for.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("horalyn.*.info=false\nhoralyn.*.debug=false"));
    QCoreApplication::setApplicationName(QStringLiteral("horalyn-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HORALYN_VERSION));
    UserFormats::install(UserFormats::fromSystemLocale());
    const QStringList arguments = app.arguments();

    QCommandLineParser top;
    top.setApplicationDescription(overview());
    top.addOption(kData);
    const QCommandLineOption help = top.addHelpOption();
    const QCommandLineOption version = top.addVersionOption();
    top.addPositionalArgument(QStringLiteral("command"), CommandLineTexts::tr("The command to run."),
                              QStringLiteral("COMMAND"));
    // Options after the command name stay positional and are left for the command's own parser.
    top.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!top.parse(arguments))
        return usageError(top.errorText());
    if (top.isSet(version)) {
        console::out(QStringLiteral("horalyn-cli %1").arg(QCoreApplication::applicationVersion()));
        return exitcode::kDone;
    }
    const QStringList rest = top.positionalArguments();
    if (rest.isEmpty()) {
        // The top-level help is given only when no command is named; "--help" after a command
        // reaches that command's parser instead.
        if (top.isSet(help)) {
            console::out(helpOf(top, arguments.first(), {}));
            return exitcode::kDone;
        }
        return usageError(CommandLineTexts::tr("No command given."));
    }
    const QString name = rest.first();
    const Command* chosen = nullptr;
    for (const Command& command : commands())
        if (name == QLatin1String(command.name))
            chosen = &command;
    if (!chosen)
        return usageError(CommandLineTexts::tr("Unknown command \"%1\".").arg(name));

    QCommandLineParser parser;
    parser.setApplicationDescription(CommandLineTexts::tr(chosen->summary) + QStringLiteral("\n\n") +
                                     exitCodesText());
    parser.addOption(kData);
    const QCommandLineOption commandHelp = parser.addHelpOption();
    chosen->addOptions(parser);
    // An empty arguments string adds no positional placeholder to the usage line.
    if (*chosen->arguments)
        parser.addPositionalArgument(QLatin1String(chosen->arguments), QString());
    // The program name is put back first because parse skips the first element as the executable.
    if (!parser.parse(QStringList{arguments.first()} + rest.mid(1)))
        return usageError(parser.errorText());
    if (parser.isSet(commandHelp)) {
        console::out(helpOf(parser, arguments.first(), name));
        return exitcode::kDone;
    }
    QString dataFolder = parser.isSet(kData) ? parser.value(kData) : top.value(kData);
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    // A relative folder is resolved against the current directory.
    return chosen->run(parser, QDir(dataFolder).absolutePath());
}
