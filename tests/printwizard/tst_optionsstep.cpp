// The options step: locks from the organisation's configuration (disabled
// and covered, with their texts), the rights and the local-copy choice as
// they reach the controller, the help pop-ups, one submission.
#include "printwizard/vornprintersecurity.h"
#include "widgets/kshoverlabel.h"

#include "wizardfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

using namespace kestrane;
using namespace vorntest;

namespace {

void hover(QWidget* a_pWidget, bool a_bEnter)
{
    QEvent oEvent(a_bEnter ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(a_pWidget, &oEvent);
}

// The overlay covering a tile, if any.
KSHoverLabel* overlayOf(QWidget* a_pTile)
{
    for (auto* pLabel : a_pTile->parentWidget()->findChildren<KSHoverLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (pLabel->isVisible() && pLabel->geometry().topLeft() == a_pTile->geometry().topLeft())
            return pLabel;
    return nullptr;
}

QStringList popupTexts(QWidget* a_pScreen)
{
    QStringList lTexts;
    for (QLabel* pLabel : a_pScreen->findChildren<QLabel*>())
        if (pLabel->isVisible() && pLabel->wordWrap() && !qobject_cast<KSHoverLabel*>(pLabel)
            && pLabel->styleSheet().startsWith("background: rgb(0, 84, 132)"))
            lTexts << pLabel->text();
    return lTexts;
}

} // namespace

class TestOptionsStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
    }

    void locks_data()
    {
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<bool>("management");
        QTest::addColumn<QStringList>("locked");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("text");
        const QStringList lEditors{"watermarkThumb", "printTextThumb", "screenshotThumb"};
        QTest::newRow("nothing from the service") << QByteArray("\"Options\":{}") << false << lEditors << "watermarkThumb"
                                                  << "Contactez votre administrateur pour gérer cette option";
        QTest::newRow("print right locked, with its text")
            << QByteArray("\"Options\":{\"PrintableEditable\":false,\"Printable_Access\":\"Réglé par le service juridique\"},"
                          "\"Watermark\":{\"UserCanOverride\":1},\"TextPrint\":{\"UserCanOverride\":1},"
                          "\"InfoFilter\":{\"UserCanOverride\":1}")
            << false << QStringList{"printThumb"} << "printThumb" << "Réglé par le service juridique";
        QTest::newRow("period locked, no text")
            << QByteArray("\"Options\":{\"PeriodEditable\":false},\"Watermark\":{\"UserCanOverride\":1}")
            << false << QStringList{"periodThumb", "printTextThumb", "screenshotThumb"} << "periodThumb"
            << "Contactez votre administrateur pour gérer cette option";
        QTest::newRow("management")
            << QByteArray("\"Options\":{\"DownloadableEditable\":false},\"Watermark\":{\"UserCanOverride\":1}") << true
            << QStringList{"downloadThumb", "watermarkThumb", "printTextThumb", "screenshotThumb", "qualityThumb"}
            << "watermarkThumb" << "Ces options sont accessibles uniquement à la création du document";
    }

    void locks()
    {
        QFETCH(QByteArray, configuration);
        QFETCH(bool, management);
        QFETCH(QStringList, locked);
        QFETCH(QString, tile);
        QFETCH(QString, text);
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        QVERIFY(loadServiceConfiguration(oController, configuration));
        oController.document().bPrintable = true;
        VornPrinterSecurity oScreen(oController, true);
        if (management)
            oScreen.setForManagement();
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        // Shown twice (as the MANAGE screen does): still one overlay per locked tile.
        oScreen.hide();
        oScreen.show();
        QCoreApplication::processEvents();

        for (const char* sTile : {"periodThumb", "printThumb", "downloadThumb", "watermarkThumb", "printTextThumb",
                                  "screenshotThumb", "qualityThumb"}) {
            QWidget* pTile = oScreen.findChild<QWidget*>(sTile);
            const bool bLocked = locked.contains(QString::fromLatin1(sTile));
            QVERIFY2(pTile->isEnabled() == !bLocked, sTile);
            QVERIFY2(bool(overlayOf(pTile)) == bLocked, sTile);
        }
        // A locked box cannot be ticked.
        if (locked.contains("printThumb")) {
            QVERIFY(clickOn(&oScreen, "printCheck"));
            QVERIFY(oScreen.printable());
        }
        KSHoverLabel* pOverlay = overlayOf(oScreen.findChild<QWidget*>(tile));
        hover(pOverlay, true);
        hover(pOverlay, true);
        QCOMPARE(popupTexts(&oScreen), QStringList{text});
        hover(pOverlay, false);
        QCoreApplication::processEvents();
        QVERIFY(popupTexts(&oScreen).isEmpty());
    }

