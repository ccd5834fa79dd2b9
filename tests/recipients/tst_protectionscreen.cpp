// The protection screen for recipients without an account, the protection
// alert and the list of those recipients, driven with clicks and keys.
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornpasswordshare.h"

#include "common/accessibleevents.h"
#include "common/colours.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"

#include <QAccessible>
#include <QClipboard>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QAccessibleActionInterface>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QUrlQuery>
#include <QtTest>


#include <memory>

using namespace kestrane;
using vorntest::child;
using vorntest::whenShown;

namespace {

class Controller : public VornController
{
public:
    void saveProfile() override {}
};

// The owner, a recipient with an account and, one level down, two without.
VornEnlistmentContactList recipients()
{
    auto* pOwner = new VornEnlistmentContact(QStringLiteral("me@vornfiles.test"), true);
    auto* pReader = new VornEnlistmentContact(QStringLiteral("reader@vornfiles.test"), false);
    auto* pGuest = new VornEnlistmentContact(QStringLiteral("guest@ailleurs.test"), false);
    auto* pDeep = new VornEnlistmentContact(QStringLiteral("x<b>y</b>&z@ailleurs.test"), false);
    pGuest->m_bTempIdentity = true;
    pDeep->m_bTempIdentity = true;
    pReader->m_lChildren.append(pDeep);
    pOwner->m_lChildren = {pReader, pGuest};
    return {pOwner};
}

bool shown(QWidget* a_pRoot, const char* a_sName)
{
    return child<QWidget>(a_pRoot, a_sName)->isVisibleTo(a_pRoot);
}

} // namespace

class TestProtectionScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Controller> m_pController;
    std::unique_ptr<VornAlternateSecurity> m_pScreen;

    // a_nMode and a_sPassword: what the controller holds for the document
    // when the screen opens (a new document: 0 and none).
    void build(const QString& a_sVersion, const QByteArray& a_oOptions, int a_nMode = 0,
               const QString& a_sPassword = QString())
    {
        m_pController.reset(new Controller);
        m_pController->account().sServerVersion = a_sVersion;
        m_pController->document().sTitle = QStringLiteral("Plan & budget? #2");
        m_pController->document().lContacts = recipients();
        m_pController->setSecurityMode(a_nMode, a_sPassword);
        QVERIFY(vorntest::loadServiceConfiguration(*m_pController, "\"Options\":{" + a_oOptions + "}"));
        m_pScreen.reset(new VornAlternateSecurity(m_pController.get()));
        m_pScreen->show();
    }

    QLineEdit* pass() { return child<QLineEdit>(m_pScreen.get(), "passEdit"); }
    QPushButton* confirm() { return child<QPushButton>(m_pScreen.get(), "validate"); }

    void choose(const char* a_sRadio)
    {
        auto* pRadio = child<QRadioButton>(m_pScreen.get(), a_sRadio);
        QTest::mouseClick(pRadio, Qt::LeftButton, Qt::NoModifier, QPoint(10, pRadio->height() / 2));
        QVERIFY(pRadio->isChecked());
    }

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void cleanup()
    {
        // The controller releases its recipients.
        m_pScreen.reset();
        m_pController.reset();
        vorntest::clearSettings();
    }

    void modesOfferedByTheConfiguration_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("modes"); // shown radio buttons, in screen order 1 0 2 3
        QTest::newRow("old service, nothing allowed") << "2.2.1" << QByteArray() << "0";
        QTest::newRow("old service, passwords allowed")
            << "2.2.0" << QByteArray("\"AllowPassProtection\":true") << "102";
        QTest::newRow("old service, link allowed") << "2.1.9" << QByteArray("\"AllowLinkProtection\":true") << "03";
        QTest::newRow("newer service") << "2.3" << QByteArray() << "102";
        QTest::newRow("newer service, link") << "2.4.0" << QByteArray("\"AllowLinkProtection\":true") << "1023";
        QTest::newRow("forced password") << "2.4.0" << QByteArray("\"ForceVornPassword\":true") << "";
    }

    void modesOfferedByTheConfiguration()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, options);
        QFETCH(QString, modes);
        build(version, options);
        QString sShown;
        const std::pair<char, const char*> aModes[] = {
            {'1', "protectVPPass"}, {'0', "protectVornPass"}, {'2', "protectPassword"}, {'3', "protectLink"}};
        for (const auto& oMode : aModes)
            if (shown(m_pScreen.get(), oMode.second))
                sShown += QLatin1Char(oMode.first);
        QCOMPARE(sShown, modes);
        if (modes.isEmpty()) {
            // Only the password box: mode 1, and no confirmation before a valid password.
            QVERIFY(shown(m_pScreen.get(), "passContainer"));
            QVERIFY(!shown(m_pScreen.get(), "descLabelContainer"));
            QVERIFY(!confirm()->isEnabled());
        } else {
            QVERIFY(!shown(m_pScreen.get(), "passContainer"));
            QVERIFY(confirm()->isEnabled());
        }
    }

    // A document sent before opens the screen on its own mode and password;
    // confirming unchanged keeps both. A kept password that the typing rules
    // would refuse (as a generated one may be) stays confirmable until edited.
    void startsOnTheDocumentsProtection_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("confirmed"); // the mode confirming stores
        const QString sStrong = QStringLiteral("Mot-de-passe-contenu-1");
        const QString sGenerated = QStringLiteral("kQ7vbTzR2mWxHcLpN4ye"); // no sign: below the typing rules
        QTest::newRow("new document") << "2.4.0" << QByteArray() << 0 << QString() << "protectVornPass" << 0;
        QTest::newRow("password only") << "2.4.0" << QByteArray() << 2 << sStrong << "protectPassword" << 2;
        QTest::newRow("account and password, generated")
            << "2.4.0" << QByteArray() << 1 << sGenerated << "protectVPPass" << 1;
        QTest::newRow("link only") << "2.4.0" << QByteArray("\"AllowLinkProtection\":true") << 3 << QString()
                                   << "protectLink" << 3;
        QTest::newRow("mode no longer offered")
            << "2.2.1" << QByteArray() << 2 << sStrong << "protectVornPass" << 0;
        QTest::newRow("forced password") << "2.4.0" << QByteArray("\"ForceVornPassword\":true") << 2 << sGenerated
                                         << "protectVPPass" << 1;
    }

    void startsOnTheDocumentsProtection()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, options);
        QFETCH(int, mode);
        QFETCH(QString, password);
        QFETCH(QString, radio);
        QFETCH(int, confirmed);
        build(version, options, mode, password);
        QVERIFY(child<QRadioButton>(m_pScreen.get(), radio.toLatin1().constData())->isChecked());
        const bool bPasswordMode = confirmed == 1 || confirmed == 2;
        QCOMPARE(shown(m_pScreen.get(), "passContainer"), bPasswordMode);
        QCOMPARE(pass()->text(), bPasswordMode ? password : QString());
        QVERIFY(confirm()->isEnabled());

        if (bPasswordMode && shown(m_pScreen.get(), "protectVornPass")) {
            // Leaving the mode and coming back keeps the password confirmable.
            choose("protectVornPass");
            choose(radio.toLatin1().constData());
            QVERIFY(confirm()->isEnabled());
        }
        QSignalSpy oValidated(m_pScreen.get(), &VornAlternateSecurity::validate);
        QTest::mouseClick(confirm(), Qt::LeftButton);
        QCOMPARE(oValidated.count(), 1);
        QCOMPARE(m_pController->document().nSecurityMode, confirmed);
        if (bPasswordMode)
            QCOMPARE(m_pController->document().sContentPassword, password);
    }

    // Once edited, the password meets the typing rules like any other.
    void editedKeptPasswordMeetsTheRules()
    {
        build("2.4.0", QByteArray(), 1, QStringLiteral("kQ7vbTzR2mWxHcLpN4ye"));
        QVERIFY(confirm()->isEnabled());
        pass()->end(false);
        QTest::keyClick(pass(), Qt::Key_Backspace);
        QVERIFY(!confirm()->isEnabled());
        QTest::keyClicks(pass(), "e!");
        QVERIFY(m_pScreen->isPasswordValid());
        QVERIFY(confirm()->isEnabled());
    }

    void passwordIsCheckedOrGenerated()
    {
        build("2.4.0", "\"AllowLinkProtection\":true");
        QSignalSpy oValidated(m_pScreen.get(), &VornAlternateSecurity::validate);
        choose("protectPassword");
        QVERIFY(shown(m_pScreen.get(), "passContainer"));
        QVERIFY(!confirm()->isEnabled());

        // Nine bytes, four kinds, a score of 70: "Bonne", not enough.
        QTest::keyClicks(pass(), "Abcdefg1!");
        QCOMPARE(child<VornPassStrength>(m_pScreen.get(), "passGauge")->score, 70);
        QCOMPARE(VornPassStrength::rating(70), QString("Bonne"));
        QVERIFY(!confirm()->isEnabled());
        QTest::keyClicks(pass(), "Xy7#Qm");
        QVERIFY(child<VornPassStrength>(m_pScreen.get(), "passGauge")->score > 79);
        QVERIFY(confirm()->isEnabled());

        // The link mode needs no password; the typed one survives the switch.
        choose("protectLink");
        QVERIFY(!shown(m_pScreen.get(), "passContainer"));
        QVERIFY(confirm()->isEnabled());
        choose("protectVPPass");
        QCOMPARE(pass()->text(), QString("Abcdefg1!Xy7#Qm"));

        // A generated password: twenty characters of the alphabet, always
        // accepted. The field fills away from the button: a reader is told,
        // from the keys as from the mouse, without the password itself.
        pass()->clear();
        // What the typing said is said, before a reader listens.
        QVERIFY(vorntest::handlePostedEvents());
        vorntest::AccessibleEvents oEvents;
        auto* pGenerate = child<QPushButton>(m_pScreen.get(), "generatePass");
        pGenerate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pGenerate, Qt::Key_Space);
        QTRY_COMPARE(oEvents.announcements().size(), 1);
        QVERIFY2(oEvents.announcements().first().startsWith(
                     QString::fromUtf8("Un nouveau mot de passe a été généré dans le champ du mot de passe.")),
                 qPrintable(oEvents.announcements().first()));
        QVERIFY(!oEvents.announcements().first().contains(pass()->text()));
        const QString sGenerated = pass()->text();
        QCOMPARE(sGenerated.size(), 20);
        QVERIFY(QRegularExpression("^[0-9A-Za-z!#$%&()*+\\-;<=>?@\\[_\\]{|},]{20}$").match(sGenerated).hasMatch());
        QVERIFY(confirm()->isEnabled());
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "generatePass"), Qt::LeftButton);
        QVERIFY(pass()->text() != sGenerated);

        // The password can be hidden and shown again.
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "hidePassword"), Qt::LeftButton);
        QCOMPARE(pass()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "hidePassword"), Qt::LeftButton);
        QCOMPARE(pass()->echoMode(), QLineEdit::Normal);

        // Confirming stores mode and password, once.
        const QString sPassword = pass()->text();
        QTest::mouseClick(confirm(), Qt::LeftButton);
        QTest::mouseClick(confirm(), Qt::LeftButton);
        QCOMPARE(oValidated.count(), 1);
        QCOMPARE(m_pController->document().nSecurityMode, 1);
        QCOMPARE(m_pController->document().sContentPassword, sPassword);
    }

    // A password written through the accessibility interface (dictation,
    // braille input, a reader's "set text") is rated and followed as a typed
    // one: the gauge, CONFIRMER, what is said of both, once, and the
    // password confirmed is the one written.
    void writtenPasswordIsFollowed_data()
    {
        QTest::addColumn<QString>("write"); // "set text", "insert" or "replace"
        QTest::newRow("written whole") << "set text";
        QTest::newRow("inserted in pieces") << "insert";
        QTest::newRow("a weak one replaced") << "replace";
    }

    void writtenPasswordIsFollowed()
    {
        QFETCH(QString, write);
        build("2.4.0", "\"AllowLinkProtection\":true");
        choose("protectPassword");
        QVERIFY(vorntest::handlePostedEvents());
        auto* pGauge = child<VornPassStrength>(m_pScreen.get(), "passGauge");
        QCOMPARE(pGauge->score, 0);
        QVERIFY(!confirm()->isEnabled());
        vorntest::AccessibleEvents oEvents;
        const QString sPassword = QStringLiteral("Abcdefg1!Xy7#Qm");
        QAccessibleInterface* pField = QAccessible::queryAccessibleInterface(pass());
        QVERIFY(pField && pField->editableTextInterface());
        if (write == "set text") {
            pField->setText(QAccessible::Value, sPassword);
        } else if (write == "insert") {
            pField->editableTextInterface()->insertText(0, sPassword.left(9));
            pField->editableTextInterface()->insertText(9, sPassword.mid(9));
        } else {
            pField->setText(QAccessible::Value, QStringLiteral("abc"));
            QCOMPARE(VornPassStrength::rating(pGauge->score), QString("Faible"));
            pField->editableTextInterface()->replaceText(0, 3, sPassword);
        }
        QCOMPARE(pass()->text(), sPassword);
        QVERIFY(pGauge->score > 79);
        QVERIFY(confirm()->isEnabled());
        QVERIFY(vorntest::handlePostedEvents());
        const QString sSaid = oEvents.announcements().join(QLatin1Char(' '));
        QCOMPARE(oEvents.announcements().filter(QStringLiteral("CONFIRMER est disponible.")).size(), 1);
        QVERIFY2(oEvents.announcements().constLast().startsWith(
                     QStringLiteral("Force du mot de passe : %1.").arg(VornPassStrength::rating(pGauge->score))),
                 qPrintable(sSaid));
        QSignalSpy oValidated(m_pScreen.get(), &VornAlternateSecurity::validate);
        QTest::mouseClick(confirm(), Qt::LeftButton);
        QCOMPARE(oValidated.count(), 1);
        QCOMPARE(m_pController->document().sContentPassword, sPassword);
    }

    // What changes beside the focus is said, once each, in the reader's
    // language: the gauge's rating as it changes, CONFIRMER coming and
    // going, what a generated password made of them. The explanations'
    // link is found expanded or collapsed, each change said.
    void changesAreTold_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("strength"); // with the rating
        QTest::addColumn<QString>("available"); // with the button's text
        QTest::addColumn<QString>("unavailable");
        QTest::addColumn<QString>("generated");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("French") << "" << "Force du mot de passe : %1." << "CONFIRMER est disponible."
                                << "CONFIRMER n'est plus disponible."
                                << QString::fromUtf8("Un nouveau mot de passe a été généré dans le champ du mot de passe.")
                                << QString::fromUtf8("Explications masquées.")
                                << QString::fromUtf8("Explications affichées.");
        QTest::newRow("English") << "en" << "Password strength: %1." << "CONFIRM is available."
                                 << "CONFIRM is no longer available."
                                 << "A new password has been generated in the password field."
                                 << "Explanations hidden." << "Explanations shown.";
    }

    void changesAreTold()
    {
        QFETCH(QString, language);
        QFETCH(QString, strength);
        QFETCH(QString, available);
        QFETCH(QString, unavailable);
        QFETCH(QString, generated);
        QFETCH(QString, hidden);
        QFETCH(QString, shownAgain);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        build("2.4.0", "\"AllowLinkProtection\":true");
        auto* pGauge = child<VornPassStrength>(m_pScreen.get(), "passGauge");
        const auto rating = [&](int a_nScore) { return strength.arg(VornPassStrength::rating(a_nScore)); };
        vorntest::AccessibleEvents oEvents;

        // The explanations, shown as the screen opens.
        auto* pExplanations = child<QPushButton>(m_pScreen.get(), "explanations");
        QAccessibleInterface* pLink = QAccessible::queryAccessibleInterface(pExplanations);
        QVERIFY(pLink->state().expandable && pLink->state().expanded && !pLink->state().collapsed);
        QTest::mouseClick(pExplanations, Qt::LeftButton);
        QVERIFY(pLink->state().expandable && pLink->state().collapsed && !pLink->state().expanded);
        QVERIFY(!shown(m_pScreen.get(), "protectLinkLabel"));
        QTest::mouseClick(pExplanations, Qt::LeftButton);
        QVERIFY(pLink->state().expanded);
        const QList<vorntest::AccessibleEvent> lToggled = oEvents.of(pExplanations, QAccessible::StateChanged);
        QCOMPARE(lToggled.size(), 2);
        QVERIFY(lToggled.at(0).changed.expanded && lToggled.at(0).state.collapsed);
        QVERIFY(lToggled.at(1).changed.expanded && lToggled.at(1).state.expanded);
        // Qt's Linux bridge passes no change of that state on: said in words.
        QTRY_COMPARE(oEvents.announcements(), (QStringList{hidden, shownAgain}));
        oEvents.clear();

        // A mode with a password, reached by the arrows from the mode checked:
        // the field and its gauge come, CONFIRMER goes, said once the focus
        // is on the mode, which would cut it for a reader that stops speaking
        // at a focus change.
        auto* pFirst = child<QRadioButton>(m_pScreen.get(), "protectVornPass");
        QVERIFY(pFirst->isChecked());
        QApplication::setActiveWindow(m_pScreen.get());
        pFirst->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pFirst, Qt::Key_Down);
        QVERIFY(child<QRadioButton>(m_pScreen.get(), "protectPassword")->isChecked());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("protectPassword"));
        QTRY_COMPARE(oEvents.announcements(), QStringList{rating(0) + " " + unavailable});
        QCOMPARE(oEvents.speechCut(), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(pGauge)->text(QAccessible::Name), VornPassStrength::rating(0));

        // Typed: each new rating once, CONFIRMER when the password passes.
        oEvents.clear();
        QStringList lExpected;
        QString sLast = VornPassStrength::rating(0);
        bool bAvailable = false;
        for (const QChar cKey : QString("Abcdefg1!Xy7#Qm")) {
            QTest::keyClick(pass(), cKey.toLatin1());
            QStringList lNow;
            if (VornPassStrength::rating(pGauge->score) != sLast)
                lNow << rating(pGauge->score);
            sLast = VornPassStrength::rating(pGauge->score);
            if (confirm()->isEnabled() != bAvailable)
                lNow << (confirm()->isEnabled() ? available : unavailable);
            bAvailable = confirm()->isEnabled();
            if (!lNow.isEmpty())
                lExpected << lNow.join(" ");
        }
        QVERIFY(bAvailable);
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.announcements(), lExpected);
        QVERIFY(lExpected.size() >= 3);
        QCOMPARE(lExpected.filter(available).size(), 1);
        const QStringList lRenamed = [&] {
            QStringList lNames;
            for (const vorntest::AccessibleEvent& oEvent : oEvents.of(pGauge, QAccessible::NameChanged))
                lNames << oEvent.name;
            return lNames;
        }();
        QCOMPARE(lRenamed.size(), lExpected.size());
        QCOMPARE(lRenamed.last(), sLast);

        // One key too many taken back: CONFIRMER goes, said once.
        oEvents.clear();
        QTest::keyClick(pass(), Qt::Key_Backspace);
        QTest::keyClick(pass(), Qt::Key_Backspace);
        QTest::keyClick(pass(), Qt::Key_Backspace);
        QTest::keyClick(pass(), Qt::Key_Backspace);
        QTest::keyClick(pass(), Qt::Key_Backspace);
        QTest::keyClick(pass(), Qt::Key_Backspace);
        QVERIFY(!confirm()->isEnabled());
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.announcements().filter(unavailable).size(), 1);
        sLast = VornPassStrength::rating(pGauge->score);

        // Generated: said with what it made of the rating and CONFIRMER.
        oEvents.clear();
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "generatePass"), Qt::LeftButton);
        QVERIFY(confirm()->isEnabled());
        const QString sRated = VornPassStrength::rating(pGauge->score) != sLast
                                   ? " " + rating(pGauge->score)
                                   : QString();
        QTRY_COMPARE(oEvents.announcements(), QStringList{generated + sRated + " " + available});

        // A mode without a password: CONFIRMER was there, nothing to say.
        oEvents.clear();
        choose("protectLink");
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.announcements(), QStringList());
        QCoreApplication::removeTranslator(&oTranslator);
    }

    // A screen made while its window waits (its controls disabled with the
    // window) tells CONFIRMER's own availability, not the window's.
    void madeWhileTheWindowWaits()
    {
        QWidget oWindow;
        oWindow.setEnabled(false);
        m_pController.reset(new Controller);
        m_pController->account().sServerVersion = QStringLiteral("2.4.0");
        m_pController->document().lContacts = recipients();
        QVERIFY(vorntest::loadServiceConfiguration(*m_pController, "\"Options\":{}"));
        m_pScreen.reset(new VornAlternateSecurity(m_pController.get(), &oWindow));
        // The test's, not the window's, to delete.
        const auto oRelease = qScopeGuard([this] { m_pScreen->setParent(nullptr); });
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        oWindow.setEnabled(true);
        vorntest::AccessibleEvents oEvents;
        choose("protectPassword");
        QTRY_COMPARE(oEvents.announcements(), QStringList{"Force du mot de passe : Faible. CONFIRMER n'est plus disponible."});
    }

    // The same with a reader listening as the screen is made: Qt tells it of
    // each control as the control takes the window's disabled state, while
    // the control is still being built. What the reader then hears of the
    // screen, from the keys, is each control as it is: the link, the modes,
    // the field and CONFIRMER, not plain objects without a role.
    void madeWhileTheWindowWaitsHeardAsItIs()
    {
        vorntest::AccessibleEvents oEvents;
        QWidget oWindow;
        oWindow.setEnabled(false);
        m_pController.reset(new Controller);
        m_pController->account().sServerVersion = QStringLiteral("2.4.0");
        m_pController->document().lContacts = recipients();
        QVERIFY(vorntest::loadServiceConfiguration(*m_pController, "\"Options\":{\"AllowLinkProtection\":true}"));
        m_pScreen.reset(new VornAlternateSecurity(m_pController.get(), &oWindow));
        const auto oRelease = qScopeGuard([this] { m_pScreen->setParent(nullptr); });
        m_pScreen->resize(900, 700);
        oWindow.show();
        QApplication::setActiveWindow(&oWindow);
        QVERIFY(QTest::qWaitForWindowActive(&oWindow));
        oWindow.setEnabled(true);
        auto* pRadio = child<QRadioButton>(m_pScreen.get(), "protectVornPass");
        pRadio->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pRadio, Qt::Key_Down);
        QVERIFY(child<QRadioButton>(m_pScreen.get(), "protectPassword")->hasFocus());
        QTest::keyClicks(pass(), QStringLiteral("Attente-2026-Fort!"));
        QVERIFY(oEvents.walk(&oWindow));
        const std::pair<const char*, QAccessible::Role> aControls[] = {
            {"explanations", QAccessible::Button},        {"protectVPPass", QAccessible::RadioButton},
            {"protectVornPass", QAccessible::RadioButton}, {"protectPassword", QAccessible::RadioButton},
            {"protectLink", QAccessible::RadioButton},     {"passEdit", QAccessible::EditableText},
            {"validate", QAccessible::Button}};
        const QStringList lStale = oEvents.staleReads();
        for (const QString& sStale : lStale)
            qWarning("%s", qPrintable(sStale));
        QCOMPARE(lStale.size(), 0);
        for (const auto& oControl : aControls) {
            QAccessibleInterface* pObject =
                QAccessible::queryAccessibleInterface(child<QWidget>(m_pScreen.get(), oControl.first));
            QVERIFY2(pObject && pObject->role() == oControl.second, oControl.first);
            QVERIFY2(!pObject->state().disabled, oControl.first);
        }
    }

    // In the window, which paints its screens' widgets white unless they say
    // otherwise, the introduction stays white text on its blue band.
    void introductionIsReadableInTheWindow()
    {
        build("2.3", QByteArray());
        VornPrinterWindow oWindow(*m_pController, true);
        oWindow.setScreen(m_pScreen.get());
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        auto* pText = child<QLabel>(m_pScreen.get(), "descLabel");
        QVERIFY(pText->isVisible());
        const QImage oImage = oWindow.grab(QRect(pText->mapTo(&oWindow, QPoint(0, 0)), pText->size())).toImage();
        const QColor oGround = oImage.pixelColor(1, 1);
        QVERIFY2(vorntest::contrast(oGround, QColor(0, 102, 160)) < 1.1, qPrintable(oGround.name()));
        QVERIFY(vorntest::contrastWithin(oImage, oImage.rect()) >= 4.5);
        oWindow.setScreen(nullptr);
        m_pScreen->setParent(nullptr);
    }

    // The modes are one Tab stop, on the mode in force, whatever chose it: a
    // reader's own action, which moves no focus, as much as the arrows or a
    // click. Tab and Shift+Tab, round the screen, each enter the modes once,
    // on the chosen one, heard chosen; each mode keeps its explanation as
    // its description.
    void tabEntersTheModesOnTheChosenOne_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("password only") << "protectPassword";
        QTest::newRow("account and password") << "protectVPPass";
        QTest::newRow("link") << "protectLink";
    }

    void tabEntersTheModesOnTheChosenOne()
    {
        QFETCH(QString, chosen);
        build("2.4.0", "\"AllowLinkProtection\":true");
        QApplication::setActiveWindow(m_pScreen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_pScreen.get()));
        auto* pStart = child<QRadioButton>(m_pScreen.get(), "protectVornPass");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pStart));
        auto* pChosen = child<QRadioButton>(m_pScreen.get(), qPrintable(chosen));
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pChosen);
        QVERIFY(pObject && pObject->actionInterface());
        pObject->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(pChosen->isChecked() && !pStart->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pStart));
        QVERIFY(vorntest::handlePostedEvents());
        // Round the screen from the link above the modes, both ways.
        auto* pFrom = child<QWidget>(m_pScreen.get(), "explanations");
        pFrom->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        for (const Qt::Key eKey : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QStringList lModes;
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), eKey,
                                eKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                if (qobject_cast<QRadioButton*>(QApplication::focusWidget()))
                    lModes << QApplication::focusWidget()->objectName();
                if (QApplication::focusWidget() == pFrom)
                    break;
            }
            QCOMPARE(QApplication::focusWidget(), pFrom);
            QCOMPARE(lModes, QStringList{chosen});
        }
        QStringList lHeard;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus && oEvent.role == QAccessible::RadioButton)
                lHeard << oEvent.objectName + (oEvent.state.checked ? " chosen" : "");
        QCOMPARE(lHeard, (QStringList{chosen + " chosen", chosen + " chosen"}));
        QVERIFY(!pObject->text(QAccessible::Description).isEmpty());
        QVERIFY(!pObject->text(QAccessible::Description).contains(" sur "));
    }

    // The introduction's last line ends on its language's own colon: French
    // sets it off with a space, English and Spanish do not.
    void introductionEndsOnTheLanguagesColon_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("end");
        QTest::newRow("French") << "" << QString::fromUtf8("(par ordre décroissant de sécurité) :");
        QTest::newRow("English") << "en" << "(from the most to the least secure):";
        QTest::newRow("Spanish") << "es" << "(de mayor a menor seguridad):";
    }

    void introductionEndsOnTheLanguagesColon()
    {
        QFETCH(QString, language);
        QFETCH(QString, end);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        build("2.3", QByteArray());
        QTextDocument oText;
        oText.setHtml(child<QLabel>(m_pScreen.get(), "descLabel")->text());
        const QString sShown = oText.toPlainText().simplified();
        QVERIFY2(sShown.endsWith(end), qPrintable(sShown));
        if (!language.isEmpty())
            QVERIFY2(!sShown.contains(" :"), qPrintable(sShown));
    }

    void clickingALabelChoosesItsMode()
    {
        build("2.4.0", "\"AllowLinkProtection\":true");
        QTest::mouseClick(child<QWidget>(m_pScreen.get(), "protectLinkLabel"), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(m_pScreen.get(), "protectLink")->isChecked());
        QSignalSpy oValidated(m_pScreen.get(), &VornAlternateSecurity::validate);
        QTest::mouseClick(confirm(), Qt::LeftButton);
        QCOMPARE(m_pController->document().nSecurityMode, 3);
        QCOMPARE(oValidated.count(), 1);

        // The explanations toggle is remembered.
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "explanations"), Qt::LeftButton);
        QVERIFY(shown(m_pScreen.get(), "protectLinkLabelLight"));
        QVERIFY(!shown(m_pScreen.get(), "protectLinkLabel"));
        QCOMPARE(VornSettings().value("AlternateSecurityExplanations").toBool(), false);
    }

    // The mail draft carries each part percent-encoded: a title or a
    // password with "&", "?" or "#" adds no field of its own.
    void mailDraftAndClipboard()
    {
        build("2.4.0", QByteArray());
        vorntest::UrlCatcher oCatcher;
        QDesktopServices::setUrlHandler("mailto", &oCatcher, "open");
        choose("protectPassword");
        QTest::keyClicks(pass(), "Pa&ss=wo?rd#1%");
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "mailPassword"), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(oCatcher.m_oUrls.size(), 1);
        const QUrl oUrl = oCatcher.m_oUrls.first();
        QCOMPARE(oUrl.scheme(), QString("mailto"));
        QCOMPARE(oUrl.path(QUrl::FullyDecoded), QString("x<b>y</b>&z@ailleurs.test,guest@ailleurs.test"));
        const QUrlQuery oQuery(oUrl);
        QCOMPARE(oQuery.queryItems().size(), 2);
        QCOMPARE(oQuery.queryItemValue("subject", QUrl::FullyDecoded),
                 QString("[VornFiles] Mot de passe du contenu : \"Plan & budget? #2\""));
        QCOMPARE(oQuery.queryItemValue("body", QUrl::FullyDecoded),
                 QString("Bonjour,\n\nLe mot de passe pour accéder au contenu \"Plan & budget? #2\" est le "
                         "suivant:\n\nPa&ss=wo?rd#1%\n"));

        // A copy is cleared at the end while the clipboard still holds it,
        // and left alone once something else was copied.
        QClipboard* pClipboard = QGuiApplication::clipboard();
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "copyPassword"), Qt::LeftButton);
        QCOMPARE(pClipboard->text(), QString("Pa&ss=wo?rd#1%"));
        VornPasswordShare::clearClipboardCopy();
        QCOMPARE(pClipboard->text(), QString());
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "copyPassword"), Qt::LeftButton);
        pClipboard->setText("autre chose");
        VornPasswordShare::clearClipboardCopy();
        QCOMPARE(pClipboard->text(), QString("autre chose"));
    }

    // The recipients without an account, at any depth, in tree order, as text.
    void listOfRecipientsWithoutAnAccount()
    {
        build("2.4.0", QByteArray());
        QString sList;
        auto pWatch = whenShown<VornTempUserList>([&sList](VornTempUserList* a_pList) {
            sList = a_pList->findChild<QTextEdit*>("userlist")->toPlainText();
            QTest::mouseClick(a_pList->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        choose("protectPassword");
        QTest::mouseClick(child<QPushButton>(m_pScreen.get(), "showRecipients"), Qt::LeftButton);
        QVERIFY(*pWatch);
        QCOMPARE(sList.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"x<b>y</b>&z@ailleurs.test", "guest@ailleurs.test"}));
    }

    void alertShowsTheModeAndItsPassword_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("visible");
        QTest::newRow("account and password") << 1 << "securityVornPassPasswordLabel passwordContainer";
        QTest::newRow("password only") << 2 << "securityPassword passwordContainer";
        QTest::newRow("link only") << 3 << "securityLink";
    }

    void alertShowsTheModeAndItsPassword()
    {
        QFETCH(int, mode);
        QFETCH(QString, visible);
        Controller oController;
        oController.document().lContacts = recipients();
        oController.setSecurityMode(mode, QStringLiteral("Secret-Pass-42!"));
        VornAlternateSecurityAlert oAlert(oController);
        QStringList lVisible;
        for (const char* sName : {"securityVornPassPasswordLabel", "securityPassword", "securityLink",
                                  "passwordContainer", "doNotShowAgain"})
            if (child<QWidget>(&oAlert, sName)->isVisibleTo(&oAlert))
                lVisible << sName;
        QCOMPARE(lVisible.join(' '), visible);
        if (mode != 3)
            QCOMPARE(child<QLineEdit>(&oAlert, "password")->text(), QString("Secret-Pass-42!"));
    }

    // Offered by the screen itself, the box stores the choice however the
    // alert closes; opened from the button, nothing is stored.
    void alertPreference_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("stored");
        QTest::newRow("offered, ticked, escape") << true << true;
        QTest::newRow("from the button") << false << false;
    }

    void alertPreference()
    {
        QFETCH(bool, offered);
        QFETCH(bool, stored);
        Controller oController;
        oController.setSecurityMode(2, QStringLiteral("Secret-Pass-42!"));
        VornAlternateSecurityAlert oAlert(oController);
        oAlert.showPref(offered);
        auto pWatch = whenShown<VornAlternateSecurityAlert>([offered](VornAlternateSecurityAlert* a_pAlert) {
            if (offered) {
                auto* pBox = a_pAlert->findChild<QCheckBox*>("doNotShowAgain");
                QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, pBox->height() / 2));
            }
            QTest::keyClick(a_pAlert, Qt::Key_Escape);
        });
        oAlert.exec();
        QVERIFY(*pWatch);
        QCOMPARE(VornSettings().value("AlternateSecurityWarning", false).toBool(), stored);
    }
};

QTEST_MAIN(TestProtectionScreen)
#include "tst_protectionscreen.moc"
