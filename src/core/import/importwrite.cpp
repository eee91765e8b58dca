/*
 * Writes an import plan through a private SQLite connection that attaches the program's table
 * files under their schema names. writeImport saves the plan's client and project keys, then
 * inside one transaction creates the new clients, then the new projects, then every timesheet row.
 * A project reads its client's and parent's keys from the plan, so those must already be written.
 * Any exception rolls the transaction back and restores the saved keys. A cancel returns false, an
 * SQLite error becomes a HoralynError, and any other exception passes on unchanged.
 */
#include "core/import/importwrite.h"

#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/data/sqltext.h"
#include "core/editors/editedkinds.h"
#include "core/types/error.h"
#include "core/types/guid.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

// Thrown inside the transaction to undo it.
struct Cancelled {};

// A connection of the import's own to the table files the program has attached, under the same
// schema names: the write may run on a worker thread, which the program's connection refuses, and
// its transaction holds only what the import writes.
std::unique_ptr<SQLite::Database> openWriter(const TDatabase& database) {
    // The main database is an empty in-memory one that only hosts the attachments. OPEN_URI lets
    // ATTACH take the file: URIs built below. OPEN_NOMUTEX drops SQLite's per-connection lock, so
    // this connection must stay on one thread at a time.
    auto writer = std::make_unique<SQLite::Database>(
        ":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX);
    // While another connection, such as the program's own, holds a lock on a file, statements wait
    // up to 5000 ms before failing as busy.
    writer->setBusyTimeout(5000);
    for (const TableDef& table : schema::tables()) {
        // Tables the program has not attached get no schema name here, so an insert into one of
        // them fails.
        if (!database.isAttached(table))
            continue;
        const QString path = datafiles::resolve(database.folder(), table.qfileName());
        try {
            // A schema name cannot be a bound parameter, so it is quoted into the statement text,
            // while the path is bound.
            SQLite::Statement attach(*writer, QStringLiteral("ATTACH DATABASE ? AS %1")
                                                  .arg(sql::quotedIdentifier(table.qschemaName()))
                                                  .toStdString());
            // The local path becomes an encoded file URI so that spaces and other special
            // characters survive. mode=rw opens an existing file for writing without creating it,
            // so a missing file fails instead of turning up empty.
            attach.bind(1,
                        (QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"))
                            .toStdString());
            attach.exec();
            // The log mode stays with the file; how surely a commit reaches the disk is the connection's.
            writer->exec(QStringLiteral("PRAGMA %1.synchronous = FULL")
                             .arg(sql::quotedIdentifier(table.qschemaName()))
                             .toStdString());
        } catch (const std::exception& error) {
            // Names the file in the platform's path form, ahead of the engine's message.
            throw HoralynError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                            QString::fromUtf8(error.what())));
        }
    }
    return writer;
}

// Prepares a fresh insert for each record and binds each field to its value.
void post(SQLite::Database& db, const TableDef& table,
          const std::vector<std::pair<FieldDef, FieldValue>>& row) {
    SQLite::Statement insert(db, schema::insertSql(table).toStdString());
    for (const auto& [field, value] : row)
        value.bindTo(insert, field);
    insert.exec();
}

// The editors' new record, as a user would fill it in, posted on the import's connection.
QString makeClient(SQLite::Database& db, TdmData& data, const PlannedClient& planned, TDateTime now) {
    // The editor only shapes the row. post stores it on this connection, not through the data
    // module's connection.
    EditedClient client(data);
    client.Add(now);
    client.setValue(QStringLiteral("CL_Name"), FieldValue::text(planned.name));
    // The contact is required; the file names none, so the client's own name stands in for it.
    client.setValue(QStringLiteral("CL_Contact"), FieldValue::text(planned.name));
    post(db, client.table(), client.RowToWrite());
    // The new record's key is returned and stored in the plan, where projects and timesheets read
    // it.
    return client.key();
}

QString makeProject(SQLite::Database& db, TdmData& data, const ImportPlan& plan,
                    const PlannedProject& planned, TDateTime now) {
    EditedProject project(data);
    project.Add(now);
    // planned.client is an index into plan.clients and must be in range.
    const PlannedClient& client = plan.clients[static_cast<std::size_t>(planned.client)];
    // A negative parent index makes a top-level project directly under the client.
    if (planned.parent < 0) {
        TClient owner;
        owner.KeyValue = client.key;
        owner.CL_Name->Value = FieldValue::text(client.name);
        project.PickClient(owner);
    } else {
        // The parent record is built from the plan, so a new parent's key is the written one only
        // if it comes earlier in plan.projects.
        const PlannedProject& parentPlan = plan.projects[static_cast<std::size_t>(planned.parent)];
        TProject parent;
        parent.KeyValue = parentPlan.key;
        parent.PR_CL->Value = FieldValue::text(client.key);
        parent.PR_Name->Value = FieldValue::text(parentPlan.name);
        parent.PR_LevelNo->Value = FieldValue::integer(parentPlan.level);
        parent.CL_Name->Value = FieldValue::text(client.name);
        // A refusal is thrown as HoralynError; writeImport's catch rolls back, restores the keys
        // and lets it through.
        if (const std::optional<QString> refused = project.PickParent(parent))
            throw HoralynError(*refused);
    }
    project.setValue(QStringLiteral("PR_Name"), FieldValue::text(planned.name));
    post(db, project.table(), project.RowToWrite());
    return project.key();
}

