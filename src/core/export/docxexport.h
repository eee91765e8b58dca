#pragma once

#include "core/export/exportoptions.h"
#include "core/export/tablewriter.h"

#include <QString>
#include <memory>

// A Word document (.docx) on a landscape page: the title in bold, a "Created:" line and one real
// table with borders, bold white headers on brown repeated on every page, rows alternating
// white and pale cyan, Arial 8 pt. A line break inside a cell (LF, CR LF or CR) becomes a line
// break of the cell, a tab a tab. The file is created at path; errors throw HoralynError.
std::unique_ptr<TableWriter> makeDocxWriter(const QString& path, const ExportOptions& options);
