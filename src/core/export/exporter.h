#pragma once

#include "core/export/exportoptions.h"
#include "core/export/tablewriter.h"
#include "core/lists/rowsource.h"

#include <QString>

// Every row of a list, in its order, through one writer. Tells progress every few hundred rows
// and stops when it says so; the writer's end() runs only when every row was written.
ExportOutcome writeRows(RowSource& rows, TableWriter& writer, const ExportProgress& progress = {});

// Writes the rows to the file at path in the options' format (any but the clipboard). The rows go
// to a file in a hidden folder of its own beside the target, which replaces the target only once
// it is complete: a cancelled or failed export leaves the folder as it was, a killed one the hidden
// folder, which the next export into the same folder removes with any other stale partial file.
// Throws HoralynError naming the file.
ExportOutcome exportToFile(RowSource& rows, const ExportOptions& options, const QString& path,
                           const ExportProgress& progress = {});

// What a copy to the clipboard offers: tab-separated text (cells holding a tab, quote or line
// break quoted as spreadsheets do) and an HTML table, so a paste into a spreadsheet keeps the
// columns and the line breaks inside cells.
struct ClipboardContent {
    QString text;
    QString html;
};

ExportOutcome exportToClipboard(RowSource& rows, const ExportOptions& options, ClipboardContent& content,
                                const ExportProgress& progress = {});
