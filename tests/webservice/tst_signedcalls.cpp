// Signed calls against the local service: the service accepts what the client
// signs and refuses a changed, replayed or wrongly keyed request; the call
// framework turns each kind of answer into one result and at most one report;
// signed calls from two threads reach the service one after the other.
#include "app/vorncontroller.h"
#include "core/vornkeycrypto.h"
#include "core/vornprinterconfiguration.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QJsonArray>
#include <QtConcurrent>
#include <QtTest>

#include <cryptopp/osrng.h>

using namespace kestrane;

namespace {

// Device id used in the identity and authenticate paths: "AB" repeated 32 times, which is 64
// characters.
const QString kMachine = QString("AB").repeated(32);
const QString kLogin = QStringLiteral("signer@vornfiles.test");
// Must match the password given to the account control in initTestCase. signIn uses it both for
// the password digest and to decipher the private key.
const char* const kPassword = "Signer-Password-1";

// saveProfile has an empty body here, so nothing is saved when the controller calls it during the
// tests.
class TestController : public VornController
{
public:
    void saveProfile() override {}
};

// A call whose every part a test row chooses.
class TestCall : public VornServices_Base
{
public:
    // Paths are given without the "/v1" prefix that the full URLs elsewhere in this file carry.
    TestCall(VornController* a_pController, const QString& a_sPath)
        : VornServices_Base(a_pController->account(), a_sPath)
    {
    }

    QMap<QString, QString> m_mParams;
    // Returned by setPostParams. The framework rows show that a non-zero value stops the call
    // before anything is sent and becomes the call's result.
    int m_nParamsResult = 0;
    // Returned by treatResponse; the framework rows show it becoming the call's result when the
    // answer's status is 0.
    int m_nTreatResult = 0;
    // Returned by specialReturnCode. The framework rows show that 1 lets a status without error
    // text be reported with the generic text, and 0 silences it with result 0. An answer carrying
    // its own error text is reported with result 1 whatever this holds.
    int m_nSpecialResult = 1;
    // Every text passed to emitError, in order; the tests expect at most one.
    QStringList m_lErrors;
    // Counts treatResponse runs; in the framework rows it is 1 only when the answer's status was
    // 0.
    int m_nTreated = 0;
    QList<int> m_lSpecial;
    QString m_sAnswerStatus;

    // Sets the base class's switches for fetching a nonce, signing the request and checking the
    // answer's signature. Framework rows choose them with the letters n, s and c.
    void setFlags(bool a_bNonce, bool a_bSign, bool a_bCheck)
    {
        m_bNonce = a_bNonce;
        m_bSign = a_bSign;
        m_bCheck = a_bCheck;
    }
    // Used by signIn's authenticate call, with the hex login and the device id joined by "/".
    void setSignString(const QString& a_sSignString) { m_sSignString = a_sSignString; }

protected:
    // Adds every chosen parameter, then returns the chosen result.
    int setPostParams(KSWebServiceUtilities& a_oRequest) override
    {
        for (auto it = m_mParams.cbegin(); it != m_mParams.cend(); ++it)
            a_oRequest.addPostParam(it.key(), it.value());
        return m_nParamsResult;
    }
    void emitError(QString a_sMessage) override { m_lErrors.append(a_sMessage); }
    int treatResponse(rapidjson::Document&) override
    {
        ++m_nTreated;
        return m_nTreatResult;
    }
    // Records each status it is asked about and answers with the chosen code.
    int specialReturnCode(int a_nStatus) override
    {
        m_lSpecial.append(a_nStatus);
        return m_nSpecialResult;
    }
};

} // namespace

