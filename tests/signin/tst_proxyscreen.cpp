/*
 * Drives the proxy settings screen with clicks, typing and keys. It checks which proxy keys the
 * screen writes to local settings, which fields each mode enables, what a screen reader hears, and
 * when the screen asks before it is left. Before each test, init clears the settings, makes a new
 * controller and opens a screen; cleanup destroys the screen before the controller it was built
 * on, then clears again. Results are read back through storedKeys, and reopening with open()
 * checks that a new screen loads the same values into its fields. One test sends a real request
 * through a local recording proxy to show that saved settings serve the next call.
 */
#include "core/vornsettingsfile.h"
#include "core/vornprinterconfiguration.h"
#include "signin/dialogdriver.h"
#include "signin/vornprinterproxy.h"
#include "webservice/kswebserviceutilities.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"

#include "common/accessibleevents.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace kestrane;
using vorntest::child;
using vorntest::click;
using Conf = VornPrinterConfiguration;
using KeyValues = QMap<QString, QString>;

namespace {

// Every key that storedKeys looks at; the exact-map comparisons below cover only these keys, so a
// key written outside this list goes unseen.
const QStringList PROXY_KEYS = {
    "ProxyConf",      "HttpProxyOn",     "HttpProxyHost",      "HttpProxyPort",    "HttpProxyLogin",
    "HttpProxyPwd",   "SocksProxyOn",    "SocksProxyHost",     "SocksProxyPort",   "SocksProxyLogin",
    "SocksProxyPwd",  "ScriptProxyOn",   "ScriptProxyAddress", "ScriptProxyLogin", "ScriptProxyPwd",
    "AutoProxyLogin", "AutoProxyPwd",    "ServerURL"};

// What the local settings hold, read through a store of its own: key to the
// deciphered text, or absent.
QMap<QString, QString> storedKeys()
{
    // A separate store rather than the controller's configuration, so a value counts only once it
    // can be read from the local settings.
    Conf oStore;
    QMap<QString, QString> oValues;
    for (const QString& sKey : PROXY_KEYS) {
        // hasValue tells an absent key from one stored empty: expected maps with
        // ScriptProxyAddress "" need the empty value to be present, while a missing key stays out
        // of the map.
        if (oStore.hasValue(sKey, Conf::Local))
            oValues.insert(sKey, oStore.valueS(sKey, QString(), Conf::Local));
    }
    return oValues;
}

// Replaces a line edit's text as a user would: select all, Delete, then key in the new text, so
// the edit reacts as to real typing. An empty a_sText leaves the field empty.
void type(QWidget* a_pRoot, const char* a_sField, const QString& a_sText)
{
    auto* pEdit = child<QLineEdit>(a_pRoot, a_sField);
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QTest::keyClicks(pEdit, a_sText);
}

// A proxy that only notes the first line of what reaches it, then hangs up.
class RecordingProxy : public QTcpServer
{
public:
    // The first request line of each connection, in arrival order; settingsServeTheNextRequest
    // checks each one and counts them before and after the proxy is dropped.
    QStringList m_oFirstLines;

    RecordingProxy()
    {
        // Each accepted connection gets its own readyRead handler, and the server keeps listening,
        // so a retry by the network layer adds another line.
        connect(this, &QTcpServer::newConnection, this, [this]() {
            QTcpSocket* pSocket = nextPendingConnection();
            connect(pSocket, &QTcpSocket::readyRead, pSocket, [this, pSocket]() {
                // Waits for a whole line: readyRead can fire on part of one, and returning keeps
                // the bytes buffered until the next signal.
                if (!pSocket->canReadLine())
                    return;
                m_oFirstLines << QString::fromLatin1(pSocket->readLine()).trimmed();
                // Hangs up without any reply, so a request sent through this proxy never gets the
                // service's answer.
                pSocket->disconnectFromHost();
                // deleteLater rather than delete, because the socket is still inside its own
                // readyRead emission.
                pSocket->deleteLater();
            });
        });
    }
};

// Makes a synchronous request to the service's /publickey address, built from the given
// configuration, so the proxy settings saved in it are the ones used. It puts the answer text in
// a_sAnswer and returns callSync's result code.
int fetchPublicKey(VornPrinterConfiguration& a_oConfiguration, QString& a_sAnswer)
{
    KSWebServiceUtilities oRequest(KSWebServiceUtilities::serviceUrl(a_oConfiguration, QStringLiteral("/publickey")),
                                   a_oConfiguration);
    const int nResult = oRequest.callSync();
    a_sAnswer = oRequest.getAnswer();
    return nResult;
}

} // namespace

class TestProxyScreen : public QObject
{
    Q_OBJECT

    vorntest::TestController* m_pController = nullptr;
    // Owned screen, replaced in open() and openAlone() and destroyed in cleanup; reset builds the
    // new screen before it deletes the old one.
    std::unique_ptr<VornPrinterProxy> m_pScreen;

