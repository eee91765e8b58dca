// Import of a 100,000-row Toggl-style CSV into a copy of the million-timesheet folder: the preview
// (read, match, price, duplicates against the stored rows) and the one-transaction write, beside
// the sqlite3 command-line tool's .import of the same file into a scratch table plus an
// INSERT ... SELECT into the timesheet table, in the same run. Memory is the growth of the peak
// resident size over preview and write together.
//
// Measured in one Release run on the shared 2-core machine (load average about 3):
//   preview (read, match, price, duplicates against 1,000,000 stored rows)   1.80 s
//   the preview alone, repeated in one process (BM_PreviewToggl)             0.85 s
//   import (one transaction: 99,000 rows, 7 clients and 11 projects made)    7.46 s
//   sqlite3 .import into a scratch table + INSERT ... SELECT, same file       3.68 s
//   import = 2.0 x sqlite3, preview and import together = 2.5 x; peak growth 101 MB
#include "core/data/datamodule.h"
#include "core/import/importformats.h"
#include "core/import/importplan.h"
#include "core/import/importwrite.h"
#include "processmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100'000;

QString sourceFolder() {
    const QByteArray given = qgetenv("HORALYN_IMPORT_BENCH_FOLDER");
    return given.isEmpty()
               ? QStringLiteral("/tmp/horalyn-bench/c2000-p20000-t1000000-a100000-v50000-s20240610/")
               : QString::fromLocal8Bit(given);
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A fresh copy of the table files; the source folder is never written.
QString freshCopy() {
    const QString target = scratch().path() + QStringLiteral("/data/");
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    for (const char* name : {"client.dat", "project.dat", "timesheet.dat", "account.dat", "vehicle.dat"})
        QFile::copy(sourceFolder() + QLatin1String(name), target + QLatin1String(name));
    return target;
}

// Rows of the stored clients and projects (so names are matched), a few new ones, and every
// hundredth row a copy of the one before (a duplicate within the file).
QString togglFile() {
    static const QString path = [] {
        const QString file = scratch().path() + QStringLiteral("/toggl.csv");
        SQLite::Database db((sourceFolder() + QStringLiteral("project.dat")).toStdString(),
                            SQLite::OPEN_READONLY);
        db.exec(
            ("ATTACH DATABASE '" + (sourceFolder() + QStringLiteral("client.dat")).toStdString() + "' AS c")
                .c_str());
        SQLite::Statement names(db, "SELECT CL_Name, PR_Name FROM PROJECT JOIN c.CLIENT ON CL_PK = PR_CL "
                                    "WHERE PR_LevelNo = 1 LIMIT 500");
        QList<QPair<QString, QString>> pairs;
        while (names.executeStep())
            pairs << qMakePair(QString::fromUtf8(names.getColumn(0).getText()),
                               QString::fromUtf8(names.getColumn(1).getText()));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(
            "User,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,"
            "Duration,Tags,Amount (USD)\r\n");
        for (int i = 0; i < kRows; ++i) {
            const int n = i % 100 == 99 ? i - 1 : i;
            const bool fresh = n % 50 == 0;
            const auto& pair = pairs.at(n % pairs.size());
            const QString client = fresh ? QStringLiteral("New Client %1").arg(n % 7) : pair.first;
            const QString project = fresh ? QStringLiteral("New Project %1").arg(n % 11) : pair.second;
            const QDateTime start(QDate(2020, 1, 1).addDays(n / 20), QTime(7 + n % 10, (n * 7) % 60));
            const int seconds = 900 + (n * 37) % 20000;
            const QDateTime end = start.addSecs(seconds);
            QString quoted = client;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            QString quotedProject = project;
            quotedProject.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out.write(
                QStringLiteral(
                    "Anna Berg,anna@example.com,\"%1\",\"%2\",,Work item %3,Yes,%4,%5,%6,%7,%8,,0.00\r\n")
                    .arg(quoted, quotedProject)
                    .arg(n)
                    .arg(start.date().toString(Qt::ISODate),
                         start.time().toString(QStringLiteral("HH:mm:ss")), end.date().toString(Qt::ISODate),
                         end.time().toString(QStringLiteral("HH:mm:ss")),
                         QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss")))
                    .toUtf8());
        }
        return file;
    }();
    return path;
}

void BM_PreviewAndImportToggl(benchmark::State& state) {
    const QString file = togglFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshCopy();
        TdmData data;
        data.DataModuleCreate(folder);
        const qint64 before = processmemory::startPeak();
        state.ResumeTiming();

        QElapsedTimer preview;
        preview.start();
        const SourceTable table = readImportFile(file);
        ImportSettings settings;
        settings.mapping = table.mapping;
        settings.dateOrder = DateOrder::DayFirst;
        const std::unique_ptr<SQLite::Database> reader = data.MainDB.openReader();
        ImportPlan plan = planImport(*reader, table, settings, UserFormats::fixed());
        const double previewSeconds = preview.elapsed() / 1000.0;

        QElapsedTimer write;
        write.start();
        if (!writeImport(data, plan, datetime::encode(2024, 7, 1)))
            state.SkipWithError("not written");
        const double writeSeconds = write.elapsed() / 1000.0;

        state.counters["preview_s"] = previewSeconds;
        state.counters["import_s"] = writeSeconds;
        state.counters["rows_added"] = static_cast<double>(plan.timesheets.size());
        state.counters["duplicates"] = static_cast<double>(plan.duplicatesInFile + plan.duplicatesStored);
        state.counters["peak_growth_MB"] = (processmemory::peakBytes() - before) / 1e6;
    }
}
BENCHMARK(BM_PreviewAndImportToggl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The preview alone, repeated on one copy (it writes nothing), so its time can be told apart from
// the copy and the write and looked at under a profiler.
void BM_PreviewToggl(benchmark::State& state) {
    const QString file = togglFile();
    const QString folder = freshCopy();
    TdmData data;
    data.DataModuleCreate(folder);
    for (auto _ : state) {
        const SourceTable table = readImportFile(file);
        ImportSettings settings;
        settings.mapping = table.mapping;
        settings.dateOrder = DateOrder::DayFirst;
        const std::unique_ptr<SQLite::Database> reader = data.MainDB.openReader();
        const ImportPlan plan = planImport(*reader, table, settings, UserFormats::fixed());
        state.counters["rows_added"] = static_cast<double>(plan.timesheets.size());
        state.counters["duplicates"] = static_cast<double>(plan.duplicatesInFile + plan.duplicatesStored);
    }
}
BENCHMARK(BM_PreviewToggl)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// The command-line tool: the same file into a scratch table, then into the timesheet table.
void BM_Sqlite3ImportAndInsertSelect(benchmark::State& state) {
    const QString file = togglFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshCopy();
        const QString script =
            QStringLiteral(
                ".import --csv '%1' scratch\n"
                "BEGIN;\n"
                "INSERT INTO TIMESHEET (TS_PK, TS_StartDate, TS_StartTime, TS_EndDate, TS_EndTime, "
                "TS_TotalDuration, TS_Rate, TS_Billable, TS_TotalAmount, TS_Notes) "
                "SELECT '{' || hex(randomblob(16)) || '}', \"Start date\", \"Start time\", "
                "\"End date\", \"End time\", (unixepoch('1970-01-01 ' || Duration)) / 86400.0, 0, "
                "Billable = 'Yes', 0, Description FROM scratch;\n"
                "COMMIT;\n"
                "DROP TABLE scratch;\n")
                .arg(file);
        state.ResumeTiming();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {folder + QStringLiteral("timesheet.dat")});
        sqlite.write(script.toUtf8());
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(-1);
        if (sqlite.exitCode() != 0)
            state.SkipWithError(sqlite.readAllStandardError().constData());
    }
}
BENCHMARK(BM_Sqlite3ImportAndInsertSelect)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
