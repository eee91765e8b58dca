#pragma once

#include "core/import/importsource.h"

#include <QString>

// The files of trackers that do not write delimited text, turned into columns of text.

// Timewarrior's `timew export`: a JSON array of intervals with "start", "end" (UTC, as
// "20240610T080000Z"), "tags" and "annotation". The first tag names the project; the annotation
// and the other tags become the notes. An interval without an end is still running and is refused.
// Throws HoralynError for JSON that is not such an array.
SourceTable readTimewarriorExport(const QString& text);

// KTimeTracker's storage: an iCalendar file whose to-dos are the tasks (RELATED-TO links a
// sub-task to its parent) and whose events are the timed work on them. The task path gives the
// project and the sub-project levels. Throws HoralynError for a calendar with no events.
SourceTable readKTimeTrackerCalendar(const QString& text);
