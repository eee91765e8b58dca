// Printing a list: reading its rows, rendering the template and laying out the pages, at growing
// row counts in memory; and the Timesheets list of the generator's million-row folder printed a
// part at a time as the preview does it: the time to the first page, the longest part (a Cancel
// is heard between two parts), the growth of the peak resident size, the memory left after.
#include "core/data/datamodule.h"
#include "core/lists/listpages.h"
#include "core/lists/listresult.h"
#include "core/lists/listsql.h"
#include "core/reports/listreport.h"
#include "core/reports/reportrender.h"
#include "core/types/datetime.h"
#include "generator/datagenerator.h"
#include "gui/reports/listreportpages.h"
#include "gui/reports/reportdocument.h"
#include "gui/reports/reportpages.h"
#include "processmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Report templates are looked up in a reports folder beside the benchmark executable.
QString reportsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
}

// A timesheet list as the page hands it over: the grid's columns.
MemoryRowSource timesheetRows(qint64 count) {
    // Nine columns, matched in order with the nine values of each row below; the two name columns
    // are given no field type.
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
    // Rows cycle through 200 clients, 1000 projects and 365 consecutive days from the encoded
    // start day, so every template group repeats; every third row is not billable, and all have
    // the same times and amounts.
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
        // Building the rows is kept out of the timing, so only listReportInput is measured.
        state.PauseTiming();
        MemoryRowSource rows = timesheetRows(state.range(0));
        state.ResumeTiming();
        benchmark::DoNotOptimize(listReportInput(rows, QStringLiteral("T"), UserFormats::fixed()));
    }
}

void BM_Render(benchmark::State& state) {
    MemoryRowSource rows = timesheetRows(state.range(0));
    // The input is built once and its result is dereferenced without a check; the loop then times
    // only rendering.
    const ReportInput input = *listReportInput(rows, QStringLiteral("T"), UserFormats::fixed());
    const ReportTemplate found =
        openReportTemplate(reportsFolder(), QStringLiteral("listtimesheetsreportform"));
    qsizetype size = 0;
    for (auto _ : state)
        size = renderReport(found.text, input, found.fileName).size();
    // Counts two bytes per character of the rendered string: e.g. 51,200 characters are reported
    // as 100 kB.
    state.counters["html_kB"] = double(size) * 2 / 1024;
}

void BM_LayOut(benchmark::State& state) {
    MemoryRowSource rows = timesheetRows(state.range(0));
    const QString html = renderReportFile(reportsFolder(), QStringLiteral("listtimesheetsreportform"),
                                          *listReportInput(rows, QStringLiteral("T"), UserFormats::fixed()));
    int pages = 0;
    for (auto _ : state)
        pages = makeReportPages(html, defaultReportPageLayout())->pageCount();
    state.counters["pages"] = pages;
}

TdmData& data() {
    // Created on first call and never deleted, so the cached folder of the bench sizes is opened
    // once for all benchmarks that use it.
    static TdmData* module = [] {
        auto* created = new TdmData;
        created->DataModuleCreate(datagen::CachedDataFolder(datagen::BenchSizes()));
        return created;
    }();
    return *module;
}

// The Timesheets page as it opens, printed a part at a time up to the row limit: laid out as the
// preview lays it out between its events, one page painted now and then as the preview paints.
void BM_PrintMillionRowList(benchmark::State& state) {
    // The loop stops once this many rows are laid out, so 20,000 times an early part and 1,000,000
    // the whole folder.
    const qint64 limit = state.range(0);
    const ListPageDef& page = listpages::timesheets();
    // Every column of Timesheet with the page's join clause, no filter, sorted by client name
    // ascending.
    const ListStatement statement{QStringLiteral("Timesheet"),
                                  QStringLiteral("*"),
                                  QString::fromLatin1(page.joinClause),
                                  {},
                                  ListSort{QStringLiteral("CL_NAME"), Qt::AscendingOrder}};
    // Opening the folder happens here, before the loop, so its cost is not part of the first
    // iteration.
    data();
    for (auto _ : state) {
        // The high-water mark is reset, so the peak read after the print reflects only this print.
        const qint64 before = processmemory::startPeak();
        double firstPage = 0;
        double longestPart = 0;
        int pages = 0;
        qint64 rows = 0;
        {
            ListResult result(data().MainDB);
            result.open(statement, page.columns);
            std::unique_ptr<RowSource> source = result.rows(listpages::printColumns(page));
            ReportInput input;
            input.title = QStringLiteral("List Timesheets Report");
            auto printed = std::make_unique<ListReportPages>(
                *source, openReportTemplate(reportsFolder(), QStringLiteral("listtimesheetsreportform")),
                std::move(input), reportPageSize(defaultReportPageLayout()));
            QElapsedTimer clock;
            clock.start();
            // One sheet, reused for every paint.
            QImage sheet(794, 1123, QImage::Format_RGB32);
            bool more = true;
            // Each pass lays out one part; the loop ends when layOutMore reports nothing more or
            // the row limit is reached.
            while (more && printed->rowsLaidOut() < limit) {
                QElapsedTimer part;
                part.start();
                more = printed->layOutMore();
                longestPart = std::max(longestPart, part.nsecsElapsed() / 1e9);
                // Taken once, at the first pass after which a page exists, measured from the start
                // of the clock.
                if (firstPage == 0 && printed->pageCount() > 0)
                    firstPage = clock.nsecsElapsed() / 1e9;
                // The preview paints the page in view now and then, a part laid out again.
                if (printed->pageCount() % 50 == 1) {
                    // Runs when the count is 1, 51, 101 and so on; the middle page so far is
                    // painted, e.g. index 25 when 51 pages exist.
                    QPainter painter(&sheet);
                    printed->paintPage(painter, printed->pageCount() / 2);
                }
            }
            pages = printed->pageCount();
            rows = printed->rowsLaidOut();
            // Read inside the block while the pages object still exists.
            state.counters["expected_pages"] = printed->expectedPageCount();
        }
        state.counters["first_page_s"] = firstPage;
        state.counters["longest_part_s"] = longestPart;
        state.counters["pages"] = pages;
        state.counters["rows"] = static_cast<double>(rows);
        // Growth of the peak over the size at the start, in decimal megabytes.
        state.counters["peak_growth_MB"] = static_cast<double>(processmemory::peakBytes() - before) / 1e6;
        state.counters["left_after_MB"] = static_cast<double>(processmemory::residentBytes() - before) / 1e6;
    }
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

// A single iteration each, with the whole print reported in seconds.
BENCHMARK(BM_PrintMillionRowList)->Arg(20'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fixed formats, the same ones the in-memory inputs above are built with, rather than the
    // system locale's.
    UserFormats::install(UserFormats::fixed());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
