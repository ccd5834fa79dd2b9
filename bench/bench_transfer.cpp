// A transfer of 10,000 files (2 GB in all) to the local service, from the
// build's first step to the declaration, as the progress screen drives it:
// the whole time next to the pauses the build and the upload make on purpose
// (50 ms after each block read), and the peak memory (RSS) of the process.
//
// Target: peak RSS under 150 MB; the time is reported beside the pauses.
// Run it in a world of its own (settings, keyring), from a Release build:
//   tests/testenv.sh build-bench/bench/bench_transfer
// VORN_BENCH_TRANSFER_BYTES and VORN_BENCH_TRANSFER_FILES set other sizes;
// the files go to VORN_BENCH_DIR (default /tmp).
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferiodevice.h"

#include "common/localservice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace kestrane;

namespace {

const char* const kLogin = "bench@vornfiles.test";
const char* const kPassword = "Bench-Password-1";

double peakRssMb()
{
    QFile oStatus("/proc/self/status");
    if (!oStatus.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& oLine : oStatus.readAll().split('\n'))
        if (oLine.startsWith("VmHWM:"))
            return oLine.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

qint64 envNumber(const char* a_pName, qint64 a_nDefault)
{
    bool bOk = false;
    const qint64 n = qEnvironmentVariable(a_pName).toLongLong(&bOk);
    return bOk && n > 0 ? n : a_nDefault;
}

// Waits for one of the controller's signals, or a_nMs.
template <typename Signal>
bool waitFor(VornTransferController& a_oController, Signal a_pSignal, int a_nMs, QString* a_pError = nullptr)
{
    QEventLoop oLoop;
    bool bDone = false;
    QObject::connect(&a_oController, a_pSignal, &oLoop, [&] {
        bDone = true;
        oLoop.quit();
    });
    QObject::connect(&a_oController, &VornTransferController::generateTransferError, &oLoop,
                     [&](const QString& a_sError) {
                         if (a_pError)
                             *a_pError = a_sError;
                         oLoop.quit();
                     });
    QObject::connect(&a_oController, &VornController::connectUserError, &oLoop, [&](const QString& a_sError) {
        if (a_pError)
            *a_pError = a_sError;
        oLoop.quit();
    });
    QTimer::singleShot(a_nMs, &oLoop, &QEventLoop::quit);
    oLoop.exec();
    return bDone;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    QCoreApplication::setOrganizationName("VornFiles");
    QCoreApplication::setApplicationName("VornFilesPrinter-bench");
    const qint64 nBytes = envNumber("VORN_BENCH_TRANSFER_BYTES", 2000000000LL);
    const qint64 nFiles = envNumber("VORN_BENCH_TRANSFER_FILES", 10000);

    vorntest::LocalService oService;
    if (!oService.start()) {
        std::fprintf(stderr, "The local service did not start\n");
        return 2;
    }
    oService.control("account", {{"login", kLogin}, {"password", kPassword}});
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oService.baseUrl());

    // 100 folders of equal files, noise that does not compress.
    QTemporaryDir oTree(qEnvironmentVariable("VORN_BENCH_DIR", "/tmp") + "/vorntransferbench.XXXXXX");
    const qint64 nFileSize = nBytes / nFiles;
    QByteArray oNoise(int(nFileSize), Qt::Uninitialized);
    QRandomGenerator oRandom(11);
    for (qint64 i = 0; i < nFiles; ++i) {
        const QString sFolder = oTree.filePath(QString::asprintf("dossier%03lld", i % 100));
        QDir().mkpath(sFolder);
        oRandom.fillRange(reinterpret_cast<quint32*>(oNoise.data()), oNoise.size() / 4);
        QFile oFile(sFolder + QString::asprintf("/fichier%05lld.bin", i));
        if (!oFile.open(QIODevice::WriteOnly) || oFile.write(oNoise) != oNoise.size()) {
            std::fprintf(stderr, "Could not write the files\n");
            return 2;
        }
    }
    oNoise.clear();
    oNoise.squeeze();

    VornTransferController oController(QStringList{oTree.path()});
    QObject::disconnect(&oController, SIGNAL(connectUserDoneSig()), &oController, SLOT(connectUserDone()));
    QByteArray oPassword(kPassword);
    QString sError;
    oController.connectUser(kLogin, oPassword.data(), false, true);
    if (!waitFor(oController, &VornController::connectUserDoneSig, 60000, &sError)) {
        std::fprintf(stderr, "Sign-in failed: %s\n", qPrintable(sError));
        return 2;
    }
    bool bTooLarge = false;
    const qint64 nEstimate = oController.getTransferSize(oController.m_lPaths, bTooLarge, oController.m_lEntries);
    oController.m_bWide = VornTransferController::isWide(oController.estimateOf(nEstimate));
    oController.document().sTitle = QStringLiteral("Bench");
    oController.document().lContacts = {new VornEnlistmentContact(kLogin, true)};
    VornAlternateSecurity* pScreen = nullptr;
    if (!oController.alternateSecurity(pScreen) || pScreen) {
        std::fprintf(stderr, "No recipients' keys\n");
        return 2;
    }

    int nRequests = 0;
    QElapsedTimer oTimer;
    oTimer.start();
    oController.startBuild();
    const bool bDone = waitFor(oController, &VornTransferController::vornTransferDone, 3 * 3600 * 1000, &sError);
    const double fSeconds = oTimer.elapsed() / 1000.0;
    VornTasks::waitAll();
    if (!bDone) {
        std::fprintf(stderr, "The transfer failed: %s\n", qPrintable(sError));
        return 1;
    }

    // The pauses the build makes on purpose: one per block of each pass.
    const QJsonObject oLog = oService.control("log", {});
    for (const QJsonValue& oEntry : oLog.value("requests").toArray())
        nRequests += oEntry.toObject().value("path").toString().startsWith("/v1/printer/uploadvornchunked/");
    const qint64 nContainer = oService.control("upload/info", {{"content", oController.document().sContentName}})
                                  .value("upload").toObject().value("size").toVariant().toLongLong();
    const auto blocks = [](qint64 a_nBytes, qint64 a_nBlock) { return (a_nBytes + a_nBlock - 1) / a_nBlock; };
    const qint64 nPauses = nFiles * blocks(nFileSize, VornTransferController::kBlockSize) // encryption
                           + blocks(nContainer, VornTransferController::kBlockSize)      // integrity value
                           + blocks(nContainer, VornTransferIODevice::kDigestBlock)      // upload digest
                           + blocks(nContainer, VornTransferIODevice::kMaxRead)          // upload reads
                           + nRequests - 1;                                              // between requests
    const double fPauses = nPauses * 0.05;
    std::printf("files: %lld, %lld bytes; container: %lld bytes in %d requests\n", nFiles, nBytes, nContainer,
                nRequests);
    std::printf("time: %.1f s; mandated pauses: %.1f s; time beyond the pauses: %.1f s\n", fSeconds, fPauses,
                fSeconds - fPauses);
    const double fRss = peakRssMb();
    std::printf("peak RSS: %.1f MB (target under 150 MB): %s\n", fRss, fRss < 150 ? "met" : "MISSED");
    return fRss < 150 ? 0 : 1;
}
