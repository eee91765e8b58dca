// status, start, pause, resume and stop: the data folder's one timer, shared with the program.
#include "cli/command.h"
#include "cli/console.h"
#include "cli/exitcodes.h"
#include "cli/folderaccess.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

const QCommandLineOption kFormat(QStringLiteral("format"), QStringLiteral("text or json."),
                                 QStringLiteral("FORMAT"), QStringLiteral("text"));
// The request carries both the value and whether the option was set, so an empty --notes can be
// told apart from no --notes.
const QCommandLineOption kNotes(QStringLiteral("notes"), QStringLiteral("The work period's notes."),
                                QStringLiteral("TEXT"));

// Every command ends here: a failed outcome becomes the exit code itself, with any candidate names
// listed next to the message.
int finish(const TimerReply& reply) {
    if (reply.outcome != TimerOutcome::Done) {
        console::errorWithCandidates(reply.message, reply.candidates);
        return static_cast<int>(reply.outcome);
    }
    // A successful reply with no message prints nothing.
    if (!reply.message.isEmpty())
        console::out(reply.message);
    return exitcode::kDone;
}

// The format is checked before the request goes out, so a bad value never reaches the timer.
int status(const QCommandLineParser& parser, const QString& dataFolder) {
    const QString format = parser.value(kFormat);
    if (format != QLatin1String("text") && format != QLatin1String("json")) {
        console::error(CommandLineTexts::tr("The format must be text or json."));
        return exitcode::kUsage;
    }
    // The request fields are the verb, the project text, the notes and whether notes were given;
    // status sends none of them.
    const TimerReply reply = CarryOutTimerRequest(dataFolder, TimerRequest{TimerVerb::Status, {}, {}, false});
    // A failed status returns through finish like the other commands; only success needs its own
    // output.
    if (reply.outcome != TimerOutcome::Done)
        return finish(reply);
    if (format == QLatin1String("json"))
        console::out(QString::fromUtf8(
            QJsonDocument(timercommand::toJson(reply.status)).toJson(QJsonDocument::Indented)));
    else
        console::out(timercommand::describe(reply.status));
    return exitcode::kDone;
}

int start(const QCommandLineParser& parser, const QString& dataFolder) {
    const QStringList arguments = parser.positionalArguments();
    // Exactly one project is needed, and the check happens before any request is made.
    if (arguments.size() != 1) {
        console::error(CommandLineTexts::tr(
            "start needs one PROJECT: a path \"Client/Project\", a unique prefix of one, or a key."));
        return exitcode::kUsage;
    }
    return finish(CarryOutTimerRequest(dataFolder, TimerRequest{TimerVerb::Start, arguments.first(),
                                                                parser.value(kNotes), parser.isSet(kNotes)}));
}

int stop(const QCommandLineParser& parser, const QString& dataFolder) {
    return finish(CarryOutTimerRequest(
        dataFolder, TimerRequest{TimerVerb::Stop, {}, parser.value(kNotes), parser.isSet(kNotes)}));
}

// Pause and resume take no options, so their parser is ignored.
int pause(const QCommandLineParser&, const QString& dataFolder) {
    return finish(CarryOutTimerRequest(dataFolder, TimerRequest{TimerVerb::Pause, {}, {}, false}));
}

int resume(const QCommandLineParser&, const QString& dataFolder) {
    return finish(CarryOutTimerRequest(dataFolder, TimerRequest{TimerVerb::Resume, {}, {}, false}));
}

} // namespace

void addTimerCommands(std::vector<Command>& list) {
    list.push_back({"status",
                    QT_TRANSLATE_NOOP("CommandLine", "Show whether the timer runs, on what, since when."), "",
                    [](QCommandLineParser& parser) { parser.addOption(kFormat); }, status});
    list.push_back(
        {"start",
         QT_TRANSLATE_NOOP("CommandLine",
                           "Start the timer on PROJECT: a path \"Client/Project/Sub-project\", a unique "
                           "prefix of one, or a key."),
         "PROJECT", [](QCommandLineParser& parser) { parser.addOption(kNotes); }, start});
    // Pause and resume register no options, so their setup functions are empty.
    list.push_back({"pause", QT_TRANSLATE_NOOP("CommandLine", "Pause the running timer."), "",
                    [](QCommandLineParser&) {}, pause});
    list.push_back({"resume", QT_TRANSLATE_NOOP("CommandLine", "Resume the paused timer."), "",
                    [](QCommandLineParser&) {}, resume});
    list.push_back({"stop",
                    QT_TRANSLATE_NOOP("CommandLine", "Stop the timer and write its priced timesheet row."),
                    "", [](QCommandLineParser& parser) { parser.addOption(kNotes); }, stop});
}
