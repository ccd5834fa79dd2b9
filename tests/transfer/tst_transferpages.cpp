// The transfer's presentation and size-exceeded pages, and quitting with the
// window's close button.
#include "app/vornprinterwindow.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferexceed.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksmessageboxyn.h"

#include "common/colours.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace kestrane;
using vorntest::child;
using vorntest::click;

// Each test builds its own controller through show(), and cleanup() drops it, so no window or page
// carries over from one test to the next. Links the pages open land in m_lOpened, through the
// opener set once in initTestCase.
class TestTransferPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VornTransferController> m_pController;
    QList<QUrl> m_lOpened;

    // show() replaces m_pController, which deletes the earlier test's controller first. It then
    // launches the new one on the single path "x", builds Page from the controller, the extra
    // arguments and the window as parent, and makes Page the window's current screen.
    template <class Page, class... Args>
    Page* show(Args... a_oArgs)
    {
        m_pController.reset(new VornTransferController({"x"}));
        m_pController->launch();
        auto* pPage = new Page(*m_pController, a_oArgs..., m_pController->window());
        m_pController->window()->setScreen(pPage);
        return pPage;
    }

    // The flag is read in the Local scope with a default of false, so once init() has removed the
    // key it reads false until a toggle stores it.
    bool storedPresentationChoice()
    {
        return m_pController->account().oConfiguration.valueB(VornPrinterConfiguration::KEY_TRANSFER_TUTO, false,
                                                      VornPrinterConfiguration::Local);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // The lambda captures this and stays installed for the whole run, so every test's clicks
        // append to the same list, which init() clears.
        VornTransferUrl::setOpener([this](const QUrl& a_oUrl) { m_lOpened << a_oUrl; });
    }

    void init()
    {
        m_lOpened.clear();
        // The stored choice is removed so each test, presentation() above all, starts with an
        // unchecked box.
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_TRANSFER_TUTO);
    }

    void cleanup() { m_pController.reset(); }

    void presentation()
    {
        auto* pPage = show<VornTransferPres>();
        auto* pBox = child<QCheckBox>(pPage, "checkBox");
        QVERIFY(!pBox->isChecked());
        // Each toggle is stored at once; the box alone never leaves the page.
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(10, pBox->height() / 2));
        QVERIFY(storedPresentationChoice());
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(10, pBox->height() / 2));
        QVERIFY(!storedPresentationChoice());
        QCOMPARE(m_pController->window()->currentScreen, pPage);

        // The pictures and bullets of the blue panel stand on its blue, not
        // on white boxes that look like check boxes (the window paints its
        // screens' widgets white unless told otherwise).
        QWidget* pWindow = m_pController->window();
        pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(pWindow));
        for (const char* sName : {"picture", "mark1", "mark2", "mark3"}) {
            auto* pLabel = child<QLabel>(pPage, sName);
            // The grab covers only the label's own rectangle, mapped into window coordinates. Its
            // top-left pixel must match the panel blue (0, 102, 160), with a contrast under 1.1
            // meaning nearly equal.
            const QImage oImage = pWindow->grab(QRect(pLabel->mapTo(pWindow, QPoint(0, 0)), pLabel->size())).toImage();
            const QColor oCorner = oImage.pixelColor(0, 0);
            QVERIFY2(vorntest::contrast(oCorner, QColor(0, 102, 160)) < 1.1,
                     qPrintable(QString("%1 %2").arg(sName, oCorner.name())));
        }

        // The test runs in the C locale: the English pages.
        click(pPage, "morePrinter");
        click(pPage, "moreTransfer");
        QCOMPARE(m_lOpened.size(), 2);
        QCOMPARE(m_lOpened.at(0).path(), QString("/en/use"));
        QVERIFY(!m_lOpened.at(0).hasFragment());
        QCOMPARE(m_lOpened.at(1).path(), QString("/en/use"));
        QCOMPARE(m_lOpened.at(1).fragment(), QString("how-transfer"));
        QCOMPARE(m_lOpened.at(0).scheme(), QString("https"));
    }

    void freeAccountPage()
    {
        // The variadic arguments reach VornTransferExceed before the parent. The expected text
        // reads the 25000000-byte limit as 25000000 / 1000000 = 25.00 Mo.
        auto* pPage = show<VornTransferExceed>(true, qint64(25000000));
        QVERIFY(child<QWidget>(pPage, "tooBigScreenFree")->isVisibleTo(pPage));
        QVERIFY(!child<QWidget>(pPage, "tooBigScreen")->isVisibleTo(pPage));
        QCOMPARE(child<QLabel>(pPage, "freeMaxSize")->text(),
                 QString("Vous êtes limité à 25.00 Mo dans le cadre de l'offre gratuite."));
        click(pPage, "buyAccountBtn");
        QCOMPARE(m_lOpened.size(), 1);
        // The buy link goes to the French offers path, while the presentation links above go to
        // the English /en/use.
        QCOMPARE(m_lOpened.first().path(), QString("/fr/offers"));
        QCOMPARE(m_pController->window()->currentScreen, pPage);
        // Quitting asks nothing.
        QVERIFY(vorntest::runUntilQuit([pPage] { click(pPage, "quitFreeBtn"); }));
    }

    void paidAccountPage()
    {
        // A 999-byte limit is shown as 0 ko: 999 / 1000 falls below one unit, and the expected
        // text keeps no decimals.
        auto* pPage = show<VornTransferExceed>(false, qint64(999));
        QVERIFY(!child<QWidget>(pPage, "tooBigScreenFree")->isVisibleTo(pPage));
        QCOMPARE(child<QLabel>(pPage, "nonfreeMaxSize")->text(), QString("Vous êtes limité à 0 ko maximum par envoi."));
    }

    void closingAsksFirst()
    {
        show<VornTransferPres>();
        {
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>(
                [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton); });
            m_pController->window()->close();
            QTRY_VERIFY(*pWatch);
        }
        QVERIFY(m_pController->window()->isVisible());
        QVERIFY(!m_pController->cancelled());
        // Once the transfer is declared the window closes without a question.
        m_pController->m_bDone = true;
        // runUntilQuit holds only if closing the window ends the event loop; with m_bDone set, the
        // close also marks the controller cancelled.
        QVERIFY(vorntest::runUntilQuit([this] { m_pController->window()->close(); }));
        QVERIFY(m_pController->cancelled());
    }
};

QTEST_MAIN(TestTransferPages)
#include "tst_transferpages.moc"
