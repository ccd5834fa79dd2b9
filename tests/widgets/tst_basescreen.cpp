#include "widgets/ksannouncer.h"
#include "widgets/ksutilities.h"
#include "widgets/vornbasescreen.h"

#include "common/accessibleevents.h"
#include "common/testsupport.h"

#include <QtTest>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

using namespace kestrane;

namespace {

// A screen as the wizard builds them: a main container holding the band.
class TestScreen : public VornBaseScreen
{
public:
    TestScreen()
    {
        resize(800, 600);
        m_poContainer = new QWidget(this);
        m_poContainer->setMinimumSize(790, 500);
        changeBandParent(m_poContainer);
    }

    void preShowBandError() override { ++m_nErrorHooks; }
    void preShowBandSuccess() override { ++m_nSuccessHooks; }

    QLabel* band() const { return m_poContainer->findChild<QLabel*>(QStringLiteral("band")); }
    QWidget* overlay() const { return m_poContainer->findChild<QWidget*>(QStringLiteral("whiteBackground")); }

    QWidget* m_poContainer;
    int m_nErrorHooks = 0;
    int m_nSuccessHooks = 0;
};

qreal opacityOf(QWidget* a_poWidget)
{
    auto* poEffect = qobject_cast<QGraphicsOpacityEffect*>(a_poWidget->graphicsEffect());
    return poEffect ? poEffect->opacity() : -1.0;
}

} // namespace

