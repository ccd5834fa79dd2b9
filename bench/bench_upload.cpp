// Upload of a 1 GB container to the local service over loopback: the chunk
// uploader, driven chunk after chunk as the sending step drives it, next to
// curl sending the same request bodies to the same address, once on one
// kept-alive connection and once on a new connection per chunk, each plus the
// pauses between chunks that the uploader makes on purpose, and beside a plain
// kept-alive socket client that really makes those pauses (it shows what the
// idle stretches cost the service), and the uploader and that client once
// more through an HTTP proxy (tinyproxy) on loopback (what the proxy costs
// any client, as it opens a new connection each way for every request). The
// six runs are interleaved (their order turns from round to round) and
// repeated; the ratios are medians over the rounds, with their spread. Also the peak memory (RSS) of the process,
// and its resident memory after each round (flat: nothing grows per round),
// and for each round where the time of the uploader's chunks goes, beside
// the service's view of the pausing client's.
//
// Targets: uploader / the pausing client at most 1.02; through the proxy at
// most 1.10 x straight; peak RSS under 150 MB. Run it in a world of its own
// (settings, keyring), from a Release build:
//   tests/testenv.sh build-bench/bench/bench_upload
// VORN_BENCH_UPLOAD_BYTES sets another container size for a quick run,
// VORN_BENCH_ROUNDS the number of rounds (at least 5, the default).
#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "protection/vorniodevice.h"
#include "webservice/vornprinterfileuploader.h"

#include "common/localservice.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QVector>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/rsa.h>

#include <QScopeGuard>
#include <QUrl>

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <cstdio>
#include <thread>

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

bool complete(vorntest::LocalService& a_oService, const QString& a_sName, QString* a_pPath = nullptr)
{
    const QJsonObject oInfo = a_oService.control("upload/info", {{"content", a_sName}}).value("upload").toObject();
    if (a_pPath)
        *a_pPath = oInfo.value("path").toString();
    return oInfo.value("complete").toBool();
}

