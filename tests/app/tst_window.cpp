/*
 * Tests the main window on its own with a controller that only counts calls: placing screens in
 * its area, hiding the version strip, its fixed size scaled from the font resolution, shrinking to
 * fit a small available area, translated version texts, closing through the controller and the
 * header buttons. main pins QT_FONT_DPI to 72 unless it is already set, and fixedSizeAt144 runs
 * two of the size tests again in a child process at 144 dpi. init and cleanup set and clear an
 * override of the available screen area around each test.
 */
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vorntranslations.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksutilities.h"

#include "common/testsupport.h"

#include <QLabel>
#include <QLayout>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace kestrane;

namespace {

// Counts close and disconnect requests instead of acting on them, so the window's signals can be
// checked without quitting or signing out.
class TestController : public VornController
{
    Q_OBJECT

public:
    int m_nCloseRequests = 0;
    int m_nDisconnects = 0;

    void saveProfile() override {}
    void closeVornPrinter(bool) override { ++m_nCloseRequests; }
    void disconnectUser() override { ++m_nDisconnects; }
};

// Returns 0 when QT_FONT_DPI is unset or not a number.
int testDpi()
{
    return qEnvironmentVariableIntValue("QT_FONT_DPI");
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }
    // The offscreen screen is small: unless a test says otherwise, the window
    // has the room of a large screen and follows the resolution alone.
    void init() { KSUtilities::setAvailableAreaOverride(QSize(4000, 3000)); }
    // An empty size clears the override, so it does not leak into the next test.
    void cleanup() { KSUtilities::setAvailableAreaOverride(QSize()); }

    // The window starts with no screen; the label is parented to the window, so it is released
    // with it.
    void setScreen()
    {
        TestController oController;
        VornPrinterWindow oWindow(oController, true);
        QVERIFY(!oWindow.currentScreen);

        auto* pFirst = new QLabel("first", &oWindow);
        oWindow.setScreen(pFirst);
        QCOMPARE(oWindow.currentScreen, pFirst);
        QWidget* pArea = oWindow.findChild<QWidget*>("screen");
        QCOMPARE(pArea->layout()->count(), 1);

        // The same widget twice: taken out, put back.
        oWindow.setScreen(pFirst);
        QCOMPARE(pArea->layout()->count(), 1);
        QCOMPARE(pArea->layout()->itemAt(0)->widget(), pFirst);

        // Null empties the area and hides the removed widget without releasing it.
        QPointer<QLabel> pWatch = pFirst;
        oWindow.setScreen(nullptr);
        QVERIFY(!oWindow.currentScreen);
        QCOMPARE(pArea->layout()->count(), 0);
        QVERIFY(!pWatch.isNull());
        QVERIFY(pFirst->isHidden());
    }

    // Each call adds the strip's heights to the area again, so a second call grows it twice.
    // Example: if the area's minimum were 566 and the strip's 20, two calls would give 606.
    void hideVersionTwice()
    {
        TestController oController;
        VornPrinterWindow oWindow(oController, true);
        QWidget* pArea = oWindow.findChild<QWidget*>("screen");
        QWidget* pStrip = oWindow.findChild<QWidget*>("versionContainer");
        const int nMin = pArea->minimumHeight();
        const int nMax = pArea->maximumHeight();
        const int nStripMin = pStrip->minimumHeight();
        oWindow.hideVersion();
        QVERIFY(pStrip->isHidden());
        QCOMPARE(pArea->minimumHeight(), nMin + nStripMin);
        oWindow.hideVersion();
        QCOMPARE(pArea->minimumHeight(), nMin + 2 * nStripMin);
        QCOMPARE(pArea->maximumHeight(), nMax + 2 * pStrip->maximumHeight());
    }

