// The chunk uploader against the local service, driven the way the sending
// step drives it (one uploader per chunk on a pool thread, the device advanced
// on nextChunk): whole containers rebuilt by the service with their signature
// checked, every kind of refusal and transport failure turned into exactly one
// error text, the inactivity and exchange limits, quitting during a stalled
// chunk, one connection (one TLS handshake) for all the chunks of a sending,
// and one more try on a fresh connection when a kept one turns out closed.
#include "app/vorncontroller.h"
#include "app/vornprinterconfiguration.h"
#include "app/vornprinterwindow.h"
#include "app/vorntasks.h"
#include "protection/vorniodevice.h"
#include "signin/vornprinterlogin.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornprinterfileuploader.h"

#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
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
// does, on the calling thread.
sUploadRun driveUpload(VornChunkedIODevice& a_oDevice, VornController& a_oController, int a_nInactivityMs)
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
        QObject::connect(&oUploader, &VornPrinterFileUploader::uploadProgress,
                         [&](float a_fShare) { oRun.lProgress.append(a_fShare); });
        ++oRun.nRequests;
        oUploader.upload(&a_oDevice, &a_oController);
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

QByteArray randomBytes(int a_nSize)
{
    QByteArray oBytes(a_nSize, Qt::Uninitialized);
    for (int i = 0; i < a_nSize; ++i)
        oBytes[i] = char(QRandomGenerator::global()->generate());
    return oBytes;
}

} // namespace

