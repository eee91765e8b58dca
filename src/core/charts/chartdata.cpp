/*
 * Reads all of the Charts page's aggregates on one connection and lets another thread stop the
 * reading: with a flag given, an engine progress handler returns nonzero once it is set, which
 * interrupts the running statement. The period, client and project aggregates are read only when
 * the totals found rows, and a cancelled read yields no data.
 */
#include "chartdata.h"

#include "core/types/error.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace charts {

namespace {

// The engine asks every thousand steps whether to go on; a set flag interrupts the statement.
class InterruptWhenCancelled {
public:
    InterruptWhenCancelled(SQLite::Database& db, const std::atomic<bool>* cancelled)
        : handle_(cancelled ? db.getHandle() : nullptr) {
        if (handle_)
            sqlite3_progress_handler(
                handle_, 1000,
                [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
                const_cast<std::atomic<bool>*>(cancelled));
    }
    ~InterruptWhenCancelled() {
        // Removes the handler so later statements on this connection are not checked against the
        // flag.
        if (handle_)
            sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    }
    InterruptWhenCancelled(const InterruptWhenCancelled&) = delete;
    InterruptWhenCancelled& operator=(const InterruptWhenCancelled&) = delete;

private:
    sqlite3* handle_;
};

} // namespace

std::optional<ChartData> readChartData(SQLite::Database& db, const QString& dataFolder,
                                       const ChartCriteria& criteria, Qt::DayOfWeek firstDayOfWeek,
                                       const std::atomic<bool>* cancelled) {
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(); };
    InterruptWhenCancelled interrupt(db, cancelled);
    ChartData data;
    data.criteria = criteria;
    data.period = periodFor(criteria);
    data.firstDayOfWeek = firstDayOfWeek;
    try {
        data.totals = totals(db, dataFolder, criteria);
        if (data.totals.rowCount > 0) {
            data.byPeriod = hoursByPeriod(db, dataFolder, criteria, data.period, firstDayOfWeek);
            data.byClient = hoursByClient(db, dataFolder, criteria);
            data.byProject = hoursByProject(db, dataFolder, criteria);
        }
    } catch (const HoralynError&) {
        // The interrupted statement throws; with the flag set, that error is the cancellation and
        // not a failure.
        if (isCancelled())
            return std::nullopt;
        throw;
    }
    // The flag may be set after the last statement has finished; the result is then dropped too.
    if (isCancelled())
        return std::nullopt;
    return data;
}

} // namespace charts
