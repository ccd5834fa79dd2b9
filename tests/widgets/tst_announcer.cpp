// What the program says to a screen reader on its own: the notification or
// alert that a reader speaks as it appears.
#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "common/testsupport.h"
#include "widgets/ksannouncer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QtTest>

using namespace kestrane;

class TestAnnouncer : public QObject
{
    Q_OBJECT

private slots:
    void saidAsItAppears_data();
    void saidAsItAppears();
    void roleFollowsUrgency();
    void heardWhenReadLate_data();
    void heardWhenReadLate();
    void hiddenWindowSaysNothing();
    void lastTextStaysInTheTree();
    void goesWithWhatItSpeaksFor_data();
    void goesWithWhatItSpeaksFor();
    void saidInTurn();
    void focusMovesComeFirst();
};

void TestAnnouncer::saidAsItAppears_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("one") << QStringList{"Le profil a été correctement enregistré"}
                         << QStringList{"Le profil a été correctement enregistré"};
    QTest::newRow("the same twice") << QStringList{"6 contacts ajoutés", "6 contacts ajoutés"}
                                    << QStringList{"6 contacts ajoutés", "6 contacts ajoutés"};
    QTest::newRow("rich text, blanks") << QStringList{"<b>Envoi</b> en cours<br>  étape 2 "}
                                       << QStringList{"Envoi en cours étape 2"};
    QTest::newRow("nothing to say") << QStringList{"", "   "} << QStringList{};
}

void TestAnnouncer::saidAsItAppears()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, said);
    QWidget oWindow;
    auto* pButton = new QPushButton(QStringLiteral("Ajouter"), &oWindow);
    oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
    vorntest::AccessibleEvents oEvents;
    for (const QString& sText : texts)
        KSAnnouncer::announce(pButton, sText);
    // Said once the program is back in its event loop.
    QCOMPARE(oEvents.announcements(), QStringList());
    QVERIFY(vorntest::handlePostedEvents());
    QCOMPARE(oEvents.announcements(), said);
    // Nothing takes the keyboard or the pointer from the window's controls.
    QVERIFY(pButton->hasFocus() || !oWindow.focusWidget() || oWindow.focusWidget() == pButton);
    if (auto* pAnnouncement = oWindow.findChild<QWidget*>(KSAnnouncer::kObjectName)) {
        QCOMPARE(pAnnouncement->focusPolicy(), Qt::NoFocus);
        QVERIFY(pAnnouncement->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

void TestAnnouncer::roleFollowsUrgency()
{
    QWidget oWindow;
    oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
    vorntest::AccessibleEvents oEvents;
    KSAnnouncer::announce(&oWindow, QStringLiteral("Envoyé"));
    KSAnnouncer::announce(&oWindow, QStringLiteral("Le serveur est injoignable"), KSAnnouncer::Urgency::Assertive);
    KSAnnouncer::announce(&oWindow, QStringLiteral("Envoyé"));
    QVERIFY(vorntest::handlePostedEvents());
    QList<QAccessible::Role> lRoles;
    for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
        if (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSAnnouncer::kObjectName)
            lRoles << oEvent.role;
    QCOMPARE(lRoles, (QList<QAccessible::Role>{QAccessible::Notification, QAccessible::AlertMessage,
                                                QAccessible::Notification}));
    // A reader that read each as it appeared hears each in its own role.
    oEvents.readAll(&oWindow);
    QCOMPARE(oEvents.staleReads(), QStringList());
}

// A reader is told that an announcement appeared and asks for its name when
// it comes to it: after the program, busy right after it announced, went on
// to say the next text, or later still. It hears each text, once, in order,
// whatever was said meanwhile.
void TestAnnouncer::heardWhenReadLate_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("urgent");
    QTest::newRow("stages, then the success")
        << QStringList{"Conversion du document", "Chiffrement local de votre document",
                       "Envoi du document chiffré sur la plateforme VornFiles", "Déclaration du document",
                       "Votre document a bien été envoyé"}
        << QList<bool>{false, false, false, false, false};
    QTest::newRow("an error between two") << QStringList{"Envoi en cours", "Le serveur est injoignable", "Envoi repris"}
                                          << QList<bool>{false, true, false};
    QTest::newRow("the same text twice") << QStringList{"6 contacts ajoutés", "6 contacts ajoutés"}
                                         << QList<bool>{false, false};
}

void TestAnnouncer::heardWhenReadLate()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, urgent);
    QWidget oWindow;
    oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
    vorntest::AccessibleEvents oEvents;
    // The program goes on with no pause between them: its event loop waits.
    for (int i = 0; i < texts.size(); ++i)
        KSAnnouncer::announce(&oWindow, texts.at(i),
                              urgent.at(i) ? KSAnnouncer::Urgency::Assertive : KSAnnouncer::Urgency::Polite);
    QCoreApplication::processEvents();
    QCOMPARE(oEvents.announcementsReadLate(), texts);
    // Later, other texts said since.
    for (int i = 0; i < 5; ++i) {
        KSAnnouncer::announce(&oWindow, QStringLiteral("Ensuite %1").arg(i));
        QCoreApplication::processEvents();
    }
    QCOMPARE(oEvents.announcementsReadNow().mid(0, texts.size()), texts);
    oEvents.readAll(&oWindow);
    QCOMPARE(oEvents.staleReads(), QStringList());
}

