// Each wizard screen from the keyboard alone, in the main window as the
// program shows it: where the focus starts, where Tab takes it, and which
// button Return, Enter, Space and Escape press. Then a whole print job, with
// a recipient without an account, finished from the keyboard against the
// local service.
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "options/vornprinterperiod.h"
#include "options/vornprinterquality.h"
#include "options/vornprinterinfofilter.h"
#include "options/vornprintertags.h"
#include "options/vornprintertextprint.h"
#include "options/vornprinterwatermark.h"
#include "options/vornsaveprofile.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornmanagercontroller.h"
#include "protection/vornmanagersecurity.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "recipients/vornprinterenlistment.h"
#include "signin/vornprinterlogin.h"
#include "signin/vornprinterproxy.h"
#include "widgets/kshoverlabel.h"
#include "widgets/ksmessageboxyn.h"

#include "wizardfixture.h"

#include "common/accessibleevents.h"
#include "common/eagerwindowmanager.h"
#include "common/accessibletree.h"
#include "common/controllerprobe.h"

#include <QAccessible>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QScopeGuard>

using namespace kestrane;
using namespace vorntest;

namespace {

// kSender is the account the wizard signs in with. It is also the login given to the "recipient
// rows" screen, which puts it first as the owner. initTestCase creates accounts only for kSender
// and kReader, so kGuest is the recipient with no account.
const QString kSender = QStringLiteral("clavier@vornfiles.test");
const QString kReader = QStringLiteral("lectrice.clavier@vornfiles.test");
const QString kGuest = QStringLiteral("invite.clavier@ailleurs.test");

// Tests compare focus by object name, so a focused widget without a name reads as an empty string,
// the same as no focus at all.
QString focusName(QWidget* a_pWindow)
{
    QWidget* pFocus = focused(a_pWindow);
    return pFocus ? pFocus->objectName() : QString();
}

// Keys as a user types them, to whatever has the focus. "#name" puts the
// focus on a widget first (as the user would have tabbed to it).
void type(QWidget* a_pWindow, const QString& a_sKeys)
{
    // Any token missing from this table is typed as text with keyClicks, so "Bonjour" goes in
    // letter by letter. Backtab is the only key sent with Shift held.
    static const QMap<QString, Qt::Key> s_mKeys{{"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab},
                                               {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},
                                               {"Escape", Qt::Key_Escape}, {"Space", Qt::Key_Space},
                                               {"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},
                                               {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
                                               {"End", Qt::Key_End}};
    // Tokens are split on spaces and empty parts are dropped, so typed text cannot hold a space:
    // "End Space Budget" types a space through the Space token. An empty key string presses
    // nothing.
    for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts)) {
        // "@name" presses Tab until the widget has the focus; "@name*" until
        // one whose name starts so has it.
        if (sKey.startsWith('@')) {
            // Example: "@backColor*" is 11 characters, so bPrefix is true and mid(1, 9) gives
            // "backColor". "@saveInfo" gives mid(1, 8), which is "saveInfo".
            const bool bPrefix = sKey.endsWith('*');
            const QString sName = sKey.mid(1, sKey.size() - (bPrefix ? 2 : 1));
            QStringList lPassed;
            // The focus is checked before each press, so a widget that already has the focus costs
            // no Tab. There are at most 40 presses, and every name passed on the way is kept for
            // the failure message.
            for (int i = 0; i < 40; ++i) {
                const QString sFocus = focusName(a_pWindow);
                if (bPrefix ? sFocus.startsWith(sName) : sFocus == sName)
                    break;
                lPassed << sFocus;
                QTest::keyClick(focused(a_pWindow), Qt::Key_Tab);
            }
            // This check runs again after the loop, because the loop also ends when its 40 presses
            // run out without reaching the widget. The message then lists the whole Tab chain it
            // walked.
            const QString sFocus = focusName(a_pWindow);
            QVERIFY2(bPrefix ? sFocus.startsWith(sName) : sFocus == sName,
                     qPrintable(sKey + " never reached: " + lPassed.join(' ')));
            continue;
        }
        if (sKey.startsWith('#')) {
            // findChild returns one widget for the name, so with rows that share a name, such as
            // two deleteBtn, this targets just one of them. "@name" is the way to reach the first
            // one in Tab order.
            QWidget* pTarget = a_pWindow->findChild<QWidget*>(sKey.mid(1));
            QVERIFY2(pTarget, qPrintable(sKey));
            // TabFocusReason makes the widget react as if the user had tabbed in. A QLineEdit, for
            // instance, selects its whole text on that reason.
            pTarget->setFocus(Qt::TabFocusReason);
            continue;
        }
        // Keys always go to the widget that has the focus at that moment. A failed check here
        // returns from this helper only, so the remaining tokens of the string are not typed.
        QWidget* pFocus = focused(a_pWindow);
        QVERIFY2(pFocus, qPrintable(sKey));
        if (s_mKeys.contains(sKey))
            QTest::keyClick(pFocus, s_mKeys.value(sKey), sKey == "Backtab" ? Qt::ShiftModifier : Qt::NoModifier);
        else
            QTest::keyClicks(pFocus, sKey);
    }
}

// Empty Options, with Watermark, TextPrint and InfoFilter each marked UserCanOverride. The editors
// for those options then open with their fields open to change, which the editor tests rely on.
void pushOptions(VornController& a_oController)
{
    QVERIFY(loadServiceConfiguration(a_oController, "\"Options\":{},\"Watermark\":{\"UserCanOverride\":1},"
                                                    "\"TextPrint\":{\"UserCanOverride\":1},\"InfoFilter\":{\"UserCanOverride\":1}"));
}


} // namespace

// Every test builds its own controller and window. Only the local service and the wizard starter
// live for the whole run.
class TestKeyboardScreens : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase with the sender and reader accounts. Only the full print job
    // talks to it.
    LocalService m_oService;
    // Used by started() to launch a real wizard for a print job, signed in as kSender.
    WizardStarter m_oStarter;

    // The options step of a_oController in the controller's own window,
    // which its editors open in, the window active; null when it did not
    // take the keyboard.
    static VornPrinterSecurity* optionsInItsWindow(WizardController& a_oController)
    {
        pushOptions(a_oController);
        a_oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        a_oController.account().sServerVersion = QStringLiteral("3.0.0");
        // The probe writes the controller's window slot, so a_oController.window() returns this
        // window from then on. The editors that the options step opens then go into it, and the
        // test can follow currentScreen across them.
        vorntest::ControllerProbe::window(a_oController) = new VornPrinterWindow(a_oController, true);
        // Built with the window as its parent, unlike the screens from build(), which get no
        // parent.
        auto* pOptions = new VornPrinterSecurity(a_oController, false, a_oController.window());
        a_oController.window()->show();
        a_oController.window()->setScreen(pOptions);
        // A null return lets callers fail early with QVERIFY, instead of sending keys to a window
        // that does not have the keyboard.
        QApplication::setActiveWindow(a_oController.window());
        return QTest::qWaitForWindowActive(a_oController.window()) ? pOptions : nullptr;
    }

    // Turns the row names of the data tables into a new, unparented screen. Unknown names give
    // null, which showScreen passes on. Some names set the document before construction, because
    // the screen reads that state as it is built. "recipients" and "recipient rows" build the same
    // screen, as do "sending" and "sending done"; showScreen applies the difference afterwards.
    static QWidget* build(const QString& a_sScreen, WizardController& a_oController)
    {
        if (a_sScreen == "presentation")
            return new VornPrinterPres(a_oController);
        if (a_sScreen == "document")
            return new VornPrinterSelectFile(a_oController);
        if (a_sScreen == "recipients" || a_sScreen == "recipient rows")
            return new VornPrinterEnlistment(a_oController, false);
        if (a_sScreen == "options")
            return new VornPrinterSecurity(a_oController, false);
        if (a_sScreen == "protection")
            return new VornAlternateSecurity(&a_oController);
        if (a_sScreen == "protection by password") {
            // A document sent before with a password: the screen starts on it.
            a_oController.document().nSecurityMode = 2;
            a_oController.document().sContentPassword = QStringLiteral("Clavier-2026-Fort!");
            return new VornAlternateSecurity(&a_oController);
        }
        if (a_sScreen == "sending")
            return new VornPrinterOutputs(a_oController);
        if (a_sScreen == "period")
            return new VornPrinterPeriod(a_oController);
        if (a_sScreen == "quality")
            return new VornPrinterQuality(a_oController);
        if (a_sScreen == "keywords")
            return new VornPrinterTags(a_oController);
        if (a_sScreen == "keywords, two") {
            // Two keywords give two rows, each with its own deleteBtn. editorTabOrder and
            // keywordsRemovedFromTheKeys count on both rows.
            a_oController.document().lTags = QStringList{QStringLiteral("contrat"), QStringLiteral("2026")};
            return new VornPrinterTags(a_oController);
        }
        if (a_sScreen == "watermark") {
            // A watermark text is set before construction, so the editor opens with a text already
            // in place.
            a_oController.getWatermarkProperties().Text = QStringLiteral("CONFIDENTIEL");
            return new VornPrinterWatermark(a_oController, 1);
        }
        if (a_sScreen == "text print")
            return new VornPrinterTextPrint(a_oController, 1);
        if (a_sScreen == "anti-capture")
            return new VornPrinterInfoFilter(a_oController, 1);
        if (a_sScreen == "sending done")
            return new VornPrinterOutputs(a_oController);
        if (a_sScreen == "login")
            return new VornPrinterLogin(a_oController);
        // The proxy screen takes the controller by pointer, together with the account's
        // configuration that it edits.
        if (a_sScreen == "proxy")
            return new VornPrinterProxy(&a_oController, a_oController.account().oConfiguration);
        return nullptr;
    }

