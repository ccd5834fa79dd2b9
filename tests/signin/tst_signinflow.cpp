/*
 * End-to-end sign-in tests against a local service process started once with "--demo" in
 * initTestCase and stopped in cleanupTestCase, so accounts created by one test remain for later
 * ones. Before each test, init clears the settings, points the base URL at that service and builds
 * a fresh TestController with its window showing a VornPrinterLogin, plus a QSignalSpy on
 * connectUserDoneSig whose single emission counts as signed in. Tests create accounts through the
 * service's control calls, type and click on the login screen, and answer the dialogs the sign-in
 * raises through whenShown callbacks. A ServiceFront placed before the service drops, replaces or
 * tampers with answers for the failure tests. cleanup sets the controller's cancel flag and waits
 * until VornTasks reports no task before destroying the controller.
 */
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "recipients/vornpasswordmsgbox.h"
#include "signin/dialogdriver.h"
#include "signin/vornaccesspointtotp.h"
#include "signin/vornaccesstwofactortotp.h"
#include "signin/vornlostpassword.h"
#include "signin/vornprinteraccesspoint.h"
#include "signin/vornprinteraccountval.h"
#include "signin/vornprinterlogin.h"
#include "signin/vornsharedaccountlogin.h"
#include "widgets/ksmessagebox.h"
#include "webservice/kswebserviceutilities.h"
#include "widgets/vornlinepassword.h"

#include "common/accessibletree.h"
#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/servicefront.h"
#include "common/testsupport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace kestrane;
using vorntest::child;
using vorntest::click;
using Conf = VornPrinterConfiguration;

namespace {

// Credentials of the account the service started with "--demo" provides, used by the tests that
// create no account.
const QString DEMO_LOGIN = QStringLiteral("demo@vornfiles.test");
const QString DEMO_PASSWORD = QStringLiteral("Demo-Password-1");

// A code of six digits that is neither the given one nor its neighbours.
QString otherCode(const QString& a_sCode)
{
    // Adds 500000 and wraps at a million, so the result is half the range away from the code:
    // "123456" gives "623456", "600000" gives "100000", and a text that does not parse as a number
    // counts as 0 and gives "500000".
    return QString::number((a_sCode.toInt() + 500000) % 1000000).rightJustified(6, QLatin1Char('0'));
}

} // namespace

