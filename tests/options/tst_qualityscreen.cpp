/*
 * Drives the print-quality screen through the editor fixture. Each case sets the controller's
 * m_nImageResolution and opens the screen with openQuality. It then checks the slider and its
 * value label and leaves by validateButton or backButton. The data rows expect the stored value to
 * be shown within 150 to 300, and each right-arrow press to move it one step. Only validation
 * writes the value back, and after either button the fixture's current screen must again be the
 * one showing before.
 */
#include "options/vornprinterquality.h"

#include "editorfixture.h"
#include "common/testsupport.h"

#include <QSlider>

using namespace kestrane;
using vorntest::child;
using vorntest::click;

class TestQualityScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void openAndSave_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("saved");
        QTest::newRow("form value") << 210 << 210 << 0 << 210;
        QTest::newRow("below the range") << 72 << 150 << 0 << 150;
        QTest::newRow("above the range") << 600 << 300 << 0 << 300;
        QTest::newRow("moved with the keys") << 210 << 210 << 3 << 213;
        // 299 plus four right-arrow presses stops at the top, so the label and the saved value
        // read 300, not 303.
        QTest::newRow("held at the top") << 299 << 299 << 4 << 300;
    }

    void openAndSave()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, keys);
        QFETCH(int, saved);
        vorntest::EditorFixture f;
        f.controller->m_nImageResolution = stored;
        f.controller->openQuality();
        // A QPointer turns null once the screen is destroyed, which the QTRY_VERIFY at the end
        // waits for.
        QPointer<VornPrinterQuality> pScreen = f.controller->m_pQualityScreen;
        QCOMPARE(f.current(), pScreen.data());
        auto* pSlider = child<QSlider>(pScreen, "qualitySlider");
        auto* pValue = child<QLabel>(pScreen, "valueLabel");
        QCOMPARE(pSlider->value(), shown);
        QCOMPARE(pValue->text(), QString::number(shown));
        for (int i = 0; i < keys; ++i)
            QTest::keyClick(pSlider, Qt::Key_Right);
        QCOMPARE(pValue->text(), QString::number(saved));
        click(child<QPushButton>(pScreen, "validateButton"));
        QCOMPARE(f.controller->m_nImageResolution, saved);
        QCOMPARE(f.current(), f.previous);
        QTRY_VERIFY(pScreen.isNull());
    }

    void cancelKeepsValue()
    {
        vorntest::EditorFixture f;
        f.controller->m_nImageResolution = 240;
        f.controller->openQuality();
        QWidget* pScreen = f.controller->m_pQualityScreen;
        auto* pSlider = child<QSlider>(pScreen, "qualitySlider");
        // Page Up from 240 is expected to land on 250, and backButton must then discard that
        // change.
        QTest::keyClick(pSlider, Qt::Key_PageUp);
        QCOMPARE(pSlider->value(), 250);
        click(child<QPushButton>(pScreen, "backButton"));
        QCOMPARE(f.controller->m_nImageResolution, 240);
        QCOMPARE(f.current(), f.previous);
    }
};

QTEST_MAIN(TestQualityScreen)
#include "tst_qualityscreen.moc"
