// The sign-in's service calls against the local service: service key,
// identity (both request forms and every status), authentication, shared
// accounts, device TOTP, forgotten password.
#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "webservice/kswebserviceutilities.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornservices_checkappupdate.h"
#include "webservice/vornservices_checkcontentpassword.h"
#include "webservice/vornservices_isfromsamecompany.h"
#include "webservice/vornservices_userconfiguration.h"
#include "webservice/vornservices_lookforeligiblecertificate.h"
#include "webservice/vornservices_resetpassword.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_sharedaccountlogin.h"
#include "webservice/vornservices_useridentity.h"
#include "webservice/vornservices_useridentitypki.h"
#include "webservice/vornservices_verifytotp.h"

#include "common/signedinsession.h"
#include "common/localservice.h"
#include "common/servicefront.h"
#include "common/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cryptopp/queue.h>
#include <cryptopp/scrypt.h>

#include <memory>

using namespace kestrane;

namespace {

// saveProfile has an empty body, so nothing is saved when the controller calls it during these
// tests.
class TestController : public VornController
{
public:
    void saveProfile() override {}
};

// Holds a non-ASCII character. newAccount gives it to the service decoded as UTF-8, so client and
// service must agree on its UTF-8 bytes for both the digest and the private key.
const char* const kPassword = "Password-é-1";

// Reads an authentication answer given as text.
class AnswerReader : public VornServices_AuthenticateUser
{
public:
    // Built with empty strings, and no request is ever sent. treatResponse is made public so that
    // authenticationAnswer can feed it parsed answers directly; the findings land in a_rResult and
    // the reports reach the controller's connectUserError.
    AnswerReader(TestController& a_oController, Result& a_rResult)
        : VornServices_AuthenticateUser(a_oController.account(), QString(), QString(), QString(), QString(),
                                        vorntest::signInErrors(a_oController), a_rResult)
    {
    }
    using VornServices_AuthenticateUser::treatResponse;
};

// Decodes a base64 DER public key and keeps only its modulus, so identityConfirmed can tell that
// the deciphered private key is the one whose public half the service stores.
CryptoPP::Integer modulusOf(const QString& a_sSpki)
{
    const QByteArray oDer = QByteArray::fromBase64(a_sSpki.toLatin1());
    CryptoPP::ByteQueue oQueue;
    oQueue.Put(reinterpret_cast<const CryptoPP::byte*>(oDer.constData()), oDer.size());
    CryptoPP::RSAFunction oKey;
    oKey.BERDecode(oQueue);
    return oKey.GetModulus();
}

} // namespace

