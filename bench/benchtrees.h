#pragma once

// The trees of files that the walk and contents benchmarks read: made once
// per run in a folder of the benchmark's own, in VORN_BENCH_DIR (default
// /tmp), which main removes at the end with removeBenchTrees().

#include "transfer/transferfixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

inline QTemporaryDir& benchTrees()
{
    static QTemporaryDir s_oDir([] {
        const QString sDir = qEnvironmentVariable("VORN_BENCH_DIR");
        return (sDir.isEmpty() ? QStringLiteral("/tmp") : sDir) + QStringLiteral("/vorn-")
               + QCoreApplication::applicationName() + QStringLiteral("-XXXXXX");
    }());
    return s_oDir;
}

// a_nEntries entries in folders of a_nPerFolder empty files (made at the
// first call with these numbers).
inline QString wideTree(int a_nEntries, int a_nPerFolder)
{
    const QString sTop = benchTrees().path() + QStringLiteral("/wide%1-%2").arg(a_nEntries).arg(a_nPerFolder);
    if (!QFileInfo::exists(sTop))
        vorntest::makeFolders(sTop, a_nEntries, a_nPerFolder);
    return sTop;
}

// By descriptors: QTemporaryDir's own removal goes by paths, which a deep
// chain makes too long.
inline void removeBenchTrees()
{
    vorntest::removeTree(benchTrees().path());
}