    // Builds a screen on the controller's account configuration, so a reopen loads whatever the
    // previous screen saved. It waits until the window is exposed so that later clicks land on
    // shown widgets.
    void open()
    {
        m_pScreen.reset(new VornPrinterProxy(m_pController, m_pController->account().oConfiguration));
        m_pScreen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pScreen.get()));
    }
    QWidget* screen() { return m_pScreen.get(); }
    // The screen alone, its signal watched instead of a controller's, with
    // the keyboard.
    void openAlone()
    {
        // With a null controller the screen stands alone, so tests watch closeProxyScreenSig with
        // a QSignalSpy.
        m_pScreen.reset(new VornPrinterProxy(nullptr, m_pController->account().oConfiguration));
        m_pScreen->show();
        // Made active and waited on because tests that press keys need keyboard focus in this
        // window, and being exposed does not give that.
        QApplication::setActiveWindow(screen());
        QVERIFY(QTest::qWaitForWindowActive(screen()));
    }
    QLabel* updateLabel() { return child<QLabel>(screen(), "updateLabel"); }
    QComboBox* proxyType() { return child<QComboBox>(screen(), "proxyType"); }
    bool enabled(const char* a_sName) { return child<QWidget>(screen(), a_sName)->isEnabled(); }
    void chooseType(int a_nIndex)
    {
        // Through the keyboard, as a user without the mouse would.
        proxyType()->setFocus();
        // With two entries, Up aims at index 0 and Down at index 1; the compare fails if the key
        // did not reach that entry.
        QTest::keyClick(proxyType(), a_nIndex == 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(proxyType()->currentIndex(), a_nIndex);
    }

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    // Each test starts on empty settings and a new controller with a screen already open. Tests
    // that need stored values set them first and call open() again, so that a new screen loads
    // them.
    void init()
    {
        vorntest::clearSettings();
        m_pController = new vorntest::TestController;
        open();
    }

    void cleanup()
    {
        // The screen goes first: it was built on the controller and its account configuration, so
        // it must not outlive them.
        m_pScreen.reset();
        delete m_pController;
        // Cleared again so that nothing saved by this test reaches the next one.
        vorntest::clearSettings();
    }

    // On a fresh screen, walks through the mode radios and checks which detail fields each mode
    // enables.
    void enableRules()
    {
        // Nothing stored: no mode, every detail off.
        QVERIFY(!updateLabel()->isVisible());
        for (const char* sName : {"proxyType", "serverEdit", "portEdit", "needAuth", "userEdit", "passwordEdit",
                                  "scriptAddress", "browsePAC"})
            QVERIFY2(!enabled(sName), sName);
        // Two types, HTTP at 0 and SOCKS at 1 as the stored keys in manualSocksReloads show, with
        // none chosen while nothing is stored.
        QCOMPARE(proxyType()->count(), 2);
        QCOMPARE(proxyType()->currentIndex(), -1);

        // Script mode enables its address, its browse button and the credentials box, but not the
        // manual server, and not the user field until the box is ticked.
        click(screen(), "scriptProxy");
        QVERIFY(enabled("scriptAddress") && enabled("browsePAC") && enabled("needAuth"));
        QVERIFY(!enabled("serverEdit") && !enabled("userEdit"));

        click(screen(), "needAuth");
        QVERIFY(enabled("userEdit") && enabled("passwordEdit"));

        // Manual with no type chosen selects HTTP at once.
        click(screen(), "manualProxy");
        QCOMPARE(proxyType()->currentIndex(), 0);
        QVERIFY(enabled("proxyType") && enabled("serverEdit") && enabled("portEdit"));
        QVERIFY(!enabled("scriptAddress") && !enabled("browsePAC"));
        QVERIFY(enabled("userEdit"));

        // No proxy disables the credential fields, while the service address and its label stay
        // usable.
        click(screen(), "noProxy");
        QVERIFY(!enabled("needAuth") && !enabled("userEdit") && !enabled("passwordEdit"));
        QVERIFY(enabled("label") && enabled("vornfilesServer"));
    }

    void manualHttpWithCredentials()
    {
        // Left-overs of other modes must go.
        Conf::setValue(Conf::KEY_PROXY_SOCKS_LOGIN, QStringLiteral("old"));
        // Keys left from other modes, which saving the manual mode must remove.
        Conf::setValue(Conf::KEY_PROXY_AUTO_LOGIN, QStringLiteral("old"));
        Conf::setValue(Conf::KEY_PROXY_SCRIPT_PWD, QStringLiteral("old"));
        // Not a left-over: the script address comes back unchanged in the stored map below, even
        // though manual mode is saved.
        Conf::setValue(Conf::KEY_PROXY_SCRIPT_ADDR, QStringLiteral("/kept.pac"));
        open();

        click(screen(), "manualProxy");
        type(screen(), "serverEdit", "proxy.example.com");
        type(screen(), "portEdit", "3128");
        click(screen(), "needAuth");
        type(screen(), "userEdit", "alice");
        type(screen(), "passwordEdit", "pa ss");
        click(screen(), "updateButton");
        QVERIFY(updateLabel()->isVisible());

        // An exact map: the SOCKS, automatic and script credentials set above are gone,
        // ScriptProxyOn is absent, and ProxyConf 2 marks the manual mode.
        const QMap<QString, QString> oExpected = {
            {"ProxyConf", "2"},          {"HttpProxyOn", "true"},        {"SocksProxyOn", "false"},
            {"HttpProxyHost", "proxy.example.com"}, {"HttpProxyPort", "3128"}, {"HttpProxyLogin", "alice"},
            {"HttpProxyPwd", "pa ss"},   {"ScriptProxyAddress", "/kept.pac"}};
        QCOMPARE(storedKeys(), oExpected);
        // Enciphered on disk, like every value but the service address.
        QVERIFY(VornSettings().value("HttpProxyPwd").toString() != QLatin1String("pa ss"));
    }

    // "Requires a password" with no user name: refused with a message, and
    // nothing is stored until the name is given.
    void passwordWithoutUserRefused_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("user");
        QTest::newRow("manual, empty") << "manualProxy" << "";
        // Blanks count as no user name: the refusal comes even though the field is not empty.
        QTest::newRow("manual, blanks") << "manualProxy" << "   ";
        QTest::newRow("automatic") << "autoProxy" << "";
        QTest::newRow("script") << "scriptProxy" << "";
    }

    void passwordWithoutUserRefused()
    {
        QFETCH(QString, mode);
        QFETCH(QString, user);
        click(screen(), qPrintable(mode));
        // Manual mode also gets a server and port here, so the user name is the only thing
        // missing.
        if (mode == "manualProxy") {
            type(screen(), "serverEdit", "proxy.example.com");
            type(screen(), "portEdit", "3128");
        }
        click(screen(), "needAuth");
        type(screen(), "userEdit", user);
        type(screen(), "passwordEdit", "secret");
        QString sRefusal;
        // Registered before the click that shows the box; the handler keeps the message text and
        // presses OK.
        auto pShown = vorntest::whenShown<KSMessageBox>([&sRefusal](KSMessageBox* a_pBox) {
            sRefusal = child<QLabel>(a_pBox, "message")->text();
            click(a_pBox, "okBtn");
        });
        click(screen(), "updateButton");
        QVERIFY(bool(*pShown));
        QVERIFY(sRefusal.contains("nom d'utilisateur"));
        QVERIFY(!updateLabel()->isVisible());
        // A refused save writes nothing, not even the mode.
        QVERIFY(storedKeys().isEmpty());

        // Same screen with a name added: the second save succeeds, which also shows the refusal
        // kept the typed fields.
        type(screen(), "userEdit", "alice");
        click(screen(), "updateButton");
        QVERIFY(updateLabel()->isVisible());
        QVERIFY(!storedKeys().isEmpty());
    }

    void manualSocksReloads()
    {
        click(screen(), "manualProxy");
        chooseType(1);
        type(screen(), "serverEdit", "socks.example.com");
        // Not a number: stored as port 0, and reloaded as 0 below.
        type(screen(), "portEdit", "not a port");
        click(screen(), "needAuth");
        type(screen(), "userEdit", "bob");
        type(screen(), "passwordEdit", "secret");
        click(screen(), "updateButton");

        // ProxyConf 2 with SocksProxyOn true: manual mode with type index 1 is stored as SOCKS,
        // with HTTP off.
        const QMap<QString, QString> oExpected = {
            {"ProxyConf", "2"}, {"HttpProxyOn", "false"}, {"SocksProxyOn", "true"},
            {"SocksProxyHost", "socks.example.com"}, {"SocksProxyPort", "0"}, {"SocksProxyLogin", "bob"},
            {"SocksProxyPwd", "secret"}};
        QCOMPARE(storedKeys(), oExpected);

        // A new screen reads every field back from the stored keys, the password included.
        open();
        QVERIFY(child<QRadioButton>(screen(), "manualProxy")->isChecked());
        QCOMPARE(proxyType()->currentIndex(), 1);
        QCOMPARE(child<QLineEdit>(screen(), "serverEdit")->text(), QString("socks.example.com"));
        QCOMPARE(child<QLineEdit>(screen(), "portEdit")->text(), QString("0"));
        QVERIFY(child<QCheckBox>(screen(), "needAuth")->isChecked());
        QCOMPARE(child<QLineEdit>(screen(), "userEdit")->text(), QString("bob"));
        QCOMPARE(child<QLineEdit>(screen(), "passwordEdit")->text(), QString("secret"));
    }

    void otherModes_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("scriptText");
        QTest::addColumn<KeyValues>("expected");

        // Even automatic mode writes the script switch off and an empty script address;
        // AutoProxyLogin and AutoProxyPwd appear only when credentials are given.
        QTest::newRow("automatic without credentials")
            << "autoProxy" << false << ""
            << QMap<QString, QString>{{"ProxyConf", "1"}, {"HttpProxyOn", "false"}, {"SocksProxyOn", "false"},
                                      {"ScriptProxyOn", "false"}, {"ScriptProxyAddress", ""}};
        QTest::newRow("automatic with credentials")
            << "autoProxy" << true << ""
            << QMap<QString, QString>{{"ProxyConf", "1"},         {"HttpProxyOn", "false"},
                                      {"SocksProxyOn", "false"},  {"ScriptProxyOn", "false"},
                                      {"ScriptProxyAddress", ""}, {"AutoProxyLogin", "carol"},
                                      {"AutoProxyPwd", "pw"}};
        // Script mode stores ProxyConf 3 with its address and its own login keys, and both manual
        // switches are off.
        QTest::newRow("script with credentials")
            << "scriptProxy" << true << "https://example.com/proxy.pac"
            << QMap<QString, QString>{{"ProxyConf", "3"},
                                      {"HttpProxyOn", "false"},
                                      {"SocksProxyOn", "false"},
                                      {"ScriptProxyOn", "true"},
                                      {"ScriptProxyAddress", "https://example.com/proxy.pac"},
                                      {"ScriptProxyLogin", "carol"},
                                      {"ScriptProxyPwd", "pw"}};
        // A script address typed before switching to no proxy is still saved, though ScriptProxyOn
        // is false.
        QTest::newRow("no proxy keeps the script address")
            << "noProxy" << false << "/etc/proxy.pac"
            << QMap<QString, QString>{{"ProxyConf", "0"}, {"HttpProxyOn", "false"}, {"SocksProxyOn", "false"},
                                      {"ScriptProxyOn", "false"}, {"ScriptProxyAddress", "/etc/proxy.pac"}};
    }

    void otherModes()
    {
        QFETCH(QString, radio);
        QFETCH(bool, auth);
        QFETCH(QString, scriptText);
        QFETCH(KeyValues, expected);

        // A manual proxy saved before must leave no trace.
        Conf::setValue(Conf::KEY_PROXY_HTTP_ON, true);
        Conf::setValue(Conf::KEY_PROXY_HTTP_HOST, QStringLiteral("old"));
        Conf::setValue(Conf::KEY_PROXY_HTTP_LOGIN, QStringLiteral("old"));
        Conf::setValue(Conf::KEY_PROXY_SOCKS_PWD, QStringLiteral("old"));
        open();
        // A script address is typed in script mode, where the field is enabled, before the row's
        // own mode is chosen.
        if (!scriptText.isEmpty()) {
            click(screen(), "scriptProxy");
            type(screen(), "scriptAddress", scriptText);
        }
        click(screen(), radio.toLatin1().constData());
        // The stored HTTP login has ticked the box on opening.
        QVERIFY(child<QCheckBox>(screen(), "needAuth")->isChecked());
        // Unticks the box that the stored HTTP login ticked. noProxy is skipped because its
        // credential fields are disabled, as enableRules shows.
        if (!auth && radio != QLatin1String("noProxy"))
            click(screen(), "needAuth");
        if (auth) {
            type(screen(), "userEdit", "carol");
            type(screen(), "passwordEdit", "pw");
        }
        click(screen(), "updateButton");
        // Keys and values are compared as two lists, both in QMap's key order, so a failure shows
        // which side differs.
        QCOMPARE(QStringList(storedKeys().keys()), QStringList(expected.keys()));
        QCOMPARE(QStringList(storedKeys().values()), QStringList(expected.values()));

        // Reopened, the screen shows what was saved.
        open();
        QVERIFY(child<QRadioButton>(screen(), radio.toLatin1().constData())->isChecked());
        // needAuth is checked only outside noProxy, whose stored keys hold no credentials.
        if (radio != QLatin1String("noProxy"))
            QCOMPARE(child<QCheckBox>(screen(), "needAuth")->isChecked(), auth);
        if (auth)
            QCOMPARE(child<QLineEdit>(screen(), "userEdit")->text(), QString("carol"));
    }

    // The modes are one choice: Tab, forwards or backwards, enters the group
    // on the mode in force and leaves it at once, as Qt's own groups of
    // radio buttons do once the focus has been in them; the arrows move
    // the choice. A reader hears the mode in force as the group is entered.
    void tabEntersTheModesOnTheChosenOne_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("radio");
        // The mode numbers are the stored ProxyConf values 0 to 3, each paired with its radio
        // button.
        QTest::newRow("no proxy") << 0 << "noProxy";
        QTest::newRow("automatic") << 1 << "autoProxy";
        QTest::newRow("manual") << 2 << "manualProxy";
        QTest::newRow("script") << 3 << "scriptProxy";
    }

    void tabEntersTheModesOnTheChosenOne()
    {
        QFETCH(int, mode);
        QFETCH(QString, radio);
        Conf::setValue(Conf::KEY_PROXY_CONF, mode);
        open();
        // Activated so that Tab and Backtab move focus within this window.
        QApplication::setActiveWindow(screen());
        QVERIFY(QTest::qWaitForWindowActive(screen()));
        auto* pChosen = child<QRadioButton>(screen(), qPrintable(radio));
        QVERIFY(pChosen->isChecked());
        // Created before the keys, so it records the focus events of both rounds.
        vorntest::AccessibleEvents oEvents;
        for (const Qt::Key eKey : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // Round the screen: the first mode reached, and how many.
            QWidget* pStart = QApplication::focusWidget();
            QVERIFY(pStart);
            QStringList lModes;
            // 40 presses bound each round, so a focus loop that never returns to the start fails
            // the compare below instead of hanging.
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), eKey,
                                eKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                // Only radio buttons are noted: a round should yield exactly one, the mode in
                // force.
                if (qobject_cast<QRadioButton*>(QApplication::focusWidget()))
                    lModes << QApplication::focusWidget()->objectName();
                if (QApplication::focusWidget() == pStart)
                    break;
            }
            QCOMPARE(QApplication::focusWidget(), pStart);
            QCOMPARE(lModes, QStringList{radio});
        }
        QStringList lHeard;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus && oEvent.role == QAccessible::RadioButton)
                lHeard << oEvent.objectName + (oEvent.state.checked ? " checked" : "");
        // Two entries, one per direction, each hearing the mode in force as checked.
        QCOMPARE(lHeard, (QStringList{radio + " checked", radio + " checked"}));
        // An arrow chooses the next mode, which the focus follows.
        pChosen->setFocus(Qt::TabFocusReason);
        // Up from manual and Down from the others; either way, the check is only that a different
        // mode took both focus and the choice.
        QTest::keyClick(pChosen, mode == 2 ? Qt::Key_Up : Qt::Key_Down);
        auto* pNext = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        QVERIFY(pNext && pNext != pChosen);
        QVERIFY(pNext->isChecked() && !pChosen->isChecked());
    }

    // The saved label hides as soon as a proxy field differs from what was saved, and shows again
    // after the next save.
    void updateLabelFollowsChanges()
    {
        click(screen(), "updateButton");
        QVERIFY(updateLabel()->isVisible());
        // The service address is no proxy field.
        type(screen(), "vornfilesServer", "https://x.example.com");
        QVERIFY(updateLabel()->isVisible());
        click(screen(), "autoProxy");
        QVERIFY(!updateLabel()->isVisible());
        click(screen(), "updateButton");
        QVERIFY(updateLabel()->isVisible());
        // Ticking the credentials box is a change, so the label hides. The next save has a user
        // name, as a ticked box without one is refused.
        click(screen(), "needAuth");
        QVERIFY(!updateLabel()->isVisible());
        type(screen(), "userEdit", "u");
        click(screen(), "updateButton");
        QVERIFY(updateLabel()->isVisible());
        // Typing replaces the saved "u" with "v", and the unsaved edit hides the label.
        type(screen(), "userEdit", "v");
        QVERIFY(!updateLabel()->isVisible());
    }

    void serviceAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored"); // empty: no key

        // Surrounding blanks are trimmed before the address is checked and stored.
        QTest::newRow("https, trimmed") << "  https://vornfiles.example.com/  " << true
                                        << "https://vornfiles.example.com/";
        // Blanks only: accepted, and stored as no key at all.
        QTest::newRow("blanks only") << "   " << true << "";
        // Plain http is accepted only for loopback hosts, given by IPv4 or IPv6 address or by the
        // localhost name.
        QTest::newRow("http loopback address") << "http://127.0.0.1:8480" << true << "http://127.0.0.1:8480";
        QTest::newRow("http localhost") << "http://localhost:8480" << true << "http://localhost:8480";
        QTest::newRow("http IPv6 loopback") << "http://[::1]:8480" << true << "http://[::1]:8480";
        QTest::newRow("http elsewhere") << "http://vornfiles.example.com" << false << "";
        // It starts like a loopback address but names another host, so it counts as elsewhere.
        QTest::newRow("http look-alike") << "http://127.0.0.1.example.com" << false << "";
        QTest::newRow("other scheme") << "ftp://vornfiles.example.com" << false << "";
        QTest::newRow("no scheme") << "vornfiles.example.com" << false << "";
        // A user and password inside the address are refused, even with https.
        QTest::newRow("credentials") << "https://user:pw@vornfiles.example.com" << false << "";
    }

    void serviceAddress()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);

        // Automatic mode without credentials saves without refusal (see otherModes), so only the
        // address decides the outcome here.
        click(screen(), "autoProxy");
        type(screen(), "vornfilesServer", typed);
        QString sRefusal;
        auto pShown = vorntest::whenShown<KSMessageBox>([&sRefusal](KSMessageBox* a_pBox) {
            sRefusal = child<QLabel>(a_pBox, "message")->text();
            click(a_pBox, "okBtn");
        });
        click(screen(), "updateButton");

        // A box appears exactly when the address is refused, and the saved label exactly when it
        // is accepted.
        QCOMPARE(bool(*pShown), !accepted);
        QCOMPARE(updateLabel()->isVisible(), accepted);
        if (accepted) {
            QCOMPARE(storedKeys().value("ServerURL"), stored);
            // An accepted blank address must leave no key, not an empty stored value.
            QCOMPARE(storedKeys().contains("ServerURL"), !stored.isEmpty());
            QCOMPARE(storedKeys().value("ProxyConf"), QString("1"));
            // The service address alone is kept in plain text.
            if (!stored.isEmpty())
                QCOMPARE(VornSettings().value("ServerURL").toString(), stored);
        } else {
            QVERIFY(sRefusal.contains("https://"));
            // Nothing at all is stored: the user corrects the address.
            QVERIFY(storedKeys().isEmpty());
            // The field keeps the typed text, blanks included, so the user can correct it.
            QCOMPARE(child<QLineEdit>(screen(), "vornfilesServer")->text(), typed);
        }
    }

    // A stored address fills the field, and the built-in address shows as its placeholder.
    // Emptying the field and saving removes the key instead of storing an empty value.
    void serviceAddressRemovedWhenEmptied()
    {
        Conf::setValue(Conf::KEY_BASE_URL, QStringLiteral("https://old.example.com"));
        open();
        auto* pServer = child<QLineEdit>(screen(), "vornfilesServer");
        QCOMPARE(pServer->text(), QString("https://old.example.com"));
        QCOMPARE(pServer->placeholderText(), Conf::API_BASE_URL);
        type(screen(), "vornfilesServer", "");
        click(screen(), "updateButton");
        QVERIFY(!storedKeys().contains("ServerURL"));
    }

    // Saved settings serve the next request made with the account's configuration: first through
    // the recording proxy, then straight to the local service once no proxy is set.
    void settingsServeTheNextRequest()
    {
        vorntest::LocalService oService;
        QVERIFY(oService.start());
        RecordingProxy oProxy;
        // Loopback on a free port, which is then typed into the screen.
        QVERIFY(oProxy.listen(QHostAddress::LocalHost));

        // A manual HTTP proxy and the local service as the address.
        click(screen(), "manualProxy");
        type(screen(), "serverEdit", "127.0.0.1");
        type(screen(), "portEdit", QString::number(oProxy.serverPort()));
        type(screen(), "vornfilesServer", oService.baseUrl());
        click(screen(), "updateButton");

        QString sAnswer;
        // Through the hanging-up proxy the call must not give result 2, the result that comes with
        // the service's answer further down.
        QVERIFY(fetchPublicKey(m_pController->account().oConfiguration, sAnswer) != 2);
        // The network layer may try again after the hang-up: every try went
        // through the proxy.
        QVERIFY(!oProxy.m_oFirstLines.isEmpty());
        // Each try carries the absolute address in its request line, with /v1 placed before
        // /publickey in the service address.
        for (const QString& sLine : oProxy.m_oFirstLines)
            QCOMPARE(sLine, QString("GET %1/v1/publickey HTTP/1.1").arg(oService.baseUrl()));
        // Kept so the request made without a proxy can be shown to add no connection here.
        const int nTries = oProxy.m_oFirstLines.size();

        // Reopened, the screen shows them; without a proxy the same request
        // reaches the service itself.
        open();
        QVERIFY(child<QRadioButton>(screen(), "manualProxy")->isChecked());
        QCOMPARE(child<QLineEdit>(screen(), "portEdit")->text(), QString::number(oProxy.serverPort()));
        QCOMPARE(child<QLineEdit>(screen(), "vornfilesServer")->text(), oService.baseUrl());
        click(screen(), "noProxy");
        click(screen(), "updateButton");
        // With no proxy the same call returns 2 and the answer holds the "publickey" field.
        QCOMPARE(fetchPublicKey(m_pController->account().oConfiguration, sAnswer), 2);
        QVERIFY(sAnswer.contains(QLatin1String("\"publickey\"")));
        // The proxy saw no new connection, so this request went around it.
        QCOMPARE(oProxy.m_oFirstLines.size(), nTries);
    }

    // The type list is written in the size of the fields' text, not in a
    // small default font.
    void typeListInTheFieldsFont()
    {
        // Reopened even though init already opened a screen.
        open();
        auto* pType = child<QComboBox>(m_pScreen.get(), "proxyType");
        auto* pServer = child<QLineEdit>(m_pScreen.get(), "serverEdit");
        // Polishing applies the style before the font is read; before that the edit may still
        // report a default font.
        pServer->ensurePolished();
        QCOMPARE(pType->view()->font().pixelSize(), pServer->font().pixelSize());
        QCOMPARE(pType->view()->font().family(), QString("Open Sans"));
        // What the list draws: each entry in that font.
        for (int i = 0; i < pType->count(); ++i) {
            // Each entry's font comes from its FontRole data, and the delegate's height for it
            // must fit a line of the edit's font.
            QStyleOptionViewItem oOption;
            oOption.initFrom(pType->view());
            const QModelIndex oIndex = pType->model()->index(i, 0);
            const QFont oEntryFont = oIndex.data(Qt::FontRole).value<QFont>();
            QCOMPARE(oEntryFont.pixelSize(), pServer->font().pixelSize());
            QVERIFY(pType->itemDelegate()->sizeHint(oOption, oIndex).height()
                    >= QFontMetrics(pServer->font()).height());
        }
    }

    // Without anything changed, POURSUIVRE leaves at once.
    void backButtonLeaves()
    {
        openAlone();
        QSignalSpy oSpy(m_pScreen.get(), &VornPrinterProxy::closeProxyScreenSig);
        // Armed before the click; the flag behind pNone is set only if a yes/no question appears.
        auto pNone = vorntest::refuseWhenShown<KSMessageBoxYN>(60000);
        click(screen(), "backButton");
        QVERIFY(!*pNone);
        // Exactly one leave signal, and nothing stored, since nothing was changed or saved.
        QCOMPARE(oSpy.count(), 1);
        QVERIFY(storedKeys().isEmpty());
    }

    // A proxy typed and not saved is not dropped without a word: POURSUIVRE,
    // Return on it and Escape ask first. The safe answer, Return's, keeps
    // the screen with what was typed; "Quitter sans enregistrer" leaves with
    // nothing stored. Once saved, the screen is left without a question.
    void leavingWithATypedProxyAsks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("drop");
        // Six rows: each way of leaving, once answered to keep and once answered to drop.
        for (const char* sWay : {"click", "Return", "Escape"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, kept").arg(sWay))) << sWay << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, dropped").arg(sWay))) << sWay << true;
        }
    }

    void leavingWithATypedProxyAsks()
    {
        QFETCH(QString, way);
        QFETCH(bool, drop);
        openAlone();
        QSignalSpy oLeft(m_pScreen.get(), &VornPrinterProxy::closeProxyScreenSig);
        // Leaves by the row's way: Return is pressed with focus on the back button, and Escape
        // from inside the user field.
        const auto leave = [this, &way] {
            if (way == "click") {
                click(screen(), "backButton");
                return;
            }
            QWidget* pFrom = way == "Return" ? child<QWidget>(screen(), "backButton")
                                             : child<QWidget>(screen(), "userEdit");
            // The keyboard is the screen's again once a question has gone.
            QTRY_VERIFY(QApplication::activeWindow() == screen());
            pFrom->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), way == "Return" ? Qt::Key_Return : Qt::Key_Escape);
        };
        // An unsaved manual proxy: mode, server, port and user are typed, nothing saved.
        click(screen(), "manualProxy");
        type(screen(), "serverEdit", "proxy.example.com");
        type(screen(), "portEdit", "3128");
        click(screen(), "needAuth");
        type(screen(), "userEdit", "alice");

        QString sAsked;
        // Drop answers with the yes button, leaving without saving; keep presses Return on the
        // box's focused button, the default answer.
        auto pAsked = vorntest::whenShown<KSMessageBoxYN>([&sAsked, drop](KSMessageBoxYN* a_pBox) {
            sAsked = child<QLabel>(a_pBox, "message")->text();
            if (drop)
                click(a_pBox, "yesBtn");
            else
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
        });
        leave();
        QVERIFY(bool(*pAsked));
        QVERIFY2(sAsked.contains("ne sont pas enregistrées"), qPrintable(sAsked));
        // The screen signals leaving only when the typed proxy is dropped, and neither answer
        // stores anything.
        QCOMPARE(oLeft.count(), drop ? 1 : 0);
        QVERIFY(storedKeys().isEmpty());
        if (drop)
            return;
        // Kept: every typed field is still in place.
        QVERIFY(child<QRadioButton>(screen(), "manualProxy")->isChecked());
        QCOMPARE(child<QLineEdit>(screen(), "serverEdit")->text(), QString("proxy.example.com"));
        QCOMPARE(child<QLineEdit>(screen(), "portEdit")->text(), QString("3128"));
        QCOMPARE(child<QLineEdit>(screen(), "userEdit")->text(), QString("alice"));

        // After a save the same way of leaving asks nothing and signals once.
        click(screen(), "updateButton");
        QCOMPARE(storedKeys().value("HttpProxyHost"), QString("proxy.example.com"));
        auto pNone = vorntest::refuseWhenShown<KSMessageBoxYN>(60000);
        leave();
        QVERIFY(!*pNone);
        QCOMPARE(oLeft.count(), 1);
    }

    // Saving is said to a reader, once, as the other confirmations are; the
    // label shows the same words.
    void savingIsSaid_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("said");
        // An empty language code runs the untranslated program, whose text is French.
        QTest::newRow("French") << "" << "Mise à jour effectuée";
        QTest::newRow("English") << "en" << "Settings updated";
        QTest::newRow("Spanish") << "es" << "Configuración actualizada";
    }

    void savingIsSaid()
    {
        QFETCH(QString, language);
        QFETCH(QString, said);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        openAlone();
        // Created after opening, so that only the save's announcement is counted.
        vorntest::AccessibleEvents oEvents;
        click(screen(), "autoProxy");
        auto* pUpdate = child<QPushButton>(screen(), "updateButton");
        pUpdate->setFocus(Qt::TabFocusReason);
        // Return on the focused update button saves as a click would.
        QTest::keyClick(pUpdate, Qt::Key_Return);
        QCOMPARE(storedKeys().value("ProxyConf"), QString("1"));
        QCOMPARE(updateLabel()->text(), said);
        QVERIFY(updateLabel()->isVisible());
        // QTRY because the announcement can arrive after the key press returns; it must be heard
        // once and match the label.
        QTRY_COMPARE(oEvents.announcementsHeard(), QStringList{said});
        // Focus stays on the update button after saving.
        QCOMPARE(QApplication::focusWidget(), pUpdate);
    }

    // The type box is named by the type it shows. A reader that read it
    // empty (named by its caption) hears the type the manual mode puts in
    // it, in each language.
    void typeBoxTellsTheTypeShown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "";
        QTest::newRow("English") << "en";
        QTest::newRow("Spanish") << "es";
    }

    void typeBoxTellsTheTypeShown()
    {
        QFETCH(QString, language);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        // Removes the translation when the test ends, even on a failed check, so it does not carry
        // into the next row or test.
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        openAlone();
        QCOMPARE(proxyType()->currentIndex(), -1);
        vorntest::AccessibleEvents oEvents;
        // The whole screen is read once while the type box is still empty, as a reader would
        // before the mode changes; staleReads at the end must list nothing.
        oEvents.readAll(screen());
        // The manual mode from the keys: the arrows go round to it.
        auto* pFirst = child<QRadioButton>(screen(), "noProxy");
        pFirst->setFocus(Qt::TabFocusReason);
        // Up from the first mode wraps round to manual, which selects the first type.
        QTest::keyClick(pFirst, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("manualProxy"));
        QCOMPARE(proxyType()->currentIndex(), 0);
        // Tab at most 20 times until the type box has focus.
        for (int i = 0; i < 20 && QApplication::focusWidget() != proxyType(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(proxyType()));
        const QList<vorntest::AccessibleEvent> lFocus = oEvents.of(proxyType(), QAccessible::Focus);
        // A single focus event for the box, named with the type it now shows.
        QCOMPARE(lFocus.size(), 1);
        QCOMPARE(lFocus.first().name, proxyType()->currentText());
        QCOMPARE(oEvents.staleReads(), QStringList());
    }

    // The four modes are one group: every arrow goes through all of them in
    // the screen's order, round the ends, choosing each before the focus
    // reaches it, and a reader hears each one's place among them.
    void arrowsGoThroughEveryMode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("reached");
        // Modes reached from noProxy: Down and Right follow the screen's order and wrap from
        // manual back to noProxy, while Up and Left run it backwards.
        const QStringList lForwards{"scriptProxy", "autoProxy", "manualProxy", "noProxy"};
        const QStringList lBackwards{"manualProxy", "autoProxy", "scriptProxy", "noProxy"};
        QTest::newRow("Down") << int(Qt::Key_Down) << lForwards;
        QTest::newRow("Right") << int(Qt::Key_Right) << lForwards;
        QTest::newRow("Up") << int(Qt::Key_Up) << lBackwards;
        QTest::newRow("Left") << int(Qt::Key_Left) << lBackwards;
    }

    void arrowsGoThroughEveryMode()
    {
        QFETCH(int, key);
        QFETCH(QStringList, reached);
        openAlone();
        // The screen's order, from which each radio's reported position is counted.
        const QStringList lOrder{"noProxy", "scriptProxy", "autoProxy", "manualProxy"};
        auto* pFirst = child<QRadioButton>(screen(), "noProxy");
        QVERIFY(pFirst->isChecked());
        pFirst->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        QStringList lGot;
        for (int i = 0; i < reached.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            auto* pMode = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            QVERIFY(pMode);
            // A mode is already chosen when focus reaches it, not after a further key.
            QVERIFY2(pMode->isChecked(), qPrintable(pMode->objectName()));
            lGot << pMode->objectName();
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pMode);
            QCOMPARE(pObject->role(), QAccessible::RadioButton);
            // The position is the 1-based index in lOrder: autoProxy, third in the order, must
            // describe itself as "3 sur 4".
            QCOMPARE(pObject->text(QAccessible::Description),
                     QStringLiteral("%1 sur 4").arg(lOrder.indexOf(pMode->objectName()) + 1));
        }
        QCOMPARE(lGot, reached);
        // Each is heard chosen as the focus reaches it.
        QStringList lHeard;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus)
                lHeard << oEvent.objectName + (oEvent.state.checked ? "" : " (not chosen)");
        QCOMPARE(lHeard, reached);
        // The manual proxy's fields follow the mode the arrows chose.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("manualProxy"));
        QVERIFY(enabled("serverEdit"));
    }
};

// Runs the test class inside a full QApplication, which the windows, focus and accessibility
// checks need.
QTEST_MAIN(TestProxyScreen)
#include "tst_proxyscreen.moc"
