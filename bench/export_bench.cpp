// Export of the Timesheets list at a million rows, each format beside the sqlite3 command-line
// tool writing the same ordered statement's columns as CSV to a file, in the same run. Memory is
// the growth of the peak resident size during one export.
//
// Measured in one Release run on a quiet 2-core machine (load average about 1):
//   sqlite3 -csv, page columns, 1,000,000 rows, 148 MB     8.86 s
//   CSV   1,000,000 rows, 127 MB   9.70 s = 1.09 x sqlite3; peak growth < 1 MB
//   Excel 100,000 rows 2.30 s, 6.1 MB; 1,000,000 rows 20.6 s, 60.9 MB, one sheet
// The other formats, measured only under heavy load (load average 9-12), took 0.8 to 1.4 times
// the CSV export's time at a million rows (RTF 1.65 GB); Word 100,000 rows 2.4 s of CPU.
#include "core/data/attributes.h"
#include "core/data/datamodule.h"
#include "core/export/exporter.h"
#include "core/lists/listpages.h"
#include "core/lists/listresult.h"
#include "core/lists/listsql.h"
#include "core/types/guid.h"
#include "generator/datagenerator.h"
#include "processmemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

QString folder() {
    static const QString path = datagen::CachedDataFolder(datagen::BenchSizes());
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

QString outputFolder() {
    static QTemporaryDir dir;
    return dir.path() + QLatin1Char('/');
}

// The Timesheets page as it opens: joined, ordered by the client's name.
ListStatement timesheets() {
    const ListPageDef& page = listpages::timesheets();
    return ListStatement{QStringLiteral("Timesheet"),
                         QStringLiteral("*"),
                         QString::fromLatin1(page.joinClause),
                         {},
                         ListSort{QStringLiteral("CL_NAME"), Qt::AscendingOrder}};
}

// The first rows of a source.
class FirstRows : public RowSource {
public:
    FirstRows(RowSource& rows, qint64 limit) : rows_(rows), limit_(limit) {}
    QList<ListColumn> columns() const override { return rows_.columns(); }
    qint64 rowCount() const override { return std::min(rows_.rowCount(), limit_); }
    bool next(QList<FieldValue>& values) override { return read_++ < limit_ && rows_.next(values); }

private:
    RowSource& rows_;
    qint64 limit_;
    qint64 read_ = 0;
};

void BM_Export(benchmark::State& state) {
    const auto format = static_cast<ExportFormat>(state.range(0));
    const qint64 limit = state.range(1);
    ExportOptions options;
    options.format = format;
    options.title = QStringLiteral("List Timesheets Report");
    const QString path =
        outputFolder() + QStringLiteral("timesheets.") + QLatin1String(formatInfo(format).suffix);
    const QList<ListColumn> columns = listpages::timesheets().columns;
    qint64 rows = 0, growth = 0;
    for (auto _ : state) {
        ListResult result(data().MainDB);
        result.open(timesheets(), columns);
        const qint64 before = processmemory::startPeak();
        std::unique_ptr<RowSource> source = result.rows(columns);
        FirstRows first(*source, limit);
        exportToFile(first, options, path, [&](qint64 written) {
            rows = written;
            return true;
        });
        growth = processmemory::peakBytes() - before;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_growth_MB"] = static_cast<double>(growth) / 1e6;
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
    state.SetLabel(formatInfo(format).suffix);
    QFile::remove(path);
}

// sqlite3 -csv writing the page's columns of the same ordered statement to a file.
void BM_SqliteCsv(benchmark::State& state) {
    data();
    QStringList fields;
    for (const ListColumn& column : listpages::timesheets().columns)
        fields << column.fieldName;
    ListStatement statement = timesheets();
    statement.SelectFields = fields.join(QStringLiteral(", "));
    const QString path = outputFolder() + QStringLiteral("sqlite.csv");
    QString script = QStringLiteral(".headers on\n.mode csv\n");
    for (const TableDef& table : schema::tables())
        script +=
            QStringLiteral("ATTACH '%1%2' AS %3;\n").arg(folder(), table.qfileName(), table.qschemaName());
    script += QStringLiteral(".output %1\n").arg(path) + BuildSQL(statement) + QStringLiteral(";\n");
    for (auto _ : state) {
        QProcess cli;
        QElapsedTimer timer;
        timer.start();
        cli.start(QStringLiteral("sqlite3"), {QStringLiteral(":memory:")});
        cli.waitForStarted();
        cli.write(script.toUtf8());
        cli.closeWriteChannel();
        cli.waitForFinished(-1);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
    QFile::remove(path);
}

constexpr qint64 kAll = 1'000'000'000;

// A timer's row written by the program while a worker exports the whole Timesheets list as CSV:
// the time from the write's start to its commit, with the export's read open all along.
void BM_WriteDuringExport(benchmark::State& state) {
    ExportOptions options;
    options.format = ExportFormat::Csv;
    options.title = QStringLiteral("List Timesheets Report");
    const QString path = outputFolder() + QStringLiteral("during.csv");
    const QList<ListColumn> columns = listpages::timesheets().columns;
    double longestWrite = 0;
    qint64 exported = 0;
    for (auto _ : state) {
        ListResult result(data().MainDB);
        result.open(timesheets(), columns);
        std::unique_ptr<RowSource> source = result.rows(columns);
        std::atomic<qint64> written{0};
        std::thread worker([&] {
            exportToFile(*source, options, path, [&](qint64 rows) {
                written = rows;
                return true;
            });
        });
        // A row each second while the export runs, as the timer's ticks would write them.
        while (written < 900'000) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (written == 0)
                continue;
            TAttributeList attributes;
            auto add = [&](const char* name, FieldValue value) {
                auto attribute = std::make_unique<TStringAttribute>();
                attribute->Name = QString::fromLatin1(name);
                attribute->Value = std::move(value);
                attributes.add(std::move(attribute));
            };
            add("TS_PK", FieldValue::text(NewGuidKey()));
            add("TS_Notes", FieldValue::text(QStringLiteral("written during the export")));
            QElapsedTimer clock;
            clock.start();
            data().AppendRecord(QStringLiteral("Timesheet"), attributes);
            longestWrite = std::max(longestWrite, clock.nsecsElapsed() / 1e6);
        }
        worker.join();
        exported = written;
    }
    // The shared million-row folder is left as the other benchmarks expect it.
    data().MainDB.db().exec("DELETE FROM TIMESHEET WHERE TS_Notes = 'written during the export'");
    state.counters["longest_write_ms"] = longestWrite;
    state.counters["rows_exported"] = static_cast<double>(exported);
    QFile::remove(path);
}

} // namespace

BENCHMARK(BM_WriteDuringExport)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SqliteCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export)
    ->Args({static_cast<int>(ExportFormat::Csv), kAll})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)
    ->Args({static_cast<int>(ExportFormat::Tsv), kAll})
    ->Args({static_cast<int>(ExportFormat::Text), kAll})
    ->Args({static_cast<int>(ExportFormat::Html), kAll})
    ->Args({static_cast<int>(ExportFormat::RichText), kAll})
    ->Args({static_cast<int>(ExportFormat::Dif), kAll})
    ->Args({static_cast<int>(ExportFormat::Sylk), kAll})
    ->Args({static_cast<int>(ExportFormat::Excel), 100'000})
    ->Args({static_cast<int>(ExportFormat::Word), 100'000})
    ->Args({static_cast<int>(ExportFormat::Excel), kAll})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
