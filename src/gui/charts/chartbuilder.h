#pragma once

#include "core/charts/chartdata.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <optional>
#include <vector>

class QChart;
class UserFormats;

// What a bar leads to: the Timesheets page's criteria for the rows behind it.
struct TimesheetLink {
    QString clientKey;
    QString clientName;
    QString projectKey;
    QString projectName;
    QDate first;
    QDate last;
    bool operator==(const TimesheetLink&) const = default;
};
Q_DECLARE_METATYPE(TimesheetLink)

// One chart drawn from the aggregates, and where each of its bars leads (none for "Other").
struct BuiltChart {
    QChart* chart = nullptr; // the caller takes it
    std::vector<std::optional<TimesheetLink>> links;
};

// The largest groups each chart shows by name; the rest are added up as "Other".
inline constexpr std::size_t kLargestGroups = 12;

// Hours per day, week or month, billable stacked on not billable; every period of the range is a
// bar, with hours or without. `clientName` is the chosen client's.
BuiltChart buildPeriodChart(const charts::ChartData& data, const QString& clientName,
                            const UserFormats& formats);
// Hours by client, the largest at the top, each labelled with its billable amount.
BuiltChart buildClientChart(const charts::ChartData& data, const UserFormats& formats);
// Hours by project of the chosen client, or of every client.
BuiltChart buildProjectChart(const charts::ChartData& data, const QString& clientName,
                             const UserFormats& formats);

// The summary line: total hours, billable hours and their share, billable amount, and the average
// hours per day worked.
QString summaryText(const charts::Totals& totals, const UserFormats& formats);

// Minutes as hours and minutes: "1:05", "1234:00".
QString hoursText(qint64 minutes);
