#pragma once

// What the chunk uploader's tests share (tst_fileuploader,
// tst_uploadconnections, tst_uploadproxy): the uploader driven the way the
// sending step drives it (one uploader per chunk on a pool thread, the device
// advanced on nextChunk) against the local service, devices that count or
// hold back their reads, a local service over HTTPS that the program
// trusts, the tests' proxies, and what the service logged of each chunk.
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "protection/vorniodevice.h"
#include "signin/vornprinterlogin.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornchunkrequest.h"
#include "webservice/vornprinterfileuploader.h"

#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

using namespace kestrane;

class TestController : public VornController
{
public:
    void saveProfile() override {}
};

// What the signals of one driven upload said, in order.
struct sUploadRun
{
    int nRequests = 0;
    int nNext = 0;
    int nDone = 0;
    QStringList lErrors;
    QList<float> lProgress;
};

// Drives the device from its current chunk to the end, as the sending step
// does, on the calling thread; a_fProgress, when given, hears every share
// told as it is told.
inline sUploadRun driveUpload(VornChunkedIODevice& a_oDevice, VornController& a_oController, int a_nInactivityMs,
                              const std::function<void(float)>& a_fProgress = {})
{
    sUploadRun oRun;
    for (;;) {
        VornPrinterFileUploader oUploader;
        oUploader.setInactivityTimeout(a_nInactivityMs);
        bool bNext = false;
        QObject::connect(&oUploader, &VornPrinterFileUploader::nextChunk, [&] { ++oRun.nNext, bNext = true; });
        QObject::connect(&oUploader, &VornPrinterFileUploader::uploadDone, [&] { ++oRun.nDone; });
        QObject::connect(&oUploader, &VornPrinterFileUploader::uploadError,
                         [&](const QString& a_sError) { oRun.lErrors.append(a_sError); });
        QObject::connect(&oUploader, &VornPrinterFileUploader::uploadProgress, [&](float a_fShare) {
            oRun.lProgress.append(a_fShare);
            if (a_fProgress)
                a_fProgress(a_fShare);
        });
        ++oRun.nRequests;
        oUploader.upload(&a_oDevice, a_oController.account(), a_oController.document().sContentName,
                         [&a_oController] { return a_oController.cancelled(); });
        if (!bNext)
            return oRun;
        a_oDevice.m_nChunkIndex += a_oDevice.m_nChunkMultiplier;
        a_oDevice.initializeChunk();
    }
}

// A container device that counts the reads the network side makes of it.
class CountingDevice : public VornIODevice
{
public:
    using VornIODevice::VornIODevice;
    std::atomic<int> m_nReads{0};

protected:
    qint64 readData(char* a_pData, qint64 a_nMaxSize) override
    {
        ++m_nReads;
        return VornIODevice::readData(a_pData, a_nMaxSize);
    }
};

// A container device that holds back the first piece of the second chunk's
// body, at each sending of it, until the test lets it go (m_oGo).
class HeldDevice : public VornIODevice
{
public:
    using VornIODevice::VornIODevice;
    QSemaphore m_oGo;
    std::atomic<int> m_nHeld{0};

    void initializeChunk() override
    {
        m_bFresh = true;
        VornIODevice::initializeChunk();
    }

protected:
    qint64 readData(char* a_pData, qint64 a_nMaxSize) override
    {
        if (m_nChunkIndex == 1 && m_bFresh) {
            m_bFresh = false;
            ++m_nHeld;
            m_oGo.tryAcquire(1, 60000);
        }
        return VornIODevice::readData(a_pData, a_nMaxSize);
    }

private:
    bool m_bFresh = true;
};

// A local service over HTTPS, with a certificate of its own that the
// program trusts while this lives, and the uploads pointed at it; then the
// uploads go back to a_sBack.
class TrustedTlsService
{
public:
    vorntest::LocalService m_oService;