class TestFileUploader : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    QTemporaryDir m_oFolder;
    std::unique_ptr<TestController> m_pController;
    int m_nContent = 0;

    QString newContentName()
    {
        m_pController->m_sContentName = QStringLiteral("DOC-%1_x").arg(++m_nContent);
        return m_pController->m_sContentName;
    }

    std::unique_ptr<VornIODevice> newDevice(const QByteArray& a_oContainer)
    {
        const QString sPath = m_oFolder.filePath(QString("c%1.vorn").arg(m_nContent));
        if (!vorntest::writeFile(sPath, a_oContainer))
            return nullptr;
        auto pDevice = std::make_unique<VornIODevice>(sPath);
        if (!pDevice->prepare(m_pController->m_oUserKey))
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
        a_oController.m_pWindow = new VornPrinterWindow(a_oController, true);
        a_oController.m_pLoginScreen = new VornPrinterLogin(a_oController, a_oController.m_pWindow);
        a_oController.m_pWindow->setScreen(a_oController.m_pLoginScreen);
        QSignalSpy oDone(&a_oController, &VornController::connectUserDoneSig);
        QByteArray oPassword("Demo-Password-1");
        const auto oWait = vorntest::waitForTasksOnExit(a_oController);
        a_oController.connectUser("demo@vornfiles.test", oPassword.data(), false, true);
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, vorntest::kSignInMs);
        VornTasks::waitAll();
        QVERIFY(!a_oController.m_sSession.isEmpty());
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
    }

    void cleanup()
    {
        m_oService.control("upload/fail/clear");
        m_oService.control("framing/clear");
        m_oService.control("forge/clear");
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
        // A body read once cannot be sent again: the chunk fails, and the user
        // is told that the service closed the connection.
        QTest::newRow("connection dropped") << QJsonObject{{"mode", "drop"}} << 300000
                                            << VornPrinterFileUploader::errorText(7);
        QTest::newRow("stall, limit shortened") << QJsonObject{{"mode", "stall"}, {"seconds", 30}} << 1500
                                                << QString::fromUtf8("Le temps alloué pour la requête de connexion au "
                                                                     "serveur a expiré.\nVeuillez réessayer ou "
                                                                     "contacter votre support.");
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
                    oUploader.upload(pDevice.get(), m_pController.get());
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
        QVERIFY(oDevice.prepare(m_pController->m_oUserKey));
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
        QTest::newRow("head past 64 KiB, then the close")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(70000, 'a') + "\r\n") << -1;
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

    // A kept connection that the service closes before any answer, after
    // reading the second chunk's body or while that body is still being sent
    // (the head read, the connection reset): the chunk goes again, once, on
    // a fresh connection, and the upload goes on; closed there too, the
    // chunk fails.
    void keptConnectionClosedBeforeTheAnswer_data()
    {
        QTest::addColumn<bool>("underTheBody");
        QTest::addColumn<int>("drops");
        QTest::newRow("closed after the body, once") << false << 1;
        QTest::newRow("closed after the body, on the fresh connection too") << false << 2;
        QTest::newRow("reset under the body, once") << true << 1;
        QTest::newRow("reset under the body, on the fresh connection too") << true << 2;
    }

    void keptConnectionClosedBeforeTheAnswer()
    {
        QFETCH(bool, underTheBody);
        QFETCH(int, drops);
        const QString sName = newContentName();
        const QByteArray oContainer = randomBytes(10000000);
        auto pDevice = newDevice(oContainer);
        QVERIFY(pDevice);
        QVERIFY(underTheBody
                    ? ruleForChunks("framing", sName, {{"kind", "reset"}, {"skip", 1}, {"times", drops}})
                    : m_oService.control("upload/fail", {{"mode", "drop"}, {"chunk", 1}, {"times", drops}})
                          .value("ok")
                          .toBool());
        const int nPutsBefore = puts();

        const sUploadRun oRun = upload(*pDevice);
        const QList<int> lConnections = chunkConnections(m_oService, sName);
        if (drops == 1) {
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
            QCOMPARE(puts() - nPutsBefore, 4);
            QCOMPARE(lConnections.size(), 4);
            QCOMPARE(lConnections[1], lConnections[0]);
            QVERIFY(lConnections[2] != lConnections[1]);
            QCOMPARE(lConnections[3], lConnections[2]);
            QCOMPARE(oRun.lProgress.last(), 1.0f);
            QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
        } else {
            QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(7)});
            QCOMPARE(oRun.nNext, 1);
            QCOMPARE(puts() - nPutsBefore, 3);
            QCOMPARE(lConnections.size(), 3);
            QVERIFY(lConnections[2] != lConnections[1]);
            QVERIFY(!uploadInfo(sName).value("complete").toBool());
        }
    }

    // A service that answers a byte every 100 ms keeps restarting the
    // inactivity limit: once the body is sent, the exchange limit (shortened
    // here) ends the chunk, with the timeout text.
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
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(5)});
        QCOMPARE(oRun.nDone, 0);
        QVERIFY2(nElapsed >= 1400 && nElapsed < 10000, qPrintable(QString::number(nElapsed)));
    }

    // Over HTTPS the chunks of one sending cost one TLS handshake.
    void chunksShareOneTlsSession()
    {
        QTemporaryDir oCertificates;
        QProcess oMaker;
        oMaker.start(VORN_PYTHON, {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", oCertificates.path()});
        QVERIFY(oMaker.waitForFinished(60000));
        QCOMPARE(oMaker.exitCode(), 0);
        vorntest::LocalService oTlsService;
        oTlsService.useTls(oCertificates.filePath("server.crt"), oCertificates.filePath("server.key"));
        QVERIFY(oTlsService.start({"--demo"}));

        const QSslConfiguration oSaved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration oTrusting = oSaved;
        oTrusting.setCaCertificates(oSaved.caCertificates()
                                    << QSslCertificate(vorntest::readFile(oCertificates.filePath("server.crt"))));
        QSslConfiguration::setDefaultConfiguration(oTrusting);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oTlsService.baseUrl());
        auto fRestore = qScopeGuard([&] {
            QSslConfiguration::setDefaultConfiguration(oSaved);
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        });

        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        oController.m_sContentName = QStringLiteral("TLS-DOC_1");
        const QString sPath = m_oFolder.filePath("tls.vorn");
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(sPath, oContainer));
        VornIODevice oDevice(sPath);
        QVERIFY(oDevice.prepare(oController.m_oUserKey));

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
        m_pController->m_sContentName = name;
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
        m_pController->m_bCancel = false;
    }
};

QTEST_MAIN(TestFileUploader)
#include "tst_fileuploader.moc"
