/*
 * Tests the rotating label and the printer-connect loader that hosts one. The label's spin timer,
 * found by its object name, must run only while the label is shown. The drawn angle is taken from
 * the wall clock rather than from counted ticks, so two grabs taken some time apart differ even
 * for a label never shown. The loader is checked for its fixed DPI-adjusted size, its message
 * label, and the start and stop of its spinner as the loader is shown and hidden.
 */
#include "widgets/ksutilities.h"
#include "widgets/vornprinterconnectloader.h"
#include "widgets/vornrotatinglabel.h"

#include "paintcounter.h"

#include <QtTest>
#include <QDateTime>

using namespace kestrane;

namespace {

// Returns null when the label has no QTimer child named spinTimer, so callers verify the pointer
// before using it.
QTimer* spinTimerOf(VornRotatingLabel* a_poLabel)
{
    return a_poLabel->findChild<QTimer*>(QStringLiteral("spinTimer"));
}

// A pixmap that looks different once turned: one red quarter.
QPixmap markedPixmap()
{
    // The red top-left quarter breaks the symmetry: a uniformly filled square would grab the same
    // at any angle, so no turn could be seen.
    QImage oImage(48, 48, QImage::Format_ARGB32);
    oImage.fill(Qt::white);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            oImage.setPixel(x, y, qRgb(255, 0, 0));
    return QPixmap::fromImage(oImage);
}

} // namespace

class TestSpinner : public QObject
{
    Q_OBJECT

private slots:
    void turnsWhileShownOnly()
    {
        VornRotatingLabel oSpinner;
        oSpinner.setPixmap(markedPixmap());
        oSpinner.resize(48, 48);
        QTimer* poTimer = spinTimerOf(&oSpinner);
        QVERIFY(poTimer);
        QVERIFY(!poTimer->isActive());

        oSpinner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oSpinner));
        QVERIFY(poTimer->isActive());
        QCOMPARE(poTimer->interval(), 40);

        PaintCounter oCounter;
        oSpinner.installEventFilter(&oCounter);
        // Waits, up to the default QTRY timeout, for five paints, proving that the timer drives
        // repaints and not merely that it is active.
        QTRY_VERIFY(oCounter.m_nPaints >= 5);

        // Shown again: still one 40 ms timer.
        oSpinner.show();
        QVERIFY(poTimer->isActive());
        QCOMPARE(poTimer->interval(), 40);

        oSpinner.hide();
        QVERIFY(!poTimer->isActive());
        oSpinner.show();
        QVERIFY(poTimer->isActive());
    }

    void drawsTheTurnedPixmap()
    {
        VornRotatingLabel oSpinner;
        oSpinner.setPixmap(markedPixmap());
        oSpinner.resize(48, 48);
        const QImage oFirst = oSpinner.grab().toImage();
        // The angle follows the clock: the picture turns as time passes.
        QTRY_VERIFY_WITH_TIMEOUT(oSpinner.grab().toImage() != oFirst, 60000);
    }

    void angleFollowsTheClock()
    {
        VornRotatingLabel oSpinner;
        const qint64 nNow = QDateTime::currentMSecsSinceEpoch();
        // 1250 ms gives 90 degrees and 5000 ms a full 360, that is 72 degrees per second;
        // comparing differences makes the start angle irrelevant.
        QCOMPARE(oSpinner.angleAt(nNow + 1250) - oSpinner.angleAt(nNow), 90.0f);
        QCOMPARE(oSpinner.angleAt(nNow + 5000) - oSpinner.angleAt(nNow), 360.0f);
    }

    void noPixmapDrawsNothing()
    {
        VornRotatingLabel oSpinner;
        oSpinner.setText(QStringLiteral("texte"));
        oSpinner.resize(60, 30);
        const QImage oImage = oSpinner.grab().toImage();
        // Every pixel must match the corner one: with no pixmap, even the text that was set is not
        // painted.
        const QRgb nBackground = oImage.pixel(0, 0);
        for (int y = 0; y < oImage.height(); ++y)
            for (int x = 0; x < oImage.width(); ++x)
                QCOMPARE(oImage.pixel(x, y), nBackground);
    }

    void busyStrip()
    {
        QWidget oScreen;
        oScreen.resize(1700, 400);
        auto* poLoader = new VornPrinterConnectLoader(&oScreen);
        poLoader->setVisible(false);
        const QSize oSize = KSUtilities::adjustSizeForCurrentDPI(QSize(790, 76));
        QCOMPARE(poLoader->minimumSize(), oSize);
        QCOMPARE(poLoader->maximumSize(), oSize);
        auto* poMessage = poLoader->findChild<QLabel*>(QStringLiteral("msg"));
        QCOMPARE(poMessage->text(), QStringLiteral("Connexion en cours"));
        auto* poSpinner = poLoader->findChild<VornRotatingLabel*>(QStringLiteral("label"));
        QVERIFY(poSpinner);

        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        // The screen is exposed but the loader is still hidden, so its spinner's timer must not
        // have started yet.
        QVERIFY(!spinTimerOf(poSpinner)->isActive());
        poLoader->move(0, 100);
        poLoader->setVisible(true);
        QVERIFY(spinTimerOf(poSpinner)->isActive());
        poLoader->setMessage(QStringLiteral("Mise à jour en cours"));
        QCOMPARE(poMessage->text(), QStringLiteral("Mise à jour en cours"));
        // An empty message clears the text without hiding the spinner.
        poLoader->setMessage(QString());
        QVERIFY(poMessage->text().isEmpty());
        QVERIFY(poSpinner->isVisible());
        poLoader->setVisible(false);
        QVERIFY(!spinTimerOf(poSpinner)->isActive());
    }
};

QTEST_MAIN(TestSpinner)
#include "tst_spinner.moc"