    explicit TrustedTlsService(QString a_sBack) : m_sBack(std::move(a_sBack)) {}
    ~TrustedTlsService()
    {
        QSslConfiguration::setDefaultConfiguration(m_oSaved);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_sBack);
    }

    bool start()
    {
        QProcess oMaker;
        oMaker.start(VORN_PYTHON, {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", m_oCertificates.path()});
        if (!oMaker.waitForFinished(60000) || oMaker.exitCode() != 0)
            return false;
        m_oService.useTls(m_oCertificates.filePath("server.crt"), m_oCertificates.filePath("server.key"));
        if (!m_oService.start({"--demo"}))
            return false;
        QSslConfiguration oTrusting = m_oSaved;
        oTrusting.setCaCertificates(m_oSaved.caCertificates()
                                    << QSslCertificate(vorntest::readFile(m_oCertificates.filePath("server.crt"))));
        QSslConfiguration::setDefaultConfiguration(oTrusting);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        return true;
    }

private:
    QTemporaryDir m_oCertificates;
    const QSslConfiguration m_oSaved = QSslConfiguration::defaultConfiguration();
    const QString m_sBack;
};

inline QByteArray randomBytes(int a_nSize)
{
    // Filled a word at a time: byte by byte, ten million bytes cost seconds
    // of processor under the sanitizers.
    QByteArray oBytes((a_nSize + 3) / 4 * 4, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(oBytes.data()), oBytes.size() / 4);
    oBytes.truncate(a_nSize);
    return oBytes;
}

class FileUploaderTest : public QObject
{
protected:
    vorntest::LocalService m_oService;
    // A service whose connections have a small receive buffer: what it does
    // not read stays with the program, whatever the system's buffers.
    vorntest::LocalService m_oSmallBuffers;
    QTemporaryDir m_oFolder;
    std::unique_ptr<TestController> m_pController;
    std::unique_ptr<TestController> m_pSmallBuffersController;
    int m_nContent = 0;

    // The next document's name, given to a_pController (the shared one by
    // default).
    QString newContentName(TestController* a_pController = nullptr, const char* a_sPrefix = "DOC")
    {
        TestController& oController = a_pController ? *a_pController : *m_pController;
        oController.document().sContentName = QStringLiteral("%1-%2_x").arg(QLatin1String(a_sPrefix)).arg(++m_nContent);
        return oController.document().sContentName;
    }

    // A device over a_oContainer written to a file of its own, ready for the
    // upload of a_pController (the shared one by default).
    std::unique_ptr<VornIODevice> newDevice(const QByteArray& a_oContainer, TestController* a_pController = nullptr)
    {
        const QString sPath = m_oFolder.filePath(QString("c%1.vorn").arg(m_nContent));
        if (!vorntest::writeFile(sPath, a_oContainer))
            return nullptr;
        auto pDevice = std::make_unique<VornIODevice>(sPath);
        if (!pDevice->prepare((a_pController ? a_pController : m_pController.get())->account().oUserKey))
            return nullptr;
        return pDevice;
    }

    // Runs the upload on a pool thread, as the sending step does.
    sUploadRun upload(VornChunkedIODevice& a_oDevice, int a_nInactivityMs = KSWebServiceUtilities::kInactivityTimeoutMs)
    {
        return upload(a_oDevice, *m_pController, a_nInactivityMs);
    }

    static sUploadRun upload(VornChunkedIODevice& a_oDevice, VornController& a_oController,
                             int a_nInactivityMs = KSWebServiceUtilities::kInactivityTimeoutMs)
    {
        QFuture<sUploadRun> oFuture = QtConcurrent::run(
            [&, a_nInactivityMs] { return driveUpload(a_oDevice, a_oController, a_nInactivityMs); });
        oFuture.waitForFinished();
        return oFuture.result();
    }

    // Readies a sending to the service with small receive buffers and
    // points the uploads there (cleanup() points them back): a new content
    // name of a_sPrefix on that service's controller, a container of
    // a_nBytes random bytes, and a_oRule framing its chunks. Null when any
    // of it failed.
    std::unique_ptr<VornIODevice> smallBuffersSending(const QString& a_sPrefix, int a_nBytes, QJsonObject a_oRule)
    {
        TestController& oController = *m_pSmallBuffersController;
        oController.document().sContentName = QStringLiteral("%1-%2_x").arg(a_sPrefix).arg(++m_nContent);
        const QString sFile = m_oFolder.filePath(oController.document().sContentName + ".vorn");
        if (!vorntest::writeFile(sFile, randomBytes(a_nBytes)))
            return nullptr;
        auto pDevice = std::make_unique<VornIODevice>(sFile);
        if (!pDevice->prepare(oController.account().oUserKey))
            return nullptr;
        a_oRule.insert("path", "/v1/printer/uploadvornchunked/" + oController.document().sContentName);
        if (!m_oSmallBuffers.control("framing", a_oRule).value("ok").toBool())
            return nullptr;
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oSmallBuffers.baseUrl());
        return pDevice;
    }

    QJsonObject uploadInfo(const QString& a_sName)
    {
        return m_oService.control("upload/info", {{"content", a_sName}}).value("upload").toObject();
    }

    // Gives the local service's a_sControl rule (a framing, a forged answer)
    // for the chunks of a_sName; true when the service took it.
    bool ruleForChunks(const QString& a_sControl, const QString& a_sName, QJsonObject a_oRule)
    {
        a_oRule.insert("path", "/v1/printer/uploadvornchunked/" + a_sName);
        return m_oService.control(a_sControl, a_oRule).value("ok").toBool();
    }

    // True once the service holds a chunk of a_sPath without answer.
    bool stalled(const QString& a_sPath)
    {
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray())
            if (oEntry.toObject().value("path").toString() == a_sPath
                && oEntry.toObject().value("fault").toString() == "stall")
                return true;
        return false;
    }

    // The tests' proxy (localservice/vornproxy.py) asking for a password with
    // a_sScheme ("digest", "basic" or "none"), in the mode of a_lMode (its
    // further options); its port, or 0.
    static int startTestProxy(QProcess& a_oProxy, const QString& a_sScheme, const QString& a_sLog,
                              const QStringList& a_lMode = {})
    {
        a_oProxy.start(VORN_PYTHON, QStringList{VORN_SOURCE_DIR "/localservice/vornproxy.py", "--auth", a_sScheme,
                                                "--user", "vorn", "--password", "s3cret", "--log", a_sLog}
                                        + a_lMode);
        if (!a_oProxy.waitForStarted(30000))
            return 0;
        while (!a_oProxy.canReadLine())
            if (!a_oProxy.waitForReadyRead(30000))
                return 0;
        const QByteArray oLine = a_oProxy.readLine().trimmed();
        return oLine.startsWith("PORT ") ? oLine.mid(5).toInt() : 0;
    }

    // The exchanges the tests' proxy logged, in order.
    static QList<QJsonObject> proxyLog(const QString& a_sLog)
    {
        QList<QJsonObject> lEntries;
        for (const QByteArray& oLine : vorntest::readFile(a_sLog).split('\n'))
            if (!oLine.trimmed().isEmpty())
                lEntries << QJsonDocument::fromJson(oLine).object();
        return lEntries;
    }

    // Points the settings at the HTTP proxy of 127.0.0.1:a_nPort, with the
    // tests' password unless a_bPassword is false; the settings go back when
    // the guard it returns goes.
    static auto throughProxy(int a_nPort, bool a_bPassword = true)
    {
        using Config = VornPrinterConfiguration;
        Config::setValue(Config::KEY_PROXY_CONF, 2);
        Config::setValue(Config::KEY_PROXY_HTTP_ON, true);
        Config::setValue(Config::KEY_PROXY_HTTP_HOST, QStringLiteral("127.0.0.1"));
        Config::setValue(Config::KEY_PROXY_HTTP_PORT, a_nPort);
        if (a_bPassword) {
            Config::setValue(Config::KEY_PROXY_HTTP_LOGIN, QStringLiteral("vorn"));
            Config::setValue(Config::KEY_PROXY_HTTP_PWD, QStringLiteral("s3cret"));
        }
        return qScopeGuard([] {
            for (const QString& sKey : {Config::KEY_PROXY_CONF, Config::KEY_PROXY_HTTP_ON, Config::KEY_PROXY_HTTP_HOST,
                                        Config::KEY_PROXY_HTTP_PORT, Config::KEY_PROXY_HTTP_LOGIN,
                                        Config::KEY_PROXY_HTTP_PWD})
                Config::remove(sKey);
        });
    }

    // The inodes of the TCP sockets that process a_nPid holds open.
    static QSet<QString> tcpSocketsOf(qint64 a_nPid)
    {
        QSet<QString> lTcp;
        for (const char* pTable : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            const QList<QByteArray> lLines = vorntest::readFile(QString::fromLatin1(pTable)).split('\n');
            for (int i = 1; i < lLines.size(); ++i) {
                const QList<QByteArray> lFields = lLines[i].simplified().split(' ');
                if (lFields.size() > 9)
                    lTcp.insert(QString::fromLatin1(lFields[9]));
            }
        }
        QSet<QString> lHeld;
        const QString sFds = QStringLiteral("/proc/%1/fd").arg(a_nPid);
        for (const QString& sFd : QDir(sFds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString sTarget = QFile::symLinkTarget(sFds + QLatin1Char('/') + sFd);
            const int nOpen = sTarget.indexOf(QLatin1String("socket:["));
            if (nOpen < 0)
                continue;
            const QString sInode = sTarget.mid(nOpen + 8).chopped(1);
            if (lTcp.contains(sInode))
                lHeld.insert(sInode);
        }
        return lHeld;
    }

    // tinyproxy with Basic authentication ("basic") or none; its port, or 0.
    static int startTinyproxy(QProcess& a_oProxy, QTemporaryDir& a_oWork, const QString& a_sScheme)
    {
        quint16 nPort = 0;
        {
            QTcpServer oFree;
            oFree.listen(QHostAddress::LocalHost, 0);
            nPort = oFree.serverPort();
        }
        QByteArray oConfig = "Port " + QByteArray::number(nPort) + "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
                             "LogLevel Critical\nLogFile \"" + a_oWork.filePath("tinyproxy.log").toUtf8() + "\"\n";
        if (a_sScheme == "basic")
            oConfig += "BasicAuth vorn s3cret\n";
        if (!vorntest::writeFile(a_oWork.filePath("tinyproxy.conf"), oConfig))
            return 0;
        a_oProxy.start("/usr/bin/tinyproxy", {"-d", "-c", a_oWork.filePath("tinyproxy.conf")});
        if (!a_oProxy.waitForStarted(30000))
            return 0;
        QElapsedTimer oClock;
        oClock.start();
        while (oClock.elapsed() < 30000) {
            QTcpSocket oProbe;
            oProbe.connectToHost(QHostAddress::LocalHost, nPort);
            if (oProbe.waitForConnected(1000))
                return nPort;
            QTest::qWait(50);
        }
        return 0;
    }

    static void stopProcess(QProcess& a_oProcess)
    {
        if (a_oProcess.state() == QProcess::NotRunning)
            return;
        a_oProcess.terminate();
        if (!a_oProcess.waitForFinished(5000)) {
            a_oProcess.kill();
            a_oProcess.waitForFinished();
        }
    }

    // Requests of a_sPath that the service framed as a_sKind (and has ended,
    // unless a_bEnded is false).
    static int framedRequests(vorntest::LocalService& a_oService, const QString& a_sPath, const QString& a_sKind,
                              bool a_bEnded = true)
    {
        int nCount = 0;
        for (const QJsonValue& oEntry : a_oService.control("log").value("requests").toArray())
            nCount += oEntry.toObject().value("path").toString() == a_sPath
                      && oEntry.toObject().value("framing").toString() == a_sKind
                      && (!a_bEnded || !oEntry.toObject().value("finish").isNull());
        return nCount;
    }

    // How many times this process's thread named a_sName went to sleep
    // waiting (the system's count of its voluntary context switches), or -1
    // without such a thread.
    static qint64 sleepsOf(const QString& a_sName)
    {
        // The system keeps the first 15 bytes of a thread's name.
        const QByteArray oName = a_sName.toUtf8().left(15);
        for (const QString& sTask : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (vorntest::readFile("/proc/self/task/" + sTask + "/comm").trimmed() != oName)
                continue;
            for (const QByteArray& oLine : vorntest::readFile("/proc/self/task/" + sTask + "/status").split('\n'))
                if (oLine.startsWith("voluntary_ctxt_switches:"))
                    return oLine.mid(24).trimmed().toLongLong();
        }
        return -1;
    }

    int puts()
    {
        int nCount = 0;
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray())
            nCount += oEntry.toObject().value("method").toString() == "PUT";
        return nCount;
    }

