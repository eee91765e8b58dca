#pragma once

#include "core/data/fieldvalue.h"
#include "core/import/importsource.h"
#include "core/import/importvalues.h"
#include "core/types/currency.h"
#include "core/types/datetime.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

// What the user chose in the import window.
struct ImportSettings {
    std::vector<ImportField> mapping; // one field per column of the file
    DateOrder dateOrder = DateOrder::DayFirst;
    DurationNumbers durationNumbers = DurationNumbers::Hours;
    // The client of rows that name none: a stored client's key, or else the name of a client to
    // make (matched by name first, like the clients the file names).
    QString defaultClientKey;
    QString newClientName;
    // The file's rate where a row has one; else, and always when false, the project's rate or its
    // client's default rate, as the timer takes it.
    bool useFileRate = true;
};

// The fields the settings lack before anything can be imported, by name; empty when none.
QStringList missingImportFields(const SourceTable& table, const ImportSettings& settings);

// A client or project the rows go to: a stored one (with its key) or one the import makes.
struct PlannedClient {
    QString key; // empty until made
    QString name;
    Currency defaultRate;
    bool isNew = false;
};

struct PlannedProject {
    QString key;
    QString name;
    int client = -1;
    int parent = -1; // -1: directly under its client
    int level = 1;
    Currency rate;
    bool isNew = false;
};

// One timesheet row as it will be stored.
struct PlannedTimesheet {
    int line = 0;
    int client = -1;
    int project = -1;
    TDateTime start = 0; // to the minute
    TDateTime end = 0;   // start + worked time + pause + interrupt, on the local clock
    TDateTime duration = 0;
    // Empty in the file, empty when stored.
    std::optional<TDateTime> pause, interrupt;
    Currency rate, amount;
    bool billable = false;
    QString notes;
};

struct RefusedRow {
    int line = 0;
    QString reason;
};

struct ImportPlan {
    std::vector<PlannedClient> clients;
    std::vector<PlannedProject> projects;
    std::vector<PlannedTimesheet> timesheets;
    std::vector<RefusedRow> refused; // in line order
    qint64 duplicatesInFile = 0;
    qint64 duplicatesStored = 0;
    bool cancelled = false;

    QStringList newClientNames() const;
    // A new project's path from its client: "Client / Project / Sub-project".
    QStringList newProjectNames() const;
    QString projectPath(int project) const;
    // The values of a planned row in the columns of the timesheet list's export.
    QList<FieldValue> listValues(const PlannedTimesheet& row) const;
};

// How far the work is and whether to stop; both optional.
struct ImportProgress {
    std::function<void(qint64 done)> report;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled() const { return cancel && cancel->load(); }
};

// Reads every row with the settings, matches clients and projects by name (without regard to
// case and surrounding blanks; a project's path level by level under its client), prices each
// row and leaves out the duplicates: rows of the same project, with the same start to the minute
// and the same worked time to the minute, within the file and against the rows stored. Reads the
// client, project and timesheet tables through that connection; writes nothing. Engine errors are
// thrown as HoralynError.
ImportPlan planImport(SQLite::Database& db, const SourceTable& table, const ImportSettings& settings,
                      const UserFormats& formats, const ImportProgress& progress = {});
