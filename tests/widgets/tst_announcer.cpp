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
}

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
