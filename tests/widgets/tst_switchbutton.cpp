/*
 * Tests the two-image switch button against three solid-colour PNGs written once to a temporary
 * folder, so that a pixel read tells the knob from either background. setUp loads those images,
 * sizes the switch to 200 by 97 and waits for it to be exposed; most tests call it before
 * grabbing. The switch never toggles on its own. A mouse click, Space or an accessibility action
 * only emits clicked(), and the owner's slot decides whether setSwitchOn changes the state, which
 * the accessible checked flag must then mirror.
 */
#include "widgets/ksswitchbutton.h"

#include "paintcounter.h"

#include <QAccessible>
#include <QtTest>
#include <QTemporaryDir>

using namespace kestrane;

namespace {

// Pure, distinct channels keep the grey values easy to predict: red 255 and green 160 each feed a
// single term of the grey weights.
const QColor KNOB(255, 0, 0);
const QColor BACK_OFF(0, 160, 0);
const QColor BACK_ON(0, 0, 200);

// The file format follows the path's suffix.
QString writeImage(const QString& a_sPath, const QColor& a_oColour)
{
    QImage oImage(30, 30, QImage::Format_ARGB32);
    oImage.fill(a_oColour);
    oImage.save(a_sPath);
    return a_sPath;
}

} // namespace

