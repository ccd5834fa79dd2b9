/*
 * Tests the controller's quitting, output file names, key handling and screen switching.
 * TestController empties saveProfile, so no test runs whatever it saves. The close tests start the
 * Qt event loop with QCoreApplication::exec and schedule closeVornPrinter on that loop with a
 * timer. Each one expects the close to end the loop with exit code 0, and then checks tasks,
 * registered requests or timings.
 */
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "options/vornprinterperiod.h"
#include "recipients/vornenlistmentcontact.h"

#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"

#include <QJsonArray>
#include <QLabel>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>

using namespace kestrane;

namespace {

class TestController : public VornController
{
public:
    void saveProfile() override {}
};

} // namespace

class TestVornController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    // Each row pairs a document title with the expected file name. Accented letters and ligatures
    // become plain letters (Œ gives OE, ß gives s), and colons, slashes and commas go.
    // Underscores, hyphens, dots, digits and spaces stay, while characters with no mapping, emoji
    // included, vanish.
    void outputFilename_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("accents and punctuation") << QString::fromUtf8("Été 2020: résumé/final") << "Ete 2020 resumefinal";
        QTest::newRow("sharp s") << QString::fromUtf8("Straße") << "Strase";
        QTest::newRow("ligatures") << QString::fromUtf8("Œuvre, æther, œil") << "OEuvre aether oeil";
        QTest::newRow("kept characters") << "a_b-c.d 9" << "a_b-c.d 9";
        QTest::newRow("every table entry")
            << QString::fromUtf8("ŠŒŽšœžŸ¥µÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýÿ")
            << "SOEZsoezYYuAAAAAAAECEEEEIIIIDNOOOOOOUUUUYsaaaaaaaeceeeeiiiionoooooouuuuyy";
        QTest::newRow("no transliteration") << QString::fromUtf8("€中文") << "";
        QTest::newRow("emoji surrogates dropped") << QString::fromUtf8("a😀b") << "ab";
        QTest::newRow("empty") << "" << "";
    }

    void outputFilename()
    {
        QFETCH(QString, title);
        // Each row uses a fresh controller, and only the document title is set before the name is
        // generated.
        TestController oController;
        oController.document().sTitle = title;
        QTEST(oController.generateOutputFilename(), "name");
    }

    void closeWithoutTasksQuitsAtOnce()
    {
        TestController oController;
        QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(false); });
        QElapsedTimer oClock;
        oClock.start();
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(oController.cancelled());
        // With no task running, the close must end the loop in well under 5 seconds.
        QVERIFY(oClock.elapsed() < 5000);
    }

    void closeWaitsForEveryTask()
    {
        TestController oController;
        std::atomic<int> nFinished{0};
        // The returned object is held until the test returns.
        const auto oWait = vorntest::waitForTasksOnExit(oController);
        // Tasks that stop only when they see the cancel flag.
        for (int nTask = 0; nTask < 3; ++nTask) {
            // Each task spins until the controller reports that it is cancelled, then works
            // another 100 ms. A count of 3 therefore shows that the close both cancelled and then
            // waited for these final steps.
            VornTasks::run([&oController, &nFinished] {
                while (!oController.cancelled())
                    QThread::msleep(10);
                QThread::msleep(100);
                ++nFinished;
            });
        }
        QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(nFinished.load(), 3);
    }

    void closeCancelsRegisteredRequests()
    {
        // A task stuck in a request that the service never answers.
        vorntest::LocalService oService;
        QVERIFY(oService.start());
        // The local service holds every request on /v1/stuck for 60 seconds, far beyond the 10
        // seconds the test allows for the close.
        oService.control("fail", QJsonObject{{"path", "/v1/stuck"}, {"hang", 60}});
        TestController oController;
        std::atomic<int> nResult{0};
        std::atomic<bool> bStarted{false};
        const auto oWait = vorntest::waitForTasksOnExit(oController);
        // The task registers its request in KSRunningRequests before the blocking call and removes
        // it afterwards, so a close can reach it while callSync waits.
        VornTasks::run([&] {
            KSWebServiceUtilities oRequest(oService.baseUrl() + "/v1/stuck", oController.account().oConfiguration);
            KSRunningRequests::add(oRequest);
            bStarted = true;
            nResult = oRequest.callSync();
            KSRunningRequests::remove(oRequest);
        });
        // The test waits until the request is registered before scheduling the close, so the close
        // has a request to cancel.
        QTRY_VERIFY(bStarted);
        QTRY_COMPARE(KSRunningRequests::count(), 1);
        QElapsedTimer oClock;
        oClock.start();
        QTimer::singleShot(200, &oController, [&oController] { oController.closeVornPrinter(false); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY2(oClock.elapsed() < 10000, "the close waited for the request to time out");
        QCOMPARE(nResult.load(), 5); // cancelled
        // A count back at zero shows the task got past callSync and removed its own entry.
        QCOMPARE(KSRunningRequests::count(), 0);
    }

    // Two tag look-ups queued behind the request mutex while the service
    // holds the first: quitting ends the first at once, and the second, which
    // takes the mutex after the close, sends nothing.
    void quittingStopsQueuedLookUps()
    {
        vorntest::LocalService oService;
        QVERIFY(oService.start());
        vorntest::SessionController oController;
        QVERIFY(vorntest::signInSession(oService, oController, "quitter@vornfiles.test", "Quitter-Pass-1"));
        const QString sPath = QStringLiteral("/v1/printer/userfromtag");
        QVERIFY(oService.control("fail", {{"path", sPath}, {"hang", 40}}).value("ok").toBool());
        // Counts the look-up requests in the service's log. With a_bHeldOnly, it counts only those
        // the service held.
        const auto lookUps = [&oService, &sPath](bool a_bHeldOnly) {
            int nCount = 0;
            for (const QJsonValue& oEntry : oService.control("log").value("requests").toArray()) {
                if (oEntry.toObject().value("path").toString() == sPath
                    && (!a_bHeldOnly || oEntry.toObject().value("hung").toBool()))
                    ++nCount;
            }
            return nCount;
        };
        oController.addContactTag(QStringLiteral("premier@exemple.fr"));
        oController.addContactTag(QStringLiteral("second@exemple.fr"));
        // A single held look-up means the first request is at the service. Up to 20 seconds are
        // allowed, covering the sign-in's after-effects.
        QTRY_COMPARE_WITH_TIMEOUT(lookUps(true), 1, 20000);

        qint64 nCloseMs = -1;
        // The close is timed inside the loop. The held request alone would last 40 seconds, so
        // under 2 seconds shows that the close cut it short.
        QTimer::singleShot(0, &oController, [&oController, &nCloseMs] {
            QElapsedTimer oClock;
            oClock.start();
            oController.closeVornPrinter(true);
            nCloseMs = oClock.elapsed();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        // nCloseMs stays at -1 if the scheduled close never ran.
        QVERIFY2(nCloseMs >= 0 && nCloseMs < 2000, qPrintable(QString::number(nCloseMs)));
        QCOMPARE(VornTasks::count(), 0);
        QCOMPARE(KSRunningRequests::count(), 0);
        // Neither the second look-up nor the held one again.
        QCOMPARE(lookUps(false), 1);
    }

    void requestRegistry()
    {
        auto* pFirst = reinterpret_cast<KSWebServiceUtilities*>(0x10);
        auto* pSecond = reinterpret_cast<KSWebServiceUtilities*>(0x20);
        // The registry lists one entry per add. After adding first, second and first again, and
        // removing second once, two entries remain, and each later remove of first takes away one.
        KSRunningRequests::add(*pFirst);
        KSRunningRequests::add(*pSecond);
        KSRunningRequests::add(*pFirst);
        KSRunningRequests::remove(*pSecond);
        KSRunningRequests::remove(*pSecond); // not listed any more: no change
        QCOMPARE(KSRunningRequests::count(), 2);
        KSRunningRequests::remove(*pFirst);
        QCOMPARE(KSRunningRequests::count(), 1);
        KSRunningRequests::remove(*pFirst);
        QCOMPARE(KSRunningRequests::count(), 0);
    }

    void previousContactsAreCopies()
    {
        TestController oController;
        QList<VornEnlistmentContact*> oContacts{new VornEnlistmentContact("a@x.fr", true),
                                                new VornEnlistmentContact("b@x.fr", false)};
        oContacts.first()->m_lChildren.append(new VornEnlistmentContact("c@x.fr", false));
        // The controller must keep copies of the contacts: different pointers, with their children
        // copied too. Passing an empty list then clears the document's list.
        oController.setPreviousContacts(oContacts);
        QCOMPARE(oController.document().lPreviousContacts.size(), 2);
        QVERIFY(oController.document().lPreviousContacts.first() != oContacts.first());
        QCOMPARE(oController.document().lPreviousContacts.first()->m_lChildren.first()->m_sUserName, QString("c@x.fr"));
        qDeleteAll(oContacts);
        QList<VornEnlistmentContact*> oNone;
        oController.setPreviousContacts(oNone);
        QVERIFY(oController.document().lPreviousContacts.isEmpty());
    }

    void keyOperationsWorkOnTheSessionFields()
    {
        TestController oController;
        oController.document().sContentPassword = QString::fromUtf8("mot de passe é");
        CryptoPP::SecByteBlock oAes(32), oHmac(32);
        for (size_t n = 0; n < 32; ++n) {
            oAes[n] = static_cast<CryptoPP::byte>(n);
            oHmac[n] = static_cast<CryptoPP::byte>(255 - n);
        }
        // The two keys are filled with different byte patterns so they cannot be mistaken for one
        // another. The wrapped AES key comes out at 48 bytes, and the wrapped HMAC key opened with
        // the same password must equal the original.
        QVERIFY(oController.protectContentByPassword(oAes, oHmac));
        QCOMPARE(oController.document().oWrappedAesKey.size(), size_t(48));
        CryptoPP::SecByteBlock oOpened = oController.document().oWrappedHmacKey;
        QVERIFY(oController.decryptGCMKeyWithPassword(oOpened));
        QVERIFY(oOpened == oHmac);

        // The same password over the same salt gives the same key back.
        const CryptoPP::SecByteBlock oKey = oController.document().oPasswordKey;
        // Clearing the stored key first makes derivatePasswordKey rebuild it, so the comparison
        // cannot pass on the old value.
        oController.document().oPasswordKey.CleanNew(0);
        QVERIFY(oController.derivatePasswordKey());
        QVERIFY(oController.document().oPasswordKey == oKey);

        const QString sId = oController.getHardwareId();
        // The hardware id must be 64 characters long and the same on each call.
        QCOMPARE(sId.size(), 64);
        QCOMPARE(oController.getHardwareId(), sId);
    }

    void subScreensRestoreThePreviousScreen()
    {
        TestController oController;
        // ControllerProbe exposes the controller's window slot, so a real window can be installed
        // for the screen tests.
        vorntest::ControllerProbe::window(oController) = new VornPrinterWindow(oController, true);
        // Closing a period screen that was never opened, with nothing saved: no change.
        oController.closePeriod();
        QVERIFY(!oController.window()->currentScreen);

        auto* pScreen = new QLabel("options");
        oController.window()->setScreen(pScreen);
        // openPeriod shows the period screen and remembers the one it replaced. closePeriod puts
        // that screen back and releases the period screen.
        oController.openPeriod();
        QVERIFY(vorntest::ControllerProbe::periodScreen(oController));
        QCOMPARE(oController.window()->currentScreen, vorntest::ControllerProbe::periodScreen(oController));
        QPointer<VornPrinterPeriod> pPeriod = vorntest::ControllerProbe::periodScreen(oController);
        oController.closePeriod();
        QCOMPARE(oController.window()->currentScreen, pScreen);
        QVERIFY(!vorntest::ControllerProbe::periodScreen(oController));
        QTRY_VERIFY(pPeriod.isNull()); // released with a deferred delete

        // Never opened, but a screen is remembered: it comes back.
        oController.window()->setScreen(nullptr);
        oController.closePeriod();
        QCOMPARE(oController.window()->currentScreen, pScreen);

        // The tags screen follows the same pattern: after closing, the remembered screen comes
        // back.
        oController.openTags();
        QVERIFY(vorntest::ControllerProbe::tagsScreen(oController));
        oController.closeTags();
        QCOMPARE(oController.window()->currentScreen, pScreen);
    }
};

QTEST_MAIN(TestVornController)
#include "tst_controller.moc"
