// What the walk of a chosen folder costs: a chain of 2,000 nested folders
// (the walk goes down to its depth limit and names the rest) and trees of
// 10,000 and 100,000 entries (folders of 1,000 empty files). The time should
// grow with the entries, not faster.
//
// The trees go to VORN_BENCH_DIR (default /tmp) and are removed at the end.
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferwalk.h"
#include "transfer/transferfixture.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kestrane::VornTransferEntry;
using kestrane::VornTransferWalk;

namespace {

QString benchFolder()
{
    const QString sDir = qEnvironmentVariable("VORN_BENCH_DIR");
    return sDir.isEmpty() ? QStringLiteral("/tmp") : sDir;
}

QTemporaryDir& trees()
{
    static QTemporaryDir s_oDir(benchFolder() + QStringLiteral("/vorn-walk-XXXXXX"));
    return s_oDir;
}

// Made by descriptors: the chain's whole path is longer than the system takes.
QString chain(int a_nLevels)
{
    const QString sTop = trees().path() + QStringLiteral("/chain%1").arg(a_nLevels);
    if (!QFileInfo::exists(sTop))
        vorntest::makeChain(sTop, a_nLevels, "d");
    return sTop;
}

QString wide(int a_nEntries)
{
    const QString sTop = trees().path() + QStringLiteral("/wide%1").arg(a_nEntries);
    if (QFileInfo::exists(sTop))
        return sTop;
    const int nPerFolder = 1000;
    for (int nFolder = 0; nFolder * (nPerFolder + 1) < a_nEntries; ++nFolder) {
        const QString sFolder = sTop + QStringLiteral("/folder%1").arg(nFolder, 4, 10, QLatin1Char('0'));
        QDir().mkpath(sFolder);
        const int nFd = ::open(QFile::encodeName(sFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < nPerFolder; ++i) {
            const QByteArray oName = "file" + QByteArray::number(i) + ".txt";
            const int nFile = ::openat(nFd, oName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (nFile >= 0)
                ::close(nFile);
        }
        ::close(nFd);
    }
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
    walkOnce(a_oState, wide(int(a_oState.range(0))));
}

} // namespace

BENCHMARK(walkChain)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(walkWide)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication oApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // QTemporaryDir's own removal works by paths, too long in the chain.
    vorntest::removeTree(trees().path());
    return 0;
}
