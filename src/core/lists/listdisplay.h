#pragma once

#include "core/data/fieldvalue.h"
#include "core/types/userformats.h"

#include <QList>
#include <QString>
#include <QStringList>

// How list cells read: each field type in the user's formats.
namespace listdisplay {

// A duration as elapsed time in the layout of the user's long time format: hours past 24 are
// kept (25 hours read "25:00:00" with "HH:mm:ss"), and no AM/PM mark is shown.
QString elapsedText(TDateTime duration, const UserFormats& formats);

// Dates in the short date format, times in the long time format, money in the currency format,
// durations as elapsed time, booleans as "True" or "False", empty for no value.
QString displayText(const FieldValue& value, FieldType type, const UserFormats& formats);

// A block of cells as the clipboard takes it: cells separated by a tab, rows by CR LF, no line
// break after the last row; a cell holding a CR is enclosed in double quotes.
QString clipboardText(const QList<QStringList>& cells);

} // namespace listdisplay
