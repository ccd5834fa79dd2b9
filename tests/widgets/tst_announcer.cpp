// What the program says to a screen reader on its own: the notification or
// alert that a reader speaks as it appears.
#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "widgets/ksannouncer.h"

#include <QPushButton>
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
    QStringList lNotifications;
    vorntest::walkAccessible(QAccessible::queryAccessibleInterface(&oWindow), [&](QAccessibleInterface* a_pObject) {
        if (a_pObject->role() == QAccessible::Notification)
            lNotifications << a_pObject->text(QAccessible::Name);
    });
    QCOMPARE(lNotifications, QStringList{"Second"});
    // However much is said, the window keeps a bounded number of the texts
    // said before, the latest ones.
    vorntest::AccessibleEvents oEvents;
    for (int i = 0; i < 100; ++i)
        KSAnnouncer::announce(&oWindow, QString::number(i));
    const QList<QWidget*> lKept = oWindow.findChildren<QWidget*>(KSAnnouncer::kObjectName);
    QVERIFY2(lKept.size() <= 20, qPrintable(QString::number(lKept.size())));
    QCOMPARE(oEvents.announcementsReadNow().last(), QString("99"));
}

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
