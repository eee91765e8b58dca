// The list pages at a million timesheets: opening the Timesheets page, re-sorting by each column,
// scrolling to the last row and searching, each beside the sqlite3 command-line tool running the
// same statements (the count and the first 50 rows) on the same files in the same run; and what the
// indexes cost in file size and append time.
#include "core/data/datamodule.h"
#include "core/data/indexes.h"
#include "core/lists/listcriteria.h"
#include "core/lists/listpages.h"
#include "core/lists/listquery.h"
#include "core/lists/listresult.h"
#include "core/settings/globaloptions.h"
#include "core/types/userformats.h"
#include "generator/datagenerator.h"
#include "gui/lists/listpages.h"
#include "processmemory.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kScreenRows = 50;

// A folder of its own (its own seed): other benchmarks reading the shared cached folders at the
// same time would lock this one's reads out. HORALYN_LISTS_FOLDER names a generated folder to use
// instead; the run writes to it (the indexes, a few rows), so it should be a copy.
QString folder() {
    static const QString path = datagen::BenchDataFolder("HORALYN_LISTS_FOLDER", 20240610);
    return path;
}

// One data module for the whole run: opening it the first time makes the indexes of the folder.
TdmData& data() {
    static TdmData* module = [] {
        auto* created = new TdmData;
        created->DataModuleCreate(folder());
        return created;
    }();
    return *module;
}

using processmemory::peakBytes;
using processmemory::residentBytes;
using processmemory::startPeak;

ListStatement timesheets(const ListSort& sort, listcriteria::Criteria criteria = {}) {
    return listquery::statement(ListQuery{&listpages::timesheets(), std::move(criteria), sort});
}

// The order the page opens with.
ListSort byClientName() {
    return {QStringLiteral("CL_NAME"), Qt::AscendingOrder};
}

// The count and the first screen of rows, as a page opens.
void openAndReadScreen(ListResult& result, const ListStatement& statement) {
    result.open(statement, listpages::timesheets().columns);
    for (int row = 0; row < kScreenRows && row < result.rowCount(); ++row)
        benchmark::DoNotOptimize(result.row(row).values.size());
}

// sqlite3 running the same count and the first 50 rows of the same ordered statement.
double cliSeconds(const ListStatement& statement) {
    ListStatement count = statement;
    count.SelectFields = QStringLiteral("COUNT(*)");
    count.Sort.reset();
    QString script;
    for (const TableDef& table : schema::tables())
        script +=
            QStringLiteral("ATTACH '%1%2' AS %3;\n").arg(folder(), table.qfileName(), table.qschemaName());
    script += BuildSQL(count) + QStringLiteral(";\n") + BuildSQL(statement) + QStringLiteral(" LIMIT 50;\n");
    QProcess cli;
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral(":memory:")});
    cli.waitForStarted();
    cli.write(script.toUtf8());
    cli.closeWriteChannel();
    cli.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    cli.readAllStandardOutput();
    return seconds;
}

ListSort orderFor(int column, bool descending) {
    return {listpages::timesheets().columns.at(column).fieldName,
            descending ? Qt::DescendingOrder : Qt::AscendingOrder};
}

void setSortLabel(benchmark::State& state, int column, bool descending) {
    state.SetLabel(listsql::orderBy(orderFor(column, descending)).toStdString());
}

// A header click on each column, each way, on the page as it opened (sorted by client name): the
// new order's keys and the first screen, with the growth of the process's memory on the way.
// Arg 2 set: a row was written since the page opened, so nothing known of its rows is used.
void BM_SortTimesheets(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    const bool descending = state.range(1) != 0;
    const bool written = state.range(2) != 0;
    ListResult result(data().MainDB);
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openAndReadScreen(result, timesheets(byClientName()));
        if (written) {
            SQLite::Database& db = data().MainDB.db();
            db.exec(
                "UPDATE TIMESHEET SET TS_Notes = TS_Notes WHERE rowid = (SELECT max(rowid) FROM TIMESHEET)");
        }
        const qint64 before = startPeak();
        state.ResumeTiming();
        openAndReadScreen(result, timesheets(orderFor(column, descending)));
        growth = std::max(growth, static_cast<double>(peakBytes() - before));
    }
    state.counters["rows"] = static_cast<double>(result.rowCount());
    state.counters["mem_growth_MB"] = growth / (1024.0 * 1024.0);
    setSortLabel(state, column, descending);
}

