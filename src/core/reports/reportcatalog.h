#pragma once

#include "core/lists/listpages.h"

#include <QString>
#include <QStringList>

// The reports of the program besides the five list reports, which the list pages name
// (core/lists/listpages.h): each one's template (base name in the reports folder) and title.

inline constexpr const char* kCustomTimesheetTemplate = "customlisttimesheetsreportform";
inline constexpr const char* kCustomTimesheetTitle = QT_TRANSLATE_NOOP("Reports", "Custom Timesheet Report");
inline constexpr const char* kNotesTemplate = "notesreportform";
inline constexpr const char* kNotesTitle = QT_TRANSLATE_NOOP("Reports", "View Notes Report");

// Dataset names the templates use.
inline constexpr const char* kListDataset = "ReporterDataset";
inline constexpr const char* kProjectDataset = "ProjectDataset";
inline constexpr const char* kTimesheetDataset = "TimesheetDataset";
inline constexpr const char* kNotesDataset = "NotesDataset";

// The report of a list page by its record-kind word, compared without regard to case; nullptr if none.
const ListReport* listReportFor(const QString& recordKind);
// The base names of all seven templates.
QStringList allReportTemplates();
