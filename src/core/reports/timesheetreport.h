#pragma once

#include "core/reports/reportinput.h"
#include "core/types/datetime.h"
#include "core/types/userformats.h"

#include <QString>
#include <optional>

class TdmData;

// What the custom timesheet report covers: a client's projects (or only the chosen project), the
// timesheets started from startDate to endDate (both days included) that are billable or not.
struct CustomTimesheetChoice {
    QString clientKey;
    QString projectKey; // empty: every project of the client
    TDateTime startDate = 0;
    TDateTime endDate = 0; // may hold a time of day; the whole day counts
    bool billable = true;
};

// Re-opens the data module's report queries with the choice and reads them: "ProjectDataset" with
// one row per project (by project name; a project without matching timesheets too), each holding
// its "TimesheetDataset" in start order and the group totals GroupDuration, GroupAmount and
// GroupCount. Variables: "StartDate" and "EndDate" in the short date format, BillingText, the grand
// totals TotalDuration, TotalAmount and TimesheetCount, and the client's CL_Name.
ReportInput customTimesheetReportInput(TdmData& data, const CustomTimesheetChoice& choice,
                                       const UserFormats& formats);

// The check of the report's beginning start date against now and the end date: the message of
// the first rule broken, nothing when the date is accepted.
std::optional<QString> checkReportStartDate(std::optional<TDateTime> startDate,
                                            std::optional<TDateTime> endDate, TDateTime now);
// The check of the client box: its message when the box is empty.
std::optional<QString> checkReportClient(const QString& clientName);
