// Upload of a 1 GB container to the local service over loopback: the chunk
// uploader, driven chunk after chunk as the sending step drives it, next to
// curl sending the same request bodies to the same address on one connection,
// plus the pauses between chunks that the uploader makes on purpose; and the
// peak memory (RSS) of the process.
//
// Target: uploader time / (curl time + pauses) at most 1.10, peak RSS under
// 150 MB. Run it in a world of its own (settings, keyring), from a Release build:
//   tests/testenv.sh build-bench/bench/bench_upload
// VORN_BENCH_UPLOAD_BYTES sets another container size for a quick run.
#include "app/vorncontroller.h"
#include "app/vornprinterconfiguration.h"
#include "protection/vorniodevice.h"
#include "webservice/vornprinterfileuploader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/rsa.h>

#include <cstdio>

using namespace kestrane;

namespace {

class BenchController : public VornController
{
public:
    void saveProfile() override {}
};

// Peak resident memory of the process so far, in MB.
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

struct sLocalService
{
    QTemporaryDir oFolder;
    QProcess oProcess;
    QString sBase;

    bool start()
    {
        const QString sService = QStringLiteral(VORN_SOURCE_DIR "/localservice/vornservice.py");
        const QString sKeys = oFolder.filePath("keys");
        if (QProcess::execute(VORN_PYTHON, {sService, "--make-keys", sKeys}) != 0)
            return false;
        oProcess.start(VORN_PYTHON, {sService, "--keys", sKeys, "--data", oFolder.filePath("data"), "--port", "0", "--demo"});
        if (!oProcess.waitForReadyRead(30000))
            return false;
        const QByteArray oLine = oProcess.readLine().trimmed();
        if (!oLine.startsWith("PORT "))
            return false;
        sBase = "http://127.0.0.1:" + QString::fromLatin1(oLine.mid(5));
        return true;
    }

    ~sLocalService()
    {
        oProcess.terminate();
        oProcess.waitForFinished(5000);
    }

    QJsonObject control(const QString& a_sName, const QJsonObject& a_oBody)
    {
        QNetworkAccessManager oManager;
        QNetworkRequest oRequest(QUrl(sBase + "/_control/" + a_sName));
        oRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* pReply = oManager.post(oRequest, QJsonDocument(a_oBody).toJson());
        QEventLoop oLoop;
        QObject::connect(pReply, &QNetworkReply::finished, &oLoop, &QEventLoop::quit);
        oLoop.exec();
        const QJsonObject oAnswer = QJsonDocument::fromJson(pReply->readAll()).object();
        delete pReply;
        return oAnswer;
    }

    bool complete(const QString& a_sName)
    {
        return control("upload/info", {{"content", a_sName}}).value("upload").toObject().value("complete").toBool();
    }
};

bool signIn(sLocalService& a_oService, BenchController& a_oController)
{
    QProcess oHelper;
    oHelper.start(VORN_PYTHON, {QStringLiteral(VORN_SOURCE_DIR "/bench/upload_session.py"),
                                a_oService.oFolder.filePath("keys"), a_oService.sBase});
    if (!oHelper.waitForFinished(60000) || oHelper.exitCode() != 0)
        return false;
    const QList<QByteArray> lLines = oHelper.readAllStandardOutput().split('\n');
    if (lLines.size() < 2)
        return false;
    a_oController.m_sSession = QString::fromLatin1(lLines[0]);
    CryptoPP::RSA::PrivateKey oKey;
    CryptoPP::StringSource oSource(lLines[1].toStdString(), true, new CryptoPP::Base64Decoder);
    oKey.Load(oSource);
    a_oController.m_oUserKey = oKey;
    return true;
}

// A container of a_nSize bytes of noise, written in 8 MB blocks.
bool writeContainer(const QString& a_sPath, qint64 a_nSize)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::WriteOnly))
        return false;
    QByteArray oBlock(8 << 20, Qt::Uninitialized);
    QRandomGenerator oRandom(7);
    oRandom.fillRange(reinterpret_cast<quint32*>(oBlock.data()), oBlock.size() / 4);
    for (qint64 nWritten = 0, nBlock = 0; nWritten < a_nSize; ++nBlock) {
        oBlock[0] = char(nBlock);
        oBlock[1] = char(nBlock >> 8);
        const qint64 n = qMin<qint64>(oBlock.size(), a_nSize - nWritten);
        if (oFile.write(oBlock.constData(), n) != n)
            return false;
        nWritten += n;
    }
    return true;
}

// Every request body of the device as a file of its own, for curl; the device
// is left at chunk 0 again.
QStringList writeBodies(VornIODevice& a_oDevice, const QString& a_sFolder)
{
    QStringList lFiles;
    QByteArray oPiece(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < a_oDevice.m_nChunkCount; ++i) {
        a_oDevice.m_nChunkIndex = i;
        a_oDevice.initializeChunk();
        QFile oFile(QDir(a_sFolder).filePath(QString::asprintf("%05d", i)));
        if (!oFile.open(QIODevice::WriteOnly))
            return {};
        for (qint64 n; (n = a_oDevice.read(oPiece.data(), oPiece.size())) >= 0;)
            oFile.write(oPiece.constData(), n);
        lFiles.append(oFile.fileName());
    }
    a_oDevice.m_nChunkIndex = 0;
    a_oDevice.m_nSent = 0;
    a_oDevice.initializeChunk();
    return lFiles;
}

