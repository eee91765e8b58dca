// Printing a list: reading its rows, rendering the template and laying out the pages, at growing
// row counts. The preview appears after all three; the list printing limit is set from these.
#include "core/reports/listreport.h"
#include "core/reports/reportrender.h"
#include "core/types/datetime.h"
#include "gui/reports/reportdocument.h"

#include <QApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QString reportsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
}

// A timesheet list as the page hands it over: the grid's columns.
MemoryRowSource timesheetRows(qint64 count) {
    const QList<ListColumn> columns = {
        {QStringLiteral("CL_NAME"), {}},
        {QStringLiteral("PR_NAME"), {}},
        {QStringLiteral("TS_StartDate"), {}, FieldType::Date},
        {QStringLiteral("TS_StartTime"), {}, FieldType::Time},
        {QStringLiteral("TS_EndTime"), {}, FieldType::Time},
        {QStringLiteral("TS_TotalDuration"), {}, FieldType::DateTime},
        {QStringLiteral("TS_Billable"), {}, FieldType::Boolean},
        {QStringLiteral("TS_Rate"), {}, FieldType::Currency},
        {QStringLiteral("TS_TotalAmount"), {}, FieldType::Currency},
    };
    QList<QList<FieldValue>> rows;
    rows.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        rows << QList<FieldValue>{FieldValue::text(QStringLiteral("Client %1").arg(i % 200)),
                                  FieldValue::text(QStringLiteral("Project %1").arg(i % 1000)),
                                  FieldValue::dateTime(datetime::encode(2024, 1, 1) + double(i % 365)),
                                  FieldValue::dateTime(datetime::hours(9)),
                                  FieldValue::dateTime(datetime::hours(10.5)),
                                  FieldValue::dateTime(datetime::hours(1.5)),
                                  FieldValue::boolean(i % 3 != 0),
                                  FieldValue::currency(Currency::fromCents(12000)),
                                  FieldValue::currency(Currency::fromCents(18000))};
    return MemoryRowSource(columns, rows);
}

void BM_ReadRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        MemoryRowSource rows = timesheetRows(state.range(0));
        state.ResumeTiming();
        benchmark::DoNotOptimize(listReportInput(rows, QStringLiteral("T"), UserFormats::fixed()));
    }
}

void BM_Render(benchmark::State& state) {
    MemoryRowSource rows = timesheetRows(state.range(0));
    const ReportInput input = *listReportInput(rows, QStringLiteral("T"), UserFormats::fixed());
    const ReportTemplate found =
        openReportTemplate(reportsFolder(), QStringLiteral("listtimesheetsreportform"));
    qsizetype size = 0;
    for (auto _ : state)
        size = renderReport(found.text, input, found.fileName).size();
    state.counters["html_kB"] = double(size) * 2 / 1024;
}

void BM_LayOut(benchmark::State& state) {
    MemoryRowSource rows = timesheetRows(state.range(0));
    const QString html = renderReportFile(reportsFolder(), QStringLiteral("listtimesheetsreportform"),
                                          *listReportInput(rows, QStringLiteral("T"), UserFormats::fixed()));
    int pages = 0;
    for (auto _ : state)
        pages = makeReportDocument(html, defaultReportPageLayout())->pageCount();
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(BM_ReadRows)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOut)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UserFormats::install(UserFormats::fixed());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
