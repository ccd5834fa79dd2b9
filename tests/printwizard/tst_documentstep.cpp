// The presentation and the document step as a user meets them: the
// presentation until it is skipped for good, the title and its one
// submission, the profile list and what its answers do to the screen, the
// panel of an existing document.
#include "core/vorntasks.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprinterselectfile.h"
#include "recipients/vornprinterenlistment.h"
#include "transfer/vorntransferurl.h"
#include "webservice/ksrunningrequests.h"
#include "widgets/ksmessagebox.h"

#include "wizardfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kestrane;
using namespace vorntest;

namespace {

QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.window()->currentScreen;
}

// The end of a sign-in without the service: the configuration is in the
// store and the sign-in reports that it is done.
void signedIn(VornPrinterController& a_oController, const QByteArray& a_oGroups = "\"Options\":{}")
{
    a_oController.account().sLogin = QStringLiteral("me@vornfiles.test");
    QVERIFY(loadServiceConfiguration(a_oController, a_oGroups));
    emit a_oController.connectUserDoneSig();
}

VornPrinterSelectFile* atDocumentStep(VornPrinterController& a_oController, const QByteArray& a_oGroups = "\"Options\":{}")
{
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
    a_oController.launch();
    signedIn(a_oController, a_oGroups);
    return qobject_cast<VornPrinterSelectFile*>(screen(a_oController));
}

// The band the screen shows with this text, or null.
QLabel* band(QWidget* a_pScreen, const QString& a_sText)
{
    for (QLabel* pLabel : a_pScreen->findChildren<QLabel*>())
        if (pLabel->text() == a_sText && pLabel->isVisible())
            return pLabel;
    return nullptr;
}

const QByteArray kProfiles =
    "\"Options\":{},\"Profiles\":[{\"ProfileID\":3,\"ProfileName\":\"Juridique\"},"
    "{\"ProfileID\":5,\"ProfileName\":\"Comptabilité\"}]";

} // namespace

class TestDocumentStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
    }

    void cleanup()
    {
        waitForTasks();
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
    }

    void presentationUntilSkippedForGood()
    {
        QList<QUrl> lOpened;
        VornTransferUrl::setOpener([&lOpened](const QUrl& a_oUrl) { lOpened << a_oUrl; });
        const QString sLanguage = VornTransferUrl::siteLanguage(QLocale::system().name());
        {
            PrintJob oJob;
            VornPrinterController oController(oJob.folder.path(), oJob.name);
            oController.launch();
            signedIn(oController);
            QWidget* pPres = screen(oController);
            QVERIFY(qobject_cast<VornPrinterPres*>(pPres));

            QVERIFY(clickOn(pPres, "morePrinter"));
            QVERIFY(clickOn(pPres, "moreTransfer"));
            QCOMPARE(lOpened.size(), 2);
            QVERIFY(lOpened.at(0).toString().endsWith("/" + sLanguage + "/use"));
            QVERIFY(lOpened.at(1).toString().endsWith("/" + sLanguage + "/use#how-transfer"));

            // Ticked then unticked: the presentation comes back next time.
            QVERIFY(clickOn(pPres, "checkBox"));
            QVERIFY(VornPrinterConfiguration().valueB(VornPrinterConfiguration::KEY_PRINT_TUTO, false, 1));
            QVERIFY(clickOn(pPres, "checkBox"));
            QVERIFY(!VornPrinterConfiguration().valueB(VornPrinterConfiguration::KEY_PRINT_TUTO, true, 1));
            QCOMPARE(screen(oController), pPres);
            QVERIFY(clickOn(pPres, "nextStep"));
            auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(oController));
            QVERIFY(pStep);
            QCOMPARE(child<QLineEdit>(pStep, "documentTitle")->text(), QString("Rapport annuel"));
            // A second click on the leaving presentation builds no second step.
            QVERIFY(clickOn(pPres, "nextStep"));
            QCOMPARE(screen(oController), pStep);
        }
        {
            PrintJob oJob;
            VornPrinterController oController(oJob.folder.path(), oJob.name);
            oController.launch();
            signedIn(oController);
            QVERIFY(qobject_cast<VornPrinterPres*>(screen(oController)));
            QVERIFY(clickOn(screen(oController), "checkBox"));
            QVERIFY(clickOn(screen(oController), "nextStep"));
        }
        // Skipped for good.
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        oController.launch();
        signedIn(oController);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(oController)));
        VornTransferUrl::setOpener(nullptr);
    }

    void titleIsSubmittedOnce()
    {
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterSelectFile* pStep = atDocumentStep(oController);
        QVERIFY(pStep);
        // A content name already reserved: validating goes straight on.
        oController.document().sContentName = "R1";
        oController.document().sVersion = "0.0";
        auto* pTitle = child<QLineEdit>(pStep, "documentTitle");
        auto* pNext = child<QPushButton>(pStep, "validate");
        QTRY_VERIFY(pNext->isEnabled());
        QVERIFY(pTitle->hasFocus() || !pStep->isActiveWindow());

        // Empty: SUIVANT off and Return inert.
        QSignalSpy oReady(&oController, &VornController::documentOptionsRetrieved);
        pTitle->clear();
        QVERIFY(!pNext->isEnabled());
        QTest::keyClick(pTitle, Qt::Key_Return);
        QCOMPARE(oReady.count(), 0);

        // At most 256 characters.
        QTest::keyClicks(pTitle, QString(257, QLatin1Char('a')));
        QCOMPARE(pTitle->text().size(), 256);
        pTitle->clear();
        QTest::keyClicks(pTitle, QString("Budget 2026"));
        QVERIFY(pNext->isEnabled());

        // Return, then a click and Return again before the screen goes: one submission.
        QTest::keyClick(pTitle, Qt::Key_Return);
        QTest::mouseClick(pNext, Qt::LeftButton);
        QTest::keyClick(pTitle, Qt::Key_Return);
        QCOMPARE(oReady.count(), 1);
        QVERIFY(!pNext->isEnabled());
        QVERIFY(!pTitle->isEnabled());
        QVERIFY(qobject_cast<VornPrinterEnlistment*>(screen(oController)));
        QCOMPARE(oController.document().sTitle, QString("Budget 2026"));
    }

    void profiles()
    {
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterSelectFile* pStep = atDocumentStep(oController, kProfiles);
        auto* pCombo = child<QComboBox>(pStep, "profiles");
        auto* pTitle = child<QLineEdit>(pStep, "documentTitle");
        auto* pNext = child<QPushButton>(pStep, "validate");
        auto* pDelete = child<QPushButton>(pStep, "deleteProfile");
        // No profile yet: none chosen, the placeholder says so, "no profile" is loaded.
        QCOMPARE(pCombo->count(), 2);
        QCOMPARE(pCombo->itemText(0), QString::fromUtf8("Comptabilité"));
        QCOMPARE(pCombo->currentIndex(), -1);
        QVERIFY(pDelete->isHidden());
        QTRY_VERIFY(pNext->isEnabled());
        auto* pPlaceholder = pCombo->findChild<QLabel*>();
        QVERIFY(pPlaceholder && pPlaceholder->isVisible());
        QCOMPARE(pPlaceholder->text(), QString::fromUtf8("Sélectionner un profil"));

        // Choosing one (Down shows it, Return picks it): the controls wait,
        // "Aucun profil" joins the list, the delete button shows. Loading it
        // fails here (nothing answers at the service address): the box, then
        // the list goes back to no profile.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, QStringLiteral("http://127.0.0.1:1"));
        KSMessageBox::setNextAnswer(QDialog::Accepted);
        QTest::keyClick(pCombo, Qt::Key_Down);
        QCOMPARE(pCombo->currentText(), QString::fromUtf8("Comptabilité"));
        QVERIFY(pCombo->isEnabled());
        QTest::keyClick(pCombo, Qt::Key_Return);
        QCOMPARE(pCombo->currentText(), QString::fromUtf8("Comptabilité"));
        QVERIFY(!pCombo->isEnabled() && !pTitle->isEnabled() && !pNext->isEnabled());
        QCOMPARE(pCombo->itemText(0), QString("Aucun profil"));
        QVERIFY(!pDelete->isHidden());
        QVERIFY(!pPlaceholder->isVisible());
        QTRY_VERIFY(pNext->isEnabled());
        QCOMPARE(pCombo->currentIndex(), -1);
        QCOMPARE(pCombo->count(), 2);
        QVERIFY(pDelete->isHidden());
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_BASE_URL);

        // After a load the empty title still keeps SUIVANT off.
        pTitle->clear();
        emit oController.profileLoaded();
        QVERIFY(pCombo->isEnabled() && pTitle->isEnabled());
        QVERIFY(!pNext->isEnabled());
        QTest::keyClicks(pTitle, "Rapport");
        QVERIFY(pNext->isEnabled());

        // A deletion's error is told in the red band of errors; its success
        // removes the entry.
        pStep->setBandDuration(60000);
        emit oController.deleteProfileError("Profil introuvable.");
        QLabel* pBand = band(pStep, QString::fromUtf8("Une erreur est survenue lors de la suppression du profil :\nProfil introuvable."));
        QVERIFY(pBand);
        QVERIFY2(pBand->styleSheet().contains("#d72233"), qPrintable(pBand->styleSheet()));
        QVERIFY(pNext->isEnabled());
        // Its success is told in the band (what a deletion does to the list and
        // to the sending is shown against the service in tst_profilelist).
        emit oController.deleteProfileDone();
        QCOMPARE(pCombo->count(), 2);
        QCOMPARE(pCombo->currentIndex(), -1);
        QVERIFY(band(pStep, QString::fromUtf8("La suppression du profil a été effectuée")));
        pTitle->clear();
        emit oController.deleteProfileDone();
        QVERIFY(!pNext->isEnabled());
    }

    // With profiles, the step opens with the title taking the keys; a
    // profile picked from the keys keeps the focus on the list once loaded.
    void focusAfterTheProfileLoads()
    {
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterSelectFile* pStep = atDocumentStep(oController, kProfiles);
        QVERIFY(pStep);
        QWidget* pWindow = oController.window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        auto* pTitle = child<QLineEdit>(pStep, "documentTitle");
        auto* pCombo = child<QComboBox>(pStep, "profiles");
        QTRY_VERIFY(child<QPushButton>(pStep, "validate")->isEnabled());
        QCOMPARE(pWindow->focusWidget(), pTitle);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), " 2026");
        QCOMPARE(pTitle->text(), QString("Rapport annuel 2026"));

        // To the list with Shift+Tab, a profile with Down and Return: its load
        // fails here (nothing answers), the notice is answered, the focus is
        // back.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, QStringLiteral("http://127.0.0.1:1"));
        KSMessageBox::setNextAnswer(QDialog::Accepted);
        for (int i = 0; i < 5 && QApplication::focusWidget() != pCombo; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), pCombo);
        QTest::keyClick(pCombo, Qt::Key_Down);
        QTest::keyClick(pCombo, Qt::Key_Return);
        QVERIFY(!pCombo->isEnabled());
        QTRY_VERIFY(pCombo->isEnabled());
        QCOMPARE(pWindow->focusWidget(), pCombo);
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_BASE_URL);
    }

    void closingWhileAProfileLoads()
    {
        // The service holds every request: the chosen profile's load is still
        // waiting for it when the controller goes (the program quits).
        LocalService oService;
        QVERIFY(oService.start());
        QVERIFY(oService.control("fail", {{"path", "/"}, {"hang", 60}}).value("ok").toBool());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oService.baseUrl());
        PrintJob oJob;
        auto pController = std::make_unique<VornPrinterController>(oJob.folder.path(), oJob.name);
        VornPrinterSelectFile* pStep = atDocumentStep(*pController, kProfiles);
        pController->account().sSession = QStringLiteral("session");
        waitForTasks();
        auto* pCombo = child<QComboBox>(pStep, "profiles");
        // What the controller still was when its load reported back, on the
        // load's own thread: cut short by the close, the load reports it.
        QStringList lReportedTo;
        QObject* pWhole = pController.get();
        QObject::connect(pController.get(), &VornController::loadProfileError, [pWhole, &lReportedTo](const QString&) {
            lReportedTo.append(QString::fromLatin1(pWhole->metaObject()->className()));
        });
        QTest::keyClick(pCombo, Qt::Key_Down);
        QTest::keyClick(pCombo, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(KSRunningRequests::count(), 1, 30000);

        // Gone, it has stopped its load and waited for it before any part of
        // it went: nothing of the task is left to call into a controller that
        // no longer exists, and the task never met one half gone.
        pController.reset();
        QCOMPARE(lReportedTo, QStringList{"kestrane::VornPrinterController"});
        QCOMPARE(VornTasks::count(), 0);
        QCOMPARE(KSRunningRequests::count(), 0);
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_BASE_URL);
    }

    void existingDocumentPanel()
    {
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        oController.document().sContentName = "D42";
        oController.document().sVersion = "2.0";
        oController.m_sExistingDocumentName = "Contrat";
        oController.m_sExistingDocumentCreation = "01/02/2026";
        oController.m_sExistingDocumentModification = "03/04/2026";
        VornPrinterSelectFile* pStep = atDocumentStep(oController);
        QWidget* pPanel = child<QWidget>(pStep, "lastDocContainer");
        QVERIFY(!pPanel->isHidden());
        QCOMPARE(child<QLabel>(pStep, "lastDocName")->text(), QString("Contrat"));
        QCOMPARE(child<QLabel>(pStep, "lastDocVersion")->text(), QString("2.0"));
        QCOMPARE(child<QLabel>(pStep, "lastDocModif")->text(), QString("03/04/2026"));
        QCOMPARE(child<QPushButton>(pStep, "modifyDocument")->text(), QString("Modifier un autre document"));

        // ANNULER forgets the existing document.
        QVERIFY(clickOn(pStep, "cancelModification"));
        QVERIFY(pPanel->isHidden());
        QVERIFY(oController.document().sContentName.isEmpty());
        QVERIFY(oController.document().sVersion.isEmpty());
        QCOMPARE(child<QPushButton>(pStep, "modifyDocument")->text(), QString::fromUtf8("Mettre à jour un document existant"));
    }

};

QTEST_MAIN(TestDocumentStep)
#include "tst_documentstep.moc"