bool signIn(vorntest::LocalService& a_oService, BenchController& a_oController)
{
    QProcess oHelper;
    oHelper.start(VORN_PYTHON, {QStringLiteral(VORN_SOURCE_DIR "/bench/upload_session.py"),
                                QStringLiteral(VORN_LOCALSERVICE_KEYS), a_oService.baseUrl()});
    if (!oHelper.waitForFinished(60000) || oHelper.exitCode() != 0)
        return false;
    const QList<QByteArray> lLines = oHelper.readAllStandardOutput().split('\n');
    if (lLines.size() < 2)
        return false;
    a_oController.account().sSession = QString::fromLatin1(lLines[0]);
    CryptoPP::RSA::PrivateKey oKey;
    CryptoPP::StringSource oSource(lLines[1].toStdString(), true, new CryptoPP::Base64Decoder);
    oKey.Load(oSource);
    a_oController.account().oUserKey = oKey;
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

double median(QVector<double> a_lValues)
{
    std::sort(a_lValues.begin(), a_lValues.end());
    const int n = a_lValues.size();
    return n == 0 ? 0 : (n % 2 ? a_lValues[n / 2] : (a_lValues[n / 2 - 1] + a_lValues[n / 2]) / 2);
}

// The wall clock, in seconds since the epoch, as the local service logs it.
double now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// When each chunk of one sending went through its steps, on the program's
// side: the uploader called, the first and the last piece of the body read
// from the device (handed to libcurl), and the next chunk asked for (after
// the pause).
struct sChunkTimes
{
    double fCalled = 0;
    double fFirstRead = 0;
    double fLastRead = 0;
    double fNext = 0;
};

// The print container's device, noting when each chunk's body is read.
class TimedDevice : public VornIODevice
{
public:
    using VornIODevice::VornIODevice;
    QVector<sChunkTimes> m_lTimes;

protected:
    qint64 readData(char* a_pData, qint64 a_nMaxSize) override
    {
        const qint64 nRead = VornIODevice::readData(a_pData, a_nMaxSize);
        if (nRead > 0 && m_nChunkIndex < m_lTimes.size()) {
            sChunkTimes& oTimes = m_lTimes[m_nChunkIndex];
            oTimes.fLastRead = now();
            if (oTimes.fFirstRead == 0)
                oTimes.fFirstRead = oTimes.fLastRead;
        }
        return nRead;
    }
};

// The sending step's loop: one uploader per chunk on a pool thread.
QString driveUpload(TimedDevice& a_oDevice, VornController& a_oController)
{
    a_oDevice.m_lTimes = QVector<sChunkTimes>(a_oDevice.m_nChunkCount);
    for (;;) {
        VornPrinterFileUploader oUploader;
        bool bNext = false;
        QString sError;
        sChunkTimes& oTimes = a_oDevice.m_lTimes[a_oDevice.m_nChunkIndex];
        QObject::connect(&oUploader, &VornPrinterFileUploader::nextChunk, [&] { bNext = true, oTimes.fNext = now(); });
        QObject::connect(&oUploader, &VornPrinterFileUploader::uploadError, [&](const QString& a_sError) { sError = a_sError; });
        oTimes.fCalled = now();
        oUploader.upload(&a_oDevice, a_oController.account(), a_oController.document().sContentName,
                         [&a_oController] { return a_oController.cancelled(); });
        if (!bNext)
            return sError;
        a_oDevice.m_nChunkIndex += a_oDevice.m_nChunkMultiplier;
        a_oDevice.initializeChunk();
    }
}

// When the service saw each chunk request of a_sName: the head read, the
// body read whole, the answer sent.
struct sServiceTimes
{
    double fArrival = 0;
    double fBodyRead = 0;
    double fAnswered = 0;
};

QVector<sServiceTimes> serviceTimes(vorntest::LocalService& a_oService, const QString& a_sName)
{
    QVector<sServiceTimes> lTimes;
    for (const QJsonValue& oValue : a_oService.control("log").value("requests").toArray()) {
        const QJsonObject oEntry = oValue.toObject();
        if (oEntry.value("path").toString() == "/v1/printer/uploadvornchunked/" + a_sName)
            lTimes.append({oEntry.value("arrival").toDouble(), oEntry.value("body_read").toDouble(),
                           oEntry.value("finish").toDouble()});
    }
    return lTimes;
}

// The time between the steps of a sending's chunks: its sum over the chunks
// in seconds, and its median in milliseconds; the uploader's steps when
// given, else the service's alone.
QByteArray timeline(const QVector<sServiceTimes>& a_lService, const QVector<sChunkTimes>& a_lOurs = {})
{
    QVector<double> lSetUp, lHanding, lDrain, lService, lAnswerAndPause, lNext, lArrival, lBody, lToNext;
    for (int i = 0; i < a_lService.size(); ++i) {
        const sServiceTimes& oService = a_lService[i];
        lBody << (oService.fBodyRead - oService.fArrival) * 1000;
        lService << (oService.fAnswered - oService.fBodyRead) * 1000;
        if (i + 1 < a_lService.size())
            lToNext << (a_lService[i + 1].fArrival - oService.fAnswered) * 1000;
        if (i >= a_lOurs.size())
            continue;
        const sChunkTimes& oOurs = a_lOurs[i];
        lSetUp << (oOurs.fFirstRead - oOurs.fCalled) * 1000;
        lArrival << (oService.fArrival - oOurs.fCalled) * 1000;
        lHanding << (oOurs.fLastRead - oOurs.fFirstRead) * 1000;
        lDrain << (oService.fBodyRead - oOurs.fLastRead) * 1000;
        if (oOurs.fNext > 0)
            lAnswerAndPause << (oOurs.fNext - oService.fAnswered) * 1000;
        if (i + 1 < a_lOurs.size() && oOurs.fNext > 0)
            lNext << (a_lOurs[i + 1].fCalled - oOurs.fNext) * 1000;
    }
    auto fMs = [](const QVector<double>& a_lValues) {
        return QByteArray::number(std::accumulate(a_lValues.cbegin(), a_lValues.cend(), 0.0) / 1000, 'f', 2) + " s ("
               + QByteArray::number(median(a_lValues), 'f', 1) + " ms)";
    };
    if (a_lOurs.isEmpty())
        return "head to body read " + fMs(lBody) + ", body read to answer " + fMs(lService) + ", answer to next head "
               + fMs(lToNext);
    return "called to first read " + fMs(lSetUp) + " (to the head at the service " + fMs(lArrival) + "), first to last read "
           + fMs(lHanding) + ", last read to body read " + fMs(lDrain) + ", head to body read " + fMs(lBody)
           + ", body read to answer " + fMs(lService) + ", answer to next chunk asked (the pause) " + fMs(lAnswerAndPause)
           + ", asked to called " + fMs(lNext) + ", answer to next head " + fMs(lToNext);
}

// curl sends every body of the list to a_sName: on one kept-alive connection,
// or with "Connection: close" so that the service closes the connection after
// each answer and curl opens a new one for the next body.
double runCurl(vorntest::LocalService& a_oService, const QString& a_sSession, const QStringList& a_lBodies,
               const QString& a_sConfig, const QString& a_sName, bool a_bNewConnections)
{
    QFile oConfig(a_sConfig);
    if (!oConfig.open(QIODevice::WriteOnly))
        return -1;
    // No "Expect: 100-continue" round trip before each body: the uploader
    // makes none either.
    oConfig.write("silent\nheader = \"Expect:\"\nheader = \"session: " + a_sSession.toLatin1() + "\"\n");
    if (a_bNewConnections)
        oConfig.write("header = \"Connection: close\"\n");
    for (const QString& sBody : a_lBodies)
        oConfig.write("url = \"" + a_oService.baseUrl().toLatin1() + "/v1/printer/uploadvornchunked/" + a_sName.toLatin1()
                      + "\"\nupload-file = \"" + sBody.toLatin1() + "\"\noutput = \"/dev/null\"\n");
    oConfig.close();
    QElapsedTimer oTimer;
    oTimer.start();
    QProcess oCurl;
    oCurl.start("curl", {"-K", a_sConfig});
    if (!oCurl.waitForFinished(-1) || oCurl.exitCode() != 0)
        return -1;
    return oTimer.nsecsElapsed() / 1e9;
}

bool sendAll(int a_nSocket, const QByteArray& a_oBytes)
{
    for (int nDone = 0; nDone < a_oBytes.size();) {
        const ssize_t n = ::send(a_nSocket, a_oBytes.constData() + nDone, size_t(a_oBytes.size() - nDone), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        nDone += int(n);
    }
    return true;
}

// Reads one answer of the local service (it always gives its length) and
// tells whether it accepted the chunk.
bool chunkAccepted(int a_nSocket)
{
    QByteArray oIn;
    char aBuffer[4096];
    int nHeadEnd = -1;
    qint64 nLength = -1;
    for (;;) {
        if (nHeadEnd < 0 && (nHeadEnd = oIn.indexOf("\r\n\r\n")) >= 0) {
            const int nAt = oIn.toLower().indexOf("\r\ncontent-length:");
            if (nAt < 0 || nAt > nHeadEnd)
                return false;
            nLength = oIn.mid(nAt + 17, oIn.indexOf("\r\n", nAt + 2) - nAt - 17).trimmed().toLongLong();
        }
        if (nHeadEnd >= 0 && oIn.size() >= nHeadEnd + 4 + nLength)
            return oIn.startsWith("HTTP/1.1 200 ") && oIn.mid(nHeadEnd + 4).contains("\"status\":0");
        const ssize_t n = ::recv(a_nSocket, aBuffer, sizeof aBuffer, 0);
        if (n <= 0)
            return false;
        oIn.append(aBuffer, int(n));
    }
}

// The same request bodies sent the plainest way there is: one blocking
// socket kept alive, each body straight from its file, and after each answer
// a real pause as long as the uploader's. The service then meets the same
// idle stretches as with the uploader, which curl run without pauses (the
// pauses added afterwards) does not show.
//
// With a_nProxyPort, each body goes through that HTTP proxy (tinyproxy) on a
// connection of its own, as the proxy closes the client's connection after
// each answer: what the proxy costs any client.
double runPausingClient(vorntest::LocalService& a_oService, const QString& a_sSession, const QStringList& a_lBodies,
                        const QString& a_sName, quint16 a_nProxyPort = 0)
{
    const QUrl oUrl(a_oService.baseUrl());
    int nSocket = -1;
    auto fClose = qScopeGuard([&nSocket] {
        if (nSocket >= 0)
            ::close(nSocket);
    });
    auto fConnect = [&] {
        if (nSocket >= 0)
            ::close(nSocket);
        nSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in oAddress{};
        oAddress.sin_family = AF_INET;
        oAddress.sin_port = htons(a_nProxyPort ? a_nProxyPort : quint16(oUrl.port()));
        oAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (nSocket < 0 || ::connect(nSocket, reinterpret_cast<const sockaddr*>(&oAddress), sizeof oAddress) != 0)
            return false;
        const int nOn = 1;
        ::setsockopt(nSocket, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
        return true;
    };
    QElapsedTimer oTimer;
    oTimer.start();
    if (!fConnect())
        return -1;
    const QByteArray oTarget = (a_nProxyPort ? "http://127.0.0.1:" + QByteArray::number(oUrl.port()) : QByteArray())
                               + "/v1/printer/uploadvornchunked/" + a_sName.toLatin1();
    const QByteArray oHead = "PUT " + oTarget + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(oUrl.port())
                             + "\r\nsession: " + a_sSession.toLatin1() + "\r\nContent-Length: ";
    for (int i = 0; i < a_lBodies.size(); ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(VornPrinterFileUploader::kNextChunkPauseMs));
            if (a_nProxyPort && !fConnect())
                return -1;
        }
        QFile oBody(a_lBodies[i]);
        if (!oBody.open(QIODevice::ReadOnly) || !sendAll(nSocket, oHead + QByteArray::number(oBody.size()) + "\r\n\r\n"))
            return -1;
        for (off_t nOffset = 0; nOffset < oBody.size();)
            if (::sendfile(nSocket, oBody.handle(), &nOffset, size_t(oBody.size() - nOffset)) <= 0)
                return -1;
        if (!chunkAccepted(nSocket))
            return -1;
    }
    return oTimer.nsecsElapsed() / 1e9;
}

// Resident memory of the process now, in MB.
double rssMb()
{
    QFile oStatus("/proc/self/status");
    if (!oStatus.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& oLine : oStatus.readAll().split('\n'))
        if (oLine.startsWith("VmRSS:"))
            return oLine.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// tinyproxy on a free loopback port, for the run through a proxy.
bool startProxy(QProcess& a_oProxy, const QString& a_sFolder, quint16& a_nPort)
{
    {
        QTcpServer oFree;
        oFree.listen(QHostAddress::LocalHost, 0);
        a_nPort = oFree.serverPort();
    }
    const QString sConfig = QDir(a_sFolder).filePath("tinyproxy.conf");
    QFile oConfig(sConfig);
    if (!oConfig.open(QIODevice::WriteOnly))
        return false;
    oConfig.write("Port " + QByteArray::number(a_nPort) + "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
                  "LogLevel Critical\nLogFile \"" + QDir(a_sFolder).filePath("tinyproxy.log").toUtf8() + "\"\n");
    oConfig.close();
    a_oProxy.start("/usr/bin/tinyproxy", {"-d", "-c", sConfig});
    if (!a_oProxy.waitForStarted())
        return false;
    for (int i = 0; i < 100; ++i) {
        QTcpSocket oProbe;
        oProbe.connectToHost(QHostAddress::LocalHost, a_nPort);
        if (oProbe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void useProxy(quint16 a_nPort)
{
    using Config = VornPrinterConfiguration;
    Config::setValue(Config::KEY_PROXY_CONF, a_nPort ? 2 : 0);
    Config::setValue(Config::KEY_PROXY_HTTP_ON, a_nPort != 0);
    Config::setValue(Config::KEY_PROXY_HTTP_HOST, QStringLiteral("127.0.0.1"));
    Config::setValue(Config::KEY_PROXY_HTTP_PORT, int(a_nPort));
}

// "median (min-max)" of a series.
QByteArray spread(const QVector<double>& a_lValues)
{
    if (a_lValues.isEmpty())
        return "-";
    const auto oRange = std::minmax_element(a_lValues.begin(), a_lValues.end());
    return QByteArray::number(median(a_lValues), 'f', 3) + " (" + QByteArray::number(*oRange.first, 'f', 3) + "-"
           + QByteArray::number(*oRange.second, 'f', 3) + ")";
}

void chunkedUpload(benchmark::State& a_oState)
{
    const qint64 nSize = qEnvironmentVariableIsSet("VORN_BENCH_UPLOAD_BYTES")
                             ? qgetenv("VORN_BENCH_UPLOAD_BYTES").toLongLong()
                             : qint64(1000000000);
    const int nRounds = std::max(5, qEnvironmentVariableIntValue("VORN_BENCH_ROUNDS"));
    vorntest::LocalService oService;
    BenchController oController;
    QTemporaryDir oWork;
    const QString sContainer = oWork.filePath("container.vorn");
    // The service keeps what it receives in memory (a later "--data" wins):
    // its writes to the disk, and their writeback during the runs that
    // follow, would time the disk and the other work on the machine rather
    // than the clients. Each run then starts with nothing of the runs
    // before left to write.
    QTemporaryDir oServiceData(QStringLiteral("/dev/shm/vorn-bench-service-XXXXXX"));
    QStringList lServiceArguments{"--demo"};
    if (oServiceData.isValid())
        lServiceArguments << "--data" << oServiceData.path();
    if (!oService.start(lServiceArguments) || !signIn(oService, oController) || !writeContainer(sContainer, nSize)) {
        a_oState.SkipWithError("the local service, the sign-in or the container failed");
        return;
    }
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oService.baseUrl());
    QProcess oProxy;
    quint16 nProxyPort = 0;
    if (!startProxy(oProxy, oWork.path(), nProxyPort)) {
        a_oState.SkipWithError("tinyproxy did not start");
        return;
    }
    auto fStopProxy = qScopeGuard([&] {
        useProxy(0);
        oProxy.terminate();
        oProxy.waitForFinished(5000);
    });

    QElapsedTimer oPrepare;
    oPrepare.start();
    VornIODevice oDevice(sContainer);
    if (!oDevice.prepare(oController.account().oUserKey) || !oDevice.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        a_oState.SkipWithError("the device could not be prepared");
        return;
    }
    const double fPrepare = oPrepare.nsecsElapsed() / 1e9;
    QDir(oWork.path()).mkdir("bodies");
    const QStringList lBodies = writeBodies(oDevice, oWork.filePath("bodies"));
    const double fPauses = (oDevice.m_nChunkCount - 1) * VornPrinterFileUploader::kNextChunkPauseMs / 1000.0;
    // One sending, not timed, before the rounds: the first writes of the
    // service into a fresh memory folder cost more than the later ones.
    if (runPausingClient(oService, oController.account().sSession, lBodies, QStringLiteral("BENCH-WARM-UP")) < 0) {
        a_oState.SkipWithError("the warm-up sending failed");
        return;
    }
    {
        QString sRebuilt;
        complete(oService, QStringLiteral("BENCH-WARM-UP"), &sRebuilt);
        QFile::remove(sRebuilt);
    }

    // One round: the uploader straight, curl kept alive, curl reconnecting,
    // the pausing client and the uploader through the proxy, in an order
    // that turns from round to round. Each sending of the uploader is a
    // device of its own, as in the program (its connection, and the proxy
    // chosen for it, last as long as the device). What the service rebuilt
    // is checked, then deleted, so that the rounds do not fill the disk.
    constexpr int kRuns = 6;
    QVector<double> lOurs, lKeptAlive, lReconnecting, lPausing, lProxied, lRss;
    QVector<double> lRatioKeptAlive, lRatioKeptAliveBeyond, lRatioReconnecting, lRatioReconnectingBeyond;
    QVector<double> lRatioPausing, lRatioPausingBeyond, lRatioProxied, lRatioProxiedPausing;
    for (auto _ : a_oState) {
        for (int nRound = 0; nRound < nRounds; ++nRound) {
            double aTimes[kRuns] = {0, 0, 0, 0, 0, 0};
            QByteArray aTimelines[kRuns];
            for (int nStep = 0; nStep < kRuns; ++nStep) {
                const int nRun = (nRound + nStep) % kRuns;
                ::sync();
                const QString sName = QStringLiteral("BENCH-%1-%2").arg(nRun).arg(nRound);
                if (nRun == 0 || nRun == 4) {
                    useProxy(nRun == 4 ? nProxyPort : 0);
                    oController.document().sContentName = sName;
                    TimedDevice oSending(sContainer);
                    if (!oSending.prepare(oController.account().oUserKey)
                        || !oSending.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                        a_oState.SkipWithError("the device could not be prepared");
                        return;
                    }
                    QElapsedTimer oTimer;
                    oTimer.start();
                    const QString sError = QtConcurrent::run([&] { return driveUpload(oSending, oController); }).result();
                    aTimes[nRun] = oTimer.nsecsElapsed() / 1e9;
                    aTimelines[nRun] = timeline(serviceTimes(oService, sName), oSending.m_lTimes);
                    useProxy(0);
                    if (!sError.isEmpty()) {
                        a_oState.SkipWithError(("the upload failed: " + sError).toUtf8().constData());
                        return;
                    }
                } else if (nRun == 3 || nRun == 5) {
                    aTimes[nRun] = runPausingClient(oService, oController.account().sSession, lBodies, sName,
                                                    nRun == 5 ? nProxyPort : 0);
                    aTimelines[nRun] = timeline(serviceTimes(oService, sName));
                } else {
                    aTimes[nRun] = runCurl(oService, oController.account().sSession, lBodies, oWork.filePath("curl.conf"), sName,
                                           nRun == 2);
                }
                QString sRebuilt;
                if (aTimes[nRun] < 0 || !complete(oService, sName, &sRebuilt)) {
                    static const char* const kNames[] = {"the uploader's", "curl's kept-alive", "curl's reconnecting",
                                                         "the pausing client's", "the proxied uploader's",
                                                         "the proxied pausing client's"};
                    std::printf("%s upload to %s did not complete\n", kNames[nRun], qPrintable(sName));
                    a_oState.SkipWithError("an upload did not complete");
                    return;
                }
                QFile::remove(sRebuilt);
            }
            oService.control("log/clear");
            lOurs << aTimes[0];
            lKeptAlive << aTimes[1];
            lReconnecting << aTimes[2];
            lRatioKeptAlive << aTimes[0] / (aTimes[1] + fPauses);
            lRatioKeptAliveBeyond << (aTimes[0] - fPauses) / aTimes[1];
            lRatioReconnecting << aTimes[0] / (aTimes[2] + fPauses);
            lRatioReconnectingBeyond << (aTimes[0] - fPauses) / aTimes[2];
            lPausing << aTimes[3];
            lRatioPausing << aTimes[0] / aTimes[3];
            lRatioPausingBeyond << (aTimes[0] - fPauses) / (aTimes[3] - fPauses);
            lProxied << aTimes[4];
            lRatioProxied << aTimes[4] / aTimes[0];
            lRatioProxiedPausing << aTimes[5] / aTimes[3];
            lRss << rssMb();
            std::printf("round %d: uploader %.2f s, through tinyproxy %.2f s, curl kept alive %.2f s, curl reconnecting "
                        "%.2f s (+ pauses %.2f s), pausing client %.2f s, through tinyproxy %.2f s; resident %.1f MB\n",
                        nRound + 1, aTimes[0], aTimes[4], aTimes[1], aTimes[2], fPauses, aTimes[3], aTimes[5],
                        lRss.last());
            // Where each chunk's time goes.
            std::printf("  uploader:                      %s\n  uploader through tinyproxy:    %s\n"
                        "  pausing client:                %s\n  pausing client through proxy:  %s\n",
                        aTimelines[0].constData(), aTimelines[4].constData(), aTimelines[3].constData(),
                        aTimelines[5].constData());
            std::fflush(stdout);
        }
        a_oState.SetIterationTime(median(lOurs));
    }
    const double fPeak = peakRssMb();
    a_oState.counters["chunks"] = oDevice.m_nChunkCount;
    a_oState.counters["rounds"] = nRounds;
    a_oState.counters["prepare_s"] = fPrepare;
    a_oState.counters["uploader_s"] = median(lOurs);
    a_oState.counters["proxied_s"] = median(lProxied);
    a_oState.counters["curl_kept_alive_s"] = median(lKeptAlive);
    a_oState.counters["curl_reconnecting_s"] = median(lReconnecting);
    a_oState.counters["pauses_s"] = fPauses;
    a_oState.counters["ratio_kept_alive"] = median(lRatioKeptAlive);
    a_oState.counters["ratio_kept_alive_beyond_pauses"] = median(lRatioKeptAliveBeyond);
    a_oState.counters["ratio_reconnecting"] = median(lRatioReconnecting);
    a_oState.counters["pausing_client_s"] = median(lPausing);
    a_oState.counters["ratio_pausing_client"] = median(lRatioPausing);
    a_oState.counters["ratio_proxied"] = median(lRatioProxied);
    a_oState.counters["ratio_proxied_pausing_client"] = median(lRatioProxiedPausing);
    a_oState.counters["peak_rss_MB"] = fPeak;
    const auto oRss = std::minmax_element(lRss.begin(), lRss.end());
    std::printf("upload of %lld bytes in %d chunks, medians (min-max) of %d interleaved rounds:\n"
                "  uploader / plain kept-alive client that really pauses:     %s (target <= 1.02)\n"
                "  through tinyproxy / straight:                              %s (target <= 1.10)\n"
                "  the same for the pausing client (the proxy's own cost):    %s\n"
                "  beyond the pauses, uploader / that client:                 %s\n"
                "  uploader / (curl on one kept-alive connection + pauses):   %s\n"
                "  beyond the pauses, uploader / curl kept alive:             %s\n"
                "  uploader / (curl with a new connection per chunk + pauses): %s\n"
                "  beyond the pauses, uploader / curl reconnecting:            %s\n"
                "  peak RSS %.1f MB (target < 150); resident after each round %.1f-%.1f MB; "
                "digest and signature %.2f s\n",
                static_cast<long long>(nSize), oDevice.m_nChunkCount, nRounds, spread(lRatioPausing).constData(),
                spread(lRatioProxied).constData(), spread(lRatioProxiedPausing).constData(),
                spread(lRatioPausingBeyond).constData(),
                spread(lRatioKeptAlive).constData(), spread(lRatioKeptAliveBeyond).constData(),
                spread(lRatioReconnecting).constData(), spread(lRatioReconnectingBeyond).constData(), fPeak,
                lRss.isEmpty() ? 0.0 : *oRss.first, lRss.isEmpty() ? 0.0 : *oRss.second, fPrepare);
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