void BM_SortTimesheetsCli(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    const bool descending = state.range(1) != 0;
    data();
    for (auto _ : state)
        state.SetIterationTime(cliSeconds(timesheets(orderFor(column, descending))));
    setSortLabel(state, column, descending);
}

QString someClientKey() {
    SQLite::Statement query(data().MainDB.db(), "SELECT TS_CL FROM TIMESHEET LIMIT 1 OFFSET 5000");
    query.executeStep();
    return QString::fromUtf8(query.getColumn(0).getText());
}

// The searches: a client; one month at the start, in the middle and at the end of the ten years
// the data covers (a month's search reads an index from one end); and a start date alone before
// the first row, which finds every row.
struct Search {
    const char* label;
    int startYear, startMonth, endYear, endMonth; // year 0: no date
};
constexpr Search kSearches[] = {{"client", 0, 0, 0, 0},
                                {"month 2015-01", 2015, 1, 2015, 1},
                                {"month 2020-01", 2020, 1, 2020, 1},
                                {"month 2024-12", 2024, 12, 2024, 12},
                                {"from 2014-01-01, every row", 2014, 1, 0, 0}};

ListStatement search(int which) {
    static const QString client = someClientKey();
    const Search& s = kSearches[which];
    if (s.startYear == 0)
        return timesheets(byClientName(), listcriteria::TimesheetCriteria{.clientKey = client});
    std::optional<TDateTime> end;
    if (s.endYear != 0)
        end = datetime::encode(s.endYear, s.endMonth, QDate(s.endYear, s.endMonth, 1).daysInMonth());
    return timesheets(byClientName(),
                      listcriteria::TimesheetCriteria{
                          .startDate = datetime::encode(s.startYear, s.startMonth, 1), .endDate = end});
}

void BM_SearchTimesheets(benchmark::State& state) {
    ListResult result(data().MainDB);
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = startPeak();
        state.ResumeTiming();
        openAndReadScreen(result, search(static_cast<int>(state.range(0))));
        growth = std::max(growth, static_cast<double>(peakBytes() - before));
    }
    state.counters["rows"] = static_cast<double>(result.rowCount());
    state.counters["mem_growth_MB"] = growth / (1024.0 * 1024.0);
    state.SetLabel(kSearches[state.range(0)].label);
}

void BM_SearchTimesheetsCli(benchmark::State& state) {
    data();
    for (auto _ : state)
        state.SetIterationTime(cliSeconds(search(static_cast<int>(state.range(0)))));
    state.SetLabel(kSearches[state.range(0)].label);
}

// The page itself: built, run and painted with its first screen; then moved to its last row and
// painted again; with the growth of the process over the idle program.
void BM_TimesheetsPage(benchmark::State& state) {
    static QTemporaryDir program;
    static TGlobalOptions options(program.path());
    data();
    const qint64 idle = residentBytes();
    double openSeconds = 0, scrollSeconds = 0, sweepSeconds = 0;
    qint64 peak = idle;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TListTimesheets> page(
            CreatePage<TListTimesheets>(QStringLiteral("Timesheet"), nullptr, data(), options));
        page->resize(1000, 1100); // about 50 rows on screen
        page->show();
        page->ListGrid->viewport()->grab();
        openSeconds += timer.nsecsElapsed() / 1e9;

        timer.restart();
        page->ListGrid->scrollToBottom();
        page->ListGrid->viewport()->grab();
        scrollSeconds += timer.nsecsElapsed() / 1e9;

        // Dragging the scroll bar from top to bottom: 200 positions, each painted.
        QScrollBar* bar = page->ListGrid->verticalScrollBar();
        timer.restart();
        for (int step = 0; step <= 200; ++step) {
            bar->setValue(static_cast<int>(static_cast<qint64>(bar->maximum()) * step / 200));
            page->ListGrid->viewport()->grab();
        }
        sweepSeconds += timer.nsecsElapsed() / 1e9;
        peak = std::max(peak, residentBytes());
        state.counters["rows"] = static_cast<double>(page->RecordCount());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_s"] = openSeconds / n;
    state.counters["scroll_to_last_s"] = scrollSeconds / n;
    state.counters["drag_200_screens_s"] = sweepSeconds / n;
    state.counters["rss_growth_MB"] = static_cast<double>(peak - idle) / (1024.0 * 1024.0);
}

