// Where the focus waits while a screen is busy, as a screen reader hears it.
#include "common/accessibleevents.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmessageboxyn.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace kestrane;

class TestBusyFocus : public QObject
{
    Q_OBJECT

private slots:
    void eachWaitIsHeard_data();
    void eachWaitIsHeard();
    void waitRenamedUnderAQuestionIsHeardByItsName();
};

void TestBusyFocus::eachWaitIsHeard_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("heard");
    QTest::newRow("named, then named otherwise") << "Connexion en cours" << "Envoi en cours" << "Envoi en cours";
    QTest::newRow("named, then a plain wait") << "Connexion en cours" << QString() << "Veuillez patienter";
    QTest::newRow("a plain wait, then named") << QString() << "Envoi en cours" << "Envoi en cours";
}

// A wait that follows another while the holder has the focus is heard by its
// own name, told as a name change (the focus does not move again), and the
// focus still goes back to the control acted on.
void TestBusyFocus::eachWaitIsHeard()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, heard);
    QWidget oWindow;
    auto* pLayout = new QVBoxLayout(&oWindow);
    auto* pEdit = new QLineEdit(&oWindow);
    auto* pButton = new QPushButton(QStringLiteral("SUIVANT"), &oWindow);
    auto* pOther = new QPushButton(QStringLiteral("Annuler"), &oWindow);
    pLayout->addWidget(pEdit);
    pLayout->addWidget(pButton);
    pLayout->addWidget(pOther);
    oWindow.show();
    QApplication::setActiveWindow(&oWindow);
    QVERIFY(QTest::qWaitForWindowActive(&oWindow));
    pButton->setFocus(Qt::TabFocusReason);
    vorntest::AccessibleEvents oEvents;

    KSBusyFocus::hold({pButton}, first);
    pButton->setEnabled(false);
    QVERIFY(KSBusyFocus::holding(&oWindow));
    QWidget* pHolder = QApplication::focusWidget();
    QCOMPARE(pHolder->objectName(), QString(KSBusyFocus::kObjectName));
    oEvents.clear();

    KSBusyFocus::hold({pEdit, pOther}, second);
    pEdit->setEnabled(false);
    pOther->setEnabled(false);
    QCOMPARE(QApplication::focusWidget(), pHolder);
    QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pHolder);
    QCOMPARE(pObject->text(QAccessible::Name), heard);
    if (heard != (first.isEmpty() ? QString("Veuillez patienter") : first)) {
        const QList<vorntest::AccessibleEvent> lNamed = oEvents.of(pHolder, QAccessible::NameChanged);
        QCOMPARE(lNamed.size(), 1);
        QCOMPARE(lNamed.first().name, heard);
    }
    QVERIFY(oEvents.focusNames().isEmpty());

    for (QWidget* pControl : QList<QWidget*>{pEdit, pButton, pOther})
        pControl->setEnabled(true);
    KSBusyFocus::release(&oWindow);
    QCOMPARE(QApplication::focusWidget(), pButton);
}

// A wait renamed while a question over the window has the keyboard (a
// reader takes no change from a window in the background) is heard by its
// new name as the question, answered from the keys, gives the keyboard back
// to the holder.
void TestBusyFocus::waitRenamedUnderAQuestionIsHeardByItsName()
{
    QWidget oWindow;
    auto* pLayout = new QVBoxLayout(&oWindow);
    auto* pSend = new QPushButton(QStringLiteral("ENVOYER"), &oWindow);
    auto* pBack = new QPushButton(QStringLiteral("PRÉCÉDENT"), &oWindow);
    pLayout->addWidget(pBack);
    pLayout->addWidget(pSend);
    oWindow.show();
    QApplication::setActiveWindow(&oWindow);
    QVERIFY(QTest::qWaitForWindowActive(&oWindow));
    pSend->setFocus(Qt::TabFocusReason);
    vorntest::AccessibleEvents oEvents;

    KSBusyFocus::setEnabled({pSend}, false, QStringLiteral("Attente des clés des destinataires"));
    QWidget* pHolder = QApplication::focusWidget();
    QCOMPARE(pHolder->objectName(), QString(KSBusyFocus::kObjectName));
    QCOMPARE(oEvents.focusNames(), QStringList{"Attente des clés des destinataires"});

    KSMessageBoxYN oQuestion(QStringLiteral("Envoyer quand même ?"), QStringLiteral("Envoyer"),
                             QStringLiteral("Annuler"), &oWindow);
    bool bAnswered = false;
    QTimer oAnswer;
    connect(&oAnswer, &QTimer::timeout, &oQuestion, [&] {
        if (QApplication::activeWindow() != &oQuestion || !oQuestion.focusWidget())
            return;
        oAnswer.stop();
        // Meanwhile the wait became another.
        KSBusyFocus::setEnabled({pBack}, false, QStringLiteral("Envoi en cours"));
        bAnswered = true;
        QTest::keyClick(oQuestion.focusWidget(), Qt::Key_Return);
    });
    oAnswer.start(10);
    QCOMPARE(oQuestion.exec(), int(QDialog::Accepted));
    QVERIFY(bAnswered);
    QTRY_COMPARE(QApplication::focusWidget(), pHolder);
    // Heard once as the wait began, once as the keyboard came back.
    QTRY_COMPARE(oEvents.of(pHolder, QAccessible::Focus).size(), 2);
    QCOMPARE(QAccessible::queryAccessibleInterface(pHolder)->text(QAccessible::Name), QString("Envoi en cours"));
    QCOMPARE(oEvents.staleReads(), QStringList());
}

QTEST_MAIN(TestBusyFocus)
#include "tst_busyfocus.moc"