protected:
    // Signs the demo account in at the service of the settings.
    static void signIn(TestController& a_oController)
    {
        vorntest::ControllerProbe::window(a_oController) = new VornPrinterWindow(a_oController, true);
        vorntest::ControllerProbe::loginScreen(a_oController) =
            new VornPrinterLogin(a_oController, a_oController.window());
        a_oController.window()->setScreen(vorntest::ControllerProbe::loginScreen(a_oController));
        QSignalSpy oDone(&a_oController, &VornController::connectUserDoneSig);
        QByteArray oPassword("Demo-Password-1");
        const auto oWait = vorntest::waitForTasksOnExit(a_oController);
        a_oController.connectUser("demo@vornfiles.test", oPassword.data(), false, true);
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, vorntest::kSignInMs);
        VornTasks::waitAll();
        QVERIFY(!a_oController.account().sSession.isEmpty());
    }

    // The connection numbers of the chunk requests of one content, in order.
    // A number the local service logged for each chunk request of a_sName
    // ("connection", "client_port"), in order.
    static QList<int> chunkRequestValues(vorntest::LocalService& a_oService, const QString& a_sName,
                                         const QString& a_sKey)
    {
        QList<int> lValues;
        for (const QJsonValue& oEntry : a_oService.control("log").value("requests").toArray())
            if (oEntry.toObject().value("path").toString() == "/v1/printer/uploadvornchunked/" + a_sName)
                lValues << oEntry.toObject().value(a_sKey).toInt();
        return lValues;
    }
    static QList<int> chunkConnections(vorntest::LocalService& a_oService, const QString& a_sName)
    {
        return chunkRequestValues(a_oService, a_sName, QStringLiteral("connection"));
    }

    // TCP_NODELAY of this process's connection from a_nLocalPort: 1 or 0, or -1
    // when there is no such connection.
    static int noDelayOfConnectionFrom(int a_nLocalPort)
    {
        for (const QString& sFd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            sockaddr_storage oLocal{};
            socklen_t nLength = sizeof oLocal;
            if (getsockname(sFd.toInt(), reinterpret_cast<sockaddr*>(&oLocal), &nLength) != 0 ||
                (oLocal.ss_family != AF_INET && oLocal.ss_family != AF_INET6))
                continue;
            const int nPort = oLocal.ss_family == AF_INET
                                  ? ntohs(reinterpret_cast<const sockaddr_in*>(&oLocal)->sin_port)
                                  : ntohs(reinterpret_cast<const sockaddr_in6*>(&oLocal)->sin6_port);
            int nValue = -1;
            socklen_t nValueLength = sizeof nValue;
            if (nPort == a_nLocalPort && getsockopt(sFd.toInt(), IPPROTO_TCP, TCP_NODELAY, &nValue, &nValueLength) == 0)
                return nValue ? 1 : 0;
        }
        return -1;
    }

    // Starts the local service and signs the demo account in there; with
    // a_bSmallBuffers, also the service with small receive buffers and an
    // account signed in there.
    void initFixture(bool a_bSmallBuffers)
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start({"--demo"}));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        m_pController = std::make_unique<TestController>();
        signIn(*m_pController);
        if (QTest::currentTestFailed() || !a_bSmallBuffers)
            return;
        QVERIFY(m_oSmallBuffers.start({"--demo", "--receive-buffer", "8192"}));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oSmallBuffers.baseUrl());
        auto fRestore = qScopeGuard([this] {
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        });
        m_pSmallBuffersController = std::make_unique<TestController>();
        signIn(*m_pSmallBuffersController);
    }

    // Takes back every rule a test gave the services, and points the
    // uploads at the first service again.
    void cleanupFixture()
    {
        m_oService.control("upload/fail/clear");
        m_oService.control("framing/clear");
        m_oService.control("forge/clear");
        if (m_pSmallBuffersController) {
            m_oSmallBuffers.control("framing/clear");
            m_oSmallBuffers.control("upload/fail/clear");
        }
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
    }
};