    void rightsAndLocalCopy()
    {
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        QVERIFY(loadServiceConfiguration(oController, "\"Options\":{}"));
        oController.document().bPrintable = false;
        oController.document().bDownloadable = true;
        oController.document().bSaveLocal = false;
        oController.document().bSendMail = false;
        VornPrinterSecurity oScreen(oController, true);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        auto* pPrint = child<QCheckBox>(&oScreen, "printCheck");
        auto* pDownload = child<QCheckBox>(&oScreen, "downloadCheck");
        auto* pLocal = child<QCheckBox>(&oScreen, "saveLocal");
        auto* pMail = child<QCheckBox>(&oScreen, "sendMailIfLocal");
        QVERIFY(pPrint->isChecked() && !pDownload->isChecked());
        oScreen.loadOptions(true, true, false, false);
        QVERIFY(pPrint->isChecked());
        QVERIFY(pMail->isHidden());

        // The mail line follows the local copy; hiding it keeps its tick.
        QVERIFY(clickOn(&oScreen, "saveLocal"));
        QVERIFY(pLocal->isChecked());
        QVERIFY(!pMail->isHidden());
        QVERIFY(clickOn(&oScreen, "sendMailIfLocal"));
        QVERIFY(clickOn(&oScreen, "saveLocal"));
        QVERIFY(pMail->isHidden() && pMail->isChecked());
        QVERIFY(clickOn(&oScreen, "saveLocal"));
        QVERIFY(clickOn(&oScreen, "printCheck"));
        QVERIFY(clickOn(&oScreen, "downloadCheck"));

        // Help pop-ups: one per icon.
        auto* pInfo = child<QWidget>(&oScreen, "printHover");
        hover(pInfo, true);
        hover(pInfo, true);
        QCOMPARE(popupTexts(&oScreen),
                 QStringList{"Vos destinataires ne pourront pas imprimer le fichier depuis VornFiles Reader"});
        hover(pInfo, false);

        // ENVOYER by the Return key, then nothing more: once.
        QSignalSpy oValidated(&oScreen, &VornPrinterSecurity::validateOptions);
        QSignalSpy oBack(&oScreen, SIGNAL(backToEnlistment(bool, bool)));
        QTest::keyClick(&oScreen, Qt::Key_Return);
        QTest::keyClick(&oScreen, Qt::Key_Return);
        QVERIFY(clickOn(&oScreen, "validateButton"));
        QVERIFY(clickOn(&oScreen, "backButton"));
        QCOMPARE(oValidated.count(), 1);
        QCOMPARE(oBack.count(), 0);
        QCOMPARE(oValidated.first().at(0).toBool(), true);
        QCOMPARE(oValidated.first().at(1).toBool(), false);
        QVERIFY(oController.document().bSaveLocal);
        QVERIFY(oController.document().bSendMail);
        // No pop-up once the choice is handed over.
        hover(pInfo, true);
        QVERIFY(popupTexts(&oScreen).isEmpty());
    }

