// The transfer's file step on its own: the name field and its button, the
// summary of the chosen files, the three options and the profile list.
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "core/vorntasks.h"
#include "recipients/vorntransferenlistment.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferselectfile.h"
#include "webservice/ksrunningrequests.h"
#include "widgets/ksmessagebox.h"

#include "common/localservice.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>


#include <memory>

using namespace kestrane;

namespace {
// The two profiles are given with Beta before Alpha, so choosingAProfile can show that the list
// puts Alpha first whatever order the configuration uses.
const char* const kTwoProfiles = R"("Profiles": [{"ProfileID": 7, "ProfileName": "Beta", "ProfileDescription": ""},
                                                {"ProfileID": 3, "ProfileName": "Alpha", "ProfileDescription": ""}])";
} // namespace
using vorntest::child;
using vorntest::click;

// Each slot builds a fresh controller and file step through start(), and cleanup() drops it again,
// so no test sees another's screen or profile state.
class TestTransferSelectFile : public QObject
{
    Q_OBJECT

private:
    // Owns the controller for one test; cleanup() resets it, and closingWhileAProfileLoads resets
    // it early to check what teardown waits for.
    std::unique_ptr<VornTransferController> m_pController;
    // Created with the controller's window as its Qt parent, so this pointer is only used while
    // m_pController lives.
    VornTransferSelectFile* m_pScreen = nullptr;

    // A signed-in controller's file step over entries of the given sizes.
    void start(const QList<qint64>& a_lSizes, int a_nFiles, bool a_bFolder, const char* a_sConfiguration = "")
    {
        // The path list only has to be non-empty; the entries, file count and folder flag the
        // screen summarises are set by hand below.
        m_pController.reset(new VornTransferController({"x"}));
        m_pController->launch();
        m_pController->account().sLogin = "demo@vornfiles.test";
        m_pController->document().sTitle = "Rapport";
        // Without the account options the loader reports the configuration incomplete; the
        // profiles are read all the same.
        QVERIFY(vorntest::loadServiceConfiguration(*m_pController, a_sConfiguration));
        // Each entry carries only a size; the summary adds them, so {1024, 3145728} gives 3146752
        // bytes, shown as 3.00 Mo.
        for (qint64 nSize : a_lSizes) {
            auto* pEntry = new VornTransferEntry;
            pEntry->m_nSize = nSize;
            m_pController->m_lEntries << pEntry;
        }
        // Count and folder flag are set apart from the entries: "files in folders" has two entries
        // yet says 5 files.
        m_pController->m_nFileCount = a_nFiles;
        m_pController->m_bHasFolder = a_bFolder;
        m_pScreen = new VornTransferSelectFile(*m_pController, m_pController->window());
        // Registered so the controller can clear it on leaving the step; optionsReachTheController
        // checks that it is null after Return.
        m_pController->m_pSelectFileScreen = m_pScreen;
        m_pController->window()->setScreen(m_pScreen);
        // Visibility checks in the tests depend on the window actually being shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_pController->window()));
    }

    // Scans every label on the screen and returns the first visible one with exactly this text, or
    // null. A band's label may exist while hidden.
    QLabel* visibleLabel(const QString& a_sText)
    {
        for (QLabel* pLabel : m_pScreen->findChildren<QLabel*>())
            if (pLabel->text() == a_sText && pLabel->isVisible())
                return pLabel;
        return nullptr;
    }

    QLineEdit* name() { return child<QLineEdit>(m_pScreen, "contentName"); }
    QAbstractButton* continueButton() { return child<QAbstractButton>(m_pScreen, "validate"); }

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    // The compress choice is stored in the settings by optionsReachTheController; removing it
    // keeps the next test from starting with compression already on.
    void cleanup()
    {
        m_pController.reset();
        VornSettings().remove("CompressTransfer");
    }

