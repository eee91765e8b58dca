/*
 * Plans an import without writing anything: each source row becomes a timesheet to store, a
 * refusal with its reason, or a counted duplicate. Planner takes the column mapping at
 * construction, and run loads the stored names, then plans the rows in file order and sorts the
 * refusals by line. ImportNames appends new clients and projects to the plan's own lists, so every
 * index in a planned timesheet points into plan_.clients and plan_.projects. Project rates and
 * each project's stored rows are read once and cached for the rest of the run. planImport turns
 * any SQLite::Exception into a HoralynError.
 */
#include "core/import/importplan.h"

#include "core/data/businessobject.h"
#include "core/data/schema.h"
#include "core/import/importformats.h"
#include "core/import/importnames.h"
#include "core/import/localclock.h"
#include "core/types/error.h"
#include "core/types/timehelpers.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <array>
#include <cmath>

namespace {

// The texts of this file, under the catalogue context they share.
struct ImportTexts {
    // Gives ImportTexts a static tr under the "Import" context, so the file's messages share one
    // catalogue section.
    Q_DECLARE_TR_FUNCTIONS(Import)
};

// A row of a project at a start minute for a worked time in minutes: what makes two rows the same.
struct DuplicateKey {
    int project;
    qint64 startMinute;
    qint64 durationMinutes;
    bool operator==(const DuplicateKey&) const = default;
};

// Combines the same three fields that operator== compares, which QSet<DuplicateKey> needs.
size_t qHash(const DuplicateKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.project, key.startMinute, key.durationMinutes);
}

// Floors a day fraction to whole minutes. The 1e-6 nudge keeps a value that floating error puts
// just under a minute, such as 719.9999999, on minute 720 and not on 719.
qint64 minuteOf(TDateTime value) {
    return static_cast<qint64>(std::floor(value * datetime::kMinutesPerDay + 1e-6));
}

// Rounds to the nearest minute, unlike minuteOf: 0.0625 day gives 90, and 89.6 minutes also counts
// as 90.
qint64 roundedMinutes(TDateTime duration) {
    return std::llround(duration * datetime::kMinutesPerDay);
}

// Both the table and the field must exist in the schema, since each lookup result is dereferenced
// directly.
int fieldSize(const char* table, const char* field) {
    return schema::findTable(QString::fromLatin1(table))->findField(QString::fromLatin1(field))->size;
}

// Built for one import and run once: run moves plan_ out. Members are initialised in declaration
// order, so names_ comes after plan_ (it binds to plan_'s vectors) and stamps_ after settings_ and
// formats_.
class Planner {
public:
    Planner(SQLite::Database& db, const SourceTable& table, const ImportSettings& settings,
            const UserFormats& formats)
        : db_(db), table_(table), settings_(settings), formats_(formats) {
        // -1 marks a field that no column maps to, and cell() then yields an empty text.
        columnOf_.fill(-1);
        for (std::size_t column = 0; column < settings.mapping.size(); ++column) {
            const int index = static_cast<int>(column);
            // SubProject and Notes may map several columns, kept in column order. For any other
            // field mapped twice, the later column wins.
            switch (settings.mapping[column]) {
            case ImportField::SubProject:
                subProjects_.push_back(index);
                break;
            case ImportField::Notes:
                notes_.push_back(index);
                break;
            case ImportField::Ignore:
                break;
            default:
                columnOf_[static_cast<std::size_t>(settings.mapping[column])] = index;
            }
        }
    }

