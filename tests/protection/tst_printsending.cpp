// A print job sent without screens, from the claimed job to the document the
// service keeps: sign-in, recipients, conversion, encryption, upload or local
// copy, declaration. What the service holds is opened the way a recipient
// would: the content keys unwrapped from the declared "users" with a private
// key, the container checked against the declared "hmac" and read through the
// declared "index". Then the size limit at its bound and a fault at each step,
// each retried to exactly one declaration, and quitting during a chunk.
#include "protection/printsendingtest.h"

class TestPrintSending : public PrintSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void sendToTheService_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("local");
        QTest::addColumn<vorntest::LockMode>("locks");
        const vorntest::LockMode eLocal = vorntest::LockMode::Local;
        QTest::newRow("uploaded") << 0 << false << eLocal;
        QTest::newRow("uploaded, account and password") << 1 << false << eLocal;
        QTest::newRow("uploaded, password only") << 2 << false << eLocal;
        QTest::newRow("local copy") << 0 << true << eLocal;
        QTest::newRow("local copy, password only") << 2 << true << eLocal;
        // A home whose file system refuses every lock (NFS without its lock
        // manager): the work folder's marker stays unlocked, and the job is
        // sent all the same.
        QTest::newRow("uploaded, no lock manager") << 0 << false << vorntest::LockMode::NoLockManager;
        QTest::newRow("uploaded, home on NFS") << 0 << false << vorntest::LockMode::Nfs;
    }

    void sendToTheService()
    {
        QFETCH(int, mode);
        QFETCH(bool, local);
        QFETCH(vorntest::LockMode, locks);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        vorntest::PrintJob oJob("job1", kPostScript);
        QTemporaryDir oCopies;
        auto pController = readyToSend(oJob, mode);
        QVERIFY(pController);
        pController->document().bSaveLocal = local;
        pController->m_sNextPath = oCopies.filePath(QString::fromUtf8("copie été.vorn"));
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        QSignalSpy oProgress(pController.get(), &VornPrinterController::vornConversionProgress);
        const int nChunksBefore = requestsTo("/printer/uploadvornchunked/");

        pController->generateVornFile();
        pController->generateVornFile(); // a second show of the sending screen
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 60000);
        QCOMPARE(oErrors.count() + oFatal.count(), 0);
        QCOMPARE(oDone.count(), 1);
        QVERIFY(pController->m_bSent);
        QCOMPARE(pController->m_nFinalizationStep, 6);
        QCOMPARE(pController->m_nPathQuestions, local ? 1 : 0);
        QCOMPARE(oProgress.last().at(0).toFloat(), 1.0f);
        // Declared: neither the controller nor the conversion holds the
        // content keys any longer.
        QVERIFY(pController->document().oAesKey.empty() && pController->document().oHmacKey.empty());
        QVERIFY(pController->m_pConverter->contentKey().empty() && pController->m_pConverter->hmacKey().empty());

        QByteArray oContainer;
        if (local) {
            QCOMPARE(requestsTo("/printer/uploadvornchunked/"), nChunksBefore);
            oContainer = vorntest::readFile(pController->m_sNextPath);
        } else {
            QCOMPARE(requestsTo("/printer/uploadvornchunked/") - nChunksBefore, 1);
            oContainer = vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        }
        QCOMPARE(qint64(oContainer.size()), pController->containerSize());
        checkDeclared(*pController, oContainer, mode == 0 ? QString() : kContentPassword, local);
        waitForTasks();
    }

    // A container of several chunks goes through the controller's own
    // upload, chunk after chunk, and the service puts it back together whole.
    // Ghostscript stands aside: the document it would make is given, large
    // and incompressible.
    void containerOfSeveralChunks()
    {
        const QByteArray oPdf = largePdf();
        auto pGhostscript = ghostscriptMaking(oPdf);
        QVERIFY(pGhostscript);

        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 1);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        QSignalSpy oProgress(pController.get(), &VornPrinterController::vornConversionProgress);
        const int nChunksBefore = requestsTo("/printer/uploadvornchunked/");
        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 120000);
        pGhostscript.reset();
        QCOMPARE(oErrors.count() + oFatal.count(), 0);
        QCOMPARE(oDone.count(), 1);

        const QByteArray oContainer =
            vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        QVERIFY(oContainer.size() > 2 * 4000000);
        QCOMPARE(qint64(oContainer.size()), pController->containerSize());
        QCOMPARE(requestsTo("/printer/uploadvornchunked/") - nChunksBefore, (oContainer.size() + 3999999) / 4000000);
        QCOMPARE(oProgress.last().at(0).toFloat(), 1.0f);
        checkDeclared(*pController, oContainer, kContentPassword, false, oPdf);
        waitForTasks();
    }

    // The service takes a chunk that went on a kept connection, then the
    // connection closes before its answer: the chunk is not sent again (the
    // service would refuse it as out of turn; after the last one it holds
    // the whole container), the user reads that the answer was lost, and
    // "Réessayer" sends the container again from its first chunk: the
    // service holds it once, whole, and it is declared once. The text is the
    // program's, in the user's language. The same when the service holds
    // its answer back past the limit instead of closing at once.
    void chunkTakenAnswerLost_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QString>("mode");     // of the service's fault
        QTest::addColumn<QString>("language"); // empty: French, the source
        QTest::addColumn<QString>("text");
        QTest::newRow("second chunk") << 1 << "store_drop" << ""
                                      << QString::fromUtf8("Une partie du document a été envoyée, mais la connexion a "
                                                           "été coupée avant que le serveur ne confirme l'avoir "
                                                           "reçue.\nVeuillez réessayer ou contacter votre support.");
        QTest::newRow("last chunk, in English")
            << 2 << "store_drop" << "en"
            << "Part of the document was sent, but the connection was cut before the server confirmed receiving "
               "it.\nPlease try again or contact your support.";
        QTest::newRow("second chunk, answer held")
            << 1 << "store_stall" << ""
            << QString::fromUtf8("Une partie du document a été envoyée, mais le serveur n'a pas confirmé l'avoir "
                                 "reçue dans le temps alloué : il l'a peut-être reçue.\nVeuillez réessayer ou "
                                 "contacter votre support.");
        QTest::newRow("last chunk, answer held, in Spanish")
            << 2 << "store_stall" << "es"
            << QString::fromUtf8("Se ha enviado una parte del documento, pero el servidor no ha confirmado haberla "
                                 "recibido en el tiempo asignado: puede que la haya recibido.\nVuelva a intentarlo "
                                 "o póngase en contacto con su soporte.");
    }

    void chunkTakenAnswerLost()
    {
        QFETCH(int, chunk);
        QFETCH(QString, mode);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        auto fFrench = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        auto pGhostscript = ghostscriptMaking(largePdf());
        QVERIFY(pGhostscript);
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 1);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        const QString sChunks = "/printer/uploadvornchunked/" + pController->document().sContentName;
        m_oService.control("upload/fail", {{"chunk", chunk}, {"mode", mode}, {"seconds", 120}, {"times", 1}});
        auto fClear = qScopeGuard([this] { m_oService.control("upload/fail/clear"); });
        // A held answer is waited for this long (the service would hold it
        // for two minutes).
        if (mode == "store_stall")
            qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "3000");
        auto fLimit = qScopeGuard([] { qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS"); });

        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 120000);
        waitForTasks();
        qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS");
        QCOMPARE(oErrors.count(), 1);
        QCOMPARE(oErrors.at(0).at(0).toString(), text);
        QCOMPARE(requestsTo(sChunks), chunk + 1);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);

        // What the sending screen's "Réessayer" does.
        pController->retryFinalization();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 1, 120000);
        pGhostscript.reset();
        waitForTasks();
        QCOMPARE(oErrors.count() + oFatal.count(), 1);
        QCOMPARE(oDone.count(), 1);
        QCOMPARE(requestsTo(sChunks), chunk + 1 + 3);
        const QByteArray oContainer =
            vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        QCOMPARE(qint64(oContainer.size()), pController->containerSize());
        checkDeclared(*pController, oContainer, kContentPassword, false);
    }

    // Equal to the limit is sent; one byte over is refused with the limit page.
    void sizeLimit()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oTooBig(pController.get(), &VornPrinterController::vornFileTooBig);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        setMaxUploadSize(*pController, 1);
        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oTooBig.count(), 1, 60000);
        const qint64 nSize = pController->containerSize();
        QVERIFY(nSize > 1);

        setMaxUploadSize(*pController, nSize - 1);
        pController->retryFinalization();
        QTRY_COMPARE_WITH_TIMEOUT(oTooBig.count(), 2, 20000);
        QCOMPARE(oTooBig.last().at(0).toBool(), false);
        QCOMPARE(oTooBig.last().at(1).toLongLong(), nSize - 1);
        waitForTasks();
        QCOMPARE(pController->m_nFinalizationStep, 0);
        QCOMPARE(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), 0);

        setMaxUploadSize(*pController, nSize);
        pController->retryFinalization();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 20000);
        QCOMPARE(oTooBig.count(), 2);
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        waitForTasks();
    }

    // A fault at each step ends in the retry dialog; the retry goes on from
    // there and the document is declared once.
    void faultThenRetry_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("chunkRequests");
        QTest::newRow("conversion") << "conversion" << 1;
        QTest::newRow("chunk") << "chunk" << 2;
        QTest::newRow("declaration") << "declaration" << 1;
        QTest::newRow("local copy") << "local copy" << 0;
    }

    void faultThenRetry()
    {
        QFETCH(QString, fault);
        QFETCH(int, chunkRequests);
        vorntest::PrintJob oJob("job1", kPostScript);
        QTemporaryDir oCopies;
        auto pController = readyToSend(oJob, 1);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        const QString sGhostscript = VornPrinterConverter::g_sGhostscript;
        if (fault == "conversion")
            VornPrinterConverter::g_sGhostscript = QStringLiteral("false");
        if (fault == "chunk")
            m_oService.control("upload/fail", {{"chunk", 0}, {"mode", "status"}, {"times", 1}});
        if (fault == "declaration")
            m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        if (fault == "local copy") {
            pController->document().bSaveLocal = true;
            pController->m_sNextPath = oCopies.filePath("missing/copie.vorn");
        }

        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count(), 1, 60000);
        waitForTasks();
        VornPrinterConverter::g_sGhostscript = sGhostscript;
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
        if (fault == "local copy") {
            QVERIFY(!QFile::exists(pController->m_sNextPath));
            pController->document().sLocalPath = oCopies.filePath("copie.vorn");
        }

        // What the sending screen's "Réessayer" does.
        pController->retryFinalization();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count(), 2, 60000);
        QCOMPARE(oDone.count(), 1);
        QCOMPARE(oFatal.count(), 0);
        waitForTasks();
        const QJsonObject oDocument = declared(pController->document().sContentName);
        QCOMPARE(oDocument.value("declarations").toArray().size(), 1);
        QCOMPARE(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), chunkRequests);
        const QByteArray oContainer = fault == "local copy"
                                          ? vorntest::readFile(pController->document().sLocalPath)
                                          : vorntest::readFile(oDocument.value("container").toString());
        checkDeclared(*pController, oContainer, kContentPassword, fault == "local copy");
    }

    // A chunk's refusal is told in the service's words only when the service
    // signed it: chunk answers need not be signed, and a gateway that
    // refuses a chunk in the service's name (call this number, type your
    // password) gets the program's own text with the status it gave.
    void chunkRefusalInTheServicesWordsOnly_data() { vorntest::ServiceFront::addChunkRefusalRows(); }

    void chunkRefusalInTheServicesWordsOnly()
    {
        QFETCH(QString, answer);
        throughTheFront();
        const auto oBack = qScopeGuard([this] {
            straightToTheService();
            m_oService.control("upload/fail/clear");
        });
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        const QString sServiceText = QString::fromUtf8("Quota mensuel dépassé pour votre société.");
        QVERIFY(m_oFront.applyChunkRefusal(answer, sServiceText, m_oService, 0));

        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count(), 1, 60000);
        waitForTasks();
        QCOMPARE(oErrors.first().at(0).toString(),
                 answer == "signed" ? sServiceText : VornPrinterFileUploader::unsignedRefusalText(9));
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
    }

    // Quitting during a chunk the service holds unanswered ends at once, with
    // no retry offered and nothing declared.
    void quittingDuringAStalledChunk()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        m_oService.control("upload/fail", {{"mode", "stall"}, {"seconds", 60}});
        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), 1, 60000);

        // The close quits the program's event loop: it is made from that
        // loop, as in the program, so that the loops of the tests after it
        // still run.
        qint64 nCloseMs = -1;
        QVERIFY(vorntest::runUntilQuit([&] {
            QElapsedTimer oClock;
            oClock.start();
            pController->closeVornPrinter(true);
            nCloseMs = oClock.elapsed();
        }, 60000));
        QVERIFY2(nCloseMs >= 0 && nCloseMs < 10000, qPrintable(QString::number(nCloseMs)));
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
        QVERIFY(!QFile::exists(oJob.path(".ps")));
        m_oService.control("upload/fail/clear");
    }
};

int main(int argc, char** argv)
{
    return printSendingMain<TestPrintSending>(argc, argv);
}
#include "tst_printsending.moc"