class TestSwitchButton : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test case, so the three image paths stay valid for each test.
    QTemporaryDir m_oFolder;
    QString m_sKnob, m_sOff, m_sOn;

    void setUp(KSSwitchButton& a_roSwitch)
    {
        a_roSwitch.setImages(m_sKnob, m_sOff, m_sOn);
        a_roSwitch.resize(200, 97);
        a_roSwitch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a_roSwitch));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_oFolder.isValid());
        m_sKnob = writeImage(m_oFolder.filePath(QStringLiteral("knob.png")), KNOB);
        m_sOff = writeImage(m_oFolder.filePath(QStringLiteral("off.png")), BACK_OFF);
        m_sOn = writeImage(m_oFolder.filePath(QStringLiteral("on.png")), BACK_ON);
    }

    // 97 high and 200 wide: knob 85, margin 6, travel 103.
    void knobPosition()
    {
        KSSwitchButton oSwitch;
        setUp(oSwitch);
        QImage oOff = oSwitch.grab().toImage();
        QCOMPARE(oOff.pixelColor(7, 48), KNOB);     // knob from x 6 ...
        QCOMPARE(oOff.pixelColor(89, 48), KNOB);    // ... to 91
        QVERIFY(oOff.pixelColor(93, 48) != KNOB);
        // Row y 2 lies inside the 6 px margin above the knob, so only the background shows there.
        QCOMPARE(oOff.pixelColor(150, 2), BACK_OFF);

        // Switched on, the knob moves by the 103 px travel: 6 + 103 = 109, ending at 194, inside
        // the right 6 px margin.
        oSwitch.setSwitchOn(true);
        QVERIFY(oSwitch.isSwitchOn());
        QImage oOn = oSwitch.grab().toImage();
        QCOMPARE(oOn.pixelColor(110, 48), KNOB);    // knob from x 109 ...
        QCOMPARE(oOn.pixelColor(192, 48), KNOB);    // ... to 194
        QVERIFY(oOn.pixelColor(107, 48) != KNOB);
        QVERIFY(oOn.pixelColor(48, 48) != KNOB);
        QCOMPARE(oOn.pixelColor(20, 2), BACK_ON);
    }

    void disabledIsGrey()
    {
        KSSwitchButton oSwitch;
        setUp(oSwitch);
        oSwitch.setEnabled(false);
        const QImage oImage = oSwitch.grab().toImage();
        // Grey uses weights 11, 16 and 5 out of 32: pure red 255 gives 2805 >> 5 = 87, and pure
        // green 160 gives 2560 >> 5 = 80.
        const int nKnobGrey = (11 * 255) >> 5;
        const int nBackGrey = (16 * 160) >> 5;
        QCOMPARE(oImage.pixelColor(48, 48), QColor(nKnobGrey, nKnobGrey, nKnobGrey));
        QCOMPARE(oImage.pixelColor(150, 2), QColor(nBackGrey, nBackGrey, nBackGrey));
    }

    void ownerTogglesByClickAndKey()
    {
        KSSwitchButton oSwitch;
        setUp(oSwitch);
        // The switch does not toggle itself...
        QTest::mouseClick(&oSwitch, Qt::LeftButton);
        // No slot is connected yet, so the click emits clicked() and changes nothing.
        QVERIFY(!oSwitch.isSwitchOn());
        // ...its owner does, on clicked().
        connect(&oSwitch, &QPushButton::clicked, &oSwitch, [&oSwitch]() { oSwitch.setSwitchOn(!oSwitch.isSwitchOn()); });
        QTest::mouseClick(&oSwitch, Qt::LeftButton);
        QVERIFY(oSwitch.isSwitchOn());
        oSwitch.setFocus();
        QTest::keyClick(&oSwitch, Qt::Key_Space);
        // Space on the focused button emits clicked() too, so the same slot toggles the switch.
        QVERIFY(!oSwitch.isSwitchOn());
        QTest::keyClick(&oSwitch, Qt::Key_Space);
        QVERIFY(oSwitch.isSwitchOn());
    }

    // A screen reader hears the switch as checked while it is on, and only
    // then: a click the owner refuses leaves it as it was.
    void readersHearItsState()
    {
        KSSwitchButton oSwitch;
        setUp(oSwitch);
        QAccessibleInterface* pSwitch = QAccessible::queryAccessibleInterface(&oSwitch);
        QVERIFY(pSwitch && pSwitch->state().checkable);
        QVERIFY(!pSwitch->state().checked);
        QTest::mouseClick(&oSwitch, Qt::LeftButton);
        QVERIFY(!pSwitch->state().checked);
        oSwitch.setSwitchOn(true);
        QVERIFY(pSwitch->state().checked);
        // No slot is connected here either, so this click leaves the switch on.
        QTest::mouseClick(&oSwitch, Qt::LeftButton);
        QVERIFY(pSwitch->state().checked);
        oSwitch.setSwitchOn(false);
        QVERIFY(!pSwitch->state().checked);
    }

    // A reader's toggle or press, Space and the mouse all click the switch:
    // its owner decides, and the reader hears the state drawn, whichever
    // way came, a refused click included.
    void everyWayClicks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("reader's toggle") << "toggle";
        QTest::newRow("reader's press") << "press";
        QTest::newRow("Space") << "space";
        QTest::newRow("mouse") << "mouse";
    }

    void everyWayClicks()
    {
        QFETCH(QString, way);
        KSSwitchButton oSwitch;
        setUp(oSwitch);
        QAccessibleInterface* pSwitch = QAccessible::queryAccessibleInterface(&oSwitch);
        QVERIFY(pSwitch);
        QCOMPARE(pSwitch->role(), QAccessible::CheckBox);
        int nClicks = 0;
        bool bOwnerAgrees = false;
        connect(&oSwitch, &QPushButton::clicked, &oSwitch, [&] {
            ++nClicks;
            if (bOwnerAgrees)
                oSwitch.setSwitchOn(!oSwitch.isSwitchOn());
        });
        // The first click is refused because bOwnerAgrees starts false, so the state stays off;
        // after that the owner agrees, giving on, then off again.
        for (const bool bOn : {false, true, false}) {
            const int nBefore = nClicks;
            if (way == "space") {
                oSwitch.setFocus();
                QTest::keyClick(&oSwitch, Qt::Key_Space);
            } else if (way == "mouse") {
                QTest::mouseClick(&oSwitch, Qt::LeftButton);
            } else {
                QAccessibleActionInterface* pActions = pSwitch->actionInterface();
                QVERIFY(pActions);
                const QString sAction = way == "toggle" ? QAccessibleActionInterface::toggleAction()
                                                        : QAccessibleActionInterface::pressAction();
                QVERIFY2(pActions->actionNames().contains(sAction), qPrintable(pActions->actionNames().join(", ")));
                pActions->doAction(sAction);
            }
            // Polls rather than comparing once, so a click that arrives through the event loop is
            // still counted.
            QTRY_COMPARE(nClicks, nBefore + 1);
            QCOMPARE(oSwitch.isSwitchOn(), bOn);
            QCOMPARE(bool(pSwitch->state().checked), bOn);
            bOwnerAgrees = true;
        }
        // Disabled, it offers a reader nothing to do.
        oSwitch.setEnabled(false);
        QVERIFY(!pSwitch->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        QVERIFY(!pSwitch->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    void repaintsOnlyOnChange()
    {
        KSSwitchButton oSwitch;
        setUp(oSwitch);
        // Flushes the paint queued by showing, so the counter installed next starts from zero.
        QCoreApplication::processEvents();
        PaintCounter oCounter;
        oSwitch.installEventFilter(&oCounter);
        // Setting the state the switch already has must not repaint.
        oSwitch.setSwitchOn(false);
        QCOMPARE(oCounter.m_nPaints, 0);
        oSwitch.setSwitchOn(true);
        QCOMPARE(oCounter.m_nPaints, 1); // at once, not later
        oSwitch.setSwitchOn(true);
        QCOMPARE(oCounter.m_nPaints, 1);
    }

    void toGrayScaleKeepsAlpha()
    {
        QImage oImage(2, 1, QImage::Format_ARGB32);
        oImage.setPixel(0, 0, qRgba(100, 50, 200, 255));
        oImage.setPixel(1, 0, qRgba(255, 255, 255, 128));
        KSSwitchButton::toGrayScale(oImage);
        // 2900 >> 5 = 90 for each channel; the half-transparent white pixel keeps alpha 128 and
        // its 255 channels, since 32 * 255 >> 5 is 255 again.
        const int nFirst = (11 * 100 + 16 * 50 + 5 * 200) >> 5;
        QCOMPARE(oImage.pixel(0, 0), qRgba(nFirst, nFirst, nFirst, 255));
        QCOMPARE(oImage.pixel(1, 0), qRgba(255, 255, 255, 128));
    }

    // Images that cannot be read draw nothing: where the knob would lie the
    // widget shows its background, on and off; with the images it is the knob.
    void missingImagesDrawNothing()
    {
        KSSwitchButton oSwitch;
        oSwitch.setImages(QStringLiteral(":/images/Resources/none.png"), QString(), QString());
        // A size no other test uses: the switches' shared images are made anew.
        oSwitch.resize(150, 73);
        // With no readable images, the palette's Window colour is what the grab must show where
        // the knob would lie.
        const QColor oBackground = oSwitch.palette().color(QPalette::Window);
        QCOMPARE(oSwitch.grab().toImage().pixelColor(36, 36), oBackground);
        oSwitch.setSwitchOn(true);
        QCOMPARE(oSwitch.grab().toImage().pixelColor(113, 36), oBackground);
        // setUp loads the readable images and resizes to 200 by 97, so (151, 48) lies in the
        // on-position knob, which spans 109 to 194.
        setUp(oSwitch);
        QCOMPARE(oSwitch.grab().toImage().pixelColor(151, 48), KNOB);
    }
};

QTEST_MAIN(TestSwitchButton)
#include "tst_switchbutton.moc"