class TestBaseScreen : public QObject
{
    Q_OBJECT

private slots:
    // A reader hears each message as the band shows it, once: an error as an
    // alert, the others as a notification, the text the band shows.
    void bandIsSaid_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("role");
        QTest::newRow("success") << int(VornBaseScreen::BAND_SUCCESS)
                                 << QString::fromUtf8("Le profil a été correctement enregistré")
                                 << int(QAccessible::Notification);
        QTest::newRow("valid") << int(VornBaseScreen::BAND_VALID) << "OPTION(S) MISE(S) A JOUR AVEC SUCCES"
                               << int(QAccessible::Notification);
        QTest::newRow("error") << int(VornBaseScreen::BAND_ERROR)
                               << QString::fromUtf8("Une erreur est survenue lors de la suppression du profil :\nrefusé")
                               << int(QAccessible::AlertMessage);
    }

    void bandIsSaid()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, role);
        TestScreen oScreen;
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        vorntest::AccessibleEvents oEvents;
        oScreen.showBand(type, text);
        QVERIFY(oScreen.band()->isVisible());
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.announcements(), QStringList{oScreen.band()->text().simplified()});
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSAnnouncer::kObjectName)
                QCOMPARE(int(oEvent.role), role);
        // Hidden by its timer: nothing more is said.
        oEvents.clear();
        oScreen.hideBand();
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(oEvents.announcements().isEmpty());
    }

    void bandParentAndSize()
    {
        TestScreen oScreen;
        QLabel* poBand = oScreen.band();
        QWidget* poOverlay = oScreen.overlay();
        QVERIFY(poBand && poOverlay);
        // The band lies above the overlay, both in the container.
        const QObjectList& oChildren = oScreen.m_poContainer->children();
        QVERIFY(oChildren.indexOf(poOverlay) < oChildren.indexOf(poBand));
        QCOMPARE(poOverlay->minimumSize(), QSize(790, 500));
        QCOMPARE(poOverlay->maximumSize(), QSize(790, 500));
        QVERIFY(poBand->isHidden() && poOverlay->isHidden());
        const int nWidth = int(KSUtilities::adjustSizeForCurrentDPI(790.0f));
        QCOMPARE(poBand->minimumWidth(), nWidth);
        QCOMPARE(poBand->maximumWidth(), nWidth);
        QCOMPARE(poBand->font().pixelSize(), int(KSUtilities::adjustSizeForCurrentDPI(16.0f)));
    }

    void bandTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("error");
        QTest::newRow("success") << 0 << "#0066a0" << false;
        QTest::newRow("valid") << 1 << "#1e7800" << false;
        QTest::newRow("error") << 2 << "#d72233" << true;
        QTest::newRow("unknown is like 1") << 7 << "#1e7800" << false;
    }

    void bandTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, colour);
        QFETCH(bool, error);
        TestScreen oScreen;
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        oScreen.showBand(type, QStringLiteral("Message"));
        QCOMPARE(oScreen.band()->styleSheet(),
                 QStringLiteral("background: %1; color: white; padding-top: 8px; padding-bottom: 8px;").arg(colour));
        QCOMPARE(oScreen.m_nErrorHooks, error ? 1 : 0);
        QCOMPARE(oScreen.m_nSuccessHooks, error ? 0 : 1);
        QVERIFY(oScreen.band()->isVisible());
        QCOMPARE(oScreen.band()->text(), QStringLiteral("Message"));
    }

    // A band stays long enough to read: six seconds at least, more for a
    // longer text.
    void bandStaysLongEnoughToRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("short") << "Enregistré" << 6000;
        QTest::newRow("MANAGE's update") << "OPTION(S) MISE(S) A JOUR AVEC SUCCES" << 6000;
        QTest::newRow("a long error") << QString(200, QLatin1Char('e')) << 12000;
    }

    void bandStaysLongEnoughToRead()
    {
        QFETCH(QString, text);
        QFETCH(int, atLeast);
        TestScreen oScreen;
        oScreen.show();
        oScreen.showBand(0, text);
        auto* poTimer = oScreen.findChild<QTimer*>(QStringLiteral("bandTimer"));
        QVERIFY(poTimer);
        QVERIFY(poTimer->isActive());
        QVERIFY(poTimer->isSingleShot());
        QVERIFY2(poTimer->interval() >= atLeast, qPrintable(QString::number(poTimer->interval())));
        QCOMPARE(poTimer->interval(), VornBaseScreen::bandDuration(text));
    }

    // The band is whole from its first frame to its last: no fade takes its
    // text through low contrast; it goes at the end of its time.
    void bandShowsWholeStaysAndHides()
    {
        TestScreen oScreen;
        oScreen.setBandDuration(800);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        QElapsedTimer oClock;
        oClock.start();
        oScreen.showBand(2, QStringLiteral("Erreur"));
        QLabel* poBand = oScreen.band();
        QVERIFY(poBand->isVisible());
        const auto whole = [poBand] { return opacityOf(poBand) < 0 || qFuzzyCompare(opacityOf(poBand), 1.0); };
        QVERIFY2(whole(), qPrintable(QString::number(opacityOf(poBand))));
        while (poBand->isVisible() && oClock.elapsed() < 5000) {
            QVERIFY2(whole(), qPrintable(QString::number(opacityOf(poBand))));
            QTest::qWait(20);
        }
        QVERIFY(poBand->isHidden());
        // Its time (a coarse timer may end it a few per cent early).
        QVERIFY2(oClock.elapsed() >= 720, qPrintable(QString::number(oClock.elapsed())));
    }

    // A second band restarts the time: the timer's remaining time goes back
    // to the whole duration (no fixed waits: only how far the time went).
    void secondBandRestartsTheTime()
    {
        const int nDuration = 1600;
        TestScreen oScreen;
        oScreen.setBandDuration(nDuration);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        oScreen.showBand(0, QStringLiteral("Premier"));
        auto* poTimer = oScreen.findChild<QTimer*>(QStringLiteral("bandTimer"));
        QTRY_VERIFY(poTimer->remainingTime() < nDuration / 2);
        oScreen.showBand(2, QStringLiteral("Second"));
        QVERIFY2(poTimer->remainingTime() > nDuration * 3 / 4, qPrintable(QString::number(poTimer->remainingTime())));
        QCOMPARE(oScreen.band()->text(), QStringLiteral("Second"));
        QVERIFY(oScreen.band()->styleSheet().contains(QLatin1String("#d72233")));
        QVERIFY(oScreen.band()->isVisible());
    }

    // A band shown just as the previous one went stays its own time.
    void bandShownAfterTheLastWentStays()
    {
        TestScreen oScreen;
        oScreen.setBandDuration(100);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        oScreen.showBand(0, QStringLiteral("Premier"));
        QTRY_VERIFY_WITH_TIMEOUT(oScreen.band()->isHidden(), 2000);
        oScreen.setBandDuration(60000);
        oScreen.showBand(2, QStringLiteral("Second"));
        auto* poTimer = oScreen.findChild<QTimer*>(QStringLiteral("bandTimer"));
        QVERIFY(poTimer->isActive());
        QTest::qWait(300);
        QVERIFY(oScreen.band()->isVisible());
        QCOMPARE(oScreen.band()->text(), QStringLiteral("Second"));
        QVERIFY(poTimer->remainingTime() > 30000);
    }

    void hideBandOnHiddenBand()
    {
        TestScreen oScreen;
        oScreen.show();
        oScreen.hideBand();
        QVERIFY(oScreen.band()->isHidden());
        QVERIFY(!oScreen.band()->graphicsEffect());
    }

    void longBandWrapsDownwards()
    {
        TestScreen oScreen;
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        oScreen.showBand(0, QStringLiteral("Court"));
        const QSize oShort = oScreen.band()->size();
        oScreen.showBand(0, QString(60, QLatin1Char('x')).replace(QLatin1String("x"), QLatin1String("message ")));
        const QSize oLong = oScreen.band()->size();
        QCOMPARE(oLong.width(), oShort.width());
        QVERIFY(oLong.height() > oShort.height());
    }

    // Service errors reach the band: a tag or a link in them is shown as text.
    void bandShowsPlainText()
    {
        TestScreen oScreen;
        oScreen.show();
        const QString sError = QStringLiteral("Refus : <a href=\"https://evil.example/\">ici</a> <b>gras</b>");
        oScreen.showBand(VornBaseScreen::BAND_ERROR, sError);
        QCOMPARE(oScreen.band()->textFormat(), Qt::PlainText);
        QCOMPARE(oScreen.band()->text(), sError);
    }

    void whiteOverlay()
    {
        TestScreen oScreen;
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        QWidget* poOverlay = oScreen.overlay();
        QCOMPARE(poOverlay->styleSheet(), QStringLiteral("background-color: rgba(255, 255, 255, 192);"));

        oScreen.showWhiteBackground();
        QVERIFY(poOverlay->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(opacityOf(poOverlay), 1.0, 2000);

        oScreen.hideWhiteBackground();
        QVERIFY(poOverlay->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(poOverlay->isHidden(), 2000);

        // Hiding a hidden overlay still ends with it hidden.
        oScreen.hideWhiteBackground();
        QVERIFY(poOverlay->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(poOverlay->isHidden(), 2000);

        // Shown again before the fade-out ends (at once, no event handled in
        // between): it stays. The fade-out would have ended, and hidden it,
        // no later than the fade-in that follows it reaches its end.
        oScreen.showWhiteBackground();
        QTRY_COMPARE_WITH_TIMEOUT(opacityOf(poOverlay), 1.0, 60000);
        oScreen.hideWhiteBackground();
        oScreen.showWhiteBackground();
        QTRY_COMPARE_WITH_TIMEOUT(opacityOf(poOverlay), 1.0, 60000);
        QVERIFY(poOverlay->isVisible());
    }
};

QTEST_MAIN(TestBaseScreen)
#include "tst_basescreen.moc"