// The sending step's loop: one uploader per chunk on a pool thread.
QString driveUpload(VornIODevice& a_oDevice, VornController& a_oController)
{
    for (;;) {
        VornPrinterFileUploader oUploader;
        bool bNext = false;
        QString sError;
        QObject::connect(&oUploader, &VornPrinterFileUploader::nextChunk, [&] { bNext = true; });
        QObject::connect(&oUploader, &VornPrinterFileUploader::uploadError, [&](const QString& a_sError) { sError = a_sError; });
        oUploader.upload(&a_oDevice, &a_oController);
        if (!bNext)
            return sError;
        a_oDevice.m_nChunkIndex += a_oDevice.m_nChunkMultiplier;
        a_oDevice.initializeChunk();
    }
}

double runCurl(sLocalService& a_oService, const QString& a_sSession, const QStringList& a_lBodies,
               const QString& a_sConfig)
{
    QFile oConfig(a_sConfig);
    if (!oConfig.open(QIODevice::WriteOnly))
        return -1;
    // No "Expect: 100-continue" round trip before each body: the uploader
    // makes none either.
    oConfig.write("silent\nheader = \"Expect:\"\nheader = \"session: " + a_sSession.toLatin1() + "\"\n");
    for (const QString& sBody : a_lBodies)
        oConfig.write("url = \"" + a_oService.sBase.toLatin1() + "/v1/printer/uploadvornchunked/BENCH-curl\"\n"
                      + "upload-file = \"" + sBody.toLatin1() + "\"\noutput = \"/dev/null\"\n");
    oConfig.close();
    QElapsedTimer oTimer;
    oTimer.start();
    QProcess oCurl;
    oCurl.start("curl", {"-K", a_sConfig});
    if (!oCurl.waitForFinished(-1) || oCurl.exitCode() != 0)
        return -1;
    return oTimer.nsecsElapsed() / 1e9;
}

void chunkedUpload(benchmark::State& a_oState)
{
    const qint64 nSize = qEnvironmentVariableIsSet("VORN_BENCH_UPLOAD_BYTES")
                             ? qgetenv("VORN_BENCH_UPLOAD_BYTES").toLongLong()
                             : qint64(1000000000);
    sLocalService oService;
    BenchController oController;
    QTemporaryDir oWork;
    const QString sContainer = oWork.filePath("container.vorn");
    if (!oService.start() || !signIn(oService, oController) || !writeContainer(sContainer, nSize)) {
        a_oState.SkipWithError("the local service, the sign-in or the container failed");
        return;
    }
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oService.sBase);
    oController.m_sContentName = "BENCH-uploader";

    QElapsedTimer oPrepare;
    oPrepare.start();
    VornIODevice oDevice(sContainer);
    if (!oDevice.prepare(oController.m_oUserKey) || !oDevice.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        a_oState.SkipWithError("the device could not be prepared");
        return;
    }
    const double fPrepare = oPrepare.nsecsElapsed() / 1e9;
    QDir(oWork.path()).mkdir("bodies");
    const QStringList lBodies = writeBodies(oDevice, oWork.filePath("bodies"));

    double fOurs = 0;
    for (auto _ : a_oState) {
        QElapsedTimer oTimer;
        oTimer.start();
        const QString sError = QtConcurrent::run([&] { return driveUpload(oDevice, oController); }).result();
        fOurs = oTimer.nsecsElapsed() / 1e9;
        a_oState.SetIterationTime(fOurs);
        if (!sError.isEmpty() || !oService.complete("BENCH-uploader")) {
            a_oState.SkipWithError(("the upload failed: " + sError).toUtf8().constData());
            return;
        }
    }
    const double fPeak = peakRssMb();
    const double fCurl = runCurl(oService, oController.m_sSession, lBodies, oWork.filePath("curl.conf"));
    if (fCurl < 0 || !oService.complete("BENCH-curl")) {
        a_oState.SkipWithError("curl failed");
        return;
    }
    const double fPauses = (oDevice.m_nChunkCount - 1) * VornPrinterFileUploader::kNextChunkPauseMs / 1000.0;
    a_oState.counters["chunks"] = oDevice.m_nChunkCount;
    a_oState.counters["prepare_s"] = fPrepare;
    a_oState.counters["uploader_s"] = fOurs;
    a_oState.counters["curl_s"] = fCurl;
    a_oState.counters["pauses_s"] = fPauses;
    a_oState.counters["ratio"] = fOurs / (fCurl + fPauses);
    a_oState.counters["ratio_no_pauses"] = (fOurs - fPauses) / fCurl;
    a_oState.counters["peak_rss_MB"] = fPeak;
    std::printf("upload of %lld bytes in %d chunks: uploader %.2f s, curl %.2f s + pauses %.2f s; ratio %.3f "
                "(target <= 1.10); peak RSS %.1f MB (target < 150); digest and signature %.2f s\n",
                static_cast<long long>(nSize), oDevice.m_nChunkCount, fOurs, fCurl, fPauses,
                fOurs / (fCurl + fPauses), fPeak, fPrepare);
}
BENCHMARK(chunkedUpload)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication oApplication(argc, argv);
    QCoreApplication::setOrganizationName("Kestrane");
    QCoreApplication::setApplicationName("VornFilesPrinterBench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
