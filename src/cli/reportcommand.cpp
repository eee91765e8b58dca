// report: hours and amounts by client, project, day or week, with totals, as the charts add them up.
#include "cli/command.h"
#include "cli/console.h"
#include "cli/exitcodes.h"
#include "cli/folderaccess.h"
#include "cli/inputforms.h"
#include "core/charts/aggregates.h"
#include "core/data/datamodule.h"
#include "core/export/exporter.h"
#include "core/export/textwriters.h"
#include "core/types/userformats.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QCommandLineOption kFrom(QStringLiteral("from"), QStringLiteral("The first day, YYYY-MM-DD."),
                               QStringLiteral("DATE"));
const QCommandLineOption kTo(QStringLiteral("to"), QStringLiteral("The last day, YYYY-MM-DD."),
                             QStringLiteral("DATE"));
const QCommandLineOption kClient(QStringLiteral("client"), QStringLiteral("Only this client's timesheets."),
                                 QStringLiteral("NAME"));
const QCommandLineOption kBy(QStringLiteral("by"), QStringLiteral("client, project, day or week."),
                             QStringLiteral("GROUP"), QStringLiteral("project"));
const QCommandLineOption kBillable(QStringLiteral("billable"), QStringLiteral("Only billable timesheets."));
const QCommandLineOption kFormat(QStringLiteral("format"), QStringLiteral("text, csv or json."),
                                 QStringLiteral("FORMAT"), QStringLiteral("text"));

QString hours(qint64 minutes) {
    return timercommand::formatDuration(datetime::minutes(static_cast<double>(minutes)));
}

// The rows and the totals as a table: the group, then hours, billable hours and the amount.
// The name columns take the stored names' fields, so the text layout gives them the width of a name.
MemoryRowSource asRows(const std::vector<charts::AggregateRow>& rows, const charts::Totals& totals,
                       const QString& by) {
    // Grouping by project adds a leading client column, so rows and the total line get an extra
    // first value only in that case.
    const bool byProject = by == QLatin1String("project");
    const QString groupField = byProject                       ? QStringLiteral("PR_Name")
                               : by == QLatin1String("client") ? QStringLiteral("CL_Name")
                                                               : QStringLiteral("Group");
    QList<ListColumn> columns;
    if (byProject)
        columns << ListColumn{QStringLiteral("CL_Name"), CommandLineTexts::tr("Client"), FieldType::String};
    // Day and week groups share the "Group" field, and only their titles differ.
    const QString groupTitle = byProject                       ? CommandLineTexts::tr("Project")
                               : by == QLatin1String("client") ? CommandLineTexts::tr("Client")
                               : by == QLatin1String("week")   ? CommandLineTexts::tr("Week of")
                                                               : CommandLineTexts::tr("Day");
    // Hours and billable hours are stored as already formatted text, so only the amount column
    // keeps a currency type for the writers.
    columns << ListColumn{groupField, groupTitle, FieldType::String}
            << ListColumn{QStringLiteral("Hours"), CommandLineTexts::tr("Hours"), FieldType::String,
                          Qt::AlignRight}
            << ListColumn{QStringLiteral("Billable"), CommandLineTexts::tr("Billable hours"),
                          FieldType::String, Qt::AlignRight}
            << ListColumn{QStringLiteral("Amount"), CommandLineTexts::tr("Amount"), FieldType::Currency,
                          Qt::AlignRight};
    QList<QList<FieldValue>> values;
    // Each row is built in column order; the parent value is added only when the client column
    // exists, which keeps every row as wide as the column list.
    const auto line = [&](const QString& parent, const QString& label, qint64 total, qint64 billable,
                          Currency amount) {
        QList<FieldValue> row;
        if (byProject)
            row << FieldValue::text(parent);
        row << FieldValue::text(label) << FieldValue::text(hours(total)) << FieldValue::text(hours(billable))
            << FieldValue::currency(amount);
        values << row;
    };
    for (const charts::AggregateRow& row : rows)
        line(row.parentLabel, row.label, row.totalMinutes(), row.billableMinutes, row.billableAmount);
    // The total row goes last, with an empty client cell and "Total" in the group column.
    line(QString(), CommandLineTexts::tr("Total"), totals.totalMinutes(), totals.billableMinutes,
         totals.billableAmount);
    return MemoryRowSource(columns, values);
}

// Each group becomes one JSON object; the client name is included only in a project grouping,
// mirroring the table's extra column.
QJsonObject asJson(const charts::AggregateRow& row, bool byProject) {
    QJsonObject object;
    object.insert(QStringLiteral("key"), row.key);
    object.insert(QStringLiteral("name"), row.label);
    if (byProject)
        object.insert(QStringLiteral("client"), row.parentLabel);
    object.insert(QStringLiteral("minutes"), row.totalMinutes());
    object.insert(QStringLiteral("billableMinutes"), row.billableMinutes);
    // As text with its two decimals: a JSON number would not keep every amount exactly.
    object.insert(QStringLiteral("amount"), UserFormats::fixed().formatAmount(row.billableAmount));
    // The count of timesheets behind the group, which the table output does not show.
    object.insert(QStringLiteral("timesheets"), row.rowCount);
    return object;
}