// What the secondary indexes cost: the time of appending one timesheet row, each in its own
// transaction written to disk as the program writes it, and the size of the file, with every index
// (arg 1), with every one but the dates' index (arg 2) and with none (arg 0). Each on a copy of the
// folder's timesheet table.
void BM_AppendTimesheet(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    static const char* const kLabels[] = {"without the secondary indexes", "with every secondary index",
                                          "with every one but the dates' index"};
    static QTemporaryDir copies;
    const QString path = copies.filePath(QStringLiteral("indexes-%1.dat").arg(kind));
    if (!QFile::exists(path)) {
        data(); // the indexes exist once the folder has been opened
        QFile::copy(folder() + QStringLiteral("timesheet.dat"), path);
        if (kind != 1) {
            SQLite::Database bare(path.toStdString(), SQLite::OPEN_READWRITE);
            for (const IndexDef& index : schema::secondaryIndexes())
                if (qstrcmp(index.table, "TIMESHEET") == 0 &&
                    (kind == 0 || qstrcmp(index.name, "TS_DATES_IDX") == 0))
                    bare.exec(std::string("DROP INDEX IF EXISTS ") + index.name);
            bare.exec("VACUUM");
        }
    }
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    db.exec("PRAGMA journal_mode = DELETE");
    db.exec("PRAGMA synchronous = FULL");
    SQLite::Statement insert(db, "INSERT INTO TIMESHEET (TS_PK, TS_CL, TS_PR, TS_StartDate, TS_EndDate) "
                                 "VALUES (?, ?, ?, ?, ?)");
    qint64 serial = 0;
    for (auto _ : state) {
        SQLite::Transaction transaction(db);
        const std::string day = QDate(2025, 1, 1).addDays(serial % 1000).toString(Qt::ISODate).toStdString();
        insert.bind(1, QStringLiteral("{bench-%1-%2}").arg(kind).arg(++serial).toStdString());
        insert.bind(2, QStringLiteral("{client-%1}").arg(serial % 2000).toStdString());
        insert.bind(3, QStringLiteral("{project-%1}").arg(serial % 20000).toStdString());
        insert.bind(4, day);
        insert.bind(5, day);
        insert.exec();
        insert.reset();
        transaction.commit();
    }
    state.SetLabel(kLabels[kind]);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void sortColumns(benchmark::internal::Benchmark* bench) {
    for (int column = 0; column < listpages::timesheets().columns.size(); ++column)
        for (int descending = 0; descending < 2; ++descending)
            bench->Args({column, descending, 0});
}

// The slowest kind of header sort, a column of the timesheet table itself, after a write.
void sortColumnsAfterAWrite(benchmark::internal::Benchmark* bench) {
    bench->Args({2, 0, 1})->Args({6, 1, 1});
}

void searches(benchmark::internal::Benchmark* bench) {
    for (int which = 0; which < static_cast<int>(std::size(kSearches)); ++which)
        bench->Arg(which);
}

} // namespace

BENCHMARK(BM_TimesheetsPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortTimesheets)->Apply(sortColumns)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortTimesheets)->Apply(sortColumnsAfterAWrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortTimesheetsCli)
    ->Apply(sortColumns)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_AppendTimesheet)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SearchTimesheets)->Apply(searches)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchTimesheetsCli)
    ->Apply(searches)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UserFormats::install(UserFormats::fromSystemLocale());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
