// Profiles that go: deleting the applied profile keeps the sending as it is,
// the question before it names the profile in each language, and a profile
// gone from the service since it was applied is dropped.
#include "options/profilelisttest.h"

class TestProfileDeletion : public ProfileListTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void init() { initRow(); }

    void cleanup() { cleanupRow(); }

    // A profile that the list no longer holds (gone from the service since
    // it was applied) is dropped when the step shows, the sending kept.
    void aProfileNoLongerListedIsDropped()
    {
        auto* pTransfer = new VornTransferController(QStringList{m_oFiles.filePath("a.txt")});
        m_pController.reset(pTransfer);
        pTransfer->launch();
        VornController& c = *pTransfer;
        QVERIFY(vorntest::signInSession(m_oService, c, kLogin, kPassword));
        QVERIFY(VornServices_UserConfiguration::load(c.account(), m_oService.baseUrl(), {}).isTaken());
        vorntest::ControllerProbe::profile(c) = new VornPrinterProfile("Ancien", 4242);
        c.document().lContacts << new VornEnlistmentContact("ann@vornfiles.test", 11, true);
        VornTransferController& oTransfer = *pTransfer;
        oTransfer.m_pSelectFileScreen = new VornTransferSelectFile(oTransfer, c.window());
        c.window()->setScreen(oTransfer.m_pSelectFileScreen);
        auto* pCombo = oTransfer.m_pSelectFileScreen->findChild<QComboBox*>("profiles");
        QCOMPARE(c.profileID(), -1);
        QCOMPARE(pCombo->currentIndex(), -1);
        QCOMPARE(pCombo->findText("Aucun profil"), -1);
        QCOMPARE(::recipients(c.document().lContacts), QStringList{"ann@vornfiles.test"});
    }

    // Deleting the applied profile removes it from the service and the list;
    // the sending keeps the recipients it gave and the one added after.
    void deletingKeepsTheSending_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("way");
        for (const char* sScreen : {"print", "transfer"})
            for (const char* sWay : {"click", "keys"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(sScreen, sWay))) << sScreen << sWay;
    }

    void deletingKeepsTheSending()
    {
        QFETCH(QString, screen);
        QFETCH(QString, way);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(showStep(screen));
        QVERIFY(applyByKeys("Equipe"));
        // The profile's two below the sender, and one typed after.
        typeRecipient();
        QCOMPARE(recordCount(m_pController->document().lContacts), 4);
        const bool bPrintable = m_pController->document().bPrintable;

        auto* pDelete = m_pStep->findChild<QPushButton*>("deleteProfile");
        QVERIFY(pDelete->isVisible());
        auto pWatch = vorntest::whenShown<VornSaveProfile>([](VornSaveProfile* a_pDialog) {
            QTest::mouseClick(a_pDialog->findChild<QPushButton*>("yesDelete"), Qt::LeftButton);
        });
        if (way == "click") {
            QTest::mouseClick(pDelete, Qt::LeftButton);
        } else {
            QTest::keyClick(m_pCombo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), pDelete);
            QTest::keyClick(pDelete, Qt::Key_Space);
        }
        QVERIFY(*pWatch);
        QVERIFY(settled());

        QVERIFY(!m_oService.control("profiles", {{"login", kLogin}}).value("profiles").toObject().contains("Equipe"));
        QCOMPARE(m_pCombo->findText("Equipe"), -1);
        QCOMPARE(m_pCombo->findText("Aucun profil"), -1);
        QCOMPARE(m_pCombo->currentIndex(), -1);
        QVERIFY(!pDelete->isVisible());
        QCOMPARE(m_pController->profileID(), -1);
        QCOMPARE(recordCount(m_pController->document().lContacts), 4);
        QCOMPARE(::recipients(m_pController->document().lContacts),
                 QStringList({"ann@vornfiles.test", "bob@vornfiles.test", kTyped}));
        QCOMPARE(m_pController->document().bPrintable, bPrintable);
    }

    // The question before a deletion names the profile, in each language.
    void deleteQuestionNamesTheProfile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("French") << "" << QString::fromUtf8("Êtes-vous certain de vouloir supprimer le profil « \u2068Equipe\u2069 » ?");
        QTest::newRow("English") << "en" << QString::fromUtf8("Are you sure you want to delete the profile “\u2068Equipe\u2069”?");
        QTest::newRow("Spanish") << "es" << QString::fromUtf8("¿Está seguro de que desea eliminar el perfil «\u2068Equipe\u2069»?");
    }

    void deleteQuestionNamesTheProfile()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(showStep("print"));
        QVERIFY(applyByKeys("Equipe"));
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        QString sAsked;
        {
            auto pWatch = vorntest::whenShown<VornSaveProfile>([&sAsked](VornSaveProfile* a_pDialog) {
                sAsked = a_pDialog->findChild<QLabel*>("label_3")->text();
                QTest::mouseClick(a_pDialog->findChild<QPushButton*>("noDelete"), Qt::LeftButton);
            });
            QTest::keyClick(m_pCombo, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(*pWatch);
        }
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(sAsked, question);
        QCOMPARE(m_pController->profileID(), idOf("Equipe"));
    }
};

QTEST_MAIN(TestProfileDeletion)
#include "tst_profiledeletion.moc"
