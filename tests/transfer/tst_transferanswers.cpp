// A transfer's declaration whose answer is not the service's own word: lost
// on its way back, a gateway's page, an answer whose signature fails, the
// service's own answer under another HTTP status, or its refusal once the
// body had left. What the user reads, when the service is asked whether it
// holds the transfer, and that the transfer is declared once in the end.
#include "transfer/transfersendingtest.h"

class TestTransferAnswers : public TransferSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    // The declaration's answer lost on its way back, or replaced by one that
    // is not the service's (a captive portal's page, an answer whose
    // signature fails), once the service had taken it: the signed request is
    // not sent again (the service would refuse the replay and the user read
    // its raw text); the service, asked, holds the transfer, and the sending
    // ends as if the answer had come. When it cannot be asked, the user reads
    // that it may have the transfer, and the retry asks before declaring
    // again, as when the check's answer speaks of another document (a stale
    // answer of another call); not held, the network's text and the retry
    // declares. A gateway's 4xx page once the body had left is no word of the
    // service's: it is asked, and the record of the transfer stays until it
    // has said. The service's own signed answer is read by its own status
    // whatever HTTP status carries it: taken, the transfer is done; refused,
    // told in the service's words. One transfer declared in the end.
    void declarationAnswerNotTheServices_data()
    {
        QTest::addColumn<QString>("fault");
        // What the user reads first: nothing, "unknown" (the service may have
        // it), "network" or "refused".
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<int>("declarationRequests");
        // How often the service was asked whether it holds the transfer.
        QTest::addColumn<int>("checks");
        QTest::newRow("answer lost, held") << "lost" << "" << 1 << 1;
        QTest::newRow("a gateway's page, held") << "page" << "" << 1 << 1;
        QTest::newRow("signature fails, held") << "tamper" << "" << 1 << 1;
        QTest::newRow("cannot be asked at once, held") << "lost, unasked" << "unknown" << 1 << 2;
        QTest::newRow("not held") << "not taken" << "network" << 2 << 2;
        for (const int nStatus : {401, 403, 407, 408, 429})
            QTest::addRow("a gateway's %d page, held", nStatus) << QStringLiteral("page %1").arg(nStatus) << "" << 1 << 1;
        QTest::newRow("a gateway's 403 page, cannot be asked at once, held")
            << "page 403, unasked" << "unknown" << 1 << 2;
        QTest::newRow("a stale check answer, held") << "lost, stale check" << "unknown" << 1 << 2;
        for (const int nStatus : {400, 403, 404, 409, 429})
            QTest::addRow("its own answer under %d", nStatus) << QStringLiteral("under %1").arg(nStatus) << "" << 1 << 1;
        // A declaration said taken is checked by the service's own read.
        for (const int nStatus : {403, 409, 429})
            QTest::addRow("refused in its own words under %d once its body left", nStatus)
                << QStringLiteral("refused %1").arg(nStatus) << "refused" << 2 << 1;
    }

    void declarationAnswerNotTheServices()
    {
        QFETCH(QString, fault);
        QFETCH(QString, firstText);
        QFETCH(int, declarationRequests);
        QFETCH(int, checks);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        // Another document's key, wrapped for the sender as the service
        // gives it back.
        const QString sOtherKey = vorntest::wrapKey(pController->account().oUserKey, QByteArray(32, 'k'));
        QVERIFY(oFront.applyDeclarationFault(fault, sDeclaration, m_oService, sOtherKey));
        const int nDeclarations = requestsTo("/printer/updatedocument").size();
        const int nChecks = requestsTo("/printer/documentsecurity").size();

        QStringList lErrors;
        if (firstText.isEmpty()) {
            QVERIFY(run(*pController, 0, lErrors));
            QCOMPARE(lErrors, QStringList());
        } else {
            QVERIFY(!run(*pController, 1, lErrors));
            QCOMPARE(lErrors.size(), 1);
            QCOMPARE(pController->m_nStep, 10);
            if (firstText == "unknown")
                QVERIFY2(lErrors.first().startsWith(QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre "
                                                                      "transfert")),
                         qPrintable(lErrors.first()));
            else if (firstText == "refused")
                QCOMPARE(lErrors.first(), vorntest::ServiceFront::refusedText());
            else
                QCOMPARE(lErrors.first(), KSWebServiceUtilities::errorMessage(7));
            // While the service may hold it, what names the transfer stays;
            // refused, the record is the run's claim again (nothing declared,
            // and the retry sends).
            QVERIFY(!pController->m_sFilesIdentity.isEmpty());
            const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
            QCOMPARE(lRecords.size(), 1);
            QCOMPARE(vorntest::readFile(lRecords.first()) == "sending\n", firstText != "unknown");
            // What the progress screen's "Réessayer" does.
            QVERIFY(run(*pController, 0, lErrors));
            QCOMPARE(lErrors.size(), 1);
        }
        QCOMPARE(pController->m_nStep, 11);
        QCOMPARE(requestsTo("/printer/updatedocument").size() - nDeclarations, declarationRequests);
        QCOMPARE(requestsTo("/printer/documentsecurity").size() - nChecks, checks);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        waitForTasks();
    }
};

int main(int argc, char** argv)
{
    return transferSendingMain<TestTransferAnswers>(argc, argv);
}
#include "tst_transferanswers.moc"
