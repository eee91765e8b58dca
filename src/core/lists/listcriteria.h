#pragma once

#include "core/types/datetime.h"

#include <QString>
#include <optional>
#include <variant>

// The search conditions of the list pages, built from what the user chose. Every value from a box
// or a choice enters the statement as a literal quoted by the one quoting function, so any typed
// text gives a valid statement and never changes what it does.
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

// What each page's search boxes hold. A key is a choice made through the project tree; a choice
// wins over the text typed into its box, which counts only when nothing was chosen for it.

// Clients: a prefix match on the name and on the contact box, each only when its box is not empty.
struct ClientCriteria {
    QString name{};
    QString contact{};
};
// Projects: the chosen client's projects, or the one chosen project.
struct ProjectCriteria {
    QString clientKey{};
    QString projectKey{};
    TypedNames typed{};
};
// Timesheets: the chosen client and project, and the days the timesheet starts on or after and
// ends on or before (both inclusive).
struct TimesheetCriteria {
    QString clientKey{};
    QString projectKey{};
    TypedNames typed{};
    std::optional<TDateTime> startDate{};
    std::optional<TDateTime> endDate{};
};
// Debits/credits: the chosen client's entries, with a project or without one. A chosen project
// stands for its client.
struct AccountCriteria {
    QString clientKey{};
    TypedNames typed{};
};
// Vehicle trips: the chosen client and project.
struct VehicleCriteria {
    QString clientKey{};
    QString projectKey{};
    TypedNames typed{};
};

// A page's search: none, or the criteria of one page.
using Criteria = std::variant<std::monostate, ClientCriteria, ProjectCriteria, TimesheetCriteria,
                              AccountCriteria, VehicleCriteria>;

// The search condition the criteria stand for; empty for none.
QString whereClause(const Criteria& criteria);

} // namespace listcriteria
