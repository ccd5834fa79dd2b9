// The recipients screen driven with clicks and keys against the local
// service: addresses, tags and groups looked up there, duplicates refused,
// each row's rights, private and acknowledgement, the note, and the way out.
#include "core/vornsettingsfile.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vorndirectory.h"
#include "recipients/vorndirectorymodel.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "recipients/vornprinterenlistment.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksswitchbutton.h"

#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "common/menuloopguard.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTranslator>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <rapidjson/document.h>

using namespace kestrane;
using vorntest::child;
using vorntest::whenShown;

namespace {

const QString kLogin = QStringLiteral("me@vornfiles.test");
const char* const kPassword = "Sender-Password-1";
// Members of the team group "Projet Alpha" (contacts 0, 6, ..., 54).
const int kAlphaMembers = 10;
// How long a look-up may take on a loaded machine running the sanitizers;
// the waits end as soon as it is answered.
const int kLookUpMs = 120000;

// Types a text as keys; letters outside ASCII go as text events.
void typeText(QWidget* a_pWidget, const QString& a_sText)
{
    for (const QChar cChar : a_sText) {
        if (cChar.unicode() < 128)
            QTest::keyClick(a_pWidget, cChar.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, a_pWidget, Qt::Key_unknown, QString(cChar), Qt::NoModifier);
    }
}

void pushConfiguration(VornController& a_oController, const QByteArray& a_oOptions)
{
    rapidjson::Document oAnswer;
    const QByteArray oText = "{\"configuration\":{\"Options\":{" + a_oOptions + "}}}";
    oAnswer.Parse(oText.constData());
    a_oController.account().oConfiguration.loadServerConfiguration(oAnswer);
}

} // namespace

