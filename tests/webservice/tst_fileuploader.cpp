// The chunk uploader against the local service, driven the way the sending
// step drives it (one uploader per chunk on a pool thread, the device advanced
// on nextChunk): whole containers rebuilt by the service with their signature
// checked, every kind of refusal and transport failure turned into exactly one
// error text, the inactivity limit, and quitting during a stalled chunk.
#include "app/vorncontroller.h"
#include "app/vornprinterconfiguration.h"
#include "app/vornprinterwindow.h"
#include "protection/vorniodevice.h"
#include "signin/vornprinterlogin.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornprinterfileuploader.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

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
        QFuture<sUploadRun> oFuture = QtConcurrent::run(
            [&, a_nInactivityMs] { return driveUpload(a_oDevice, *m_pController, a_nInactivityMs); });
        oFuture.waitForFinished();
        return oFuture.result();
    }

    QJsonObject uploadInfo(const QString& a_sName)
    {
        return m_oService.control("upload/info", {{"content", a_sName}}).value("upload").toObject();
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
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start({"--demo"}));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        m_pController = std::make_unique<TestController>();
        m_pController->m_pWindow = new VornPrinterWindow(*m_pController, true);
        m_pController->m_pLoginScreen = new VornPrinterLogin(*m_pController, m_pController->m_pWindow);
        m_pController->m_pWindow->setScreen(m_pController->m_pLoginScreen);
        QSignalSpy oDone(m_pController.get(), &VornController::connectUserDoneSig);
        QByteArray oPassword("Demo-Password-1");
        m_pController->connectUser("demo@vornfiles.test", oPassword.data(), false, true);
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 30000);
        for (QFuture<void>& oFuture : VornController::g_oFutures)
            oFuture.waitForFinished();
        QVERIFY(!m_pController->m_sSession.isEmpty());
    }

    void cleanup() { m_oService.control("upload/fail/clear"); }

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
        // The network layer would send the chunk again on a fresh connection,
        // but a body read once cannot be read again: a failure to resend.
        QTest::newRow("connection dropped") << QJsonObject{{"mode", "drop"}} << 300000 << sGeneric;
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

    void tlsFailureReportedOnce()
    {
        newContentName();
        auto pDevice = newDevice(randomBytes(1000));
        QVERIFY(pDevice);
        // A TLS handshake with a server that speaks plain HTTP fails.
        QString sHttps = m_oService.baseUrl();
        sHttps.replace("http://", "https://");
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, sHttps);
        // On this thread: the TLS library keeps per-thread state that a pool
        // thread still alive at the end would show as a leak.
        const sUploadRun oRun = driveUpload(*pDevice, *m_pController, KSWebServiceUtilities::kInactivityTimeoutMs);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        QCOMPARE(oRun.lErrors, QStringList{KSWebServiceUtilities::errorMessage(11)});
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
        VornController::g_oFutures.append(QFuture<void>(oUpload));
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
        VornController::g_oFutures.clear();
        m_pController->m_bCancel = false;
    }
};

QTEST_MAIN(TestFileUploader)
#include "tst_fileuploader.moc"
