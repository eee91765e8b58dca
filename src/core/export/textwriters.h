#pragma once

#include "core/data/valuetext.h"
#include "core/export/exportoptions.h"
#include "core/export/tablewriter.h"

#include <memory>

// Comma- or tab-separated text: a header line of the titles, then one line per row, CR LF line
// ends, UTF-8 with a byte order mark so spreadsheet programs do not guess a code page. A cell
// holding the separator, a quote, CR or LF is enclosed in quotes with its quotes doubled; any
// other text, including a leading "=", is written as it stands.
std::unique_ptr<TableWriter> makeDelimitedWriter(Utf8Sink& sink, const ExportOptions& options,
                                                 QChar separator, bool byteOrderMark = true);

// Columns aligned with blanks under a title line and a "Created:" line, for reading on screen or
// paper. Text columns are as wide as their field, right-aligned columns are padded on the left.
// Line breaks and tabs inside a cell would break the layout and are written as one blank each;
// a value wider than its column widens that line only, so no character is lost.
std::unique_ptr<TableWriter> makeAlignedTextWriter(Utf8Sink& sink, const ExportOptions& options);