void TestAnnouncer::hiddenWindowSaysNothing()
{
    QWidget oWindow;
    vorntest::AccessibleEvents oEvents;
    KSAnnouncer::announce(&oWindow, QStringLiteral("Envoyé"));
    KSAnnouncer::announce(nullptr, QStringLiteral("Envoyé"));
    QVERIFY(vorntest::handlePostedEvents());
    QVERIFY(oEvents.announcements().isEmpty());
}

void TestAnnouncer::lastTextStaysInTheTree()
{
    QWidget oWindow;
    new QVBoxLayout(&oWindow);
    oWindow.layout()->addWidget(new QPushButton(QStringLiteral("OK")));
    oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
    KSAnnouncer::announce(&oWindow, QStringLiteral("Premier"));
    KSAnnouncer::announce(&oWindow, QStringLiteral("Second"));
    QVERIFY(vorntest::handlePostedEvents());
    QStringList lNotifications;
    vorntest::walkAccessible(QAccessible::queryAccessibleInterface(&oWindow), [&](QAccessibleInterface* a_pObject) {
        if (a_pObject->role() == QAccessible::Notification)
            lNotifications << a_pObject->text(QAccessible::Name);
    });
    QCOMPARE(lNotifications, QStringList{"Second"});
    // The texts said before are not in the tree, hidden or not.
    QCOMPARE(vorntest::saidInTree(&oWindow), QStringList{"Second"});
    // However much is said, the window keeps a bounded number of the texts
    // said before, the latest ones, each still answering a late reader.
    vorntest::AccessibleEvents oEvents;
    for (int i = 0; i < 100; ++i)
        KSAnnouncer::announce(&oWindow, QString::number(i), i % 2 ? KSAnnouncer::Urgency::Assertive
                                                                   : KSAnnouncer::Urgency::Polite);
    QVERIFY(vorntest::handlePostedEvents());
    const QList<QWidget*> lKept = oWindow.findChildren<QWidget*>(KSAnnouncer::kObjectName);
    QVERIFY2(lKept.size() <= 20, qPrintable(QString::number(lKept.size())));
    QCOMPARE(vorntest::saidInTree(&oWindow), QStringList{"99"});
    QCOMPARE(oEvents.announcementsReadNow().mid(80), QStringList({"80", "81", "82", "83", "84", "85", "86", "87",
                                                                   "88", "89", "90", "91", "92", "93", "94", "95",
                                                                   "96", "97", "98", "99"}));
    QCOMPARE(oEvents.staleReads(), QStringList());
}

