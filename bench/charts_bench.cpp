// The Charts page at a million timesheets: each aggregate over one year, beside the sqlite3
// command-line tool running the same statement on the same files in the same run; and the page
// redrawn from figures already read, switching between a year, a month and ten years.
#include "core/charts/aggregates.h"
#include "core/charts/chartdata.h"
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/types/userformats.h"
#include "generator/datagenerator.h"
#include "gui/charts/chartspage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>

namespace {

// HORALYN_CHARTS_FOLDER names a generated folder to use; opening it makes its indexes, so it
// should be a copy.
QString folder() {
    static const QString path = datagen::BenchDataFolder("HORALYN_CHARTS_FOLDER", 20240610);
    return path;
}

TdmData& data() {
    static TdmData* module = [] {
        auto* created = new TdmData;
        created->DataModuleCreate(folder());
        return created;
    }();
    return *module;
}

charts::ChartCriteria yearRange() {
    return {QDate(2023, 1, 1), QDate(2023, 12, 31), {}, false};
}

QString statementOf(int which, const charts::ChartCriteria& criteria) {
    switch (which) {
    case 0:
        return charts::hoursByClientSql(criteria);
    case 1:
        return charts::hoursByProjectSql(criteria);
    case 2:
        return charts::hoursByPeriodSql(criteria, charts::periodFor(criteria), Qt::Monday);
    case 3:
        return charts::hoursByPeriodSql(criteria, charts::Period::Day, Qt::Monday);
    default:
        return charts::totalsSql(criteria);
    }
}

const char* const kNames[] = {"by client", "by project", "by week", "by day", "totals"};

// sqlite3 running the statement on the same files, every row read.
double cliSeconds(const QString& statement) {
    QString script;
    for (const TableDef& table : schema::tables())
        script +=
            QStringLiteral("ATTACH '%1%2' AS %3;\n").arg(folder(), table.qfileName(), table.qschemaName());
    script += statement + QStringLiteral(";\n");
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

void readRows(SQLite::Database& db, int which, const charts::ChartCriteria& criteria) {
    switch (which) {
    case 0:
        benchmark::DoNotOptimize(charts::hoursByClient(db, folder(), criteria).size());
        break;
    case 1:
        benchmark::DoNotOptimize(charts::hoursByProject(db, folder(), criteria).size());
        break;
    case 2:
        benchmark::DoNotOptimize(
            charts::hoursByPeriod(db, folder(), criteria, charts::periodFor(criteria), Qt::Monday).size());
        break;
    case 3:
        benchmark::DoNotOptimize(
            charts::hoursByPeriod(db, folder(), criteria, charts::Period::Day, Qt::Monday).size());
        break;
    default:
        benchmark::DoNotOptimize(charts::totals(db, folder(), criteria).rowCount);
    }
}

// One aggregate over a year on a worker's reader, as the page reads it; sqlite3's time for the
// same statement, taken in each iteration, beside it.
void BM_AggregateOfAYear(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::unique_ptr<SQLite::Database> reader = data().MainDB.openReader();
    const charts::ChartCriteria criteria = yearRange();
    double cli = 0, ours = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        readRows(*reader, which, criteria);
        ours += timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        cli += cliSeconds(statementOf(which, criteria));
        state.ResumeTiming();
    }
    state.SetLabel(kNames[which]);
    state.counters["ours_s"] = ours / state.iterations();
    state.counters["sqlite3_s"] = cli / state.iterations();
    state.counters["ratio"] = ours / cli;
}
BENCHMARK(BM_AggregateOfAYear)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

// The page drawn from figures already read, switching between ranges as the user does, and
// painted: the time from the figures' arrival to the picture on screen.
void BM_RedrawPage(benchmark::State& state) {
    const std::unique_ptr<SQLite::Database> reader = data().MainDB.openReader();
    const std::vector<charts::ChartCriteria> ranges = {
        yearRange(),
        {QDate(2023, 3, 1), QDate(2023, 3, 31), {}, false},
        {QDate(2015, 1, 1), QDate(2024, 12, 31), {}, false},
    };
    std::vector<charts::ChartData> figures;
    for (const charts::ChartCriteria& criteria : ranges)
        figures.push_back(*charts::readChartData(*reader, folder(), criteria, Qt::Monday));
    TChartsPage page(QStringLiteral("Timesheet"), nullptr, data());
    page.resize(1400, 900);
    page.show();
    QImage canvas(page.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t next = 0;
    for (auto _ : state) {
        page.Draw(figures[next++ % figures.size()]);
        QPainter painter(&canvas);
        page.render(&painter);
    }
    state.SetLabel("year, month, ten years in turn");
}
BENCHMARK(BM_RedrawPage)->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UserFormats::install(UserFormats::fromSystemLocale());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
