// add, clients and projects: a manual timesheet and the client and project tree.
#include "cli/command.h"
#include "cli/console.h"
#include "cli/exitcodes.h"
#include "cli/folderaccess.h"
#include "cli/inputforms.h"
#include "core/data/datamodule.h"
#include "core/data/projectpaths.h"
#include "core/editors/editedkinds.h"
#include "core/timer/timerproject.h"
#include "core/timer/timesheetrow.h"
#include "core/types/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QCommandLineOption kStart(QStringLiteral("start"), QStringLiteral("The start, \"YYYY-MM-DD HH:MM\"."),
                                QStringLiteral("WHEN"));
const QCommandLineOption kEnd(QStringLiteral("end"),
                              QStringLiteral("The end, \"YYYY-MM-DD HH:MM\" or \"HH:MM\"."),
                              QStringLiteral("WHEN"));
const QCommandLineOption kDuration(QStringLiteral("duration"), QStringLiteral("The worked time, H:MM."),
                                   QStringLiteral("H:MM"));
const QCommandLineOption kPause(QStringLiteral("pause"), QStringLiteral("The pause within the period, H:MM."),
                                QStringLiteral("H:MM"));
const QCommandLineOption kNotes(QStringLiteral("notes"), QStringLiteral("The timesheet's notes."),
                                QStringLiteral("TEXT"));
const QCommandLineOption kBillable(QStringLiteral("billable"),
                                   QStringLiteral("yes or no (default: yes when the project has a rate)."),
                                   QStringLiteral("yes|no"));
const QCommandLineOption kFormat(QStringLiteral("format"), QStringLiteral("text or json."),
                                 QStringLiteral("FORMAT"), QStringLiteral("text"));
const QCommandLineOption kClient(QStringLiteral("client"), QStringLiteral("Only this client's projects."),
                                 QStringLiteral("NAME"));

// Every option is checked before WithFolderLocked is entered, so a malformed command line ends
// with a usage error without ever locking the data folder.
int add(const QCommandLineParser& parser, const QString& dataFolder) {
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1)
        return usage(CommandLineTexts::tr("add needs one PROJECT."));
    // The start is parsed with no base moment, so it must carry its own date; an absent or
    // malformed --start leaves the optional empty and ends in a usage error.
    const std::optional<TDateTime> start = parseMoment(parser.value(kStart), {});
    if (!start)
        return usage(CommandLineTexts::tr("--start must be \"YYYY-MM-DD HH:MM\"."));
    // The two isSet results are equal when both options are given or neither is, and either case
    // is refused.
    if (parser.isSet(kEnd) == parser.isSet(kDuration))
        return usage(CommandLineTexts::tr("Give either --end or --duration."));
    // Without --pause the pause stays zero, both in the subtraction below and in the stored
    // TS_TotalPause.
    TDateTime pause = 0;
    if (parser.isSet(kPause)) {
        const std::optional<TDateTime> parsed = parseDuration(parser.value(kPause));
        if (!parsed)
            return usage(CommandLineTexts::tr("--pause must be H:MM, at most 24:00."));
        pause = *parsed;
    }
    TDateTime worked = 0;
    // With --duration the given time is taken as the worked time as it stands: the pause is stored
    // but not subtracted from it.
    if (parser.isSet(kDuration)) {
        const std::optional<TDateTime> parsed = parseDuration(parser.value(kDuration));
        if (!parsed)
            return usage(CommandLineTexts::tr("--duration must be H:MM, at most 24:00."));
        worked = *parsed;
    } else {
        // The parsed start is passed as the base, which --start never gets; this is what lets the
        // end be read from the shorter "HH:MM" form.
        const std::optional<TDateTime> end = parseMoment(parser.value(kEnd), start);
        if (!end)
            return usage(CommandLineTexts::tr("--end must be \"YYYY-MM-DD HH:MM\" or \"HH:MM\"."));
        if (*end < *start)
            return usage(CommandLineTexts::tr("The end lies before the start."));
        // TDateTime counts in days, so 1.0 is 24 hours; the 1e-9 margin lets a period of exactly
        // 24 hours pass despite floating-point rounding.
        if (*end - *start > 1.0 + 1e-9)
            return usage(CommandLineTexts::tr("A timesheet lasts at most 24 hours."));
        // For example, 09:00 to 17:30 with --pause 0:30 gives 8:30 minus 0:30, so 8:00 worked.
        worked = *end - *start - pause;
        // Only a clearly negative result is refused; a rounding residue just below zero is clamped
        // to zero when TS_TotalDuration is set.
        if (worked < -1e-9)
            return usage(CommandLineTexts::tr("The pause is longer than the period."));
    }
    // When --billable is absent the optional stays empty and TS_Billable is never set, so the
    // record keeps whatever its defaults and the picked project gave it.
    std::optional<bool> billable;
    if (parser.isSet(kBillable)) {
        billable = parseYesNo(parser.value(kBillable));
        if (!billable.has_value())
            return usage(CommandLineTexts::tr("--billable must be yes or no."));
    }
    return WithFolderLocked(dataFolder, [&](TdmData& data) {
        TimerReply reply;
        const std::unique_ptr<ProjectHierarchy> tree = ReadProjectHierarchy(data);
        // On failure ChooseTimerProject leaves its message, candidates and outcome in reply, and
        // the outcome itself becomes the exit code.
        const std::optional<TimerProjectChoice> choice = ChooseTimerProject(*tree, arguments.first(), reply);
        if (!choice) {
            console::errorWithCandidates(reply.message, reply.candidates);
            return static_cast<int>(reply.outcome);
        }
        // The timesheet editor's record: its defaults, its pricing and its rules.
        EditedTimesheet record(data);
        // The new record comes first and the project second; only then are the fields set, so the
        // explicit values below overwrite anything Add or PickProject put there.
        record.Add(Now());
        record.PickProject(*choice->object);
        record.setValue(QStringLiteral("TS_StartDate"), FieldValue::dateTime(datetime::dateOf(*start)));
        record.setValue(QStringLiteral("TS_StartTime"), FieldValue::dateTime(datetime::timeOf(*start)));
        record.setValue(QStringLiteral("TS_TotalDuration"), FieldValue::dateTime(std::max(0.0, worked)));
        record.setValue(QStringLiteral("TS_TotalPause"), FieldValue::dateTime(pause));
        if (billable)
            record.setValue(QStringLiteral("TS_Billable"), FieldValue::boolean(*billable));
        // An empty --notes is treated as no notes, so TS_Notes is left as the record has it.
        if (parser.isSet(kNotes) && !parser.value(kNotes).isEmpty())
            record.setValue(QStringLiteral("TS_Notes"),
                            FieldValue::text(NotesWithCrLf(parser.value(kNotes))));
        // The end is derived only after start, duration and pause have all been set, because it
        // depends on them.
        record.RecalculateEnd();
        // Only the first failing rule is reported, and it exits with the usage code, just as a bad
        // option does.
        const std::vector<EditedRecord::Rule> failing = record.FailingRules();
        if (!failing.empty()) {
            console::error(failing.front().message);
            return exitcode::kUsage;
        }
        // Nothing is written unless every rule passed.
        record.Write();
        console::out(
            CommandLineTexts::tr("Added %1 on \"%2\" from %3.")
                .arg(timercommand::formatDuration(worked), choice->path, timercommand::formatMoment(*start)));
        return exitcode::kDone;
    });
}

