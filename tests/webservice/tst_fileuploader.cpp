// The chunk uploader against the local service, driven the way the sending
// step drives it: whole containers rebuilt by the service with their signature
// checked, every kind of refusal and broken answer turned into exactly one
// error text, one connection (one TLS handshake) for all the chunks of a
// sending, a TLS failure told once, and quitting during a stalled chunk.
#include "webservice/fileuploadertest.h"

class TestFileUploader : public FileUploaderTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(false); }

    void cleanup() { cleanupFixture(); }

    void wholeContainers_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<int>("requests");
        QTest::newRow("10,000,000 bytes") << 10000000 << 1 << 3;
        QTest::newRow("8,000,000 bytes") << 8000000 << 1 << 2;
        QTest::newRow("20,000,001 bytes") << 20000001 << 1 << 5;
        QTest::newRow("one chunk") << 5000 << 1 << 1;
        // Five units a request and three chunks: the first accepted request is the last.
        QTest::newRow("multiplier 5") << 10000000 << 5 << 1;
    }

    void wholeContainers()
    {
        QFETCH(int, size);
        QFETCH(int, multiplier);
        QFETCH(int, requests);
        const QString sName = newContentName();
        const QByteArray oContainer = randomBytes(size);
        auto pDevice = newDevice(oContainer);
        QVERIFY(pDevice);
        pDevice->m_nChunkMultiplier = multiplier;
        const int nPutsBefore = puts();

        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nRequests, requests);
        QCOMPARE(oRun.nNext, requests - 1);
        QCOMPARE(oRun.nDone, 1);
        QCOMPARE(puts() - nPutsBefore, requests);
        // The share covers the whole upload: it rises across the chunks.
        QVERIFY(!oRun.lProgress.isEmpty());
        for (int i = 1; i < oRun.lProgress.size(); ++i)
            QVERIFY(oRun.lProgress[i] >= oRun.lProgress[i - 1]);

        const QJsonObject oInfo = uploadInfo(sName);
        if (multiplier > 1) {
            QVERIFY(!oInfo.value("complete").toBool());
            return;
        }
        QCOMPARE(oRun.lProgress.last(), 1.0f);
        QVERIFY(oInfo.value("complete").toBool());
        QCOMPARE(oInfo.value("chunks").toInt(), requests);
        QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("inactivityMs");
        QTest::addColumn<QString>("error");
        const QString sGeneric = KSWebServiceUtilities::errorMessage(22);
        QTest::newRow("status 7 with error") << QJsonObject{{"mode", "status"}, {"status", 7}, {"error", "Quota dépassé"}}
                                             << 300000 << QString::fromUtf8("Quota dépassé");
        QTest::newRow("status 7 without error") << QJsonObject{{"mode", "status"}, {"status", 7}} << 300000
                                                << KSWebServiceUtilities::ERROR_WITH_CODE.arg(7);
        QTest::newRow("status not an integer") << QJsonObject{{"mode", "answer"}, {"answer", QJsonObject{{"status", "0"}}}}
                                               << 300000 << KSWebServiceUtilities::ERROR_MISSING_DATA;
        QTest::newRow("no status") << QJsonObject{{"mode", "answer"}, {"answer", QJsonObject{{"state", 0}}}} << 300000
                                   << KSWebServiceUtilities::ERROR_MISSING_DATA;
        QTest::newRow("not JSON") << QJsonObject{{"mode", "nonjson"}} << 300000 << KSWebServiceUtilities::ERROR_JSON_FORMAT;
        QTest::newRow("HTTP 503") << QJsonObject{{"mode", "http"}, {"status", 503}} << 300000 << sGeneric;
        // The whole body read, then the connection closed unanswered: the
        // chunk is not sent again, and the user is told that the answer was
        // lost.
        QTest::newRow("connection dropped") << QJsonObject{{"mode", "drop"}} << 300000
                                            << VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost);
        // The whole body read, then the answer held back past the limit:
        // whether the service took the chunk is unknown, and the user is
        // told that it may have.
        QTest::newRow("stall, limit shortened") << QJsonObject{{"mode", "stall"}, {"seconds", 30}} << 1500
                                                << QString::fromUtf8("Une partie du document a été envoyée, mais le "
                                                                     "serveur n'a pas confirmé l'avoir reçue dans le "
                                                                     "temps alloué : il l'a peut-être reçue.\n"
                                                                     "Veuillez réessayer ou contacter votre support.");
        QTest::newRow("second chunk refused") << QJsonObject{{"mode", "status"}, {"status", 9}, {"chunk", 1}} << 300000
                                              << KSWebServiceUtilities::ERROR_WITH_CODE.arg(9);
    }

    void failures()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(int, inactivityMs);
        QFETCH(QString, error);
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(10000000));
        QVERIFY(pDevice);
        QVERIFY(m_oService.control("upload/fail", fault).value("ok").toBool());
        const int nPutsBefore = puts();
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice, inactivityMs);
        QCOMPARE(oRun.lErrors, QStringList{error});
        QCOMPARE(oRun.nDone, 0);
        const int nFailedChunk = fault.value("chunk").toInt(0);
        QCOMPARE(oRun.nNext, nFailedChunk);
        // Nothing follows the failed chunk: the uploader never retries.
        QCOMPARE(puts() - nPutsBefore, nFailedChunk + 1);
        QVERIFY(!uploadInfo(sName).value("complete").toBool());
        QVERIFY(oTimer.elapsed() < 20000);
    }

    // The chunks of one sending travel over one connection, though each is
    // driven from a pool thread of its own, with Nagle's algorithm off; the
    // next sending opens another.
    void chunksShareOneConnection()
    {
        QList<int> lFirstConnections;
        for (int nSending = 0; nSending < 2; ++nSending) {
            const QString sName = newContentName();
            auto pDevice = newDevice(randomBytes(10000000));
            QVERIFY(pDevice);
            for (;;) {
                QFuture<bool> oChunk = QtConcurrent::run([&] {
                    VornPrinterFileUploader oUploader;
                    bool bNext = false;
                    QObject::connect(&oUploader, &VornPrinterFileUploader::nextChunk, [&] { bNext = true; });
                    oUploader.upload(pDevice.get(), m_pController->account(), m_pController->document().sContentName,
                                     [this] { return m_pController->cancelled(); });
                    return bNext;
                });
                if (!oChunk.result())
                    break;
                pDevice->m_nChunkIndex += 1;
                pDevice->initializeChunk();
            }
            QVERIFY(uploadInfo(sName).value("complete").toBool());
            const QList<int> lConnections = chunkConnections(m_oService, sName);
            QCOMPARE(lConnections.size(), 3);
            QCOMPARE(lConnections.count(lConnections.first()), 3);
            // The connection sends each piece of a body at once, without
            // waiting for the acknowledgement of the one before.
            const QList<int> lClientPorts = chunkRequestValues(m_oService, sName, QStringLiteral("client_port"));
            QCOMPARE(lClientPorts.count(lClientPorts.first()), 3);
            QCOMPARE(noDelayOfConnectionFrom(lClientPorts.first()), 1);
            if (nSending == 0)
                lFirstConnections = lConnections;
            else
                QVERIFY(lConnections.first() != lFirstConnections.first());
        }
    }

    // A body goes to the socket a megabyte at a time, read on the thread the
    // socket lives on: three chunks take a few dozen reads, not one per 16 KiB
    // each handed from thread to thread.
    void bodyLeavesInLargePieces()
    {
        const QString sName = newContentName();
        const QString sPath = m_oFolder.filePath("pieces.vorn");
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(sPath, oContainer));
        CountingDevice oDevice(sPath);
        QVERIFY(oDevice.prepare(m_pController->account().oUserKey));
        oDevice.m_nReads = 0;

        const sUploadRun oRun = upload(oDevice);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QVERIFY2(oDevice.m_nReads < 60, qPrintable(QString::number(oDevice.m_nReads)));
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
    }

    // However the service frames its answers, the upload goes through, on as
    // many connections as the service leaves open.
    void answerFramings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("connections");
        QTest::newRow("chunked, with extensions and a trailer") << "chunked" << 1;
        QTest::newRow("Connection: close") << "close" << 3;
        QTest::newRow("closed without saying so") << "hangup" << 3;
        QTest::newRow("no length, ended by the close") << "until_close" << 3;
    }

    void answerFramings()
    {
        QFETCH(QString, kind);
        QFETCH(int, connections);
        const QString sName = newContentName();
        const QByteArray oContainer = randomBytes(10000000);
        auto pDevice = newDevice(oContainer);
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks("framing", sName, {{"kind", kind}}));

        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        const QList<int> lConnections = chunkConnections(m_oService, sName);
        QCOMPARE(lConnections.size(), 3);
        QCOMPARE(QSet<int>(lConnections.cbegin(), lConnections.cend()).size(), connections);
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
    }

    // Answers no sound service gives end the chunk at once with one error:
    // the user's text where the program chooses it (a close before the
    // answer's end, the size bound), any one error where the reading of HTTP
    // (libcurl's) decides which (-1).
    void brokenAnswers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<int>("code");
        auto fRaw = [](const QByteArray& a_oText) {
            return QJsonObject{{"kind", "raw"}, {"raw", QString::fromLatin1(a_oText)}};
        };
        QTest::newRow("not HTTP") << "framing" << fRaw("SSH-2.0-OpenSSH_9.2\r\n\r\n") << -1;
        QTest::newRow("status not a number") << "framing" << fRaw("HTTP/1.1 2OO OK\r\nContent-Length: 0\r\n\r\n")
                                             << -1;
        QTest::newRow("two lengths") << "framing"
                                     << fRaw("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Length: 13\r\n\r\n"
                                             "{\"status\":0}")
                                     << -1;
        QTest::newRow("chunk size not hexadecimal")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x0c\r\n{\"status\":0}\r\n0\r\n\r\n")
            << -1;
        QTest::newRow("body in a coding not read")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n{\"status\":0}") << -1;
        // A head the program cannot read is told as such, not as a closed
        // connection: past its bound (lines without end, or one long line
        // and the close), or one line longer than libcurl takes.
        const int nUnreadable = VornChunkRequest::kAnswerUnreadable;
        QTest::newRow("head past 64 KiB, then the close")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(70000, 'a') + "\r\n") << nUnreadable;
        QTest::newRow("header lines without end") << "framing" << QJsonObject{{"kind", "endless_headers"}}
                                                  << nUnreadable;
        QTest::newRow("one header line past 100 KiB")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(200000, 'a')) << nUnreadable;
        QTest::newRow("closed before its length")
            << "framing" << fRaw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"status\":0}") << 7;
        QTest::newRow("length past the bound")
            << "forge" << QJsonObject{{"size", 40 * 1024 * 1024}, {"declare", true}} << 22;
        QTest::newRow("no length, past the bound")
            << "forge" << QJsonObject{{"size", 40 * 1024 * 1024}, {"declare", false}} << 22;
    }

    void brokenAnswers()
    {
        QFETCH(QString, control);
        QFETCH(QJsonObject, rule);
        QFETCH(int, code);
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(10000000));
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks(control, sName, rule));
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice);
        if (code >= 0)
            QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(code)});
        else
            QCOMPARE(oRun.lErrors.size(), 1);
        QCOMPARE(oRun.nNext, 0);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(oTimer.elapsed() < 20000);
    }

    // Only a 2xx answer to the whole body accepts a chunk: an answer that
    // comes before the body was taken (then the close), or a redirection
    // that carries an accepting text, ends the chunk with one error, and
    // nothing follows.
    void answersThatDoNotAccept_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("early");
        QTest::newRow("403 before the body") << "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                             << true;
        QTest::newRow("{\"status\":0} before the body")
            << "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\n{\"status\":0}" << true;
        QTest::newRow("302 carrying {\"status\":0}")
            << "HTTP/1.1 302 Found\r\nLocation: /v1/elsewhere\r\nContent-Length: 12\r\n\r\n{\"status\":0}" << false;
    }

    void answersThatDoNotAccept()
    {
        QFETCH(QString, raw);
        QFETCH(bool, early);
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(10000000));
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks("framing", sName, {{"kind", "raw"}, {"raw", raw}, {"early", early}}));
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors.size(), 1);
        QCOMPARE(oRun.nNext, 0);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(oTimer.elapsed() < 20000);
        QVERIFY(!uploadInfo(sName).value("complete").toBool());
    }

    // Over HTTPS the chunks of one sending cost one TLS handshake.
    void chunksShareOneTlsSession()
    {
        TrustedTlsService oTls(m_oService.baseUrl());
        QVERIFY(oTls.start());
        vorntest::LocalService& oTlsService = oTls.m_oService;

        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        oController.document().sContentName = QStringLiteral("TLS-DOC_1");
        const QString sPath = m_oFolder.filePath("tls.vorn");
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(sPath, oContainer));
        VornIODevice oDevice(sPath);
        QVERIFY(oDevice.prepare(oController.account().oUserKey));

        const int nHandshakesBefore = oTlsService.control("connections").value("handshakes").toInt();
        const sUploadRun oRun = upload(oDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        // One for the chunks, one for the control request that counts them.
        QCOMPARE(oTlsService.control("connections").value("handshakes").toInt() - nHandshakesBefore, 2);
        const QList<int> lConnections = chunkConnections(oTlsService, "TLS-DOC_1");
        QCOMPARE(lConnections.size(), 3);
        QCOMPARE(lConnections.count(lConnections.first()), 3);
        const QJsonObject oInfo =
            oTlsService.control("upload/info", {{"content", "TLS-DOC_1"}}).value("upload").toObject();
        QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
    }

    // Over HTTPS too, a chunk that the service took whole on a kept
    // connection, which then closed unanswered, is not sent again (libcurl
    // writes TLS's close alert as it closes the connection, which a far end
    // that has gone never acknowledges: it is no part of the request), the
    // user reads that the answer was lost, and a sending again from the first
    // chunk puts the container together once.
    void answerLostOverHttps()
    {
        TrustedTlsService oTls(m_oService.baseUrl());
        QVERIFY(oTls.start());
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        oController.document().sContentName = QStringLiteral("TLS-LOST_1");
        const QString sPath = m_oFolder.filePath("tls-lost.vorn");
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(sPath, oContainer));
        QVERIFY(oTls.m_oService.control("upload/fail", {{"mode", "store_drop"}, {"chunk", 1}}).value("ok").toBool());

        VornIODevice oDevice(sPath);
        QVERIFY(oDevice.prepare(oController.account().oUserKey));
        const sUploadRun oRun = upload(oDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost)});
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(chunkConnections(oTls.m_oService, "TLS-LOST_1").size(), 2);
        auto fInfo = [&] {
            return oTls.m_oService.control("upload/info", {{"content", "TLS-LOST_1"}}).value("upload").toObject();
        };
        QCOMPARE(fInfo().value("next_chunk").toInt(), 2);

        VornIODevice oAgain(sPath);
        QVERIFY(oAgain.prepare(oController.account().oUserKey));
        const sUploadRun oRetry = upload(oAgain, oController);
        QCOMPARE(oRetry.lErrors, QStringList());
        QCOMPARE(oRetry.nDone, 1);
        QCOMPARE(chunkConnections(oTls.m_oService, "TLS-LOST_1").size(), 5);
        QCOMPARE(vorntest::readFile(fInfo().value("path").toString()), oContainer);
    }

    // A TLS failure is told once, with the TLS text, and sends nothing: a
    // service that speaks no TLS, a certificate the program does not trust,
    // a trusted certificate for another name.
    void tlsFailureReportedOnce_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("not TLS") << QString() << false;
        QTest::newRow("not trusted") << "server" << false;
        QTest::newRow("wrong name") << "other" << true;
    }

    void tlsFailureReportedOnce()
    {
        QFETCH(QString, certificate);
        QFETCH(bool, trusted);
        newContentName();
        auto pDevice = newDevice(randomBytes(1000));
        QVERIFY(pDevice);
        QTemporaryDir oCertificates;
        vorntest::LocalService oTlsService;
        QString sHttps = m_oService.baseUrl();
        sHttps.replace("http://", "https://");
        const QSslConfiguration oSaved = QSslConfiguration::defaultConfiguration();
        if (!certificate.isEmpty()) {
            QProcess oMaker;
            oMaker.start(VORN_PYTHON,
                         {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", oCertificates.path()});
            QVERIFY(oMaker.waitForFinished(60000));
            QCOMPARE(oMaker.exitCode(), 0);
            oTlsService.useTls(oCertificates.filePath(certificate + ".crt"), oCertificates.filePath(certificate + ".key"));
            QVERIFY(oTlsService.start({"--demo"}));
            sHttps = oTlsService.baseUrl();
            if (trusted) {
                QSslConfiguration oTrusting = oSaved;
                oTrusting.setCaCertificates(oSaved.caCertificates() << QSslCertificate(
                                                vorntest::readFile(oCertificates.filePath(certificate + ".crt"))));
                QSslConfiguration::setDefaultConfiguration(oTrusting);
            }
        }
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, sHttps);
        auto fRestore = qScopeGuard([&] {
            QSslConfiguration::setDefaultConfiguration(oSaved);
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        });
        const int nPutsBefore = puts();
        const sUploadRun oRun = driveUpload(*pDevice, *m_pController, KSWebServiceUtilities::kInactivityTimeoutMs);
        QCOMPARE(oRun.lErrors, QStringList{KSWebServiceUtilities::errorMessage(11)});
        QCOMPARE(puts(), nPutsBefore);
        // No handshake but that of the control request that counts them (a
        // control request refuses the wrong name too, and counts nothing).
        if (certificate == "server")
            QCOMPARE(oTlsService.control("connections").value("handshakes").toInt(), 1);
    }

    void badContentNameSendsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("path") << "../x";
        QTest::newRow("space") << "a b";
        QTest::newRow("query") << "a?b=1";
        QTest::newRow("accent") << QString::fromUtf8("é");
    }

    void badContentNameSendsNothing()
    {
        QFETCH(QString, name);
        auto pDevice = newDevice(randomBytes(1000));
        QVERIFY(pDevice);
        m_pController->document().sContentName = name;
        const int nPutsBefore = puts();
        const sUploadRun oRun = upload(*pDevice);
        QCOMPARE(oRun.lErrors, QStringList{KSWebServiceUtilities::errorMessage(22)});
        QCOMPARE(puts(), nPutsBefore);
    }

    // Quitting cancels a chunk that the service holds without answer, with the
    // whole inactivity limit still ahead: the close returns at once.
    void quitDuringStalledChunk()
    {
        const QString sPath = "/v1/printer/uploadvornchunked/" + newContentName();
        auto pDevice = newDevice(randomBytes(5000000));
        QVERIFY(pDevice);
        QVERIFY(m_oService.control("upload/fail", {{"mode", "stall"}, {"chunk", 1}, {"seconds", 120}})
                    .value("ok")
                    .toBool());
        VornChunkedIODevice* pRaw = pDevice.get();
        QFuture<sUploadRun> oUpload = QtConcurrent::run([this, pRaw] {
            return driveUpload(*pRaw, *m_pController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        VornTasks::add(QFuture<void>(oUpload));
        const auto oWait = vorntest::waitForTasksOnExit(*m_pController, oUpload);
        QTRY_VERIFY_WITH_TIMEOUT(stalled(sPath), 20000);
        QElapsedTimer oTimer;
        oTimer.start();
        m_pController->closeVornPrinter(true);
        QVERIFY(oTimer.elapsed() < 10000);
        QVERIFY(oUpload.isFinished());
        const sUploadRun oRun = oUpload.result();
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(oRun.lErrors.size(), 1);
        QCOMPARE(oRun.nDone, 0);
        vorntest::ControllerProbe::cancel(*m_pController) = false;
    }
};

QTEST_MAIN(TestFileUploader)
#include "tst_fileuploader.moc"
