// The whole sign-in against the local service, with fake dialogs that answer
// the worker the way the real ones do (each makes its real service call),
// and quitting during every wait.
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "signin/dialogdriver.h"
#include "signin/vornaccesstwofactortotp.h"
#include "signin/vornprinterlogin.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_checkcontentpassword.h"
#include "webservice/vornservices_sharedaccountlogin.h"
#include "webservice/vornservices_useridentity.h"
#include "webservice/vornservices_verifytotp.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/vornlinepassword.h"

#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <cryptopp/scrypt.h>

#include <cstring>
#include <memory>

using namespace kestrane;

namespace {

// Holds a non-ASCII letter, so every check on this password also covers its multi-byte UTF-8 form;
// the typed-password test uses its own plain one instead.
const QString kPassword = QString::fromUtf8("Mot-de-passe-é1");
using vorntest::kSignInMs;

// The fake dialogs: each answers at once, or, in the quitting tests, stays
// open (a nested loop, as a modal dialog would) without ever answering.
class SignInController : public VornController
{
public:
    // Set by newController before any sign-in; every fake dialog asks this service's control
    // endpoint for the code it should type.
    vorntest::LocalService* m_pService = nullptr;
    // When true, each fake dialog enters holdOpen's nested loop and never calls the service, which
    // is what quitDuringWait needs.
    bool m_bNeverAnswer = false;
    // Raised on entry to any fake dialog and never lowered; the poll timer in quitDuringWait reads
    // it to know the sign-in has reached a dialog.
    std::atomic<bool> m_bInDialog{false};
    // The content password the dialog types; it must equal the "password" given in the account's
    // content_password field, "Contenu-1" in the data rows.
    QString m_sContentPassword = "Contenu-1";

    // Does nothing, so the tests write no profile.
    void saveProfile() override {}

protected:
    // Returns false at once when dialogs answer. Otherwise it runs a nested event loop, as a modal
    // dialog would, that nothing in this class quits; if that loop ever ends it returns true and
    // the caller leaves without answering.
    bool holdOpen()
    {
        m_bInDialog = true;
        if (!m_bNeverAnswer)
            return false;
        QEventLoop oLoop;
        oLoop.exec();
        return true;
    }

    // Reads the current code for this login from the local service, then verifies it with the real
    // VerifyTOTP call; a return of 0 means accepted, and the invalid flag and error text are
    // ignored.
    bool runAccessPointTOTPDialog(bool) override
    {
        if (holdOpen())
            return false;
        const QString sCode = m_pService->control("totp", {{"login", account().sLogin}}).value("code").toString();
        bool bInvalid = false;
        QString sError;
        return VornServices_VerifyTOTP::callService(account(), sCode, false, bInvalid, sError) == 0;
    }

    // Sends the same service-issued code with the identity call, using the server URL and password
    // the worker passed in; accepted only when that call returns 0.
    bool runTwoFactorTOTPDialog(const QString& a_sServerUrl, const char* a_sPassword) override
    {
        if (holdOpen())
            return false;
        const QString sCode = m_pService->control("totp", {{"login", account().sLogin}}).value("code").toString();
        QString sError;
        return VornServices_UserIdentity::callService(account(), a_sServerUrl, {}, a_sPassword, false, sError, sCode)
               == 0;
    }

    // Signs in as the first shared user listed, so the list must not be empty (the data rows give
    // one, "anna"). The code is asked for that user, and the outcome is handed back through
    // answerSharedLogin.
    void runSharedAccountDialog() override
    {
        if (holdOpen())
            return;
        const QString sPerson = QString::fromStdString(getSharedUserList().front().login);
        const QString sCode =
            m_pService->control("totp", {{"login", account().sLogin}, {"user", sPerson}}).value("code").toString();
        QString sError;
        answerSharedLogin(VornServices_SharedAccountLogin::callService(account(), sPerson, sCode, sError) == 0);
    }

