#pragma once

#include "core/types/datetime.h"

#include <QString>
#include <optional>

// The search conditions of the list pages, built from what the user chose. Every value from a box
// or a choice enters the statement as a quoted literal, so any typed text gives a valid statement.
// Searches use the engine's LIKE, which folds the letter case of ASCII letters only.
namespace listcriteria {

// A prefix pattern for LIKE: the text with leading and trailing blanks and control characters
// removed and "%" appended. "%" and "_" typed by the user stay wildcards.
QString prefixPattern(const QString& text);

// What the user typed into a page's client and project boxes, each searched by the start of the
// name when no choice through the project tree stands for it.
struct TypedNames {
    QString clientName;
    QString projectName;
};

// Clients: a prefix match on the name and on the contact box, each only when its box is not empty.
QString clientsWhere(const QString& nameBox, const QString& contactBox);
// Projects: the chosen client's projects, or the one chosen project.
QString projectsWhere(const QString& clientKey, const QString& projectKey, const TypedNames& typed = {});
// Timesheets: the chosen client and project, and the days the timesheet starts on or after and
// ends on or before (both inclusive).
QString timesheetsWhere(const QString& clientKey, const QString& projectKey,
                        std::optional<TDateTime> startDate, std::optional<TDateTime> endDate,
                        const TypedNames& typed = {});
// Debits/credits: the chosen client's entries, with a project or without one.
QString accountsWhere(const QString& clientKey, const TypedNames& typed = {});
// Vehicle trips: the chosen client and project.
QString vehiclesWhere(const QString& clientKey, const QString& projectKey, const TypedNames& typed = {});

} // namespace listcriteria
