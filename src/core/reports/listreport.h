#pragma once

#include "core/lists/rowsource.h"
#include "core/reports/reportinput.h"
#include "core/types/userformats.h"

#include <functional>
#include <optional>

// Called while rows are read with the number read so far; returning false stops the reading.
using ReadProgress = std::function<bool(qint64 rowsRead)>;

// Every row of a list, in its order, as the dataset "ReporterDataset" under the title. Each row
// holds every column by its name and also by the schema's spelling of it ("CL_NAME" is also
// "CL_Name"), so a template does not depend on how a page's SQL spells a column. Money and
// duration columns are summed into "Total_<field>" variables, the row count into "RecordCount".
// Nothing when progress asked to stop.
std::optional<ReportInput> listReportInput(RowSource& rows, const QString& title, const UserFormats& formats,
                                           const ReadProgress& progress = {});

// The notes window's one-row dataset "NotesDataset" with CL_Name, PR_Name and Notes.
ReportInput notesReportInput(const QString& clientName, const QString& projectName, const QString& notes);
