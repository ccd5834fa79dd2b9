// What encrypting a converted job costs: the content part's AES-256-GCM and
// the container's HMAC-SHA256, read from and written to the work folder as a
// job does, without the conversion. bench/run_container_bench.sh sets these
// figures beside OpenSSL's on the same machine.
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

using kestrane::VornPrinterController;
using kestrane::VornPrinterConverter;

namespace {

// The peak resident memory since the last reset, in bytes.
long long peakRss()
{
    FILE* pStatus = std::fopen("/proc/self/status", "r");
    if (!pStatus)
        return -1;
    char sLine[256];
    long long nKb = -1;
    while (std::fgets(sLine, sizeof sLine, pStatus))
        if (std::strncmp(sLine, "VmHWM:", 6) == 0)
            nKb = std::atoll(sLine + 6);
    std::fclose(pStatus);
    return nKb * 1024;
}

void resetPeakRss()
{
    if (FILE* pClear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", pClear);
        std::fclose(pClear);
    }
}

// A job in a spool folder of its own and the converter of it, whose work
// folder holds a converted PDF of the given size.
struct Job
{
    QTemporaryDir spool;
    std::unique_ptr<VornPrinterController> controller;
    std::unique_ptr<VornPrinterConverter> converter;

    explicit Job(qint64 a_nSize)
    {
        QFile oInfo(spool.filePath("bench.info"));
        oInfo.open(QIODevice::WriteOnly);
        oInfo.write(QByteArray(5, '\0'));
        oInfo.close();
        controller = std::make_unique<VornPrinterController>(spool.path(), QStringLiteral("bench"));
        controller->document().sContentName = QStringLiteral("bench");
        converter = std::make_unique<VornPrinterConverter>(*controller, 210, 0, QString());

        QFile oPdf(converter->workFolder() + QStringLiteral("content_tmp.pdf"));
        oPdf.open(QIODevice::WriteOnly);
        QByteArray oBlock(8 << 20, '\0');
        QRandomGenerator oRandom(1);
        oRandom.fillRange(reinterpret_cast<quint32*>(oBlock.data()), oBlock.size() / 4);
        for (qint64 nLeft = a_nSize; nLeft > 0; nLeft -= oBlock.size())
            oPdf.write(oBlock.constData(), qMin<qint64>(nLeft, oBlock.size()));
    }
    ~Job()
    {
        // The converter before the controller it reads.
        converter.reset();
    }
};

void encryptAndHmac(benchmark::State& a_oState)
{
    const qint64 nSize = a_oState.range(0) << 20;
    Job oJob(nSize);
    oJob.converter->generateHeader();
    resetPeakRss();
    const long long nBefore = peakRss();
    const QString sPart = oJob.converter->workFolder() + QStringLiteral("content.pdf");
    // One run before the timed ones: each timed run then writes its part into
    // memory just given back by the part before, as the OpenSSL reference
    // writes into the file it wrote the round before. Memory that the system
    // has not touched for a while costs much more to fill on a virtual
    // machine, and that cost would otherwise fall on one side only.
    if (oJob.converter->cryptPDFContent() != 0 || oJob.converter->computeVornHMAC() != 0) {
        a_oState.SkipWithError("encryption failed");
        return;
    }
    for (auto _ : a_oState) {
        // A job writes its content part once, into a new file.
        a_oState.PauseTiming();
        QFile::remove(sPart);
        a_oState.ResumeTiming();
        if (oJob.converter->cryptPDFContent() != 0 || oJob.converter->computeVornHMAC() != 0) {
            a_oState.SkipWithError("encryption failed");
            break;
        }
    }
    a_oState.SetBytesProcessed(a_oState.iterations() * nSize);
    a_oState.counters["peak_rss_MB"] = double(peakRss()) / (1 << 20);
    a_oState.counters["rss_growth_MB"] = double(peakRss() - nBefore) / (1 << 20);
}
BENCHMARK(encryptAndHmac)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrane"));
    QCoreApplication::setApplicationName(QStringLiteral("VornFilesPrinter"));
    QCoreApplication oApplication(argc, argv);
    VornPrinterController::g_nStartPauseMs = 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