    // In every language the texts of the step show whole: no label or
    // button is narrower than its text, the mail line shown too.
    void textsShowWholeInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "";
        QTest::newRow("English") << "en";
        QTest::newRow("Spanish") << "es";
    }

    void textsShowWholeInEveryLanguage()
    {
        QFETCH(QString, language);
        QTranslator oTranslator;
        QVERIFY(installProgramTranslation(oTranslator, language));
        const auto oFrench = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        QVERIFY(loadServiceConfiguration(oController, "\"Options\":{}"));
        oController.document().bSaveLocal = true;
        VornPrinterSecurity oScreen(oController, false);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        QVERIFY(child<QWidget>(&oScreen, "imageQualityTitle")->isVisible());
        QVERIFY(child<QWidget>(&oScreen, "sendMailIfLocal")->isVisible());
        for (QWidget* pWidget : oScreen.findChildren<QWidget*>()) {
            if (!pWidget->isVisible())
                continue;
            auto* pLabel = qobject_cast<QLabel*>(pWidget);
            auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
            const QString sText = pLabel ? pLabel->text() : pButton ? pButton->text() : QString();
            if (sText.isEmpty() || (pLabel && pLabel->wordWrap()))
                continue;
            QVERIFY2(pWidget->sizeHint().width() <= pWidget->width(),
                     qPrintable(QStringLiteral("%1: %2 (%3 in %4)")
                                    .arg(pWidget->objectName(), sText)
                                    .arg(pWidget->sizeHint().width())
                                    .arg(pWidget->width())));
        }
    }

    // The images' resolution from the configuration (the service's, or this
    // machine's first) stays within the quality editor's range, at its
    // nearest end as the editor's slider puts it: what the step shows is
    // what the conversion is handed, never a resolution of 0 that would
    // bring every image down to a few pixels.
    void imageQualityWithinTheEditorsRange_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("configured");
        QTest::addColumn<int>("held");
        QTest::newRow("0 from the service") << false << 0 << 150;
        QTest::newRow("negative from the service") << false << -210 << 150;
        QTest::newRow("just below the range") << false << 149 << 150;
        QTest::newRow("lowest") << false << 150 << 150;
        QTest::newRow("highest") << false << 300 << 300;
        QTest::newRow("just above the range") << false << 301 << 300;
        QTest::newRow("far above the range") << false << 2400 << 300;
        QTest::newRow("0 on this machine") << true << 0 << 150;
    }

    void imageQualityWithinTheEditorsRange()
    {
        QFETCH(bool, local);
        QFETCH(int, configured);
        QFETCH(int, held);
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        QVERIFY(loadServiceConfiguration(
            oController, "\"Options\":{\"DocumentQuality\":" + QByteArray::number(local ? 250 : configured) + "}"));
        if (local)
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_DOCUMENT_QUALITY, configured);
        const auto oRemove = qScopeGuard(
            [] { VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_DOCUMENT_QUALITY); });
        oController.loadConfiguration();
        QCOMPARE(oController.m_nImageResolution, held);
        VornPrinterSecurity oScreen(oController, false);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        QCOMPARE(child<QLabel>(&oScreen, "imageQualityValue")->text(), QStringLiteral("%1 dpi").arg(held));
    }

    // In the wizard a box is the controller's the moment it is clicked: the
    // step built again after PRECEDENT, or a sending started from the
    // recipients step, has what the user chose. The MANAGE screen reads the
    // rights when the user validates there, and leaves the controller alone
    // until then.
    void boxesReachTheController_data()
    {
        QTest::addColumn<bool>("management");
        QTest::newRow("print wizard") << false;
        QTest::newRow("management") << true;
    }

    void boxesReachTheController()
    {
        QFETCH(bool, management);
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        QVERIFY(loadServiceConfiguration(oController, "\"Options\":{}"));
        oController.document().bPrintable = true;
        oController.document().bDownloadable = true;
        VornPrinterSecurity oScreen(oController, management);
        if (management)
            oScreen.setForManagement();
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        // The images' resolution is chosen before they are made: not on the
        // MANAGE screen.
        QCOMPARE(child<QWidget>(&oScreen, "imageQualityBtn")->isVisible(), !management);
        for (const char* sBox : {"printCheck", "downloadCheck", "saveLocal", "sendMailIfLocal"})
            QVERIFY(clickOn(&oScreen, sBox));
        QCOMPARE(oController.document().bSaveLocal, !management);
        QCOMPARE(oController.document().bSendMail, !management);
        QCOMPARE(oController.document().bPrintable, management);
        QCOMPARE(oController.document().bDownloadable, management);
        if (management)
            return;
        // Unticked again, each is so in the controller too; the mail box
        // hidden with the local copy keeps its tick.
        for (const char* sBox : {"printCheck", "saveLocal"})
            QVERIFY(clickOn(&oScreen, sBox));
        QVERIFY(oController.document().bPrintable);
        QVERIFY(!oController.document().bSaveLocal);
        QVERIFY(oController.document().bSendMail);
    }
};

QTEST_MAIN(TestOptionsStep)
#include "tst_optionsstep.moc"
