/*
 * Holds the fixed table of the five list reports and looks entries up in it. listReportFor matches
 * a record-kind word without regard to case, and allReportTemplates lists the five list templates
 * followed by the custom timesheet and notes templates.
 */
#include "reportcatalog.h"

#include <QStringList>
#include <array>

namespace {

// Each entry gives the record kind, the template base name, a title marked for translation and
// three field names; the Client entry leaves its second field name empty.
constexpr std::array<ListReport, 5> kListReports{{
    {"Client", "listclientsreportform", QT_TRANSLATE_NOOP("Reports", "List Clients Report"), "CL_Name", "",
     "CL_Notes"},
    {"Project", "listprojectsreportform", QT_TRANSLATE_NOOP("Reports", "List Projects Report"), "CL_Name",
     "PR_Name", "PR_Notes"},
    {"Timesheet", "listtimesheetsreportform", QT_TRANSLATE_NOOP("Reports", "List Timesheets Report"),
     "CL_Name", "PR_Name", "TS_Notes"},
    {"Account", "listglreportform", QT_TRANSLATE_NOOP("Reports", "List Debit/Credit Report"), "CL_Name",
     "PR_Name", "GL_Notes"},
    {"Vehicle", "listvehiclesreportform", QT_TRANSLATE_NOOP("Reports", "List Vehicles Report"), "CL_Name",
     "PR_Name", "VE_Notes"},
}};

} // namespace

const ListReport* listReportFor(const QString& recordKind) {
    for (const ListReport& report : kListReports)
        if (recordKind.compare(QLatin1String(report.recordKind), Qt::CaseInsensitive) == 0)
            return &report;
    return nullptr;
}

QStringList allReportTemplates() {
    QStringList names;
    for (const ListReport& report : kListReports)
        names << QString::fromLatin1(report.templateName);
    names << QString::fromLatin1(kCustomTimesheetTemplate) << QString::fromLatin1(kNotesTemplate);
    return names;
}