// The tree's nodes as the clients and projects commands list them.
int listTree(const QCommandLineParser& parser, const QString& dataFolder, bool projects) {
    const QString format = parser.value(kFormat);
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return usage(CommandLineTexts::tr("The format must be text or json."));
    // Read beside a running program: the completion of project paths asks while the window is open.
    return WithFolderRead(dataFolder, [&](TdmData& data) {
        const std::unique_ptr<ProjectHierarchy> tree = ReadProjectHierarchy(data);
        // Only the projects command filters by client; for clients the filter is an empty string,
        // which matches every node.
        const QString client = projects ? parser.value(kClient) : QString();
        // With no filter the flag starts true, so the not-found error can only come from a
        // --client that matches no root.
        bool clientFound = client.isEmpty();
        QJsonArray items;
        QString text;
        for (const HierarchyNode* node : AllNodes(*tree)) {
            // A node's client is the root at the top of its parent chain; a client node is its own
            // root.
            const HierarchyNode* root = node;
            while (root->parent)
                root = root->parent;
            if (!client.isEmpty() && root->caption != client)
                continue;
            // The flag is set before the kind test, so a client with no projects still counts as
            // found and produces an empty list rather than an error.
            clientFound = true;
            // The projects listing skips client nodes and the clients listing skips everything
            // else.
            if (node->isClient() == projects)
                continue;
            const TreePick pick = PickOf(node);
            const QString path = NodePath(*node);
            QJsonObject item;
            item.insert(QStringLiteral("path"), path);
            // A client row carries the client key and a project row the project key, both taken
            // from the same pick.
            item.insert(QStringLiteral("key"), node->isClient() ? pick.clientKey : pick.projectKey);
            item.insert(QStringLiteral("name"), node->caption);
            if (projects) {
                item.insert(QStringLiteral("client"), pick.clientName);
                item.insert(QStringLiteral("level"), node->level());
            }
            items.append(item);
            // Text output is one path per line, built alongside the JSON so that either format can
            // be printed after the walk.
            text += path + QLatin1Char('\n');
        }
        if (!clientFound) {
            console::error(CommandLineTexts::tr("No client is named \"%1\".").arg(client));
            return exitcode::kNotFound;
        }
        console::out(format == QLatin1String("json")
                         ? QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Indented))
                         : text);
        return exitcode::kDone;
    });
}

} // namespace

// Each entry gives the command name, its translatable help, its positional argument, a function
// that registers its options, and its handler.
void addRecordCommands(std::vector<Command>& list) {
    list.push_back(
        {"add",
         QT_TRANSLATE_NOOP("CommandLine",
                           "Add a timesheet on PROJECT by hand, priced and checked as the timesheet "
                           "editor does. Dates are \"YYYY-MM-DD HH:MM\", durations H:MM."),
         "PROJECT",
         [](QCommandLineParser& parser) {
             parser.addOptions({kStart, kEnd, kDuration, kPause, kNotes, kBillable});
         },
         add});
    list.push_back({"clients", QT_TRANSLATE_NOOP("CommandLine", "List the clients."), "",
                    [](QCommandLineParser& parser) { parser.addOption(kFormat); },
                    [](const QCommandLineParser& parser, const QString& folder) {
                        return listTree(parser, folder, false);
                    }});
    list.push_back(
        {"projects",
         QT_TRANSLATE_NOOP("CommandLine", "List the projects as paths \"Client/Project/Sub-project\"."), "",
         [](QCommandLineParser& parser) {
             parser.addOptions({kFormat, kClient});
         },
         [](const QCommandLineParser& parser, const QString& folder) {
             return listTree(parser, folder, true);
         }});
}
