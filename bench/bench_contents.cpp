// What "Add a folder" on the transfer's contents screen costs once the walk
// is done: the entries of a folder merged into the contents tree, the tree
// expanded and the screen painted (fill), for folders of 1,000 files (wide)
// and for many small folders (bushy: 9 files each). The time should grow with
// the entries, not faster, and stay well below the walk's (bench_walk).
//
// The trees go to VORN_BENCH_DIR (default /tmp) and are removed at the end.
// Run it in a world of its own (its controller purges old caches of the
// user's data folder), offscreen, from a Release build:
//   tests/testenv.sh build-bench/bench/bench_contents
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferwalk.h"

#include "benchtrees.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <rapidjson/document.h>

#include <memory>

using kestrane::VornTransferController;
using kestrane::VornTransferDetails;
using kestrane::VornTransferEntry;
using kestrane::VornTransferWalk;

namespace {

std::unique_ptr<VornTransferController> newController()
{
    auto pController = std::make_unique<VornTransferController>(QStringList());
    rapidjson::Document oAnswer;
    oAnswer.Parse("{\"configuration\":{\"Options\":{\"MaxUploadSize64\":\"1000000000000\"}}}");
    pController->account().oConfiguration.loadServerConfiguration(oAnswer);
    return pController;
}

void fillOnce(benchmark::State& a_oState, const QString& a_sTop)
{
    int nEntries = 0;
    for (auto _ : a_oState) {
        a_oState.PauseTiming();
        auto pController = newController();
        auto pScreen = std::make_unique<VornTransferDetails>(*pController);
        pScreen->show();
        QApplication::processEvents();
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        QList<VornTransferEntry*> lTree;
        bool bTooLarge = false;
        oWalk.run({a_sTop}, bTooLarge, lTree);
        // Taken apart as the screen takes a walk's tree.
        const QList<VornTransferEntry*> lItems = VornTransferEntry::flattened(lTree);
        nEntries = lItems.size();
        a_oState.ResumeTiming();

        pScreen->addEntries(lItems);
        QApplication::processEvents();

        a_oState.PauseTiming();
        pScreen.reset();
        pController.reset();
        a_oState.ResumeTiming();
    }
    a_oState.counters["entries"] = nEntries;
    a_oState.counters["entries/s"] = benchmark::Counter(double(nEntries), benchmark::Counter::kIsIterationInvariantRate);
}

void fillWide(benchmark::State& a_oState)
{
    fillOnce(a_oState, wideTree(int(a_oState.range(0)), 1000));
}

void fillBushy(benchmark::State& a_oState)
{
    fillOnce(a_oState, wideTree(int(a_oState.range(0)), 9));
}

} // namespace

BENCHMARK(fillWide)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(fillBushy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication oApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    removeBenchTrees();
    return 0;
}