class TestSignedCalls : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    // Created and signed in by initTestCase and deleted by cleanupTestCase. Every slot except
    // signingWithoutKeyIsRefused and the sessionless framework row uses its session, service key
    // and user key.
    TestController* m_pController = nullptr;

    // All requests the service has logged so far. Comparing the size of this list before and after
    // a call tells whether the call reached the service.
    QJsonArray serviceLog() { return m_oService.control("log").value("requests").toArray(); }

    // Signs kLogin in with plain requests: service key, identity, then the
    // authentication (a signed call without nonce, with a sign string).
    bool signIn(TestController& a_oController)
    {
        const QString sHex = VornServices_Base::hexText(kLogin);
        KSWebServiceUtilities oKeyRequest(m_oService.baseUrl() + "/v1/publickey", a_oController.account().oConfiguration);
        // A plain request's callSync gives 2 when the service answered; signIn treats any other
        // value as failure.
        if (oKeyRequest.callSync() != 2)
            return false;
        rapidjson::Document oKey;
        KSJsonAnswer::parse(oKeyRequest.getAnswer(), oKey);
        // The service's key is stored in oServerKey only once the master public key's signature
        // over it is accepted; any other outcome ends the sign-in.
        if (VornServices_ServerPublicKey::verifyServiceKey(VornPrinterConfiguration::MASTER_PUBLIC_KEY,
                                                           KSJsonAnswer::string(oKey, "publickey"),
                                                           KSJsonAnswer::string(oKey, "masterkeysignature"),
                                                           a_oController.account().oServerKey)
            != VornServices_ServerPublicKey::KeyAccepted)
            return false;

        // Derived from the hex login and the password, and sent as passwordDigest to both identity
        // and authenticate.
        const QString sDigest = VornKeyCrypto::generatePasswordScrypt(sHex.toLatin1(), kPassword);
        KSWebServiceUtilities oIdentity(m_oService.baseUrl() + "/v1/account/vornpass/identity/" + sHex + "/" + kMachine,
                                        a_oController.account().oConfiguration);
        oIdentity.addPostParam("passwordDigest", sDigest);
        if (oIdentity.callSync() != 2)
            return false;
        rapidjson::Document oAnswer;
        KSJsonAnswer::parse(oIdentity.getAnswer(), oAnswer);
        // The identity answer must verify under the service key, carry status 0, and hold a
        // private key that the password deciphers into oUserKey. Without that key no later call
        // can be signed.
        if (!KSWebServiceUtilities::checkSignature(oAnswer, oIdentity.getAnswer(), a_oController.account().oServerKey)
            || KSJsonAnswer::integer(oAnswer, "status", -1) != 0
            || !VornServices_UserIdentity::decipherPrivateKey(
                   kPassword, KSJsonAnswer::string(oAnswer, "salt"), KSJsonAnswer::string(oAnswer, "iv"),
                   KSJsonAnswer::string(oAnswer, "tag"), KSJsonAnswer::string(oAnswer, "privatekey"),
                   a_oController.account().oUserKey))
            return false;
        // The session goes into the header of later signed calls; noncevp is the value the
        // authenticate call signs as its proof.
        a_oController.account().sSession = KSJsonAnswer::string(oAnswer, "session");
        a_oController.account().sIdentityNonce = KSJsonAnswer::string(oAnswer, "noncevp");

        // Authenticate is a signed call without a nonce; its proof is the identity nonce signed
        // with the user key, sent as signaturevp. Success means result 0 and no reported error.
        TestCall oAuthenticate(&a_oController, "/account/vornpass/authenticate/" + sHex + "/" + kMachine);
        oAuthenticate.setFlags(false, true, true);
        oAuthenticate.setSignString(sHex + "/" + kMachine);
        QString sProof;
        KSRequestSignature::sign(a_oController.account().oUserKey, a_oController.account().sIdentityNonce.toUtf8(), sProof);
        oAuthenticate.m_mParams = {{"signaturevp", sProof}, {"passwordDigest", sDigest}};
        return oAuthenticate.callServiceImpl() == 0 && oAuthenticate.m_lErrors.isEmpty();
    }

    QString sameCompanyUrl() const { return m_oService.baseUrl() + "/v1/printer/isfromsamecompany"; }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start({"--demo"}));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        QVERIFY(m_oService.control("account", {{"login", kLogin}, {"password", kPassword}}).value("ok").toBool());
        // An account in another company: the framework row that names it gets the service's
        // not-from-your-company refusal.
        QVERIFY(m_oService.control("account", {{"login", "other@elsewhere.test"}, {"password", "x-Password-9"},
                                               {"company", "Elsewhere"}})
                    .value("ok")
                    .toBool());
        m_pController = new TestController;
        // Every later slot depends on this sign-in, so a failure here stops the test case.
        QVERIFY(signIn(*m_pController));
    }

    void cleanupTestCase() { delete m_pController; }

    // Fail rules a test injected, such as an HTTP status or a delay, are cleared after it, so none
    // carries into the next test.
    void cleanup() { m_oService.control("fail/clear"); }

    void serviceAcceptsSignedCalls()
    {
        KSWebServiceUtilities oRequest(sameCompanyUrl(), m_pController->account().oConfiguration);
        oRequest.addHeader("session", m_pController->account().sSession);
        // Form values that percent-encoding and the canonical text must agree on.
        // (The service takes the name as given: blanks go in the other value.)
        oRequest.addPostParam("username", QString::fromUtf8("demo@vornfiles.test"));
        oRequest.addPostParam("Zone", QString::fromUtf8("  a&b=c é € "));
        // The nonce has to be fetched before signing, since it is part of the signed text; nonce()
        // gives 2 when it got one.
        QCOMPARE(oRequest.nonce(m_oService.baseUrl() + "/v1/nonce", m_pController->account().oServerKey), 2);
        QVERIFY(!oRequest.getNonce().isEmpty());
        // sign gives 0 on success; an empty sign string adds nothing to the signed text.
        QCOMPARE(oRequest.sign(m_pController->account().oUserKey, QString()), 0);
        QCOMPARE(oRequest.callSync(), 2);
        rapidjson::Document oAnswer;
        QVERIFY(KSJsonAnswer::parse(oRequest.getAnswer(), oAnswer));
        // The service signs its answer too, and that signature must verify under the key fetched
        // at sign-in.
        QVERIFY(KSWebServiceUtilities::checkSignature(oAnswer, oRequest.getAnswer(), m_pController->account().oServerKey));
        QCOMPARE(KSJsonAnswer::integer(oAnswer, "status", -1), 0);
    }

    void serviceRefusesBadRequests_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("parameter changed after signing") << "changed";
        QTest::newRow("nonce used twice") << "replayed";
        QTest::newRow("signed with another key") << "wrong key";
        QTest::newRow("no nonce fetched") << "no nonce";
    }

    // Each row spoils one part of a signed request. The HTTP exchange still gives 2, and the
    // refusal is read from the answer's status and error text: a bad signature ("changed", "wrong
    // key") gives status 11, and a nonce problem ("replayed", "no nonce") gives 12.
    void serviceRefusesBadRequests()
    {
        QFETCH(QString, fault);
        const auto build = [this](KSWebServiceUtilities& a_oRequest) {
            a_oRequest.addHeader("session", m_pController->account().sSession);
            a_oRequest.addPostParam("username", "demo@vornfiles.test");
        };
        KSWebServiceUtilities oRequest(sameCompanyUrl(), m_pController->account().oConfiguration);
        build(oRequest);
        if (fault != "no nonce")
            QCOMPARE(oRequest.nonce(m_oService.baseUrl() + "/v1/nonce", m_pController->account().oServerKey), 2);
        if (fault == "wrong key") {
            CryptoPP::AutoSeededRandomPool oRandom;
            CryptoPP::InvertibleRSAFunction oOtherKey;
            oOtherKey.Initialize(oRandom, 2048);
            // A fresh key the service has never seen: the signature is well formed but cannot
            // verify under the account's public key.
            QCOMPARE(oRequest.sign(oOtherKey, QString()), 0);
        } else {
            QCOMPARE(oRequest.sign(m_pController->account().oUserKey, QString()), 0);
        }
        // The sent parameters change after the signature was made, so the signed text no longer
        // matches the request.
        if (fault == "changed")
            oRequest.addPostParam("username", "other@elsewhere.test");

        int nExpected = 11;
        KSWebServiceUtilities oReplay(sameCompanyUrl(), m_pController->account().oConfiguration);
        KSWebServiceUtilities* pSent = &oRequest;
        if (fault == "replayed") {
            // This first sending uses oRequest's nonce.
            QCOMPARE(oRequest.callSync(), 2);
            // The same request signed again over the same nonce.
            build(oReplay);
            QMap<QString, QString> mHeaders{{"session", m_pController->account().sSession},
                                            {"appname", "VornFiles Printer"},
                                            {"appversion", "2.2.9"},
                                            {"platform", "Linux"}};
            QString sSignature;
            // The signature covers canonicalText over the first request's parameter, these headers
            // and the nonce oRequest already used; the replay carries it as its signature
            // parameter.
            QVERIFY(KSRequestSignature::sign(
                m_pController->account().oUserKey,
                KSRequestSignature::canonicalText({{"username", "demo@vornfiles.test"}}, mHeaders, oRequest.getNonce(),
                                                  QString()),
                sSignature));
            oReplay.addPostParam("signature", sSignature);
            pSent = &oReplay;
            nExpected = 12;
        } else if (fault == "no nonce") {
            nExpected = 12;
        }
        // pSent is the replay in the "replayed" row and the original request in every other row.
        QCOMPARE(pSent->callSync(), 2);
        rapidjson::Document oAnswer;
        QVERIFY(KSJsonAnswer::parse(pSent->getAnswer(), oAnswer));
        QCOMPARE(KSJsonAnswer::integer(oAnswer, "status", -1), nExpected);
        QVERIFY(!KSJsonAnswer::string(oAnswer, "error").isEmpty());
    }

    // The controller has the session and the service key but no user key. Signing fails before
    // anything goes out, with result 1 and ERROR_MAKING_SIGNATURE reported once.
    void signingWithoutKeyIsRefused()
    {
        TestController oController;
        oController.account().sSession = m_pController->account().sSession;
        oController.account().oServerKey = m_pController->account().oServerKey;
        const int nBefore = serviceLog().size();
        TestCall oCall(&oController, "/printer/isfromsamecompany");
        oCall.setFlags(false, true, true);
        QCOMPARE(oCall.callServiceImpl(), 1);
        QCOMPARE(oCall.m_lErrors, QStringList{KSWebServiceUtilities::ERROR_MAKING_SIGNATURE});
        // Nothing unsigned went out.
        QCOMPARE(serviceLog().size(), nBefore);
    }

    // Each row breaks one step of fetching a nonce and names the code nonce() must give: 23
    // without a session header, 3 when the HTTP request fails, 24 for a body that is not JSON, 25
    // for an answer that does not verify under the key given, and 26 for a signed answer without a
    // nonce member.
    void nonceFailures_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("failStatus");
        QTest::addColumn<bool>("otherKey");
        QTest::addColumn<int>("code");
        QTest::newRow("no session header") << "" << "/v1/nonce" << 0 << false << 23;
        QTest::newRow("nonce path missing") << "mine" << "/v1/nonce" << 404 << false << 3;
        QTest::newRow("answer not JSON") << "mine" << "/downloads/notjson.txt" << 0 << false << 24;
        QTest::newRow("answer not signed by the service key") << "mine" << "/v1/nonce" << 0 << true << 25;
        QTest::newRow("unknown session: no nonce member") << "unknown" << "/v1/nonce" << 0 << false << 26;
    }

    void nonceFailures()
    {
        QFETCH(QString, session);
        QFETCH(QString, url);
        QFETCH(int, failStatus);
        QFETCH(bool, otherKey);
        QFETCH(int, code);
        // Publishes a small file whose body is not JSON, so the "answer not JSON" row has a path
        // that serves it; the update control with no fields withdraws it at the end.
        m_oService.control("update", {{"version", "9.9.9"}, {"file_name", "notjson.txt"},
                                      {"file_b64", QString::fromLatin1(QByteArray("not json").toBase64())}});
        KSWebServiceUtilities oRequest(sameCompanyUrl(), m_pController->account().oConfiguration);
        if (!session.isEmpty())
            oRequest.addHeader("session", session == "mine" ? m_pController->account().sSession : session);
        // Only the "nonce path missing" row injects an HTTP 404 on the nonce path, and cleanup
        // clears it afterwards.
        if (failStatus > 0)
            m_oService.control("fail", {{"path", "/v1/nonce"}, {"status", failStatus}});
        CryptoPP::RSAFunction oKey = m_pController->account().oServerKey;
        // The service's answer is genuine, but it is checked with a fresh key, so its signature
        // cannot verify.
        if (otherKey) {
            CryptoPP::AutoSeededRandomPool oRandom;
            CryptoPP::InvertibleRSAFunction oOther;
            oOther.Initialize(oRandom, 2048);
            oKey = CryptoPP::RSAFunction(oOther);
        }
        // The same code is returned, stored as the result code and paired with its matching
        // message, while the nonce stays empty.
        QCOMPARE(oRequest.nonce(m_oService.baseUrl() + url, oKey), code);
        QCOMPARE(oRequest.getResultCode(), code);
        QCOMPARE(oRequest.getErrorMessage(), KSWebServiceUtilities::errorMessage(code));
        QVERIFY(oRequest.getNonce().isEmpty());
        m_oService.control("update", {});
    }

    // Each row runs one call through the framework: the flags, the username to post and the values
    // the overrides return, then the expected result, the treatResponse count, the reported error
    // and whether the service saw a request. For example, the row naming the other company's
    // account gets the service's own error text and result 1 even though specialReturnCode answers
    // 0, and treatResponse never runs.
    void framework_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("flags"); // n nonce, s sign, c check
        QTest::addColumn<QString>("username");
        QTest::addColumn<int>("paramsResult");
        QTest::addColumn<int>("treatResult");
        QTest::addColumn<int>("specialResult");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("treated");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("sent");

        const QString sSame = "/printer/isfromsamecompany";
        QTest::newRow("status 0 reaches treatResponse")
            << sSame << "nsc" << "demo@vornfiles.test" << 0 << 0 << 1 << 0 << 1 << "" << true;
        QTest::newRow("treatResponse's value is the result")
            << sSame << "nsc" << "demo@vornfiles.test" << 0 << 7 << 1 << 7 << 1 << "" << true;
        QTest::newRow("status with error: its UTF-8 text, even with a special code")
            << sSame << "nsc" << "other@elsewhere.test" << 0 << 0 << 0 << 1 << 0
            << QString::fromUtf8("Ce destinataire n'appartient pas à votre société.") << true;
        // verify-totp with a wrong code answers a non-zero status without error text, and
        // specialReturnCode's 1 lets the generic text naming that status through.
        QTest::newRow("status without error")
            << "/account/vornpass/verify-totp" << "" << "" << 0 << 0 << 1 << 1 << 0
            << "Erreur : le serveur a répondu avec le code d'erreur : 1" << true;
        QTest::newRow("status without error handled by the special code")
            << "/account/vornpass/verify-totp" << "" << "" << 0 << 0 << 0 << 0 << 0 << "" << true;
        QTest::newRow("setPostParams stops the call")
            << sSame << "nsc" << "demo@vornfiles.test" << 3 << 0 << 1 << 3 << 0 << "" << false;
        // The publickey answer is not signed, so with the check on it is refused as an invalid
        // signature.
        QTest::newRow("unsigned answer fails the check")
            << "/publickey" << "c" << "" << 0 << 0 << 1 << 1 << 0 << KSWebServiceUtilities::ERROR_INVALID_SIGNATURE
            << true;
        // With the check off, the same answer gets through but lacks a status member.
        QTest::newRow("answer without status, check off")
            << "/publickey" << "" << "" << 0 << 0 << 1 << 1 << 0 << KSWebServiceUtilities::ERROR_MISSING_DATA << true;
        QTest::newRow("no such path")
            << "/printer/none" << "" << "" << 0 << 0 << 1 << 1 << 0 << KSWebServiceUtilities::errorMessage(3) << true;
        // A sessionless controller: nothing is sent, and the error is errorMessage(23), the code
        // nonceFailures gives for a missing session header.
        QTest::newRow("signed call without a session")
            << sSame << "nsc" << "demo@vornfiles.test" << 0 << 0 << 1 << 1 << 0 << KSWebServiceUtilities::errorMessage(23)
            << false;
    }

    void framework()
    {
        QFETCH(QString, path);
        QFETCH(QString, flags);
        QFETCH(QString, username);
        QFETCH(int, paramsResult);
        TestController oSessionless;
        // The sessionless row is told apart by its data tag.
        const bool bSessionless = QTest::currentDataTag() == QByteArray("signed call without a session");
        TestCall oCall(bSessionless ? &oSessionless : m_pController, path);
        oCall.setFlags(flags.contains('n'), flags.contains('s'), flags.contains('c'));
        if (path.endsWith("verify-totp"))
            oCall.m_mParams = {{"code", "000000"}, {"email", kLogin}, {"access_point", kMachine}};
        else if (!username.isEmpty())
            oCall.m_mParams = {{"username", username}};
        oCall.m_nParamsResult = paramsResult;
        QFETCH(int, treatResult);
        QFETCH(int, specialResult);
        oCall.m_nTreatResult = treatResult;
        oCall.m_nSpecialResult = specialResult;

        const int nBefore = serviceLog().size();
        QTEST(oCall.callServiceImpl(), "result");
        QTEST(oCall.m_nTreated, "treated");
        QFETCH(QString, error);
        QCOMPARE(oCall.m_lErrors, error.isEmpty() ? QStringList() : QStringList{error});
        QFETCH(bool, sent);
        // The log grew exactly when the call reached the service.
        QCOMPARE(serviceLog().size() > nBefore, sent);
        // The mutex is free again on every way out.
        QVERIFY(KSWebServiceUtilities::g_oMutex.tryLock());
        KSWebServiceUtilities::g_oMutex.unlock();
    }

    // Three signed calls start at once on pool threads, all through the same controller; each
    // makes a nonce request and a signed call, so six signed requests are expected in the log.
    // None of the signed entries may carry the service's "overlapped" mark.
    void signedCallsDoNotOverlap()
    {
        // Cleared so that the count covers only these calls.
        m_oService.control("log/clear");
        // Each answer is held back long enough for the other thread to try.
        m_oService.control("fail", {{"path", "/v1/printer/isfromsamecompany"}, {"delay", 0.4}});
        const auto call = [this] {
            TestCall oCall(m_pController, "/printer/isfromsamecompany");
            oCall.m_mParams = {{"username", "demo@vornfiles.test"}};
            return oCall.callServiceImpl();
        };
        QList<QFuture<int>> lCalls;
        for (int nCall = 0; nCall < 3; ++nCall)
            lCalls.append(QtConcurrent::run(call));
        for (QFuture<int>& oCall : lCalls)
            QCOMPARE(oCall.result(), 0);

        int nSigned = 0;
        for (const QJsonValue& oEntry : serviceLog()) {
            const QJsonObject oRequest = oEntry.toObject();
            if (!oRequest.value("signed").toBool())
                continue;
            ++nSigned;
            QVERIFY2(!oRequest.value("overlapped").toBool(), qPrintable(oRequest.value("path").toString()));
        }
        QCOMPARE(nSigned, 6); // three nonces, three calls
    }
};

QTEST_GUILESS_MAIN(TestSignedCalls)
#include "tst_signedcalls.moc"
