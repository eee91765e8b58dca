#pragma once

#include "core/lists/rowsource.h"
#include "core/reports/reportinput.h"
#include "gui/reports/listreportpages.h"

#include <QString>
#include <memory>

class QWidget;
class ReportPages;

// Renders a report's template over its input off the GUI thread, behind a progress window that
// can cancel, and lays it out for the default page. Nothing when the user cancelled. Throws
// HoralynError when the template is missing or faulty; that is checked before any work starts.
std::unique_ptr<ReportPages> PrepareReport(QWidget* parent, const QString& reportsFolder,
                                           const QString& templateName, ReportInput input);

// Prepares the report and shows its preview. Errors are reported; no preview is shown then.
void PreviewReport(QWidget* parent, const QString& reportsFolder, const QString& templateName,
                   ReportInput input);

struct ListPrintLimits {
    // Beyond this many rows the user is asked first, told the rows and pages it makes: the
    // preview shows its first pages at once, but laying out all of them, which printing waits
    // for, takes about a minute per 100,000 rows (see bench/reportprint_bench).
    qint64 largeListRows = 5000;
    ListPrintParts parts{};
};

// Prints the rows of a list page (by its record-kind word) through the page's template: every
// row, in order, read and laid out a part at a time while the preview is open, so that any
// number of rows prints in bounded memory. Errors are reported.
void PrintListReport(QWidget* parent, const QString& reportsFolder, const QString& recordKind,
                     RowSource& rows, const ListPrintLimits& limits = {});
