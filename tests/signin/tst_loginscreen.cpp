/*
 * Exercises the sign-in screen with QtTest. init() gives each test a fresh controller and screen
 * whose service address points at a local listener that never answers, so a started sign-in stays
 * pending until cleanup() cancels it and waits for the background tasks. Tests type and click
 * through QTest and find widgets by object name. They produce the screen's outcomes by emitting
 * the controller's error, lost-answer and cancel signals directly. Accessibility checks record
 * events and compare focus names, announcements and roles. InWindow puts the screen in a real main
 * window for the tests that switch to the proxy screen and back.
 */
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "signin/dialogdriver.h"
#include "signin/vornlostpassword.h"
#include "signin/vornprinterlogin.h"
#include "signin/vornprinterproxy.h"
#include "webservice/ksrunningrequests.h"
#include "widgets/ksutilities.h"
#include "widgets/vornlinepassword.h"
#include "widgets/vornprinterconnectloader.h"

#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "common/controllerprobe.h"
#include "common/testsupport.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTranslator>
#include <QtTest>

using namespace kestrane;
using vorntest::child;
using vorntest::click;

namespace {

// Object names of the controls that inputsEnabled() checks together; each must name a child
// present on the screen.
const char* const INPUTS[] = {"username",      "password",          "proxyButton",  "autoConnect",
                              "connectButton", "forgottenPassword", "createAccount"};


// The sign-in screen in a main window of the controller, as the program shows
// it; the screen is handed back to the test when the window goes.
struct InWindow
{
    // Registers the window and the screen with the controller through the probe, then moves the
    // screen into the window, sets it as the window's screen and shows the window.
    InWindow(vorntest::TestController& a_oController, VornPrinterLogin* a_pScreen)
        : oWindow(a_oController, false), m_oController(a_oController), m_pScreen(a_pScreen)
    {
        vorntest::ControllerProbe::window(a_oController) = &oWindow;
        vorntest::ControllerProbe::loginScreen(a_oController) = a_pScreen;
        a_pScreen->setParent(&oWindow);
        oWindow.setScreen(a_pScreen);
        oWindow.show();
    }
    // Clears the controller's references and takes the screen back out of the window before the
    // window member is destroyed; otherwise the window would delete, as its child, the screen that
    // cleanup() deletes.
    ~InWindow()
    {
        vorntest::ControllerProbe::window(m_oController) = nullptr;
        vorntest::ControllerProbe::loginScreen(m_oController) = nullptr;
        m_pScreen->setParent(nullptr);
    }
    // Declared first, so it is built before the other members and exists when the constructor body
    // moves the screen into it.
    VornPrinterWindow oWindow;
    vorntest::TestController& m_oController;
    VornPrinterLogin* m_pScreen;
};

// Reads the field's marking only from its style sheet text; a marking set any other way would not
// be seen.
bool isRed(QWidget* a_pField)
{
    return a_pField->styleSheet().contains(QLatin1String("#b8401a"));
}

} // namespace

// QtTest runs initTestCase once, then init() and cleanup() around every test function and around
// each row of a _data table.
class TestLoginScreen : public QObject
{
    Q_OBJECT

    vorntest::TestController* m_pController = nullptr;
    // Owned by the test: created in init(), deleted in cleanup(), and rebuilt in
    // closeCrossFromTheKeys.
    VornPrinterLogin* m_pScreen = nullptr;
    // The service address of these tests: it takes connections and never
    // answers, so a sign-in started by the screen stays in its first request.
    QTcpServer m_oSilentService;

