// What the program does with answers no honest service gives (forged by the
// local service's control interface), with a nonce request that never comes
// back, and with proxy scripts that hang or loop.
#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksproxyscript.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_directorycalls.h"
#include "webservice/vornservices_documentoptions.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"
#include "webservice/vornservices_userconfiguration.h"

#include "common/signedinsession.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

using namespace kestrane;

namespace {

using Config = VornPrinterConfiguration;

// Overrides saveProfile with an empty body, so any call the code under test makes to it during
// sign-in or loading does nothing.
class TestController : public VornController
{
public:
    void saveProfile() override {}
};

// The one password every account made by newAccount gets, and the one signedIn and the identity
// rows sign in with.
const char* const kPassword = "Password-1";

// Chooses the step hostileAnswers drives. ServiceKey calls the service-key step on a controller
// that is not signed in. Identity signs in, then calls the identity step without a session.
// Configuration loads the user configuration while signed in.
enum Call { ServiceKey, Identity, Configuration };

} // namespace

// Lets QTest::addColumn<Call> and QFETCH carry the enum through the data rows of hostileAnswers.
Q_DECLARE_METATYPE(Call)

class TestHostileAnswers : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and shared by every test. Its control calls forge answers, make
    // paths fail or hang, change framing and return the request log the checks read.
    vorntest::LocalService m_oService;
    int m_nAccount = 0;

    QString newAccount()
    {
        const QString sLogin = QStringLiteral("hostile%1@vornfiles.test").arg(++m_nAccount);
        m_oService.control("account", {{"login", sLogin}, {"password", kPassword}});
        return sLogin;
    }

    QJsonArray serviceLog() { return m_oService.control("log").value("requests").toArray(); }

    // Walks the log from the newest entry back and matches by prefix, so
    // "/v1/printer/configuration/" also finds requests with a suffix. With no match it returns an
    // empty object, whose values read as empty text, false or 0.
    QJsonObject lastEntryOf(const QString& a_sPath)
    {
        const QJsonArray oLog = serviceLog();
        for (int nIndex = oLog.size() - 1; nIndex >= 0; --nIndex) {
            const QJsonObject oEntry = oLog.at(nIndex).toObject();
            if (oEntry.value("path").toString().startsWith(a_sPath))
                return oEntry;
        }
        return {};
    }

    // Unlike lastEntryOf, this counts exact path matches across the whole log, so callers clear
    // the log or expect earlier entries in the count.
    int countOf(const QString& a_sPath)
    {
        int nCount = 0;
        for (const QJsonValue oEntry : serviceLog())
            nCount += oEntry.toObject().value("path").toString() == a_sPath ? 1 : 0;
        return nCount;
    }

    // A controller that knows the service key and is signed in.
    std::unique_ptr<TestController> signedIn()
    {
        // The three steps run in order: service key, then identity, then authenticate. A nonzero
        // key result, a nonzero identity result or an authentication not taken returns nullptr,
        // which each caller checks with QVERIFY.
        auto pController = std::make_unique<TestController>();
        pController->account().sLogin = newAccount();
        QString sError;
        if (VornServices_ServerPublicKey::callService(pController->account(), m_oService.baseUrl())
            || VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                      true, sError, QString())
                   != 0
            || !pController->authenticate(kPassword).isTaken())
            return nullptr;
        return pController;
    }

    // The time one plain exchange with the service takes.
    qint64 timedExchange()
    {
        // A default configuration aimed at the service-key route, so the timing covers the proxy
        // setting (and any proxy script) plus one request.
        Config oConfiguration;
        KSWebServiceUtilities oRequest(m_oService.baseUrl() + "/v1/publickey", oConfiguration);
        QElapsedTimer oClock;
        oClock.start();
        const int nResult = oRequest.callSync();
        const qint64 nElapsed = oClock.elapsed();
        // Gives the elapsed milliseconds only when callSync returns 2, else -1, which is why the
        // callers check for a value of at least 0.
        return nResult == 2 ? nElapsed : -1;
    }

    void useProxyScript(const QString& a_sAddress)
    {
        // Mode 3 is the proxy setting these tests pair with a script address; cleanup puts it back
        // to 0 after each test.
        Config::setValue(Config::KEY_PROXY_CONF, 3);
        Config::setValue(Config::KEY_PROXY_SCRIPT_ADDR, a_sAddress);
    }

    // Serves a file at /downloads/<name> (the update offer's file route).
    void serveFile(const QString& a_sName, const QByteArray& a_oContent)
    {
        // A QVERIFY failure here returns only from this helper; the failure is still recorded
        // against the running test.
        QVERIFY(m_oService
                    .control("update", {{"version", "9.9.9"},
                                        {"file_name", a_sName},
                                        {"file_b64", QString::fromLatin1(a_oContent.toBase64())}})
                    .value("ok")
                    .toBool());
        m_oService.control("update", {});
    }

