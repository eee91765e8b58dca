#pragma once

#include "core/data/attributes.h"
#include "core/data/database.h"
#include "core/data/query.h"
#include "core/data/worktable.h"

#include <QString>

// The process-wide holder of the database connection and of the queries several parts share.
class TdmData {
public:
    TdmData();
    ~TdmData();
    TdmData(const TdmData&) = delete;
    TdmData& operator=(const TdmData&) = delete;

    // Connects MainDB to the data folder and creates the missing tables: all of them, or only
    // those named in `only` (a command that needs a few need not open the rest). Errors are
    // thrown; the steps after a failing one are skipped.
    void DataModuleCreate(const QString& dataFolder, const TableSelection& only = {});
    // For each table file missing from the folder (of those selected), in the fixed order, creates
    // it. A failure stops the walk: the tables after it are not examined.
    void CreateMissingTables(const QString& folder, const TableSelection& only = {});

    QString GetClientName(const QString& clientKey);
    QString GetProjectName(const QString& projectKey);

    // Re-opens ProjectData (the client's projects, or only the given one) and its detail
    // TimesheetData (each project's timesheets started within the dates, with the billable flag).
    void OpenTimesheetReport(const QString& clientKey, const QString& projectKey, TDateTime startDate,
                             TDateTime endDate, bool billable);

    // Fills the attributes whose names equal the row's column names from the row with that key.
    void LoadRecordByKey(const QString& tableName, const QString& keyField, const QString& keyValue,
                         TAttributeList& attributes);
    // Appends one row built from the attributes whose names equal the table's field names.
    void AppendRecord(const QString& tableName, const TAttributeList& attributes);

    TDatabase MainDB;
    TWorkTable WorkTable;
    TQuery ProjectData;
    TQuery TimesheetData;

private:
    // The table of that record-kind or SQL name; HoralynError when there is none.
    static const TableDef& tableNamed(const QString& tableName);
    QString lookupName(const char* table, const char* keyField, const char* nameField, const QString& key);
};