    // Names must be loaded before the first row so that stored clients and projects match ahead of
    // new ones. The reader's refusals go in first and the rows' after them, and the final sort
    // merges both by line.
    ImportPlan run(const ImportProgress& progress) {
        names_.load(db_);
        for (const auto& [line, reason] : table_.refused)
            plan_.refused.push_back(RefusedRow{line, reason});
        seen_.reserve(static_cast<qsizetype>(table_.rows.size()));
        qint64 done = 0;
        for (const SourceRow& row : table_.rows) {
            // Every 1024 rows (done at 1024, 2048, …), cancellation is checked and progress
            // reported. A cancelled run returns the rows planned so far, with cancelled set.
            if ((++done & 1023) == 0) {
                if (progress.cancelled()) {
                    plan_.cancelled = true;
                    return std::move(plan_);
                }
                if (progress.report)
                    progress.report(done);
            }
            if (std::optional<QString> reason = planRow(row))
                plan_.refused.push_back(RefusedRow{row.line, *reason});
        }
        // A stable sort keeps refusals of the same line in the order they were added.
        std::stable_sort(plan_.refused.begin(), plan_.refused.end(),
                         [](const RefusedRow& a, const RefusedRow& b) { return a.line < b.line; });
        return std::move(plan_);
    }

private:
    // A row shorter than the mapping, or an unmapped field, yields the static empty string. It is
    // static because a reference is returned.
    const QString& cell(const SourceRow& row, ImportField field) const {
        static const QString none;
        const int column = columnOf_[static_cast<std::size_t>(field)];
        return column < 0 || column >= row.cells.size() ? none : row.cells.at(column);
    }

    // A client to make for rows without one is made only when such a row comes.
    int defaultClient() {
        // A chosen stored key takes precedence over a new client name. A key not found gives -1,
        // and the row is then refused.
        if (!settings_.defaultClientKey.isEmpty())
            return names_.clientWithKey(settings_.defaultClientKey);
        if (!settings_.newClientName.trimmed().isEmpty())
            return names_.clientNamed(settings_.newClientName);
        return -1;
    }

    // Returns seconds. A blank cell gives nothing without flagging; an unreadable one sets the
    // flag but still returns, so all three durations are read before the row is refused.
    std::optional<qint64> duration(const SourceRow& row, ImportField field, bool& unreadable) const {
        const QString text = cell(row, field);
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<qint64> seconds = parseDurationSeconds(text, settings_.durationNumbers);
        if (!seconds)
            unreadable = true;
        return seconds;
    }

