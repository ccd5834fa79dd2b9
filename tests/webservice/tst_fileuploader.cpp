// The chunk uploader against the local service, driven the way the sending
// step drives it (one uploader per chunk on a pool thread, the device advanced
// on nextChunk): whole containers rebuilt by the service with their signature
// checked, every kind of refusal and transport failure turned into exactly one
// error text, the inactivity and exchange limits, quitting during a stalled
// chunk, one connection (one TLS handshake) for all the chunks of a sending,
// and one more try on a fresh connection when a kept one turns out closed.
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

namespace {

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
sUploadRun driveUpload(VornChunkedIODevice& a_oDevice, VornController& a_oController, int a_nInactivityMs,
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

QByteArray randomBytes(int a_nSize)
{
    // Filled a word at a time: byte by byte, ten million bytes cost seconds
    // of processor under the sanitizers.
    QByteArray oBytes((a_nSize + 3) / 4 * 4, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(oBytes.data()), oBytes.size() / 4);
    oBytes.truncate(a_nSize);
    return oBytes;
}

} // namespace

class TestFileUploader : public QObject
{
    Q_OBJECT

private:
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

private slots:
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

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start({"--demo"}));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        m_pController = std::make_unique<TestController>();
        signIn(*m_pController);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_oSmallBuffers.start({"--demo", "--receive-buffer", "8192"}));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oSmallBuffers.baseUrl());
        auto fRestore = qScopeGuard([this] {
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        });
        m_pSmallBuffersController = std::make_unique<TestController>();
        signIn(*m_pSmallBuffersController);
    }

    void cleanup()
    {
        m_oService.control("upload/fail/clear");
        m_oService.control("framing/clear");
        m_oService.control("forge/clear");
        m_oSmallBuffers.control("framing/clear");
        m_oSmallBuffers.control("upload/fail/clear");
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
    }

    void wholeContainers_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<int>("requests");
        QTest::newRow("10,000,000 bytes") << 10000000 << 1 << 3;
        QTest::newRow("8,000,000 bytes") << 8000000 << 1 << 2;
        QTest::newRow("20,000,001 bytes") << 20000001 << 1 << 5;
        QTest::newRow("one chunk") << 5000 << 1 << 1;
        // Five units a request and three chunks: the first accepted request is the last.
        QTest::newRow("multiplier 5") << 10000000 << 5 << 1;
    }

    void wholeContainers()
    {
        QFETCH(int, size);
        QFETCH(int, multiplier);
        QFETCH(int, requests);
        const QString sName = newContentName();
        const QByteArray oContainer = randomBytes(size);
        auto pDevice = newDevice(oContainer);
        QVERIFY(pDevice);
        pDevice->m_nChunkMultiplier = multiplier;
        const int nPutsBefore = puts();

        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nRequests, requests);
        QCOMPARE(oRun.nNext, requests - 1);
        QCOMPARE(oRun.nDone, 1);
        QCOMPARE(puts() - nPutsBefore, requests);
        // The share covers the whole upload: it rises across the chunks.
        QVERIFY(!oRun.lProgress.isEmpty());
        for (int i = 1; i < oRun.lProgress.size(); ++i)
            QVERIFY(oRun.lProgress[i] >= oRun.lProgress[i - 1]);

        const QJsonObject oInfo = uploadInfo(sName);
        if (multiplier > 1) {
            QVERIFY(!oInfo.value("complete").toBool());
            return;
        }
        QCOMPARE(oRun.lProgress.last(), 1.0f);
        QVERIFY(oInfo.value("complete").toBool());
        QCOMPARE(oInfo.value("chunks").toInt(), requests);
        QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("inactivityMs");
        QTest::addColumn<QString>("error");
        const QString sGeneric = KSWebServiceUtilities::errorMessage(22);
        QTest::newRow("status 7 with error") << QJsonObject{{"mode", "status"}, {"status", 7}, {"error", "Quota dépassé"}}
                                             << 300000 << QString::fromUtf8("Quota dépassé");
        QTest::newRow("status 7 without error") << QJsonObject{{"mode", "status"}, {"status", 7}} << 300000
                                                << KSWebServiceUtilities::ERROR_WITH_CODE.arg(7);
        QTest::newRow("status not an integer") << QJsonObject{{"mode", "answer"}, {"answer", QJsonObject{{"status", "0"}}}}
                                               << 300000 << KSWebServiceUtilities::ERROR_MISSING_DATA;
        QTest::newRow("no status") << QJsonObject{{"mode", "answer"}, {"answer", QJsonObject{{"state", 0}}}} << 300000
                                   << KSWebServiceUtilities::ERROR_MISSING_DATA;
        QTest::newRow("not JSON") << QJsonObject{{"mode", "nonjson"}} << 300000 << KSWebServiceUtilities::ERROR_JSON_FORMAT;
        QTest::newRow("HTTP 503") << QJsonObject{{"mode", "http"}, {"status", 503}} << 300000 << sGeneric;
        // The whole body read, then the connection closed unanswered: the
        // chunk is not sent again, and the user is told that the answer was
        // lost.
        QTest::newRow("connection dropped") << QJsonObject{{"mode", "drop"}} << 300000
                                            << VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost);
        // The whole body read, then the answer held back past the limit:
        // whether the service took the chunk is unknown, and the user is
        // told that it may have.
        QTest::newRow("stall, limit shortened") << QJsonObject{{"mode", "stall"}, {"seconds", 30}} << 1500
                                                << QString::fromUtf8("Une partie du document a été envoyée, mais le "
                                                                     "serveur n'a pas confirmé l'avoir reçue dans le "
                                                                     "temps alloué : il l'a peut-être reçue.\n"
                                                                     "Veuillez réessayer ou contacter votre support.");
        QTest::newRow("second chunk refused") << QJsonObject{{"mode", "status"}, {"status", 9}, {"chunk", 1}} << 300000
                                              << KSWebServiceUtilities::ERROR_WITH_CODE.arg(9);
    }

    void failures()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(int, inactivityMs);
        QFETCH(QString, error);
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(10000000));
        QVERIFY(pDevice);
        QVERIFY(m_oService.control("upload/fail", fault).value("ok").toBool());
        const int nPutsBefore = puts();
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice, inactivityMs);
        QCOMPARE(oRun.lErrors, QStringList{error});
        QCOMPARE(oRun.nDone, 0);
        const int nFailedChunk = fault.value("chunk").toInt(0);
        QCOMPARE(oRun.nNext, nFailedChunk);
        // Nothing follows the failed chunk: the uploader never retries.
        QCOMPARE(puts() - nPutsBefore, nFailedChunk + 1);
        QVERIFY(!uploadInfo(sName).value("complete").toBool());
        QVERIFY(oTimer.elapsed() < 20000);
    }

    // The chunks of one sending travel over one connection, though each is
    // driven from a pool thread of its own, with Nagle's algorithm off; the
    // next sending opens another.
    void chunksShareOneConnection()
    {
        QList<int> lFirstConnections;
        for (int nSending = 0; nSending < 2; ++nSending) {
            const QString sName = newContentName();
            auto pDevice = newDevice(randomBytes(10000000));
            QVERIFY(pDevice);
            for (;;) {
                QFuture<bool> oChunk = QtConcurrent::run([&] {
                    VornPrinterFileUploader oUploader;
                    bool bNext = false;
                    QObject::connect(&oUploader, &VornPrinterFileUploader::nextChunk, [&] { bNext = true; });
                    oUploader.upload(pDevice.get(), m_pController->account(), m_pController->document().sContentName,
                                     [this] { return m_pController->cancelled(); });
                    return bNext;
                });
                if (!oChunk.result())
                    break;
                pDevice->m_nChunkIndex += 1;
                pDevice->initializeChunk();
            }
            QVERIFY(uploadInfo(sName).value("complete").toBool());
            const QList<int> lConnections = chunkConnections(m_oService, sName);
            QCOMPARE(lConnections.size(), 3);
            QCOMPARE(lConnections.count(lConnections.first()), 3);
            // The connection sends each piece of a body at once, without
            // waiting for the acknowledgement of the one before.
            const QList<int> lClientPorts = chunkRequestValues(m_oService, sName, QStringLiteral("client_port"));
            QCOMPARE(lClientPorts.count(lClientPorts.first()), 3);
            QCOMPARE(noDelayOfConnectionFrom(lClientPorts.first()), 1);
            if (nSending == 0)
                lFirstConnections = lConnections;
            else
                QVERIFY(lConnections.first() != lFirstConnections.first());
        }
    }

    // A body goes to the socket a megabyte at a time, read on the thread the
    // socket lives on: three chunks take a few dozen reads, not one per 16 KiB
    // each handed from thread to thread.
    void bodyLeavesInLargePieces()
    {
        const QString sName = newContentName();
        const QString sPath = m_oFolder.filePath("pieces.vorn");
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(sPath, oContainer));
        CountingDevice oDevice(sPath);
        QVERIFY(oDevice.prepare(m_pController->account().oUserKey));
        oDevice.m_nReads = 0;

        const sUploadRun oRun = upload(oDevice);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QVERIFY2(oDevice.m_nReads < 60, qPrintable(QString::number(oDevice.m_nReads)));
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
    }

    // However the service frames its answers, the upload goes through, on as
    // many connections as the service leaves open.
    void answerFramings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("connections");
        QTest::newRow("chunked, with extensions and a trailer") << "chunked" << 1;
        QTest::newRow("Connection: close") << "close" << 3;
        QTest::newRow("closed without saying so") << "hangup" << 3;
        QTest::newRow("no length, ended by the close") << "until_close" << 3;
    }

    void answerFramings()
    {
        QFETCH(QString, kind);
        QFETCH(int, connections);
        const QString sName = newContentName();
        const QByteArray oContainer = randomBytes(10000000);
        auto pDevice = newDevice(oContainer);
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks("framing", sName, {{"kind", kind}}));

        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        const QList<int> lConnections = chunkConnections(m_oService, sName);
        QCOMPARE(lConnections.size(), 3);
        QCOMPARE(QSet<int>(lConnections.cbegin(), lConnections.cend()).size(), connections);
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
    }

    // Answers no sound service gives end the chunk at once with one error:
    // the user's text where the program chooses it (a close before the
    // answer's end, the size bound), any one error where the reading of HTTP
    // (libcurl's) decides which (-1).
    void brokenAnswers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<int>("code");
        auto fRaw = [](const QByteArray& a_oText) {
            return QJsonObject{{"kind", "raw"}, {"raw", QString::fromLatin1(a_oText)}};
        };
        QTest::newRow("not HTTP") << "framing" << fRaw("SSH-2.0-OpenSSH_9.2\r\n\r\n") << -1;
        QTest::newRow("status not a number") << "framing" << fRaw("HTTP/1.1 2OO OK\r\nContent-Length: 0\r\n\r\n")
                                             << -1;
        QTest::newRow("two lengths") << "framing"
                                     << fRaw("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Length: 13\r\n\r\n"
                                             "{\"status\":0}")
                                     << -1;
        QTest::newRow("chunk size not hexadecimal")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x0c\r\n{\"status\":0}\r\n0\r\n\r\n")
            << -1;
        QTest::newRow("body in a coding not read")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n{\"status\":0}") << -1;
        // A head the program cannot read is told as such, not as a closed
        // connection: past its bound (lines without end, or one long line
        // and the close), or one line longer than libcurl takes.
        const int nUnreadable = VornChunkRequest::kAnswerUnreadable;
        QTest::newRow("head past 64 KiB, then the close")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(70000, 'a') + "\r\n") << nUnreadable;
        QTest::newRow("header lines without end") << "framing" << QJsonObject{{"kind", "endless_headers"}}
                                                  << nUnreadable;
        QTest::newRow("one header line past 100 KiB")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(200000, 'a')) << nUnreadable;
        QTest::newRow("closed before its length")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"status\":0}") << 7;
        QTest::newRow("length past the bound")
            << "forge" << QJsonObject{{"size", 40 * 1024 * 1024}, {"declare", true}} << 22;
        QTest::newRow("no length, past the bound")
            << "forge" << QJsonObject{{"size", 40 * 1024 * 1024}, {"declare", false}} << 22;
    }

    void brokenAnswers()
    {
        QFETCH(QString, control);
        QFETCH(QJsonObject, rule);
        QFETCH(int, code);
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(10000000));
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks(control, sName, rule));
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice);
        if (code >= 0)
            QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(code)});
        else
            QCOMPARE(oRun.lErrors.size(), 1);
        QCOMPARE(oRun.nNext, 0);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(oTimer.elapsed() < 20000);
    }

    // Only a 2xx answer to the whole body accepts a chunk: an answer that
    // comes before the body was taken (then the close), or a redirection
    // that carries an accepting text, ends the chunk with one error, and
    // nothing follows.
    void answersThatDoNotAccept_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("early");
        QTest::newRow("403 before the body") << "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                             << true;
        QTest::newRow("{\"status\":0} before the body")
            << "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\n{\"status\":0}" << true;
        QTest::newRow("302 carrying {\"status\":0}")
            << "HTTP/1.1 302 Found\r\nLocation: /v1/elsewhere\r\nContent-Length: 12\r\n\r\n{\"status\":0}" << false;
    }

    void answersThatDoNotAccept()
    {
        QFETCH(QString, raw);
        QFETCH(bool, early);
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(10000000));
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks("framing", sName, {{"kind", "raw"}, {"raw", raw}, {"early", early}}));
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors.size(), 1);
        QCOMPARE(oRun.nNext, 0);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(oTimer.elapsed() < 20000);
        QVERIFY(!uploadInfo(sName).value("complete").toBool());
    }

    // A kept connection that closes under the second chunk before any byte
    // of answer, on a service whose receive buffer is small (so that what it
    // does not read stays with the program, whatever the system's buffers):
    // when the service had not taken the whole request (none of its body
    // had left: the service resets the connection as it reads the head, the
    // body held back until then; or some of it: reset under it), the chunk
    // goes again, once, on a fresh connection, and the upload goes on;
    // closed there too, the chunk fails with the text of what happened. A
    // service that had read the whole request, then closed unanswered,
    // whether it kept the chunk or not, may hold it: the chunk does not go
    // again (the service would refuse it as out of turn), the user reads
    // that the answer was lost, and a sending again from the first chunk
    // (what "Réessayer" does) puts the whole container together once.
    void keptConnectionClosed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("drops");
        QTest::addColumn<int>("puts");
        QTest::addColumn<QString>("error"); // the user's text; empty: the upload goes through
        QTest::addColumn<int>("taken");     // chunks the service took
        const QString sClosed = VornPrinterFileUploader::errorText(7);
        const QString sLost = VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost);
        QTest::newRow("reset before the body, once") << "before" << 1 << 4 << QString() << 3;
        QTest::newRow("reset before the body, on the fresh connection too") << "before" << 2 << 3 << sClosed << 1;
        QTest::newRow("reset under the body, once") << "under" << 1 << 4 << QString() << 3;
        QTest::newRow("reset under the body, on the fresh connection too") << "under" << 2 << 3 << sClosed << 1;
        QTest::newRow("closed after reading the body, unanswered") << "read" << 1 << 2 << sLost << 1;
        QTest::newRow("closed after taking the chunk, unanswered") << "taken" << 1 << 2 << sLost << 2;
    }

    void keptConnectionClosed()
    {
        QFETCH(QString, how);
        QFETCH(int, drops);
        QFETCH(int, puts);
        QFETCH(QString, error);
        QFETCH(int, taken);
        vorntest::LocalService& oService = m_oSmallBuffers;
        TestController& oController = *m_pSmallBuffersController;
        oController.document().sContentName = QStringLiteral("KEPT-%1_x").arg(++m_nContent);
        const QString sName = oController.document().sContentName;
        const QString sPath = "/v1/printer/uploadvornchunked/" + sName;
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(m_oFolder.filePath(sName + ".vorn"), oContainer));
        HeldDevice oDevice(m_oFolder.filePath(sName + ".vorn"));
        QVERIFY(oDevice.prepare(oController.account().oUserKey));
        if (how != "before")
            oDevice.m_oGo.release(100);
        if (how == "before" || how == "under") {
            QJsonObject oRule{{"path", sPath}, {"kind", how == "before" ? "abort" : "reset"}, {"skip", 1}, {"times", drops}};
            QVERIFY(oService.control("framing", oRule).value("ok").toBool());
        } else {
            QVERIFY(oService
                        .control("upload/fail",
                                 {{"mode", how == "read" ? "drop" : "store_drop"}, {"chunk", 1}, {"times", drops}})
                        .value("ok")
                        .toBool());
        }
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oService.baseUrl());

        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice, &oController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fFinish = qScopeGuard([&] {
            oDevice.m_oGo.release(100);
            oUpload.waitForFinished();
        });
        // Each reset sending's body goes once the service has reset its
        // connection; the later ones go freely. A busy machine may let the
        // reset reach the program before it reads any of the body: that
        // sending holds nothing back, and the last one ends the upload.
        for (int i = 1; how == "before" && i <= drops; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(oDevice.m_nHeld >= i || oUpload.isFinished(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(framedRequests(oService, sPath, "abort") >= i, 30000);
            oDevice.m_oGo.release();
        }
        oDevice.m_oGo.release(100);
        const sUploadRun oRun = oUpload.result();

        const QList<int> lConnections = chunkConnections(oService, sName);
        QCOMPARE(lConnections.size(), puts);
        const QJsonObject oInfo = oService.control("upload/info", {{"content", sName}}).value("upload").toObject();
        if (error.isEmpty()) {
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
            QCOMPARE(lConnections[1], lConnections[0]);
            QVERIFY(lConnections[2] != lConnections[1]);
            QCOMPARE(lConnections[3], lConnections[2]);
            QCOMPARE(oRun.lProgress.last(), 1.0f);
            QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
            return;
        }
        QCOMPARE(oRun.lErrors, QStringList{error});
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(!oInfo.value("complete").toBool());
        QCOMPARE(oInfo.value("next_chunk").toInt(), taken);
        if (error != VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost)) {
            QVERIFY(lConnections[2] != lConnections[1]);
            return;
        }
        HeldDevice oAgain(m_oFolder.filePath(sName + ".vorn"));
        QVERIFY(oAgain.prepare(oController.account().oUserKey));
        oAgain.m_oGo.release(100);
        const sUploadRun oRetry = upload(oAgain, oController);
        QCOMPARE(oRetry.lErrors, QStringList());
        QCOMPARE(oRetry.nDone, 1);
        QCOMPARE(chunkConnections(oService, sName).size(), puts + 3);
        const QJsonObject oAfter = oService.control("upload/info", {{"content", sName}}).value("upload").toObject();
        QVERIFY(oAfter.value("complete").toBool());
        QCOMPARE(vorntest::readFile(oAfter.value("path").toString()), oContainer);
    }

    // An acceptance that comes before the body has left is none, whether
    // the body is read afterwards or never: the chunk ends at once, with one
    // error, and nothing follows. The service's receive buffer is small, so
    // that its answer comes while most of the body is still with the
    // program, whatever the system's buffers.
    void earlyAcceptanceAcceptsNothing_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("the body read afterwards") << "read";
        QTest::newRow("the body never read") << "hold";
    }

    void earlyAcceptanceAcceptsNothing()
    {
        QFETCH(QString, after);
        auto pDevice = smallBuffersSending("EARLY", 10000000,
                                           {{"kind", "raw"},
                                            {"raw", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n{\"status\":0}"},
                                            {"early", true},
                                            {"after", after},
                                            {"seconds", 60}});
        QVERIFY(pDevice);
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice, *m_pSmallBuffersController, 30000);
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(20)});
        QCOMPARE(oRun.nNext, 0);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY2(oTimer.elapsed() < 20000, qPrintable(QString::number(oTimer.elapsed())));
        QCOMPARE(chunkConnections(m_oSmallBuffers, m_pSmallBuffersController->document().sContentName).size(), 1);
    }

    // The body's minimum rate is there for a front that stalls or dribbles,
    // not for a slow link: a body that the service reads at a steady 8 KB/s
    // (a 64 kbit/s link) goes through, whatever the system's buffers
    // swallowed at once; one read at 2 KB/s ends within a few windows
    // (shortened here to 4 s), telling that the connection is too slow.
    void slowBody_data()
    {
        QTest::addColumn<int>("bytesPerQuarter");
        QTest::addColumn<int>("error"); // the code of the user's text; 0: the chunk goes through
        QTest::newRow("steady 8 KB/s") << 2000 << 0;
        QTest::newRow("2 KB/s") << 500 << int(VornChunkRequest::kTooSlow);
    }

    void slowBody()
    {
        QFETCH(int, bytesPerQuarter);
        QFETCH(int, error);
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "4000");
        auto fRestore = qScopeGuard([] { qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS"); });
        const QByteArray oContainer = randomBytes(100000);
        auto pDevice = smallBuffersSending(
            "SLOW", oContainer.size(),
            {{"kind", "slow_read"}, {"bytes", bytesPerQuarter}, {"interval", 0.25}, {"times", 1}});
        QVERIFY(pDevice);
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice, *m_pSmallBuffersController);
        const qint64 nElapsed = oTimer.elapsed();
        const QString sName = m_pSmallBuffersController->document().sContentName;
        const QJsonObject oInfo = m_oSmallBuffers.control("upload/info", {{"content", sName}}).value("upload").toObject();
        if (error == 0) {
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
            QVERIFY(oInfo.value("complete").toBool());
            return;
        }
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(error)});
        QVERIFY(VornPrinterFileUploader::errorText(error) != VornPrinterFileUploader::errorText(5));
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(!oInfo.value("complete").toBool());
        QVERIFY2(nElapsed >= 4000 && nElapsed < 30000, qPrintable(QString::number(nElapsed)));
    }

    // The share told is what the service has, not what the system's buffers
    // swallowed: through a service that reads the body slowly, it never runs
    // ahead of what the service has read by more than the few kilobytes the
    // buffers in between hold (the service's receive buffer, its reader's),
    // and it moves while the body goes.
    void progressTellsWhatArrived()
    {
        auto pDevice = smallBuffersSending("ARRIVED", 1500000,
                                           {{"kind", "slow_read"}, {"bytes", 16000}, {"interval", 0.05}, {"times", 1}});
        QVERIFY(pDevice);
        const QString sPath = "/v1/printer/uploadvornchunked/" + m_pSmallBuffersController->document().sContentName;
        const qint64 nTotal = pDevice->m_nTotal;
        std::atomic<qint64> nTold{0};
        QFuture<sUploadRun> oUpload =
            QtConcurrent::run([&oDevice = *pDevice, &oController = *m_pSmallBuffersController, &nTold, nTotal] {
                return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs,
                                   [&nTold, nTotal](float a_fShare) { nTold = qint64(double(a_fShare) * nTotal); });
            });
        auto fStop = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        // Told first, then what the service read by then or later.
        const qint64 nMargin = 64 * 1024;
        qint64 nWorst = -nTotal;
        int nMidway = 0;
        const auto fLook = [&] {
            const bool bEnded = oUpload.isFinished();
            const qint64 nToldNow = nTold;
            qint64 nReceived = 0;
            for (const QJsonValue& oEntry : m_oSmallBuffers.control("log").value("requests").toArray())
                if (oEntry.toObject().value("path").toString() == sPath)
                    nReceived = std::max<qint64>(nReceived, oEntry.toObject().value("body_received").toDouble());
            nWorst = std::max(nWorst, nToldNow - nReceived);
            nMidway += nToldNow > 0 && nToldNow < nTotal / 2;
            return bEnded;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fLook(), 120000);
        fStop.dismiss();
        const sUploadRun oRun = oUpload.result();
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QVERIFY2(nWorst <= nMargin, qPrintable(QString("told %1 bytes more than the service had").arg(nWorst)));
        QVERIFY(nMidway > 0);
        QCOMPARE(oRun.lProgress.last(), 1.0f);
    }

    // A service that answers a byte every 100 ms keeps restarting the
    // inactivity limit: once the body is sent, the exchange limit (shortened
    // here) ends the chunk; its whole body was taken, so the user is told
    // that the service may hold it.
    void drippedAnswerEndsWithinTheLimit()
    {
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "1500");
        auto fRestore = qScopeGuard([] { qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS"); });
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(5000));
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks("framing", sName, {{"kind", "drip"}, {"interval", 0.1}, {"bytes", 600}}));
        QElapsedTimer oTimer;
        oTimer.start();
        const sUploadRun oRun = upload(*pDevice);
        const qint64 nElapsed = oTimer.elapsed();
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLate)});
        QCOMPARE(oRun.nDone, 0);
        QVERIFY2(nElapsed >= 1400 && nElapsed < 10000, qPrintable(QString::number(nElapsed)));
    }

    // Sign-in and a whole sending through the company's proxy, whatever
    // password scheme it takes: Digest (the tests' proxy, which offers no
    // other), Basic (tinyproxy) or none; to an HTTP service (the requests
    // through the proxy, the first chunk learning its scheme before it sends
    // its body) and to an HTTPS one (through a CONNECT tunnel, the password
    // given on the CONNECT). Every chunk is sent once; with the proxy gone,
    // the next sending fails telling to check the proxy: it never went
    // around it.
    void sendingThroughAProxy_data()
    {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("tls");
        QTest::newRow("Digest, HTTP") << "vornproxy" << "digest" << false;
        QTest::newRow("Digest, HTTPS") << "vornproxy" << "digest" << true;
        QTest::newRow("Basic (tinyproxy), HTTP") << "tinyproxy" << "basic" << false;
        QTest::newRow("Basic (tinyproxy), HTTPS") << "tinyproxy" << "basic" << true;
        QTest::newRow("no password (tinyproxy), HTTP") << "tinyproxy" << "none" << false;
    }

    void sendingThroughAProxy()
    {
        QFETCH(QString, proxy);
        QFETCH(QString, scheme);
        QFETCH(bool, tls);
        using Config = VornPrinterConfiguration;
        QTemporaryDir oWork;
        vorntest::LocalService oTlsService;
        const QSslConfiguration oSaved = QSslConfiguration::defaultConfiguration();
        QProcess oProxy;
        auto fRestore = qScopeGuard([&] {
            stopProcess(oProxy);
            QSslConfiguration::setDefaultConfiguration(oSaved);
            Config::setValue(Config::KEY_BASE_URL, m_oService.baseUrl());
        });
        vorntest::LocalService* pService = &m_oService;
        if (tls) {
            QProcess oMaker;
            oMaker.start(VORN_PYTHON, {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", oWork.path()});
            QVERIFY(oMaker.waitForFinished(60000));
            QCOMPARE(oMaker.exitCode(), 0);
            oTlsService.useTls(oWork.filePath("server.crt"), oWork.filePath("server.key"));
            QVERIFY(oTlsService.start({"--demo"}));
            QSslConfiguration oTrusting = oSaved;
            oTrusting.setCaCertificates(oSaved.caCertificates()
                                        << QSslCertificate(vorntest::readFile(oWork.filePath("server.crt"))));
            QSslConfiguration::setDefaultConfiguration(oTrusting);
            pService = &oTlsService;
        }
        const QString sLog = oWork.filePath("proxy.log");
        const int nPort = proxy == "vornproxy" ? startTestProxy(oProxy, scheme, sLog) : startTinyproxy(oProxy, oWork, scheme);
        QVERIFY(nPort > 0);
        Config::setValue(Config::KEY_BASE_URL, pService->baseUrl());
        const auto oProxySettings = throughProxy(nPort, scheme != "none");

        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        oController.document().sContentName = QStringLiteral("PROXIED-%1_x").arg(++m_nContent);
        const QString sName = oController.document().sContentName;
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(m_oFolder.filePath(sName + ".vorn"), oContainer));
        {
            VornIODevice oDevice(m_oFolder.filePath(sName + ".vorn"));
            QVERIFY(oDevice.prepare(oController.account().oUserKey));
            const sUploadRun oRun = upload(oDevice, oController);
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
        }
        QCOMPARE(chunkConnections(*pService, sName).size(), 3);
        const QJsonObject oInfo = pService->control("upload/info", {{"content", sName}}).value("upload").toObject();
        QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);

        if (proxy == "vornproxy") {
            // The proxy asked for its password and took only the right one;
            // it carried the sign-in and every chunk.
            const QList<QJsonObject> lEntries = proxyLog(sLog);
            QVERIFY(!lEntries.isEmpty());
            QCOMPARE(lEntries.first().value("status").toInt(), 407);
            int nForwarded = 0;
            int nAuthorised = 0;
            for (const QJsonObject& oEntry : lEntries) {
                QVERIFY(oEntry.value("auth").toString() != "wrong");
                nAuthorised += oEntry.value("auth").toString() == "ok";
                if (!oEntry.value("target").toString().contains("/uploadvornchunked/" + sName))
                    continue;
                QCOMPARE(oEntry.value("status").toInt(), oEntry.contains("body") ? 200 : 407);
                // A refused chunk had sent none of its body: it waited for
                // the refusal.
                QCOMPARE(oEntry.value("drained").toInt(), 0);
                nForwarded += oEntry.contains("body");
            }
            QVERIFY(nAuthorised > 0);
            // Over HTTPS the chunks went inside the tunnel.
            QCOMPARE(nForwarded, tls ? 0 : 3);
        }

        stopProcess(oProxy);
        oController.document().sContentName = QStringLiteral("PROXIED-%1_x").arg(++m_nContent);
        VornIODevice oAgain(m_oFolder.filePath(sName + ".vorn"));
        QVERIFY(oAgain.prepare(oController.account().oUserKey));
        const sUploadRun oRun = upload(oAgain, oController);
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(15)});
        QCOMPARE(chunkConnections(*pService, oController.document().sContentName).size(), 0);
    }

    // A proxy that answers as if it kept the connection, then closes it a
    // moment later without reading what came on it (as tinyproxy does), its
    // receive buffer small enough that it never takes a whole chunk so: each
    // chunk sent on such a connection goes again on a fresh one, the sending
    // goes through, and the service takes each chunk once.
    void sendingThroughAProxyClosingKeptConnections_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("no password") << "none";
        QTest::newRow("Digest") << "digest";
    }

    void sendingThroughAProxyClosingKeptConnections()
    {
        QFETCH(QString, scheme);
        QTemporaryDir oWork;
        QProcess oProxy;
        auto fStopProxy = qScopeGuard([&] { stopProcess(oProxy); });
        const QString sLog = oWork.filePath("proxy.log");
        // Long enough for the next chunk to leave before the close, even on
        // a busy machine.
        const int nPort =
            startTestProxy(oProxy, scheme, sLog, {"--close-after", "1000", "--receive-buffer", "65536"});
        QVERIFY(nPort > 0);
        const auto oProxySettings = throughProxy(nPort, scheme != "none");
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        const QString sName = newContentName(&oController, "CLOSING");
        const QByteArray oContainer = randomBytes(10000000);
        const auto pDevice = newDevice(oContainer, &oController);
        QVERIFY(pDevice);

        const sUploadRun oRun = upload(*pDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
        QCOMPARE(chunkConnections(m_oService, sName).size(), 3);
        int nLost = 0;
        for (const QJsonObject& oEntry : proxyLog(sLog))
            nLost += oEntry.value("closed").toBool() && oEntry.value("unread").toInt() > 0;
        QVERIFY2(nLost > 0, "no chunk met a closing connection");
    }

    // A proxy that asks for its password again. A farm of proxies that share
    // no nonces takes each nonce for one request and refuses the next with a
    // fresh one, saying that the old one is stale or not: the sending goes
    // through, each chunk's body sent again once (stale), or at most
    // kMaxProxyRefusals times (libcurl sometimes takes a new nonce without
    // "stale" only at the second refusal). One that refuses every chunk
    // after the first, for ever: the second chunk's body goes again at most
    // kMaxProxyRefusals times, and the sending ends with the proxy text.
    void proxyThatChallengesAgain_data()
    {
        QTest::addColumn<QStringList>("mode");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("bodiesAgain"); // the most bodies of one chunk the proxy refused
        const int nMost = VornChunkRequest::kMaxProxyRefusals;
        QTest::newRow("nonce taken once, stale") << QStringList{"--nonce-uses", "1", "--stale"} << true << 1;
        QTest::newRow("nonce taken once, new one without stale") << QStringList{"--nonce-uses", "1"} << true << nMost;
        QTest::newRow("every later chunk refused, stale")
            << QStringList{"--rechallenge-puts", "--stale"} << false << nMost + 1;
        QTest::newRow("every later chunk refused, new nonce without stale")
            << QStringList{"--rechallenge-puts"} << false << nMost + 1;
    }

    void proxyThatChallengesAgain()
    {
        QFETCH(QStringList, mode);
        QFETCH(bool, passes);
        QFETCH(int, bodiesAgain);
        QTemporaryDir oWork;
        QProcess oProxy;
        auto fStopProxy = qScopeGuard([&] { stopProcess(oProxy); });
        const QString sLog = oWork.filePath("proxy.log");
        const int nPort = startTestProxy(oProxy, "digest", sLog, mode);
        QVERIFY(nPort > 0);
        const auto oProxySettings = throughProxy(nPort);
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        const QString sName = newContentName(&oController, "AGAIN");
        const QByteArray oContainer = randomBytes(10000000);
        const auto pDevice = newDevice(oContainer, &oController);
        QVERIFY(pDevice);
        VornIODevice& oDevice = *pDevice;

        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice, &oController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fStop = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        QTRY_VERIFY_WITH_TIMEOUT(oUpload.isFinished(), 60000);
        const sUploadRun oRun = oUpload.result();

        // The proxy's refusals of the chunks, grouped by the chunk they
        // refused (each group ends with the chunk going through).
        QList<QList<QJsonObject>> lRefusals{{}};
        for (const QJsonObject& oEntry : proxyLog(sLog)) {
            if (!oEntry.value("target").toString().contains("/uploadvornchunked/" + sName))
                continue;
            QVERIFY(oEntry.value("auth").toString() != "wrong");
            if (oEntry.value("status").toInt() == 407)
                lRefusals.last() << oEntry;
            else
                lRefusals << QList<QJsonObject>();
        }
        const int nMost = VornChunkRequest::kMaxProxyRefusals;
        if (passes) {
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
            const QJsonObject oInfo = uploadInfo(sName);
            QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
            QCOMPARE(lRefusals.size(), 4);
            for (const QList<QJsonObject>& lChunk : qAsConst(lRefusals)) {
                QVERIFY(lChunk.size() <= nMost);
                QVERIFY(std::count_if(lChunk.cbegin(), lChunk.cend(),
                                      [](const QJsonObject& o) { return o.value("drained").toInt() > 0; })
                        <= bodiesAgain);
            }
            return;
        }
        // The text that names the proxy's settings, as every other exchange
        // the proxy refuses gives it.
        QCOMPARE(oRun.lErrors, QStringList{KSWebServiceUtilities::errorMessage(15)});
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(oRun.nDone, 0);
        // The second chunk: its first sending and at most nMost more.
        QCOMPARE(lRefusals.size(), 2);
        QVERIFY2(lRefusals.last().size() >= 1 && lRefusals.last().size() <= bodiesAgain,
                 qPrintable(QString::number(lRefusals.last().size())));
    }

    // An HTTP/1.0-style proxy that refuses "Expect" (417) and asks for
    // Basic: the first chunk, which would wait for the proxy's word before
    // its body while the proxy's scheme is unknown, goes again without the
    // header, and the sending goes through.
    void proxyRefusingExpect()
    {
        QTemporaryDir oWork;
        QProcess oProxy;
        auto fStopProxy = qScopeGuard([&] { stopProcess(oProxy); });
        const QString sLog = oWork.filePath("proxy.log");
        const int nPort = startTestProxy(oProxy, "basic", sLog, {"--refuse-expect"});
        QVERIFY(nPort > 0);
        const auto oProxySettings = throughProxy(nPort);
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        const QString sName = newContentName(&oController, "EXPECT");
        const QByteArray oContainer = randomBytes(10000000);
        const auto pDevice = newDevice(oContainer, &oController);
        QVERIFY(pDevice);
        VornIODevice& oDevice = *pDevice;

        const sUploadRun oRun = upload(oDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
        int nRefused = 0;
        int nForwarded = 0;
        for (const QJsonObject& oEntry : proxyLog(sLog)) {
            if (!oEntry.value("target").toString().contains("/uploadvornchunked/" + sName))
                continue;
            nRefused += oEntry.value("status").toInt() == 417;
            nForwarded += oEntry.contains("body");
        }
        QCOMPARE(nRefused, 1);
        QCOMPARE(nForwarded, 3);
    }

    // A chunk whose body hardly moves (the front reads 200 bytes every
    // 100 ms) costs the program no processor time while it waits: the
    // connection's thread sleeps until the connection moves or a limit falls
    // due, rather than waking now and then to look.
    void slowBodyCostsNoProcessorTime()
    {
        auto pDevice = smallBuffersSending("IDLE", 5000000, {{"kind", "slow_read"}, {"bytes", 200}, {"interval", 0.1}});
        QVERIFY(pDevice);
        const QString sPath = "/v1/printer/uploadvornchunked/" + m_pSmallBuffersController->document().sContentName;
        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice = *pDevice, &oController = *m_pSmallBuffersController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fRestore = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        QTRY_VERIFY_WITH_TIMEOUT(framedRequests(m_oSmallBuffers, sPath, "slow_read", false) == 1, 30000);
        // What the buffers take has gone; the body now leaves as it is read.
        QTest::qWait(1000);
        const qint64 nBefore = sleepsOf("upload connection");
        QVERIFY(nBefore >= 0);
        QTest::qWait(3000);
        const qint64 nWakes = sleepsOf("upload connection") - nBefore;
        QVERIFY(!oUpload.isFinished());
        QVERIFY2(nWakes < 10, qPrintable(QString("woke %1 times in 3 s").arg(nWakes)));
    }

    // A program started during a sending (a browser for a help link, the
    // mail client) holds none of the program's connections.
    void childHoldsNoConnection()
    {
        auto pDevice = smallBuffersSending("CHILD", 5000000, {{"kind", "slow_read"}, {"bytes", 200}, {"interval", 0.1}});
        QVERIFY(pDevice);
        const QString sName = m_pSmallBuffersController->document().sContentName;
        const QString sPath = "/v1/printer/uploadvornchunked/" + sName;
        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice = *pDevice, &oController = *m_pSmallBuffersController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fRestore = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        QTRY_VERIFY_WITH_TIMEOUT(framedRequests(m_oSmallBuffers, sPath, "slow_read", false) == 1, 30000);
        // The chunk's connection is open in this process.
        const QList<int> lPorts = chunkRequestValues(m_oSmallBuffers, sName, QStringLiteral("client_port"));
        QCOMPARE(lPorts.size(), 1);
        QVERIFY(noDelayOfConnectionFrom(lPorts.first()) >= 0);
        QVERIFY(!tcpSocketsOf(QCoreApplication::applicationPid()).isEmpty());

        QProcess oChild;
        oChild.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(oChild.waitForStarted(30000));
        auto fStopChild = qScopeGuard([&] { stopProcess(oChild); });
        QVERIFY(QDir(QStringLiteral("/proc/%1/fd").arg(oChild.processId())).exists());
        const QSet<QString> lHeld = tcpSocketsOf(oChild.processId());
        QVERIFY(!oUpload.isFinished());
        QVERIFY2(lHeld.isEmpty(), qPrintable(QStringList(lHeld.cbegin(), lHeld.cend()).join(' ')));
    }

    // Over HTTPS the chunks of one sending cost one TLS handshake.
    void chunksShareOneTlsSession()
    {
        TrustedTlsService oTls(m_oService.baseUrl());
        QVERIFY(oTls.start());
        vorntest::LocalService& oTlsService = oTls.m_oService;

        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        oController.document().sContentName = QStringLiteral("TLS-DOC_1");
        const QString sPath = m_oFolder.filePath("tls.vorn");
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(sPath, oContainer));
        VornIODevice oDevice(sPath);
        QVERIFY(oDevice.prepare(oController.account().oUserKey));

        const int nHandshakesBefore = oTlsService.control("connections").value("handshakes").toInt();
        const sUploadRun oRun = upload(oDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        // One for the chunks, one for the control request that counts them.
        QCOMPARE(oTlsService.control("connections").value("handshakes").toInt() - nHandshakesBefore, 2);
        const QList<int> lConnections = chunkConnections(oTlsService, "TLS-DOC_1");
        QCOMPARE(lConnections.size(), 3);
        QCOMPARE(lConnections.count(lConnections.first()), 3);
        const QJsonObject oInfo =
            oTlsService.control("upload/info", {{"content", "TLS-DOC_1"}}).value("upload").toObject();
        QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
    }

    // Over HTTPS too, a chunk that the service took whole on a kept
    // connection, which then closed unanswered, is not sent again (libcurl
    // writes TLS's close alert as it closes the connection, which a far end
    // that has gone never acknowledges: it is no part of the request), the
    // user reads that the answer was lost, and a sending again from the first
    // chunk puts the container together once.
    void answerLostOverHttps()
    {
        TrustedTlsService oTls(m_oService.baseUrl());
        QVERIFY(oTls.start());
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        oController.document().sContentName = QStringLiteral("TLS-LOST_1");
        const QString sPath = m_oFolder.filePath("tls-lost.vorn");
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(sPath, oContainer));
        QVERIFY(oTls.m_oService.control("upload/fail", {{"mode", "store_drop"}, {"chunk", 1}}).value("ok").toBool());

        VornIODevice oDevice(sPath);
        QVERIFY(oDevice.prepare(oController.account().oUserKey));
        const sUploadRun oRun = upload(oDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost)});
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(chunkConnections(oTls.m_oService, "TLS-LOST_1").size(), 2);
        auto fInfo = [&] {
            return oTls.m_oService.control("upload/info", {{"content", "TLS-LOST_1"}}).value("upload").toObject();
        };
        QCOMPARE(fInfo().value("next_chunk").toInt(), 2);

        VornIODevice oAgain(sPath);
        QVERIFY(oAgain.prepare(oController.account().oUserKey));
        const sUploadRun oRetry = upload(oAgain, oController);
        QCOMPARE(oRetry.lErrors, QStringList());
        QCOMPARE(oRetry.nDone, 1);
        QCOMPARE(chunkConnections(oTls.m_oService, "TLS-LOST_1").size(), 5);
        QCOMPARE(vorntest::readFile(fInfo().value("path").toString()), oContainer);
    }

    // A TLS failure is told once, with the TLS text, and sends nothing: a
    // service that speaks no TLS, a certificate the program does not trust,
    // a trusted certificate for another name.
    void tlsFailureReportedOnce_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("not TLS") << QString() << false;
        QTest::newRow("not trusted") << "server" << false;
        QTest::newRow("wrong name") << "other" << true;
    }

    void tlsFailureReportedOnce()
    {
        QFETCH(QString, certificate);
        QFETCH(bool, trusted);
        newContentName();
        auto pDevice = newDevice(randomBytes(1000));
        QVERIFY(pDevice);
        QTemporaryDir oCertificates;
        vorntest::LocalService oTlsService;
        QString sHttps = m_oService.baseUrl();
        sHttps.replace("http://", "https://");
        const QSslConfiguration oSaved = QSslConfiguration::defaultConfiguration();
        if (!certificate.isEmpty()) {
            QProcess oMaker;
            oMaker.start(VORN_PYTHON,
                         {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", oCertificates.path()});
            QVERIFY(oMaker.waitForFinished(60000));
            QCOMPARE(oMaker.exitCode(), 0);
            oTlsService.useTls(oCertificates.filePath(certificate + ".crt"), oCertificates.filePath(certificate + ".key"));
            QVERIFY(oTlsService.start({"--demo"}));
            sHttps = oTlsService.baseUrl();
            if (trusted) {
                QSslConfiguration oTrusting = oSaved;
                oTrusting.setCaCertificates(oSaved.caCertificates() << QSslCertificate(
                                                vorntest::readFile(oCertificates.filePath(certificate + ".crt"))));
                QSslConfiguration::setDefaultConfiguration(oTrusting);
            }
        }
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, sHttps);
        auto fRestore = qScopeGuard([&] {
            QSslConfiguration::setDefaultConfiguration(oSaved);
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        });
        const int nPutsBefore = puts();
        const sUploadRun oRun = driveUpload(*pDevice, *m_pController, KSWebServiceUtilities::kInactivityTimeoutMs);
        QCOMPARE(oRun.lErrors, QStringList{KSWebServiceUtilities::errorMessage(11)});
        QCOMPARE(puts(), nPutsBefore);
        // No handshake but that of the control request that counts them (a
        // control request refuses the wrong name too, and counts nothing).
        if (certificate == "server")
            QCOMPARE(oTlsService.control("connections").value("handshakes").toInt(), 1);
    }

    void badContentNameSendsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("path") << "../x";
        QTest::newRow("space") << "a b";
        QTest::newRow("query") << "a?b=1";
        QTest::newRow("accent") << QString::fromUtf8("é");
    }

    void badContentNameSendsNothing()
    {
        QFETCH(QString, name);
        auto pDevice = newDevice(randomBytes(1000));
        QVERIFY(pDevice);
        m_pController->document().sContentName = name;
        const int nPutsBefore = puts();
        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors, QStringList{KSWebServiceUtilities::errorMessage(22)});
        QCOMPARE(puts(), nPutsBefore);
    }

    // Quitting cancels a chunk that the service holds without answer, with the
    // whole inactivity limit still ahead: the close returns at once.
    void quitDuringStalledChunk()
    {
        const QString sPath = "/v1/printer/uploadvornchunked/" + newContentName();
        auto pDevice = newDevice(randomBytes(5000000));
        QVERIFY(pDevice);
        QVERIFY(m_oService.control("upload/fail", {{"mode", "stall"}, {"chunk", 1}, {"seconds", 120}})
                    .value("ok")
                    .toBool());
        VornChunkedIODevice* pRaw = pDevice.get();
        QFuture<sUploadRun> oUpload = QtConcurrent::run([this, pRaw] {
            return driveUpload(*pRaw, *m_pController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        VornTasks::add(QFuture<void>(oUpload));
        const auto oWait = vorntest::waitForTasksOnExit(*m_pController, oUpload);
        QTRY_VERIFY_WITH_TIMEOUT(stalled(sPath), 20000);
        QElapsedTimer oTimer;
        oTimer.start();
        m_pController->closeVornPrinter(true);
        QVERIFY(oTimer.elapsed() < 10000);
        QVERIFY(oUpload.isFinished());
        const sUploadRun oRun = oUpload.result();
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(oRun.lErrors.size(), 1);
        QCOMPARE(oRun.nDone, 0);
        vorntest::ControllerProbe::cancel(*m_pController) = false;
    }
};

QTEST_MAIN(TestFileUploader)
#include "tst_fileuploader.moc"