namespace {

// The texts of the window's tree that a reader reviewing it finds.
QStringList shownTexts(QWidget* a_pWindow)
{
    QStringList lTexts;
    vorntest::walkAccessible(QAccessible::queryAccessibleInterface(a_pWindow), [&](QAccessibleInterface* a_pObject) {
        if (a_pObject->role() == QAccessible::Notification || a_pObject->role() == QAccessible::AlertMessage)
            lTexts << a_pObject->text(QAccessible::Name);
    });
    return lTexts;
}

} // namespace

// A text is of the part of the screen it was said from: once that part
// hides or goes, a reader reviewing the window no longer finds it; one that
// read late still gets its text. Hidden from the start, nothing is said.
void TestAnnouncer::goesWithWhatItSpeaksFor_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("its part hidden") << "hidden";
    QTest::newRow("its part's holder hidden") << "holder hidden";
    QTest::newRow("its part gone") << "gone";
    QTest::newRow("its part hidden already") << "hidden before";
}

void TestAnnouncer::goesWithWhatItSpeaksFor()
{
    QFETCH(QString, how);
    QWidget oWindow;
    auto* pLayout = new QVBoxLayout(&oWindow);
    auto* pHolder = new QWidget;
    pLayout->addWidget(pHolder);
    auto* pBanner = new QLabel(QStringLiteral("Identifiant ou mot de passe incorrect."), pHolder);
    (new QVBoxLayout(pHolder))->addWidget(pBanner);
    pLayout->addWidget(new QPushButton(QStringLiteral("SE CONNECTER")));
    oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
    vorntest::AccessibleEvents oEvents;
    if (how == "hidden before")
        pBanner->hide();
    KSAnnouncer::announce(pBanner, pBanner->text(), KSAnnouncer::Urgency::Assertive);
    QVERIFY(vorntest::handlePostedEvents());
    if (how == "hidden before") {
        QCOMPARE(oEvents.announcements(), QStringList());
        return;
    }
    QCOMPARE(shownTexts(&oWindow), QStringList{pBanner->text()});
    if (how == "hidden")
        pBanner->hide();
    else if (how == "holder hidden")
        pHolder->hide();
    else
        delete pBanner;
    QCOMPARE(shownTexts(&oWindow), QStringList());
    QCOMPARE(oEvents.announcementsReadLate(), QStringList{"Identifiant ou mot de passe incorrect."});
    // Nor hidden in the tree, once the program is back in its event loop.
    QTRY_COMPARE(vorntest::saidInTree(&oWindow), QStringList());
    // Shown again, the part says it again if it has to: what went stays gone.
    if (how != "gone") {
        pHolder->show();
        pBanner->show();
        QCOMPARE(shownTexts(&oWindow), QStringList());
    }
}