    // Rebuilds the digest the way the real dialog does: scrypt over the UTF-8 password and the
    // document's salt, with the document's cost, block size 8 and parallelism 1, giving 32 bytes.
    // On a refusal it returns and leaves the content password marked not ok.
    void runContentPasswordDialog() override
    {
        if (holdOpen())
            return;
        // The salt arrives as hex text and is turned back into raw bytes before hashing.
        const QByteArray oSalt = QByteArray::fromHex(document().sContentHashSalt.toLatin1());
        const QByteArray oPassword = m_sContentPassword.toUtf8();
        CryptoPP::SecByteBlock oDigest(32);
        CryptoPP::Scrypt().DeriveKey(oDigest, oDigest.size(), reinterpret_cast<const CryptoPP::byte*>(oPassword.data()),
                                     oPassword.size(), reinterpret_cast<const CryptoPP::byte*>(oSalt.data()),
                                     oSalt.size(), CryptoPP::word64(document().nContentScryptCost), 8, 1);
        // The 32 digest bytes become 64 upper-case hex characters, the form passed to
        // checkContentPassword.
        const QString sDigest =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(oDigest.data()), 32).toHex().toUpper());
        QString sError;
        // Any non-zero result is a refusal.
        if (checkContentPassword(sDigest, sError) != 0)
            return;
        m_sContentPassword = QString::fromUtf8(oPassword);
        // The key is derived before the password is marked ok; signIn then expects a 12-byte IV
        // and a 32-byte key.
        derivatePasswordKey();
        setContentPasswordOk(true);
    }
};

// A password as the sign-in screen hands it over: a NUL-terminated buffer.
struct sPasswordBuffer
{
    // QByteArray keeps a terminating NUL after its data, so data() hands out the NUL-terminated
    // buffer the sign-in expects.
    QByteArray oBytes;
    explicit sPasswordBuffer(const QString& a_sPassword) : oBytes(a_sPassword.toUtf8()) {}
    void* data() { return oBytes.data(); }
    // True when every byte has become the character '0', not NUL; an empty buffer also counts as
    // wiped.
    bool wiped() const { return oBytes == QByteArray(oBytes.size(), '0'); }
};

} // namespace

// Runs each sign-in against one LocalService started in initTestCase; each test makes a fresh
// account, so what an earlier row did to its account cannot change a later row.
class TestSignIn : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    // Counts accounts made, so each login is unique across tests and data rows.
    int m_nAccount = 0;

    QString newAccount(QJsonObject a_oFields = {})
    {
        const QString sLogin = QStringLiteral("person%1@vornfiles.test").arg(++m_nAccount);
        a_oFields.insert("login", sLogin);
        a_oFields.insert("password", kPassword);
        if (!m_oService.control("account", a_oFields).value("ok").toBool())
            qWarning() << "account control failed";
        return sLogin;
    }

    // Builds the window and login screen through the probe and shows the login screen, as the
    // running program would. The 200 ms validation interval makes the polled re-asks come quickly,
    // so a row that waits for two polls ends well within kSignInMs.
    std::unique_ptr<SignInController> newController()
    {
        auto pController = std::make_unique<SignInController>();
        pController->m_pService = &m_oService;
        vorntest::ControllerProbe::window(*pController) = new VornPrinterWindow(*pController, true);
        vorntest::ControllerProbe::loginScreen(*pController) =
            new VornPrinterLogin(*pController, pController->window());
        pController->window()->setScreen(vorntest::ControllerProbe::loginScreen(*pController));
        vorntest::ControllerProbe::validationIntervalMs(*pController) = 200;
        return pController;
    }

    // Counts logged requests whose path starts with the identity path followed by the upper-case
    // hex of the login's UTF-8 bytes. Example: a login "ab" gives the suffix "6162".
    int identityRequests(const QString& a_sLogin)
    {
        int nCount = 0;
        const QString sPrefix = "/v1/account/vornpass/identity/" + QString::fromLatin1(a_sLogin.toUtf8().toHex().toUpper());
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray())
            nCount += oEntry.toObject().value("path").toString().startsWith(sPrefix);
        return nCount;
    }

    // Returns the settings file as raw text, so a test can see exactly what was written in clear.
    static QString settingsText()
    {
        return QString::fromUtf8(vorntest::readFile(QSettings().fileName()));
    }

