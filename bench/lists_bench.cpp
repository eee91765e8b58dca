// The list pages at a million timesheets: opening the Timesheets page, re-sorting by each column,
// scrolling to the last row and searching, each beside the sqlite3 command-line tool running the
// same statements (the count and the first 50 rows) on the same files in the same run.
#include "core/data/datamodule.h"
#include "core/data/indexes.h"
#include "core/lists/listcriteria.h"
#include "core/lists/listpages.h"
#include "core/lists/listresult.h"
#include "core/settings/globaloptions.h"
#include "core/types/userformats.h"
#include "generator/datagenerator.h"
#include "gui/lists/listpages.h"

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
// same time would lock this one's reads out.
QString folder() {
    static const QString path = datagen::CachedDataFolder(datagen::BenchSizes(), 20240610);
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

qint64 residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

ListStatement timesheets(const QString& orderBy, const QString& where = {}) {
    const ListPageDef& page = listpages::timesheets();
    return ListStatement{QStringLiteral("Timesheet"), QStringLiteral("*"),
                         QString::fromLatin1(page.joinClause), where, orderBy};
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
    count.OrderByClause.clear();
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

QString orderFor(int column) {
    const ListColumn& c = listpages::timesheets().columns.at(column);
    return c.fieldName + QStringLiteral(" ASC");
}

void setSortLabel(benchmark::State& state, int column) {
    state.SetLabel(listpages::timesheets().columns.at(column).fieldName.toStdString());
}

// A header click on each column: the new order's keys and the first screen.
void BM_SortTimesheets(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    ListResult result(data().MainDB);
    for (auto _ : state)
        openAndReadScreen(result, timesheets(orderFor(column)));
    state.counters["rows"] = static_cast<double>(result.rowCount());
    setSortLabel(state, column);
}

void BM_SortTimesheetsCli(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    data();
    for (auto _ : state)
        state.SetIterationTime(cliSeconds(timesheets(orderFor(column))));
    setSortLabel(state, column);
}

QString someClientKey() {
    SQLite::Statement query(data().MainDB.db(), "SELECT TS_CL FROM TIMESHEET LIMIT 1 OFFSET 5000");
    query.executeStep();
    return QString::fromUtf8(query.getColumn(0).getText());
}

ListStatement search(int which) {
    static const QString client = someClientKey();
    if (which == 0)
        return timesheets(QStringLiteral("CL_NAME ASC"), listcriteria::timesheetsWhere(client, {}, {}, {}));
    return timesheets(
        QStringLiteral("CL_NAME ASC"),
        listcriteria::timesheetsWhere({}, {}, datetime::encode(2020, 1, 1), datetime::encode(2020, 3, 31)));
}

void BM_SearchTimesheets(benchmark::State& state) {
    ListResult result(data().MainDB);
    for (auto _ : state)
        openAndReadScreen(result, search(static_cast<int>(state.range(0))));
    state.counters["rows"] = static_cast<double>(result.rowCount());
    state.SetLabel(state.range(0) == 0 ? "client" : "date range");
}

void BM_SearchTimesheetsCli(benchmark::State& state) {
    data();
    for (auto _ : state)
        state.SetIterationTime(cliSeconds(search(static_cast<int>(state.range(0)))));
    state.SetLabel(state.range(0) == 0 ? "client" : "date range");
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
// transaction written to disk as the program writes it, and the size of the file, with the
// indexes (arg 1) and with them dropped (arg 0). Both on copies of the folder's timesheet table.
void BM_AppendTimesheet(benchmark::State& state) {
    const bool indexed = state.range(0) != 0;
    static QTemporaryDir copies;
    const QString path =
        copies.filePath(indexed ? QStringLiteral("indexed.dat") : QStringLiteral("bare.dat"));
    if (!QFile::exists(path)) {
        data(); // the indexes exist once the folder has been opened
        QFile::copy(folder() + QStringLiteral("timesheet.dat"), path);
        if (!indexed) {
            SQLite::Database bare(path.toStdString(), SQLite::OPEN_READWRITE);
            for (const IndexDef& index : schema::secondaryIndexes())
                if (qstrcmp(index.table, "TIMESHEET") == 0)
                    bare.exec(std::string("DROP INDEX IF EXISTS ") + index.name);
            bare.exec("VACUUM");
        }
    }
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    db.exec("PRAGMA journal_mode = DELETE");
    db.exec("PRAGMA synchronous = FULL");
    SQLite::Statement insert(db,
                             "INSERT INTO TIMESHEET (TS_PK, TS_CL, TS_PR, TS_StartDate) VALUES (?, ?, ?, ?)");
    qint64 serial = 0;
    for (auto _ : state) {
        SQLite::Transaction transaction(db);
        insert.bind(1, QStringLiteral("{bench-%1-%2}").arg(indexed).arg(++serial).toStdString());
        insert.bind(2, QStringLiteral("{client-%1}").arg(serial % 2000).toStdString());
        insert.bind(3, QStringLiteral("{project-%1}").arg(serial % 20000).toStdString());
        insert.bind(4, 45000.0 + static_cast<double>(serial % 1000));
        insert.exec();
        insert.reset();
        transaction.commit();
    }
    state.SetLabel(indexed ? "with the secondary indexes" : "without them");
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void sortColumns(benchmark::internal::Benchmark* bench) {
    for (int column = 0; column < listpages::timesheets().columns.size(); ++column)
        bench->Arg(column);
}

} // namespace

BENCHMARK(BM_TimesheetsPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortTimesheets)->Apply(sortColumns)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortTimesheetsCli)
    ->Apply(sortColumns)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_AppendTimesheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SearchTimesheets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchTimesheetsCli)
    ->Arg(0)
    ->Arg(1)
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
