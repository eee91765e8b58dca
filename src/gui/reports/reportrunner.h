#pragma once

#include "core/lists/rowsource.h"
#include "core/reports/reportinput.h"

#include <QString>
#include <memory>

class QTextDocument;
class QWidget;

// Renders a report's template over its input off the GUI thread, behind a progress window that
// can cancel, and lays it out for the default page. Nothing when the user cancelled. Throws
// HoralynError when the template is missing or faulty; that is checked before any work starts.
std::unique_ptr<QTextDocument> PrepareReport(QWidget* parent, const QString& reportsFolder,
                                             const QString& templateName, ReportInput input);

// Prepares the report and shows its preview. Errors are reported; no preview is shown then.
void PreviewReport(QWidget* parent, const QString& reportsFolder, const QString& templateName,
                   ReportInput input);

struct ListPrintLimits {
    // Beyond this many rows the user is asked first: laying out the pages of more takes longer
    // than a user waits for a preview (about 7 s of one core for 5,000 timesheet rows, 114
    // pages; 39 s for 20,000; see bench/reportprint_bench).
    qint64 largeListRows = 5000;
};

// Prints the rows of a list page (by its record-kind word) through the page's template: every
// row, in order, read behind a progress window that can cancel. Errors are reported.
void PrintListReport(QWidget* parent, const QString& reportsFolder, const QString& recordKind,
                     RowSource& rows, const ListPrintLimits& limits = {});
