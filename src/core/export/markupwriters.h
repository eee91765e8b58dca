#pragma once

#include "core/export/exportoptions.h"
#include "core/export/tablewriter.h"

#include <memory>

// An HTML page: the title, a "Created:" line and a table in Arial with grid lines, bold white
// headers on brown, rows alternating between white and pale cyan. Web addresses and e-mail
// addresses become links. Cells keep their line breaks and runs of blanks (pre-wrap).
std::unique_ptr<TableWriter> makeHtmlWriter(Utf8Sink& sink, const ExportOptions& options);

// The table alone, with its colours as attributes, as a spreadsheet takes it from the clipboard.
std::unique_ptr<TableWriter> makeHtmlFragmentWriter(Utf8Sink& sink, const ExportOptions& options);

// Rich Text: a table in Arial 8 pt with grid lines, bold headers and the same colours as the
// HTML page; cells 1400 twips wide. Characters beyond Latin-1 are written as Unicode escapes;
// a line break inside a cell (LF, CR LF or CR) becomes a line break of the cell.
std::unique_ptr<TableWriter> makeRtfWriter(Utf8Sink& sink, const ExportOptions& options);

// Text escaped for XML and HTML content and attribute values. Control characters that XML 1.0
// cannot hold are written as U+FFFD.
void appendXmlEscaped(QString& out, QStringView text);