    // Puts the screen in the window as the program shows it ("recipient
    // rows": the recipients screen with the controller's recipients in its
    // list); the screen, or null.
    static QWidget* showScreen(const QString& a_sScreen, WizardController& a_oController, VornPrinterWindow& a_oWindow)
    {
        // Order: build, show the window, set the screen, then the extras that need the screen in
        // place, and only then activate the window. The keys that follow must reach a window that
        // has the keyboard.
        QWidget* pScreen = build(a_sScreen, a_oController);
        if (!pScreen)
            return nullptr;
        a_oWindow.show();
        a_oWindow.setScreen(pScreen);
        if (a_sScreen == "recipient rows") {
            auto* pRecipients = qobject_cast<VornPrinterEnlistment*>(pScreen);
            // The sender's login is set before putOwnerFirst, so the owner row exists and comes
            // first. addContactMail then fills the list from the controller's contacts, owner
            // included; recipientRowsAreReachable expects the sender among the rows.
            a_oController.account().sLogin = kSender;
            a_oController.putOwnerFirst();
            pRecipients->addContactMail(a_oController.document().lContacts);
        }
        // The cast succeeds for both sending names, but only "sending done" is moved to its
        // finished state, where the copy's help and QUITTER live.
        if (auto* pSending = qobject_cast<VornPrinterOutputs*>(pScreen); pSending && a_sScreen == "sending done")
            pSending->vornConversionDone();
        QApplication::setActiveWindow(&a_oWindow);
        if (!QTest::qWaitForWindowActive(&a_oWindow))
            return nullptr;
        return pScreen;
    }

    // A print job's window showing one of its option editors, whose options
    // the user may change; pScreen is null when it could not be shown.
    struct EditorOnScreen {
        // Members are built in declaration order: oJob first, then oController from oJob's folder
        // and name, then the window in this body. They are destroyed in reverse, so the window
        // goes before the controller it uses. Keep this order when adding members.
        explicit EditorOnScreen(const QString& a_sScreen)
        {
            pushOptions(oController);
            pWindow = std::make_unique<VornPrinterWindow>(oController, true);
            // pScreen stays null when the name is unknown or the window never became active. Every
            // user checks it with QVERIFY before typing.
            pScreen = showScreen(a_sScreen, oController, *pWindow);
        }
        PrintJob oJob;
        WizardController oController{oJob.folder.path(), oJob.name};
        std::unique_ptr<VornPrinterWindow> pWindow;
        QWidget* pScreen = nullptr;
    };

    // The controller that comes back owns a full wizard run against the local service, signed in
    // as kSender.
    std::unique_ptr<WizardController> started(PrintJob& a_oJob) { return m_oStarter.start(a_oJob, kSender); }

    // Presses Tab until a_sName has the focus; the fields passed on the way
    // when it never does.
    static QString tabTo(QWidget* a_pWindow, const char* a_sName)
    {
        QStringList lPassed;
        for (int i = 0; i < 20; ++i) {
            if (focusName(a_pWindow) == QLatin1String(a_sName))
                return QString();
            lPassed << focusName(a_pWindow);
            QTest::keyClick(focused(a_pWindow), Qt::Key_Tab);
        }
        return lPassed.join(' ');
    }

private slots:
    void initTestCase()
    {
        // Both wizard accounts share kWizardPassword, and the guest gets no account, which is what
        // sends the full print job to the protection screen.
        QVERIFY(startService(m_oService, {kSender, kReader}, kWizardPassword));
        // The stored KEY_PRINT_TUTO setting is removed so the first test starts without it.
        // cleanup removes it again after each test.
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
    }

    void cleanup()
    {
        // Tasks left over from a test are waited for before the next one builds its own
        // controller.
        waitForTasks();
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
    }

    void screenKeys_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("keys");
        // The field that has the focus afterwards ("" when it does not matter).
        QTest::addColumn<QString>("focus");
        // The buttons pressed, each once; no other button is.
        QTest::addColumn<QStringList>("pressed");

        // An empty keys string only checks where the focus starts. With the "" focus column, a row
        // checks only which buttons were pressed.
        QTest::newRow("presentation: starts on its tick box") << "presentation" << "" << "checkBox" << QStringList();
        QTest::newRow("presentation: Space ticks") << "presentation" << "Space" << "checkBox" << QStringList{"checkBox"};
        QTest::newRow("presentation: Return moves on") << "presentation" << "Return" << "" << QStringList{"nextStep"};
        QTest::newRow("presentation: keypad Enter too") << "presentation" << "Enter" << "" << QStringList{"nextStep"};
        QTest::newRow("presentation: Tab then Space") << "presentation" << "Tab Space" << "" << QStringList{"nextStep"};

        QTest::newRow("document: starts on the title") << "document" << "" << "documentTitle" << QStringList();
        QTest::newRow("document: Tab reaches the update link") << "document" << "Tab" << "modifyDocument"
                                                               << QStringList();
        QTest::newRow("document: Return on the update link")
            << "document" << "Tab Return" << "" << QStringList{"modifyDocument"};
        QTest::newRow("document: Space on the update link")
            << "document" << "Tab Space" << "" << QStringList{"modifyDocument"};
        QTest::newRow("document: its help, then NEXT") << "document" << "Tab Tab Tab" << "validate" << QStringList();
        QTest::newRow("document: Space on NEXT") << "document" << "Tab Tab Tab Space" << "" << QStringList{"validate"};

        QTest::newRow("recipients: starts on the address")
            << "recipients" << "" << "contactEdit" << QStringList();
        QTest::newRow("recipients: Return in the address is its own")
            << "recipients" << "Return" << "contactEdit" << QStringList();
        QTest::newRow("recipients: ADD after the address") << "recipients" << "Tab" << "addContactButton" << QStringList();
        QTest::newRow("recipients: Tab leaves the note")
            << "recipients" << "#mailNote Bonjour Tab" << "clearMailNote" << QStringList();
        QTest::newRow("recipients: the note, then BACK, NEXT, SEND NOW")
            << "recipients" << "#mailNote Tab Tab Tab" << "sendNow" << QStringList();
        QTest::newRow("recipients: Shift+Tab leaves the note backwards")
            << "recipients" << "#mailNote Backtab" << "" << QStringList();
        QTest::newRow("recipients: Return in the note is a new line")
            << "recipients" << "#mailNote Return" << "mailNote" << QStringList();
        QTest::newRow("recipients: Return on BACK goes back")
            << "recipients" << "#backButton Return" << "" << QStringList{"backButton"};
        QTest::newRow("recipients: Return on SEND NOW") << "recipients" << "#sendNow Return" << ""
                                                        << QStringList{"sendNow"};

