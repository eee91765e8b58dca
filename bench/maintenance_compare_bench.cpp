// Backup and restore against plainly copying the five files, and repair against the engine's own
// recovery (`sqlite3 FILE .recover`), on the generator's large folder. Each run times both sides
// one after the other, in alternating order, so the load of a shared machine falls on both alike,
// and reports their ratio.
//
//   maintenance_compare_bench [--scale=F] [benchmark flags]

#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/repair.h"
#include "core/types/guid.h"
#include "generator/datagenerator.h"
#include "support/recoverycompare.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

namespace {

// The root under the temporary folder that holds every folder this run writes to; folders()
// removes it whole on its first call, so nothing left by an earlier run survives into the timings.
const QString kRoot = QDir::tempPath() + QStringLiteral("/horalyn-compare-bench/");

// Runs a shell command and prints it on standard error when its status is not zero; the callers
// here ignore the status, so a failed command is still timed.
int run(const std::string& command) {
    const int result = std::system(command.c_str());
    if (result != 0)
        std::cerr << "failed: " << command << '\n';
    return result;
}

// Each table file's path with a leading space, e.g. " /x/a.dat /x/b.dat", so it can be appended
// straight after a command name such as cp or cat.
std::string fileList(const QString& folder) {
    std::string list;
    for (const TableDef& table : schema::tables())
        list += ' ' + (folder + table.qfileName()).toStdString();
    return list;
}

// Wall-clock time of one call of work, from the timer's nanoseconds; 1500000000 ns gives 1.5.
double seconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The generated folder the other data benchmarks use (or HORALYN_MAINTENANCE_FOLDER); only ever
// copied from.
QString dataSet() {
    // Looked up once, on the first call; every later call returns the same path.
    static const QString folder = datagen::BenchDataFolder("HORALYN_MAINTENANCE_FOLDER", 20240610);
    return folder;
}

// The program's data folder (a working copy of the generated one), its backup folder, and where
// the plain copies go.
struct Folders {
    QString data = kRoot + QStringLiteral("data/");
    QString backup = kRoot + QStringLiteral("backup/");
    QString plain = kRoot + QStringLiteral("copy/");
};

// Made once, on main's call before any benchmark runs: clears kRoot, makes the three folders and
// copies the data set's table files into the data folder, so the benchmarks write to that copy and
// not to the generated folder.
const Folders& folders() {
    static const Folders made = [] {
        const QString source = dataSet();
        Folders f;
        QDir(kRoot).removeRecursively();
        for (const QString& folder : {f.data, f.backup, f.plain})
            QDir().mkpath(folder);
        run("cp" + fileList(source) + ' ' + f.data.toStdString());
        std::cerr << "data set: " << source.toStdString() << '\n';
        std::cerr << "engine's recovery: " << recoverycompare::engineTool().toStdString()
                  << (recoverycompare::engineRecovers() ? "" : " (cannot read pages: recovers nothing)")
                  << '\n';
        return f;
    }();
    return made;
}

// Only the cp is timed; it overwrites the copy that the previous round left in the plain folder.
double copyWithCp() {
    const Folders& f = folders();
    return seconds([&] { run("cp" + fileList(f.data) + ' ' + f.plain.toStdString()); });
}

// Times ours and cp in turn, cp first every other time.
void compareWithCp(benchmark::State& state, const std::function<void()>& before,
                   const std::function<void()>& ours) {
    double oursTotal = 0;
    double cpTotal = 0;
    int round = 0;
    // before() runs untimed, then the order flips each round: round 0 times ours first, round 1
    // times cp first, and so on.
    for (auto _ : state) {
        before();
        double mine = 0;
        double theirs = 0;
        if (round++ % 2 == 0) {
            mine = seconds(ours);
            theirs = copyWithCp();
        } else {
            theirs = copyWithCp();
            mine = seconds(ours);
        }
        // Only our side goes into the manual time; cp's time is kept only in the counters.
        state.SetIterationTime(mine);
        oursTotal += mine;
        cpTotal += theirs;
    }
    // round ends equal to the iteration count, so these are per-round averages; ratio divides the
    // totals, e.g. five rounds of 2 s ours and 1 s cp give 10/5 = 2, above 1 meaning ours took
    // longer.
    state.counters["ours_s"] = oursTotal / round;
    state.counters["cp_s"] = cpTotal / round;
    state.counters["ratio"] = oursTotal / cpTotal;
}

// One data module for the whole run, opened on the working copy and never deleted; the first call
// also takes the first backup.
TdmData& program() {
    static TdmData* data = [] {
        auto* made = new TdmData;
        made->DataModuleCreate(folders().data);
        // A first backup, so each run starts from a backup folder that holds a set.
        run("cat" + fileList(folders().data) + " > /dev/null");
        CopyDataFiles(*made, false, folders().data, folders().backup, {});
        return made;
    }();
    return *data;
}

void backup() {
    CopyDataFiles(program(), false, folders().data, folders().backup, {});
}

// A day of work: a few hundred new timesheets.
void addADay() {
    SQLite::Database& db = program().MainDB.db();
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO TIMESHEET (TS_PK, TS_StartDate, TS_Notes) VALUES (?, ?, ?)");
    for (int i = 0; i < 300; ++i) {
        insert.bind(1, NewGuidKey().toStdString());
        insert.bind(2, "2024-06-11");
        insert.bind(3, "A day's work");
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

// Sets rowid to itself on each table's row with the largest rowid, so every table is written to
// while its content stays the same; on an empty table the subquery gives NULL and no row matches.
void changeEveryTable() {
    SQLite::Database& db = program().MainDB.db();
    for (const TableDef& table : schema::tables())
        db.exec(QStringLiteral("UPDATE %1 SET rowid = rowid WHERE rowid = (SELECT max(rowid) FROM %1)")
                    .arg(table.qsqlName())
                    .toStdString());
}

void BackupAfterADayOfChange(benchmark::State& state) {
    compareWithCp(state, addADay, backup);
}

void BackupAfterNoChange(benchmark::State& state) {
    // A backup before timing, so the timed backups find a backup folder that already matches the
    // data folder.
    backup();
    compareWithCp(
        state, [] {}, backup);
}

void BackupAfterAChangeToEveryTable(benchmark::State& state) {
    compareWithCp(state, changeEveryTable, backup);
}

void Restore(benchmark::State& state) {
    // Gives restore a set to copy back; each round restores that same set over the data folder.
    backup();
    compareWithCp(
        state, [] {}, [] { CopyDataFiles(program(), true, folders().data, folders().backup, {}); });
}

// The timesheet table with a stretch of rows deleted, so it has a free list to damage.
QString repairOriginal() {
    // Made once: a fresh copy of the generated timesheet file with rows 400000 to 410000 deleted,
    // which leaves free pages; the TRUNCATE checkpoint writes any write-ahead log back into the
    // file, so the bytes read raw later include the deletion.
    static const QString original = [] {
        const QString path = kRoot + QStringLiteral("original/timesheet.dat");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        QFile::copy(dataSet() + QStringLiteral("timesheet.dat"), path);
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DELETE FROM TIMESHEET WHERE rowid BETWEEN 400000 AND 410000");
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        return path;
    }();
    return original;
}

// Each round writes the same damaged bytes into two fresh folders, repairs one with ours and
// recovers the other with the engine, alternating which goes first, then counts the rows of each
// result against the undamaged original.
void RepairAgainstRecover(benchmark::State& state, const recoverycompare::Damage& damage) {
    const QString original = repairOriginal();
    const QString ours = kRoot + QStringLiteral("repair/ours/");
    const QString engine = kRoot + QStringLiteral("repair/engine/");
    recoverycompare::Count mine;
    recoverycompare::Count theirs;
    int round = 0;
    for (auto _ : state) {
        for (const QString& folder : {ours, engine}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        QByteArray bytes;
        {
            QFile file(original);
            file.open(QIODevice::ReadOnly);
            bytes = file.readAll();
        }
        // The damage is applied to the bytes in memory with the same arguments every round, so
        // both sides start from identical files.
        damage.apply(bytes, original, "TIMESHEET", 7);
        for (const QString& folder : {ours, engine}) {
            QFile file(folder + QStringLiteral("timesheet.dat"));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        bytes.clear();
        auto repairOurs = [&] { mine.seconds = seconds([&] { maintenance::repairTables(ours, 0, {}); }); };
        auto recover = [&] {
            theirs.seconds = recoverycompare::recoverWithEngine(engine + QStringLiteral("timesheet.dat"),
                                                                engine + QStringLiteral("recovered.db"));
        };
        if (round++ % 2 == 0) {
            repairOurs();
            recover();
        } else {
            recover();
            repairOurs();
        }
        state.SetIterationTime(mine.seconds);
        // compareRows returns a new Count whose seconds would replace the timings, so they are
        // saved first and put back afterwards.
        const double oursSeconds = mine.seconds;
        const double engineSeconds = theirs.seconds;
        mine = recoverycompare::compareRows(original, ours + QStringLiteral("timesheet.dat"), "TIMESHEET");
        theirs = recoverycompare::compareRows(original, engine + QStringLiteral("recovered.db"), "TIMESHEET");
        mine.seconds = oursSeconds;
        theirs.seconds = engineSeconds;
    }
    // mine and theirs are replaced every round, so these counters describe the last round only.
    state.counters["ours_right"] = static_cast<double>(mine.right);
    state.counters["ours_wrong"] = static_cast<double>(mine.wrong);
    state.counters["recover_right"] = static_cast<double>(theirs.right);
    state.counters["recover_wrong"] = static_cast<double>(theirs.wrong);
    state.counters["recover_lost_found"] = static_cast<double>(theirs.lostAndFound);
    state.counters["ours_s"] = mine.seconds;
    state.counters["recover_s"] = theirs.seconds;
    // Guarded against an engine time of zero; 2 s ours against 4 s engine gives 0.5.
    state.counters["time_ratio"] = theirs.seconds > 0 ? mine.seconds / theirs.seconds : 0;
}

void configure(benchmark::internal::Benchmark* benchmark) {
    // Five rounds each, timed by hand, so the reported time is our side alone.
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}

} // namespace

BENCHMARK(BackupAfterADayOfChange)->Apply(configure);
BENCHMARK(BackupAfterNoChange)->Apply(configure);
BENCHMARK(BackupAfterAChangeToEveryTable)->Apply(configure);
BENCHMARK(Restore)->Apply(configure);

int main(int argc, char** argv) {
    // Our own flag is taken out before the library reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // substr(8) drops the "--scale=" prefix, so --scale=0.5 sets the variable to "0.5" before
        // folders() is first called.
        if (arg.rfind("--scale=", 0) == 0)
            qputenv("HORALYN_BENCH_SCALE", QByteArray::fromStdString(arg.substr(8)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // One repair benchmark per damage kind, registered at run time; each lambda keeps a reference
    // to an element of what damages() returns.
    for (const recoverycompare::Damage& damage : recoverycompare::damages())
        benchmark::RegisterBenchmark(
            (std::string("RepairAgainstRecover/") + damage.name).c_str(),
            [&damage](benchmark::State& state) { RepairAgainstRecover(state, damage); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    // Any flag the library does not recognise ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        // The folders are made before any benchmark starts, outside every timing; an exception
        // from setup or a benchmark prints its message and exits with 1.
        folders();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
