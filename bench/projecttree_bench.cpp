// Rebuilding the project tree at 1k, 10k and 100k projects: it must grow linearly.
#include "core/data/datamodule.h"
#include "generator/datagenerator.h"
#include "gui/tree/projecttreeview.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// A generated folder with one client per ten projects (at least one) and no timesheets, accounts
// or vehicles, so only the tree's size varies; e.g. 1000 projects give 100 clients.
QString folderFor(qint64 projects) {
    datagen::Sizes sizes;
    sizes.clients = std::max<qint64>(1, projects / 10);
    sizes.projects = projects;
    sizes.timesheets = 0;
    sizes.accounts = 0;
    sizes.vehicles = 0;
    return datagen::CachedDataFolder(sizes);
}

// The folder is opened once outside the timed loop, and each iteration rebuilds the tree into the
// same view; reading the row count keeps the build from being optimized away.
void BM_BuildProjectTree(benchmark::State& state) {
    TdmData data;
    data.DataModuleCreate(folderFor(state.range(0)));
    TProjectTreeView view;
    for (auto _ : state) {
        BuildProjectTree(data, view);
        benchmark::DoNotOptimize(view.treeModel()->rowCount());
    }
    state.counters["nodes"] = view.treeModel()->tree()->nodeCount();
    // The project count is N for the linear fit declared with oN below.
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_BuildProjectTree)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
