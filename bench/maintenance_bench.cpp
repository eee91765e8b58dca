// Backup and restore of a large data folder, against plainly copying the five files.
//
//   maintenance_bench [--scale=F] [benchmark flags]
//
// The data set is the generator's default (a million timesheets) unless --scale or the
// environment variable HORALYN_BENCH_SCALE shrinks or grows it; it is generated once into a
// cached folder under the temporary folder.

#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/upgrade.h"
#include "generator/datagenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Folders {
    QString data;     // a working copy of the generated folder: the program's data folder
    QString backup;   // where the program backs up to
    QString plain;    // where the plain copies go
    qint64 bytes = 0; // of the five table files
};

int run(const std::string& command) {
    const int result = std::system(command.c_str());
    if (result != 0)
        std::cerr << "failed: " << command << '\n';
    return result;
}

std::string fileList(const QString& folder) {
    std::string list;
    for (const TableDef& table : schema::tables())
        list += ' ' + (folder + table.qfileName()).toStdString();
    return list;
}

const Folders& folders() {
    static const Folders made = [] {
        const datagen::Sizes sizes = datagen::BenchSizes();
        const QString source = datagen::CachedDataFolder(sizes);
        const QString root = QDir::tempPath() + QStringLiteral("/horalyn-maintenance-bench/");
        Folders folders{root + QStringLiteral("data/"), root + QStringLiteral("backup/"),
                        root + QStringLiteral("copy/")};
        QDir(root).removeRecursively();
        for (const QString& folder : {folders.data, folders.backup, folders.plain})
            QDir().mkpath(folder);
        run("cp" + fileList(source) + ' ' + folders.data.toStdString());
        for (const TableDef& table : schema::tables())
            folders.bytes += QFileInfo(folders.data + table.qfileName()).size();
        std::cerr << "data set " << sizes.tag().toStdString() << ": " << folders.bytes / 1000000 << " MB in "
                  << source.toStdString() << '\n';
        return folders;
    }();
    return made;
}

void finish(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * folders().bytes);
    state.counters["MB"] = static_cast<double>(folders().bytes) / 1e6;
}

void CopyWithCp(benchmark::State& state) {
    const Folders& f = folders();
    const std::string command = "cp" + fileList(f.data) + ' ' + f.plain.toStdString();
    for (auto _ : state)
        run(command);
    finish(state);
}

// The same copy, flushed to disk as the program's backup is.
void CopyWithCpAndSync(benchmark::State& state) {
    const Folders& f = folders();
    const std::string command =
        "cp" + fileList(f.data) + ' ' + f.plain.toStdString() + " && sync" + fileList(f.plain);
    for (auto _ : state)
        run(command);
    finish(state);
}

void CopyWithCopyFile(benchmark::State& state) {
    const Folders& f = folders();
    for (auto _ : state)
        for (const TableDef& table : schema::tables())
            std::filesystem::copy_file((f.data + table.qfileName()).toStdString(),
                                       (f.plain + table.qfileName()).toStdString(),
                                       std::filesystem::copy_options::overwrite_existing);
    finish(state);
}

// The check that backup and restore run on every copy, alone.
void CheckOnly(benchmark::State& state) {
    const Folders& f = folders();
    for (auto _ : state)
        for (const TableDef& table : schema::tables())
            if (maintenance::checkTableFile(f.data + table.qfileName(), table.qsqlName()).has_value())
                state.SkipWithError("the generated table is damaged");
    finish(state);
}

void Backup(benchmark::State& state) {
    const Folders& f = folders();
    TdmData data;
    data.DataModuleCreate(f.data);
    for (auto _ : state)
        CopyDataFiles(data, false, f.data, f.backup, {});
    finish(state);
}

void Restore(benchmark::State& state) {
    const Folders& f = folders();
    TdmData data;
    data.DataModuleCreate(f.data);
    CopyDataFiles(data, false, f.data, f.backup, {});
    for (auto _ : state)
        CopyDataFiles(data, true, f.data, f.backup, {});
    finish(state);
}

qint64 folderBytes(const QString& folder) {
    qint64 bytes = 0;
    for (const TableDef& table : schema::tables())
        bytes += QFileInfo(folder + table.qfileName()).size();
    return bytes;
}

// A table file as an earlier build left it: memo columns declared MEMO, no secondary indexes, and
// no free pages where they were.
void makeOlder(const QString& path) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    std::vector<std::string> indexes;
    {
        SQLite::Statement found(db,
                                "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (found.executeStep())
            indexes.push_back(found.getColumn(0).getString());
    }
    for (const std::string& name : indexes)
        db.exec("DROP INDEX \"" + name + "\"");
    db.exec("PRAGMA writable_schema = ON");
    db.exec("UPDATE sqlite_master SET sql = replace(sql, 'MEMO TEXT', 'MEMO') WHERE type = 'table'");
    db.exec("PRAGMA writable_schema = OFF");
    db.exec("VACUUM");
}

// The first start of this version on the generator's folder as an earlier build wrote it: every
// table rebuilt with today's declarations and indexes before it is attached.
void FirstStartOnAnOlderFolder(benchmark::State& state) {
    const QString source = datagen::CachedDataFolder(datagen::BenchSizes());
    const QString older = QDir::tempPath() + QStringLiteral("/horalyn-maintenance-bench/older/");
    double before = 0;
    double timesheetsBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(older).removeRecursively();
        QDir().mkpath(older);
        run("cp" + fileList(source) + ' ' + older.toStdString());
        for (const TableDef& table : schema::tables())
            makeOlder(older + table.qfileName());
        before = static_cast<double>(folderBytes(older));
        timesheetsBefore = static_cast<double>(QFileInfo(older + QStringLiteral("timesheet.dat")).size());
        state.ResumeTiming();
        maintenance::doStartupWork(older, maintenance::startupWork(older), {});
    }
    state.counters["MB_before"] = before / 1e6;
    state.counters["MB_after"] = static_cast<double>(folderBytes(older)) / 1e6;
    state.counters["MB_generated"] = static_cast<double>(folderBytes(source)) / 1e6;
    state.counters["timesheet_MB_before"] = timesheetsBefore / 1e6;
    state.counters["timesheet_MB_after"] =
        static_cast<double>(QFileInfo(older + QStringLiteral("timesheet.dat")).size()) / 1e6;
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
}

} // namespace

BENCHMARK(CopyWithCp)->Apply(configure);
BENCHMARK(CopyWithCpAndSync)->Apply(configure);
BENCHMARK(CopyWithCopyFile)->Apply(configure);
BENCHMARK(CheckOnly)->Apply(configure);
BENCHMARK(Backup)->Apply(configure);
BENCHMARK(Restore)->Apply(configure);
BENCHMARK(FirstStartOnAnOlderFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    // Our own flag is taken out before the library reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--scale=", 0) == 0)
            qputenv("HORALYN_BENCH_SCALE", QByteArray::fromStdString(arg.substr(8)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        folders();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
