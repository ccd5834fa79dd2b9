// Quitting while a chunk's service name is being looked up: the close ends at
// once, whatever the look-up does. The name server that never answers is
// common/heldlookup's.
#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "protection/vorniodevice.h"
#include "webservice/vornprinterfileuploader.h"

#include "common/heldlookup.h"
#include "common/testsupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

using namespace kestrane;

namespace {

// Closing the controller in this test writes no profile, because this override does nothing.
class TestController : public VornController
{
public:
    void saveProfile() override {}
};

} // namespace

class TestChunkLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void quitDuringTheNameLookup()
    {
        // The base URL names the host that the held look-up never resolves, so the uploader's
        // first request stays stuck in name resolution.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL,
                                           QStringLiteral("http://%1:8480").arg(vorntest::kHangingName));
        TestController oController;
        oController.account().sSession = QStringLiteral("session");
        oController.document().sContentName = QStringLiteral("DOC_1");
        CryptoPP::AutoSeededRandomPool oRandom;
        CryptoPP::InvertibleRSAFunction oKey;
        // The device is prepared with a fresh 2048-bit RSA key, so it has something to encrypt
        // before any upload starts.
        oKey.Initialize(oRandom, 2048);
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath("c.vorn");
        QVERIFY(vorntest::writeFile(sPath, QByteArray(5000, 'c')));
        VornIODevice oDevice(sPath);
        QVERIFY(oDevice.prepare(oKey));

        QStringList lErrors;
        int nDone = 0;
        // The upload runs on a VornTasks thread, and its lambdas capture locals of this test by
        // reference. Those locals must outlive the task, which the wait guard below makes sure of.
        VornTasks::run([&] {
            VornPrinterFileUploader oUploader;
            QObject::connect(&oUploader, &VornPrinterFileUploader::uploadError,
                             [&](const QString& a_sError) { lErrors.append(a_sError); });
            QObject::connect(&oUploader, &VornPrinterFileUploader::uploadDone, [&] { ++nDone; });
            oUploader.upload(&oDevice, oController.account(), oController.document().sContentName,
                             [&oController] { return oController.cancelled(); });
        });
        // Scope guards run in reverse order of declaration. fRelease is declared after this guard,
        // so it runs first, and this wait then joins a task that can finish.
        auto fWait = qScopeGuard([] { VornTasks::waitAll(); });
        // Let the look-up go on every way out, before the wait above, so that
        // its thread ends.
        auto fRelease = qScopeGuard([] { vorntest::releaseLookups(); });
        // Waits up to 30 s until the look-up is really being held. Closing any earlier would test
        // a close before the look-up, not during it.
        QTRY_VERIFY_WITH_TIMEOUT(vorntest::heldLookups() > 0, 30000);

        QElapsedTimer oClock;
        oClock.start();
        // The close is timed while the look-up is still held. It is only released when the guards
        // run.
        oController.closeVornPrinter(true);
        const qint64 nElapsed = oClock.elapsed();
        QVERIFY2(nElapsed < 2000, qPrintable(QString("the close took %1 ms").arg(nElapsed)));
        QCOMPARE(nDone, 0);
        // The uploader must report exactly one error, the text errorText gives for 5, and never
        // report the upload as done.
        QCOMPARE(lErrors, QStringList{VornPrinterFileUploader::errorText(5)});
    }
};

QTEST_MAIN(TestChunkLookup)
#include "tst_chunklookup.moc"