    // Why the row cannot be imported; nothing when it was planned or left out as a duplicate.
    std::optional<QString> planRow(const SourceRow& row) {
        // When the work happened.
        const std::optional<Stamp> startStamp = stamps_.read(cell(row, ImportField::Start));
        // Only a Start text that is present but unreadable refuses the row; a blank Start leaves
        // the date to the Date column.
        if (!cell(row, ImportField::Start).trimmed().isEmpty() && !startStamp)
            return ImportTexts::tr("The start \"%1\" is not a date or time.")
                .arg(cell(row, ImportField::Start).trimmed());
        // A date inside Start wins over the Date column, which fills in only when Start gave a
        // time alone. Date is still checked even when unused.
        QDate startDate = startStamp ? startStamp->date : QDate();
        if (const QString text = cell(row, ImportField::Date); !text.trimmed().isEmpty()) {
            const std::optional<Stamp> date = stamps_.read(text);
            if (!date || !date->date.isValid())
                return ImportTexts::tr("The date \"%1\" is not a date.").arg(text.trimmed());
            if (!startDate.isValid())
                startDate = date->date;
        }
        if (!startDate.isValid())
            return ImportTexts::tr("The row has no start date.");
        // A row with a date but no time starts at midnight.
        const QTime startTime = startStamp && startStamp->time.isValid() ? startStamp->time : QTime(0, 0);
        // To the minute, as the timer records a start.
        const QTime startMinute(startTime.hour(), startTime.minute());
        // Worked time below is measured from this seconds-exact start, while the stored start
        // keeps only the minute.
        const qint64 startUtc = clock_.toUtc(startDate, startTime);

        bool unreadable = false;
        const std::optional<qint64> pause = duration(row, ImportField::Pause, unreadable);
        const std::optional<qint64> interrupt = duration(row, ImportField::Interrupt, unreadable);
        std::optional<qint64> worked = duration(row, ImportField::Duration, unreadable);
        if (unreadable)
            return ImportTexts::tr("A duration is not a length of time (h:mm:ss, hours or minutes).");

        std::optional<qint64> endUtc;
        if (const QString text = cell(row, ImportField::End); !text.trimmed().isEmpty()) {
            const std::optional<Stamp> stamp = stamps_.read(text);
            if (!stamp || !stamp->time.isValid())
                return ImportTexts::tr("The end \"%1\" is not a date and time.").arg(text.trimmed());
            // The end's date comes from the End text itself, else from EndDate, else from the
            // start's date.
            QDate endDate = stamp->date;
            if (!endDate.isValid()) {
                if (const QString dateText = cell(row, ImportField::EndDate); !dateText.trimmed().isEmpty()) {
                    const std::optional<Stamp> date = stamps_.read(dateText);
                    if (!date || !date->date.isValid())
                        return ImportTexts::tr("The end date \"%1\" is not a date.").arg(dateText.trimmed());
                    endDate = date->date;
                } else {
                    // A time alone before the start's is on the next day: work across midnight.
                    endDate = stamp->time < startTime ? startDate.addDays(1) : startDate;
                }
            }
            endUtc = clock_.toUtc(endDate, stamp->time);
            // An end equal to the start is allowed. When a duration is given, the end is only
            // checked and does not change the worked time.
            if (*endUtc < startUtc)
                return ImportTexts::tr("The end lies before the start.");
        }
        if (!worked) {
            if (!endUtc)
                return ImportTexts::tr("The row has neither an end nor a duration.");
            // Elapsed on the local clock, so an hour skipped or repeated by daylight saving counts.
            worked = *endUtc - startUtc - pause.value_or(0) - interrupt.value_or(0);
            if (*worked < 0)
                return ImportTexts::tr("The pause is longer than the time between start and end.");
        }

        // Who the work was for.
        QString clientName = cell(row, ImportField::Client).trimmed();
        int client = -1;
        if (!clientName.isEmpty()) {
            // The length is counted in QString characters against the schema's field size.
            if (clientName.size() > clientNameSize_)
                return ImportTexts::tr("The client name is longer than %1 characters.").arg(clientNameSize_);
            // This can add a new client to the plan even if a later check refuses the row.
            client = names_.clientNamed(clientName);
        } else {
            client = defaultClient();
        }
        if (client < 0)
            return ImportTexts::tr("The row names no client, and no client was chosen for such rows.");
        // The path is the Project cell followed by each SubProject cell in column order. Blank
        // levels are skipped, so deeper names move up a level.
        QStringList path;
        if (const QString name = cell(row, ImportField::Project).trimmed(); !name.isEmpty())
            path << name;
        for (const int column : subProjects_)
            if (column < row.cells.size() && !row.cells.at(column).trimmed().isEmpty())
                path << row.cells.at(column).trimmed();
        if (path.isEmpty())
            return ImportTexts::tr("The row names no project.");
        for (const QString& name : path)
            if (name.size() > projectNameSize_)
                return ImportTexts::tr("The project name \"%1\" is longer than %2 characters.")
                    .arg(name)
                    .arg(projectNameSize_);

        // The price.
        std::optional<Currency> fileRate;
        // With useFileRate off, the Rate column is not even read, so an unreadable rate cannot
        // refuse the row.
        if (settings_.useFileRate)
            if (const QString text = cell(row, ImportField::Rate); !text.trimmed().isEmpty()) {
                fileRate = parseMoney(text);
                if (!fileRate)
                    return ImportTexts::tr("The rate \"%1\" is not an amount.").arg(text.trimmed());
            }
        std::optional<bool> billable;
        if (const QString text = cell(row, ImportField::Billable); !text.trimmed().isEmpty()) {
            billable = parseFlag(text);
            if (!billable && text.trimmed() != yesWord_ && text.trimmed() != noWord_)
                return ImportTexts::tr("The billable flag \"%1\" is neither yes nor no.").arg(text.trimmed());
            if (!billable)
                billable = text.trimmed() == yesWord_;
        }

        // Each level is looked up under the one before it. anyDepth is passed only when the path
        // has a single name.
        int project = -1;
        for (qsizetype level = 0; level < path.size(); ++level)
            project = names_.projectUnder(client, project, path.at(level), path.size() == 1);
        // The row takes its client from the matched project's entry, so the two indexes in the
        // sheet agree.
        client = plan_.projects[static_cast<std::size_t>(project)].client;

        PlannedTimesheet sheet;
        sheet.line = row.line;
        sheet.client = client;
        sheet.project = project;
        // Durations are held in seconds and stored as day fractions: 28800 s / 86400 = 0.3333 day.
        sheet.start = datetime::fromDateTime(startDate, startMinute);
        sheet.duration = static_cast<double>(*worked) / 86400.0;
        if (pause)
            sheet.pause = static_cast<double>(*pause) / 86400.0;
        if (interrupt)
            sheet.interrupt = static_cast<double>(*interrupt) / 86400.0;
        // The end is computed from the minute start and not the seconds start, so it matches
        // sheet.start. Adding elapsed seconds in UTC and converting back keeps an hour added or
        // removed by daylight saving.
        const auto [endDate, endTime] = clock_.toLocal(clock_.toUtc(startDate, startMinute) + *worked +
                                                       pause.value_or(0) + interrupt.value_or(0));
        sheet.end = datetime::fromDateTime(endDate, endTime);
        sheet.rate = fileRate ? *fileRate : rateOf(project);
        // A row without a billable cell is billable exactly when its rate is not zero.
        sheet.billable = billable.value_or(!sheet.rate.isZero());
        sheet.amount = AmountForDuration(sheet.duration, sheet.rate);
        QStringList notes;
        // Blank note cells are skipped. The others are kept untrimmed.
        for (const int column : notes_)
            if (column < row.cells.size() && !row.cells.at(column).trimmed().isEmpty())
                notes << row.cells.at(column);
        // Each cell as written (our own export round-trips), several cells as lines of their own.
        sheet.notes = notes.join(QStringLiteral("\r\n"));

        // A row's key enters seen_ even when it matches a stored row. If two equal rows in the
        // file both match a stored row, the first counts as a stored duplicate and the second as
        // an in-file duplicate.
        const DuplicateKey key{project, minuteOf(sheet.start), roundedMinutes(sheet.duration)};
        if (seen_.contains(key)) {
            ++plan_.duplicatesInFile;
            return std::nullopt;
        }
        seen_.insert(key);
        if (storedKeys(project).contains(key)) {
            ++plan_.duplicatesStored;
            return std::nullopt;
        }
        plan_.timesheets.push_back(std::move(sheet));
        return std::nullopt;
    }