private slots:
    // The base URL must point at the local service before any controller is built.
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
    }

    // Rows with changeDuringWait set wait for a validation that only the test can give; without
    // the change in signIn they would wait until the timeout.
    void signIn_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<bool>("changeDuringWait");
        QTest::newRow("plain") << QJsonObject{} << false;
        QTest::newRow("new device validated after two polls") << QJsonObject{{"device", "pending"}} << true;
        QTest::newRow("identity validated after two polls") << QJsonObject{{"identity_pending", 1003}} << true;
        QTest::newRow("device TOTP") << QJsonObject{{"device_totp", true}} << false;
        QTest::newRow("second factor") << QJsonObject{{"second_factor", true}} << false;
        QTest::newRow("shared account")
            << QJsonObject{{"shared_users", QJsonArray{QJsonObject{{"login", "anna"}, {"authmode", "TOTP"}}}}} << false;
        QTest::newRow("content password") << QJsonObject{{"content_password", QJsonObject{{"password", "Contenu-1"}}}}
                                          << false;
    }

    // Declaration order matters: oWait is destroyed before oPassword, so any sign-in task has
    // ended before the buffer it reads goes away.
    void signIn()
    {
        QFETCH(QJsonObject, account);
        QFETCH(bool, changeDuringWait);
        const QString sLogin = newAccount(account);
        auto pController = newController();
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        QSignalSpy oCancelled(pController.get(), &VornController::authCancelled);
        sPasswordBuffer oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(*pController);
        // Not automatic, and typed by hand, matching the a_bAuto and a_bManual parameters in
        // storedCredentials.
        pController->connectUser(sLogin, oPassword.data(), false, true);

        if (changeDuringWait) {
            // Two re-asks still see the pending validation, then the mail is "clicked".
            QTRY_VERIFY_WITH_TIMEOUT(identityRequests(sLogin) >= 3, kSignInMs);
            QVERIFY(vorntest::ControllerProbe::accessPointScreen(*pController)
                || vorntest::ControllerProbe::accountValScreen(*pController));
            QVERIFY(vorntest::ControllerProbe::loginScreen(*pController)->isHidden());
            // Both flags are cleared at once; a row that used only one of them is not affected by
            // the other.
            m_oService.control("account", {{"login", sLogin}, {"device", "validated"}, {"identity_pending", false}});
        }
        // Waiting for any one outcome ends a wrong sign-in early instead of at the timeout; the
        // next line then checks which outcome it was.
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count() + oErrors.count() + oCancelled.count(), 1, kSignInMs);
        QCOMPARE(oDone.count(), 1);
        QVERIFY(pController->account().oConfiguration.hasValue("Options_PeriodDuration", VornPrinterConfiguration::Service));
        QVERIFY(pController->account().oConfiguration.hasValue("Options_MaxUploadSize64", VornPrinterConfiguration::Service));
        QVERIFY(!pController->account().sSession.isEmpty());
        // The buffer is wiped as the task ends, just after its last signal.
        VornTasks::waitAll();
        QVERIFY(oPassword.wiped());
        if (account.contains("content_password")) {
            QCOMPARE(pController->document().nSecurityMode, 1);
            QVERIFY(pController->contentPasswordOk());
            QCOMPARE(pController->document().oPasswordIV.size(), size_t(12));
            QCOMPARE(pController->document().oPasswordKey.size(), size_t(32));
        }
        if (account.contains("shared_users")) {
            QVERIFY(pController->account().bSharedAccount);
            QVERIFY(vorntest::ControllerProbe::sharedLoginAccepted(*pController));
        }
        if (changeDuringWait) {
            // The waiting screen stays until the mode controller moves on.
            QVERIFY(vorntest::ControllerProbe::accessPointScreen(*pController)
                || vorntest::ControllerProbe::accountValScreen(*pController));
        }
        // Lets any task started after the checks end before the controller and buffer are
        // destroyed.
        VornTasks::waitAll();
    }

    // The screen that took the password may go before the sign-in ends (its
    // window moves on, or closes): the sign-in keeps working on bytes of its
    // own, and the field's are wiped as the sign-in starts.
    void typedPasswordOutlivesItsScreen()
    {
        // Keys can type only plain characters.
        const QString sLogin = QStringLiteral("person%1@vornfiles.test").arg(++m_nAccount);
        // Only characters a key click can type, so the typed value and the expected '0' run have
        // the same length.
        const QString sTyped = QStringLiteral("Typed-Password-1");
        QVERIFY(m_oService.control("account", {{"login", sLogin}, {"password", sTyped}}).value("ok").toBool());
        auto pController = newController();
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        const auto oWait = vorntest::waitForTasksOnExit(*pController);
        // The first request waits, so that the screen is surely gone before
        // the sign-in reads the password.
        m_oService.control("fail", {{"path", "/v1/"}, {"delay", 1}, {"times", 1}});
        VornPrinterLogin* pScreen = vorntest::ControllerProbe::loginScreen(*pController);
        pScreen->setConnexionMode(0, false);
        using vorntest::child;
        auto* pUsername = child<QLineEdit>(pScreen, "username");
        auto* pPassword = child<VornLinePassword>(pScreen, "password");
        // Any login already in the field is cleared, so the typed one is not appended to it.
        pUsername->clear();
        QTest::keyClicks(pUsername, sLogin);
        QTest::keyClicks(pPassword, sTyped);
        QTest::mouseClick(child<QPushButton>(pScreen, "connectButton"), Qt::LeftButton);
        // The field holds as many '0' characters as were typed: it was wiped as soon as the
        // sign-in began.
        QCOMPARE(QByteArray(pPassword->getPwd()), QByteArray(sTyped.size(), '0'));
        // The probe's pointer is cleared before the screen is deleted, so the controller does not
        // reach a deleted screen.
        vorntest::ControllerProbe::loginScreen(*pController) = nullptr;
        delete pScreen;
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, kSignInMs);
        VornTasks::waitAll();
        // Drops the delay rule, so later tests get prompt answers.
        m_oService.control("fail/clear");
    }

    // The service's own refusal is an error, and the password goes; a
    // service that cannot be reached refused nothing: the sign-in says so
    // and keeps the password for a retry.
    void failures_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("error");
        // A wrong password is refused by the service itself and reported through connectUserError.
        QTest::newRow("wrong password") << "wrong" << true << "Identifiant ou mot de passe incorrect.";
        // The expected text is a fixed sentence followed by the first line of the utility's
        // message for that error code.
        QTest::newRow("service unreachable")
            << kPassword << false
            << QString::fromUtf8("La connexion n'a pas abouti : la réponse du serveur VornFiles n'est pas parvenue.\n")
                   + KSWebServiceUtilities::errorMessage(6).section(QLatin1Char('\n'), 0, 0);
    }

    void failures()
    {
        QFETCH(QString, password);
        QFETCH(bool, reachable);
        const QString sLogin = newAccount();
        // The throwaway service takes a free port and releases it when the block ends, so the base
        // URL then points at a port with no listener.
        if (!reachable) {
            // A port that nothing listens on: the service's, once it is stopped.
            vorntest::LocalService oGone;
            QVERIFY(oGone.start());
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oGone.baseUrl());
        }
        auto pController = newController();
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        QSignalSpy oLost(pController.get(), &VornController::connectUserAnswerLost);
        QSignalSpy oCancelled(pController.get(), &VornController::authCancelled);
        sPasswordBuffer oPassword(password);
        const auto oWait = vorntest::waitForTasksOnExit(*pController);
        // Automatic and manual both on.
        pController->connectUser(sLogin, oPassword.data(), true, true);
        // A refusal comes as connectUserError and an unreachable service as connectUserAnswerLost;
        // exactly one of the two is expected.
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count() + oLost.count(), 1, kSignInMs);
        VornTasks::waitAll();
        // The base URL is restored before any check below can return early, so later tests reach
        // the service again.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        QFETCH(QString, error);
        QCOMPARE((reachable ? oErrors : oLost).at(0).at(0).toString(), error);
        // Kept for the retry, back in the field, only when nothing refused it
        // (the screen puts it back once the signal has reached it).
        QTRY_COMPARE(QByteArray(
                     vorntest::child<VornLinePassword>(vorntest::ControllerProbe::loginScreen(*pController), "password")
                         ->getPwd()),
            reachable ? QByteArray() : kPassword.toUtf8());
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(oCancelled.count(), 0);
        // The caller's buffer is wiped in both cases; the copy kept for a retry is the one put
        // back in the field.
        QVERIFY(oPassword.wiped());
        QVERIFY(!vorntest::ControllerProbe::loginScreen(*pController)->isHidden());
        // No service options were received, so no configuration came from the service.
        QVERIFY(!pController->account().oConfiguration.hasValue("Options_PeriodDuration", VornPrinterConfiguration::Service));
    }

    // Uses the base controller, not the fake one, so the real code dialog opens; the whenShown
    // hook presses its Cancel button as soon as it appears.
    void refusedCodeDialog()
    {
        const QString sLogin = newAccount({{"second_factor", true}});
        // The base controller's own code dialog, refused with its Cancel button.
        struct Plain : VornController
        {
            void saveProfile() override {}
        } oPlain;
        vorntest::ControllerProbe::validationIntervalMs(oPlain) = 200;
        QSignalSpy oPlainCancelled(&oPlain, &VornController::authCancelled);
        auto pRefuse = vorntest::whenShown<VornAccessTwoFactorTOTP>(
            [](VornAccessTwoFactorTOTP* a_pDialog) { vorntest::click(a_pDialog, "cancelBtn"); }, kSignInMs);
        sPasswordBuffer oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(oPlain);
        oPlain.connectUser(sLogin, oPassword.data(), false, true);
        QTRY_COMPARE_WITH_TIMEOUT(oPlainCancelled.count(), 1, kSignInMs);
        // True only if the hook found the dialog and clicked it.
        QVERIFY(bool(*pRefuse));
        VornTasks::waitAll();
        QVERIFY(oPassword.wiped());
    }

    void storedCredentials()
    {
        const QString sLogin = newAccount();
        // The PKI keys are set beforehand, so the later checks show that a password sign-in
        // removes them.
        VornSettings().setValue(VornPrinterConfiguration::KEY_PKI_CONNEXION, true);
        VornSettings().setValue(VornPrinterConfiguration::KEY_PKI_KEY_HASH_ID, "x");

        // When a_bManual is false the controller is made owner of the buffer; a sign-in counts as
        // good only if it ends and the controller no longer owns the buffer afterwards.
        const auto signIn = [&](const QString& a_sLogin, void* a_pPassword, bool a_bAuto, bool a_bManual) {
            auto pController = newController();
            QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
            if (!a_bManual)
                vorntest::ControllerProbe::ownsPassword(*pController) = true;
            pController->connectUser(a_sLogin, a_pPassword, a_bAuto, a_bManual);
            const bool bDone = QTest::qWaitFor([&] { return oDone.count() == 1; }, kSignInMs);
            VornTasks::waitAll();
            return bDone && !vorntest::ControllerProbe::ownsPassword(*pController);
        };

        // Typed, automatic connection on: login and enciphered password stored.
        sPasswordBuffer oTyped(kPassword);
        QVERIFY(signIn(sLogin, oTyped.data(), true, true));
        QString sText = settingsText();
        // A password entry is written, but neither its clear text nor its base64 form appears in
        // the file.
        QVERIFY(sText.contains("Password="));
        QVERIFY(!sText.contains(kPassword));
        QVERIFY(!sText.contains(QString::fromLatin1(kPassword.toUtf8().toBase64())));
        QVERIFY(!sText.contains("PKIConnection"));
        QVERIFY(!sText.contains("PKIKeyHashID"));
        VornPrinterConfiguration oStore;
        QVERIFY(oStore.valueB(VornPrinterConfiguration::KEY_AUTO_CONNECT, false, VornPrinterConfiguration::Local));
        QCOMPARE(oStore.valueS(VornPrinterConfiguration::KEY_LOGIN, QString(), VornPrinterConfiguration::Local), sLogin);
        // Reads the stored password back in clear; the returned buffer is handed to the next
        // sign-in, which releases it.
        char* pStored = oStore.valueSSecure(VornPrinterConfiguration::KEY_PASSWORD);
        QCOMPARE(QString::fromUtf8(pStored), kPassword);

        // Automatic sign-in with the stored buffer: it is wiped and freed
        // (the sanitizer would see a second release), nothing is stored.
        QVERIFY(signIn(sLogin, pStored, true, false));

        // Typed with automatic connection off: the password goes.
        sPasswordBuffer oAgain(kPassword);
        QVERIFY(signIn(sLogin, oAgain.data(), false, true));
        sText = settingsText();
        // With automatic connection off the stored password entry is removed, while the login
        // stays.
        QVERIFY(!sText.contains("Password="));
        QVERIFY(!oStore.valueB(VornPrinterConfiguration::KEY_AUTO_CONNECT, true, VornPrinterConfiguration::Local));
        QCOMPARE(oStore.valueS(VornPrinterConfiguration::KEY_LOGIN, QString(), VornPrinterConfiguration::Local), sLogin);
    }

    void updateOffered()
    {
        // The service then offers a newer version with its address and notes on the next sign-in.
        const QString sLogin = newAccount();
        m_oService.control("update", {{"version", "2.3.0"}, {"url", "http://127.0.0.1:1/setup.pkg"}, {"text", "Nouveautés"}});
        auto pController = newController();
        QSignalSpy oOffer(pController.get(), &VornController::updateApplication);
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        sPasswordBuffer oPassword(kPassword);
        // The offer is declined: the sign-in ends with the installed version.
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        const auto oWait = vorntest::waitForTasksOnExit(*pController);
        pController->connectUser(sLogin, oPassword.data(), false, true);
        QTRY_COMPARE_WITH_TIMEOUT(oOffer.count(), 1, kSignInMs);
        VornTasks::waitAll();
        // The offer is withdrawn before the checks below, so a failing check leaves nothing behind
        // for later tests.
        m_oService.control("update", {});
        QCOMPARE(oOffer.at(0).at(0).toString(), QString("2.3.0"));
        QCOMPARE(oOffer.at(0).at(1).toString(), QString("http://127.0.0.1:1/setup.pkg"));
        QCOMPARE(oOffer.at(0).at(2).toString(), QString::fromUtf8("Nouveautés"));
        // The sign-in still ends after the offer is declined, so done follows the offer.
        QTRY_COMPARE(oDone.count(), 1);
    }

    void quitDuringWait_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::newRow("device validation mail") << QJsonObject{{"device", "pending"}};
        QTest::newRow("account validation mail") << QJsonObject{{"identity_pending", true}};
        QTest::newRow("device TOTP dialog") << QJsonObject{{"device_totp", true}};
        QTest::newRow("second-factor dialog") << QJsonObject{{"second_factor", true}};
        QTest::newRow("shared-account dialog")
            << QJsonObject{{"shared_users", QJsonArray{QJsonObject{{"login", "anna"}, {"authmode", "TOTP"}}}}};
        QTest::newRow("content-password dialog")
            << QJsonObject{{"content_password", QJsonObject{{"password", "Contenu-1"}}}};
    }

    void quitDuringWait()
    {
        QFETCH(QJsonObject, account);
        const QString sLogin = newAccount(account);
        auto pController = newController();
        pController->m_bNeverAnswer = true;
        // A 10 s interval keeps a validation wait from re-asking before the quit comes.
        vorntest::ControllerProbe::validationIntervalMs(*pController) = 10000;
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        QSignalSpy oCancelled(pController.get(), &VornController::authCancelled);
        sPasswordBuffer oPassword(kPassword);
        // The sign-in task reads the buffer: it ends before the buffer goes,
        // whatever check fails below.
        const auto oWait = vorntest::waitForTasksOnExit(*pController);
        pController->connectUser(sLogin, oPassword.data(), false, true);

        // The close comes once the sign-in waits, however long it takes to
        // get there; from within the application's loop, as the dialogs'
        // own loops run inside it.
        qint64 nQuitMs = -1;
        QTimer oPoll;
        // Checks every 20 ms whether the sign-in is waiting in a dialog or on a validation screen;
        // the first time it is, it stops polling and times closeVornPrinter, called from inside
        // the application's loop.
        QObject::connect(&oPoll, &QTimer::timeout, [&] {
            const bool bWaiting = pController->m_bInDialog || vorntest::ControllerProbe::accessPointScreen(*pController)
                                  || vorntest::ControllerProbe::accountValScreen(*pController);
            if (!bWaiting)
                return;
            oPoll.stop();
            QElapsedTimer oClock;
            oClock.start();
            pController->closeVornPrinter(false);
            nQuitMs = oClock.elapsed();
        });
        oPoll.start(20);
        // Returns whether the application quit within kSignInMs; the empty action means the poll
        // timer does all the work.
        const bool bQuit = vorntest::runUntilQuit([] {}, kSignInMs);
        oPoll.stop();
        QVERIFY2(bQuit && nQuitMs >= 0, "the sign-in did not reach its wait");
        // The close must end the wait in under a second; the message gives the measured time.
        QVERIFY2(nQuitMs < 1000, qPrintable(QString::number(nQuitMs)));
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(oCancelled.count(), 0);
        // The sign-in neither succeeded nor reported a cancel, and the password was still wiped.
        QVERIFY(oPassword.wiped());
    }
};

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
