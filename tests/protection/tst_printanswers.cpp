// A print job's declaration whose answer is not the service's own word:
// lost on its way back, a gateway's page, an answer whose signature fails,
// the service's own answer under another HTTP status, or its refusal once
// the body had left; and a check of it that keeps failing. What the user
// reads, when the service is asked whether it holds the declaration, and
// that the job is declared once in the end, and kept until it is.
#include "protection/printsendingtest.h"

class TestPrintAnswers : public PrintSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    // The declaration's answer lost on its way back, or replaced by one that
    // is not the service's (a captive portal's page, a gateway's 4xx page,
    // an answer whose signature fails), once the service had acted: the
    // program never sends the signed request again (the service would refuse
    // the replay, and the user read its raw text), asks the service whether
    // it holds the declaration, and declares again only once the service has
    // said it does not. An answer of the check that speaks of another
    // document (a stale answer of another call) says nothing: the outcome
    // stays unknown. The service's own signed answer is read by its own
    // status whatever HTTP status carries it (a rate limiter's 429, a
    // firewall's 403): taken, the job is sent, nothing asked; refused, no
    // question, the service's words (never the transport's), and a retry
    // declares. Exactly one declaration in the end.
    void declarationAnswerLost_data()
    {
        QTest::addColumn<QString>("fault");
        // What the user reads first: nothing (success), the text of an unknown
        // outcome, the network's text, or the refusal's.
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<int>("declarationRequests");
        // "Quitter" after the first text instead of "Réessayer".
        QTest::addColumn<bool>("quit");
        // How often the service was asked whether it holds the declaration.
        QTest::addColumn<int>("checks");
        QTest::newRow("service holds it") << "lost" << "" << 1 << false << 1;
        QTest::newRow("service holds it, cannot be asked at once") << "lost, unasked" << "unknown" << 1 << false << 2;
        QTest::newRow("cannot be asked, the user quits") << "lost, unasked" << "unknown" << 1 << true << 1;
        QTest::newRow("service never took it") << "not taken" << "network" << 2 << false << 2;
        QTest::newRow("a gateway's page, service holds it") << "page" << "" << 1 << false << 1;
        QTest::newRow("signature fails, service holds it") << "tamper" << "" << 1 << false << 1;
        QTest::newRow("a gateway's page, cannot be asked, the user quits")
            << "page, unasked" << "unknown" << 1 << true << 1;
        for (const int nStatus : {401, 403, 407, 408, 429})
            QTest::addRow("a gateway's %d page, service holds it", nStatus)
                << QStringLiteral("page %1").arg(nStatus) << "" << 1 << false << 1;
        QTest::newRow("a stale check answer, service holds it") << "lost, stale check" << "unknown" << 1 << false << 2;
        QTest::newRow("the check's own answer under 429, service holds it")
            << "lost, check under 429" << "" << 1 << false << 1;
        // Only the service's word that it knows no such document (status
        // 30) is a "not held": another refusal of the check tells nothing.
        QTest::newRow("the check refused by the service with status 12, service holds it")
            << "lost, check refused 12" << "unknown" << 1 << false << 2;
        // A declaration taken counts once the service's own read shows it:
        // asked after every "taken" too.
        for (const int nStatus : {400, 403, 404, 409, 429})
            QTest::addRow("its own answer under %d", nStatus)
                << QStringLiteral("under %1").arg(nStatus) << "" << 1 << false << 1;
        for (const int nStatus : {403, 409, 429})
            QTest::addRow("refused in its own words under %d once its body left", nStatus)
                << QStringLiteral("refused %1").arg(nStatus) << "refused" << 2 << false << 1;
    }

    void declarationAnswerLost()
    {
        QFETCH(QString, fault);
        QFETCH(QString, firstText);
        QFETCH(int, declarationRequests);
        QFETCH(bool, quit);
        QFETCH(int, checks);
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        const int nBefore = requestsTo("/printer/updatedocument");
        const int nChecksBefore = requestsTo("/printer/documentsecurity");
        // Another document's key, wrapped for the sender as the service
        // gives it back.
        const QString sOtherKey = vorntest::wrapKey(pController->account().oUserKey, QByteArray(32, 'k'));
        QVERIFY(m_oFront.applyDeclarationFault(fault, "/v1/printer/updatedocument", m_oService, sOtherKey));

        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() > 0, 60000);
        waitForTasks();
        if (firstText.isEmpty()) {
            QCOMPARE(oErrors.count(), 0);
        } else {
            QCOMPARE(oErrors.count(), 1);
            const QString sRead = oErrors.first().at(0).toString();
            if (firstText == "unknown")
                QCOMPARE(sRead, VornPrinterController::mayHaveReceivedText());
            else if (firstText == "refused")
                QCOMPARE(sRead, vorntest::ServiceFront::refusedText());
            else
                QCOMPARE(sRead, KSWebServiceUtilities::errorMessage(7));
            QCOMPARE(oDone.count(), 0);
            QCOMPARE(bool(pController->declarationUncertain()), firstText == "unknown");
            if (quit) {
                // The job stays, with what names its declaration, for a
                // start that can ask the service.
                QVERIFY(vorntest::runUntilQuit([&] { pController->closeVornPrinter(true); }));
                QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
                QCOMPARE(requestsTo("/printer/updatedocument") - nBefore, declarationRequests);
                QCOMPARE(requestsTo("/printer/documentsecurity") - nChecksBefore, checks);
                return;
            }
            // What the sending screen's "Réessayer" does.
            pController->retryFinalization();
            QTRY_COMPARE_WITH_TIMEOUT(oDone.count() + oErrors.count(), 2, 60000);
        }
        QCOMPARE(oDone.count(), 1);
        QVERIFY(pController->m_bSent);
        waitForTasks();
        QCOMPARE(requestsTo("/printer/updatedocument") - nBefore, declarationRequests);
        QCOMPARE(requestsTo("/printer/documentsecurity") - nChecksBefore, checks);
        const QString sContainer = declared(pController->document().sContentName).value("container").toString();
        checkDeclared(*pController, vorntest::readFile(sContainer), QString(), false);
        // Sent: the job and what named its declaration are gone.
        QCOMPARE(spoolFiles(oJob), QStringList());
    }

    // A job whose earlier sending may have gone and whose check never gets
    // an answer (the front loses every answer of the check), a second job
    // behind it. The user asks again, then passes over it: the second job's
    // wizard starts in this run, and once it ends the first job is there for
    // the next start. Or gives it up, after a question that says it may have
    // been sent and whose Return keeps it: the second job's wizard starts.
    void checkThatKeepsFailing_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("asked again, then passed over") << QList<int>{0, 1} << false;
        QTest::newRow("given up, once asked again") << QList<int>{2, 1, 2, 0} << true;
    }

    void checkThatKeepsFailing()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, givenUp);
        // A declaration that the service holds: job1's, given back before
        // its answer came.
        const int nDeclared = declaredDocuments();
        QString sContentName;
        {
            vorntest::PrintJob oSent("job1", kPostScript);
            auto pSender = readyToSend(oSent, 0);
            QVERIFY(pSender);
            QSignalSpy oDone(pSender.get(), &VornPrinterController::vornFinalizationDone);
            pSender->generateVornFile();
            QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
            waitForTasks();
            sContentName = pSender->document().sContentName;
        }
        vorntest::PrintJob oJob("job1", kPostScript);
        QVERIFY(addJob(oJob, "job2", "Second rapport"));
        {
            VornSpoolFolder oSpool(oJob.folder.path());
            VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
            QVERIFY(VornPendingDeclaration::write(oSpool.workingFolder(eFault), oJob.name, sContentName,
                                                  declaredOwnerKey(sContentName), kSender));
        }
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        QVERIFY(m_oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        const int nChecks = m_oFront.forwarded("/v1/printer/documentsecurity");

        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->m_lAnswers = answers;
        pController->launch();
        QByteArray oPassword(kPassword);
        pController->connectUser(kSender, oPassword.data(), false, true);
        // The second job's wizard, not the end of the program.
        const auto secondJobsWizard = [&] {
            return pController->m_sJobName == "job2" && !vorntest::ControllerProbe::loginScreen(*pController)
                   && pController->window()->currentScreen;
        };
        QTRY_VERIFY_WITH_TIMEOUT(secondJobsWizard() || pController->cancelled(), vorntest::kSignInMs);
        QVERIFY(secondJobsWizard());
        QVERIFY(!pController->cancelled());
        waitForTasks();
        QCOMPARE(pController->m_sJobTitle, QString("Second rapport"));
        QVERIFY(pController->window()->windowTitle().endsWith("Second rapport"));
        const QString sCannotAsk = VornPrinterController::cannotAskText("Rapport annuel");
        const QString sChoices = QString::fromUtf8("Réessayer|Plus tard|Abandonner, Return: Réessayer");
        const QString sGiveUp = VornPrinterController::giveUpText("Rapport annuel");
        if (givenUp) {
            QCOMPARE(pController->m_lNotices, (QStringList{sCannotAsk, sGiveUp, sCannotAsk, sGiveUp}));
            QCOMPARE(pController->m_lAnswersShown,
                     (QStringList{sChoices, "Abandonner|Annuler, Return: Annuler", sChoices,
                                  "Abandonner|Annuler, Return: Annuler"}));
            QCOMPARE(m_oFront.forwarded("/v1/printer/documentsecurity") - nChecks, 1);
            QCOMPARE(spoolFiles(oJob), (QStringList{"job2.info", "job2.ps", "job2.lock"}));
        } else {
            QCOMPARE(pController->m_lNotices, (QStringList{sCannotAsk, sCannotAsk}));
            QCOMPARE(pController->m_lAnswersShown, (QStringList{sChoices, sChoices}));
            QCOMPARE(m_oFront.forwarded("/v1/printer/documentsecurity") - nChecks, 2);
            QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job2.info", "job2.ps", "job1.declaring",
                                                    "job1.lock", "job2.lock"}));
        }

        // Quitting the second job's wizard drops it; the first stays for the
        // next start.
        QVERIFY(vorntest::runUntilQuit([&] { pController->closeVornPrinter(true); }));
        waitForTasks();
        QCOMPARE(spoolFiles(oJob), givenUp ? QStringList() : (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), givenUp ? QString() : oJob.name);
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);
        QCOMPARE(declaredDocuments(), nDeclared + 1);
    }
};

int main(int argc, char** argv)
{
    return printSendingMain<TestPrintAnswers>(argc, argv);
}
#include "tst_printanswers.moc"