    void summary_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("text");
        // With a single file the folder flag changes nothing, and 1536 bytes read as 1.50 Ko.
        QTest::newRow("one file, even in a folder") << QList<qint64>{1536} << 1 << true
                                                    << "Votre transfert inclut 1 fichier (1.50 Ko).";
        QTest::newRow("files in folders") << QList<qint64>{1024, 3145728} << 5 << true
                                          << "Votre transfert inclut 5 fichiers répartis dans un ou plusieurs "
                                             "répertoires (3.00 Mo).";
        // 10 + 20 bytes stay below a kilobyte, so they are shown as a plain byte count, 30 o.
        QTest::newRow("files alone") << QList<qint64>{10, 20} << 2 << false << "Votre transfert inclut 2 fichiers (30 o).";
    }

    void summary()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(int, files);
        QFETCH(bool, folder);
        QFETCH(QString, text);
        start(sizes, files, folder);
        QCOMPARE(child<QLabel>(m_pScreen, "transfertDetailText")->text(), text);
    }

    void nameAndContinue()
    {
        start({10}, 1, false);
        // The name field starts from the document's title, set to "Rapport" in start().
        QCOMPARE(name()->text(), QString("Rapport"));
        QVERIFY(continueButton()->isEnabled());
        name()->clear();
        QVERIFY(!continueButton()->isEnabled());
        // Return with an empty name leaves the window on this screen.
        QTest::keyClick(name(), Qt::Key_Return);
        QCOMPARE(m_pController->window()->currentScreen, m_pScreen);
        // 300 keys typed leave 256 characters, and a name of that length enables the button again.
        QTest::keyClicks(name(), QString(300, QChar('n')));
        QCOMPARE(name()->text().size(), 256);
        QVERIFY(continueButton()->isEnabled());
    }

    void optionsReachTheController()
    {
        start({10}, 1, false);
        auto* pLocal = child<QCheckBox>(m_pScreen, "saveLocal");
        auto* pMail = child<QCheckBox>(m_pScreen, "sendMailIfLocal");
        QVERIFY(!pMail->isVisible());
        // Clicks at x = 10 and half the height instead of the widget centre, the default for
        // mouseClick.
        QTest::mouseClick(pLocal, Qt::LeftButton, {}, QPoint(10, pLocal->height() / 2));
        QVERIFY(pMail->isVisible());
        QTest::mouseClick(pMail, Qt::LeftButton, {}, QPoint(10, pMail->height() / 2));
        // Order matters: mail is ticked while visible, then saveLocal is unticked, which hides
        // mail again without clearing it.
        QTest::mouseClick(pLocal, Qt::LeftButton, {}, QPoint(10, pLocal->height() / 2));
        // Hidden again, but its choice is kept and handed over.
        QVERIFY(!pMail->isVisible());
        QVERIFY(pMail->isChecked());
        auto* pZip = child<QCheckBox>(m_pScreen, "compressFiles");
        QTest::mouseClick(pZip, Qt::LeftButton, {}, QPoint(10, pZip->height() / 2));
        name()->clear();
        QTest::keyClicks(name(), "Bilan");
        QTest::keyClick(name(), Qt::Key_Return);

        // Return hands the options over: local saving is off, but the hidden mail choice still
        // reaches the document.
        QVERIFY(!m_pController->document().bSaveLocal);
        QVERIFY(m_pController->document().bSendMail);
        QVERIFY(m_pController->m_bCompress);
        QVERIFY(VornSettings().value("CompressTransfer").toBool());
        QCOMPARE(m_pController->document().sTitle, QString("Bilan"));
        QVERIFY(qobject_cast<VornTransferEnlistment*>(m_pController->window()->currentScreen));
        QVERIFY(!m_pController->m_pSelectFileScreen);
    }

    // With no profiles in the configuration, the list and its delete button stay hidden.
    void noProfileNoList()
    {
        start({10}, 1, false);
        QVERIFY(!child<QComboBox>(m_pScreen, "profiles")->isVisible());
        QVERIFY(!child<QWidget>(m_pScreen, "deleteProfile")->isVisible());
    }

    void choosingAProfile()
    {
        start({10}, 1, false, kTwoProfiles);
        auto* pProfiles = child<QComboBox>(m_pScreen, "profiles");
        QVERIFY(pProfiles->isVisible());
        QCOMPARE(pProfiles->count(), 2);
        QCOMPARE(pProfiles->itemText(0), QString("Alpha"));
        // Nothing is chosen at first; the placeholder label inside the combo box stands in for a
        // selection.
        QCOMPARE(pProfiles->currentIndex(), -1);
        QLabel* pPlaceholder = nullptr;
        for (QLabel* pLabel : pProfiles->findChildren<QLabel*>()) {
            if (pLabel->text() == "Sélectionner un profil")
                pPlaceholder = pLabel;
        }
        QVERIFY(pPlaceholder && pPlaceholder->isVisible());

        // A profile the service cannot give (nothing answers at the address):
        // the notice, then the list back as it was.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, QStringLiteral("http://127.0.0.1:1"));
        QString sNotice;
        // Reads the notice's text and presses OK as soon as the box appears, so the test does not
        // block on it.
        auto pWatch = vorntest::whenShown<KSMessageBox>([&sNotice](KSMessageBox* a_pBox) {
            sNotice = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        pProfiles->setFocus();
        QTest::keyClick(pProfiles, Qt::Key_Down);
        QTest::keyClick(pProfiles, Qt::Key_Return);
        // While the profile loads, the list shows only "Aucun profil" and is disabled, and
        // continue is disabled too.
        QCOMPARE(pProfiles->itemText(0), QString("Aucun profil"));
        QVERIFY(!pProfiles->isEnabled());
        QVERIFY(!continueButton()->isEnabled());
        QVERIFY(!pPlaceholder->isVisible());
        // Waits until the watcher has seen the notice.
        QTRY_VERIFY(*pWatch);
        QTRY_VERIFY(pProfiles->isEnabled());
        QVERIFY(sNotice.startsWith("Une erreur est survenue lors du chargement du profil :\n"));
        QVERIFY(continueButton()->isEnabled());
        QTRY_COMPARE(pProfiles->count(), 2);
        QCOMPARE(pProfiles->currentIndex(), -1);
        QVERIFY(pPlaceholder->isVisible());
        // Dropping the address lets later tests use the default service address.
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_BASE_URL);
    }

    // With profiles, the step opens with the name taking the keys.
    void nameHasTheFocusAfterTheProfileLoads()
    {
        start({10}, 1, false, kTwoProfiles);
        QWidget* pWindow = m_pController->window();
        // The window must be active before focusWidget() can report where the keys go.
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        // An enabled list means the profile load has finished, which is when the focus is checked.
        QTRY_VERIFY(child<QComboBox>(m_pScreen, "profiles")->isEnabled());
        QCOMPARE(pWindow->focusWidget(), name());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), " 2026");
        QCOMPARE(name()->text(), QString("Rapport 2026"));
    }

    void profileDeletionAnswers()
    {
        start({10}, 1, false, kTwoProfiles);
        auto* pProfiles = child<QComboBox>(m_pScreen, "profiles");
        // Keeps each band shown for a minute, so it is still visible when checked.
        m_pScreen->setBandDuration(60000);
        // A failed deletion is told in the red band of errors and leaves the
        // list as it was.
        emit m_pController->deleteProfileError("Profil introuvable.");
        QLabel* pBand = visibleLabel("Une erreur est survenue lors de la suppression du profil :\nProfil introuvable.");
        QVERIFY(pBand);
        QVERIFY2(pBand->styleSheet().contains("#d72233"), qPrintable(pBand->styleSheet()));
        QCOMPARE(pProfiles->count(), 2);
        QVERIFY(pProfiles->isEnabled());

        // Its success is told in the band (what a deletion does to the list
        // and to the sending is shown against the service in tst_profilelist).
        emit m_pController->deleteProfileDone();
        QCOMPARE(pProfiles->count(), 2);
        QCOMPARE(pProfiles->currentIndex(), -1);
        QVERIFY(visibleLabel("La suppression du profil a été effectuée"));
    }

    void closingWhileAProfileLoads()
    {
        // The service holds every request: the chosen profile's load is still
        // waiting for it when the controller goes (the program quits).
        vorntest::LocalService oService;
        QVERIFY(oService.start());
        // The local service holds every request under "/" for 60 seconds, so the profile load is
        // still pending when the controller is reset.
        QVERIFY(oService.control("fail", {{"path", "/"}, {"hang", 60}}).value("ok").toBool());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oService.baseUrl());
        start({10}, 1, false, kTwoProfiles);
        // The session is set so that the profile request is actually sent.
        m_pController->account().sSession = QStringLiteral("session");
        QTest::keyClick(child<QComboBox>(m_pScreen, "profiles"), Qt::Key_Down);
        QTest::keyClick(child<QComboBox>(m_pScreen, "profiles"), Qt::Key_Return);
        // Waits up to 30 seconds until the profile request is the one running request.
        QTRY_COMPARE_WITH_TIMEOUT(KSRunningRequests::count(), 1, 30000);

        // Gone, it has stopped its load and waited for it.
        m_pController.reset();
        // Both counts are read straight after reset(), so the controller must have stopped and
        // waited for its load before it returned.
        QCOMPARE(VornTasks::count(), 0);
        QCOMPARE(KSRunningRequests::count(), 0);
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_BASE_URL);
    }
};

QTEST_MAIN(TestTransferSelectFile)
#include "tst_transferselectfile.moc"
