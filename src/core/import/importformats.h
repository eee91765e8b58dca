#pragma once

#include "core/import/importsource.h"

#include <QString>

// The formats the import recognises from a file's content, and the mapping each suggests.

// The name of a format as the window shows it.
QString importFormatName(ImportFormat format);

// The name of a field as the mapping table shows it.
QString importFieldName(ImportField field);

// Reads a file to import: its encoding from its bytes, then its format from its content (a JSON
// array, an iCalendar file or delimited text whose header is one of a known program's), with the
// mapping that format suggests; a header of no known program is mapped by its titles where they
// name a field, and the rest left for the user. Files over the size limit are refused before they
// are read. Throws HoralynError naming the file.
SourceTable readImportFile(const QString& path);

// The same from the bytes of a file.
SourceTable readImportBytes(const QByteArray& bytes);

// The largest file the import reads: every row is held in memory for the preview.
constexpr qint64 kMaxImportFileBytes = 256LL * 1024 * 1024;