    // The rate the timer would take: the project's own, else its client's default; worked out
    // once per project.
    Currency rateOf(int project) {
        // Builds throwaway objects that carry only the two rate fields, so ProjectRate chooses
        // between them exactly as for stored objects.
        if (const auto found = rates_.constFind(project); found != rates_.cend())
            return *found;
        const PlannedProject& planned = plan_.projects[static_cast<std::size_t>(project)];
        TProject object;
        object.PR_Rate->Value = FieldValue::currency(planned.rate);
        TClient client;
        client.CL_DefaultRate->Value =
            FieldValue::currency(plan_.clients[static_cast<std::size_t>(planned.client)].defaultRate);
        return *rates_.insert(project, ProjectRate(object, client));
    }

    // The rows stored for a project, read once, on the link index.
    const QSet<DuplicateKey>& storedKeys(int project) {
        if (const auto found = stored_.constFind(project); found != stored_.cend())
            return *found;
        // Inserting the empty set first means a new project, or a second call, returns the cached
        // set with no query.
        QSet<DuplicateKey>& keys = stored_[project];
        const PlannedProject& planned = plan_.projects[static_cast<std::size_t>(project)];
        if (planned.isNew)
            return keys;
        // The statement is prepared once, then reset and rebound for each stored project.
        if (!storedQuery_)
            storedQuery_ = std::make_unique<SQLite::Statement>(
                db_, "SELECT TS_StartDate, TS_StartTime, TS_TotalDuration FROM TIMESHEET WHERE TS_CL = ? AND "
                     "TS_PR = ?");
        SQLite::Statement& query = *storedQuery_;
        query.reset();
        query.bind(1, plan_.clients[static_cast<std::size_t>(planned.client)].key.toStdString());
        query.bind(2, planned.key.toStdString());
        while (query.executeStep()) {
            // Stored rows keep the date and the time of day in separate columns; their sum is the
            // start.
            const TDateTime start = FieldValue::fromColumn(query.getColumn(0), FieldType::Date).asDateTime() +
                                    FieldValue::fromColumn(query.getColumn(1), FieldType::Time).asDateTime();
            const TDateTime worked =
                FieldValue::fromColumn(query.getColumn(2), FieldType::DateTime).asDateTime();
            // These keys use the same minuteOf and roundedMinutes as the planned rows, so stored
            // rows and file rows compare minute for minute.
            keys.insert(DuplicateKey{project, minuteOf(start), roundedMinutes(worked)});
        }
        return keys;
    }

