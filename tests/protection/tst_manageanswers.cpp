// A MANAGE update whose answer is not the service's own word, or does not
// come: refused by a failure, then given again; lost on its way back, a
// gateway's page, an answer whose signature fails, the service's own answer
// under another HTTP status; the window closed while it is awaited. What
// the band says, when the service is asked whether it holds the changes, and
// that it holds them once in the end.
#include "protection/managemodetest.h"

class TestManageAnswers : public ManageModeTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void init() { useDocument(m_oPlain); }

    // A failed declaration shows its error and gives the screen back with the
    // edits kept; the next update goes through, declared once.
    void updateFailsThenSucceeds()
    {
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        click(pScreen, "options");
        auto* pForbidDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QTest::mouseClick(pForbidDownload, Qt::LeftButton, {}, QPoint(4, pForbidDownload->height() / 2));
        QVERIFY(pForbidDownload->isChecked());

        m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(!bandText(pScreen).isEmpty(), 30000);
        QVERIFY(bandText(pScreen) != QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"));
        QVERIFY(child<QWidget>(pScreen, "screenContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());
        QVERIFY(pForbidDownload->isChecked());
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);

        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        QCOMPARE(oDeclarations.last().toObject().value("params").toObject().value("downloadable").toString(),
                 QStringLiteral("false"));
        quitFromTheScreen();
    }

    // The update's answer lost on its way back, or replaced by one that is
    // not the service's (a captive portal's page, an answer whose signature
    // fails), once the service had acted: the signed request is not sent
    // again (the service would refuse the replay and the screen show its raw
    // text); the service, asked, holds the update, and the screen says it
    // went through. When it cannot be asked, the screen says the service may
    // have the changes, and the same changes validated again are looked for
    // first; other changes are a new update; so too when the check's answer
    // speaks of another document (a stale answer of another call). Not held:
    // the network's text, and the next update declares. A gateway's 4xx page
    // once the body had left is no word of the service's: it is asked. The
    // service's own signed answer is read by its own status whatever HTTP
    // status carries it: taken, the update went through; refused, told in
    // the service's words. Each ends with the service holding the changes
    // once.
    void updateWhoseAnswerIsNotTheServices_data()
    {
        QTest::addColumn<QString>("fault");
        // What the band says first: "success", "unknown" (the service may
        // have the changes), "network" or "refused".
        QTest::addColumn<QString>("firstBand");
        // Then: nothing, the same changes validated again, or the print
        // right changed too and validated.
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("declared");
        // How often the service was asked whether it holds the update.
        QTest::addColumn<int>("checks");
        QTest::newRow("answer lost, held") << "lost" << "success" << "" << 1 << 1;
        QTest::newRow("a gateway's page, held") << "page" << "success" << "" << 1 << 1;
        QTest::newRow("signature fails, held") << "tamper" << "success" << "" << 1 << 1;
        QTest::newRow("cannot be asked, the same changes again") << "lost, unasked" << "unknown" << "again" << 1 << 2;
        // Every update said taken is checked by the service's own read.
        QTest::newRow("cannot be asked, other changes") << "lost, unasked" << "unknown" << "other" << 2 << 2;
        QTest::newRow("not held") << "not taken" << "network" << "again" << 1 << 2;
        for (const int nStatus : {401, 403, 429})
            QTest::addRow("a gateway's %d page, held", nStatus)
                << QStringLiteral("page %1").arg(nStatus) << "success" << "" << 1 << 1;
        QTest::newRow("a stale check answer, the same changes again")
            << "lost, stale check" << "unknown" << "again" << 1 << 2;
        for (const int nStatus : {400, 403, 404, 409, 429})
            QTest::addRow("its own answer under %d", nStatus)
                << QStringLiteral("under %1").arg(nStatus) << "success" << "" << 1 << 1;
        for (const int nStatus : {403, 409, 429})
            QTest::addRow("refused in its own words under %d once its body left", nStatus)
                << QStringLiteral("refused %1").arg(nStatus) << "refused" << "again" << 1 << 1;
    }

    void updateWhoseAnswerIsNotTheServices()
    {
        QFETCH(QString, fault);
        QFETCH(QString, firstBand);
        QFETCH(QString, then);
        QFETCH(int, declared);
        QFETCH(int, checks);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const QJsonArray oBefore = declarations(m_sContentName);
        const int nChecks = oFront.forwarded("/v1/printer/documentsecurity");
        click(pScreen, "options");
        auto* pDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QTest::mouseClick(pDownload, Qt::LeftButton, {}, QPoint(4, pDownload->height() / 2));
        const QString sDownloadable = pDownload->isChecked() ? QStringLiteral("false") : QStringLiteral("true");

        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        // Another document's key, wrapped for the sender as the service
        // gives it back.
        const QString sOtherKey = vorntest::wrapKey(m_pManager->account().oUserKey, QByteArray(32, 'k'));
        // Each update first reads the document's options again.
        QVERIFY(oFront.applyDeclarationFault(fault, sDeclaration, m_oService, sOtherKey, 1));
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(!bandText(pScreen).isEmpty(), 30000);
        const QString sSuccess = QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES");
        const QMap<QString, QString> mBands{{"success", sSuccess},
                                            {"unknown", QString::fromUtf8("Le serveur VornFiles a peut-être reçu vos "
                                                                          "modifications : sa réponse n'est pas "
                                                                          "parvenue et il n'a pas pu être interrogé. "
                                                                          "Une nouvelle mise à jour lui demande "
                                                                          "d'abord s'il les a reçues, sans les "
                                                                          "envoyer une seconde fois.")},
                                            {"network", KSWebServiceUtilities::errorMessage(7)},
                                            {"refused", vorntest::ServiceFront::refusedText()}};
        QCOMPARE(bandText(pScreen), mBands.value(firstBand));
        waitForTasks();

        bool bPrintable = oBefore.last().toObject().value("params").toObject().value("printable").toString() == "true";
        if (!then.isEmpty()) {
            QTRY_VERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
            // A failure kept for a check that was never asked would meet the
            // next update's read of the options instead.
            m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}});
            if (then == "other") {
                auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
                QTest::mouseClick(pForbidPrint, Qt::LeftButton, {}, QPoint(4, pForbidPrint->height() / 2));
                bPrintable = !bPrintable;
            }
            QVERIFY(firstBand != "success");
            click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
            QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), sSuccess, 30000);
            waitForTasks();
        }
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), oBefore.size() + declared);
        const QJsonObject oLast = oDeclarations.last().toObject().value("params").toObject();
        QCOMPARE(oLast.value("downloadable").toString(), sDownloadable);
        QCOMPARE(oLast.value("printable").toString(), QString(bPrintable ? "true" : "false"));
        // Each update reads the options again before it declares; the same
        // changes again, once the service is found to hold them, declare
        // nothing and read nothing more.
        const int nReads = then.isEmpty() || (firstBand == "unknown" && then == "again") ? 1 : 2;
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity") - nChecks - nReads, checks);
        quitFromTheScreen();
    }

    // Closing the window while an update's answer is awaited: its body has
    // left and the service may have applied the changes; the question says
    // so. "Oui" ends the program; the service holds the update once.
    void quitWhileAnUpdateIsAwaited()
    {
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        click(pScreen, "options");
        auto* pDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QTest::mouseClick(pDownload, Qt::LeftButton, {}, QPoint(4, pDownload->height() / 2));
        const QString sDownloadable = pDownload->isChecked() ? QStringLiteral("false") : QStringLiteral("true");
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        QVERIFY(oFront.holdAnswers(sDeclaration, 120));
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        // The service took it; its answer waits in the front.
        QTRY_VERIFY_WITH_TIMEOUT(oFront.taken(sDeclaration) > 0, 30000);

        QString sAsked;
        auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QVERIFY(vorntest::runUntilQuit([this] { m_pManager->window()->close(); }, 30000));
        QCOMPARE(sAsked, QString::fromUtf8("Le serveur VornFiles a peut-être déjà appliqué vos modifications : il "
                                           "n'a pas encore dit ce qu'il en a fait. Si vous quittez maintenant, vous "
                                           "ne le saurez pas ; en rouvrant le document, vous verrez ses "
                                           "destinataires et ses options tels que le serveur les détient. "
                                           "Voulez-vous quitter ?"));
        waitForTasks();
        m_pManager.reset();
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        QCOMPARE(oDeclarations.last().toObject().value("params").toObject().value("downloadable").toString(),
                 sDownloadable);
    }
};

QTEST_MAIN(TestManageAnswers)
#include "tst_manageanswers.moc"
