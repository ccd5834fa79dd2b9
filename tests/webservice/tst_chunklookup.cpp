// Quitting while a chunk's service name is being looked up: the close ends at
// once, whatever the look-up does.
//
// This libcurl looks names up with the system's getaddrinfo on a thread of
// its own (it has no resolver of its own that a test could point at a DNS
// server of its choosing), and a test cannot change the machine's resolver
// configuration. So this program defines getaddrinfo itself: the dynamic
// linker gives libcurl that one before the C library's. For the one name
// kHangingName it waits until the test lets it go (or kHoldSeconds), as a
// DNS server that never answers makes it wait; every other name goes to the
// C library.
#include "app/vorncontroller.h"
#include "app/vornprinterconfiguration.h"
#include "app/vorntasks.h"
#include "protection/vorniodevice.h"
#include "webservice/vornprinterfileuploader.h"

#include "common/testsupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

using namespace kestrane;

namespace {

constexpr const char* kHangingName = "lookup-hangs.vorn.test";
constexpr int kHoldSeconds = 30;

std::mutex g_oLookupMutex;
std::condition_variable g_oLookupReleased;
bool g_bReleased = false;
std::atomic<int> g_nHeldLookups{0};

void releaseLookups()
{
    std::lock_guard<std::mutex> oLock(g_oLookupMutex);
    g_bReleased = true;
    g_oLookupReleased.notify_all();
}

class TestController : public VornController
{
public:
    void saveProfile() override {}
};

} // namespace

extern "C" int getaddrinfo(const char* a_pNode, const char* a_pService, const struct addrinfo* a_pHints,
                           struct addrinfo** a_ppResult)
{
    if (a_pNode && std::strcmp(a_pNode, kHangingName) == 0) {
        ++g_nHeldLookups;
        std::unique_lock<std::mutex> oLock(g_oLookupMutex);
        g_oLookupReleased.wait_for(oLock, std::chrono::seconds(kHoldSeconds), [] { return g_bReleased; });
        return EAI_AGAIN;
    }
    using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto fLibrary = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return fLibrary(a_pNode, a_pService, a_pHints, a_ppResult);
}

class TestChunkLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void quitDuringTheNameLookup()
    {
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL,
                                           QStringLiteral("http://%1:8480").arg(kHangingName));
        TestController oController;
        oController.m_sSession = QStringLiteral("session");
        oController.m_sContentName = QStringLiteral("DOC_1");
        CryptoPP::AutoSeededRandomPool oRandom;
        CryptoPP::InvertibleRSAFunction oKey;
        oKey.Initialize(oRandom, 2048);
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath("c.vorn");
        QVERIFY(vorntest::writeFile(sPath, QByteArray(5000, 'c')));
        VornIODevice oDevice(sPath);
        QVERIFY(oDevice.prepare(oKey));

        QStringList lErrors;
        int nDone = 0;
        VornTasks::run([&] {
            VornPrinterFileUploader oUploader;
            QObject::connect(&oUploader, &VornPrinterFileUploader::uploadError,
                             [&](const QString& a_sError) { lErrors.append(a_sError); });
            QObject::connect(&oUploader, &VornPrinterFileUploader::uploadDone, [&] { ++nDone; });
            oUploader.upload(&oDevice, &oController);
        });
        auto fWait = qScopeGuard([] { VornTasks::waitAll(); });
        // Let the look-up go on every way out, before the wait above, so that
        // its thread ends.
        auto fRelease = qScopeGuard([] { releaseLookups(); });
        QTRY_VERIFY_WITH_TIMEOUT(g_nHeldLookups > 0, 30000);

        QElapsedTimer oClock;
        oClock.start();
        oController.closeVornPrinter(true);
        const qint64 nElapsed = oClock.elapsed();
        QVERIFY2(nElapsed < 2000, qPrintable(QString("the close took %1 ms").arg(nElapsed)));
        QCOMPARE(nDone, 0);
        QCOMPARE(lErrors, QStringList{VornPrinterFileUploader::errorText(5)});
    }
};

QTEST_MAIN(TestChunkLookup)
#include "tst_chunklookup.moc"