        QTest::newRow("options: starts on the top-left tile, at its help")
            << "options" << "" << "periodHover" << QStringList();
        QTest::newRow("options: Space switches the print right")
            << "options" << "Tab Tab Space" << "printCheck" << QStringList{"printCheck"};
        // Worked count: from periodHover, the 18 tiles fill Tab stops 0 to 17, so the 18th Tab
        // reaches backButton and the 19th reaches validateButton. This matches lTiles in
        // optionsTabOrderFollowsTheScreen.
        QTest::newRow("options: tile after tile, each box, help and link, then BACK and SEND")
            << "options" << "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"
            << "validateButton"
            << QStringList();
        QTest::newRow("options: the print right, then its help")
            << "options" << "Tab Tab Tab" << "printHover" << QStringList();
        QTest::newRow("options: the period's help, then its link")
            << "options" << "Tab" << "periodBtn" << QStringList();
        QTest::newRow("options: Return on the period link")
            << "options" << "Tab Return" << "" << QStringList{"periodBtn"};
        QTest::newRow("options: Space on the period link")
            << "options" << "Tab Space" << "" << QStringList{"periodBtn"};
        // Seven Tabs from periodHover lands on index 7 of the same tile order, watermarkBtn. Nine
        // lands on printTextBtn, eleven on infoFilterBtn and twelve on descTagsBtn.
        QTest::newRow("options: Return on the watermark link")
            << "options" << "Tab Tab Tab Tab Tab Tab Tab Return" << "" << QStringList{"watermarkBtn"};
        QTest::newRow("options: Space on the printed mentions link")
            << "options" << "Tab Tab Tab Tab Tab Tab Tab Tab Tab Space" << "" << QStringList{"printTextBtn"};
        QTest::newRow("options: Return on the anti-capture link")
            << "options" << "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Return" << "" << QStringList{"infoFilterBtn"};
        QTest::newRow("options: Return on the keywords link")
            << "options" << "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Return" << ""
            << QStringList{"descTagsBtn"};
        QTest::newRow("options: Return on a box sends")
            << "options" << "Tab Tab Return" << "" << QStringList{"validateButton"};
        QTest::newRow("options: Return on a help icon sends nothing")
            << "options" << "Return" << "periodHover" << QStringList();
        QTest::newRow("options: Return on BACK goes back")
            << "options" << "#backButton Return" << "" << QStringList{"backButton"};

        QTest::newRow("protection: starts on the chosen mode")
            << "protection" << "" << "protectVornPass" << QStringList();
        QTest::newRow("protection: Tab reaches CONFIRM") << "protection" << "Tab" << "validate" << QStringList();
        QTest::newRow("protection: Return confirms") << "protection" << "Return" << "" << QStringList{"validate"};
        QTest::newRow("protection: the modes are one Tab stop")
            << "protection" << "Tab Backtab" << "protectVornPass" << QStringList();
        QTest::newRow("protection: Return on the explanations link")
            << "protection" << "Backtab Return" << "" << QStringList{"explanations"};
        QTest::newRow("protection: by password, starts on its mode")
            << "protection by password" << "" << "protectPassword" << QStringList();
        // The chain from protectPassword, as the rows below confirm stop by stop: the password
        // field, generatePass, passInfo, copyPassword, mailPassword, hidePassword, showRecipients,
        // then validate on the eighth Tab.
        QTest::newRow("protection: the field, its links, CONFIRM")
            << "protection by password" << "Tab Tab Tab Tab Tab Tab Tab Tab" << "validate" << QStringList();
        QTest::newRow("protection: Return on generate")
            << "protection by password" << "Tab Tab Return" << "" << QStringList{"generatePass"};
        QTest::newRow("protection: Space on copy")
            << "protection by password" << "Tab Tab Tab Tab Space" << "" << QStringList{"copyPassword"};
        QTest::newRow("protection: Return on send by mail")
            << "protection by password" << "Tab Tab Tab Tab Tab Return" << "" << QStringList{"mailPassword"};
        QTest::newRow("protection: Return on hide")
            << "protection by password" << "Tab Tab Tab Tab Tab Tab Return" << "" << QStringList{"hidePassword"};
        QTest::newRow("protection: Return on the recipients concerned")
            << "protection by password" << "Tab Tab Tab Tab Tab Tab Tab Return" << "" << QStringList{"showRecipients"};

        QTest::newRow("login: starts in the e-mail field") << "login" << "" << "username" << QStringList();
        QTest::newRow("login: Return on the proxy link")
            << "login" << "Backtab Return" << "" << QStringList{"proxyButton"};
        QTest::newRow("login: Return on the forgotten password link")
            << "login" << "Tab Tab Return" << "" << QStringList{"forgottenPassword"};
        QTest::newRow("login: Space on the connect button")
            << "login" << "Tab Tab Tab Space" << "" << QStringList{"connectButton"};
        QTest::newRow("login: Space ticks the automatic sign-in")
            << "login" << "Tab Tab Tab Tab Space" << "autoConnect" << QStringList{"autoConnect"};
        QTest::newRow("login: Return on create an account")
            << "login" << "Tab Tab Tab Tab Tab Return" << "" << QStringList{"createAccount"};

        QTest::newRow("proxy: Return on POURSUIVRE") << "proxy" << "#backButton Return" << ""
                                                     << QStringList{"backButton"};
        QTest::newRow("proxy: keypad Enter on POURSUIVRE") << "proxy" << "#backButton Enter" << ""
                                                           << QStringList{"backButton"};
        QTest::newRow("proxy: Return on the update button") << "proxy" << "#updateButton Return" << ""
                                                            << QStringList{"updateButton"};
        QTest::newRow("proxy: keypad Enter on the update button") << "proxy" << "#updateButton Enter" << ""
                                                                  << QStringList{"updateButton"};
        QTest::newRow("proxy: Return in the service's address saves")
            << "proxy" << "#vornfilesServer Return" << "vornfilesServer" << QStringList{"updateButton"};
        QTest::newRow("proxy: Escape leaves") << "proxy" << "Escape" << "" << QStringList{"backButton"};
        QTest::newRow("proxy: the service's address, the update, POURSUIVRE, then the modes")
            << "proxy" << "#vornfilesServer Tab Tab Tab" << "noProxy" << QStringList();
        QTest::newRow("proxy: Shift+Tab from the update reaches the service's address")
            << "proxy" << "#updateButton Backtab" << "vornfilesServer" << QStringList();

        QTest::newRow("recipients: Shift+Tab from the address reaches the tags help")
            << "recipients" << "Backtab" << "tagsInfo" << QStringList();
        // The six Tabs cross the bar and the owner's row first, and stop on the remove cross of
        // the first row that has one.
        QTest::newRow("recipients: the bar, then a row's switch and its remove cross")
            << "recipient rows" << "Tab Tab Tab Tab Tab Tab" << "deleteContact" << QStringList();
        QTest::newRow("recipients: Space on the row's switch")
            << "recipient rows" << "#authorizeRightsInfo Tab Space" << "" << QStringList{"rights"};
        QTest::newRow("recipients: Return on REMOVE ALL")
            << "recipients" << "Tab Tab Return" << "" << QStringList{"deleteAll"};
        QTest::newRow("recipients: Return on the row's remove cross")
            << "recipient rows" << "#authorizeRightsInfo Tab Tab Return" << "" << QStringList{"deleteContact"};
        QTest::newRow("recipients: the rows, then the note's help")
            << "recipient rows" << "#authorizeRightsInfo Tab Tab Tab" << "noteInfo" << QStringList();
        QTest::newRow("recipients: Shift+Tab from the note's help goes back to the rows")
            << "recipient rows" << "#noteInfo Backtab" << "deleteContact" << QStringList();

        // Both keys go to the running sending screen, and no button may report a press.
        QTest::newRow("sending: Return quits nothing while it runs") << "sending" << "Return Escape" << ""
                                                                     << QStringList();

