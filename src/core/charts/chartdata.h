#pragma once

#include "core/charts/aggregates.h"

#include <atomic>
#include <optional>

// Everything the Charts page draws for one set of criteria, read in one go on a worker's connection.
namespace charts {

struct ChartData {
    ChartCriteria criteria;
    Period period = Period::Day;
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
    std::vector<AggregateRow> byPeriod;  // periods with rows, oldest first
    std::vector<AggregateRow> byClient;  // every client with rows, the most hours first
    std::vector<AggregateRow> byProject; // every project with rows (of the client, when one is chosen)
    Totals totals;
};

// Reads every aggregate of the criteria, the period chosen by periodFor. When `cancelled` is set
// during the reading the engine is interrupted and nothing is returned. Throws HoralynError.
std::optional<ChartData> readChartData(SQLite::Database& db, const QString& dataFolder,
                                       const ChartCriteria& criteria, Qt::DayOfWeek firstDayOfWeek,
                                       const std::atomic<bool>* cancelled = nullptr);

} // namespace charts
