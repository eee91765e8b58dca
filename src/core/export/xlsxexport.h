#pragma once

#include "core/export/exportoptions.h"
#include "core/export/tablewriter.h"

#include <QString>
#include <memory>

// An Excel workbook written with libxlsxwriter in its constant-memory mode, so memory stays flat
// however many rows there are. Cells are typed: dates as date cells in the user's short date
// layout, times as "hh:mm" and durations as "[h]:mm" time cells, amounts and integers as numbers,
// booleans as booleans, text always as text (never a formula). Every column 20 wide, margins
// 0.3", page number in the footer, thin borders, Arial 8 pt, bold headers. A sheet holds at most
// 1,048,576 rows; further rows continue on further sheets under the same headers.
// The file is created at path when end() succeeds; errors throw HoralynError.
// rowsPerSheet bounds the rows below the header of one sheet (at most Excel's limit). The library's
// temporary files go to temporaryFolder, or to the system's temporary folder when it is empty.
std::unique_ptr<TableWriter> makeXlsxWriter(const QString& path, const ExportOptions& options,
                                            qint64 rowsPerSheet = 0, const QString& temporaryFolder = {});

// The Excel number format of a Qt date layout ("dd/MM/yyyy" gives "dd/mm/yyyy").
QString excelDateFormat(const QString& qtLayout);

// Rows a sheet holds below its header row.
qint64 xlsxRowsPerSheet(bool columnHeaders);
