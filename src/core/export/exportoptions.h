#pragma once

#include "core/types/datetime.h"
#include "core/types/userformats.h"

#include <QString>
#include <functional>
#include <span>

// The formats a list can be exported to, in the order the export window offers them.
enum class ExportFormat { Html, Word, Excel, Text, RichText, Csv, Tsv, Dif, Sylk, Clipboard };

struct ExportFormatInfo {
    ExportFormat format;
    const char* name;       // shown in the format list: "Microsoft Excel"
    const char* filterName; // the save dialog's filter: "Excel Files"
    const char* suffix;     // without the dot: "xlsx"; empty for the clipboard
};

std::span<const ExportFormatInfo> exportFormats();
const ExportFormatInfo& formatInfo(ExportFormat format);
// The translated format name, e.g. "Microsoft Excel".
QString formatName(ExportFormat format);
// The save dialog's filter line, e.g. "Excel Files (*.xlsx)".
QString formatFilter(ExportFormat format);

// What shapes one export. The window fills it; the writers only read it.
struct ExportOptions {
    ExportFormat format = ExportFormat::Excel;
    QString title;       // header line of the formats that show one (HTML, Word, Rich Text, Text)
    TDateTime created{}; // shown after "Created:"; the caller's clock
    bool headerLine = true;
    bool exportDate = true;
    bool columnHeaders = true;
    // The user's formats, taken where the options are made: the writers may run on a worker
    // thread, which never reads the program's installed formats.
    UserFormats formats = UserFormats::current();
};

enum class ExportOutcome { Written, Cancelled };

// Told the number of rows written so far, every few hundred rows and once at the end; an export
// stops without a result when it returns false.
using ExportProgress = std::function<bool(qint64 rowsWritten)>;