private slots:
    // Points the program's base address at the local service and starts with proxy mode 0, so no
    // script is involved until a test sets one.
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        Config::setValue(Config::KEY_BASE_URL, m_oService.baseUrl());
        Config::setValue(Config::KEY_PROXY_CONF, 0);
    }

    // Runs before each test. It drops any cached script and restores the default fetch timeout and
    // a 5000 ms budget, undoing the 500 ms timeout and 1500 ms budget that earlier tests set.
    void init()
    {
        KSProxyScript::forget();
        KSProxyScript::setFetchTimeout(KSProxyScript::kFetchTimeoutMs);
        KSProxyScript::setBudget(5000);
    }

    // Clears forged answers and forced failures so a row's forgery never answers the next row's
    // requests.
    void cleanup()
    {
        m_oService.control("forge/clear");
        m_oService.control("fail/clear");
        Config::setValue(Config::KEY_PROXY_CONF, 0);
    }

    void hostileAnswers_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("forgery");
        QTest::addColumn<QString>("report");

        // Expected when an answer is read in full but lacks what the step needs. The 4 MiB row
        // shows that a large answer below the bound ends here and not in the generic error.
        const QString sMissing = KSWebServiceUtilities::ERROR_MISSING_DATA;
        const QString sGeneric = KSWebServiceUtilities::errorMessage(22);
        // Twice the bound, so the answer is refused whether or not its length is announced.
        const int nPastBound = int(KSWebServiceUtilities::kMaxAnswerBytes) * 2;

        // The parser's stack: a nesting this deep overflowed it before any
        // check of the answer could refuse it.
        QTest::newRow("200,000 levels in the service-key answer")
            << ServiceKey << "/v1/publickey" << QJsonObject{{"nest", 200000}} << sMissing;
        // A signed answer nested this deep reports a bad signature, not missing data.
        QTest::newRow("200,000 levels in a signed answer")
            << Configuration << "/v1/printer/configuration/" << QJsonObject{{"nest", 200000}}
            << KSWebServiceUtilities::ERROR_INVALID_SIGNATURE;
        // Size: refused past the bound whether announced or not; a large answer
        // below it is still read.
        QTest::newRow("answer past the bound, length announced")
            << ServiceKey << "/v1/publickey" << QJsonObject{{"size", nPastBound}} << sGeneric;
        QTest::newRow("answer past the bound, length not announced")
            << ServiceKey << "/v1/publickey" << QJsonObject{{"size", nPastBound}, {"declare", false}} << sGeneric;
        QTest::newRow("4 MiB answer is read") << ServiceKey << "/v1/publickey"
                                              << QJsonObject{{"size", 4 * 1024 * 1024}} << sMissing;
        // An error text that says nothing gives way to the step's own text.
        QTest::newRow("empty error, identity")
            << Identity << "/v1/account/vornpass/identity/"
            << QJsonObject{{"answer", QJsonObject{{"status", 1005}, {"error", ""}}}}
            << KSWebServiceUtilities::ERROR_WITH_CODE.arg(1005);
        QTest::newRow("blank error, identity")
            << Identity << "/v1/account/vornpass/identity/"
            << QJsonObject{{"answer", QJsonObject{{"status", 1005}, {"error", " \n"}}}}
            << KSWebServiceUtilities::ERROR_WITH_CODE.arg(1005);
        QTest::newRow("empty error, configuration")
            << Configuration << "/v1/printer/configuration/"
            << QJsonObject{{"answer", QJsonObject{{"status", 3}, {"error", ""}}}}
            << KSWebServiceUtilities::ERROR_WITH_CODE.arg(3);
        QTest::newRow("error with a text, configuration")
            << Configuration << "/v1/printer/configuration/"
            << QJsonObject{{"answer", QJsonObject{{"status", 3}, {"error", "Refusé."}}}} << "Refusé.";
    }

    void hostileAnswers()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QJsonObject, forgery);
        QFETCH(QString, report);

        // Only the service-key step runs without signing in. The other calls need a signed-in
        // controller, and a null one fails the QVERIFY below.
        auto pController = call == ServiceKey ? std::make_unique<TestController>() : signedIn();
        QVERIFY(pController);
        // Clears the session the sign-in left, so the identity call starts without one.
        if (call == Identity)
            pController->account().sSession.clear();
        forgery.insert("path", path);
        // The forgery is bound to the row's path; the service answers "ok" only when it accepts
        // it.
        QVERIFY(m_oService.control("forge", forgery).value("ok").toBool());

        // Counts the refusals reported to the user; each row expects exactly one, or none when the
        // outcome is unknown.
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        // A refusal is told; an outcome that no answer of the service's own
        // tells is left to the sign-in, with its text.
        QString sUnknown;
        switch (call) {
        case ServiceKey:
            // A nonzero result from the service-key step means it refused the answer.
            QVERIFY(VornServices_ServerPublicKey::callService(pController->account(), m_oService.baseUrl(),
                                                              vorntest::signInErrors(*pController)));
            break;
        case Identity: {
            QString sError;
            QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(),
                                                            vorntest::signInErrors(*pController), kPassword, true,
                                                            sError, QString()),
                     1);
            break;
        }
        case Configuration: {
            const VornCallOutcome oOutcome = VornServices_UserConfiguration::load(
                pController->account(), m_oService.baseUrl(), vorntest::signInErrors(*pController));
            QVERIFY(!oOutcome.isTaken());
            // An unknown outcome carries the report as its own text instead of emitting
            // connectUserError, so the checks below take the other branch.
            if (oOutcome.isUnknown())
                sUnknown = oOutcome.text();
            break;
        }
        }
        if (sUnknown.isEmpty()) {
            QCOMPARE(oErrors.count(), 1);
            QCOMPARE(oErrors.at(0).at(0).toString(), report);
        } else {
            QCOMPARE(oErrors.count(), 0);
            QCOMPARE(sUnknown, report);
        }

        // The program stopped reading long before the end of an answer past the bound.
        if (forgery.contains("size") && report != KSWebServiceUtilities::ERROR_MISSING_DATA) {
            QCOMPARE(lastEntryOf(path).value("forged").toString(), QString("size"));
            // Polls, because the log entry may lack bytes_sent at the moment the call has already
            // returned.
            QTRY_VERIFY(lastEntryOf(path).contains("bytes_sent"));
            QVERIFY(lastEntryOf(path).value("bytes_sent").toDouble() < forgery.value("size").toDouble());
        }
    }

    // A signed "users" list 50,000 recipients deep (each the only child of
    // the one before) is refused with the look-up's own report instead of
    // being walked down to the end of the thread's stack.
    void deepRecipientLists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("refused");
        // sPath + 12 skips "/v1/printer/", so the rows read "userfromtag, 50,000 levels" and so
        // on.
        for (const char* sPath : {"/v1/printer/userfromtag", "/v1/printer/userfromgroup", "/v1/printer/documentsecurity"}) {
            QTest::newRow(QByteArray(sPath + 12) + ", 50,000 levels") << sPath << 50000 << true;
            // A list exactly kMaxDepth deep must still be read whole, level by level.
            QTest::newRow(QByteArray(sPath + 12) + ", as deep as allowed")
                << sPath << VornEnlistmentContact::kMaxDepth << false;
        }
    }

    void deepRecipientLists()
    {
        QFETCH(QString, path);
        QFETCH(int, depth);
        QFETCH(bool, refused);
        auto pController = signedIn();
        QVERIFY(pController);
        const QJsonObject oAnswer{{"status", 0}, {"company", "Hostile"}, {"companyid", 4}};
        // "times" 1 limits the forgery to one answer, and "users" sets how deep the chain of
        // recipients goes.
        QVERIFY(m_oService.control("forge", {{"path", path}, {"users", depth}, {"answer", oAnswer}, {"times", 1}})
                    .value("ok")
                    .toBool());

        // Look-ups report through addContacts or addContactsError, the document options through
        // documentPreparationError; exactly one error spy fires on refusal.
        QSignalSpy oContacts(pController.get(), &VornController::addContacts);
        QSignalSpy oLookUpErrors(pController.get(), &VornController::addContactsError);
        QSignalSpy oOptionsErrors(pController.get(), &VornController::documentPreparationError);
        int nResult = -1;
        VornEnlistmentContactList lRead;
        // On a pool thread, as the program makes these calls.
        QFuture<void> oCall;
        // Declared after oCall, so it is destroyed first, while oCall still exists. It waits for
        // the task that captures these locals by reference.
        const auto oWait = vorntest::waitForTasksOnExit(*pController, oCall);
        oCall = QtConcurrent::run([&] {
            if (path.endsWith("userfromtag"))
                nResult = pController->lookUpContact("chaine");
            else if (path.endsWith("userfromgroup"))
                nResult = pController->lookUpGroup(5);
            else
                nResult = pController->retrieveDocumentOptions(false);
        });
        // Up to 30 s, because walking or refusing 50,000 levels on a pool thread can be slow.
        QTRY_VERIFY_WITH_TIMEOUT(oCall.isFinished(), 30000);
        QCOMPARE(lastEntryOf(path).value("forged").toString(), QString("users"));
        QCOMPARE(nResult, refused ? 1 : 0);
        // Uses whichever error spy fired. value(0) on an empty spy gives an empty list, so oError
        // is empty when neither fired.
        const QList<QVariant> oError =
            oLookUpErrors.isEmpty() ? oOptionsErrors.value(0) : oLookUpErrors.value(0);
        if (refused) {
            QCOMPARE(oContacts.count(), 0);
            QCOMPARE(oLookUpErrors.count() + oOptionsErrors.count(), 1);
            QCOMPARE(oError.value(0).toString(), VornEnlistmentContact::tooDeepError());
            // The refused answer leaves nothing behind: no contacts and none of the forged company
            // fields.
            QVERIFY(pController->document().lContacts.isEmpty());
            QVERIFY(pController->account().sCompany.isEmpty());
            return;
        }
        QCOMPARE(oLookUpErrors.count() + oOptionsErrors.count(), 0);
        // Look-ups hand the list over through the signal; the document options store it in the
        // document instead.
        if (!oContacts.isEmpty())
            lRead = oContacts.at(0).at(0).value<VornEnlistmentContactList>();
        else
            lRead = pController->document().lContacts;
        QCOMPARE(lRead.size(), 1);
        int nLevels = 0;
        // Follows the first child down. A chain kMaxDepth deep counts kMaxDepth levels, and the
        // loop stops at the first record without children.
        for (const VornEnlistmentContact* pRecord = lRead.value(0); pRecord; pRecord = pRecord->m_lChildren.value(0))
            ++nLevels;
        QCOMPARE(nLevels, depth);
        // Only the records delivered through the signal are deleted here; the document's list
        // stays with the controller.
        if (!oContacts.isEmpty())
            qDeleteAll(lRead);
    }

    // Quitting cancels every registered request; the nonce fetch is one of them.
    void quittingDuringTheNonce()
    {
        auto pController = signedIn();
        QVERIFY(pController);
        // Clears the log so the hung nonce entry and the request count below refer to this call
        // alone.
        m_oService.control("log/clear");
        // The nonce request hangs for 30 s, far longer than the 5 s wait after the cancel allows.
        QVERIFY(m_oService.control("fail", {{"path", "/v1/nonce"}, {"hang", 30}}).value("ok").toBool());

        // Atomic because the worker thread writes it and the test thread reads it.
        std::atomic<int> nResult{-1};
        QThread* pWorker = QThread::create([&] {
            nResult = !VornServices_UserConfiguration::load(pController->account(), m_oService.baseUrl(), {}).isTaken()
                          ? 1
                          : 0;
        });
        pWorker->start();
        // The worker reads the controller and the result: it ends first.
        const auto oWait = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                pController->stopTasks();
            pWorker->wait();
            delete pWorker;
        });
        // Proceeds only once the service has the nonce request open, so the cancel meets a request
        // in flight.
        QTRY_VERIFY(lastEntryOf("/v1/nonce").value("hung").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(KSRunningRequests::count(), 1, 30000);

        QElapsedTimer oClock;
        oClock.start();
        // Cancels every registered request. reopen runs at scope exit, after the worker has ended
        // or the test has failed.
        KSRunningRequests::stopAll();
        auto fReopen = qScopeGuard([] { KSRunningRequests::reopen(); });
        const bool bEnded = pWorker->wait(5000);
        const qint64 nElapsed = oClock.elapsed();
        QVERIFY2(bEnded, qPrintable(QString("the call ended %1 ms after the cancel").arg(nElapsed)));
        // 1 means the load was not taken, so the cancelled nonce ended the call instead of letting
        // it go on.
        QCOMPARE(nResult.load(), 1);
        QCOMPARE(KSRunningRequests::count(), 0);
    }

    // A service that sends its answer a byte every 100 ms keeps restarting
    // the inactivity limit, and one whose head never ends sends no byte of
    // answer the network layer reports: the exchange limit (shortened here)
    // still ends the call, with the timeout text.
    void drippedAnswerEndsWithinTheLimit_data()
    {
        QTest::addColumn<QJsonObject>("framing");
        QTest::newRow("body a byte every 100 ms") << QJsonObject{{"kind", "drip"}, {"interval", 0.1}, {"bytes", 600}};
        QTest::newRow("head that never ends") << QJsonObject{{"kind", "endless_headers"}};
    }

    void drippedAnswerEndsWithinTheLimit()
    {
        QFETCH(QJsonObject, framing);
        // Shortens the exchange limit to 1500 ms; the guard unsets it even when a check fails.
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "1500");
        auto fRestore = qScopeGuard([] { qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS"); });
        framing.insert("path", "/v1/publickey");
        QVERIFY(m_oService.control("framing", framing).value("ok").toBool());
        auto fClear = qScopeGuard([this] { m_oService.control("framing/clear"); });
        Config oConfiguration;
        KSWebServiceUtilities oRequest(m_oService.baseUrl() + "/v1/publickey", oConfiguration);
        QElapsedTimer oClock;
        oClock.start();
        // 5 is the result this test expects when the exchange limit ends the call, matching the
        // timeout text checked below.
        QCOMPARE(oRequest.callSync(), 5);
        const qint64 nElapsed = oClock.elapsed();
        // At least 1400 ms shows the call lasted about as long as the limit; under 10000 ms shows
        // the drip did not keep extending it.
        QVERIFY2(nElapsed >= 1400 && nElapsed < 10000, qPrintable(QString::number(nElapsed)));
        QCOMPARE(oRequest.getErrorMessage(),
                 QString::fromUtf8("La connexion a échoué (le délai autorisé pour la requête est écoulé).\n"
                                   "Veuillez réessayer ou contacter votre support."));
    }

    // A script address that never answers costs a short wait, not the 300 s
    // inactivity limit; the exchange then goes as with a failed script.
    void scriptAddressThatNeverAnswers()
    {
        // A 500 ms fetch timeout against a script address that hangs for 20 s.
        KSProxyScript::setFetchTimeout(500);
        QVERIFY(m_oService.control("fail", {{"path", "/pac-never"}, {"hang", 20}}).value("ok").toBool());
        useProxyScript(m_oService.baseUrl() + "/pac-never");
        const qint64 nElapsed = timedExchange();
        // Far below the 20 s hang, yet the exchange still completes, as with a failed script.
        QVERIFY2(nElapsed >= 0 && nElapsed < 5000, qPrintable(QString::number(nElapsed)));
    }

    // A served script is fetched once per session; a failed fetch is tried again,
    // and a new address is fetched anew.
    void scriptFetchedOnce()
    {
        serveFile("direct.pac", "function FindProxyForURL(url, host) { return 'DIRECT'; }");
        useProxyScript(m_oService.baseUrl() + "/downloads/direct.pac");
        m_oService.control("log/clear");
        // Three exchanges with the same address must lead to a single fetch of the script.
        for (int nExchange = 0; nExchange < 3; ++nExchange)
            QVERIFY(timedExchange() >= 0);
        QCOMPARE(countOf("/downloads/direct.pac"), 1);

        useProxyScript(m_oService.baseUrl() + "/downloads/missing.pac");
        for (int nExchange = 0; nExchange < 2; ++nExchange)
            QVERIFY(timedExchange() >= 0);
        // A failed fetch is not cached: two exchanges, two fetches.
        QCOMPARE(countOf("/downloads/missing.pac"), 2);

        useProxyScript(m_oService.baseUrl() + "/downloads/direct.pac");
        QVERIFY(timedExchange() >= 0);
        // The log was not cleared, so 2 is the first fetch plus a new one made when the address
        // changed back.
        QCOMPARE(countOf("/downloads/direct.pac"), 2);
    }

    void loopingScriptCostsItsBudgetOnce_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("loops when called") << QByteArray("function FindProxyForURL(url, host) { for (;;) {} }");
        QTest::newRow("loops while loading") << QByteArray("for (;;) {}\nfunction FindProxyForURL(u, h) { return 'DIRECT'; }");
    }

    void loopingScriptCostsItsBudgetOnce()
    {
        QFETCH(QByteArray, script);
        // Every exchange that runs the looping script waits out this budget.
        const int nBudgetMs = 1500;
        KSProxyScript::setBudget(nBudgetMs);
        QTemporaryDir oDir;
        const QString sPath = oDir.filePath("loop.pac");
        QVERIFY(vorntest::writeFile(sPath, script));
        useProxyScript(sPath);

        const qint64 nFirst = timedExchange();
        // The first exchange spends the whole budget, whether the loop is at load time or at call
        // time.
        QVERIFY2(nFirst >= nBudgetMs, qPrintable(QString::number(nFirst)));
        for (int nExchange = 0; nExchange < 2; ++nExchange) {
            const qint64 nLater = timedExchange();
            // Later exchanges stay under half the budget (750 ms), so the looping script is not
            // run again.
            QVERIFY2(nLater >= 0 && nLater < nBudgetMs / 2, qPrintable(QString::number(nLater)));
        }
        // A script changed in the file is a new script: it runs again.
        QVERIFY(vorntest::writeFile(sPath, "function FindProxyForURL(url, host) { return 'DIRECT'; }"));
        // After the rewrite the new script runs, and the exchange must still complete.
        QVERIFY(timedExchange() >= 0);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestHostileAnswers)
#include "tst_hostileanswers.moc"