        QTest::newRow("period: Escape cancels") << "period" << "Escape" << "" << QStringList{"backButton"};
        QTest::newRow("quality: Return saves") << "quality" << "Return" << "" << QStringList{"validateButton"};
        QTest::newRow("quality: Escape cancels") << "quality" << "Escape" << "" << QStringList{"backButton"};
        QTest::newRow("keywords: Return in the field adds, not more")
            << "keywords" << "contrat Return" << "tagEnter" << QStringList();
        QTest::newRow("keywords: ADD, CANCEL, SAVE") << "keywords" << "Tab Tab Tab" << "validateButton" << QStringList();
        QTest::newRow("keywords: Escape cancels") << "keywords" << "Escape" << "" << QStringList{"backButton"};
        QTest::newRow("printed mentions: opens in its text, not on its title's help")
            << "text print" << "" << "tpText" << QStringList();
        QTest::newRow("anti-capture: opens on its layout, not on its title's help")
            << "anti-capture" << "" << "model" << QStringList();
        QTest::newRow("period: opens on its button, not on its help") << "period" << "" << "addBtn" << QStringList();
        QTest::newRow("watermark: Escape cancels") << "watermark" << "Escape" << "" << QStringList{"cancelBtn"};
        QTest::newRow("watermark: Return saves") << "watermark" << "#filigraneOpacity Return" << ""
                                                 << QStringList{"validateBtn"};
    }

    void screenKeys()
    {
        QFETCH(QString, screen);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QStringList, pressed);

        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        pushOptions(oController);
        oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        oController.document().sTitle = QStringLiteral("Rapport annuel");
        if (screen.startsWith("protection")) {
            auto* pGuest = new VornEnlistmentContact(kGuest, false);
            pGuest->m_bTempIdentity = true;
            oController.document().lContacts.append(pGuest);
        }
        oController.account().sServerVersion = QStringLiteral("3.0.0");
        VornPrinterWindow oWindow(oController, true);
        QWidget* pScreen = showScreen(screen, oController, oWindow);
        QVERIFY(pScreen);
        // The document screen opens with the focus in its title. Typing there first means the
        // document rows run with a title the user has edited.
        if (screen == "document")
            QTest::keyClicks(focused(&oWindow), " 2026");

        // Buttons only report their presses: nothing behind them runs.
        QMap<QString, QSharedPointer<QSignalSpy>> mPresses;
        for (QAbstractButton* pButton : oWindow.findChildren<QAbstractButton*>()) {
            // Only the connections to clicked are cut, on every button including unnamed ones, so
            // a press cannot move the wizard or open a dialog while the keys run. Other signals,
            // such as toggled, stay connected, which is why a tick box still changes state.
            QObject::disconnect(pButton, &QAbstractButton::clicked, nullptr, nullptr);
            // The map is keyed by object name, so unnamed buttons are never checked. Where two
            // buttons share a name, insert keeps the spy of the one found last.
            if (!pButton->objectName().isEmpty())
                mPresses.insert(pButton->objectName(), QSharedPointer<QSignalSpy>::create(pButton, &QAbstractButton::clicked));
        }

        type(&oWindow, keys);
        // Lets queued focus and click handling finish before the checks read the focus and the
        // spies.
        QCoreApplication::processEvents();

        if (!focus.isEmpty())
            QCOMPARE(focusName(&oWindow), focus);
        // Each named button must show exactly the count its row asks for: 1 when listed, otherwise
        // 0. A button pressed twice fails as surely as one not pressed.
        for (auto it = mPresses.cbegin(); it != mPresses.cend(); ++it)
            QVERIFY2(it.value()->count() == (pressed.contains(it.key()) ? 1 : 0), qPrintable(it.key()));
        // The note never takes a Tab as text.
        if (auto* pNote = pScreen->findChild<QPlainTextEdit*>("mailNote"))
            QVERIFY(!pNote->toPlainText().contains('\t'));
        // This row leaves the focus column empty because where Backtab lands varies. It still
        // requires that the focus left the note.
        if (keys.startsWith("#mailNote Backtab"))
            QVERIFY(focusName(&oWindow) != "mailNote");
    }

    // A help icon shows with Space or Return what the mouse shows by
    // hovering, and hides it again, or as Escape closes it (and does
    // nothing else: the screen stays, with the focus on the icon), or when
    // the focus moves on.
    void helpFromTheKeys_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("help");
        QTest::newRow("document: the update's help") << "document" << "Tab Tab" << "infoBtn";
        QTest::newRow("recipients: the note's help (Important)") << "recipients" << "#mailNote Backtab" << "noteInfo";
        QTest::newRow("recipients: the sharing help") << "recipients" << "#authorizeRightsInfo" << "authorizeRightsInfo";
        QTest::newRow("protection: the password's help") << "protection by password" << "Tab Tab Tab" << "passInfo";
        QTest::newRow("options: a tile's help") << "options" << "Tab Tab Tab" << "printHover";
        QTest::newRow("options: the period's help, where the step opens") << "options" << "" << "periodHover";
        QTest::newRow("options: the local save's help") << "options" << "@saveLocalInfo" << "saveLocalInfo";
        QTest::newRow("printed mentions: the help of its title") << "text print" << "#tpText Backtab" << "infoHover";
        QTest::newRow("printed mentions: the preview's help") << "text print" << "@tpPreviewInfo" << "tpPreviewInfo";
        QTest::newRow("sending: the copy's help") << "sending done" << "@saveInfo" << "saveInfo";
    }

    void helpFromTheKeys()
    {
        QFETCH(QString, screen);
        QFETCH(QString, keys);
        QFETCH(QString, help);

        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        pushOptions(oController);
        oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        auto* pGuest = new VornEnlistmentContact(kGuest, false);
        pGuest->m_bTempIdentity = true;
        oController.document().lContacts.append(pGuest);
        oController.account().sServerVersion = QStringLiteral("3.0.0");
        VornPrinterWindow oWindow(oController, true);
        QWidget* pScreen = showScreen(screen, oController, oWindow);
        QVERIFY(pScreen);
        // A help text is taken to be any visible label longer than 40 characters. Showing one help
        // raises the count by exactly one over nBefore, counted once the icon has the focus.
        const auto shownTexts = [&oWindow] {
            int nShown = 0;
            for (const QLabel* pLabel : oWindow.findChildren<QLabel*>())
                nShown += pLabel->isVisible() && pLabel->text().length() > 40 ? 1 : 0;
            return nShown;
        };
        type(&oWindow, keys);
        QCOMPARE(focusName(&oWindow), help);
        const int nBefore = shownTexts();
        // Space shows, Return hides and Space shows again. Each change is awaited with QTRY, since
        // the label may appear after events run.
        type(&oWindow, "Space");
        QTRY_COMPARE(shownTexts(), nBefore + 1);
        type(&oWindow, "Return");
        QTRY_COMPARE(shownTexts(), nBefore);
        type(&oWindow, "Space");
        QTRY_COMPARE(shownTexts(), nBefore + 1);
        // The spies are made after the help shows and the clicked connections stay intact, so any
        // button that Escape pressed would count. Escape must only close the help.
        QList<QSharedPointer<QSignalSpy>> lPresses;
        for (QAbstractButton* pButton : oWindow.findChildren<QAbstractButton*>())
            lPresses << QSharedPointer<QSignalSpy>::create(pButton, &QAbstractButton::clicked);
        type(&oWindow, "Escape");
        QTRY_COMPARE(shownTexts(), nBefore);
        QCOMPARE(focusName(&oWindow), help);
        // Escape must not leave the screen: the same screen object is still current.
        QCOMPARE(oWindow.currentScreen, pScreen);
        for (const QSharedPointer<QSignalSpy>& pPresses : qAsConst(lPresses))
            QCOMPARE(pPresses->count(), 0);
        type(&oWindow, "Space");
        QTRY_COMPARE(shownTexts(), nBefore + 1);
        // Moving the focus away also closes the help, and the focus must not stay on the icon.
        type(&oWindow, "Tab");
        QTRY_COMPARE(shownTexts(), nBefore);
        QVERIFY(focusName(&oWindow) != help);
    }

    // A screen, or a dialog, may go while the help of one of its icons shows
    // from the keys: its window loses the keyboard as it goes, after the
    // screen's own part is gone, and the icon closes its help then. Nothing
    // of the screen may follow (under the sanitizers, a slot of the screen
    // reached then stops the run). Each screen here is a window of its own,
    // as the save-profile dialog is.
    void screenGoesWhileItsHelpShows_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("help");
        QTest::newRow("document") << "document" << "infoBtn";
        QTest::newRow("options") << "options" << "printHover";
        QTest::newRow("period") << "period" << "periodInfo";
        QTest::newRow("printed mentions: the title's help") << "text print" << "infoHover";
        QTest::newRow("printed mentions: the preview's help") << "text print" << "tpPreviewInfo";
        QTest::newRow("anti-capture") << "anti-capture" << "infoHover";
        QTest::newRow("sending done") << "sending done" << "saveInfo";
        QTest::newRow("save profile") << "save profile" << "infoBulle";
    }

    void screenGoesWhileItsHelpShows()
    {
        QFETCH(QString, screen);
        QFETCH(QString, help);
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        pushOptions(oController);
        // The save-profile dialog is not one of build()'s names, so it is built directly. Each
        // screen is unparented and becomes a top-level window of its own.
        QWidget* pScreen = screen == "save profile" ? new VornSaveProfile(oController) : build(screen, oController);
        QVERIFY(pScreen);
        // The unique_ptr owns the screen, so the reset below deletes it while its help shows, and
        // nothing else deletes it afterwards.
        std::unique_ptr<QWidget> pOwned(pScreen);
        pScreen->show();
        // Only the sending screen needs moving to its finished state, where saveInfo is shown.
        if (auto* pSending = qobject_cast<VornPrinterOutputs*>(pScreen))
            pSending->vornConversionDone();
        QApplication::setActiveWindow(pScreen);
        QVERIFY(QTest::qWaitForWindowActive(pScreen));
        type(pScreen, "@" + help + " Space");
        auto* pMark = pScreen->findChild<KSHoverLabel*>(help);
        QVERIFY(pMark);
        // The help must be visible, with the focus still on the icon, at the moment the screen is
        // destroyed.
        QTRY_VERIFY(pMark->helpShown());
        QCOMPARE(focusName(pScreen), help);
        // This reset is the case under test. No check follows, so the test passes only if the
        // deletion, and the loss of the keyboard that comes with it, run without reaching any part
        // of the deleted screen.
        pOwned.reset();
    }

    // The editors' Tab stops follow the form, row after row and left to
    // right: the style toggles after the font, the swatches, the anchors as
    // one stop, the help icons where they stand.
    void editorTabOrder_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("watermark, a text")
            << "watermark" << "filigraneTextType"
            << QStringList{"filigranePredefinedText", "filigraneText", "filigraneFont", "filigraneTextSize",
                           "filigraneBold", "filigraneItalic", "filigraneUnderline", "filigraneTextColor",
                           "filigraneOpacity", "filigraneScale", "filigraneDisposition", "filigranePosTL",
                           "filigraneGrid", "filigraneMargin", "defaultConf", "cancelBtn", "validateBtn"};
        QTest::newRow("printed mentions")
            << "text print" << "infoHover"
            << QStringList{"tpText", "tpCompany", "tpSignature", "tpDate", "tpFont", "tpFontSize", "tpBold",
                           "tpItalic", "tpUnderline", "tpTextColor", "tpColorOpacity", "tpBackColor",
                           "tpBackOpacity", "tpDisposition", "tpPosTL", "tpMargin", "tpPageMargin",
                           "tpPreviewInfo", "cancelBtn", "validateBtn"};
        // Both keyword rows carry a link named deleteBtn, so the name shows twice in a row in the
        // expected stops.
        QTest::newRow("keywords: the rows' links before CANCEL")
            << "keywords, two" << "tagEnter"
            << QStringList{"addBtn", "deleteBtn", "deleteBtn", "backButton", "validateButton"};
    }

    // A keyword removed from the keys: the focus goes on to the next row's
    // link, then to the one before, then back to the keyword field.
    void keywordsRemovedFromTheKeys()
    {
        // The two stored keywords make two rows, so the first removal leaves one row for the focus
        // to move to.
        EditorOnScreen oEditor("keywords, two");
        QVERIFY(oEditor.pScreen);
        VornPrinterWindow& oWindow = *oEditor.pWindow;
        auto* pTags = qobject_cast<VornPrinterTags*>(oEditor.pScreen);
        QVERIFY(pTags);
        // "@deleteBtn" stops on the first deleteBtn in Tab order, which is the first row's link.
        type(&oWindow, "@deleteBtn Return");
        QTRY_COMPARE(pTags->findChild<QListWidget*>("tagList")->count(), 1);
        // With the first row gone, the focus is on the link of the row that remains, which has the
        // same name.
        QCOMPARE(focusName(&oWindow), QString("deleteBtn"));
        type(&oWindow, "Return");
        QTRY_COMPARE(pTags->findChild<QListWidget*>("tagList")->count(), 0);
        // With no row left, the focus goes back to the keyword field.
        QCOMPARE(focusName(&oWindow), QString("tagEnter"));
    }

    void editorTabOrder()
    {
        QFETCH(QString, screen);
        QFETCH(QString, start);
        QFETCH(QStringList, stops);
        EditorOnScreen oEditor(screen);
        QVERIFY(oEditor.pScreen);
        VornPrinterWindow& oWindow = *oEditor.pWindow;
        // The start stop is set directly rather than tabbed to, so each row's list holds only the
        // stops after it.
        type(&oWindow, "#" + start);
        QStringList lStops;
        // One Tab per expected stop, recording every name, so a failure shows the whole order at
        // once.
        for (int i = 0; i < stops.size(); ++i) {
            type(&oWindow, "Tab");
            lStops << focusName(&oWindow);
        }
        QCOMPARE(lStops, stops);
        // And back the same way.
        type(&oWindow, "Backtab");
        // From the last stop, Shift+Tab must return to the one before it. value() gives an empty
        // string if a row ever lists fewer than two stops.
        QCOMPARE(focusName(&oWindow), stops.value(stops.size() - 2));
    }

    // What the mouse sets in the editors, the keys set too: Space and Return
    // toggle a style; the arrows move the anchor to the nearest one available
    // in their direction, and stop at the table's edge.
    void editorChoicesFromTheKeys_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("unchecked");
        QTest::newRow("watermark: Space and Return toggle the styles")
            << "watermark" << "@filigraneBold Space @filigraneItalic Return" << "filigraneItalic"
            << QStringList{"filigraneBold", "filigraneItalic"} << QStringList{"filigraneUnderline"};
        QTest::newRow("watermark: Space twice leaves the style as it was")
            << "watermark" << "@filigraneUnderline Space Space" << "filigraneUnderline" << QStringList()
            << QStringList{"filigraneUnderline"};
        // Right from the top-left anchor goes to the top-centre one, and Down from there to the
        // middle one. Both anchors passed must end up unchecked.
        QTest::newRow("watermark: the arrows move the anchor")
            << "watermark" << "@filigranePosTL Right Down" << "filigranePosMC" << QStringList{"filigranePosMC"}
            << QStringList{"filigranePosTL", "filigranePosTC"};
        QTest::newRow("watermark: the anchor stops at the table's edge")
            << "watermark" << "@filigranePosTL Left Up" << "filigranePosTL" << QStringList{"filigranePosTL"}
            << QStringList();
        QTest::newRow("watermark: Space on the chosen anchor keeps it")
            << "watermark" << "@filigranePosTL Space Return" << "filigranePosTL" << QStringList{"filigranePosTL"}
            << QStringList();
        // End on the disposition combo box picks its last entry. Per the rows below, that leaves
        // top-right, middle and bottom-left as the only anchors the arrows reach.
        QTest::newRow("watermark: a diagonal leaves three anchors to the arrows")
            << "watermark" << "@filigraneDisposition End @filigranePosMC Up" << "filigranePosTR"
            << QStringList{"filigranePosTR"} << QStringList{"filigranePosMC", "filigranePosTC"};
        QTest::newRow("watermark: Right along the diagonal")
            << "watermark" << "@filigraneDisposition End @filigranePosMC Right" << "filigranePosTR"
            << QStringList{"filigranePosTR"} << QStringList{"filigranePosMC", "filigranePosBL"};
        QTest::newRow("watermark: Left along the diagonal")
            << "watermark" << "@filigraneDisposition End @filigranePosMC Left" << "filigranePosBL"
            << QStringList{"filigranePosBL"} << QStringList{"filigranePosMC", "filigranePosTR"};
        QTest::newRow("watermark: Left back down the diagonal")
            << "watermark" << "@filigraneDisposition End @filigranePosMC Right Left" << "filigranePosMC"
            << QStringList{"filigranePosMC"} << QStringList{"filigranePosTR", "filigranePosBL"};
        QTest::newRow("watermark: Down along the diagonal")
            << "watermark" << "@filigraneDisposition End @filigranePosMC Down" << "filigranePosBL"
            << QStringList{"filigranePosBL"} << QStringList{"filigranePosMC", "filigranePosTR"};
        QTest::newRow("printed mentions: Space toggles italic")
            << "text print" << "@tpItalic Space" << "tpItalic" << QStringList{"tpItalic"}
            << QStringList{"tpBold", "tpUnderline"};
        // Down from the top-left anchor skips the left-centre one, which must stay unchecked, and
        // lands on the bottom-left anchor.
        QTest::newRow("printed mentions: the arrows pass the side a disposition leaves")
            << "text print" << "@tpPosTL Down" << "tpPosBL" << QStringList{"tpPosBL"}
            << QStringList{"tpPosTL", "tpPosLC"};
        // "#model End" picks the last layout, then "@backColor*" tabs to the first ground choice
        // in Tab order. Each ground choice must also check the matching text colour.
        QTest::newRow("anti-capture: Left chooses the white ground")
            << "anti-capture" << "#model End @backColor* Left" << "backColorWhite"
            << QStringList{"backColorWhite", "blackTextColor"} << QStringList{"backColorBlack", "whiteTextColor"};
        QTest::newRow("anti-capture: Right chooses the black ground")
            << "anti-capture" << "#model End @backColor* Right" << "backColorBlack"
            << QStringList{"backColorBlack", "whiteTextColor"} << QStringList{"backColorWhite", "blackTextColor"};
    }

    void editorChoicesFromTheKeys()
    {
        QFETCH(QString, screen);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, unchecked);
        EditorOnScreen oEditor(screen);
        QVERIFY(oEditor.pScreen);
        VornPrinterWindow& oWindow = *oEditor.pWindow;
        // The keys run in the editor's window, with the options set by pushOptions, so every
        // control is open to change.
        type(&oWindow, keys);
        QCOMPARE(focusName(&oWindow), focus);
        for (const QString& sName : checked)
            QVERIFY2(child(&oWindow, qPrintable(sName))->isChecked(), qPrintable(sName));
        for (const QString& sName : unchecked)
            QVERIFY2(!child(&oWindow, qPrintable(sName))->isChecked(), qPrintable(sName));
    }

    // A swatch opens the colour dialog with Return or Space, on the field
    // of the colour's code, where the keys type the colour chosen; that
    // colour is the editor's, and the swatch tells it by its name.
    void swatchFromTheKeys_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("keys");
        QTest::newRow("watermark: Return on its colour") << "watermark" << "@filigraneTextColor Return";
        QTest::newRow("printed mentions: Space on the text colour") << "text print" << "@tpTextColor Space";
        QTest::newRow("printed mentions: Return on the background") << "text print" << "@tpBackColor Return";
    }

    void swatchFromTheKeys()
    {
        QFETCH(QString, screen);
        QFETCH(QString, keys);
        EditorOnScreen oEditor(screen);
        QWidget* pScreen = oEditor.pScreen;
        QVERIFY(pScreen);
        VornPrinterWindow& oWindow = *oEditor.pWindow;
        const QColor oChosen(12, 120, 60);
        QString sField;
        vorntest::AccessibleEvents oEvents;
        // DialogAction runs this when a QColorDialog opens; m_nSeen counts how many did. The event
        // record is cleared here, so only what happens from the dialog on is checked below.
        DialogAction<QColorDialog> oAnswer([&oChosen, &sField, &oEvents](QColorDialog* a_pDialog) {
            oEvents.clear();
            // As a window manager does.
            QApplication::setActiveWindow(a_pDialog);
            (void)QTest::qWaitForWindowActive(a_pDialog);
            QWidget* pField = QApplication::focusWidget();
            // If the dialog did not put the focus on one of its own fields, the dialog is
            // rejected. sField then stays empty and the check on it fails.
            if (!pField || pField->window() != a_pDialog) {
                a_pDialog->reject();
                return;
            }
            // The accessible name of the first field is taken to show that the dialog opens on the
            // colour code field.
            sField = QAccessible::queryAccessibleInterface(pField)->text(QAccessible::Name);
            // name() gives "#rrggbb" in lower case. Red 12, green 120 and blue 60 type as #0c783c,
            // and Return accepts the dialog.
            QTest::keyClicks(pField, oChosen.name());
            QTest::keyClick(pField, Qt::Key_Return);
        });
        type(&oWindow, keys);
        QTRY_COMPARE(oAnswer.m_nSeen, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The colour dialog labels its code field with this name.
        QCOMPARE(sField, QString("HTML:"));
        // Back on the swatch, a reader finds the new colour as the focus
        // comes: told once, before, not changed under the focus after.
        QWidget* pSwatch = QApplication::focusWidget();
        const QString sNamed = QString::fromUtf8("vert foncé (#0c783c)");
        QStringList lTold;
        // Only focus and description-change events on the swatch are kept, in the order they came.
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.object == pSwatch
                && (oEvent.type == QAccessible::Focus || oEvent.type == QAccessible::DescriptionChanged))
                lTold << (oEvent.type == QAccessible::Focus ? "focus: " : "description: ") + oEvent.description;
        QVERIFY2(!lTold.isEmpty(), "no focus back on the swatch");
        // The description must change exactly once, before the focus returns to the swatch. Every
        // entry after it must be a focus event that already carries the new description.
        QCOMPARE(lTold.first(), "description: " + sNamed);
        QCOMPARE(lTold.filter("description: ").size(), 1);
        for (const QString& sFocus : lTold.mid(1))
            QCOMPARE(sFocus, "focus: " + sNamed);
        QColor oShown;
        // Which colour to read depends on the editor: the watermark has one colour, and printed
        // mentions has a text colour and a background colour, told apart by the swatch named in
        // the keys.
        if (auto* pWatermark = qobject_cast<VornPrinterWatermark*>(pScreen))
            oShown = pWatermark->currentColor();
        else if (keys.contains("tpTextColor"))
            oShown = qobject_cast<VornPrinterTextPrint*>(pScreen)->textColor();
        else
            oShown = qobject_cast<VornPrinterTextPrint*>(pScreen)->backColor();
        QCOMPARE(oShown.rgb(), oChosen.rgb());
        QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Description),
                 QString::fromUtf8("vert foncé (#0c783c)"));
    }

    // Back from an option editor, the focus is on the link that opened it,
    // where the user left the options.
    void focusBackOnTheEditorsLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("editor");
        // The watermark row leaves the editor's starting focus unchecked, so only the way back to
        // the link is tested there.
        QTest::newRow("period") << "periodBtn" << "addBtn";
        QTest::newRow("watermark") << "watermarkBtn" << "";
        QTest::newRow("keywords") << "descTagsBtn" << "tagEnter";
        QTest::newRow("image quality") << "imageQualityBtn" << "qualitySlider";
    }

    void focusBackOnTheEditorsLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, editor);
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        // The options step lives in the controller's own window here, so opening an editor swaps
        // the screen in the same window that the test follows.
        VornPrinterSecurity* pOptions = optionsInItsWindow(oController);
        QVERIFY(pOptions);
        VornPrinterWindow& oWindow = *oController.window();
        QCOMPARE(focusName(&oWindow), QString("periodHover"));
        type(&oWindow, "@" + link + " Return");
        // Any screen other than the options step means the link opened its editor.
        QTRY_VERIFY(oWindow.currentScreen != pOptions);
        if (!editor.isEmpty())
            QCOMPARE(focusName(&oWindow), editor);
        type(&oWindow, "Escape");
        // The static_cast is needed because QCOMPARE wants both sides of the same type. Escape
        // with nothing changed returns to the same options object, not a new one.
        QTRY_COMPARE(oWindow.currentScreen, static_cast<QWidget*>(pOptions));
        QCOMPARE(focusName(&oWindow), link);
        // And Return there opens the same editor again.
        type(&oWindow, "Return");
        QTRY_VERIFY(oWindow.currentScreen != pOptions);
        type(&oWindow, "Escape");
        QTRY_COMPARE(oWindow.currentScreen, static_cast<QWidget*>(pOptions));
        QCOMPARE(focusName(&oWindow), link);
    }

    // An editor holding a change, left by Escape and "Quitter sans
    // enregistrer" ("Leave without saving"), by a click or from the keys:
    // the focus goes from the question straight to the options' link that
    // opened the editor, even where the window manager gives the window
    // the keyboard back the moment the question hides; no focus event
    // names a field of the editor that goes.
    void discardedEditorHandsTheFocusStraightBack_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("change"); // the keys that change something in the editor
        QTest::addColumn<QString>("yes");
        QTest::addColumn<bool>("keys"); // the question answered from the keys: Tab to yes, Return
        // Each editor runs twice: once with the question answered by a click, once from the keys.
        // An empty language keeps the program's own texts; "en" loads the English translation.
        for (const bool bKeys : {false, true}) {
            const char* sHow = bKeys ? ", by the keys" : ", by a click";
            QTest::newRow(qPrintable(QStringLiteral("watermark") + sHow))
                << "" << "watermarkBtn" << "#filigraneTextType Space #filigraneText Budget"
                << "Quitter sans enregistrer" << bKeys;
            QTest::newRow(qPrintable(QStringLiteral("period, English") + sHow))
                << "en" << "periodBtn" << "Return" << "Leave without saving" << bKeys;
        }
    }

    void discardedEditorHandsTheFocusStraightBack()
    {
        QFETCH(QString, language);
        QFETCH(QString, link);
        QFETCH(QString, change);
        QFETCH(QString, yes);
        QFETCH(bool, keys);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        // The scope guard removes the translation whenever the test leaves, failures included, so
        // later tests see the program's own texts.
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        VornPrinterSecurity* pOptions = optionsInItsWindow(oController);
        QVERIFY(pOptions);
        VornPrinterWindow& oWindow = *oController.window();
        // A watermark the user may change.
        oController.getWatermarkProperties().UserCanOverride = 1;
        type(&oWindow, "@" + link + " Return");
        QTRY_VERIFY(oWindow.currentScreen != pOptions);
        type(&oWindow, change);

        vorntest::AccessibleEvents oEvents;
        QString sYes;
        // Built for the main window and installed below as an event filter on the question box. It
        // reproduces a window manager that hands the keyboard back to the main window as soon as
        // the question hides.
        vorntest::EagerWindowManager oWindowManager(&oWindow);
        DialogAction<KSMessageBoxYN> oAnswer([&sYes, &oWindowManager, keys](KSMessageBoxYN* a_pBox) {
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            // The yes button's text is kept, so the test can check it against the expected
            // translation.
            sYes = pYes->text();
            a_pBox->installEventFilter(&oWindowManager);
            // Answered once it has the keyboard, as a user does.
            QTRY_VERIFY(a_pBox->isActiveWindow());
            if (!keys) {
                QTest::mouseClick(pYes, Qt::LeftButton);
                return;
            }
            // The question opens on its safe answer: Tab goes to yes.
            QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Tab);
            QCOMPARE(a_pBox->focusWidget(), static_cast<QWidget*>(pYes));
            QTest::keyClick(pYes, Qt::Key_Return);
        });
        type(&oWindow, "Escape");
        // No wait here: the question must have been shown and answered during the Escape press
        // itself.
        QCOMPARE(oAnswer.m_nSeen, 1);
        QCOMPARE(sYes, yes);
        QTRY_COMPARE(oWindow.currentScreen, static_cast<QWidget*>(pOptions));
        QTRY_COMPARE(focusName(&oWindow), link);
        // Lets posted events run first, so focus events that arrive late are in the record before
        // it is read.
        QVERIFY(handlePostedEvents());
        QStringList lFocused;
        // Focus events on the question's own two buttons are left out. Any other field gets its
        // accessible name appended, so a stray focus on a field of the departing editor shows up
        // by name.
        for (const AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus && oEvent.objectName != "yesBtn" && oEvent.objectName != "noBtn")
                lFocused << oEvent.objectName + (oEvent.objectName == link ? QString() : ": " + oEvent.name);
        for (const AccessibleEvent& oEvent : oEvents.events()) if (oEvent.type == QAccessible::Focus || oEvent.type==QAccessible::DialogStart|| oEvent.type==QAccessible::DialogEnd|| oEvent.type==QAccessible::ObjectHide) qDebug() << "DBG" << oEvent.at << oEvent.type << oEvent.objectName << oEvent.className;
        // The joined list must be exactly the link: one focus event outside the question, and it
        // is on the link.
        QCOMPARE(lFocused.join(", "), link);
    }

    // The options step reads as the screen does: it opens on the top-left
    // tile, Tab goes tile after tile, left to right and row after row, to
    // BACK and SEND, then to the window's header and round to the first tile
    // again; Shift+Tab from the first tile goes up to the header.
    void optionsTabOrderFollowsTheScreen()
    {
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        pushOptions(oController);
        oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        oController.account().sServerVersion = QStringLiteral("3.0.0");
        VornPrinterWindow oWindow(oController, true);
        // The header as the signed-in wizard shows it at this step.
        emit oController.disconnectVisible(true);
        emit oController.saveProfileVisible(true);
        QVERIFY(showScreen("options", oController, oWindow));
        const QStringList lTiles{"periodHover",   "periodBtn",     "printCheck",      "printHover",
                                 "downloadCheck", "downloadHover", "watermarkHover",  "watermarkBtn",
                                 "printTextHover", "printTextBtn", "screenshotHover", "infoFilterBtn",
                                 "descTagsBtn",   "tagsHover",     "imageQualityBtn", "imageQualityHover",
                                 "saveLocal",     "saveLocalInfo"};
        // The cycle has 23 entries: 18 tiles, BACK, SEND, the two header buttons, and periodHover
        // again after the wrap.
        const QStringList lCycle =
            lTiles + QStringList{"backButton", "validateButton", "saveProfile", "disconnectButton", "periodHover"};
        // The starting focus is recorded first, then 22 Tabs are pressed, so the last entry shows
        // the wrap back to the first tile.
        QStringList lStops{focusName(&oWindow)};
        for (int i = 1; i < lCycle.size(); ++i) {
            type(&oWindow, "Tab");
            lStops << focusName(&oWindow);
        }
        QCOMPARE(lStops, lCycle);
        // Shift+Tab from the first tile, reached again after the wrap, must go up to the last
        // header button.
        type(&oWindow, "Backtab");
        QCOMPARE(focusName(&oWindow), QString("disconnectButton"));
    }

    // MANAGE from the keys: the protection button that its notice names
    // opens the notice again; on the options page a locked tile tells why it
    // is locked, as the mouse over it does.
    void manageFromTheKeys()
    {
        QTemporaryDir oFolder;
        // The manager opens a document file inside the temporary folder, which is removed when the
        // test ends.
        VornManagerController oController(oFolder.path() + "/copie.vorn", true);
        QVERIFY(loadServiceConfiguration(oController, "\"Options\":{}"));
        oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        oController.document().nSecurityMode = 2;
        oController.document().sContentPassword = QStringLiteral("Clavier-2026-Fort!");
        // The notice was read once: it does not open by itself.
        VornSettings().setValue(QStringLiteral("AlternateSecurityWarning"), true);
        VornPrinterWindow oWindow(oController, false);
        auto* pScreen = new VornManagerSecurity(oController);
        oWindow.setScreen(pScreen);
        oWindow.show();
        QApplication::setActiveWindow(&oWindow);
        QVERIFY(QTest::qWaitForWindowActive(&oWindow));

        // Return goes to the notice's focused field when the notice holds the focus, otherwise to
        // the notice itself. Either way the notice is dismissed from the keys.
        DialogAction<VornAlternateSecurityAlert> oNotice([](VornAlternateSecurityAlert* a_pNotice) {
            QWidget* pFocus = QApplication::focusWidget();
            QTest::keyClick(pFocus && pFocus->window() == a_pNotice ? pFocus : a_pNotice, Qt::Key_Return);
        });
        // The focus starts in the contact field, and Tab presses walk from there to the protection
        // button.
        type(&oWindow, "#contactEdit @alternateSecurity Return");
        QTRY_COMPARE(oNotice.m_nSeen, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The window manager gives the window back its activity.
        QApplication::setActiveWindow(&oWindow);
        QVERIFY(QTest::qWaitForWindowActive(&oWindow));

        // Space on the options button must show the options container, where the locked tiles are.
        type(&oWindow, "#options Space");
        QTRY_VERIFY(pScreen->findChild<QWidget*>("optionsContainer")->isVisible());
        // The test looks for a visible label with this exact text, which is the explanation of why
        // a tile is locked.
        const QString sWhy = QStringLiteral("Ces options sont accessibles uniquement à la création du document");
        const auto whyShown = [pScreen, &sWhy] {
            for (const QLabel* pLabel : pScreen->findChildren<QLabel*>())
                if (pLabel->isVisible() && pLabel->text() == sWhy)
                    return true;
            return false;
        };
        type(&oWindow, "@watermarkThumbLock");
        // Reaching the locked tile shows nothing. Only Space shows the explanation, and Tab hides
        // it again while moving to the next locked tile.
        QVERIFY(!whyShown());
        type(&oWindow, "Space");
        QTRY_VERIFY(whyShown());
        type(&oWindow, "Tab");
        QTRY_VERIFY(!whyShown());
        QCOMPARE(focusName(&oWindow), QString("printTextThumbLock"));
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
        // The window is told to drop the screen before the screen is deleted, and both happen
        // before the window itself goes out of scope.
        oWindow.setScreen(nullptr);
        delete pScreen;
    }

    // A screen reader reaches each recipient's row and every control on it,
    // each named after what it does and for whom.
    void recipientRowsAreReachable()
    {
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        pushOptions(oController);
        const QString sShared = QStringLiteral("partage@ailleurs.test");
        auto* pGuest = new VornEnlistmentContact(kGuest, false);
        // The guest carries a child contact, which must get a row of its own among the visible
        // rows.
        pGuest->m_lChildren << new VornEnlistmentContact(sShared, false);
        oController.document().lContacts << new VornEnlistmentContact(kReader, false) << pGuest;
        VornPrinterWindow oWindow(oController, true);
        QWidget* pScreen = showScreen("recipient rows", oController, oWindow);
        QVERIFY(pScreen);
        QCoreApplication::processEvents();
        QStringList lRows;
        // Only visible rows count. Each must be reachable from the keyboard and must name its
        // recipient's address in its accessible name.
        for (auto* pRow : pScreen->findChildren<VornPrinterContactCell*>()) {
            if (!pRow->isVisible())
                continue;
            lRows << pRow->mail();
            QVERIFY2(reachable(&oWindow, pRow), qPrintable(pRow->mail()));
            QAccessibleInterface* pRowObject = QAccessible::queryAccessibleInterface(pRow);
            QVERIFY2(pRowObject->text(QAccessible::Name).contains(pRow->mail()),
                     qPrintable(pRowObject->text(QAccessible::Name)));
            int nControls = 0;
            for (auto* pControl : pRow->findChildren<QAbstractButton*>()) {
                if (!pControl->isVisible())
                    continue;
                ++nControls;
                QVERIFY2(reachable(&oWindow, pControl), qPrintable(pRow->mail() + ' ' + pControl->objectName()));
                const QString sName = QAccessible::queryAccessibleInterface(pControl)->text(QAccessible::Name);
                // Every visible button on a row must name that row's address, so the reader knows
                // whom the control acts on.
                QVERIFY2(sName.contains(pRow->mail()), qPrintable(pControl->objectName() + ": " + sName));
            }
            // The owner's row is exempt. Every other row needs at least two visible controls, such
            // as the switch and the remove cross.
            QVERIFY2(pRow->contact()->m_bOwner || nControls >= 2, qPrintable(pRow->mail()));
        }
        // Sorting makes the check ignore the order of the rows on screen. The four expected
        // addresses here are already in sorted order.
        lRows.sort();
        QCOMPARE(lRows, QStringList({kSender, kGuest, kReader, sShared}));
        // Beyond the rows, no control in the window may be left without a name.
        const QStringList lUnnamed = unnamedControls(&oWindow);
        QVERIFY2(lUnnamed.isEmpty(), qPrintable(lUnnamed.join('\n')));
    }

    // What a screen reader is told of the protection screen.
    void protectionScreenIsNamed()
    {
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        // Both optional protections are allowed, so the eight widgets checked below exist on the
        // screen.
        QVERIFY(loadServiceConfiguration(oController, "\"Options\":{\"AllowPassProtection\":true,\"AllowLinkProtection\":true}"));
        oController.account().sServerVersion = QStringLiteral("3.0.0");
        // Shown as a window of its own, without the wizard window around it, and only checked for
        // exposure, not for activity.
        VornAlternateSecurity oScreen(&oController);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        for (const char* sName : {"protectVPPass", "protectVornPass", "protectPassword", "protectLink", "validate",
                                  "descLabelContainer", "descLabel", "passEdit"}) {
            QWidget* pWidget = oScreen.findChild<QWidget*>(sName);
            QVERIFY2(pWidget, sName);
            QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pWidget);
            QVERIFY2(pAccessible, sName);
            QVERIFY2(!pAccessible->text(QAccessible::Name).trimmed().isEmpty(), sName);
        }
        auto* pRadio = oScreen.findChild<QRadioButton*>("protectPassword");
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pRadio);
        QCOMPARE(pAccessible->role(), QAccessible::RadioButton);
        QCOMPARE(pAccessible->text(QAccessible::Name), QString("Protéger mon contenu par un mot de passe"));
        // A '<' in the description would mean the screen reader is given markup instead of plain
        // text.
        QVERIFY(!pAccessible->text(QAccessible::Description).contains('<'));
        QVERIFY(QAccessible::queryAccessibleInterface(&oScreen)->childCount() > 0);
    }

    // From the presentation to the success page without the mouse: the
    // reader has an account, the guest has none.
    void printJobFromTheKeyboard()
    {
        PrintJob oJob("clavier", kAnnualReport);
        auto pController = started(oJob);
        // Waits up to 30 seconds for the started wizard to reach its presentation screen before
        // taking the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterPres*>(pController->window()->currentScreen), 30000);
        QWidget* pWindow = pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));

        type(pWindow, "Return");
        QTRY_VERIFY(qobject_cast<VornPrinterSelectFile*>(pController->window()->currentScreen));
        QCOMPARE(focusName(pWindow), QString("documentTitle"));
        type(pWindow, "Tab");
        // One Tab from the title makes NEXT available. The test waits for that before going back.
        QTRY_VERIFY(child<QWidget>(pController->window()->currentScreen, "validate")->isEnabled());
        type(pWindow, "Backtab");
        QCOMPARE(focusName(pWindow), QString("documentTitle"));
        // Back in the title by Tab, its text is selected: End, then the words.
        type(pWindow, "End Space 2026 Return");

        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterEnlistment*>(pController->window()->currentScreen), 30000);
        QWidget* pRecipients = pController->window()->currentScreen;
        // The address field must be usable and must hold the focus again before each address is
        // typed.
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pRecipients, "contactEdit")->isEnabled(), 30000);
        QTRY_COMPARE(focusName(pWindow), QString("contactEdit"));
        type(pWindow, kReader + " Return");
        // The added reader is accepted either in the document's contacts or in the screen's own
        // list.
        QTRY_VERIFY_WITH_TIMEOUT(VornEnlistmentContact::findContact(pController->document().lContacts, kReader)
                                     || VornEnlistmentContact::findContact(
                                         qobject_cast<VornPrinterEnlistment*>(pRecipients)->contacts(), kReader),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pRecipients, "contactEdit")->isEnabled(), 30000);
        QTRY_COMPARE(focusName(pWindow), QString("contactEdit"));
        type(pWindow, kGuest + " Return");
        QTRY_VERIFY_WITH_TIMEOUT(VornEnlistmentContact::findContact(
                                     qobject_cast<VornPrinterEnlistment*>(pRecipients)->contacts(), kGuest),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pRecipients, "contactEdit")->isEnabled(), 30000);
        // tabTo returns an empty string once the note is reached. Otherwise its value lists the
        // fields passed.
        QCOMPARE(tabTo(pWindow, "mailNote"), QString());
        type(pWindow, "Bonjour Tab");
        // Tab leaves the note without adding a tab character, so the note holds exactly the typed
        // word.
        QCOMPARE(child<QPlainTextEdit>(pRecipients, "mailNote")->toPlainText(), QString("Bonjour"));
        QCOMPARE(tabTo(pWindow, "validateButton"), QString());
        type(pWindow, "Return");

        // Options: printing forbidden with Space, then SEND with Return.
        QTRY_VERIFY(qobject_cast<VornPrinterSecurity*>(pController->window()->currentScreen));
        auto* pOptions = qobject_cast<VornPrinterSecurity*>(pController->window()->currentScreen);
        QCOMPARE(focusName(pWindow), QString("periodHover"));
        QCOMPARE(tabTo(pWindow, "printCheck"), QString());
        // Space flips the print right whichever way it started, so the check compares with the
        // value read before the press.
        const bool bPrintable = pOptions->printable();
        type(pWindow, "Space");
        QCOMPARE(pOptions->printable(), !bPrintable);
        // Both spies exist before SEND is pressed, so a finalization signal that comes out at any
        // point after it is caught.
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oFailed(pController.get(), &VornPrinterController::vornFinalizationError);
        type(pWindow, "Return");

        // The guest has no account: the protection screen starts on the
        // chosen mode; the arrows choose the password, Tab goes to its field,
        // Return confirms.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornAlternateSecurity*>(pController->window()->currentScreen), 60000);
        // Only the guest has no account, which is why SEND leads to the protection screen. Up to
        // 60 seconds are allowed to reach it.
        QTRY_COMPARE(focusName(pWindow), QString("protectVornPass"));
        // The arrow key moves both the focus and the check to the password mode, in one step.
        type(pWindow, "Down");
        QCOMPARE(focusName(pWindow), QString("protectPassword"));
        QVERIFY(child<QRadioButton>(pController->window()->currentScreen, "protectPassword")->isChecked());
        type(pWindow, "Tab");
        QCOMPARE(focusName(pWindow), QString("passEdit"));
        // The password is typed into its field, and Return confirms it; the document then records
        // security mode 2.
        type(pWindow, "Clavier-2026-Fort! Return");
        QCOMPARE(pController->document().nSecurityMode, 2);

        // Waits up to 120 seconds for either outcome. If an error came, the first argument of its
        // first emission becomes the failure message.
        QTRY_VERIFY_WITH_TIMEOUT(!oDone.isEmpty() || !oFailed.isEmpty(), 120000);
        QVERIFY2(oFailed.isEmpty(), qPrintable(oFailed.value(0).value(0).toString()));
        QVERIFY(pController->m_bSent);
        QCOMPARE(pController->document().sTitle, QString("Rapport annuel 2026"));
        QCOMPARE(pController->document().sMailNote, QString("Bonjour"));
        // The success page: the focus is on QUITTER, which Return presses.
        auto* pSending = qobject_cast<VornPrinterOutputs*>(pController->window()->currentScreen);
        QVERIFY(pSending);
        QTRY_VERIFY(pSending->findChild<QWidget*>("doneScreen")->isVisible());
        // Closes are counted only from here on, so the single close expected below is the one made
        // by QUITTER.
        pController->m_bCountCloses = true;
        QApplication::setActiveWindow(pWindow);
        QTRY_COMPARE(focusName(pWindow), QString("quitBtn"));
        type(pWindow, "Return");
        QTRY_COMPARE(pController->m_nCloses, 1);
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test. The class is
// declared in this source file, so its moc output is included right after.
QTEST_MAIN(TestKeyboardScreens)
#include "tst_keyboardscreens.moc"
