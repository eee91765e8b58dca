#pragma once

#include <QString>

// The reports of the program: each one's template (base name in the reports folder) and title.

inline constexpr const char* kCustomTimesheetTemplate = "customlisttimesheetsreportform";
inline constexpr const char* kCustomTimesheetTitle = QT_TRANSLATE_NOOP("Reports", "Custom Timesheet Report");
inline constexpr const char* kNotesTemplate = "notesreportform";
inline constexpr const char* kNotesTitle = QT_TRANSLATE_NOOP("Reports", "View Notes Report");

// Dataset names the templates use.
inline constexpr const char* kListDataset = "ReporterDataset";
inline constexpr const char* kProjectDataset = "ProjectDataset";
inline constexpr const char* kTimesheetDataset = "TimesheetDataset";
inline constexpr const char* kNotesDataset = "NotesDataset";

// What a list page prints and which of its row's fields View Notes shows.
struct ListReport {
    const char* recordKind;   // "Client", the page's table
    const char* templateName; // "listclientsreportform"
    const char* title;        // "List Clients Report"
    const char* notesClientField;
    const char* notesProjectField; // empty on the client page
    const char* notesField;
};

// The list report of a page by its record-kind word, compared without regard to case; nullptr if none.
const ListReport* listReportFor(const QString& recordKind);
// The base names of all seven templates.
QStringList allReportTemplates();