    // Each helper looks its widget up again on every call, so it follows m_pScreen when a test
    // replaces the screen.
    QLineEdit* username() { return child<QLineEdit>(m_pScreen, "username"); }
    VornLinePassword* password() { return child<VornLinePassword>(m_pScreen, "password"); }
    QWidget* banner() { return child<QWidget>(m_pScreen, "errorContainer"); }
    QString bannerText() { return child<QLabel>(m_pScreen, "errorMessage")->text(); }
    QWidget* loader() { return m_pScreen->findChild<VornPrinterConnectLoader*>(); }
    // True only when every control in INPUTS has the given state; a mix returns false for both
    // arguments, so a false from inputsEnabled(false) does not mean everything is enabled.
    bool inputsEnabled(bool a_bEnabled)
    {
        for (const char* sName : INPUTS) {
            if (child<QWidget>(m_pScreen, sName)->isEnabled() != a_bEnabled)
                return false;
        }
        return true;
    }

private slots:
    // Listens on a port the system picks; init() reads it back with serverPort() to build the base
    // URL.
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oSilentService.listen(QHostAddress::LocalHost));
    }

    void init()
    {
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL,
                                           QStringLiteral("http://127.0.0.1:%1").arg(m_oSilentService.serverPort()));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PROXY_CONF, 0);
        m_pController = new vorntest::TestController;
        m_pScreen = new VornPrinterLogin(*m_pController);
        m_pScreen->setConnexionMode(0, false);
        m_pScreen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pScreen));
    }

    // Screen and controller are deleted only once VornTasks counts zero: the cancel flag is set,
    // then every running request is stopped every 20 ms until the last task ends. reopen() lets
    // the next test start requests again. The screen goes before the controller it was built from,
    // and the settings are cleared last.
    void cleanup()
    {
        // The sign-ins the screen started end before their controller goes.
        vorntest::ControllerProbe::cancel(*m_pController) = true;
        while (VornTasks::count() != 0) {
            KSRunningRequests::stopAll();
            QTest::qWait(20);
        }
        KSRunningRequests::reopen();
        delete m_pScreen;
        delete m_pController;
        vorntest::clearSettings();
    }

    // Each row gives the two typed texts, the banner message expected after a press of the connect
    // button, and which fields end up marked; with no translator installed, the expected messages
    // are the untranslated texts.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loginRed");
        QTest::addColumn<bool>("passwordRed");

        QTest::newRow("both empty") << "" << "" << "Veuillez saisir votre identifiant et votre mot de passe." << true
                                    << true;
        QTest::newRow("login empty") << "" << "secret" << "Veuillez saisir votre identifiant." << true << false;
        QTest::newRow("password empty") << "a@b.fr" << "" << "Veuillez saisir votre mot de passe." << false << true;
        QTest::newRow("trailing blank") << "user@example.com " << "secret" << "Veuillez saisir une adresse e-mail valide."
                                        << true << false;
        QTest::newRow("one-letter ending") << "user@example.c" << "secret"
                                           << "Veuillez saisir une adresse e-mail valide." << true << false;
        QTest::newRow("digits in the ending") << "user@example.c0m" << "secret"
                                              << "Veuillez saisir une adresse e-mail valide." << true << false;
    }

    // A refused press must not emit connectUser, must leave every input enabled and must keep the
    // loader hidden. The banner text is compared at once, but its visibility is polled.
    void fieldChecks()
    {
        QFETCH(QString, login);
        QFETCH(QString, typedPassword);
        QFETCH(QString, message);
        QFETCH(bool, loginRed);
        QFETCH(bool, passwordRed);

        // The spy uses the string form, so the signature must match the declared parameter types
        // of connectUser exactly.
        QSignalSpy oSpy(m_pScreen, SIGNAL(connectUser(QString, void*, bool, bool)));
        QTest::keyClicks(username(), login);
        QTest::keyClicks(password(), typedPassword);
        click(m_pScreen, "connectButton");

        QCOMPARE(bannerText(), message);
        QTRY_VERIFY(banner()->isVisible());
        QCOMPARE(isRed(username()), loginRed);
        QCOMPARE(isRed(password()), passwordRed);
        QCOMPARE(oSpy.count(), 0);
        QVERIFY(inputsEnabled(true));
        QVERIFY(!loader()->isVisible());
    }

    // After an empty press marks both fields, typing in one clears only that field's mark; the
    // banner and its text stay.
    void typingRestoresOnlyThatField()
    {
        click(m_pScreen, "connectButton");
        QVERIFY(isRed(username()) && isRed(password()));
        QTRY_VERIFY(banner()->isVisible());

        QTest::keyClicks(username(), "a");
        QVERIFY(!isRed(username()));
        QVERIFY(isRed(password()));
        QVERIFY(banner()->isVisible());
        QCOMPARE(bannerText(), QString("Veuillez saisir votre identifiant et votre mot de passe."));

        QTest::keyClicks(password(), "x");
        QVERIFY(!isRed(password()));
        QVERIFY(banner()->isVisible());
    }

    // Backspace removes the trailing blank, yet the field stays marked, because the address is
    // only checked again on the next press. Return in the password field is that press: it emits
    // connectUser once with the now valid address and clears the mark.
    void invalidAddressStaysRedUntilNextPress()
    {
        QSignalSpy oSpy(m_pScreen, SIGNAL(connectUser(QString, void*, bool, bool)));
        QTest::keyClicks(username(), "user@example.com ");
        QTest::keyClicks(password(), "Secret-1");
        click(m_pScreen, "connectButton");
        QVERIFY(isRed(username()));

        QTest::keyClick(username(), Qt::Key_Backspace);
        QVERIFY(isRed(username()));

        // Return in the e-mail field does nothing; in the password field it
        // presses the connect button.
        QTest::keyClick(username(), Qt::Key_Return);
        QCOMPARE(oSpy.count(), 0);
        QTest::keyClick(password(), Qt::Key_Return);
        QCOMPARE(oSpy.count(), 1);
        QVERIFY(!isRed(username()));
    }

    // The first empty press puts up a banner, and the test waits for its animation to end, so that
    // the valid press afterwards can be seen to remove the banner at once.
    void validFieldsStartTheSignIn()
    {
        // The banner of an earlier error goes at once.
        click(m_pScreen, "connectButton");
        QTRY_VERIFY(banner()->isVisible());
        QTRY_VERIFY(!m_pScreen->findChild<QPropertyAnimation*>());

        QSignalSpy oSpy(m_pScreen, SIGNAL(connectUser(QString, void*, bool, bool)));
        QTest::keyClicks(username(), "USER@Example.COM");
        QTest::keyClicks(password(), "Secret-");
        // The é is sent as a key event carrying its text, so the password buffer receives a
        // character that takes more than one byte.
        QTest::sendKeyEvent(QTest::Click, password(), Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
        QTest::keyClicks(password(), "1");
        QTest::mouseClick(child<QCheckBox>(m_pScreen, "autoConnect"), Qt::LeftButton);
        click(m_pScreen, "connectButton");

        QCOMPARE(oSpy.count(), 1);
        // The arguments are the login as typed, the field's buffer pointer, the state of the
        // autoConnect box, and a fourth flag expected true.
        const QList<QVariant> oArguments = oSpy.takeFirst();
        QCOMPARE(oArguments.at(0).toString(), QString("USER@Example.COM"));
        // The field's own buffer, not a copy.
        void* pBuffer = oArguments.at(1).value<void*>();
        QCOMPARE(pBuffer, static_cast<void*>(password()->getPwd()));
        // The sign-in took a copy of its own and wiped the field's bytes.
        QCOMPARE(QByteArray(static_cast<const char*>(pBuffer)), QByteArray(QString("Secret-é1").toUtf8().size(), '0'));
        QCOMPARE(oArguments.at(2).toBool(), true);
        QCOMPARE(oArguments.at(3).toBool(), true);

        QVERIFY(!banner()->isVisible());
        QVERIFY(inputsEnabled(false));
        QVERIFY(loader()->isVisible());
        // Across the panel, from under the e-mail field to above the button.
        const QRect oLoader = loader()->geometry();
        // Expected position and width are the values 111 and 568 passed through
        // KSUtilities::adjustSizeForCurrentDPI and truncated to int; at a scale of 1 that gives x
        // 111 and width 568.
        QCOMPARE(oLoader.x(), int(KSUtilities::adjustSizeForCurrentDPI(111.0f)));
        QCOMPARE(oLoader.width(), int(KSUtilities::adjustSizeForCurrentDPI(568.0f)));
        // In screen coordinates the strip lies strictly between the bottom edge of the e-mail
        // field and the top of the connect button.
        QVERIFY(oLoader.top() > username()->mapTo(m_pScreen, QPoint(0, username()->height())).y());
        QVERIFY(oLoader.bottom() < child<QWidget>(m_pScreen, "connectButton")->mapTo(m_pScreen, QPoint()).y());
    }

    // Endings of two to seven letters pass; a one-letter ending fails, as do a blank anywhere, a
    // missing at sign, and two addresses in one text.
    void emailRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "user@example.com" << true;
        QTest::newRow("capitals") << "USER@EXAMPLE.COM" << true;
        QTest::newRow("sub-domains and signs") << "first.last+tag%x@mail.example.co.uk" << true;
        QTest::newRow("six-letter ending") << "a@b.museum" << true;
        QTest::newRow("seven-letter ending") << "bob@example.company" << true;
        QTest::newRow("one-letter ending") << "a@b.c" << false;
        QTest::newRow("leading blank") << " a@b.fr" << false;
        QTest::newRow("no at") << "ab.fr" << false;
        QTest::newRow("two addresses") << "a@b.fr c@d.fr" << false;
    }

    // isValidEmail is static, so it is called directly, without typing into the screen.
    void emailRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(VornPrinterLogin::isValidEmail(text), valid);
    }

    // The banner must still be visible right after the click and gone within 3 s, which is shorter
    // than QTRY's default 5 s.
    void closeCrossFadesOut()
    {
        click(m_pScreen, "connectButton");
        QTRY_VERIFY(banner()->isVisible());
        QTRY_VERIFY(!m_pScreen->findChild<QPropertyAnimation*>());
        click(m_pScreen, "closeError");
        // Still there while it fades.
        QVERIFY(banner()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!banner()->isVisible(), 3000);
    }

    // The banner's cross from the keys: after a refused sign-in, Tab from
    // the password reaches it, a reader hears a button named for what it
    // does, in the screen's language, and Space closes the banner.
    void closeCrossFromTheKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("French") << "" << "Fermer le message";
        QTest::newRow("English") << "en" << "Close the message";
        QTest::newRow("Spanish") << "es" << "Cerrar el mensaje";
    }

    // The screen is rebuilt while the translator is installed, and the translator is removed
    // straight after construction, so only texts set during construction are in the row's
    // language. The row with an empty language expects the untranslated names.
    void closeCrossFromTheKeys()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        delete m_pScreen;
        m_pScreen = new VornPrinterLogin(*m_pController);
        m_pScreen->setConnexionMode(0, false);
        QCoreApplication::removeTranslator(&oTranslator);
        m_pScreen->show();
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        vorntest::AccessibleEvents oEvents;
        emit m_pController->connectUserError(QStringLiteral("Identifiant ou mot de passe incorrect."));
        QTRY_VERIFY(banner()->isVisible());
        QTRY_VERIFY(!m_pScreen->findChild<QPropertyAnimation*>());
        QCOMPARE(QApplication::focusWidget(), password());
        auto* pCross = child<QWidget>(m_pScreen, "closeError");
        // At most 12 Tab presses from the password field; if the cross has not been reached by
        // then, the comparison below fails.
        for (int i = 0; i < 12 && QApplication::focusWidget() != pCross; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pCross);
        const QList<vorntest::AccessibleEvent> lFocus = oEvents.of(pCross, QAccessible::Focus);
        // Exactly one focus event on the cross, with button role and the translated name, so the
        // reader hears it once.
        QCOMPARE(lFocus.size(), 1);
        QCOMPARE(lFocus.first().role, QAccessible::Button);
        QCOMPARE(lFocus.first().name, name);
        // After readAll, staleReads() must stay empty through the close, and every control must
        // have a name.
        oEvents.readAll(m_pScreen);
        QCOMPARE(vorntest::unnamedControls(m_pScreen), QStringList());
        QTest::keyClick(pCross, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!banner()->isVisible(), 3000);
        const QStringList lStale = oEvents.staleReads();
        QVERIFY2(lStale.isEmpty(), qPrintable(lStale.join('\n')));
    }

    // A second error while the banner is up must only replace the text; the count of graphics
    // effects on the screen must not grow.
    void errorsInQuickSuccessionChangeOnlyTheText()
    {
        emit m_pController->connectUserError(QStringLiteral("Première erreur"));
        QTRY_VERIFY(banner()->isVisible());
        const int nEffects = m_pScreen->findChildren<QGraphicsEffect*>().size();
        emit m_pController->connectUserError(QStringLiteral("Seconde erreur"));
        QTRY_COMPARE(bannerText(), QString("Seconde erreur"));
        QCOMPARE(m_pScreen->findChildren<QGraphicsEffect*>().size(), nEffects);
    }

    // The screen is hidden after the press, so the error must show it again. The error text holds
    // markup and a newline and must appear unchanged in a plain-text label. The password buffer
    // and text are emptied and the login kept.
    void loginErrorGivesTheScreenBack()
    {
        QTest::keyClicks(username(), "user@example.com");
        QTest::keyClicks(password(), "Secret-1");
        click(m_pScreen, "connectButton");
        QVERIFY(inputsEnabled(false));
        m_pScreen->hide();

        // A service text is shown as it is, never as markup.
        const QString sError = QStringLiteral("<b>Mot de passe</b> incorrect.\nVeuillez réessayer.");
        emit m_pController->connectUserError(sError);
        QTRY_VERIFY(m_pScreen->isVisible());
        QCOMPARE(bannerText(), sError);
        QCOMPARE(child<QLabel>(m_pScreen, "errorMessage")->textFormat(), Qt::PlainText);
        QTRY_VERIFY(banner()->isVisible());
        QVERIFY(inputsEnabled(true));
        QVERIFY(!loader()->isVisible());
        QCOMPARE(password()->getPwdLength(), 0u);
        QVERIFY(password()->text().isEmpty());
        QCOMPARE(username()->text(), QString("user@example.com"));
        // The cleared password field has the focus: typing goes there at once.
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        // A null widget makes QTest send the keys to the focus widget; the eight characters of
        // "Secret-2" reaching the password buffer give a length of 8.
        QTest::keyClicks(nullptr, "Secret-2");
        QCOMPARE(password()->getPwdLength(), 8u);
        QCOMPARE(username()->text(), QString("user@example.com"));
    }

    // A reader through the sign-in: the focus waits on the window's holder,
    // heard as the strip says ("Connexion en cours"), not handed through the
    // fields as each is disabled; an error (a refusal, or the service's
    // answer lost) takes it to the password and is said as an alert, as the
    // banner shows it, after the focus has landed, so that a reader that
    // stops speaking at a focus change hears it whole; a cancel gives it
    // back to the control acted on.
    void readerFollowsTheSignIn_data()
    {
        QTest::addColumn<QString>("control"); // where the key is pressed
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome"); // refused, lost or cancelled
        QTest::newRow("Return in the password, refused") << "password" << int(Qt::Key_Return) << "refused";
        QTest::newRow("Space on SE CONNECTER, refused") << "connectButton" << int(Qt::Key_Space) << "refused";
        QTest::newRow("Space on SE CONNECTER, answer lost") << "connectButton" << int(Qt::Key_Space) << "lost";
        QTest::newRow("Space on SE CONNECTER, cancelled") << "connectButton" << int(Qt::Key_Space) << "cancelled";
    }

    // fails is true for the refused and the lost rows. Each outcome must re-enable the inputs and
    // move the focus exactly once, producing one focus event whose name matches that widget's
    // accessible name. An announcement is expected only on failure, and no speech may be cut.
    void readerFollowsTheSignIn()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        const bool fails = outcome != "cancelled";
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        QTest::keyClicks(username(), "user@example.com");
        QTest::keyClicks(password(), "Secret-1");
        auto* pControl = child<QWidget>(m_pScreen, qPrintable(control));
        pControl->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pControl, Qt::Key(key));
        QVERIFY(inputsEnabled(false));
        const QString sWait = child<QLabel>(loader(), "msg")->text();
        QCOMPARE(sWait, QString("Connexion en cours"));
        // While the sign-in runs, the single focus event carries the strip's text, not the names
        // of the fields as they are disabled.
        QCOMPARE(oEvents.focusNames(), QStringList{sWait});
        oEvents.clear();
        const QString sError = QStringLiteral("Identifiant ou mot de passe incorrect.");
        if (outcome == "refused")
            emit m_pController->connectUserError(sError);
        else if (outcome == "lost")
            emit m_pController->connectUserAnswerLost(sError);
        else
            emit m_pController->authCancelled();
        QTRY_VERIFY(inputsEnabled(true));
        // On a cancel the focus returns to the control the key was pressed on, for example the
        // connect button in the cancelled row.
        QCOMPARE(QApplication::focusWidget(), fails ? password() : pControl);
        QAccessibleInterface* pBack = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QTRY_COMPARE(oEvents.announcements(), fails ? QStringList{sError} : QStringList());
        QCOMPARE(oEvents.focusNames(), QStringList{pBack->text(QAccessible::Name)});
        QCOMPARE(oEvents.speechCut(), QString());
        if (fails) {
            // Every show event of the announcement object must have the alert role.
            for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
                if (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == "ksAnnouncement")
                    QCOMPARE(oEvent.role, QAccessible::AlertMessage);
            QCOMPARE(bannerText(), sError);
        }
    }

    // A cancel brings the hidden screen back with its inputs enabled, the loader and the banner
    // hidden, and the password buffer empty.
    void cancelledStepLeavesTheBanner()
    {
        QTest::keyClicks(username(), "user@example.com");
        QTest::keyClicks(password(), "Secret-1");
        click(m_pScreen, "connectButton");
        m_pScreen->hide();
        emit m_pController->authCancelled();
        QTRY_VERIFY(m_pScreen->isVisible());
        QVERIFY(inputsEnabled(true));
        QVERIFY(!loader()->isVisible());
        QVERIFY(!banner()->isVisible());
        QCOMPARE(password()->getPwdLength(), 0u);
    }

    // The password field shows text of the stored password's length while its buffer stays empty
    // and its text differs from the password. The automatic sign-in starts at once: box checked,
    // inputs disabled, loader visible.
    void automaticSignInFields()
    {
        m_pScreen->setAutoConnexionFieldValues(QStringLiteral("user@example.com"), QStringLiteral("Stored-1"));
        QCOMPARE(username()->text(), QString("user@example.com"));
        QCOMPARE(password()->text().length(), QString("Stored-1").length());
        // The stored password is the controller's business: neither the buffer
        // nor the text hold it.
        QCOMPARE(password()->getPwdLength(), 0u);
        QVERIFY(password()->text() != QString("Stored-1"));
        QVERIFY(child<QCheckBox>(m_pScreen, "autoConnect")->isChecked());
        QVERIFY(inputsEnabled(false));
        QVERIFY(loader()->isVisible());
        // The busy strip leaves the e-mail field readable and the button whole.
        const QRect oLoader = loader()->geometry();
        // The strip must cover neither the e-mail field nor the connect button, but it must cross
        // the password field.
        QVERIFY(!oLoader.intersects(QRect(username()->mapTo(m_pScreen, QPoint()), username()->size())));
        auto* pConnect = child<QWidget>(m_pScreen, "connectButton");
        QVERIFY(!oLoader.intersects(QRect(pConnect->mapTo(m_pScreen, QPoint()), pConnect->size())));
        QVERIFY(oLoader.intersects(QRect(password()->mapTo(m_pScreen, QPoint()), password()->size())));
    }

    // Each row gives a service address and the page expected, which is a host followed by
    // /en/#home-section-login, with any path dropped. Hosts under a known suffix are cut to the
    // registrable domain, so api.vornfiles.co.uk becomes vornfiles.co.uk. Addresses, hosts of one
    // or two labels, and unknown suffixes keep their host and port.
    void createAccountOpensTheSite_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("site");
        // The test runs in the C locale: the English page.
        QTest::newRow("sub-domain of a .com") << "https://api.vornfiles.example.com" << "https://example.com/en/#home-section-login";
        QTest::newRow("two-part suffix") << "https://api.vornfiles.co.uk" << "https://vornfiles.co.uk/en/#home-section-login";
        QTest::newRow("IPv4 address with port") << "http://127.0.0.1:8480" << "http://127.0.0.1:8480/en/#home-section-login";
        QTest::newRow("IPv6 address") << "https://[2001:db8::1]:8443/" << "https://[2001:db8::1]:8443/en/#home-section-login";
        QTest::newRow("two labels") << "https://vornfiles.example" << "https://vornfiles.example/en/#home-section-login";
        QTest::newRow("one label") << "http://localhost:8480/api" << "http://localhost:8480/en/#home-section-login";
        QTest::newRow("unknown suffix") << "https://api.vornfiles.internal" << "https://api.vornfiles.internal/en/#home-section-login";
    }

    // The handlers are registered before the click and removed right after it, so no browser
    // opens; exactly one URL must be caught. The base URL is changed after the screen exists, so
    // the screen reads it when the button is clicked.
    void createAccountOpensTheSite()
    {
        QFETCH(QString, service);
        QFETCH(QString, site);
        vorntest::UrlCatcher oCatcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &oCatcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &oCatcher, "open");
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, service);
        click(m_pScreen, "createAccount");
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(oCatcher.m_oUrls.size(), 1);
        QCOMPARE(oCatcher.m_oUrls.first(), QUrl(site));
    }

    // The watch is set up before the click, because the dialog's exec() blocks the click. The
    // action runs in the dialog's loop and presses cancel, which lets the click return.
    // bool(*pDone) is true only if the action ran.
    void forgottenPasswordOpensThePlainReset()
    {
        bool bResetHidden = false;
        auto pDone = vorntest::whenShown<VornLostPassword>([&bResetHidden](VornLostPassword* a_pDialog) {
            bResetHidden = !child<QWidget>(a_pDialog, "resetExpl")->isVisible();
            QCOMPARE(child<QLabel>(a_pDialog, "title")->text(), QString("Mot de passe oublié"));
            click(a_pDialog, "cancel");
        });
        click(m_pScreen, "forgottenPassword");
        QVERIFY(bool(*pDone));
        QVERIFY(bResetHidden);
    }

    // The proxy screen replaces the sign-in screen in the window; back restores it, and the proxy
    // is then destroyed, possibly later, which is why the QPointer is polled.
    void proxyScreenComesAndGoes()
    {
        InWindow oIn(*m_pController, m_pScreen);
        VornPrinterWindow& oWindow = oIn.oWindow;
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));

        click(m_pScreen, "proxyButton");
        auto* pProxy = qobject_cast<VornPrinterProxy*>(oWindow.currentScreen);
        QVERIFY(pProxy);
        QVERIFY(!m_pScreen->isVisible());
        QPointer<VornPrinterProxy> pWatch = pProxy;

        click(pProxy, "backButton");
        QCOMPARE(oWindow.currentScreen, m_pScreen);
        QVERIFY(m_pScreen->isVisible());
        QTRY_VERIFY(pWatch.isNull());

    }

    // Keys go to the screen in view, through the focus as a user types: never
    // to a screen that was replaced, nor into a disabled field.
    void keysStayOnTheShownScreen()
    {
        InWindow oIn(*m_pController, m_pScreen);
        VornPrinterWindow& oWindow = oIn.oWindow;
        QApplication::setActiveWindow(&oWindow);
        QVERIFY(QTest::qWaitForWindowActive(&oWindow));
        QCOMPARE(QApplication::focusWidget(), username());
        // A null widget sends the keys to the focus widget, as typing does; the focus starts on
        // the e-mail field.
        QTest::keyClicks(nullptr, "me@x.fr");
        QCOMPARE(username()->text(), QString("me@x.fr"));

        click(m_pScreen, "proxyButton");
        auto* pProxy = qobject_cast<VornPrinterProxy*>(oWindow.currentScreen);
        QVERIFY(pProxy);
        QWidget* pFocus = QApplication::focusWidget();
        QVERIFY(pFocus == pProxy || pProxy->isAncestorOf(pFocus));
        // These keys must land on the proxy screen, not on the hidden e-mail field, whose text is
        // checked further down.
        QTest::keyClicks(nullptr, "typed");
        // Without a proxy the server field is disabled, and looks it: a click
        // on it gives it no keys.
        auto* pServer = child<QLineEdit>(pProxy, "serverEdit");
        QVERIFY(!pServer->isEnabled());
        QTest::mouseClick(pServer, Qt::LeftButton);
        QTest::keyClicks(nullptr, "typed");
        QVERIFY(pServer->text().isEmpty());
        QCOMPARE(username()->text(), QString("me@x.fr"));
        auto* pUser = child<QLineEdit>(pProxy, "userEdit");
        QVERIFY(!pUser->isEnabled());
        // The centre pixel of the disabled field's image must differ from white, so the field
        // looks disabled.
        const QImage oDisabled = pUser->grab().toImage();
        QVERIFY(oDisabled.pixelColor(oDisabled.width() / 2, oDisabled.height() / 2) != QColor(Qt::white));

        click(pProxy, "backButton");
        QCOMPARE(QApplication::focusWidget(), username());
        QTest::keyClicks(nullptr, "x");
        QCOMPARE(username()->text(), QString("me@x.frx"));

    }

    // A reader hears each field's name once: the hint it shows is its name,
    // and its description says more (Qt would give that hint again).
    void fieldsNamedOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("descriptions");
        QTest::newRow("French") << "" << QStringList{"E-mail", "Mot de passe"}
                                << QStringList{"L'adresse e-mail de votre compte vornPASS",
                                               "Le mot de passe de votre compte vornPASS"};
        QTest::newRow("English") << "en" << QStringList{"E-mail", "Password"}
                                 << QStringList{"The e-mail address of your vornPASS account",
                                                "The password of your vornPASS account"};
        QTest::newRow("Spanish") << "es" << QStringList{QString::fromUtf8("Correo electrónico"), QString::fromUtf8("Contraseña")}
                                 << QStringList{QString::fromUtf8("La dirección de correo electrónico de su cuenta vornPASS"),
                                                QString::fromUtf8("La contraseña de su cuenta vornPASS")};
    }

    // The scope guard removes the translator on every exit, including a failed QVERIFY. Locals are
    // destroyed in reverse order, so oScreen goes before the guard runs and before the translator
    // is destroyed.
    void fieldsNamedOnce()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, names);
        QFETCH(QStringList, descriptions);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        VornPrinterLogin oScreen(*m_pController);
        oScreen.setConnexionMode(0, false);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        QStringList lNames, lDescriptions;
        for (const char* sField : {"username", "password"}) {
            QAccessibleInterface* pField = QAccessible::queryAccessibleInterface(child<QLineEdit>(&oScreen, sField));
            lNames << pField->text(QAccessible::Name);
            lDescriptions << pField->text(QAccessible::Description);
        }
        QCOMPARE(lNames, names);
        QCOMPARE(lDescriptions, descriptions);
    }

    // The translator is removed right after construction and the screen is never shown, so the
    // English texts checked here must be set when the screen is built.
    void englishTexts()
    {
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, QStringLiteral("en")));
        VornPrinterLogin oScreen(*m_pController);
        oScreen.setConnexionMode(0, false);
        QCoreApplication::removeTranslator(&oTranslator);

        QCOMPARE(child<QPushButton>(&oScreen, "connectButton")->text(), QString("SIGN IN"));
        QCOMPARE(child<QLabel>(&oScreen, "connectLabel")->text(), QString("Sign in"));
        QCOMPARE(child<QLabel>(&oScreen, "subconnectLabel")->text(), QString("with your vornPASS account"));
        QCOMPARE(child<QLineEdit>(&oScreen, "password")->placeholderText(), QString("Password"));
    }
};

// QTEST_MAIN creates the application object that runUntilQuit and the window tests need; the moc
// include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLoginScreen)
#include "tst_loginscreen.moc"
