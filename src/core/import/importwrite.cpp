#include "core/import/importwrite.h"

#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/data/transaction.h"
#include "core/editors/editedkinds.h"
#include "core/types/error.h"
#include "core/types/guid.h"

#include <QCoreApplication>
#include <SQLiteCpp/Statement.h>

namespace {

// Thrown inside the transaction to undo it.
struct Cancelled {};

QString makeClient(TdmData& data, const PlannedClient& planned, TDateTime now) {
    EditedClient client(data);
    client.Add(now);
    client.setValue(QStringLiteral("CL_Name"), FieldValue::text(planned.name));
    // The contact is required; the file names none, so the client's own name stands in for it.
    client.setValue(QStringLiteral("CL_Contact"), FieldValue::text(planned.name));
    client.Write();
    return client.key();
}

QString makeProject(TdmData& data, const ImportPlan& plan, const PlannedProject& planned, TDateTime now) {
    EditedProject project(data);
    project.Add(now);
    const PlannedClient& client = plan.clients[static_cast<std::size_t>(planned.client)];
    if (planned.parent < 0) {
        TClient owner;
        owner.KeyValue = client.key;
        owner.CL_Name->Value = FieldValue::text(client.name);
        project.PickClient(owner);
    } else {
        const PlannedProject& parentPlan = plan.projects[static_cast<std::size_t>(planned.parent)];
        TProject parent;
        parent.KeyValue = parentPlan.key;
        parent.PR_CL->Value = FieldValue::text(client.key);
        parent.PR_Name->Value = FieldValue::text(parentPlan.name);
        parent.PR_LevelNo->Value = FieldValue::integer(parentPlan.level);
        parent.CL_Name->Value = FieldValue::text(client.name);
        if (const std::optional<QString> refused = project.PickParent(parent))
            throw HoralynError(*refused);
    }
    project.setValue(QStringLiteral("PR_Name"), FieldValue::text(planned.name));
    project.Write();
    return project.key();
}

} // namespace

bool writeImport(TdmData& data, ImportPlan& plan, TDateTime now, const ImportProgress& progress) {
    const TableDef& table = *schema::findTable(QStringLiteral("Timesheet"));
    const auto field = [&table](const char* name) { return *table.findField(QString::fromLatin1(name)); };
    std::vector<QString> clientKeys, projectKeys;
    for (const PlannedClient& client : plan.clients)
        clientKeys.push_back(client.key);
    for (const PlannedProject& project : plan.projects)
        projectKeys.push_back(project.key);
    try {
        WriteTransaction transaction(data.MainDB);
        for (std::size_t i = 0; i < plan.clients.size(); ++i)
            if (plan.clients[i].isNew)
                plan.clients[i].key = makeClient(data, plan.clients[i], now);
        for (std::size_t i = 0; i < plan.projects.size(); ++i)
            if (plan.projects[i].isNew)
                plan.projects[i].key = makeProject(data, plan, plan.projects[i], now);

        SQLite::Statement insert(data.MainDB.db(), schema::insertSql(table).toStdString());
        const FieldDef fields[] = {field("TS_PK"),          field("TS_StartDate"),
                                   field("TS_StartTime"),   field("TS_EndDate"),
                                   field("TS_EndTime"),     field("TS_TotalDuration"),
                                   field("TS_TotalPause"),  field("TS_TotalInterrupt"),
                                   field("TS_Rate"),        field("TS_Billable"),
                                   field("TS_TotalAmount"), field("TS_Notes"),
                                   field("TS_CL"),          field("TS_PR"),
                                   field("TS_IN")};
        qint64 done = 0;
        for (const PlannedTimesheet& row : plan.timesheets) {
            if ((++done & 1023) == 0) {
                if (progress.cancelled())
                    throw Cancelled{};
                if (progress.report)
                    progress.report(done);
            }
            const auto duration = [](const std::optional<TDateTime>& value) {
                return value ? FieldValue::dateTime(*value) : FieldValue::null();
            };
            const FieldValue values[] = {
                FieldValue::text(NewGuidKey()),
                FieldValue::dateTime(datetime::dateOf(row.start)),
                FieldValue::dateTime(datetime::timeOf(row.start)),
                FieldValue::dateTime(datetime::dateOf(row.end)),
                FieldValue::dateTime(datetime::timeOf(row.end)),
                FieldValue::dateTime(row.duration),
                duration(row.pause),
                duration(row.interrupt),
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
            insert.reset();
        }
        if (progress.cancelled())
            throw Cancelled{};
        transaction.commit();
        if (progress.report)
            progress.report(done);
        return true;
    } catch (...) {
        // Undone: the plan's new entries have no stored row and no key.
        for (std::size_t i = 0; i < plan.clients.size(); ++i)
            plan.clients[i].key = clientKeys[i];
        for (std::size_t i = 0; i < plan.projects.size(); ++i)
            plan.projects[i].key = projectKeys[i];
        try {
            throw;
        } catch (const Cancelled&) {
            return false;
        } catch (const SQLite::Exception& error) {
            throw HoralynError(QCoreApplication::translate("Import", "Writing the timesheets failed: %1")
                                   .arg(QString::fromUtf8(error.what())));
        }
    }
}