class TestSignInCalls : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    // Numbers the logins newAccount makes, so the first account is user1, the next user2, and no
    // two tests share an account.
    int m_nAccount = 0;

    // A new account of its own for each test, with these control fields.
    QString newAccount(QJsonObject a_oFields = {})
    {
        const QString sLogin = QStringLiteral("user%1@vornfiles.test").arg(++m_nAccount);
        a_oFields.insert("login", sLogin);
        // Accounts take kPassword unless the fields name another password.
        if (!a_oFields.contains("password"))
            a_oFields.insert("password", QString::fromUtf8(kPassword));
        const QJsonObject oAnswer = m_oService.control("account", a_oFields);
        // A refused account is only warned about; the test then fails at its own sign-in step.
        if (!oAnswer.value("ok").toBool())
            qWarning() << "account control failed" << oAnswer;
        return sLogin;
    }

    QJsonObject account(const QString& a_sLogin)
    {
        // The service's own record for a login, such as its public key or the salt it chose for a
        // content password.
        return m_oService.control("account", {{"login", a_sLogin}}).value("account").toObject();
    }

    QJsonArray serviceLog() { return m_oService.control("log").value("requests").toArray(); }

    // A controller that knows the service key.
    std::unique_ptr<TestController> controllerFor(const QString& a_sLogin)
    {
        auto pController = std::make_unique<TestController>();
        pController->account().sLogin = a_sLogin;
        // callService gives non-zero on failure, as serviceKey shows; the test then receives a
        // null pointer to QVERIFY.
        if (VornServices_ServerPublicKey::callService(pController->account(), m_oService.baseUrl()))
            return nullptr;
        return pController;
    }

    // Identity then authentication.
    bool signIn(TestController& a_oController)
    {
        QString sError;
        // No method name is given, so the identity step reports nothing. Success means result 0
        // followed by an authentication whose result is taken.
        return VornServices_UserIdentity::callService(a_oController.account(), m_oService.baseUrl(), {}, kPassword, true,
                                                      sError, QString())
                   == 0
               && a_oController.authenticate(kPassword).isTaken();
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
    }

    void cleanup()
    {
        m_oService.control("fail/clear");
        // identityRefusals sets an older server version. Restoring 2.4.0 keeps later controllers,
        // which read the version along with the service key, on the newer request form.
        m_oService.control("server", {{"serverversion", "2.4.0"}});
    }

    void serviceKey()
    {
        TestController oController;
        QSignalSpy oErrors(&oController, &VornController::connectUserError);
        // callService gives false on success: the key is marked known, the server version comes
        // with it, and the key has at least 2048 bits.
        QVERIFY(!VornServices_ServerPublicKey::callService(oController.account(), m_oService.baseUrl(), vorntest::signInErrors(oController)));
        QVERIFY(oController.account().bServerKeyKnown);
        QCOMPARE(oController.account().sServerVersion, QString("2.4.0"));
        QVERIFY(oController.account().oServerKey.GetModulus().BitCount() >= 2048);
        QCOMPARE(oErrors.count(), 0);

        // Unreachable: reported by name, the flag stays.
        TestController oOther;
        QSignalSpy oOtherErrors(&oOther, &VornController::connectUserError);
        // A 404 on the key path makes the call fail with true. The flag stays false, and the
        // failure is reported once with errorMessage(3), the text for a failed HTTP request.
        m_oService.control("fail", {{"path", "/v1/publickey"}, {"status", 404}});
        QVERIFY(VornServices_ServerPublicKey::callService(oOther.account(), m_oService.baseUrl(), vorntest::signInErrors(oOther)));
        QVERIFY(!oOther.account().bServerKeyKnown);
        QCOMPARE(oOtherErrors.count(), 1);
        QCOMPARE(oOtherErrors.at(0).at(0).toString(), KSWebServiceUtilities::errorMessage(3));
        // Without a method name the failure is silent.
        QVERIFY(VornServices_ServerPublicKey::callService(oOther.account(), m_oService.baseUrl()));
        // The count stays at one, so the second failure was not reported.
        QCOMPARE(oOtherErrors.count(), 1);
    }

    // A fresh account goes through the identity step alone. That step must set the session and the
    // identity nonce, and decipher a private key that matches the account's stored public key.
    void identityConfirmed()
    {
        const QString sLogin = newAccount();
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        QString sError;
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), vorntest::signInErrors(*pController),
                                                        kPassword, true, sError, QString()),
                 0);
        QCOMPARE(oErrors.count(), 0);
        QVERIFY(!pController->account().sSession.isEmpty());
        QVERIFY(!pController->account().sIdentityNonce.isEmpty());
        QVERIFY(pController->account().oUserKey.GetModulus() == modulusOf(account(sLogin).value("public_key").toString()));
        // The new form: a POST carrying the proof, the device in the path, "/mail".
        const QJsonObject oLast = serviceLog().last().toObject();
        QCOMPARE(oLast.value("method").toString(), QString("POST"));
        QCOMPARE(oLast.value("path").toString(), "/v1/account/vornpass/identity/" + VornServices_Base::hexText(sLogin)
                                                     + "/" + pController->getHardwareId() + "/mail");
    }

    // Maps a service identity_status to callService's result: 1004 gives 2, 1002 and 1003 give 3,
    // 2002 gives 4, 1010 gives 5, 1012 gives 7, and 1005 gives 1. Only 1005 reports anything: its
    // own error text when the answer has one, otherwise the generic text naming the status.
    void identityStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("report");
        QTest::newRow("1004") << 1004 << "" << 2 << "";
        QTest::newRow("1002") << 1002 << "" << 3 << "";
        QTest::newRow("1003") << 1003 << "" << 3 << "";
        QTest::newRow("2002") << 2002 << "" << 4 << "";
        QTest::newRow("1010") << 1010 << "" << 5 << "";
        QTest::newRow("1012") << 1012 << "" << 7 << "";
        QTest::newRow("1005 with its text") << 1005 << QString::fromUtf8("Compte bloqué.") << 1
                                            << QString::fromUtf8("Compte bloqué.");
        QTest::newRow("1005 without text") << 1005 << "" << 1
                                           << "Erreur : le serveur a répondu avec le code d'erreur : 1005";
    }

    void identityStatuses()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        QJsonObject oFields{{"identity_status", status}};
        if (!error.isEmpty())
            oFields.insert("identity_error", error);
        const QString sLogin = newAccount(oFields);
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        // A session set beforehand must survive every non-zero status, so none of these answers
        // may overwrite it.
        pController->account().sSession = "earlier";
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        QString sError;
        QTEST(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), vorntest::signInErrors(*pController),
                                                     kPassword, false, sError, QString()),
              "result");
        QFETCH(QString, report);
        QCOMPARE(oErrors.count(), report.isEmpty() ? 0 : 1);
        if (!report.isEmpty())
            QCOMPARE(oErrors.at(0).at(0).toString(), report);
        // When a method name is given, reports go to the signal and never into sError.
        QVERIFY(sError.isEmpty());
        QCOMPARE(pController->account().sSession, QString("earlier"));

        // With no method name, the text comes back through the argument.
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                        false, sError, QString()),
                 VornServices_UserIdentity::validationResult(status));
        // validationResult maps the same status to the first call's result. The report text, or
        // nothing, lands in sError, and the signal count does not change.
        QCOMPARE(sError, report);
        QCOMPARE(oErrors.count(), report.isEmpty() ? 0 : 1);
    }

    void identityRefusals()
    {
        const QString sLogin = newAccount();
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        QString sError;
        // A wrong password: the service refuses with result 1 and its own text, and no session is
        // kept.
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, "wrong",
                                                        false, sError, QString()),
                 1);
        QCOMPARE(sError, QString("Identifiant ou mot de passe incorrect."));
        QVERIFY(pController->account().sSession.isEmpty());

        // An older service takes the GET form without proof, the code in the
        // path; then only the private key tells a wrong password.
        m_oService.control("server", {{"serverversion", "2.1.9"}});
        // A new controller is needed, since the server version is read along with the service key.
        pController = controllerFor(sLogin);
        QVERIFY(pController);
        QCOMPARE(pController->account().sServerVersion, QString("2.1.9"));
        sError.clear();
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, "wrong",
                                                        false, sError, "123456"),
                 1);
        // The old form's answer is accepted, but the private key does not decipher with the wrong
        // password. The result is ERROR_CHECK_USER_KEY, no session, and oUserKey left with a zero
        // modulus.
        QCOMPARE(sError, KSWebServiceUtilities::ERROR_CHECK_USER_KEY);
        QVERIFY(pController->account().sSession.isEmpty());
        QVERIFY(pController->account().oUserKey.GetModulus().IsZero());
        const QJsonObject oLast = serviceLog().last().toObject();
        QCOMPARE(oLast.value("method").toString(), QString("GET"));
        // The GET path ends with the device id followed by the code "123456".
        QVERIFY(oLast.value("path").toString().endsWith(pController->getHardwareId() + "/123456"));
        // The right password gets through on the old form as well, without a code.
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                        false, sError, QString()),
                 0);
    }

    // Without a certificate the path holds an empty segment, "pki//", before the device id, and
    // the service refuses with its certificate text.
    void certificateIdentityIsRefusedByTheService()
    {
        auto pController = controllerFor(newAccount());
        QVERIFY(pController);
        QString sError;
        QCOMPARE(VornServices_UserIdentityPKI::callService(pController->account(), m_oService.baseUrl(), {}, false,
                                                           sError, QString()),
                 1);
        QCOMPARE(sError, QString::fromUtf8("La connexion par certificat n'est pas disponible."));
        QVERIFY(serviceLog().last().toObject().value("path").toString().startsWith(
            "/v1/account/vornpass/identity/pki//" + pController->getHardwareId()));
    }

    // A plain account: not shared, no people listed, and document security mode 0, meaning no
    // content password.
    void authenticatePlainAccount()
    {
        auto pController = controllerFor(newAccount());
        QVERIFY(pController);
        QVERIFY(signIn(*pController));
        QVERIFY(!pController->account().bSharedAccount);
        QVERIFY(pController->account().vSharedUsers.empty());
        QCOMPARE(pController->document().nSecurityMode, 0);
    }

    void authenticateSharedAccountWithContentPassword()
    {
        // A shared account with two people, one signing in by TOTP and one by password with a
        // salt, plus a content password of cost 2048.
        const QString sLogin = newAccount(
            {{"shared_users", QJsonArray{QJsonObject{{"login", "anna"}, {"authmode", "TOTP"}},
                                         QJsonObject{{"login", "ben"}, {"authmode", "password"}, {"password", "Ben-1"},
                                                     {"salt", "00112233445566778899aabbccddeeff"}}}},
             {"content_password", QJsonObject{{"password", "Contenu-1"}, {"cost", 2048}}}});
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        QVERIFY(signIn(*pController));
        QVERIFY(pController->account().bSharedAccount);
        QCOMPARE(pController->account().vSharedUsers.size(), size_t(2));
        QCOMPARE(QString::fromStdString(pController->account().vSharedUsers[0].login), QString("anna"));
        // "TOTP" maps to authMode 1 and "password" to 2; only the password person's salt is kept.
        QCOMPARE(pController->account().vSharedUsers[0].authMode, 1);
        QCOMPARE(QString::fromStdString(pController->account().vSharedUsers[0].salt), QString());
        QCOMPARE(QString::fromStdString(pController->account().vSharedUsers[1].login), QString("ben"));
        QCOMPARE(pController->account().vSharedUsers[1].authMode, 2);
        QCOMPARE(QString::fromStdString(pController->account().vSharedUsers[1].salt),
                 QString("00112233445566778899aabbccddeeff"));
        QCOMPARE(pController->document().nSecurityMode, 1);
        QCOMPARE(pController->document().nContentScryptCost, 2048);
        // The content-password salt must be the one the service recorded for the account.
        QCOMPARE(pController->document().sContentHashSalt, account(sLogin).value("content_password").toObject().value("salt").toString());

        // The people of the account sign in with a TOTP code or a password proof.
        QString sError;
        // A wrong TOTP code for anna gives 1 and the service's text; the current code from the
        // "totp" control gives 0.
        QCOMPARE(VornServices_SharedAccountLogin::callService(pController->account(), "anna", "000000", sError), 1);
        QCOMPARE(sError, QString::fromUtf8("Utilisateur ou code d'accès incorrect."));
        const QString sCode = m_oService.control("totp", {{"login", sLogin}, {"user", "anna"}}).value("code").toString();
        sError.clear();
        QCOMPARE(VornServices_SharedAccountLogin::callService(pController->account(), "anna", sCode, sError), 0);
        QVERIFY(sError.isEmpty());

        const QByteArray oSalt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        CryptoPP::SecByteBlock oProof(32);
        // The proof the service accepts for ben: scrypt over the 5 bytes of "Ben-1" and the
        // 16-byte salt, with N=16384, r=8 and p=1, giving 32 bytes written as lower-case hex.
        CryptoPP::Scrypt().DeriveKey(oProof, oProof.size(), reinterpret_cast<const CryptoPP::byte*>("Ben-1"), 5,
                                     reinterpret_cast<const CryptoPP::byte*>(oSalt.constData()), oSalt.size(), 16384,
                                     8, 1);
        const QString sProof = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(oProof.data()), int(oProof.size())).toHex());
        QCOMPARE(VornServices_SharedAccountLogin::callService(pController->account(), "ben", sProof, sError), 0);
    }

    // Each row feeds an authentication answer straight to treatResponse. Result 1 always comes
    // with one ERROR_MISSING_DATA report, and the cost stays at 1024 unless the answer gives it as
    // a number.
    void authenticationAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("securityMode");
        QTest::addColumn<int>("cost");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("people"); // login:mode:salt, separated by spaces
        QTest::newRow("status only") << R"({"status":0})" << 0 << 0 << 1024 << false << "";
        QTest::newRow("content password") << R"({"status":0,"securitymode":1,"content_hash_salt":"AB","content_scrypt_iterations":4096})"
                                          << 0 << 1 << 4096 << false << "";
        QTest::newRow("cost given as text") << R"({"status":0,"securitymode":1,"content_hash_salt":"AB","content_scrypt_iterations":"4096"})"
                                            << 0 << 1 << 1024 << false << "";
        // Security mode 1 without a salt is refused, and no content password is recorded.
        QTest::newRow("content password without salt") << R"({"status":0,"securitymode":1})" << 1 << 0 << 1024 << false << "";
        // Only security mode 1 means a content password; mode 2 is taken as none, without an
        // error.
        QTest::newRow("other security mode") << R"({"status":0,"securitymode":2})" << 0 << 0 << 1024 << false << "";
        QTest::newRow("shared, nobody") << R"({"status":0,"shared_account":true,"shared_users":[]})" << 0 << 0 << 1024 << true << "";
        // Traced: only the exact "TOTP" gives 1; "totp" and "password" give 2; a null authmode
        // gives 0. Entries without authmode, with a number as authmode, without a login, or that
        // are not objects are dropped, leaving a, b, c and f in order.
        QTest::newRow("shared, each kind of person")
            << R"({"status":0,"shared_account":true,"shared_users":[{"login":"a","authmode":"TOTP","salt":"01"},)"
               R"({"login":"b","authmode":"totp"},{"login":"c","authmode":null},{"login":"d"},{"login":"e","authmode":3},)"
               R"({"authmode":"TOTP"},7,{"login":"f","authmode":"password","salt":"0F"}]})"
            << 0 << 0 << 1024 << true << "a:1:01 b:2: c:0: f:2:0F";
        // "true" given as text is not taken as shared.
        QTest::newRow("shared given as text") << R"({"status":0,"shared_account":"true","shared_users":[]})" << 0 << 0 << 1024 << false << "";
        // A shared answer with an object instead of a list is refused, and the account is not
        // marked shared.
        QTest::newRow("shared without a list") << R"({"status":0,"shared_account":true,"shared_users":{}})" << 1 << 0 << 1024 << false << "";
    }

    void authenticationAnswer()
    {
        QFETCH(QString, answer);
        TestController oController;
        QSignalSpy oErrors(&oController, &VornController::connectUserError);
        VornServices_AuthenticateUser::Result oResult;
        AnswerReader oReader(oController, oResult);
        rapidjson::Document oAnswer;
        oAnswer.Parse(answer.toUtf8().constData());
        QVERIFY(!oAnswer.HasParseError());
        QFETCH(int, result);
        QCOMPARE(oReader.treatResponse(oAnswer), result);
        // Since result is 0 or 1, it also gives the number of reports.
        QCOMPARE(oErrors.count(), result);
        if (result)
            QCOMPARE(oErrors.at(0).at(0).toString(), KSWebServiceUtilities::ERROR_MISSING_DATA);
        QTEST(oResult.bContentPassword ? 1 : 0, "securityMode");
        QTEST(oResult.nContentScryptCost, "cost");
        QTEST(oResult.bSharedAccount, "shared");
        QStringList lPeople;
        for (const sSharedUser& oPerson : oResult.vSharedUsers)
            lPeople << QStringLiteral("%1:%2:%3").arg(QString::fromStdString(oPerson.login)).arg(oPerson.authMode).arg(
                QString::fromStdString(oPerson.salt));
        QTEST(lPeople.join(' '), "people");
    }

    // The controller knows the service key but never went through identity, so it holds no private
    // key. authenticate reports ERROR_MAKING_SIGNATURE once, and the service log does not grow.
    void authenticateWithoutPrivateKeySendsNothing()
    {
        auto pController = controllerFor(newAccount());
        QVERIFY(pController);
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        const int nBefore = serviceLog().size();
        QVERIFY(!pController->authenticate(kPassword).isTaken());
        QCOMPARE(oErrors.count(), 1);
        QCOMPARE(oErrors.at(0).at(0).toString(), KSWebServiceUtilities::ERROR_MAKING_SIGNATURE);
        QCOMPARE(serviceLog().size(), nBefore);
    }

    void deviceTotp()
    {
        const QString sLogin = newAccount({{"device_totp", true}});
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        QString sError;
        // Until the device is confirmed, identity answers with result 5.
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                        false, sError, QString()),
                 5);
        bool bInvalid = true;
        // A wrong code gives result 1, leaves bInvalid true, and reports the generic text for
        // status 1.
        QCOMPARE(VornServices_VerifyTOTP::callService(pController->account(), "000000", false, bInvalid, sError), 1);
        QVERIFY(bInvalid);
        QCOMPARE(sError, QString("Erreur : le serveur a répondu avec le code d'erreur : 1"));

        sError.clear();
        const QString sCode = m_oService.control("totp", {{"login", sLogin}}).value("code").toString();
        // The current code from the "totp" control confirms the device, after which identity gives
        // 0.
        QCOMPARE(VornServices_VerifyTOTP::callService(pController->account(), sCode, false, bInvalid, sError), 0);
        QVERIFY(!bInvalid);
        QVERIFY(sError.isEmpty());
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                        false, sError, QString()),
                 0);

        // A certificate sign-in sends the thumbprint: this service refuses it.
        QCOMPARE(VornServices_VerifyTOTP::callService(pController->account(), sCode, true, bInvalid, sError), 1);
        // The certificate form fails with 1, but it is not taken as a wrong code.
        QVERIFY(!bInvalid);
        QCOMPARE(sError, QString::fromUtf8("La connexion par certificat n'est pas disponible."));
    }

    // The device code check, the password reset and the certificate
    // look-up take answers that nothing obliges to be signed: a refusal's
    // own text is shown only when its signature verifies with the service's
    // key (fetched first by a call made before any sign-in). A party on the
    // path that answers in the service's name (call this number, type your
    // password) gets the program's own words with the status it gave.
    void refusalTextOnlyUnderTheServicesSignature_data()
    {
        // Two rows per call, both with status 9: a gateway's unsigned refusal and the service's
        // own signed one.
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("signedByTheService");
        for (const char* sCall : {"device code", "password reset", "certificate look-up"}) {
            QTest::addRow("%s, a gateway's unsigned answer", sCall) << sCall << false;
            QTest::addRow("%s, the service's signed refusal", sCall) << sCall << true;
        }
    }

    void refusalTextOnlyUnderTheServicesSignature()
    {
        QFETCH(QString, call);
        QFETCH(bool, signedByTheService);
        const QString sLogin = newAccount({{"device_totp", true}});
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        // The code is checked in the sign-in, once the service's key is
        // known; the other two may come before it.
        std::unique_ptr<TestController> pController = std::make_unique<TestController>();
        // For the reset and the look-up, the controller knows only the login.
        pController->account().sLogin = sLogin;
        if (call == "device code") {
            pController = controllerFor(sLogin);
            QVERIFY(pController);
        }
        const QMap<QString, QString> mPaths{{"device code", "/v1/account/vornpass/verify-totp"},
                                            {"password reset", "/v1/account/vornpass/forgotten-password-request/"},
                                            {"certificate look-up", "/v1/account/vornpass/authorizedCA"}};
        const QString sServiceText = QString::fromUtf8("Trop de tentatives : réessayez dans une heure.");
        // In the signed row, the service itself answers once with status 9 and its text, under its
        // signature. In the unsigned row, the front swaps the next answer on that path for its own
        // status 9 and text.
        if (signedByTheService)
            m_oService.control("fail", {{"path", mPaths.value(call)},
                                        {"status", 200},
                                        {"answer", QJsonObject{{"status", 9}, {"error", sServiceText}}},
                                        {"times", 1}});
        else
            QVERIFY(oFront.replaceAnswers(
                mPaths.value(call), 1, 200,
                QString::fromUtf8("{\"status\":9,\"error\":\"Votre compte est suspendu : appelez le 01 23 45 67 89 "
                                  "et saisissez votre mot de passe.\"}"),
                QStringLiteral("application/json")));

        QString sError;
        if (call == "device code") {
            bool bInvalid = true;
            QCOMPARE(VornServices_VerifyTOTP::callService(pController->account(), "000000", false, bInvalid, sError), 1);
            // Status 9 is not a wrong code, so bInvalid is cleared.
            QVERIFY(!bInvalid);
        } else if (call == "password reset") {
            QCOMPARE(VornServices_ResetPassword::callService(pController->account(), sLogin, sError), 1);
        } else {
            QStringList lErrors;
            QStringList lAuthorities;
            QCOMPARE(VornServices_LookForEligibleCertificate::callService(
                         pController->account(), lAuthorities, [&lErrors](const QString& a_sText) { lErrors << a_sText; }),
                     1);
            QCOMPARE(lErrors.size(), 1);
            sError = lErrors.at(0);
        }
        // The service's text reaches the user only under its signature; otherwise the user sees
        // unsignedRefusalText(9), the program's own text naming the status.
        QCOMPARE(sError, signedByTheService ? sServiceText : VornServices_Base::unsignedRefusalText(9));
    }

    // Those answers say nothing of a success either when they come under an
    // HTTP error: a gateway's {"status":0} under its own 502 or 403 is no
    // answer of the service's, and the call is not taken (a wrong device
    // code is not taken for a right one, nor a reset said to be asked for).
    void noSuccessUnsignedUnderAnHttpError_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("httpStatus");
        for (const char* sCall : {"device code", "password reset", "certificate look-up"})
            for (const int nStatus : {403, 502})
                QTest::addRow("%s, under %d", sCall, nStatus) << sCall << nStatus;
    }

    void noSuccessUnsignedUnderAnHttpError()
    {
        QFETCH(QString, call);
        QFETCH(int, httpStatus);
        const QString sLogin = newAccount({{"device_totp", true}});
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        const QMap<QString, QString> mPaths{{"device code", "/v1/account/vornpass/verify-totp"},
                                            {"password reset", "/v1/account/vornpass/forgotten-password-request/"},
                                            {"certificate look-up", "/v1/account/vornpass/authorizedCA"}};
        // The look-up's success names the authorities accepted.
        const QString sBody = call == "certificate look-up" ? "{\"status\":0,\"authorities\":[\"CN=Passerelle\"]}"
                                                            : "{\"status\":0}";
        // The front swaps one answer on the path for a status-0 body sent under the row's HTTP
        // error.
        QVERIFY(oFront.replaceAnswers(mPaths.value(call), 1, httpStatus, sBody, "application/json"));

        QString sError;
        int nResult = 0;
        if (call == "device code") {
            bool bInvalid = true;
            nResult = VornServices_VerifyTOTP::callService(pController->account(), "000000", false, bInvalid, sError);
            QVERIFY(!bInvalid);
        } else if (call == "password reset") {
            nResult = VornServices_ResetPassword::callService(pController->account(), sLogin, sError);
        } else {
            QStringList lErrors;
            QStringList lAuthorities;
            nResult = VornServices_LookForEligibleCertificate::callService(
                pController->account(), lAuthorities, [&lErrors](const QString& a_sText) { lErrors << a_sText; });
            QCOMPARE(lErrors.size(), 1);
            sError = lErrors.at(0);
            // An accepted success would have added the authority named in the body, but the list
            // stays empty.
            QCOMPARE(lAuthorities, QStringList());
        }
        // Every call fails with 1 and some error text.
        QCOMPARE(nResult, 1);
        QVERIFY(!sError.isEmpty());
        // The front's last log entry is the swap, so the failure came from that answer and not
        // from an earlier step.
        QCOMPARE(oFront.log().last().toObject().value("rule").toString(), QString("replace"));
    }

    void secondFactor()
    {
        const QString sLogin = newAccount({{"second_factor", true}});
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        QString sError;
        // Without a code, identity gives 7; a wrong code gives 1 with the service's text, and the
        // current code gives 0 and a session.
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                        false, sError, QString()),
                 7);
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                        false, sError, "000000"),
                 1);
        QCOMPARE(sError, QString("Le code de vérification est incorrect."));
        const QString sCode = m_oService.control("totp", {{"login", sLogin}}).value("code").toString();
        QCOMPARE(VornServices_UserIdentity::callService(pController->account(), m_oService.baseUrl(), {}, kPassword,
                                                        false, sError, sCode),
                 0);
        QVERIFY(!pController->account().sSession.isEmpty());
    }

    void forgottenPassword()
    {
        TestController oController;
        QString sError;
        // The reset needs no service key or sign-in, and the login holds a non-ASCII character.
        QCOMPARE(VornServices_ResetPassword::callService(oController.account(), QString::fromUtf8("josé@vornfiles.test"), sError), 0);
        QVERIFY(sError.isEmpty());
        const QJsonArray lRequests = m_oService.control("forgotten").value("requests").toArray();
        QVERIFY(!lRequests.isEmpty());
        const QJsonObject oLast = lRequests.last().toObject();
        // The service records the hex form it received beside the login it read from it, so both
        // ends of the hex encoding are checked.
        QCOMPARE(oLast.value("login_hex").toString(), QString("6A6F73C3A940766F726E66696C65732E74657374"));
        QCOMPARE(oLast.value("login").toString(), QString::fromUtf8("josé@vornfiles.test"));
    }

    void configuration()
    {
        const QString sLogin = newAccount();
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        QVERIFY(signIn(*pController));
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        QVERIFY(VornServices_UserConfiguration::load(pController->account(), m_oService.baseUrl(), vorntest::signInErrors(*pController)).isTaken());
        QCOMPARE(oErrors.count(), 0);
        // PeriodDuration comes back as 30 at the Service level; the -1 fallback would mean the key
        // was absent.
        QCOMPARE(pController->account().oConfiguration.valueI("Options_PeriodDuration", -1, VornPrinterConfiguration::Service), 30);

        // A configuration without the keys every sign-in needs is refused.
        auto pPartial = controllerFor(
            newAccount({{"configuration", QJsonObject{{"Options", QJsonObject{{"PeriodDuration", 5}}}}}}));
        QVERIFY(signIn(*pPartial));
        QSignalSpy oPartialErrors(pPartial.get(), &VornController::connectUserError);
        // A configuration holding only Options/PeriodDuration lacks keys the load requires: the
        // load is not taken, and one report carries the load-error text.
        QVERIFY(!VornServices_UserConfiguration::load(pPartial->account(), m_oService.baseUrl(), vorntest::signInErrors(*pPartial)).isTaken());
        QCOMPARE(oPartialErrors.count(), 1);
        QCOMPARE(oPartialErrors.at(0).at(0).toString(),
                 QString::fromUtf8("Erreur de chargement de la configuration de l'utilisateur.\nVeuilez réessayer ou contacter votre support."));

        // Before authentication the service refuses it with its own text.
        auto pFresh = controllerFor(newAccount());
        QString sError;
        // Identity alone, without authentication, so the load that follows is refused.
        QCOMPARE(VornServices_UserIdentity::callService(pFresh->account(), m_oService.baseUrl(), {}, kPassword, false,
                                                        sError, QString()),
                 0);
        QSignalSpy oFreshErrors(pFresh.get(), &VornController::connectUserError);
        QVERIFY(!VornServices_UserConfiguration::load(pFresh->account(), m_oService.baseUrl(), vorntest::signInErrors(*pFresh)).isTaken());
        QCOMPARE(oFreshErrors.at(0).at(0).toString(), QString::fromUtf8("Authentification requise."));
    }

    void updateCheck_data()
    {
        QTest::addColumn<QJsonObject>("offer");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing offered") << QJsonObject{} << false << "";
        // An offer equal to the program's version, 2.2.9, is not made.
        QTest::newRow("this very version") << QJsonObject{{"version", "2.2.9"}, {"url", "http://x/p"}} << false << "";
        // A signed offer is not bound to this request: an earlier one,
        // replayed, must not take the user back to a former build.
        QTest::newRow("older version, with address") << QJsonObject{{"version", "2.2.8"}, {"url", "http://x/p"}, {"text", "Texte"}}
                                                     << false << "";
        // Versions are compared by number, and 10 > 9 in the third part, even though "2.2.10"
        // sorts before "2.2.9" as text.
        QTest::newRow("newer by its numbers, 2.2.10 after 2.2.9")
            << QJsonObject{{"version", "2.2.10"}, {"url", "http://x/p"}, {"text", "Texte"}} << true << "Texte";
        QTest::newRow("not a version") << QJsonObject{{"version", "2.3.0-rc1"}, {"url", "http://x/p"}} << false << "";
        // An offer without a url is not made, while one without text is still made, with an empty
        // text.
        QTest::newRow("no address") << QJsonObject{{"version", "2.3.0"}} << false << "";
        QTest::newRow("no text") << QJsonObject{{"version", "2.3.0"}, {"url", "http://x/p"}} << true << "";
    }

    void updateCheck()
    {
        QFETCH(QJsonObject, offer);
        QFETCH(bool, offered);
        QFETCH(QString, text);
        // Publishes the row's offer; it is withdrawn right after the call, before any compare.
        m_oService.control("update", offer);
        // At the end of a sign-in: the service's key is known.
        auto pController = controllerFor(QString());
        QVERIFY(pController);
        TestController& oController = *pController;
        // Only the call is under test here, not the question that follows.
        QObject::disconnect(&oController, &VornController::updateApplication, &oController,
                            &VornController::updateApplicationSlot);
        QSignalSpy oDone(&oController, &VornController::connectUserDoneSig);
        QSignalSpy oOffer(&oController, &VornController::updateApplication);
        oController.offerUpdate(m_oService.baseUrl());
        m_oService.control("update", {});
        QCOMPARE(oOffer.count(), offered ? 1 : 0);
        // With no offer, the sign-in ends with a single connectUserDoneSig.
        if (!offered)
            QCOMPARE(oDone.count(), 1);
        if (offered) {
            // The signal carries the version, url and text, in that order.
            QCOMPARE(oOffer.at(0).at(0).toString(), offer.value("version").toString());
            QCOMPARE(oOffer.at(0).at(1).toString(), QString("http://x/p"));
            QCOMPARE(oOffer.at(0).at(2).toString(), text);
        }
        // Unreachable: the sign-in ends all the same.
        TestController oOther;
        QSignalSpy oOtherDone(&oOther, &VornController::connectUserDoneSig);
        // With a 500 on the update path there is no offer, and done is still emitted once.
        m_oService.control("fail", {{"path", "/v1/printer/updatePrinter"}, {"status", 500}});
        oOther.offerUpdate(m_oService.baseUrl());
        QCOMPARE(oOtherDone.count(), 1);
    }

    // The offer has the user run a file from the address it names: only an
    // offer that the service's key vouches for is made. A gateway's (or a
    // captive portal's) offer in the service's name, or the service's own
    // whose signature no longer verifies over it, offers nothing, and the
    // sign-in ends as with no offer.
    void updateOfferOnlyUnderTheServicesSignature_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("signed by the service") << "signed";
        QTest::newRow("the service's, signature fails") << "tampered";
        QTest::newRow("a gateway's, unsigned") << "unsigned";
    }

    void updateOfferOnlyUnderTheServicesSignature()
    {
        QFETCH(QString, answer);
        const QString sPath = QStringLiteral("/v1/printer/updatePrinter");
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.start(m_oService));
        const QString sText = QString::fromUtf8("Correctif de sécurité obligatoire : lancez le fichier téléchargé "
                                                "avec sudo.");
        if (answer == "unsigned") {
            // A forged offer in the shape of the service's answer, unsigned.
            QJsonObject oForged{{"status", 0},
                                {"updateVersion", "99.1"},
                                {"updateURL", "https://127.0.0.1:9/correctif.run"},
                                {"updateText", sText}};
            QVERIFY(oFront.replaceAnswers(sPath, 1, 200, QString::fromUtf8(QJsonDocument(oForged).toJson()),
                                          QStringLiteral("application/json")));
        } else {
            // The signed and tampered rows publish a real offer; in the tampered row the front
            // alters the signed answer on its way back.
            QVERIFY(m_oService.control("update", {{"version", "2.3.0"}, {"url", "http://x/p"}, {"text", sText}})
                        .value("ok")
                        .toBool());
            if (answer == "tampered")
                QVERIFY(oFront.tamperAnswers(sPath));
        }
        // Withdraws the offer on every way out, including the early return and any failed check.
        const auto oWithdraw = qScopeGuard([this] { m_oService.control("update", {}); });
        auto pController = controllerFor(QString());
        QVERIFY(pController);
        QObject::disconnect(pController.get(), &VornController::updateApplication, pController.get(),
                            &VornController::updateApplicationSlot);
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        QSignalSpy oOffer(pController.get(), &VornController::updateApplication);
        // offerUpdate is given the front's address, so the answer it reads is whatever the front
        // returns.
        pController->offerUpdate(oFront.baseUrl());
        // In every row, the request passes through the front to the service exactly once.
        QCOMPARE(oFront.forwarded(sPath), 1);
        if (answer != "signed") {
            QCOMPARE(oOffer.count(), 0);
            QCOMPARE(oDone.count(), 1);
            return;
        }
        // When the offer is made, done is not emitted by this call.
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(oOffer.count(), 1);
        QCOMPARE(oOffer.at(0).at(0).toString(), QString("2.3.0"));
        QCOMPARE(oOffer.at(0).at(1).toString(), QString("http://x/p"));
        QCOMPARE(oOffer.at(0).at(2).toString(), sText);
    }

    void contentPasswordAndCompanyChecks()
    {
        const QString sLogin = newAccount({{"content_password", QJsonObject{{"password", "Contenu-1"}, {"salt", "0A0B"}, {"cost", 1024},
                                                                            {"password_iv", "AAECAwQFBgcICQoL"}}}});
        auto pController = controllerFor(sLogin);
        QVERIFY(pController);
        QVERIFY(signIn(*pController));
        // A 4-byte salt planted beforehand shows that the failing check leaves the document as it
        // was.
        pController->document().oPasswordSalt.Assign(reinterpret_cast<const CryptoPP::byte*>("kept"), 4);
        QString sError;
        // Sixty-four "A" characters give a digest of the right length, 32 bytes in hex, with the
        // wrong value.
        QCOMPARE(pController->checkContentPassword(QString(64, 'A'), sError), 1);
        QCOMPARE(sError, QString("Le mot de passe est incorrect."));
        QCOMPARE(pController->document().oPasswordSalt.size(), size_t(4));

        const QByteArray oSalt = QByteArray::fromHex("0A0B");
        CryptoPP::SecByteBlock oDigest(32);
        // The digest the service accepts: scrypt over the 9 bytes of "Contenu-1" and the 2-byte
        // salt, with N=1024 (the account's cost), r=8 and p=1, giving 32 bytes sent as upper-case
        // hex.
        CryptoPP::Scrypt().DeriveKey(oDigest, 32, reinterpret_cast<const CryptoPP::byte*>("Contenu-1"), 9,
                                     reinterpret_cast<const CryptoPP::byte*>(oSalt.constData()), oSalt.size(), 1024, 8, 1);
        sError.clear();
        QCOMPARE(pController->checkContentPassword(
                     QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(oDigest.data()), 32).toHex().toUpper()), sError),
                 0);
        QVERIFY(sError.isEmpty());
        // Success fills the document with a 32-byte salt, a 16-byte AAD and, as the IV, the twelve
        // bytes the account's password_iv holds.
        QCOMPARE(pController->document().oPasswordSalt.size(), size_t(32));
        QCOMPARE(pController->document().oPasswordAAD.size(), size_t(16));
        QVERIFY(pController->document().oPasswordIV == CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(
                                                                         "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b"),
                                                                     12));

        // The recipient's address is sent without the blanks around it.
        VornEnlistmentContact oSame("  " + newAccount() + " ", false);
        QCOMPARE(VornServices_IsFromSameCompany::callService(pController->account(), &oSame, sError), 0);
        VornEnlistmentContact oOther(newAccount({{"company", "Ailleurs"}}), false);
        // An account of another company gets 1 and the service's text.
        QCOMPARE(VornServices_IsFromSameCompany::callService(pController->account(), &oOther, sError), 1);
        QCOMPARE(sError, QString::fromUtf8("Ce destinataire n'appartient pas à votre société."));
    }

    void eligibleCertificates()
    {
        TestController oController;
        QStringList lAuthorities{"kept"};
        // With the service's list empty, the call succeeds and the caller's entries stay as they
        // were.
        QCOMPARE(VornServices_LookForEligibleCertificate::callService(oController.account(), lAuthorities, {}), 0);
        QCOMPARE(lAuthorities, QStringList{"kept"});
        // The service's list, in its order, after what the caller had.
        m_oService.control("authorities", {{"authorities", QJsonArray{"CN=Test CA", "CN=Other"}}});
        const int nResult = VornServices_LookForEligibleCertificate::callService(oController.account(), lAuthorities, {});
        // The list is emptied again before the checks, so a failure leaves no authorities behind
        // for later tests.
        m_oService.control("authorities", {{"authorities", QJsonArray{}}});
        QCOMPARE(nResult, 0);
        QCOMPARE(lAuthorities, (QStringList{"kept", "CN=Test CA", "CN=Other"}));
    }
};

QTEST_GUILESS_MAIN(TestSignInCalls)
#include "tst_signincalls.moc"
