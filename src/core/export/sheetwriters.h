#pragma once

#include "core/export/exportoptions.h"
#include "core/export/tablewriter.h"

#include <memory>

// Data Interchange Format: the titles as the first row, integers and amounts as numeric values,
// every other cell (dates, times, durations and booleans in their export texts) as a string
// with its quotes doubled, so text that starts with "=" never becomes a formula. Written in
// UTF-8, which LibreOffice reads with its DIF filter's UTF-8 option. A line break inside a cell
// is kept inside the quotes as LF (CR LF and CR included), the one break readers take there.
std::unique_ptr<TableWriter> makeDifWriter(Utf8Sink& sink, const ExportOptions& options);

// SYLK: the same cells as constant records (K), never expressions (E). Written in UTF-8; a
// semicolon in a text is doubled and a line break (LF, CR LF or CR) is written as the format's
// ESC " :" sequence.
std::unique_ptr<TableWriter> makeSylkWriter(Utf8Sink& sink, const ExportOptions& options);
