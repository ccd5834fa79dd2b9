// What the walk of a chosen folder costs: a chain of 2,000 nested folders
// (the walk goes down to its depth limit and names the rest) and trees of
// 10,000 and 100,000 entries (folders of 1,000 empty files). The time should
// grow with the entries, not faster.
//
// The trees go to VORN_BENCH_DIR (default /tmp) and are removed at the end.
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferwalk.h"

#include "benchtrees.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using kestrane::VornTransferEntry;
using kestrane::VornTransferWalk;

namespace {

// Made by descriptors: the chain's whole path is longer than the system takes.
QString chain(int a_nLevels)
{
    const QString sTop = benchTrees().path() + QStringLiteral("/chain%1").arg(a_nLevels);
    if (!QFileInfo::exists(sTop))
        vorntest::makeChain(sTop, a_nLevels, "d");
    return sTop;
}

int countOf(const QList<VornTransferEntry*>& a_lEntries)
{
    int nCount = 0;
    QList<const VornTransferEntry*> lStack(a_lEntries.begin(), a_lEntries.end());
    while (!lStack.isEmpty()) {
        const VornTransferEntry* pEntry = lStack.takeLast();
        ++nCount;
        for (const VornTransferEntry* pChild : pEntry->m_lChildren)
            lStack.append(pChild);
    }
    return nCount;
}

void walkOnce(benchmark::State& a_oState, const QString& a_sTop)
{
    int nEntries = 0;
    int nLeftOut = 0;
    for (auto _ : a_oState) {
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        QList<VornTransferEntry*> lEntries;
        bool bTooLarge = false;
        benchmark::DoNotOptimize(oWalk.run({a_sTop}, bTooLarge, lEntries));
        a_oState.PauseTiming();
        nEntries = countOf(lEntries);
        nLeftOut = oWalk.tooDeep().size();
        qDeleteAll(lEntries);
        a_oState.ResumeTiming();
    }
    a_oState.counters["entries"] = nEntries;
    a_oState.counters["tooDeep"] = nLeftOut;
    a_oState.counters["entries/s"] = benchmark::Counter(double(nEntries), benchmark::Counter::kIsIterationInvariantRate);
}

void walkChain(benchmark::State& a_oState)
{
    walkOnce(a_oState, chain(int(a_oState.range(0))));
}

void walkWide(benchmark::State& a_oState)
{
    walkOnce(a_oState, wideTree(int(a_oState.range(0)), 1000));
}

} // namespace

BENCHMARK(walkChain)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(walkWide)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication oApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    removeBenchTrees();
    return 0;
}