void writeTimesheets(SQLite::Database& db, const ImportPlan& plan, const ImportProgress& progress) {
    const TableDef& table = *schema::findTable(QStringLiteral("Timesheet"));
    // Dereferences the lookup, so every name listed below must exist in the Timesheet table.
    const auto field = [&table](const char* name) { return *table.findField(QString::fromLatin1(name)); };
    // The order of fields must match the order of values built for each row, index by index.
    const FieldDef fields[] = {field("TS_PK"),          field("TS_StartDate"),
                               field("TS_StartTime"),   field("TS_EndDate"),
                               field("TS_EndTime"),     field("TS_TotalDuration"),
                               field("TS_TotalPause"),  field("TS_TotalInterrupt"),
                               field("TS_Rate"),        field("TS_Billable"),
                               field("TS_TotalAmount"), field("TS_Notes"),
                               field("TS_CL"),          field("TS_PR"),
                               field("TS_IN")};
    // A missing pause or interrupt is stored as NULL.
    const auto optional = [](const std::optional<TDateTime>& value) {
        return value ? FieldValue::dateTime(*value) : FieldValue::null();
    };
    // One statement is prepared once and rerun for every row. All 15 values are rebound each time,
    // so no value carries over.
    SQLite::Statement insert(db, schema::insertSql(table).toStdString());
    qint64 done = 0;
    for (const PlannedTimesheet& row : plan.timesheets) {
        // Only every 1024th row checks for a cancel and reports, e.g. at done = 1024 and 2048. A
        // file of 1000 rows reports only the total, which writeImport sends after the commit.
        if ((++done & 1023) == 0) {
            if (progress.cancelled())
                throw Cancelled{};
            if (progress.report)
                progress.report(done);
        }
        // Start and end are each split into a date field and a time field. Empty notes become
        // NULL, and TS_IN is always NULL.
        const FieldValue values[] = {
            FieldValue::text(NewGuidKey()),
            FieldValue::dateTime(datetime::dateOf(row.start)),
            FieldValue::dateTime(datetime::timeOf(row.start)),
            FieldValue::dateTime(datetime::dateOf(row.end)),
            FieldValue::dateTime(datetime::timeOf(row.end)),
            FieldValue::dateTime(row.duration),
            optional(row.pause),
            optional(row.interrupt),
            FieldValue::currency(row.rate),
            FieldValue::boolean(row.billable),
            FieldValue::currency(row.amount),
            row.notes.isEmpty() ? FieldValue::null() : FieldValue::text(row.notes),
            FieldValue::text(plan.clients[static_cast<std::size_t>(row.client)].key),
            FieldValue::text(plan.projects[static_cast<std::size_t>(row.project)].key),
            FieldValue::null()};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            values[i].bindTo(insert, fields[i]);
        insert.exec();
        // Reset lets the statement run again for the next row.
        insert.reset();
    }
}

} // namespace

bool writeImport(TdmData& data, ImportPlan& plan, TDateTime now, const ImportProgress& progress) {
    // Saved before any new key is assigned, so a failed write can put back each entry's key as it
    // was.
    std::vector<QString> clientKeys, projectKeys;
    for (const PlannedClient& client : plan.clients)
        clientKeys.push_back(client.key);
    for (const PlannedProject& project : plan.projects)
        projectKeys.push_back(project.key);
    try {
        const std::unique_ptr<SQLite::Database> db = openWriter(data.MainDB);
        // An uncommitted transaction is rolled back when it is destroyed, which happens when the
        // try block is left by any exception.
        SQLite::Transaction transaction(*db);
        for (PlannedClient& client : plan.clients)
            if (client.isNew)
                client.key = makeClient(*db, data, client, now);
        for (PlannedProject& project : plan.projects)
            if (project.isNew)
                project.key = makeProject(*db, data, plan, project, now);
        writeTimesheets(*db, plan, progress);
        // Catches a cancel made after the last checkpoint at a multiple of 1024 rows.
        if (progress.cancelled())
            throw Cancelled{};
        transaction.commit();
        // The final report gives the full row count, which the 1024-step reports inside
        // writeTimesheets may never reach.
        if (progress.report)
            progress.report(static_cast<qint64>(plan.timesheets.size()));
        return true;
    } catch (...) {
        // Undone: the plan's new entries have no stored row and no key.
        for (std::size_t i = 0; i < plan.clients.size(); ++i)
            plan.clients[i].key = clientKeys[i];
        for (std::size_t i = 0; i < plan.projects.size(); ++i)
            plan.projects[i].key = projectKeys[i];
        try {
            // Rethrows to sort the exception by type; kinds not listed below leave this function
            // as they were.
            throw;
        } catch (const Cancelled&) {
            return false;
        } catch (const SQLite::Exception& error) {
            throw HoralynError(QCoreApplication::translate("Import", "Writing the timesheets failed: %1")
                                   .arg(QString::fromUtf8(error.what())));
        }
    }
}
