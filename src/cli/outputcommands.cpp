// export and backup: a list page through the export writers, and the checked backup.
#include "cli/command.h"
#include "cli/console.h"
#include "cli/exitcodes.h"
#include "cli/folderaccess.h"
#include "cli/inputforms.h"
#include "core/data/datamodule.h"
#include "core/data/projectpaths.h"
#include "core/export/exporter.h"
#include "core/lists/listquery.h"
#include "core/lists/listresult.h"
#include "core/maintenance/backup.h"
#include "core/settings/globaloptions.h"
#include "core/settings/programfolder.h"
#include "core/types/clock.h"
#include "core/types/paths.h"

#include <QDir>

namespace {

// The format is compared with the export writers' suffixes; this text only lists them for the
// help.
const QCommandLineOption kFormat(QStringLiteral("format"),
                                 QStringLiteral("html, docx, xlsx, txt, rtf, csv, tsv, dif or slk."),
                                 QStringLiteral("FORMAT"));
const QCommandLineOption kOutput(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                 QStringLiteral("The file to write."), QStringLiteral("FILE"));
const QCommandLineOption kClient(QStringLiteral("client"), QStringLiteral("Only this client's rows."),
                                 QStringLiteral("NAME"));
const QCommandLineOption kProject(QStringLiteral("project"),
                                  QStringLiteral("Only this project's rows (a path or key)."),
                                  QStringLiteral("PROJECT"));
const QCommandLineOption kFrom(QStringLiteral("from"),
                               QStringLiteral("Timesheets from this day, YYYY-MM-DD."),
                               QStringLiteral("DATE"));
const QCommandLineOption kTo(QStringLiteral("to"), QStringLiteral("Timesheets to this day, YYYY-MM-DD."),
                             QStringLiteral("DATE"));
// Uses the same name as --to of export, but each is added to a different command's parser, so they
// never meet.
const QCommandLineOption
    kBackupTo(QStringLiteral("to"),
              QStringLiteral("The backup folder (default: the program's backup folder)."),
              QStringLiteral("FOLDER"));

// Maps a page name typed on the command line to the function returning that page's definition.
struct PageName {
    const char* name;
    const ListPageDef& (*page)();
};
const PageName kPages[] = {{"clients", listpages::clients},
                           {"projects", listpages::projects},
                           {"timesheets", listpages::timesheets},
                           {"accounts", listpages::accounts},
                           {"vehicles", listpages::vehicles}};

// The names in table order, joined with commas, e.g. "clients, projects, timesheets, accounts,
// vehicles".
QString pageNames() {
    QStringList names;
    for (const PageName& page : kPages)
        names << QLatin1String(page.name);
    return names.join(QStringLiteral(", "));
}

// The page's search for the criteria given: a client by its name and a project by its path stand
// for choices made through the tree.
listcriteria::Criteria criteriaFor(const QString& page, const QString& clientKey, const QString& projectKey,
                                   std::optional<TDateTime> from, std::optional<TDateTime> to) {
    // The clients page, like any name not listed, gets no criteria, so the client and project keys
    // are ignored for it; only timesheets use the days.
    if (page == QLatin1String("projects"))
        return listcriteria::ProjectCriteria{clientKey, projectKey, {}};
    if (page == QLatin1String("timesheets"))
        return listcriteria::TimesheetCriteria{clientKey, projectKey, {}, from, to};
    if (page == QLatin1String("accounts"))
        return listcriteria::AccountCriteria{clientKey, {}};
    if (page == QLatin1String("vehicles"))
        return listcriteria::VehicleCriteria{clientKey, projectKey, {}};
    return std::monostate{};
}

// The page, format, output file and days are all checked before the folder is opened; only then
// are the rows read under WithFolderRead.
int exportList(const QCommandLineParser& parser, const QString& dataFolder) {
    const QStringList arguments = parser.positionalArguments();
    const PageName* chosen = nullptr;
    // Exactly one positional argument is required, and it must match a page name exactly.
    for (const PageName& page : kPages)
        if (arguments.size() == 1 && arguments.first() == QLatin1String(page.name))
            chosen = &page;
    if (!chosen)
        return usage(CommandLineTexts::tr("export needs one PAGE: %1.").arg(pageNames()));
    std::optional<ExportFormat> format;
    // A format with an empty suffix can never be chosen; the given value must equal a suffix
    // exactly.
    for (const ExportFormatInfo& info : exportFormats())
        if (*info.suffix && parser.value(kFormat) == QLatin1String(info.suffix))
            format = info.format;
    if (!format)
        return usage(
            CommandLineTexts::tr("--format must be one of html, docx, xlsx, txt, rtf, csv, tsv, dif, slk."));
    if (parser.value(kOutput).isEmpty())
        return usage(CommandLineTexts::tr("Name the file to write with -o FILE."));
    std::optional<TDateTime> from, to;
    // Each of --from and --to is parsed only when set, and either one failing stops with the usage
    // exit code.
    for (const auto& [option, day] : {std::pair{&kFrom, &from}, std::pair{&kTo, &to}}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<QDate> parsed = parseDay(parser.value(*option));
        if (!parsed)
            return usage(CommandLineTexts::tr("--from and --to must be dates, YYYY-MM-DD."));
        *day = datetime::fromDate(*parsed);
    }
    // Resolved before the folder work, against the current directory.
    const QString path = QFileInfo(parser.value(kOutput)).absoluteFilePath();
    return WithFolderRead(dataFolder, [&](TdmData& data) {
        QString clientKey, projectKey;
        if (parser.isSet(kClient)) {
            clientKey = ClientKeyNamed(data, parser.value(kClient));
            // A client name matched by no root gives NotFound before any list is read.
            if (clientKey.isEmpty()) {
                console::error(CommandLineTexts::tr("No client is named \"%1\".").arg(parser.value(kClient)));
                return exitcode::kNotFound;
            }
        }
        if (parser.isSet(kProject)) {
            const std::unique_ptr<ProjectHierarchy> tree = ReadProjectHierarchy(data);
            const NodeMatch match = MatchNode(*tree, parser.value(kProject));
            // Both no match and a match on a client are refused, listing whatever candidates the
            // match offered, possibly none.
            if (!match.node || match.node->isClient()) {
                QStringList candidates;
                for (const HierarchyNode* node : match.candidates)
                    candidates << NodePath(*node);
                console::errorWithCandidates(
                    CommandLineTexts::tr("\"%1\" names no single project.").arg(parser.value(kProject)),
                    candidates);
                return exitcode::kNotFound;
            }
            projectKey = PickOf(match.node).projectKey;
        }
        const ListPageDef& page = chosen->page();
        // The criteria are chosen by the page's command-line name.
        ListQuery query{&page, criteriaFor(QLatin1String(chosen->name), clientKey, projectKey, from, to), {}};
        ListResult result(data.MainDB);
        result.open(listquery::statement(query), page.columns);
        const std::unique_ptr<RowSource> rows = result.rows(listpages::exportColumns(page));
        ExportOptions options;
        options.format = *format;
        options.title = page.report.translatedTitle();
        options.created = Now();
        exportToFile(*rows, options, path);
        // The count is taken from the result after the file is written.
        console::out(CommandLineTexts::tr("Wrote %1 rows to \"%2\".")
                         .arg(result.rowCount())
                         .arg(QDir::toNativeSeparators(path)));
        return exitcode::kDone;
    });
}

// The backup folder is --to, else the program's backup location, made absolute and ending in a
// delimiter.
int backup(const QCommandLineParser& parser, const QString& dataFolder) {
    QString backupFolder = parser.value(kBackupTo);
    if (backupFolder.isEmpty())
        backupFolder = TGlobalOptions(programfolder::ofThisExecutable().path).BackupLocation;
    backupFolder = paths::withDelimiter(QDir(backupFolder).absolutePath());
    // Needs the lock to itself, so backup waits for it and refuses when another holds it.
    return WithFolderLocked(dataFolder, [&](TdmData& data) {
        CopyDataFiles(data, false, paths::withDelimiter(dataFolder), backupFolder, {});
        console::out(CommandLineTexts::tr("Backed up \"%1\" to \"%2\".")
                         .arg(QDir::toNativeSeparators(dataFolder), QDir::toNativeSeparators(backupFolder)));
        return exitcode::kDone;
    });
}

} // namespace

void addReportCommand(std::vector<Command>& list);

// The report command is added first, then export and backup, so the overview lists them in that
// order.
void addOutputCommands(std::vector<Command>& list) {
    addReportCommand(list);
    list.push_back(
        {"export",
         QT_TRANSLATE_NOOP("CommandLine",
                           "Export a list PAGE (clients, projects, timesheets, accounts, vehicles) "
                           "with the program's writers."),
         "PAGE",
         [](QCommandLineParser& parser) {
             parser.addOptions({kFormat, kOutput, kClient, kProject, kFrom, kTo});
         },
         exportList});
    list.push_back(
        {"backup",
         QT_TRANSLATE_NOOP("CommandLine", "Back up the data files, checked, as File > Backup does."), "",
         [](QCommandLineParser& parser) { parser.addOption(kBackupTo); }, backup});
}