// All options are checked before the folder is opened, so a bad command line never touches the
// data.
int report(const QCommandLineParser& parser, const QString& dataFolder) {
    // A missing --from or --to gives an empty value, which must fail to parse for the usage error
    // below to fire.
    const std::optional<QDate> from = parseDay(parser.value(kFrom));
    const std::optional<QDate> to = parseDay(parser.value(kTo));
    if (!from || !to)
        return usage(CommandLineTexts::tr("--from and --to must be dates, YYYY-MM-DD."));
    // Equal dates are allowed and report a single day.
    if (*to < *from)
        return usage(CommandLineTexts::tr("--to lies before --from."));
    const QString by = parser.value(kBy);
    if (!QStringList{QStringLiteral("client"), QStringLiteral("project"), QStringLiteral("day"),
                     QStringLiteral("week")}
             .contains(by))
        return usage(CommandLineTexts::tr("--by must be client, project, day or week."));
    const QString format = parser.value(kFormat);
    if (!QStringList{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")}.contains(format))
        return usage(CommandLineTexts::tr("The format must be text, csv or json."));
    // Reports only read, so a shared read is used rather than the lock that add takes.
    return WithFolderRead(dataFolder, [&](TdmData& data) {
        charts::ChartCriteria criteria;
        criteria.start = *from;
        criteria.end = *to;
        criteria.billableOnly = parser.isSet(kBillable);
        if (parser.isSet(kClient)) {
            // An empty key means no client has that name, and the report stops before querying
            // anything.
            criteria.clientKey = ClientKeyNamed(data, parser.value(kClient));
            if (criteria.clientKey.isEmpty()) {
                console::error(CommandLineTexts::tr("No client is named \"%1\".").arg(parser.value(kClient)));
                return exitcode::kNotFound;
            }
        }
        SQLite::Database& db = data.MainDB.db();
        const QString folder = data.MainDB.folder();
        std::vector<charts::AggregateRow> rows;
        // Day and week both go through hoursByPeriod and differ only in the period passed.
        if (by == QLatin1String("client"))
            rows = charts::hoursByClient(db, folder, criteria);
        else if (by == QLatin1String("project"))
            rows = charts::hoursByProject(db, folder, criteria);
        else
            rows = charts::hoursByPeriod(db, folder, criteria,
                                         by == QLatin1String("day") ? charts::Period::Day
                                                                    : charts::Period::Week);
        // The totals come from their own query on the same criteria rather than from summing the
        // group rows.
        const charts::Totals totals = charts::totals(db, folder, criteria);
        const bool byProject = by == QLatin1String("project");
        // The JSON branch prints and returns on its own, so the table writers run only for text
        // and csv.
        if (format == QLatin1String("json")) {
            QJsonArray groups;
            for (const charts::AggregateRow& row : rows)
                groups.append(asJson(row, byProject));
            QJsonObject total;
            total.insert(QStringLiteral("minutes"), totals.totalMinutes());
            total.insert(QStringLiteral("billableMinutes"), totals.billableMinutes);
            total.insert(QStringLiteral("amount"), UserFormats::fixed().formatAmount(totals.billableAmount));
            total.insert(QStringLiteral("timesheets"), totals.rowCount);
            QJsonObject object;
            object.insert(QStringLiteral("from"), from->toString(Qt::ISODate));
            object.insert(QStringLiteral("to"), to->toString(Qt::ISODate));
            object.insert(QStringLiteral("by"), by);
            object.insert(QStringLiteral("groups"), groups);
            object.insert(QStringLiteral("total"), total);
            console::out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
            return exitcode::kDone;
        }
        // The export's own writers: the same quoting and layout as an exported list.
        MemoryRowSource table = asRows(rows, totals, by);
        // The writer fills an in-memory buffer, and the whole report is printed to the console at
        // once afterwards.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            Utf8Sink sink(buffer);
            ExportOptions options;
            // Any format other than csv reaching this point is text, since json has already
            // returned.
            options.format = format == QLatin1String("csv") ? ExportFormat::Csv : ExportFormat::Text;
            options.title = CommandLineTexts::tr("Hours from %1 to %2")
                                .arg(from->toString(Qt::ISODate), to->toString(Qt::ISODate));
            // The header line and the export date are turned off, so the output starts with the
            // title and the table.
            options.headerLine = false;
            options.exportDate = false;
            const std::unique_ptr<TableWriter> writer =
                format == QLatin1String("csv") ? makeDelimitedWriter(sink, options, QLatin1Char(','), false)
                                               : makeAlignedTextWriter(sink, options);
            // The rows run through the writer in order, ending with the total line that asRows
            // appended.
            writeRows(table, *writer);
            sink.flush();
        }
        console::out(QString::fromUtf8(buffer.data()));
        return exitcode::kDone;
    });
}

} // namespace

// The report registers every option its handler reads.
void addReportCommand(std::vector<Command>& list) {
    list.push_back(
        {"report",
         QT_TRANSLATE_NOOP("CommandLine",
                           "Hours and billable amounts from --from to --to, grouped, with totals."),
         "",
         [](QCommandLineParser& parser) {
             parser.addOptions({kFrom, kTo, kClient, kBy, kBillable, kFormat});
         },
         report});
}