// Texts said in turn, in a burst: the first stays the window's last while
// the program, busy, says the others; they wait, and are said together in
// order once its moment is over, an alert if one of them is. A text whose
// part hides while it waits is dropped.
void TestAnnouncer::saidInTurn()
{
    // Long enough for the looks below, made as the first text has its moment.
    KSAnnouncer::setTurnInterval(1000);
    const auto restore = qScopeGuard([] { KSAnnouncer::setTurnInterval(-1); });
    QWidget oWindow;
    auto* pLayout = new QVBoxLayout(&oWindow);
    auto* pScreen = new QWidget;
    auto* pOther = new QWidget;
    pLayout->addWidget(pScreen);
    pLayout->addWidget(pOther);
    oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
    vorntest::AccessibleEvents oEvents;
    KSAnnouncer::announceInTurn(pScreen, QStringLiteral("Conversion du document"));
    KSAnnouncer::announceInTurn(pScreen, QStringLiteral("Chiffrement local de votre document"));
    KSAnnouncer::announceInTurn(pOther, QStringLiteral("Un autre texte"));
    QVERIFY(vorntest::handlePostedEvents());
    pOther->hide();
    KSAnnouncer::announceInTurn(pScreen, QStringLiteral("Le serveur est injoignable."),
                                KSAnnouncer::Urgency::Assertive);
    KSAnnouncer::announceInTurn(pScreen, QStringLiteral("Envoi repris"));
    QVERIFY(vorntest::handlePostedEvents());
    QCOMPARE(shownTexts(&oWindow), QStringList{"Conversion du document"});
    const QStringList lSaid{"Conversion du document",
                            "Chiffrement local de votre document. Le serveur est injoignable. Envoi repris"};
    QTRY_COMPARE(oEvents.announcements(), lSaid);
    QCOMPARE(oEvents.announcementsHeard(), lSaid);
    QList<QAccessible::Role> lRoles;
    for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
        if (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSAnnouncer::kObjectName)
            lRoles << oEvent.role;
    QCOMPARE(lRoles, (QList<QAccessible::Role>{QAccessible::Notification, QAccessible::AlertMessage}));
    QCOMPARE(oEvents.staleReads(), QStringList());
}

// Most readers stop speaking as the focus moves. A text is said after the
// focus moves the program makes in the same turn of its event loop (the
// control acted on disabled hands the focus on); a focus move that comes on
// its own time (the page at the end of a sending) waits until the text said
// in turn has had its moment, and comes before the texts that waited. A
// reader that stops speaking at a focus change hears each text whole.
void TestAnnouncer::focusMovesComeFirst()
{
    KSAnnouncer::setTurnInterval(1000);
    const auto restore = qScopeGuard([] { KSAnnouncer::setTurnInterval(-1); });
    QWidget oWindow;
    auto* pLayout = new QVBoxLayout(&oWindow);
    auto* pAdd = new QPushButton(QStringLiteral("AJOUTER"));
    auto* pQuit = new QPushButton(QStringLiteral("QUITTER"));
    pLayout->addWidget(pAdd);
    pLayout->addWidget(pQuit);
    oWindow.show();
    QApplication::setActiveWindow(&oWindow);
    QVERIFY(QTest::qWaitForWindowActive(&oWindow));
    pAdd->setFocus(Qt::TabFocusReason);
    vorntest::AccessibleEvents oEvents;
    // What a reader gets, in order.
    const auto heard = [&oEvents] {
        QStringList lHeard;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus)
                lHeard << QStringLiteral("focus: ") + oEvent.name;
            else if (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSAnnouncer::kObjectName)
                lHeard << QStringLiteral("said: ") + oEvent.name;
        return lHeard;
    };

    const QString sAdded = QStringLiteral("Ajouté à vos destinataires : ana@exemple.fr");
    KSAnnouncer::announce(&oWindow, sAdded);
    pAdd->setEnabled(false);
    QTRY_COMPARE(heard(), (QStringList{"focus: QUITTER", "said: " + sAdded}));
    QCOMPARE(oEvents.speechCut(), QString());

    oEvents.clear();
    const QString sStage = QStringLiteral("Chiffrement local de votre document");
    const QString sDone = QStringLiteral("Votre envoi a été effectué avec succès !");
    KSAnnouncer::announceInTurn(&oWindow, sStage);
    QTRY_COMPARE(heard(), QStringList{"said: " + sStage});
    KSAnnouncer::moveFocusInTurn(&oWindow, [pAdd] {
        pAdd->setEnabled(true);
        pAdd->setFocus(Qt::OtherFocusReason);
    });
    KSAnnouncer::announceInTurn(&oWindow, sDone);
    QVERIFY(vorntest::handlePostedEvents());
    QVERIFY(pQuit->hasFocus());
    QTRY_COMPARE(heard(), (QStringList{"said: " + sStage, "focus: AJOUTER", "said: " + sDone}));
    QCOMPARE(oEvents.speechCut(), QString());
}

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