// The sign-in from the login screen to the end, against the local service,
// with the program's own screens and dialogs driven by clicks and keys.
class TestSignInFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<vorntest::LocalService> m_pService;
    // One controller per test; the service in m_pService lives for the whole run.
    std::unique_ptr<vorntest::TestController> m_pController;
    // Created in init with the window as its parent argument; this class never deletes it.
    VornPrinterLogin* m_pLogin = nullptr;
    // Counts connectUserDoneSig emissions for the current test only, since it is created after the
    // window is shown.
    std::unique_ptr<QSignalSpy> m_pDone;

    // Sends a control call to the local service and returns its JSON answer.
    QJsonObject control(const QString& a_sPath, const QJsonObject& a_oBody = {})
    {
        return m_pService->control(a_sPath, a_oBody);
    }

    // Asks the service for the current code of a login, or of one person of a shared login when a
    // user is given; the "user" key is sent only then.
    QString totpCode(const QString& a_sLogin, const QString& a_sUser = QString())
    {
        QJsonObject oBody{{"login", a_sLogin}};
        if (!a_sUser.isEmpty())
            oBody.insert("user", a_sUser);
        return control("totp", oBody).value("code").toString();
    }

    // The login and password are added to the extra fields; the test fails unless the service
    // answers ok.
    void createAccount(const QString& a_sLogin, const QString& a_sPassword, QJsonObject a_oFields = {})
    {
        a_oFields.insert("login", a_sLogin);
        a_oFields.insert("password", a_sPassword);
        QVERIFY(control("account", a_oFields).value("ok").toBool());
    }

    // Types the credentials and presses the connect button.
    void signIn(const QString& a_sLogin, const QString& a_sPassword, bool a_bAutoConnect = false)
    {
        // keyClicks append to what the fields hold. Clicking the check box toggles it, so it ends
        // ticked only if it starts unticked, as it does after the settings are cleared in init.
        QTest::keyClicks(child<QLineEdit>(m_pLogin, "username"), a_sLogin);
        QTest::keyClicks(child<QLineEdit>(m_pLogin, "password"), a_sPassword);
        if (a_bAutoConnect)
            QTest::mouseClick(child<QCheckBox>(m_pLogin, "autoConnect"), Qt::LeftButton);
        click(m_pLogin, "connectButton");
    }

    QString bannerText() { return child<QLabel>(m_pLogin, "errorMessage")->text(); }
    QWidget* banner() { return child<QWidget>(m_pLogin, "errorContainer"); }
    // Exactly one completion counts as signed in.
    bool signedIn() { return m_pDone->count() == 1; }
    // Polls every 20 ms, processing events, until no VornTasks task is left; there is no timeout.
    void waitForTheSignIn()
    {
        while (VornTasks::count() != 0)
            QTest::qWait(20);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        m_pService.reset(new vorntest::LocalService);
        // The test run stops here if the service cannot start.
        QVERIFY(m_pService->start({"--demo"}));
    }

    void cleanupTestCase() { m_pService.reset(); }

    void init()
    {
        // Fresh settings for every test, with requests sent to the local service.
        vorntest::clearSettings();
        Conf::setValue(Conf::KEY_BASE_URL, m_pService->baseUrl());
        Conf::setValue(Conf::KEY_PROXY_CONF, 0);
        // What a mode's launch does: the window, the login screen in it.
        m_pController.reset(new vorntest::TestController);
        // A short re-ask interval, so the device wait test sees several identity requests within
        // kSignInMs.
        vorntest::ControllerProbe::validationIntervalMs(*m_pController) = 300;
        vorntest::ControllerProbe::window(*m_pController) = new VornPrinterWindow(*m_pController, false);
        m_pLogin = new VornPrinterLogin(*m_pController, m_pController->window());
        vorntest::ControllerProbe::loginScreen(*m_pController) = m_pLogin;
        m_pController->window()->setScreen(m_pLogin);
        m_pLogin->setConnexionMode(0, false);
        m_pController->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pController->window()));
        // The spy is made last so it only sees this test's sign-ins.
        m_pDone.reset(new QSignalSpy(m_pController.get(), SIGNAL(connectUserDoneSig())));
    }

    void cleanup()
    {
        // Cancelling first and waiting for the tasks to end keeps a running sign-in from outliving
        // the controller it works with.
        vorntest::ControllerProbe::cancel(*m_pController) = true;
        waitForTheSignIn();
        m_pDone.reset();
        m_pController.reset();
        vorntest::clearSettings();
    }

    void demoAccountSignsIn()
    {
        // Taken before the sign-in so the buffer can be inspected once it ends.
        auto* pPassword = child<VornLinePassword>(m_pLogin, "password");
        signIn(DEMO_LOGIN, DEMO_PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        QCOMPARE(m_pController->account().sLogin, DEMO_LOGIN);
        QVERIFY(!m_pController->account().sSession.isEmpty());
        // The field's buffer was overwritten once the sign-in ended.
        waitForTheSignIn();
        // After the sign-in the buffer holds one '0' byte per character of the password, which is
        // plain ASCII here.
        QCOMPARE(QByteArray(pPassword->getPwd()), QByteArray(DEMO_PASSWORD.size(), '0'));
        // The screen waits under its busy strip for the next screen.
        QVERIFY(!child<QWidget>(m_pLogin, "connectButton")->isEnabled());
    }

    void wrongPasswordInTheBanner()
    {
        signIn(DEMO_LOGIN, "Wrong-Password-1");
        // A refusal by the service shows the banner, re-enables the button, empties both the
        // field's buffer and its text, and does not complete the sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(banner()->isVisible() && !bannerText().isEmpty(), vorntest::kSignInMs);
        QVERIFY(child<QWidget>(m_pLogin, "connectButton")->isEnabled());
        QCOMPARE(child<VornLinePassword>(m_pLogin, "password")->getPwdLength(), 0u);
        QVERIFY(child<QLineEdit>(m_pLogin, "password")->text().isEmpty());
        QCOMPARE(m_pDone->count(), 0);
    }

    // An error said as an alert goes as what it said stops being true: a
    // reader that reviews the window after a wrong password, then the right
    // one, finds no alert left there, while the sign-in goes on, once it has
    // succeeded, nor on the screen that follows.
    void alertGoesWithTheError()
    {
        // Walks the window's accessibility tree and collects the name of every object with the
        // AlertMessage role.
        QWidget* pWindow = m_pController->window();
        const auto shownAlerts = [pWindow] {
            QStringList lAlerts;
            vorntest::walkAccessible(QAccessible::queryAccessibleInterface(pWindow),
                                     [&lAlerts](QAccessibleInterface* a_pObject) {
                                         if (a_pObject->role() == QAccessible::AlertMessage)
                                             lAlerts << a_pObject->text(QAccessible::Name);
                                     });
            return lAlerts;
        };
        signIn(DEMO_LOGIN, "Wrong-Password-1");
        QTRY_VERIFY_WITH_TIMEOUT(banner()->isVisible() && !bannerText().isEmpty(), vorntest::kSignInMs);
        // The banner says it once the program is back in its event loop.
        QVERIFY(vorntest::handlePostedEvents());
        // Exactly one alert, saying the banner's text.
        QCOMPARE(shownAlerts(), QStringList{bannerText()});

        QTest::keyClicks(child<QLineEdit>(m_pLogin, "password"), DEMO_PASSWORD);
        click(m_pLogin, "connectButton");
        // The alert is gone as soon as the new attempt starts, before any answer, and stays gone
        // after success and on the next screen.
        QCOMPARE(shownAlerts(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        QCOMPARE(shownAlerts(), QStringList());
        // Any widget can be the next screen; a plain label is enough to see that no alert is
        // carried over.
        auto* pNext = new QLabel(QStringLiteral("Document"));
        m_pController->window()->setScreen(pNext);
        QVERIFY(pNext->isVisible());
        QCOMPARE(shownAlerts(), QStringList());
    }

    // The answer of the identity step, of the authentication or of the
    // configuration call lost on its way back, once the service had acted,
    // the identity's with its signature failing on the way, or a gateway's
    // page (a 502) in place of the service's key or of the identity step: the
    // banner says that the answer did not come back (not an unknown error),
    // the password that was used, typed or stored, stays in its field, and
    // the button, now "RÉESSAYER", signs in with it. The stored password stays stored: only
    // the service's own refusal clears the field (wrongPasswordInTheBanner).
    void lostAnswerKeepsThePassword_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("stored");
        // "drop": the answer lost; "page": a gateway's 502 page in its place;
        // "tamper": the service's answer, its signature failing on the way.
        QTest::addColumn<QString>("fault");
        // Each row combines one of these paths, a stored or typed password, and a fault kind.
        const QString sAuthenticate = "/v1/account/vornpass/authenticate/";
        const QString sConfiguration = "/v1/printer/configuration/";
        const QString sServiceKey = "/v1/publickey";
        const QString sIdentity = "/v1/account/vornpass/identity/";
        QTest::newRow("authentication, typed") << sAuthenticate << false << "drop";
        QTest::newRow("configuration, typed") << sConfiguration << false << "drop";
        QTest::newRow("authentication, stored") << sAuthenticate << true << "drop";
        QTest::newRow("configuration, stored") << sConfiguration << true << "drop";
        QTest::newRow("a gateway's page for the service's key, stored") << sServiceKey << true << "page";
        QTest::newRow("a gateway's page for the identity, stored") << sIdentity << true << "page";
        QTest::newRow("a gateway's page for the identity, typed") << sIdentity << false << "page";
        QTest::newRow("the identity's answer lost, typed") << sIdentity << false << "drop";
        QTest::newRow("the identity's answer tampered, typed") << sIdentity << false << "tamper";
    }

    void lostAnswerKeepsThePassword()
    {
        QFETCH(QString, path);
        QFETCH(bool, stored);
        QFETCH(QString, fault);
        // The front stands between the program and the service, applies the rules set below and
        // logs each request with the rule it applied.
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(*m_pService));
        // A request that is not signed may be sent again by the network
        // layer once its connection closed without a byte of answer: the
        // identity's answer is lost on both ways.
        const int nFaultsSet = fault == "drop" && path.endsWith("/identity/") ? 2 : 1;
        if (fault == "drop")
            QVERIFY(oFront.dropAnswers(path, nFaultsSet));
        else if (fault == "tamper")
            QVERIFY(oFront.tamperAnswers(path));
        else
            QVERIFY(oFront.replaceAnswers(path, 1, 502, "<html><body><h1>502 Bad Gateway</h1></body></html>",
                                          "text/html"));
        auto* pPassword = child<VornLinePassword>(m_pLogin, "password");
        auto* pConnect = child<QPushButton>(m_pLogin, "connectButton");
        // A stored sign-in is set up as a launch leaves it: auto-connect on, the login, and the
        // password in secure storage, then startStoredSignIn; otherwise the password is typed.
        if (stored) {
            // A start with the sign-in stored, as a mode's launch makes it.
            Conf::setValue(Conf::KEY_AUTO_CONNECT, true);
            Conf::setValue(Conf::KEY_LOGIN, DEMO_LOGIN);
            Conf::setValueSecure(Conf::KEY_PASSWORD, DEMO_PASSWORD.toUtf8().constData());
            m_pController->startStoredSignIn();
        } else {
            signIn(DEMO_LOGIN, DEMO_PASSWORD);
        }
        // Waits for the banner and an enabled button, then for the tasks to end so the front's log
        // is complete.
        QTRY_VERIFY_WITH_TIMEOUT(banner()->isVisible() && pConnect->isEnabled(), vorntest::kSignInMs);
        waitForTheSignIn();
        QCOMPARE(m_pDone->count(), 0);
        // The service answered the request; its answer was lost, or a
        // gateway's page came in its place.
        int nFaults = 0;
        for (const QJsonValue& oEntry : oFront.log()) {
            const QJsonObject oRequest = oEntry.toObject();
            // Counts log entries whose rule matches the row ("replace" for a page): each one is on
            // the row's path and was answered 200 by the service; for a drop the program got no
            // status, and the -1 default makes a missing status fail.
            if (oRequest.value("rule").toString() == (fault == "page" ? "replace" : fault)) {
                ++nFaults;
                QVERIFY(oRequest.value("path").toString().startsWith(path));
                QCOMPARE(oRequest.value("service_status").toInt(), 200);
                if (fault == "drop")
                    QCOMPARE(oRequest.value("status").toInt(-1), 0);
            }
        }
        QCOMPARE(nFaults, nFaultsSet);
        // The password survives: the buffer keeps its bytes while the field shows one '0' per
        // character.
        QCOMPARE(QByteArray(pPassword->getPwd()), DEMO_PASSWORD.toUtf8());
        QCOMPARE(pPassword->text(), QString(DEMO_PASSWORD.size(), '0'));
        // What the program saw, when it tells more than that the answer is
        // missing, else that the password waits for the retry.
        QCOMPARE(bannerText(), QString("La connexion n'a pas abouti : la réponse du serveur VornFiles n'est pas "
                                       "parvenue.\n")
                                   + (fault == "tamper" ? KSWebServiceUtilities::ERROR_INVALID_SIGNATURE
                                                        : QString("Votre mot de passe est conservé pour réessayer.")));
        // Not the text errorMessage gives for 7; the button now reads RÉESSAYER and the password
        // field has focus.
        QVERIFY(!bannerText().contains(KSWebServiceUtilities::errorMessage(7)));
        QCOMPARE(pConnect->text(), QString("RÉESSAYER"));
        QVERIFY(pPassword->hasFocus());

        // Return in the password field, as the button, signs in again.
        QTest::keyClick(pPassword, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        waitForTheSignIn();
        if (stored) {
            // valueSSecure returns a buffer this code must release with delete[]; it is copied,
            // zeroed and freed before the check that the stored password was kept.
            char* pKept = Conf().valueSSecure(Conf::KEY_PASSWORD);
            const QByteArray oKept(pKept);
            std::memset(pKept, 0, oKept.size());
            delete[] pKept;
            QCOMPARE(oKept, DEMO_PASSWORD.toUtf8());
        }
    }

    // Another login or password after a lost answer is a new sign-in: the
    // button says so again, and the field holds only what was typed.
    void retryEndsWithAnEdit()
    {
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(*m_pService));
        // The configuration answer is lost, so the program lands in retry mode.
        QVERIFY(oFront.dropAnswers("/v1/printer/configuration/"));
        auto* pPassword = child<VornLinePassword>(m_pLogin, "password");
        auto* pConnect = child<QPushButton>(m_pLogin, "connectButton");
        const QString sConnect = pConnect->text();
        signIn(DEMO_LOGIN, DEMO_PASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(banner()->isVisible() && pConnect->isEnabled(), vorntest::kSignInMs);
        QCOMPARE(pConnect->text(), QString("RÉESSAYER"));
        // One Backspace is an edit: the button's first text comes back and the buffer now holds
        // the password minus its last character, so typing that character back and connecting
        // makes a fresh sign-in.
        QTest::keyClick(pPassword, Qt::Key_Backspace);
        QCOMPARE(pConnect->text(), sConnect);
        QCOMPARE(QByteArray(pPassword->getPwd()), DEMO_PASSWORD.toUtf8().chopped(1));
        QTest::keyClicks(pPassword, DEMO_PASSWORD.right(1));
        click(m_pLogin, "connectButton");
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
    }

    void automaticConnection_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("ticked") << true;
        QTest::newRow("not ticked") << false;
    }

    void automaticConnection()
    {
        QFETCH(bool, ticked);
        signIn(DEMO_LOGIN, DEMO_PASSWORD, ticked);
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        waitForTheSignIn();

        Conf oStore;
        // Read from local scope; the default is the opposite of the expected value, so a missing
        // key fails. The password is stored only when the box was ticked.
        QCOMPARE(oStore.valueB(Conf::KEY_AUTO_CONNECT, !ticked, Conf::Local), ticked);
        QCOMPARE(oStore.valueS(Conf::KEY_LOGIN, QString(), Conf::Local), DEMO_LOGIN);
        QCOMPARE(oStore.hasValue(Conf::KEY_PASSWORD, Conf::Local), ticked);
        if (!ticked)
            return;

        // The next start signs in by itself with what was stored, as a mode's
        // launch does.
        m_pDone->clear();
        // A second login screen stands in for the next start and becomes the controller's login
        // screen until the end of this test, when the first one is restored for cleanup.
        auto pNext = std::make_unique<VornPrinterLogin>(*m_pController, m_pController->window());
        m_pController->window()->setScreen(pNext.get());
        vorntest::ControllerProbe::loginScreen(*m_pController) = pNext.get();
        pNext->setConnexionMode(0, false);
        // The stored password comes back, and the fields get the login plus one '0' per byte of
        // the password, which leaves the connect button disabled.
        char* pStored = oStore.valueSSecure(Conf::KEY_PASSWORD);
        QCOMPARE(QByteArray(pStored), DEMO_PASSWORD.toUtf8());
        pNext->setAutoConnexionFieldValues(oStore.valueS(Conf::KEY_LOGIN, QString(), Conf::Local),
                                           QString(int(strlen(pStored)), QLatin1Char('0')));
        QVERIFY(!child<QWidget>(pNext.get(), "connectButton")->isEnabled());
        // The controller is given the buffer to own; after the sign-in it no longer owns it.
        vorntest::ControllerProbe::ownsPassword(*m_pController) = true;
        m_pController->connectUser(DEMO_LOGIN, pStored, true, false);
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        waitForTheSignIn();
        QVERIFY(!vorntest::ControllerProbe::ownsPassword(*m_pController));
        vorntest::ControllerProbe::loginScreen(*m_pController) = m_pLogin;
    }

    void deviceValidationWait()
    {
        // An account whose device is not yet validated.
        createAccount("device@vornfiles.test", "Device-Pass-1", {{"device", "pending"}});
        signIn("device@vornfiles.test", "Device-Pass-1");
        // The sign-in moves to the waiting screen, which shows the login in bold, and hides the
        // login screen.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterAccessPoint*>(m_pController->window()->currentScreen),
                                 vorntest::kSignInMs);
        auto* pWaiting = m_pController->window()->currentScreen;
        QTRY_VERIFY(pWaiting->isVisible());
        QVERIFY(!m_pLogin->isVisible());
        QCOMPARE(child<QLabel>(pWaiting, "accountLabel")->text(), QString("<b>device@vornfiles.test</b>"));
        // Still waiting a few re-asks later.
        const auto identityRequests = [this] {
            int nCount = 0;
            for (const QJsonValue& oEntry : control("log").value("requests").toArray())
                nCount += oEntry.toObject().value("path").toString().startsWith("/v1/account/vornpass/identity/");
            return nCount;
        };
        const int nAsked = identityRequests();
        // At least three more identity requests without completion show the screen keeps
        // re-asking; once the service marks the device validated, the sign-in completes.
        QTRY_VERIFY_WITH_TIMEOUT(identityRequests() >= nAsked + 3, vorntest::kSignInMs);
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(m_pDone->count(), 0);

        QVERIFY(control("account", {{"login", "device@vornfiles.test"}, {"device", "validated"}}).value("ok").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
    }

    void deviceCodeWrongThenRight()
    {
        // A wrong code first: the dialog shows its error, empties the field and disables OK; then
        // the current code signs in.
        createAccount("code@vornfiles.test", "Code-Pass-1", {{"device_totp", true}});
        QString sFirstError;
        bool bEmptied = false;
        auto pWatch = vorntest::whenShown<VornAccessPointTOTP>([&](VornAccessPointTOTP* a_pDialog) {
            auto* pCode = child<QLineEdit>(a_pDialog, "totp");
            QTest::keyClicks(pCode, otherCode(totpCode("code@vornfiles.test")));
            click(a_pDialog, "okBtn");
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(a_pDialog, "errorContainer")->isVisible(), vorntest::kSignInMs);
            sFirstError = child<QLabel>(a_pDialog, "error")->text();
            bEmptied = pCode->text().isEmpty() && !child<QWidget>(a_pDialog, "okBtn")->isEnabled();
            QTest::keyClicks(pCode, totpCode("code@vornfiles.test"));
            click(a_pDialog, "okBtn");
        });
        signIn("code@vornfiles.test", "Code-Pass-1");
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        QVERIFY(bool(*pWatch));
        QCOMPARE(sFirstError, QStringLiteral("Le code saisi est invalide. Veuillez réessayer."));
        QVERIFY(bEmptied);
    }

    void secondFactor()
    {
        // The second-factor dialog shows the login as typed and accepts the service's current
        // code.
        createAccount("second@vornfiles.test", "Second-Pass-1", {{"second_factor", true}});
        QString sShownLogin;
        auto pWatch = vorntest::whenShown<VornAccessTwoFactorTOTP>([&](VornAccessTwoFactorTOTP* a_pDialog) {
            sShownLogin = child<QLabel>(a_pDialog, "login")->text();
            QTest::keyClicks(child<QLineEdit>(a_pDialog, "totp"), totpCode("second@vornfiles.test"));
            click(a_pDialog, "okBtn");
        });
        signIn("second@vornfiles.test", "Second-Pass-1");
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        QVERIFY(bool(*pWatch));
        QCOMPARE(sShownLogin, QString("second@vornfiles.test"));
    }

    void sharedAccount_data()
    {
        QTest::addColumn<int>("person");
        QTest::newRow("password person") << 1;
        QTest::newRow("TOTP person") << 0;
    }

    // Row 0 is the TOTP person, row 1 the password person, in the order of the persons array.
    void sharedAccount()
    {
        QFETCH(int, person);
        const QString sLogin = QStringLiteral("shared%1@vornfiles.test").arg(person);
        const QJsonArray oPersons{QJsonObject{{"login", "totp.person@vornfiles.test"}, {"authmode", "TOTP"}},
                                  QJsonObject{{"login", "pass.person@vornfiles.test"},
                                              {"authmode", "PASSWORD"},
                                              {"password", "Person-Pass-1"}}};
        createAccount(sLogin, "Shared-Pass-1", {{"shared_users", oPersons}});
        QString sFirstError;
        auto pWatch = vorntest::whenShown<VornSharedAccountLogin>([&](VornSharedAccountLogin* a_pDialog) {
            auto* pList = child<QComboBox>(a_pDialog, "userList");
            pList->setFocus();
            // The list starts with no choice, so person + 1 Down keys are needed: row 1 takes two
            // to reach index 1.
            for (int i = 0; i <= person; ++i)
                QTest::keyClick(pList, Qt::Key_Down);
            QCOMPARE(pList->currentIndex(), person);
            auto* pCode = child<QLineEdit>(a_pDialog, "code");
            // A wrong proof first: the error, and the dialog stays.
            QTest::keyClicks(pCode, person == 1 ? QString("Wrong-Pass") : otherCode(totpCode(sLogin, pList->currentText())));
            click(a_pDialog, "login");
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(a_pDialog, "errorLabel")->isVisible(), vorntest::kSignInMs);
            sFirstError = child<QLabel>(a_pDialog, "errorLabel")->text();
            pCode->clear();
            QTest::keyClicks(pCode, person == 1 ? QString("Person-Pass-1") : totpCode(sLogin, pList->currentText()));
            click(a_pDialog, "login");
        });
        signIn(sLogin, "Shared-Pass-1");
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        QVERIFY(bool(*pWatch));
        QVERIFY(!sFirstError.isEmpty());
        // After success the shared login is accepted and no longer waiting.
        QVERIFY(vorntest::ControllerProbe::sharedLoginAccepted(*m_pController));
        QVERIFY(!vorntest::ControllerProbe::sharedLoginPending(*m_pController));
    }

    void passwordReset()
    {
        bool bSucceeded = false;
        auto pWatch = vorntest::whenShown<VornLostPassword>([&](VornLostPassword* a_pDialog) {
            // Mixed case is typed; the service must record the address exactly as entered.
            QTest::keyClicks(child<QLineEdit>(a_pDialog, "mailEdit"), "Reset.Me@vornfiles.test");
            auto pBox = vorntest::whenShown<KSMessageBox>([&](KSMessageBox* a_pBox) {
                bSucceeded = child<QLabel>(a_pBox, "message")->text().startsWith(
                    QStringLiteral("Votre demande de changement de mot de passe a été effectuée avec succès."));
                click(a_pBox, "okBtn");
            });
            click(a_pDialog, "okBtn");
            // A nested watch catches the confirmation box, waiting up to 20 seconds for it.
            QTRY_VERIFY_WITH_TIMEOUT(bool(*pBox), 20000);
        });
        click(m_pLogin, "forgottenPassword");
        QVERIFY(bool(*pWatch));
        QVERIFY(bSucceeded);
        // The last reset request the service logged carries the typed address unchanged.
        const QJsonArray oRequests = control("forgotten").value("requests").toArray();
        QVERIFY(!oRequests.isEmpty());
        QCOMPARE(oRequests.last().toObject().value("login").toString(), QString("Reset.Me@vornfiles.test"));
    }

    void contentPasswordWrongThenRight()
    {
        // A known content key, which the material the check hands out opens.
        const QByteArray oContentKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"
                                                           "101112131415161718191a1b1c1d1e1f");
        // A content password with cost 1024 and the fixed 32-byte key above, sent in base64.
        createAccount("content@vornfiles.test", "Content-Login-1",
                      {{"content_password", QJsonObject{{"password", "Content-Pass-1"},
                                                        {"cost", 1024},
                                                        {"content_key", QString::fromLatin1(oContentKey.toBase64())}}}});
        QString sFirstError;
        auto pWatch = vorntest::whenShown<VornPasswordMsgBox>([&](VornPasswordMsgBox* a_pDialog) {
            auto* pPassword = child<QLineEdit>(a_pDialog, "password");
            QTest::keyClicks(pPassword, "Not-The-Password");
            // The wrong password raises an error box; once the field is enabled again the right
            // password is typed and Valider clicked.
            auto pBox = vorntest::whenShown<KSMessageBox>([&](KSMessageBox* a_pBox) {
                sFirstError = child<QLabel>(a_pBox, "message")->text();
                click(a_pBox, "okBtn");
            });
            click(a_pDialog, "yesBtn");
            QTRY_VERIFY_WITH_TIMEOUT(bool(*pBox), 20000);
            QTRY_VERIFY(pPassword->isEnabled());
            QTest::keyClicks(pPassword, "Content-Pass-1");
            click(a_pDialog, "yesBtn");
        });
        signIn("content@vornfiles.test", "Content-Login-1");
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        QVERIFY(bool(*pWatch));
        QVERIFY(sFirstError.startsWith(QStringLiteral("L'erreur suivante a été rencontrée:")));
        // The accepted password and a 32-byte key derived from it are stored on the document.
        QCOMPARE(m_pController->document().sContentPassword, QString("Content-Pass-1"));
        QVERIFY(m_pController->contentPasswordOk());
        QCOMPARE(int(m_pController->document().oPasswordKey.size()), 32);
        // The key derived from the typed password and the service's material
        // opens the content key the service holds wrapped.
        const QJsonObject oMaterial = control("account", QJsonObject{{"login", "content@vornfiles.test"}})
                                          .value("account").toObject().value("content_password").toObject();
        // The service's wrapped key is decrypted in place with the derived key and must equal the
        // original content key.
        const QByteArray oWrapped = QByteArray::fromBase64(oMaterial.value("wrapped_key").toString().toLatin1());
        QVERIFY(!oWrapped.isEmpty());
        CryptoPP::SecByteBlock oKey(reinterpret_cast<const CryptoPP::byte*>(oWrapped.constData()), size_t(oWrapped.size()));
        QVERIFY(m_pController->decryptGCMKeyWithPassword(oKey));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(oKey.data()), int(oKey.size())), oContentKey);
    }

    // A password written through the accessibility interface (dictation,
    // braille input, a reader's "set text") is taken as typed keys are: the
    // sign-in's, into its field's guarded buffer, signs in; the content's,
    // which Valider and Return follow, opens the content. Written whole, or
    // in pieces at the field's end as braille input inserts it.
    void writtenPasswordsSignIn_data()
    {
        QTest::addColumn<bool>("content"); // the content's password, else the sign-in's
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("sign-in password, written whole") << false << false;
        QTest::newRow("sign-in password, inserted in pieces") << false << true;
        QTest::newRow("content password, written whole") << true << false;
        QTest::newRow("content password, inserted in pieces") << true << true;
    }

    void writtenPasswordsSignIn()
    {
        QFETCH(bool, content);
        QFETCH(bool, inPieces);
        // Writes through the accessibility interface: whole with setText, or at the end in chunks
        // of four, so "Written-Login-1" goes in as "Writ", "ten-", "Logi", "n-1".
        const auto write = [inPieces](QWidget* a_pField, const QString& a_sText) {
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(a_pField);
            QVERIFY(pObject && pObject->textInterface() && pObject->editableTextInterface());
            if (!inPieces) {
                pObject->setText(QAccessible::Value, a_sText);
                return;
            }
            for (int i = 0; i < a_sText.size(); i += 4)
                pObject->editableTextInterface()->insertText(pObject->textInterface()->characterCount(), a_sText.mid(i, 4));
        };
        // The counter gives every row its own login, since accounts made by earlier rows remain on
        // the service.
        static int s_nAccount = 0;
        const QString sLogin = QStringLiteral("written%1@vornfiles.test").arg(++s_nAccount);
        const QString sPassword = QStringLiteral("Written-Login-1");
        const QString sContentPassword = QStringLiteral("Written-Content-1");
        createAccount(sLogin, sPassword,
                      content ? QJsonObject{{"content_password", QJsonObject{{"password", sContentPassword}, {"cost", 1024}}}}
                              : QJsonObject());
        std::unique_ptr<vorntest::DialogWatch> pWatch;
        bool bFollowed = false;
        if (content) {
            // Writes the content password, records whether Valider became enabled, then presses
            // Return; if Valider stayed disabled the dialog is rejected so the sign-in does not
            // wait for it.
            pWatch = vorntest::whenShown<VornPasswordMsgBox>([&](VornPasswordMsgBox* a_pDialog) {
                auto* pField = child<QLineEdit>(a_pDialog, "password");
                write(pField, sContentPassword);
                bFollowed = child<QPushButton>(a_pDialog, "yesBtn")->isEnabled();
                QTest::keyClick(pField, Qt::Key_Return);
                // A password not taken leaves the sign-in waiting for the
                // dialog: it goes, and the sign-in with it.
                if (!bFollowed)
                    a_pDialog->done(QDialog::Rejected);
            });
        }
        auto* pPassword = child<VornLinePassword>(m_pLogin, "password");
        // Content rows type the login password with keys; the other rows write it through
        // accessibility.
        if (content)
            QTest::keyClicks(pPassword, sPassword);
        else
            write(pPassword, sPassword);
        // The guarded buffer holds the written bytes while the field's text never shows them.
        QCOMPARE(QByteArray(pPassword->getPwd(), int(pPassword->getPwdLength())), sPassword.toUtf8());
        QVERIFY(!pPassword->text().contains(QLatin1Char('W')));
        QTest::keyClicks(child<QLineEdit>(m_pLogin, "username"), sLogin);
        click(m_pLogin, "connectButton");
        if (content) {
            QTRY_VERIFY_WITH_TIMEOUT(bool(*pWatch), vorntest::kSignInMs);
            QVERIFY(bFollowed);
        }
        QTRY_VERIFY_WITH_TIMEOUT(signedIn(), vorntest::kSignInMs);
        QCOMPARE(m_pController->account().sLogin, sLogin);
        if (content) {
            QVERIFY(m_pController->contentPasswordOk());
            QCOMPARE(m_pController->document().sContentPassword, sContentPassword);
            QCOMPARE(int(m_pController->document().oPasswordKey.size()), 32);
        }
    }

    // Every dialog the sign-in waits for can be left while the worker waits:
    // the content password's Quitter ends the program, the others end the
    // sign-in, and closing the program while one is shown ends it too.
    void leavingEveryDialog_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("closeProgram");
        QTest::newRow("device code, cancel") << "device_totp" << "cancelBtn" << false;
        QTest::newRow("second factor, cancel") << "second_factor" << "cancelBtn" << false;
        QTest::newRow("shared account, cancel") << "shared" << "cancel" << false;
        QTest::newRow("content password, quit") << "content" << "noBtn" << true;
        QTest::newRow("device code, program closed") << "device_totp" << "" << true;
        QTest::newRow("second factor, program closed") << "second_factor" << "" << true;
        QTest::newRow("shared account, program closed") << "shared" << "" << true;
        QTest::newRow("content password, program closed") << "content" << "" << true;
    }

    void leavingEveryDialog()
    {
        QFETCH(QString, account);
        QFETCH(QString, dialog);
        QFETCH(bool, closeProgram);

        static int s_nAccount = 0;
        const QString sLogin = QStringLiteral("leave%1@vornfiles.test").arg(++s_nAccount);
        // Shared accounts get one person, content accounts a content password, and the other kinds
        // their flag under the row's key.
        QJsonObject oFields;
        if (account == QLatin1String("shared"))
            oFields.insert("shared_users", QJsonArray{QJsonObject{{"login", "p@vornfiles.test"}}});
        else if (account == QLatin1String("content"))
            oFields.insert("content_password", QJsonObject{{"password", "Content-Pass-1"}});
        else
            oFields.insert(account, true);
        createAccount(sLogin, "Leave-Pass-1", oFields);

        QSignalSpy oCancelled(m_pController.get(), SIGNAL(authCancelled()));
        // An empty button name means closing the program while the dialog is up; otherwise the
        // named button is clicked.
        auto leave = [this, dialog](QDialog* a_pDialog) {
            if (dialog.isEmpty())
                m_pController->closeVornPrinter(true);
            else
                click(a_pDialog, dialog.toLatin1().constData());
        };
        std::unique_ptr<vorntest::DialogWatch> pWatch;
        if (account == QLatin1String("device_totp"))
            pWatch = vorntest::whenShown<VornAccessPointTOTP>(leave);
        else if (account == QLatin1String("second_factor"))
            pWatch = vorntest::whenShown<VornAccessTwoFactorTOTP>(leave);
        else if (account == QLatin1String("shared"))
            pWatch = vorntest::whenShown<VornSharedAccountLogin>(leave);
        else
            pWatch = vorntest::whenShown<VornPasswordMsgBox>(leave);

        // These rows must make the event loop quit: the dialog was shown, the controller is
        // cancelled and forced closed at least once, and no task remains.
        if (closeProgram) {
            QVERIFY(vorntest::runUntilQuit([this, sLogin]() { signIn(sLogin, "Leave-Pass-1"); }));
            QVERIFY(bool(*pWatch));
            QVERIFY(m_pController->cancelled());
            QVERIFY(m_pController->m_nForcedCloses >= 1);
            // Quitting waited for the sign-in: it is over.
            QCOMPARE(VornTasks::count(), 0);
        } else {
            // Other rows end the sign-in: authCancelled fires once within 30 seconds, and the
            // login screen is visible with its button enabled again.
            signIn(sLogin, "Leave-Pass-1");
            QTRY_VERIFY_WITH_TIMEOUT(oCancelled.count() == 1, 30000);
            QVERIFY(bool(*pWatch));
            // The screen hears of it through a queued signal.
            QTRY_VERIFY(child<QWidget>(m_pLogin, "connectButton")->isEnabled());
            QVERIFY(m_pLogin->isVisible());
        }
        // No row completes a sign-in.
        QCOMPARE(m_pDone->count(), 0);
    }
};

// QTEST_MAIN creates the application and runs the test object; the moc include is needed because
// the Q_OBJECT class lives in this file.
QTEST_MAIN(TestSignInFlow)
#include "tst_signinflow.moc"