    // At 72 dpi the window is 790 x 676, with a 90-pixel header and a 566-pixel screen area; at
    // 144 dpi each doubles, to 1580 x 1352, 180 and 1132.
    void fixedSize()
    {
        const int nDpi = testDpi();
        QVERIFY2(nDpi > 0, "run with QT_FONT_DPI set");
        // Checks that the environment setting really reached the screen before sizes are compared.
        QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()), nDpi);
        TestController oController;
        VornPrinterWindow oWindow(oController, true);
        const QSize oExpected(790 * nDpi / 72, 676 * nDpi / 72);
        QCOMPARE(oWindow.minimumSize(), oExpected);
        QCOMPARE(oWindow.maximumSize(), oExpected);
        QCOMPARE(oWindow.findChild<QWidget*>("header")->minimumHeight(), 90 * nDpi / 72);
        QCOMPARE(oWindow.findChild<QWidget*>("screen")->minimumHeight(), 566 * nDpi / 72);
    }

    // A screen too small for the resolution's window: the factor is lowered
    // until the framed window fits, and a dialog and the fonts keep to the
    // same factor.
    void fitsASmallScreen_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    }

    void fitsASmallScreen()
    {
        QFETCH(QSize, area);
        const int nDpi = testDpi();
        KSUtilities::setAvailableAreaOverride(area);
        TestController oController;
        VornPrinterWindow oWindow(oController, true);
        const QSize oWindowSize = oWindow.minimumSize();
        QCOMPARE(oWindow.maximumSize(), oWindowSize);
        const QSize oFrame = KSUtilities::FRAME_ALLOWANCE;
        QVERIFY2(oWindowSize.width() + oFrame.width() <= area.width() &&
                     oWindowSize.height() + oFrame.height() <= area.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(oWindowSize.width()).arg(oWindowSize.height())));
        // Never smaller than the 72 dpi window, never larger than the resolution asks.
        QVERIFY(oWindowSize.width() >= 790 && oWindowSize.width() <= 790 * nDpi / 72);
        const qreal dFactor = KSUtilities::scaleFactorX();
        // Entered only when the full-resolution height and the frame exceed the area. At 144 dpi,
        // 1352 plus the frame is larger than all three areas, so every row takes this branch
        // there.
        if (nDpi > 72 && 676 * nDpi / 72 + oFrame.height() > area.height()) {
            // Lowered as far as needed and no further: the height fills the area.
            QVERIFY(oWindowSize.height() + oFrame.height() > area.height() - 2);
            QVERIFY(dFactor < nDpi / 72.0);
        }
        // Sizes are truncated from the factor. Example: a factor of 1.1 gives 869 x 743.
        QCOMPARE(oWindowSize, QSize(int(790 * dFactor), int(676 * dFactor)));
        QCOMPARE(oWindow.findChild<QWidget*>("header")->minimumHeight(), int(90 * dFactor));

        // A two-line notice: it fits, and its button and text are sized by
        // the same factor as the window.
        KSMessageBox oBox(QStringLiteral("Une première ligne de texte assez longue pour passer à la ligne, "
                                         "puis une seconde ligne."));
        oBox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oBox));
        QVERIFY(oBox.width() < oWindowSize.width() && oBox.height() < oWindowSize.height());
        auto* pOk = oBox.findChild<QPushButton*>("okBtn");
        QCOMPARE(pOk->height(), int(38 * dFactor));
        auto* pMessage = oBox.findChild<QLabel*>("message");
        QCOMPARE(pMessage->font().pixelSize(), int(12 * dFactor));
    }

    // Runs this same program again with two test names as arguments and QT_FONT_DPI set to 144;
    // main then leaves that value as it is. Its output goes to this run's output, and exit code 0
    // means both tests passed within the minute allowed.
    void fixedSizeAt144()
    {
        QProcess oChild;
        QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
        oEnvironment.insert("QT_FONT_DPI", "144");
        oChild.setProcessEnvironment(oEnvironment);
        oChild.setProcessChannelMode(QProcess::ForwardedChannels);
        oChild.start(QCoreApplication::applicationFilePath(), {"fixedSize", "fitsASmallScreen"});
        QVERIFY(oChild.waitForFinished(60000));
        QCOMPARE(oChild.exitCode(), 0);
    }

    // The version line speaks the program's language.
    void versionTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("version");
        QTest::newRow("French") << "fr" << "Version 2.2.9 (Build 2067)";
        QTest::newRow("English") << "en" << "Version 2.2.9 (Build 2067)";
        QTest::newRow("Spanish") << "es" << QString::fromUtf8("Versión 2.2.9 (compilación 2067)");
    }

    // Translations for the language are installed from the program's directory; the version number
    // itself, 2.2.9, is never translated.
    void versionTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, version);
        QObject oTranslations;
        VornTranslations::install(language, QFileInfo(QStringLiteral(VORN_PROGRAM)).absolutePath(), &oTranslations);
        TestController oController;
        VornPrinterWindow oWindow(oController, true);
        QCOMPARE(oWindow.findChild<QLabel*>("version")->text(), version);
        QCOMPARE(oWindow.findChild<QLabel*>("versionLabel")->text(), QString("2.2.9"));
        QCOMPARE(oWindow.windowTitle(), QString("VornFiles Printer"));
    }

    // The window never closes itself: close() returns false and it stays visible. Once its
    // closeVornPrinter signal is connected, a close request reaches the controller exactly once.
    void closeButtonAsksTheController()
    {
        TestController oController;
        VornPrinterWindow oWindow(oController, true);
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        QVERIFY(!oWindow.close());
        QVERIFY(oWindow.isVisible());
        QCOMPARE(oController.m_nCloseRequests, 0); // the window's signal is the controller's business
        connect(&oWindow, SIGNAL(closeVornPrinter()), &oController, SLOT(closeVornPrinter()));
        oWindow.close();
        QCOMPARE(oController.m_nCloseRequests, 1);
        QVERIFY(oWindow.isVisible());
    }

    void headerControls_data()
    {
        QTest::addColumn<bool>("withDisconnect");
        QTest::newRow("print and transfer") << true;
        QTest::newRow("manage") << false;
    }

    // A window built without the disconnect option keeps its disconnect and save buttons hidden
    // even when the controller asks to show them; with it, the buttons show and their clicks reach
    // the window's signal and the controller.
    void headerControls()
    {
        QFETCH(bool, withDisconnect);
        TestController oController;
        VornPrinterWindow oWindow(oController, withDisconnect);
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        auto* pContainer = oWindow.findChild<QWidget*>("disconnectContainer");
        auto* pSave = oWindow.findChild<QPushButton*>("saveProfile");
        auto* pDisconnect = oWindow.findChild<QPushButton*>("disconnectButton");
        QVERIFY(!pContainer->isVisible());
        QVERIFY(!pSave->isVisible());

        QSignalSpy oSaveSpy(&oWindow, SIGNAL(saveProfile()));
        emit oController.disconnectVisible(true);
        emit oController.saveProfileVisible(true);
        QCOMPARE(pContainer->isVisible(), withDisconnect);
        QCOMPARE(pSave->isVisible(), withDisconnect);
        if (withDisconnect) {
            QTest::mouseClick(pSave, Qt::LeftButton);
            QCOMPARE(oSaveSpy.count(), 1);
            QTest::mouseClick(pDisconnect, Qt::LeftButton);
            QCOMPARE(oController.m_nDisconnects, 1);
        }
    }
};

int main(int argc, char** argv)
{
    // Sizes are pinned to a known resolution unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
    QApplication oApplication(argc, argv);
    TestWindow oTest;
    return QTest::qExec(&oTest, argc, argv);
}

#include "tst_window.moc"