class TestEnlistmentScreen : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    vorntest::SessionController m_oController;
    VornPrinterEnlistment* m_pScreen = nullptr;
    VornEnlistmentContactList m_lHandedOver;

    QLineEdit* edit() { return child<QLineEdit>(m_pScreen, "contactEdit"); }
    QTreeWidget* tree() { return child<QTreeWidget>(m_pScreen, "contactList"); }
    VornEnlistmentContact* owner() { return m_pScreen->contacts().first(); }

    QStringList childNames(const VornEnlistmentContact* a_pContact)
    {
        QStringList lNames;
        for (const VornEnlistmentContact* pChild : a_pContact->m_lChildren)
            lNames << pChild->m_sUserName;
        return lNames;
    }

    // The row showing an address, at any depth.
    VornPrinterContactCell* rowOf(const QString& a_sMail)
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            auto* pRow = qobject_cast<VornPrinterContactCell*>(tree()->itemWidget(*it, 0));
            if (pRow && pRow->mail() == a_sMail)
                return pRow;
        }
        return nullptr;
    }

    // What a reader finds of a switch, walking the window's tree: 1 checked,
    // 0 not, -1 found without a checkable state, -2 not found.
    int heard(KSSwitchButton* a_pSwitch)
    {
        int nHeard = -2;
        vorntest::walkAccessible(QAccessible::queryAccessibleInterface(m_pScreen->window()),
                                 [&](QAccessibleInterface* a_pObject) {
                                     if (a_pObject->object() != a_pSwitch)
                                         return;
                                     const QAccessible::State oState = a_pObject->state();
                                     nHeard = a_pObject->role() == QAccessible::CheckBox && oState.checkable
                                                  ? int(bool(oState.checked))
                                                  : -1;
                                 });
        return nHeard;
    }

    // Acts on a switch the way a user does: "reader" by the toggle action a
    // screen reader offers, "Space" from the keyboard, "mouse" by a click.
    static void actOn(KSSwitchButton* a_pSwitch, const QString& a_sWay)
    {
        if (a_sWay == "Space") {
            a_pSwitch->setFocus(Qt::TabFocusReason);
            QTest::keyClick(a_pSwitch, Qt::Key_Space);
        } else if (a_sWay == "mouse") {
            QTest::mouseClick(a_pSwitch, Qt::LeftButton);
        } else {
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(a_pSwitch);
            QAccessibleActionInterface* pActions = pObject ? pObject->actionInterface() : nullptr;
            QVERIFY(pActions);
            QVERIFY2(pActions->actionNames().contains(QAccessibleActionInterface::toggleAction()),
                     qPrintable(pActions->actionNames().join(", ")));
            pActions->doAction(QAccessibleActionInterface::toggleAction());
        }
    }

    int rowCount()
    {
        int nCount = 0;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            nCount += tree()->itemWidget(*it, 0) != nullptr;
        return nCount;
    }

    // Types a text, presses the add button (or Return), and waits for the
    // look-up to end; the notice shown on the way, if any.
    QString add(const QString& a_sText, bool a_bReturn = false)
    {
        QString sNotice;
        auto pWatch = whenShown<KSMessageBox>(
            [&sNotice](KSMessageBox* a_pBox) {
                sNotice = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            },
            kLookUpMs);
        typeText(edit(), a_sText);
        if (a_bReturn)
            QTest::keyClick(edit(), Qt::Key_Return);
        else
            QTest::mouseClick(child<QPushButton>(m_pScreen, "addContactButton"), Qt::LeftButton);
        // The screen takes the controls away as it asks, and gives them back
        // once it has taken the answer in, the text used and gone or kept
        // selected; a notice it shows on the way is read before the handling
        // of the answer returns. The caller's checks tell what came if the
        // wait ran out.
        (void)QTest::qWaitFor(
            [this] { return edit()->isEnabled() && (edit()->text().isEmpty() || edit()->hasSelectedText()); },
            kLookUpMs);
        // What the screen says of it is said once it is back in its event
        // loop.
        (void)vorntest::handlePostedEvents();
        return sNotice;
    }

    // The screen as the wizard opens it, once its directories are in: the
    // directory button and the private option show.
    void openScreen()
    {
        m_pScreen = new VornPrinterEnlistment(m_oController, true);
        m_pScreen->addContactMail({new VornEnlistmentContact(kLogin, true)});
        m_pScreen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pScreen));
        QTRY_VERIFY(child<QWidget>(m_pScreen, "screenContainer")->isEnabled());
        QVERIFY(child<QWidget>(m_pScreen, "dirBtn")->isVisible());
        QVERIFY(child<QWidget>(m_pScreen, "privateTopContainer")->isVisible());
    }

    void closeScreen()
    {
        // The records belong to whoever the screen handed them to.
        const VornEnlistmentContactList lRecords = m_pScreen->contacts();
        delete m_pScreen;
        m_pScreen = nullptr;
        qDeleteAll(lRecords);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        QVERIFY(vorntest::signInSession(m_oService, m_oController, kLogin, kPassword));
        pushConfiguration(m_oController, "\"IsFreeAccount\":false");
    }

    void init() { openScreen(); }

    void cleanup()
    {
        closeScreen();
        m_oService.control("fail/clear");
        m_oService.control("forge/clear");
    }

    void addsByAddressTagAndGroup()
    {
        QCOMPARE(rowCount(), 1);
        QCOMPARE(add("Alice.Test@Example.FR"), QString());
        QCOMPARE(childNames(owner()), QStringList{"Alice.Test@Example.FR"});
        QVERIFY(rowOf("Alice.Test@Example.FR"));
        QCOMPARE(vorntest::lastRequestParams(m_oService, "/v1/printer/userfromtag").value("tagorusername").toString(),
                 QString("Alice.Test@Example.FR"));

        // A tag of the directory brings its six members.
        QCOMPARE(add("juristes", true), QString());
        QCOMPARE(owner()->m_lChildren.size(), 7);
        QCOMPARE(rowCount(), 8);

        // A group name known to one directory is looked up as that group.
        QCOMPARE(add("projet alpha"), QString());
        QCOMPARE(vorntest::lastRequestParams(m_oService, "/v1/printer/userfromgroup").value("groupid").toString(),
                 QString("202"));
        QCOMPARE(owner()->m_lChildren.size(), 7 + kAlphaMembers);
        QCOMPARE(rowCount(), 8 + kAlphaMembers);
        for (const VornEnlistmentContact* pChild : owner()->m_lChildren)
            QVERIFY(rowOf(pChild->m_sUserName));

        // Deleting a row takes its record away.
        VornPrinterContactCell* pRow = rowOf("Alice.Test@Example.FR");
        QTest::mouseClick(pRow->findChild<QPushButton*>("deleteContact"), Qt::LeftButton);
        QTRY_VERIFY(!rowOf("Alice.Test@Example.FR"));
        QVERIFY(!childNames(owner()).contains("Alice.Test@Example.FR"));
        QCOMPARE(rowCount(), 7 + kAlphaMembers);
    }

    // A text that names nobody: the service answers an empty list and the
    // screen says so itself, in the user's language, adding no row.
    void unknownTagInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("French") << "" << QString::fromUtf8("Aucun contact ne correspond à ce tag");
        QTest::newRow("English") << "en" << "No contact matches this tag";
        QTest::newRow("Spanish") << "es" << QString::fromUtf8("Ningún contacto corresponde a esta etiqueta");
    }

    void unknownTagInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, notice);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const int nRows = rowCount();
        const QString sShown = add("jean dupont");
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(sShown, notice);
        QCOMPARE(rowCount(), nRows);
    }

    void groupsByDirectory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("added");
        QTest::newRow("label and its directory") << "Projet Alpha (Annuaire de l'équipe)" << "" << kAlphaMembers;
        QTest::newRow("label in another directory")
            << "Projet Alpha (Annuaire personnel)" << "Aucun groupe de ce nom n'a été trouvé dans l'annuaire indiqué"
            << 0;
        QTest::newRow("unknown text") << "personne" << QString::fromUtf8("Aucun contact ne correspond à ce tag") << 0;
    }

    void groupsByDirectory()
    {
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QFETCH(int, added);
        // Should a look-up fail, the user cancels its retry.
        auto pQuestion = whenShown<KSMessageBoxYN>(
            [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton); },
            kLookUpMs);
        QCOMPARE(add(text), notice);
        QCOMPARE(owner()->m_lChildren.size(), added);
        QVERIFY(edit()->isEnabled());
        // Used, the text goes; what brought nobody stays to be corrected.
        QCOMPARE(edit()->text(), added ? QString() : text);
        QCOMPARE(edit()->selectedText(), edit()->text());
    }

    // Return on an address that is refused, or on a text that names nobody:
    // after the notice the field has the keys back with what was typed, all
    // of it selected, as a reader hears it there; one key replaces it, the
    // arrows correct it.
    void refusedTextStaysSelected_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::newRow("invalid address, French")
            << "" << "jean.dupont@exemple"
            << QString::fromUtf8("Ces adresses ne sont pas des adresses e-mail valides et n'ont pas été ajoutées");
        QTest::newRow("invalid address, English")
            << "en" << "jean.dupont@exemple" << "These are not valid e-mail addresses and were not added";
        QTest::newRow("nobody, French") << "" << "jean dupont" << QString::fromUtf8("Aucun contact ne correspond à ce tag");
        QTest::newRow("nobody, English") << "en" << "jean dupont" << "No contact matches this tag";
    }

    void refusedTextStaysSelected()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto removeTranslator = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        edit()->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        const QString sShown = add(text, true);
        QVERIFY2(sShown.startsWith(notice), qPrintable(sShown));
        QCOMPARE(owner()->m_lChildren.size(), 0);
        QCOMPARE(QApplication::focusWidget(), edit());
        QCOMPARE(edit()->text(), text);
        QCOMPARE(edit()->selectedText(), text);
        // The field as a reader last met it, and its selection now.
        const QList<vorntest::AccessibleEvent> lFocus = oEvents.of(edit(), QAccessible::Focus);
        QVERIFY(!lFocus.isEmpty());
        QCOMPARE(lFocus.last().value, text);
        QAccessibleTextInterface* pText = QAccessible::queryAccessibleInterface(edit())->textInterface();
        QVERIFY(pText);
        QCOMPARE(pText->selectionCount(), 1);
        int nStart = -1;
        int nEnd = -1;
        pText->selection(0, &nStart, &nEnd);
        QCOMPARE(nStart, 0);
        QCOMPARE(nEnd, text.size());
        // Corrected from the keys where it stands.
        QTest::keyClick(edit(), Qt::Key_End);
        if (text.contains('@'))
            QTest::keyClicks(edit(), ".fr");
        QCOMPARE(edit()->text(), text.contains('@') ? text + ".fr" : text);
        edit()->clear();
    }

    void duplicatesAreRefused_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("children");
        QTest::newRow("the sender") << QStringList() << kLogin
                                    << "Le propriétaire du document est toujours autorisé pour la lecture du document."
                                    << 0;
        QTest::newRow("an address in another case")
            << QStringList{"bob@exemple.fr"} << "bob@exemple.fr"
            << "Le contact est déjà présent parmi les lecteurs autorisés." << 1;
        QTest::newRow("a whole tag") << QStringList{"comité"} << "comité"
                                     << "Les contacts sont déjà présents parmi les lecteurs autorisés." << 3;
        QTest::newRow("part of a tag")
            << QStringList{"zoe.bertrand2@vornfiles-local.test"} << "comité"
            << "Certains des contacts indiqués sont déjà présents parmi les lecteurs autorisés." << 3;
    }

    void duplicatesAreRefused()
    {
        QFETCH(QStringList, first);
        QFETCH(QString, again);
        QFETCH(QString, notice);
        QFETCH(int, children);
        for (const QString& sText : first)
            QCOMPARE(add(sText), QString());
        QCOMPARE(add(again), notice);
        QCOMPARE(owner()->m_lChildren.size(), children);
        QCOMPARE(rowCount(), 1 + children);
    }

    // A group look-up that fails is asked again for that same group, never
    // as an empty look-up.
    void failedGroupIsRetried()
    {
        m_oService.control("fail", {{"path", "/v1/printer/userfromgroup"}, {"status", 500}, {"times", 1}});
        auto pRetry = whenShown<KSMessageBoxYN>(
            [](KSMessageBoxYN* a_pBox) {
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
            },
            kLookUpMs);
        const int nTagLookUps = m_oService.control("log").value("requests").toArray().size();
        QCOMPARE(add("Projet Alpha"), QString());
        QVERIFY(*pRetry);
        QCOMPARE(owner()->m_lChildren.size(), kAlphaMembers);
        int nGroupRequests = 0;
        int nTagRequests = 0;
        const QJsonArray lRequests = m_oService.control("log").value("requests").toArray();
        for (int i = nTagLookUps; i < lRequests.size(); ++i) {
            const QString sPath = lRequests.at(i).toObject().value("path").toString();
            nGroupRequests += sPath == "/v1/printer/userfromgroup";
            nTagRequests += sPath == "/v1/printer/userfromtag";
        }
        QCOMPARE(nGroupRequests, 2);
        QCOMPARE(nTagRequests, 0);
        QCOMPARE(vorntest::lastRequestParams(m_oService, "/v1/printer/userfromgroup").value("groupid").toString(),
                 QString("202"));
    }

    // A look-up that the service refuses (its error for an address, a tag
    // or a group), not tried again: what was typed stays in the field, all
    // of it selected, to be tried again or corrected.
    void refusedLookUpKeepsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("address") << "ana@exemple.fr" << "/v1/printer/userfromtag";
        QTest::newRow("tag") << "collegues" << "/v1/printer/userfromtag";
        QTest::newRow("group") << "Projet Alpha" << "/v1/printer/userfromgroup";
    }

    void refusedLookUpKeepsTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        const QString sError = QString::fromUtf8("Service momentanément indisponible.");
        m_oService.control("forge", {{"path", path},
                                     {"times", 1},
                                     {"answer", QJsonObject{{"status", 7}, {"error", sError}}}});
        QString sAsked;
        auto pCancel = whenShown<KSMessageBoxYN>(
            [&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            },
            kLookUpMs);
        QCOMPARE(add(text, true), QString());
        QVERIFY(*pCancel);
        QCOMPARE(sAsked, sError);
        QCOMPARE(owner()->m_lChildren.size(), 0);
        QVERIFY(edit()->isEnabled());
        QCOMPARE(edit()->text(), text);
        QCOMPARE(edit()->selectedText(), text);
    }

    void rowsSetRightsPrivateAndAcknowledgement()
    {
        // One recipient that may be private (as a record of the directory
        // may), one from the service.
        auto* pAnaIncoming = new VornEnlistmentContact("ana@exemple.fr", false);
        pAnaIncoming->m_bPrivateSettable = true;
        m_pScreen->addContactMail({pAnaIncoming});
        QCOMPARE(add("ben@exemple.fr"), QString());
        VornPrinterContactCell* pAna = rowOf("ana@exemple.fr");
        VornPrinterContactCell* pBen = rowOf("ben@exemple.fr");
        VornEnlistmentContact* pAnaRecord = pAna->contact();
        VornEnlistmentContact* pBenRecord = pBen->contact();
        auto* pAll = child<KSSwitchButton>(m_pScreen, "rightsAll");

        // Rights: the row's switch asks, the editor sets the record and the switch.
        QVERIFY(!pAnaRecord->getCanAddRights());
        QTest::mouseClick(pAna->findChild<KSSwitchButton*>("rights"), Qt::LeftButton);
        QVERIFY(pAnaRecord->getCanAddRights());
        QVERIFY(pAna->findChild<KSSwitchButton*>("rights")->isSwitchOn());
        QVERIFY(!pBenRecord->getCanAddRights());
        QVERIFY(!pAll->isSwitchOn());
        // The switch for all gives everyone the right, then takes it back.
        QTest::mouseClick(pAll, Qt::LeftButton);
        QVERIFY(pBenRecord->getCanAddRights() && pAnaRecord->getCanAddRights());
        QVERIFY(pAll->isSwitchOn());
        QTest::mouseClick(pBen->findChild<KSSwitchButton*>("rights"), Qt::LeftButton);
        QVERIFY(!pBenRecord->getCanAddRights());
        QVERIFY(pAnaRecord->getCanAddRights());
        QVERIFY(!pAll->isSwitchOn());

        // Private, on a recipient that may be private.
        auto* pPrivate = pAna->findChild<QCheckBox*>("privateContact");
        QVERIFY(pPrivate->isVisible());
        QTest::mouseClick(pPrivate, Qt::LeftButton, Qt::NoModifier, QPoint(8, pPrivate->height() / 2));
        QVERIFY(pAnaRecord->m_bPrivate);
        QVERIFY(!pBenRecord->m_bPrivate);
        // One that may not (listed in a directory other than the sender's
        // personal one) stays as it is.
        m_pScreen->addContactMail({new VornEnlistmentContact("cleo@exemple.fr", false)});
        VornPrinterContactCell* pCleo = rowOf("cleo@exemple.fr");
        auto* pCleoPrivate = pCleo->findChild<QCheckBox*>("privateContact");
        QTest::mouseClick(pCleoPrivate, Qt::LeftButton, Qt::NoModifier, QPoint(8, pCleoPrivate->height() / 2));
        QVERIFY(!pCleo->contact()->m_bPrivate);
        QVERIFY(!pCleoPrivate->isChecked());

        // Acknowledgement of one row, then off for everyone from the menu.
        auto* pAck = pBen->findChild<QCheckBox*>("ackState");
        QVERIFY(pAck->isVisible());
        QTest::mouseClick(pAck, Qt::LeftButton, Qt::NoModifier, QPoint(8, pAck->height() / 2));
        QVERIFY(pBenRecord->m_bAcknowledge);
        QVERIFY(!pAnaRecord->m_bAcknowledge);
        auto* pMenuButton = child<QPushButton>(m_pScreen, "ackMenuBtn");
        QTimer::singleShot(100, [] {
            auto* pMenu = vorntest::visibleTopLevel<QMenu>();
            auto* pChoice = pMenu->findChild<QAction*>("ackAll");
            QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pChoice).center());
        });
        QTest::mouseClick(pMenuButton, Qt::LeftButton);
        QTRY_VERIFY(pAnaRecord->m_bAcknowledge);
        QVERIFY(pBenRecord->m_bAcknowledge);
        QVERIFY(pAna->findChild<QCheckBox*>("ackState")->isChecked());
        QVERIFY(!owner()->m_lChildren.isEmpty());
    }

    // The acknowledgement menu from the keys: Space opens it on the button,
    // which a reader hears as a menu button, collapsed, then expanded while
    // the menu is open; the menu opens on its first choice; the arrows go
    // from choice to choice, each told to a reader by the text it shows;
    // Return or Space chooses, and what the choice did to the rows is said,
    // once.
    void acknowledgementMenuFromTheKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("menu");
        const QString sFrenchMenu = QString::fromUtf8("Accusé de réception des destinataires");
        const QString sEnglishMenu = QStringLiteral("Recipients' acknowledgement of receipt");
        const QStringList lFrench{"Activer pour tous", QString::fromUtf8("Activer pour tous sauf membres de ma société"),
                                  QString::fromUtf8("Activer pour tous sauf membres de mon équipe"),
                                  QString::fromUtf8("Désactiver pour tous")};
        const QStringList lEnglish{"Enable for everyone", "Enable for everyone but members of my company",
                                   "Enable for everyone but members of my team", "Disable for everyone"};
        QTest::newRow("first, Return") << "" << "Return" << lFrench << QStringList(lFrench.mid(0, 1)) << true
                                       << QString::fromUtf8("Accusé de réception activé pour tous vos destinataires.")
                                       << sFrenchMenu;
        QTest::newRow("second, Space")
            << "" << "Down Space" << lFrench << QStringList(lFrench.mid(0, 2)) << true
            << QString::fromUtf8(
                   "Accusé de réception activé pour vos destinataires hors de votre société, les autres inchangés.")
            << sFrenchMenu;
        QTest::newRow("last, Return") << "" << "Down Down Down Return" << lFrench << lFrench << false
                                      << QString::fromUtf8("Accusé de réception désactivé pour tous vos destinataires.")
                                      << sFrenchMenu;
        QTest::newRow("third, English") << "en" << "Down Down Space" << lEnglish << QStringList(lEnglish.mid(0, 3))
                                        << true
                                        << "Acknowledgement of receipt turned on for your recipients outside your team, the others "
                                           "unchanged."
                                        << sEnglishMenu;
        QTest::newRow("last, English") << "en" << "Down Down Down Space" << lEnglish << lEnglish << false
                                       << "Acknowledgement of receipt turned off for all your recipients."
                                       << sEnglishMenu;
    }

    void acknowledgementMenuFromTheKeys()
    {
        QFETCH(QString, language);
        QFETCH(QString, keys);
        QFETCH(QStringList, items);
        QFETCH(QStringList, heard);
        QFETCH(bool, acknowledged);
        QFETCH(QString, announced);
        QFETCH(QString, menu);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        if (!language.isEmpty()) {
            // A screen made in that language.
            cleanup();
            init();
        }
        QCOMPARE(add("ana@exemple.fr"), QString());
        VornEnlistmentContact* pAna = owner()->m_lChildren.first();
        pAna->m_bAcknowledge = !acknowledged;
        vorntest::AccessibleEvents oEvents;
        auto* pMenuButton = child<QPushButton>(m_pScreen, "ackMenuBtn");
        QApplication::setActiveWindow(m_pScreen);
        pMenuButton->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* pButtonObject = QAccessible::queryAccessibleInterface(pMenuButton);
        const QAccessible::Role eRole = pButtonObject->role();
        const QAccessible::State oClosed = pButtonObject->state();
        QAccessible::State oOpen;
        QStringList lItems;
        QStringList lHeard;
        QString sMenu;
        bool bClosed = false;
        oEvents.clear();
        // The menu runs its own loop from the key that opens it.
        QTimer::singleShot(100, [&] {
            auto* pMenu = vorntest::visibleTopLevel<QMenu>();
            QVERIFY(pMenu);
            oOpen = pButtonObject->state();
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pMenu);
            sMenu = pObject->text(QAccessible::Name);
            for (int i = 0; i < pObject->childCount(); ++i)
                lItems << pObject->child(i)->text(QAccessible::Name);
            lHeard = oEvents.focusNames();
            for (const QString& sKey : keys.split(' ')) {
                const int nKey = sKey == "Down" ? Qt::Key_Down : sKey == "Space" ? Qt::Key_Space : Qt::Key_Return;
                QTest::keyClick(pMenu, Qt::Key(nKey));
                if (nKey == Qt::Key_Down)
                    lHeard << oEvents.focusNames().mid(oEvents.focusNames().size() - 1);
            }
            bClosed = !pMenu->isVisible();
            if (!bClosed)
                pMenu->close();
        });
        QTest::keyClick(pMenuButton, Qt::Key_Space);
        QCoreApplication::removeTranslator(&oTranslator);
        QTRY_VERIFY(bClosed);
        QCOMPARE(eRole, QAccessible::ButtonMenu);
        QVERIFY(oClosed.expandable && oClosed.collapsed && !oClosed.expanded);
        QVERIFY(oOpen.expandable && oOpen.expanded && !oOpen.collapsed);
        QVERIFY(pButtonObject->state().collapsed);
        // Opened, then closed: each told once.
        const QList<vorntest::AccessibleEvent> lStates = oEvents.of(pMenuButton, QAccessible::StateChanged);
        QCOMPARE(lStates.size(), 2);
        QVERIFY(lStates.at(0).changed.expanded && lStates.at(0).state.expanded);
        QVERIFY(lStates.at(1).changed.expanded && !lStates.at(1).state.expanded);
        QCOMPARE(sMenu, menu);
        QCOMPARE(lItems, items);
        QCOMPARE(lHeard, heard);
        QCOMPARE(pAna->m_bAcknowledge, acknowledged);
        QCOMPARE(rowOf("ana@exemple.fr")->findChild<QCheckBox*>("ackState")->isChecked(), acknowledged);
        QTRY_COMPARE(oEvents.announcements(), QStringList{announced});
    }

    // The acknowledgement menu through a reader's actions alone: the
    // button's press opens the menu on its first item and returns at once
    // (Qt's own press ran the menu's loop inside the reader's call until the
    // menu closed); an item's press applies its choice, says it, and closes
    // the menu, the keyboard back on the button, where the next Return
    // chooses nothing in a menu left open.
    void acknowledgementMenuByReaderActions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QString>("announced");
        QTest::newRow("the last item") << QString::fromUtf8("Désactiver pour tous") << false
                                       << QString::fromUtf8("Accusé de réception désactivé pour tous vos destinataires.");
        QTest::newRow("the first item") << "Activer pour tous" << true
                                        << QString::fromUtf8("Accusé de réception activé pour tous vos destinataires.");
    }

    void acknowledgementMenuByReaderActions()
    {
        QFETCH(QString, item);
        QFETCH(bool, acknowledged);
        QFETCH(QString, announced);
        QCOMPARE(add("ana@exemple.fr"), QString());
        VornEnlistmentContact* pAna = owner()->m_lChildren.first();
        pAna->m_bAcknowledge = !acknowledged;
        auto* pMenuButton = child<QPushButton>(m_pScreen, "ackMenuBtn");
        QMenu* pMenu = pMenuButton->menu();
        QApplication::setActiveWindow(m_pScreen);
        pMenuButton->setFocus(Qt::TabFocusReason);
        vorntest::MenuLoopGuard oLoop(pMenu);
        vorntest::AccessibleEvents oEvents;
        QAccessibleInterface* pButtonObject = QAccessible::queryAccessibleInterface(pMenuButton);
        QVERIFY(pButtonObject && pButtonObject->actionInterface());
        pButtonObject->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(pMenu->isVisible());
        oLoop.returned();
        QCOMPARE(oLoop.closed, 0);
        QCOMPARE(pMenu->activeAction(), pMenu->actions().constFirst());

        QAccessibleInterface* pMenuObject = QAccessible::queryAccessibleInterface(pMenu);
        QAccessibleInterface* pItem = nullptr;
        for (int i = 0; i < pMenuObject->childCount() && !pItem; ++i)
            if (pMenuObject->child(i)->text(QAccessible::Name) == item)
                pItem = pMenuObject->child(i);
        QVERIFY(pItem && pItem->actionInterface());
        pItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!pMenu->isVisible());
        QCOMPARE(pAna->m_bAcknowledge, acknowledged);
        QTRY_COMPARE(oEvents.announcements(), QStringList{announced});
        // The offscreen platform leaves the closed menu the active window,
        // which no X server does: the screen is active again, as there.
        QApplication::setActiveWindow(m_pScreen);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pMenuButton));

        QTest::keyClick(m_pScreen->windowHandle(), Qt::Key_Return);
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(!pMenu->isVisible());
        QCOMPARE(pAna->m_bAcknowledge, acknowledged);
        QCOMPARE(rowOf("ana@exemple.fr")->findChild<QCheckBox*>("ackState")->isChecked(), acknowledged);
    }

    // "Activer pour tous sauf membres de ma société" (de mon équipe) leaves
    // alone the typed recipients the service says are of the sender's
    // company (team): their answer carries the mark, or without it the
    // service is asked about each; one it cannot answer for gets the receipt
    // with those outside, and the user reads who. The keyboard stays on the
    // menu's button; a reader hears the result once.
    void acknowledgementButTheCompany_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("choice"); // 1 company, 2 team
        QTest::addColumn<bool>("marks"); // the answers carry "samecompany", "sameteam"
        QTest::addColumn<bool>("answered"); // the company check answers
        QTest::addColumn<QStringList>("ticked"); // of "team", "company", "outside"
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("unknown"); // listed in the notice, under its line
        QTest::addColumn<QString>("line");
        const QString sCompany = QString::fromUtf8(
            "Accusé de réception activé pour vos destinataires hors de votre société, les autres inchangés.");
        const QString sTeam = QString::fromUtf8(
            "Accusé de réception activé pour vos destinataires hors de votre équipe, les autres inchangés.");
        const QStringList lAll{"team", "company", "outside"};
        QTest::newRow("company, marked") << "" << 1 << true << true << QStringList{"outside"} << sCompany
                                         << QStringList() << QString();
        QTest::newRow("team, marked") << "" << 2 << true << true << QStringList{"company", "outside"} << sTeam
                                      << QStringList() << QString();
        QTest::newRow("company, asked") << "" << 1 << false << true << QStringList{"outside"} << sCompany
                                        << QStringList() << QString();
        QTest::newRow("company, not answered")
            << "" << 1 << false << false << lAll << sCompany << lAll
            << QString::fromUtf8(
                   "La société de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :");
        QTest::newRow("team, asked")
            << "" << 2 << false << true << lAll << sTeam << QStringList{"team", "company"}
            << QString::fromUtf8(
                   "L'équipe de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :");
        QTest::newRow("company, not answered, English")
            << "en" << 1 << false << false << lAll
            << "Acknowledgement of receipt turned on for your recipients outside your company, the others unchanged."
            << lAll << "The company of these recipients could not be known; their acknowledgement of receipt was turned on:";
        QTest::newRow("team, asked, Spanish")
            << "es" << 2 << false << true << lAll
            << QString::fromUtf8("Acuse de recibo activado para sus destinatarios ajenos a su equipo, los demás sin cambios.")
            << QStringList{"team", "company"}
            << "No se ha podido conocer el equipo de estos destinatarios; se ha activado su acuse de recibo:";
    }

    void acknowledgementButTheCompany()
    {
        QFETCH(QString, language);
        QFETCH(int, choice);
        QFETCH(bool, marks);
        QFETCH(bool, answered);
        QFETCH(QStringList, ticked);
        QFETCH(QString, said);
        QFETCH(QStringList, unknown);
        QFETCH(QString, line);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        if (!language.isEmpty()) {
            cleanup();
            init();
        }
        // A member of the sender's team, a colleague of another team, both
        // of the local directory, and an address outside the company.
        QMap<QString, QString> mAddresses{{"outside", "ana@exemple.fr"}};
        for (const QJsonValue& oContact : m_oService.control("directory").value("contacts").toArray()) {
            const QJsonArray lSources = oContact.toObject().value("sources").toArray();
            const QString sKind = lSources.contains(2) ? "team" : lSources.contains(4) ? "company" : QString();
            if (!sKind.isEmpty() && !mAddresses.contains(sKind))
                mAddresses.insert(sKind, oContact.toObject().value("address").toString());
        }
        QCOMPARE(mAddresses.size(), 3);
        m_oService.control("directory", {{"marks", marks}});
        const auto oMarks = qScopeGuard([this] { m_oService.control("directory", {{"marks", true}}); });
        if (!answered)
            m_oService.control("fail", {{"path", "/v1/printer/isfromsamecompany"}, {"status", 502}});
        for (const QString& sKind : {"team", "company", "outside"})
            QCOMPARE(add(mAddresses.value(sKind)), QString());
        m_oService.control("log/clear");

        QString sNotice;
        auto pNotice = whenShown<KSMessageBox>(
            [&sNotice](KSMessageBox* a_pBox) {
                sNotice = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            },
            kLookUpMs);
        vorntest::AccessibleEvents oEvents;
        auto* pMenuButton = child<QPushButton>(m_pScreen, "ackMenuBtn");
        QApplication::setActiveWindow(m_pScreen);
        pMenuButton->setFocus(Qt::TabFocusReason);
        bool bChosen = false;
        QTimer::singleShot(100, [&] {
            auto* pMenu = vorntest::visibleTopLevel<QMenu>();
            QVERIFY(pMenu);
            for (int i = 0; i < choice; ++i)
                QTest::keyClick(pMenu, Qt::Key_Down);
            QTest::keyClick(pMenu, Qt::Key_Return);
            bChosen = true;
        });
        QTest::keyClick(pMenuButton, Qt::Key_Space);
        QTRY_VERIFY(bChosen);
        QTRY_VERIFY_WITH_TIMEOUT(pMenuButton->isEnabled() && (!sNotice.isEmpty() || !oEvents.announcements().isEmpty()),
                                 kLookUpMs);
        QCoreApplication::removeTranslator(&oTranslator);

        // Asked about only when no answer told.
        int nAsked = 0;
        for (const QJsonValue& oRequest : m_oService.control("log").value("requests").toArray())
            nAsked += oRequest.toObject().value("path").toString() == "/v1/printer/isfromsamecompany";
        QCOMPARE(nAsked, marks ? 0 : 3);
        for (auto it = mAddresses.cbegin(); it != mAddresses.cend(); ++it) {
            const VornPrinterContactCell* pRow = rowOf(it.value());
            QVERIFY(pRow);
            QCOMPARE(pRow->contact()->m_bAcknowledge, ticked.contains(it.key()));
            QCOMPARE(pRow->findChild<QCheckBox*>("ackState")->isChecked(), ticked.contains(it.key()));
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pMenuButton));
        if (unknown.isEmpty()) {
            QCOMPARE(sNotice, QString());
            QCOMPARE(oEvents.announcements(), QStringList{said});
        } else {
            // Said once, by the notice a reader hears as it opens.
            QVERIFY(oEvents.announcements().isEmpty());
            QVERIFY2(sNotice.startsWith(said + "\n" + line + "\n"), qPrintable(sNotice));
            for (auto it = mAddresses.cbegin(); it != mAddresses.cend(); ++it)
                QCOMPARE(sNotice.contains(it.value()), unknown.contains(it.key()));
        }
    }

    // What the screen changes away from the focus is told to a reader: a
    // recipient or several added from the field (the first, which no
    // directory holds, unticks the box that makes every contact private,
    // said with it), one removed with its row, on the print screen and on
    // MANAGE's.
    void changesAreAnnounced_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("several");
        QTest::addColumn<QString>("removed");
        const QString sFrench = QString::fromUtf8(
            "Ajouté à vos destinataires : ana@exemple.fr. « Rendre tous les contacts privés » n'est plus coché : le "
            "contact ajouté n'est pas privé.");
        QTest::newRow("French") << "" << false << sFrench
                                << QString::fromUtf8("6 contacts ajoutés à vos destinataires : ")
                                << QString::fromUtf8("Retiré de vos destinataires : ana@exemple.fr");
        QTest::newRow("English") << "en" << false
                                 << QString::fromUtf8("Added to your recipients: ana@exemple.fr. “Make all contacts "
                                                      "private” is no longer ticked: the contact added is not private.")
                                 << "6 contacts added to your recipients: "
                                 << "Removed from your recipients: ana@exemple.fr";
        QTest::newRow("MANAGE") << "" << true << sFrench
                                << QString::fromUtf8("6 contacts ajoutés à vos destinataires : ")
                                << QString::fromUtf8("Retiré de vos destinataires : ana@exemple.fr");
    }

    void changesAreAnnounced()
    {
        QFETCH(QString, language);
        QFETCH(bool, manage);
        QFETCH(QString, added);
        QFETCH(QString, several);
        QFETCH(QString, removed);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        if (!language.isEmpty()) {
            // A screen made in that language.
            cleanup();
            init();
        }
        if (manage)
            m_pScreen->setForManagement();
        vorntest::AccessibleEvents oEvents;
        const QString sNotice = add("ana@exemple.fr", true);
        QTRY_VERIFY(!oEvents.announcements().isEmpty());
        const QStringList lFirst = oEvents.announcements();
        oEvents.clear();
        const QString sTagNotice = add("juristes");
        QTRY_VERIFY(!oEvents.announcements().isEmpty());
        const QStringList lSecond = oEvents.announcements();
        QStringList lMembers = childNames(owner()).mid(1);
        oEvents.clear();
        // Removed from the keys: the row goes with the focus.
        QPushButton* pRemove = rowOf("ana@exemple.fr")->findChild<QPushButton*>("deleteContact");
        QApplication::setActiveWindow(m_pScreen);
        pRemove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pRemove, Qt::Key_Space);
        QTRY_VERIFY(!rowOf("ana@exemple.fr"));
        QTRY_VERIFY(!oEvents.announcements().isEmpty());
        const QStringList lThird = oEvents.announcements();
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(sNotice, QString());
        QCOMPARE(sTagNotice, QString());
        QCOMPARE(lFirst, QStringList{added});
        QCOMPARE(lMembers.size(), 6);
        QCOMPARE(lSecond, QStringList{several + lMembers.join(", ")});
        QCOMPARE(lThird, QStringList{removed});
    }

    // Every switch of the list acts the same by a reader's action, by Space
    // and by the mouse, and a reader walking the window finds the state it
    // draws: a row given to the screen (as MANAGE loads them), a row typed
    // during the session, and the switch for all.
    void switchesActEveryWay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("reader's toggle") << "reader";
        QTest::newRow("Space") << "Space";
        QTest::newRow("mouse") << "mouse";
    }

    void switchesActEveryWay()
    {
        QFETCH(QString, way);
        m_pScreen->addContactMail({new VornEnlistmentContact("loaded@exemple.fr", false)});
        QCOMPARE(add("typed@exemple.fr"), QString());
        auto* pLoaded = rowOf("loaded@exemple.fr")->findChild<KSSwitchButton*>("rights");
        auto* pTyped = rowOf("typed@exemple.fr")->findChild<KSSwitchButton*>("rights");
        auto* pAll = child<KSSwitchButton>(m_pScreen, "rightsAll");
        // For each switch, what it draws and what a reader hears of it, then
        // the two records: "loaded 1/1 typed 0/0 all 0/0, may share 1 0".
        const auto state = [&] {
            return QStringLiteral("loaded %1/%2 typed %3/%4 all %5/%6, may share %7 %8")
                .arg(int(pLoaded->isSwitchOn())).arg(heard(pLoaded))
                .arg(int(pTyped->isSwitchOn())).arg(heard(pTyped))
                .arg(int(pAll->isSwitchOn())).arg(heard(pAll))
                .arg(int(rowOf("loaded@exemple.fr")->contact()->getCanAddRights()))
                .arg(int(rowOf("typed@exemple.fr")->contact()->getCanAddRights()));
        };
        const auto wanted = [](int a_nLoaded, int a_nTyped) {
            return QStringLiteral("loaded %1/%1 typed %2/%2 all %3/%3, may share %1 %2")
                .arg(a_nLoaded).arg(a_nTyped).arg(a_nLoaded & a_nTyped);
        };
        QCOMPARE(state(), wanted(0, 0));
        // The reader's action clicks once its call has returned.
        actOn(pTyped, way);
        QTRY_COMPARE(state(), wanted(0, 1));
        actOn(pLoaded, way);
        QTRY_COMPARE(state(), wanted(1, 1));
        actOn(pAll, way);
        QTRY_COMPARE(state(), wanted(0, 0));
        actOn(pAll, way);
        QTRY_COMPARE(state(), wanted(1, 1));
        actOn(pTyped, way);
        QTRY_COMPARE(state(), wanted(1, 0));
    }

    // The switch for all speaks for the recipients: with the sender alone it
    // is off and offers nothing, so that no "Oui" is given that the first
    // recipient would not get; it comes with the first recipient, as that
    // recipient's switch is, and goes with the last.
    void rightsForAllWaitsForRecipients()
    {
        auto* pAll = child<KSSwitchButton>(m_pScreen, "rightsAll");
        const auto offered = [pAll] {
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pAll);
            return !pObject->state().disabled
                   && pObject->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction());
        };
        QVERIFY(!pAll->isSwitchOn());
        QCOMPARE(heard(pAll), 0);
        QVERIFY(!offered());
        QTest::mouseClick(pAll, Qt::LeftButton);
        QVERIFY(!pAll->isSwitchOn());

        QCOMPARE(add("premier@exemple.fr"), QString());
        VornPrinterContactCell* pRow = rowOf("premier@exemple.fr");
        QVERIFY(offered());
        QVERIFY(!pAll->isSwitchOn());
        QVERIFY(!pRow->contact()->getCanAddRights());
        QTest::mouseClick(pAll, Qt::LeftButton);
        QVERIFY(pAll->isSwitchOn());
        QVERIFY(pRow->contact()->getCanAddRights());
        QCOMPARE(heard(pAll), 1);

        QTest::mouseClick(pRow->findChild<QPushButton*>("deleteContact"), Qt::LeftButton);
        QTRY_COMPARE(rowCount(), 1);
        QVERIFY(!pAll->isSwitchOn());
        QCOMPARE(heard(pAll), 0);
        QVERIFY(!offered());
    }

    // Validating asks about an address typed but not added and about a list
    // with the sender alone; a second click sends nothing more.
    void validatesOnce()
    {
        QSignalSpy oValidated(m_pScreen, &VornPrinterEnlistment::validateEnlistment);
        QTest::keyClicks(edit(), "typed@exemple.fr");
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        QTest::mouseClick(child<QPushButton>(m_pScreen, "validateButton"), Qt::LeftButton);
        QCOMPARE(oValidated.count(), 0);
        QCOMPARE(edit()->text(), QString("typed@exemple.fr"));

        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::keyClicks(child<QPlainTextEdit>(m_pScreen, "mailNote"), "Bonjour");
        QTest::mouseClick(child<QPushButton>(m_pScreen, "validateButton"), Qt::LeftButton);
        QCOMPARE(oValidated.count(), 1);
        QCOMPARE(oValidated.first().at(1).toString(), QString("Bonjour"));
        QCOMPARE(oValidated.first().at(2).toBool(), false);
        QCOMPARE(owner()->m_lChildren.size(), 0);
        QTest::mouseClick(child<QPushButton>(m_pScreen, "validateButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(m_pScreen, "sendNow"), Qt::LeftButton);
        QCOMPARE(oValidated.count(), 1);
    }

    // Answered no from the keys, the question about an address typed but
    // not added gives the focus back to that address, which keeps its text:
    // from NEXT, from SEND NOW and from PRECEDENT. A reader hears the focus
    // come straight to the address: not the button first, nor a wait for a
    // sending that does not start. Answered yes, the screen goes on without
    // it.
    void typedAddressGetsTheFocusBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::newRow("next") << "validateButton" << "Return";
        QTest::newRow("send now") << "sendNow" << "Return";
        QTest::newRow("back") << "backButton" << "Return";
        QTest::newRow("back, Escape") << "backButton" << "Escape";
        QTest::newRow("back, confirmed") << "backButton" << "Tab Return";
    }

    void typedAddressGetsTheFocusBack()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        QSignalSpy oValidated(m_pScreen, &VornPrinterEnlistment::validateEnlistment);
        QSignalSpy oBack(m_pScreen, SIGNAL(backToFileSelection(kestrane::VornEnlistmentContactList, QString)));
        QTest::keyClicks(edit(), "oubli@exemple.fr");
        auto* pButton = child<QPushButton>(m_pScreen, qPrintable(button));
        pButton->setFocus(Qt::TabFocusReason);
        QStringList lAsked;
        auto pWatch = whenShown<KSMessageBoxYN>([&lAsked, answer](KSMessageBoxYN* a_pBox) {
            lAsked << a_pBox->findChild<QLabel*>("message")->text();
            for (const QString& sKey : answer.split(' '))
                QTest::keyClick(a_pBox->focusWidget(), sKey == "Tab"      ? Qt::Key_Tab
                                                       : sKey == "Escape" ? Qt::Key_Escape
                                                                          : Qt::Key_Return);
        });
        const vorntest::UnansweredDialogs oUnanswered(5000);
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pButton, Qt::Key_Return);
        QVERIFY2(oUnanswered.unanswered().isEmpty(), qPrintable(oUnanswered.unanswered().join('\n')));
        QVERIFY(vorntest::handlePostedEvents());
        QStringList lFocused;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if ((oEvent.type == QAccessible::Focus
                 || (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSBusyFocus::kObjectName))
                && oEvent.objectName != "yesBtn" && oEvent.objectName != "noBtn")
                lFocused << oEvent.objectName;
        QCOMPARE(lAsked.size(), 1);
        QVERIFY2(lAsked.first().startsWith(QString::fromUtf8("Vous avez saisi un contact")),
                 qPrintable(lAsked.first()));
        QCOMPARE(oValidated.count(), 0);
        if (answer == "Tab Return") {
            QCOMPARE(oBack.count(), 1);
            QCOMPARE(owner()->m_lChildren.size(), 0);
            return;
        }
        QCOMPARE(oBack.count(), 0);
        QCOMPARE(edit()->text(), QString("oubli@exemple.fr"));
        QVERIFY(m_pScreen->isEnabled());
        QCOMPARE(m_pScreen->focusWidget(), edit());
        QCOMPARE(QApplication::focusWidget(), edit());
        QCOMPARE(lFocused.join(" | "), QString("contactEdit"));
    }

    // "Effacer" under the message, from the keys: Tab from the message, then
    // Return or Space. A reader hears the button by what it erases; the
    // message goes, the field has the keys straight away, the reader is told
    // what went and how it comes back, and Ctrl+Z there brings it back whole.
    void erasedMessageComesBackWithUndo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("French, Space") << "" << int(Qt::Key_Space) << "Effacer le message"
                                       << QString::fromUtf8("Message effacé. Ctrl+Z dans le message le rétablit.");
        QTest::newRow("French, Return") << "" << int(Qt::Key_Return) << "Effacer le message"
                                        << QString::fromUtf8("Message effacé. Ctrl+Z dans le message le rétablit.");
        QTest::newRow("English, Space") << "en" << int(Qt::Key_Space) << "Clear the message"
                                        << "Message cleared. Ctrl+Z in the message brings it back.";
    }

    void erasedMessageComesBackWithUndo()
    {
        QFETCH(QString, language);
        QFETCH(int, key);
        QFETCH(QString, name);
        QFETCH(QString, said);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto removeTranslator = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        // The screen in that language.
        cleanup();
        init();
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        auto* pNote = child<QPlainTextEdit>(m_pScreen, "mailNote");
        auto* pClear = child<QPushButton>(m_pScreen, "clearMailNote");
        pNote->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pNote, "Bonjour, voici le rapport.");
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pNote, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pClear);
        const QList<vorntest::AccessibleEvent> lOnButton = oEvents.of(pClear, QAccessible::Focus);
        QCOMPARE(lOnButton.size(), 1);
        QCOMPARE(lOnButton.first().name, name);
        oEvents.clear();
        QTest::keyClick(pClear, Qt::Key(key));
        QCOMPARE(pNote->toPlainText(), QString());
        QTRY_COMPARE(oEvents.announcements(), QStringList{said});
        // Straight back to the message, not through the button after the
        // one that hides.
        QCOMPARE(oEvents.focusedSinceLastLook(), QStringList{"mailNote"});
        QVERIFY(!pClear->isVisible());
        QCOMPARE(QApplication::focusWidget(), pNote);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pNote->toPlainText(), QString("Bonjour, voici le rapport."));
        QVERIFY(pClear->isVisible());
        QCOMPARE(child<QLabel>(m_pScreen, "mailNoteLength")->text(), QString::number(1000 - 26));
    }

    // The directory closed from the keys with a contact ticked and not
    // added: once "Fermer sans ajouter" answers its question, the focus goes
    // straight to the directory button of the screen under it, through no
    // control of the directory that goes.
    void closedDirectoryGivesTheFocusStraightBack()
    {
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        auto* pButton = child<QPushButton>(m_pScreen, "dirBtn");
        pButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pButton, Qt::Key_Space);
        VornDirectory* pDirectory = m_pScreen->findChild<VornDirectory*>();
        QVERIFY(pDirectory);
        QTRY_VERIFY_WITH_TIMEOUT(!pDirectory->isLoading() && pDirectory->directoryModel()->rowCount() > 0, kLookUpMs);
        QVERIFY(vorntest::waitForKeyboard(pDirectory));
        auto* pList = child<QWidget>(pDirectory, "contactList");
        QTRY_VERIFY(pList->isEnabled());
        pList->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pList, Qt::Key_Space);
        QCOMPARE(pDirectory->directoryModel()->countSelected(), 1);
        QPointer<VornDirectory> pGone(pDirectory);

        vorntest::AccessibleEvents oEvents;
        QStringList lAfter;
        {
            // Tab to the yes button, which Return presses.
            auto pWatch = whenShown<KSMessageBoxYN>([&oEvents](KSMessageBoxYN* a_pBox) {
                if (!vorntest::waitForKeyboard(a_pBox) || !a_pBox->focusWidget()) {
                    a_pBox->done(QDialog::Rejected);
                    return;
                }
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Tab);
                oEvents.clear();
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
            }, 20000);
            QTest::keyClick(pList, Qt::Key_Escape);
            QVERIFY(*pWatch);
        }
        QTRY_VERIFY(!pGone || !pGone->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), pButton);
        // The question's own buttons aside, as it closes; a window active
        // again (the offscreen platform activates it once more, late) tells
        // the control it keeps once more.
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus && oEvent.objectName != "yesBtn" && oEvent.objectName != "noBtn"
                && (lAfter.isEmpty() || lAfter.last() != oEvent.objectName))
                lAfter << oEvent.objectName;
        QVERIFY2(lAfter == QStringList{"dirBtn"}, qPrintable(lAfter.join(", ")));
    }

    void noteIsCutAtItsLimit()
    {
        auto* pNote = child<QPlainTextEdit>(m_pScreen, "mailNote");
        auto* pLeft = child<QLabel>(m_pScreen, "mailNoteLength");
        QVERIFY(!child<QWidget>(m_pScreen, "clearMailNote")->isVisibleTo(m_pScreen));
        pNote->setFocus();
        QTest::keyClicks(pNote, QString(1005, QLatin1Char('a')));
        QCOMPARE(pNote->toPlainText().size(), 1000);
        QCOMPARE(pLeft->text(), QString("0"));
        QTest::mouseClick(child<QPushButton>(m_pScreen, "clearMailNote"), Qt::LeftButton);
        QCOMPARE(pNote->toPlainText(), QString());
        QCOMPARE(pLeft->text(), QString("1000"));
    }

    // Addresses that come from elsewhere (a profile, an earlier document)
    // become recipients only when they are e-mail addresses.
    void invalidAddressesAreDropped()
    {
        auto* pIncoming = new VornEnlistmentContact("good@exemple.fr", false);
        pIncoming->m_lChildren.append(new VornEnlistmentContact("<b>bad</b>", false));
        QString sNotice;
        auto pWatch = whenShown<KSMessageBox>([&sNotice](KSMessageBox* a_pBox) {
            sNotice = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        m_pScreen->addContactMail({pIncoming, new VornEnlistmentContact("not an address", false)});
        QVERIFY(sNotice.contains("<b>bad</b>"));
        QVERIFY(sNotice.contains("not an address"));
        QCOMPARE(childNames(owner()), QStringList{"good@exemple.fr"});
        QVERIFY(pIncoming->m_lChildren.isEmpty());
        QCOMPARE(rowCount(), 2);
    }

    // Addresses under the newer top-level domains, typed or named by a tag,
    // become recipients like any other.
    void newerTopLevelDomains()
    {
        QCOMPARE(add("bob@example.company"), QString());
        QCOMPARE(vorntest::lastRequestParams(m_oService, "/v1/printer/userfromtag").value("tagorusername").toString(),
                 QString("bob@example.company"));
        QVERIFY(m_oService
                    .control("directory", {{"tags", QJsonObject{{"ventes", QJsonArray{"x@y.solutions",
                                                                                       "eve@example.xn--p1ai"}}}}})
                    .value("ok")
                    .toBool());
        QCOMPARE(add("ventes"), QString());
        m_oService.control("directory", {{"reset", true}});
        QCOMPARE(childNames(owner()), (QStringList{"bob@example.company", "x@y.solutions", "eve@example.xn--p1ai"}));
        for (const QString& sMail : childNames(owner()))
            QVERIFY(rowOf(sMail));
    }

    // A recipient who added others: withdrawing its right and deleting it
    // ask first, and reach the people below it; "SUPPRIMER TOUT" leaves the
    // sender alone.
    void recipientsWhoAddedOthers()
    {
        auto* pSharer = new VornEnlistmentContact("sharer@exemple.fr", false);
        pSharer->setCanAddRights(true);
        auto* pAdded = new VornEnlistmentContact("added@exemple.fr", false);
        pAdded->setCanAddRights(true);
        pSharer->m_lChildren.append(pAdded);
        m_pScreen->addContactMail({pSharer, new VornEnlistmentContact("other@exemple.fr", false)});
        QCOMPARE(rowCount(), 4);
        VornPrinterContactCell* pRow = rowOf("sharer@exemple.fr");

        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        QTest::mouseClick(pRow->findChild<KSSwitchButton*>("rights"), Qt::LeftButton);
        QVERIFY(pSharer->getCanAddRights() && pAdded->getCanAddRights());
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(pRow->findChild<KSSwitchButton*>("rights"), Qt::LeftButton);
        QVERIFY(!pSharer->getCanAddRights());
        QVERIFY(!pAdded->getCanAddRights());
        QVERIFY(!rowOf("added@exemple.fr")->findChild<KSSwitchButton*>("rights")->isSwitchOn());

        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        QTest::mouseClick(pRow->findChild<QPushButton*>("deleteContact"), Qt::LeftButton);
        QCOMPARE(rowCount(), 4);
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(pRow->findChild<QPushButton*>("deleteContact"), Qt::LeftButton);
        QCOMPARE(rowCount(), 2);
        QCOMPARE(childNames(owner()), QStringList{"other@exemple.fr"});

        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(child<QPushButton>(m_pScreen, "deleteAll"), Qt::LeftButton);
        QCOMPARE(rowCount(), 1);
        QCOMPARE(m_pScreen->contacts().size(), 1);
        QVERIFY(owner()->m_bOwner);
        QVERIFY(owner()->m_lChildren.isEmpty());
        QVERIFY(!child<KSSwitchButton>(m_pScreen, "rightsAll")->isEnabled());
    }

    // Removing everyone is asked first, and only when there is someone to
    // remove. The sharing switch tells whether every recipient may share: a
    // new recipient may not until given the right; with the sender alone it
    // has nobody to speak for.
    void removeAllAsksFirst()
    {
        auto* pAll = child<KSSwitchButton>(m_pScreen, "rightsAll");
        auto* pRemoveAll = child<QPushButton>(m_pScreen, "deleteAll");
        QVERIFY(!pAll->isSwitchOn());
        QVERIFY(!pAll->isEnabled());
        m_pScreen->addContactMail(
            {new VornEnlistmentContact("un@exemple.fr", false), new VornEnlistmentContact("deux@exemple.fr", false)});
        QCOMPARE(rowCount(), 3);
        QVERIFY(!pAll->isSwitchOn());

        QString sQuestion;
        {
            auto pWatch = whenShown<KSMessageBoxYN>([&sQuestion](KSMessageBoxYN* a_pBox) {
                sQuestion = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            QTest::mouseClick(pRemoveAll, Qt::LeftButton);
            QVERIFY(*pWatch);
        }
        QVERIFY2(sQuestion.contains(QStringLiteral("Tous les destinataires")), qPrintable(sQuestion));
        QCOMPARE(rowCount(), 3);
        QCOMPARE(childNames(owner()), (QStringList{"un@exemple.fr", "deux@exemple.fr"}));

        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(pRemoveAll, Qt::LeftButton);
        QCOMPARE(rowCount(), 1);
        QVERIFY(owner()->m_lChildren.isEmpty());
        QVERIFY(!pAll->isSwitchOn());
        QVERIFY(!pAll->isEnabled());

        // The sender alone: nothing to lose, nothing asked (a queued answer
        // would be left over).
        auto pWatch = vorntest::refuseWhenShown<KSMessageBoxYN>(500);
        QTest::mouseClick(pRemoveAll, Qt::LeftButton);
        // A question is asked within the click, whose handling is over here.
        QVERIFY(!vorntest::visibleTopLevel<KSMessageBoxYN>());
        QVERIFY(!*pWatch);
        QCOMPARE(rowCount(), 1);
    }

    // The directory opened from the keys: the button waits while the dialog
    // stands, and the screen under it hands its focus to no control a reader
    // would hear (REMOVE ALL, after the button); closed without ticks, at
    // once or after contacts were added from it (which the screen under it
    // takes in), the button has it back, told once.
    void directoryTakesTheFocusStraight_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("closed at once") << false;
        QTest::newRow("closed after an addition") << true;
    }

    void directoryTakesTheFocusStraight()
    {
        QFETCH(bool, adding);
        QApplication::setActiveWindow(m_pScreen);
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen));
        auto* pButton = child<QPushButton>(m_pScreen, "dirBtn");
        pButton->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pButton, Qt::Key_Space);
        auto* pDialog = m_pScreen->findChild<VornDirectory*>();
        QVERIFY(pDialog);
        QTRY_VERIFY(!pButton->isEnabled());
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == pDialog);
        QStringList lOutside;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus && oEvent.object
                && static_cast<QWidget*>(oEvent.object.data())->window() != pDialog)
                lOutside << oEvent.objectName + ": " + oEvent.name;
        QCOMPARE(lOutside, QStringList());
        QVERIFY(QTest::qWaitFor([pDialog] { return !pDialog->isLoading(); }, 20000));
        if (adding) {
            auto* pList = child<QWidget>(pDialog, "contactList");
            QTRY_VERIFY(pList->isEnabled());
            pList->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pList, Qt::Key_Space);
            auto* pAdd = child<QWidget>(pDialog, "addBtn");
            pAdd->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pAdd, Qt::Key_Space);
            QTRY_COMPARE(owner()->m_lChildren.size(), 1);
            QCOMPARE(pDialog->directoryModel()->countSelected(), 0);
        }
        oEvents.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pButton));
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.focusNames(), QStringList{"ANNUAIRE"});
    }

    // The directory button opens the directory once; what is ticked there
    // and added becomes recipients of the screen, and a group added there
    // is looked up.
    void addsFromTheDirectory()
    {
        auto* pButton = child<QPushButton>(m_pScreen, "dirBtn");
        QTest::mouseClick(pButton, Qt::LeftButton);
        auto* pDialog = m_pScreen->findChild<VornDirectory*>();
        QVERIFY(pDialog);
        // Off once the dialog has the keyboard.
        QTRY_VERIFY(!pButton->isEnabled());
        QVERIFY(QTest::qWaitFor([pDialog] { return !pDialog->isLoading(); }, 20000));
        auto* pList = pDialog->findChild<QAbstractItemView*>("contactList");
        VornDirectoryModel* pModel = pDialog->directoryModel();
        QVERIFY(pModel->rowCount() > 2);
        const QStringList lPicked{pModel->getEntry(pModel->index(0, 0))->identifier,
                                  pModel->getEntry(pModel->index(1, 0))->identifier};
        for (int nRow : {0, 1}) {
            QStyleOptionViewItem oOption;
            oOption.initFrom(pList);
            oOption.rect = pList->visualRect(pModel->index(nRow, 0));
            oOption.features |= QStyleOptionViewItem::HasCheckIndicator;
            const QRect oCheck = pList->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &oOption, pList);
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, oCheck.center());
        }
        vorntest::AccessibleEvents oEvents;
        QTest::mouseClick(child<QPushButton>(pDialog, "addBtn"), Qt::LeftButton);
        QTRY_COMPARE(childNames(owner()), lPicked);
        QVERIFY(rowOf(lPicked.first()) && rowOf(lPicked.last()));
        // The dialog, which stands over the list, says what the list gained,
        // and a reader hears it whole: the button pressed, disabled as the
        // ticks go, has handed the focus on before.
        auto* pAdded = child<QLabel>(pDialog, "addedInfo");
        QVERIFY(pAdded->isVisible());
        QVERIFY2(pAdded->text().startsWith("2 contacts ajoutés") && pAdded->text().contains(lPicked.first())
                     && pAdded->text().contains(lPicked.last()),
                 qPrintable(pAdded->text()));
        QTRY_COMPARE(oEvents.announcements(), QStringList{pAdded->text()});
        QCOMPARE(oEvents.speechCut(), QString());

        // The same contacts again: nothing is added, and the dialog says why.
        for (int nRow : {0, 1}) {
            QStyleOptionViewItem oOption;
            oOption.initFrom(pList);
            oOption.rect = pList->visualRect(pModel->index(nRow, 0));
            oOption.features |= QStyleOptionViewItem::HasCheckIndicator;
            const QRect oCheck = pList->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &oOption, pList);
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, oCheck.center());
        }
        {
            auto pNotice = whenShown<KSMessageBox>([](KSMessageBox* a_pBox) {
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(pDialog, "addBtn"), Qt::LeftButton);
        }
        QCOMPARE(childNames(owner()), lPicked);
        QCOMPARE(pAdded->text(), QString("Ces contacts sont déjà parmi vos destinataires."));
        QTRY_COMPARE(oEvents.announcements().last(), pAdded->text());

        // Closing it gives the button back, with the focus (not left on
        // REMOVE ALL, where the disabled button had sent it).
        pDialog->close();
        QTRY_VERIFY(!m_pScreen->findChild<VornDirectory*>());
        QVERIFY(pButton->isEnabled());
        QCOMPARE(m_pScreen->focusWidget(), pButton);
    }

    // A recipient added by typing shows at once, however long the list:
    // the list scrolls to its row as it does for the directory's additions.
    void typedRecipientIsScrolledIntoView_data()
    {
        QTest::addColumn<bool>("withReturn");
        QTest::newRow("Return in the field") << true;
        QTest::newRow("the add button") << false;
    }

    void typedRecipientIsScrolledIntoView()
    {
        QFETCH(bool, withReturn);
        QCOMPARE(add("juristes"), QString());
        QCOMPARE(add("projet alpha"), QString());
        QScrollBar* pBar = tree()->verticalScrollBar();
        QVERIFY2(pBar->maximum() > 0, "the list must be longer than it is high");
        // The user has gone back up the list to read it.
        pBar->setValue(0);
        const QString sMail = QStringLiteral("tout.nouveau@ailleurs.test");
        QCOMPARE(add(sMail, withReturn), QString());
        VornPrinterContactCell* pRow = rowOf(sMail);
        QVERIFY(pRow);
        QCOMPARE(owner()->m_lChildren.last()->m_sUserName, sMail);
        // The tree places its rows' widgets as it lays itself out.
        const auto shown = [this, pRow] {
            return tree()->viewport()->rect().contains(
                QRect(pRow->mapTo(tree()->viewport(), QPoint(0, 0)), pRow->size()));
        };
        QTRY_VERIFY2(shown(), qPrintable(QString("row at %1, %2 high; list %3 high")
                                             .arg(pRow->mapTo(tree()->viewport(), QPoint(0, 0)).y())
                                             .arg(pRow->height())
                                             .arg(tree()->viewport()->height())));
    }

    // The lock of a row says whether the contact may still be kept out of
    // the team's directory: a colleague the company's directory lists cannot
    // (struck lock), an address no directory holds can (open lock), a
    // contact of the personal directory alone is private already.
    void privateLockFollowsTheDirectories()
    {
        QCOMPARE(add("juristes"), QString());
        QCOMPARE(add("nouveau.venu@ailleurs.test"), QString());
        int nColleagues = 0;
        int nPersonal = 0;
        for (const VornEnlistmentContact* pChild : owner()->m_lChildren) {
            VornPrinterContactCell* pRow = rowOf(pChild->m_sUserName);
            QVERIFY(pRow);
            auto* pPrivate = pRow->findChild<QCheckBox*>("privateContact");
            QVERIFY(pPrivate->isVisible());
            const bool bColleague = pChild->m_sUserName.endsWith("@vornfiles-local.test");
            if (pChild->m_sUserName == "nouveau.venu@ailleurs.test") {
                QVERIFY(pPrivate->isEnabled() && !pPrivate->isChecked());
            } else if (bColleague) {
                ++nColleagues;
                QVERIFY2(!pPrivate->isEnabled() && !pPrivate->isChecked(), qPrintable(pChild->m_sUserName));
                QVERIFY(pPrivate->styleSheet().contains("cannot_be_private.png"));
            } else {
                ++nPersonal;
                QVERIFY2(pPrivate->isCheckable() && pPrivate->isChecked(), qPrintable(pChild->m_sUserName));
            }
        }
        QCOMPARE(nColleagues, 4);
        QCOMPARE(nPersonal, 2);
    }

    // A pause in typing brings suggestions; a reader is told once that the
    // list opened under the field, which keeps the focus, and how to reach
    // it. One picked in the list is put in the input and added like a typed
    // address.
    void addsFromTheSuggestions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("told");
        QTest::newRow("French") << "" << QString::fromUtf8("%1 suggestion(s) sous le champ : Flèche bas pour les parcourir.");
        QTest::newRow("English") << "en" << "%1 suggestion(s) under the field: Down arrow to go through them.";
    }

    void addsFromTheSuggestions()
    {
        QFETCH(QString, language);
        QFETCH(QString, told);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        vorntest::AccessibleEvents oEvents;
        QTest::keyClicks(edit(), "dupon");
        QCompleter* pCompleter = edit()->completer();
        QTRY_VERIFY_WITH_TIMEOUT(pCompleter->popup()->isVisible(), 10000);
        QVERIFY(vorntest::lastRequestParams(m_oService, "/v1/printer/completeuser").value("input").toString() == "dupon");
        const int nShown = pCompleter->completionCount();
        QVERIFY(nShown > 0);
        // Typing on narrows the open list: nothing more is said.
        QTest::keyClick(edit(), 't');
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(pCompleter->popup()->isVisible());
        QAbstractItemView* pPopup = pCompleter->popup();
        const QStringList lTold = oEvents.announcements();
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(lTold, QStringList{told.arg(nShown)});
        const QModelIndex oFirst = pPopup->model()->index(0, 0);
        const QString sPicked = oFirst.data(Qt::DisplayRole).toString();
        QVERIFY(VornEnlistment::isMailAddress(sPicked));
        QTest::mouseClick(pPopup->viewport(), Qt::LeftButton, {}, pPopup->visualRect(oFirst).center());
        QTRY_COMPARE(edit()->text(), sPicked);
        QCOMPARE(add(QString()), QString());
        QCOMPARE(childNames(owner()), QStringList{sPicked});
    }

    // A Return typed with the letter that opens the list (keys that come
    // together, as a fast typist's or a braille keyboard's do) adds what was
    // typed and closes the list: the list is not said afterwards, nor cut by
    // the wait for the address.
    void suggestionsClosedByReturnAreNotSaid()
    {
        QTest::keyClicks(edit(), "dupon");
        QCompleter* pCompleter = edit()->completer();
        QTRY_VERIFY_WITH_TIMEOUT(pCompleter->popup()->isVisible(), 10000);
        QTest::keyClick(pCompleter->popup(), Qt::Key_Escape);
        QTRY_VERIFY(!pCompleter->popup()->isVisible());
        QVERIFY(vorntest::handlePostedEvents());
        // What the look-up may say of a name that brings nobody is read.
        auto pNotice = whenShown<KSMessageBox>(
            [](KSMessageBox* a_pBox) {
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            },
            kLookUpMs);
        vorntest::AccessibleEvents oEvents;
        // The letter opens the list again; Return comes before the program
        // is back in its event loop.
        QTest::keyClick(edit(), 't');
        QVERIFY(pCompleter->popup()->isVisible());
        // The open list takes the keys first, as the keyboard gives them.
        QTest::keyClick(pCompleter->popup(), Qt::Key_Return);
        QVERIFY(!pCompleter->popup()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(edit()->isEnabled(), kLookUpMs);
        QVERIFY(vorntest::handlePostedEvents());
        for (const QString& sHeard : oEvents.announcementsHeard())
            QVERIFY2(!sHeard.contains("suggestion"), qPrintable(sHeard));
        QCOMPARE(oEvents.speechCut(), QString());
    }

    // Two groups of one name, in the personal and the team directories: the
    // suggestion picked, with the mouse or with the keys, names its
    // directory, and that group is looked up without the question of which
    // one is meant.
    void pickedGroupKeepsItsDirectory_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<int>("group");
        for (const char* sWay : {"mouse", "keys"}) {
            QTest::addRow("%s, personal directory", sWay) << sWay << 0 << "Projet Alpha (Annuaire personnel)" << 101;
            QTest::addRow("%s, team directory", sWay)
                << sWay << 1 << QString::fromUtf8("Projet Alpha (Annuaire de l'équipe)") << 202;
        }
    }

    void pickedGroupKeepsItsDirectory()
    {
        QFETCH(QString, way);
        QFETCH(int, row);
        QFETCH(QString, picked);
        QFETCH(int, group);
        const auto entry = [](int a_nValue, const char* a_sLabel) {
            return QJsonObject{{"value", a_nValue}, {"label", a_sLabel}, {"description", ""}};
        };
        const QJsonObject oDirectories{
            {"personal", QJsonObject{{"groups", QJsonArray{entry(101, "Projet Alpha"), entry(102, "Fournisseurs")}}}},
            {"team", QJsonObject{{"name", "Ventes"}, {"groups", QJsonArray{entry(201, ""), entry(202, "Projet Alpha")}}}}};
        m_oService.control("forge", {{"path", "/v1/printer/directories"},
                                     {"times", 1},
                                     {"answer", QJsonObject{{"status", 0}, {"directories", oDirectories}}}});
        closeScreen();
        openScreen();
        if (QTest::currentTestFailed())
            return;

        QString sNotice;
        auto pWatch = whenShown<KSMessageBox>(
            [&sNotice](KSMessageBox* a_pBox) {
                sNotice = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            },
            kLookUpMs);
        QTest::keyClicks(edit(), "projet");
        QCompleter* pCompleter = edit()->completer();
        QTRY_VERIFY_WITH_TIMEOUT(pCompleter->popup()->isVisible(), 10000);
        QAbstractItemView* pPopup = pCompleter->popup();
        QCOMPARE(pCompleter->completionCount(), 2);
        const QModelIndex oPicked = pPopup->model()->index(row, 0);
        QCOMPARE(oPicked.data(Qt::DisplayRole).toString(), picked);
        if (way == "mouse") {
            QTest::mouseClick(pPopup->viewport(), Qt::LeftButton, {}, pPopup->visualRect(oPicked).center());
            QTRY_VERIFY(!pPopup->isVisible());
            QVERIFY(vorntest::handlePostedEvents());
            QCOMPARE(edit()->text(), picked);
            QTest::mouseClick(child<QPushButton>(m_pScreen, "addContactButton"), Qt::LeftButton);
        } else {
            for (int i = 0; i <= row; ++i)
                QTest::keyClick(pPopup, Qt::Key_Down);
            QTest::keyClick(pPopup, Qt::Key_Return);
        }
        // Looked up and added, or the notice that asks which group is meant.
        QVERIFY(QTest::qWaitFor(
            [this, &sNotice] { return !sNotice.isEmpty() || (edit()->isEnabled() && !owner()->m_lChildren.isEmpty()); },
            kLookUpMs));
        QCOMPARE(sNotice, QString());
        QCOMPARE(vorntest::lastRequestParams(m_oService, "/v1/printer/userfromgroup").value("groupid").toString(),
                 QString::number(group));
        QCOMPARE(edit()->text(), QString());
    }

    // In the management screen: no wizard header nor buttons, the protection
    // reminder once shown (unless turned off), and the protection mode
    // applied to rows at every depth.
    void managementScreen()
    {
        auto* pOwner = new VornEnlistmentContact(kLogin, true);
        auto* pReader = new VornEnlistmentContact("reader@exemple.fr", false);
        auto* pGuest = new VornEnlistmentContact("guest@exemple.fr", false);
        pGuest->m_bTempIdentity = true;
        pGuest->m_nSecurityMode = 2;
        pGuest->setCanAddRights(true);
        pReader->m_lChildren.append(pGuest);
        pOwner->m_lChildren.append(pReader);
        m_oController.setSecurityMode(0, QString());
        VornPrinterEnlistment oScreen(m_oController, true);
        oScreen.setForManagement();
        oScreen.addContactMail({pOwner});
        oScreen.unfoldFirstLevel();
        QVERIFY(!child<QWidget>(&oScreen, "alternateSecurityTopContainer")->isVisibleTo(&oScreen));
        QVERIFY(!child<QWidget>(&oScreen, "header")->isVisibleTo(&oScreen));
        QVERIFY(!child<QWidget>(&oScreen, "validateContainer")->isVisibleTo(&oScreen));
        QCOMPARE(oScreen.maximumHeight(), oScreen.minimumHeight());

        // The document is protected by a password now: the button shows and
        // the guest, two levels down, may not share.
        m_oController.setSecurityMode(2, QStringLiteral("Secret-Pass-42!"));
        oScreen.updateSecurityMode();
        QVERIFY(child<QWidget>(&oScreen, "alternateSecurityTopContainer")->isVisibleTo(&oScreen));
        QTreeWidget* pTree = child<QTreeWidget>(&oScreen, "contactList");
        VornPrinterContactCell* pGuestRow = nullptr;
        for (QTreeWidgetItemIterator it(pTree); *it; ++it) {
            auto* pRow = qobject_cast<VornPrinterContactCell*>(pTree->itemWidget(*it, 0));
            if (pRow && pRow->mail() == "guest@exemple.fr")
                pGuestRow = pRow;
        }
        QVERIFY(pGuestRow);
        auto* pSwitch = pGuestRow->findChild<KSSwitchButton*>("rights");
        QVERIFY(!pSwitch->isEnabled());
        QVERIFY(!pSwitch->isSwitchOn());
        QVERIFY(pGuest->getCanAddRights());

        // Shown with a protection mode: the reminder opens by itself, with
        // its box; ticked, it stays closed the next time.
        auto pWatch = whenShown<VornAlternateSecurityAlert>([](VornAlternateSecurityAlert* a_pAlert) {
            auto* pBox = a_pAlert->findChild<QCheckBox*>("doNotShowAgain");
            QVERIFY(pBox->isVisible());
            QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, pBox->height() / 2));
            QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        oScreen.show();
        QTRY_VERIFY(*pWatch);
        QVERIFY(VornSettings().value("AlternateSecurityWarning").toBool());
        oScreen.hide();
        auto pAgain = whenShown<VornAlternateSecurityAlert>(
            [](VornAlternateSecurityAlert* a_pAlert) { a_pAlert->reject(); }, kLookUpMs);
        oScreen.show();
        // The screen would open it from the turn it posts as it shows; a
        // reminder opened there is rejected by the watch before this returns.
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(!*pAgain);
        VornSettings().remove("AlternateSecurityWarning");
        m_oController.setSecurityMode(0, QString());
        QTRY_VERIFY(child<QWidget>(&oScreen, "screenContainer")->isEnabled());
        delete pOwner;
    }

    // Answers that arrive after the controller replaced the screen and
    // dropped its records (a sign-out) leave the rows alone: the directories
    // and a look-up.
    void replacedScreenLeavesItsRowsAlone()
    {
        auto* pOwner = new VornEnlistmentContact(kLogin, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact("a@exemple.fr", false));
        auto* pScreen = new VornPrinterEnlistment(m_oController, true);
        pScreen->addContactMail({pOwner});
        pScreen->show();
        pScreen->hide();
        delete pOwner;
        QTRY_VERIFY(child<QWidget>(pScreen, "screenContainer")->isEnabled());
        QVERIFY(!child<QWidget>(pScreen, "dirBtn")->isVisibleTo(pScreen));
        delete pScreen;

        // The screen of the fixture asks for an address, then is replaced.
        QSignalSpy oAnswered(&m_oController, &VornController::addContacts);
        QTest::keyClicks(edit(), "late@exemple.fr");
        QTest::mouseClick(child<QPushButton>(m_pScreen, "addContactButton"), Qt::LeftButton);
        m_pScreen->hide();
        QVERIFY(oAnswered.wait(kLookUpMs));
        // The screen's own handling of the answer was queued with the spy's.
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(owner()->m_lChildren.size(), 0);
        QCOMPARE(rowCount(), 1);
    }

    // An address is text in the row's label, never markup: plain text in a
    // common row, escaped in the rich text of an inactive account's row.
    void rowTextIsEscaped()
    {
        const QString sAddress = QStringLiteral("x<i>y</i>@exemple.fr");
        auto* pContact = new VornEnlistmentContact(sAddress, false);
        VornPrinterContactCell::Controls oControls;
        oControls.privateBox = false;
        {
            VornPrinterContactCell oRow(pContact, oControls);
            auto* pLabel = oRow.findChild<QLabel*>("contactMail");
            QCOMPARE(pLabel->textFormat(), Qt::PlainText);
            QCOMPARE(pLabel->text(), sAddress);
        }
        pContact->m_bInactive = true;
        {
            VornPrinterContactCell oRow(pContact, oControls);
            auto* pLabel = oRow.findChild<QLabel*>("contactMail");
            QCOMPARE(pLabel->textFormat(), Qt::RichText);
            QVERIFY(pLabel->text().contains("x&lt;i&gt;y&lt;/i&gt;@exemple.fr"));
        }
        delete pContact;
    }
};

QTEST_MAIN(TestEnlistmentScreen)
#include "tst_enlistmentscreen.moc"
