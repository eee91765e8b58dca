// What a plan shows before it is written: its new clients and projects by name, and its rows as
// the preview lists them.
#include "core/import/importplan.h"

#include "core/types/datetime.h"

#include <QStringList>

// Lists new clients in the plan's list order, which puts stored clients first and new ones in the
// order they were added.
QStringList ImportPlan::newClientNames() const {
    QStringList names;
    for (const PlannedClient& client : clients)
        if (client.isNew)
            names << client.name;
    return names;
}

// Follows parent links up to a project whose parent is -1, placing each name in front, then places
// the client's name first, e.g. "Client / Web / Design". The project must be a valid index.
QString ImportPlan::projectPath(int project) const {
    QStringList path;
    int at = project;
    while (at >= 0) {
        path.prepend(projects[static_cast<std::size_t>(at)].name);
        at = projects[static_cast<std::size_t>(at)].parent;
    }
    path.prepend(clients[static_cast<std::size_t>(projects[static_cast<std::size_t>(project)].client)].name);
    return path.join(QStringLiteral(" / "));
}

QStringList ImportPlan::newProjectNames() const {
    QStringList names;
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (projects[i].isNew)
            names << projectPath(static_cast<int>(i));
    return names;
}

// Returns thirteen values in the export's column order, with start and end each split into a date
// and a time of day. A missing pause or interrupt, and empty notes, give null values.
QList<FieldValue> ImportPlan::listValues(const PlannedTimesheet& row) const {
    const auto dateTime = [](TDateTime value) { return FieldValue::dateTime(value); };
    const auto orNull = [](std::optional<TDateTime> value) {
        return value ? FieldValue::dateTime(*value) : FieldValue::null();
    };
    return {FieldValue::text(clients[static_cast<std::size_t>(row.client)].name),
            FieldValue::text(projects[static_cast<std::size_t>(row.project)].name),
            dateTime(datetime::dateOf(row.start)),
            dateTime(datetime::timeOf(row.start)),
            dateTime(datetime::dateOf(row.end)),
            dateTime(datetime::timeOf(row.end)),
            dateTime(row.duration),
            orNull(row.pause),
            orNull(row.interrupt),
            FieldValue::currency(row.rate),
            FieldValue::boolean(row.billable),
            FieldValue::currency(row.amount),
            row.notes.isEmpty() ? FieldValue::null() : FieldValue::text(row.notes)};
}