    SQLite::Database& db_;
    const SourceTable& table_;
    const ImportSettings& settings_;
    const UserFormats& formats_;
    ImportPlan plan_;
    // Notes is the last ImportField, so every field has a slot in this array.
    std::array<int, static_cast<std::size_t>(ImportField::Notes) + 1> columnOf_; // by field, -1: unmapped
    std::vector<int> subProjects_, notes_;
    ImportNames names_{plan_.clients, plan_.projects};
    StampReader stamps_{settings_.dateOrder, formats_};
    QSet<DuplicateKey> seen_;
    LocalClock clock_;
    QHash<int, Currency> rates_;
    QHash<int, QSet<DuplicateKey>> stored_;
    std::unique_ptr<SQLite::Statement> storedQuery_;
    // The schema sizes are read once, when the Planner is built.
    const int clientNameSize_ = fieldSize("CLIENT", "CL_Name");
    const int projectNameSize_ = fieldSize("PROJECT", "PR_Name");
    // Our own export writes its flags in the program's language.
    const QString yesWord_ = QCoreApplication::translate("Export", "True");
    const QString noWord_ = QCoreApplication::translate("Export", "False");
};

} // namespace

// Checks the mapping only: a Project column, a Start or Date column, and an End or Duration column
// are required. A Client column is required only when no default client key and no new client name
// are set. The table is not used.
QStringList missingImportFields(const SourceTable& table, const ImportSettings& settings) {
    const auto has = [&settings](ImportField field) {
        return std::find(settings.mapping.cbegin(), settings.mapping.cend(), field) !=
               settings.mapping.cend();
    };
    QStringList missing;
    if (!has(ImportField::Project))
        missing << importFieldName(ImportField::Project);
    if (!has(ImportField::Start) && !has(ImportField::Date))
        missing << importFieldName(ImportField::Start);
    if (!has(ImportField::End) && !has(ImportField::Duration))
        missing << ImportTexts::tr("%1 or %2")
                       .arg(importFieldName(ImportField::End), importFieldName(ImportField::Duration));
    if (!has(ImportField::Client) && settings.defaultClientKey.isEmpty() &&
        settings.newClientName.trimmed().isEmpty())
        missing << importFieldName(ImportField::Client);
    Q_UNUSED(table);
    return missing;
}

// Only SQLite errors are converted here. They arise while reading names, project rows or stored
// timesheets.
ImportPlan planImport(SQLite::Database& db, const SourceTable& table, const ImportSettings& settings,
                      const UserFormats& formats, const ImportProgress& progress) {
    try {
        Planner planner(db, table, settings, formats);
        return planner.run(progress);
    } catch (const SQLite::Exception& error) {
        throw HoralynError(ImportTexts::tr("Reading the clients, projects and timesheets failed: %1")
                               .arg(QString::fromUtf8(error.what())));
    }
}
