// Sign-in and sendings through the company's proxy: every password scheme,
// to an HTTP and an HTTPS service, a proxy that closes kept connections, one
// that asks for its password again, one that refuses "Expect"; with the proxy
// gone, the sending says to check the proxy.
#include "webservice/fileuploadertest.h"

class TestUploadProxy : public FileUploaderTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(false); }

    void cleanup() { cleanupFixture(); }

    // Sign-in and a whole sending through the company's proxy, whatever
    // password scheme it takes: Digest (the tests' proxy, which offers no
    // other), Basic (tinyproxy) or none; to an HTTP service (the requests
    // through the proxy, the first chunk learning its scheme before it sends
    // its body) and to an HTTPS one (through a CONNECT tunnel, the password
    // given on the CONNECT). Every chunk is sent once; with the proxy gone,
    // the next sending fails telling to check the proxy: it never went
    // around it.
    void sendingThroughAProxy_data()
    {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("tls");
        QTest::newRow("Digest, HTTP") << "vornproxy" << "digest" << false;
        QTest::newRow("Digest, HTTPS") << "vornproxy" << "digest" << true;
        QTest::newRow("Basic (tinyproxy), HTTP") << "tinyproxy" << "basic" << false;
        QTest::newRow("Basic (tinyproxy), HTTPS") << "tinyproxy" << "basic" << true;
        QTest::newRow("no password (tinyproxy), HTTP") << "tinyproxy" << "none" << false;
    }

    void sendingThroughAProxy()
    {
        QFETCH(QString, proxy);
        QFETCH(QString, scheme);
        QFETCH(bool, tls);
        using Config = VornPrinterConfiguration;
        QTemporaryDir oWork;
        vorntest::LocalService oTlsService;
        const QSslConfiguration oSaved = QSslConfiguration::defaultConfiguration();
        QProcess oProxy;
        auto fRestore = qScopeGuard([&] {
            stopProcess(oProxy);
            QSslConfiguration::setDefaultConfiguration(oSaved);
            Config::setValue(Config::KEY_BASE_URL, m_oService.baseUrl());
        });
        vorntest::LocalService* pService = &m_oService;
        if (tls) {
            QProcess oMaker;
            oMaker.start(VORN_PYTHON, {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", oWork.path()});
            QVERIFY(oMaker.waitForFinished(60000));
            QCOMPARE(oMaker.exitCode(), 0);
            oTlsService.useTls(oWork.filePath("server.crt"), oWork.filePath("server.key"));
            QVERIFY(oTlsService.start({"--demo"}));
            QSslConfiguration oTrusting = oSaved;
            oTrusting.setCaCertificates(oSaved.caCertificates()
                                        << QSslCertificate(vorntest::readFile(oWork.filePath("server.crt"))));
            QSslConfiguration::setDefaultConfiguration(oTrusting);
            pService = &oTlsService;
        }
        const QString sLog = oWork.filePath("proxy.log");
        const int nPort = proxy == "vornproxy" ? startTestProxy(oProxy, scheme, sLog) : startTinyproxy(oProxy, oWork, scheme);
        QVERIFY(nPort > 0);
        Config::setValue(Config::KEY_BASE_URL, pService->baseUrl());
        const auto oProxySettings = throughProxy(nPort, scheme != "none");

        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        oController.document().sContentName = QStringLiteral("PROXIED-%1_x").arg(++m_nContent);
        const QString sName = oController.document().sContentName;
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(m_oFolder.filePath(sName + ".vorn"), oContainer));
        {
            VornIODevice oDevice(m_oFolder.filePath(sName + ".vorn"));
            QVERIFY(oDevice.prepare(oController.account().oUserKey));
            const sUploadRun oRun = upload(oDevice, oController);
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
        }
        QCOMPARE(chunkConnections(*pService, sName).size(), 3);
        const QJsonObject oInfo = pService->control("upload/info", {{"content", sName}}).value("upload").toObject();
        QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);

        if (proxy == "vornproxy") {
            // The proxy asked for its password and took only the right one;
            // it carried the sign-in and every chunk.
            const QList<QJsonObject> lEntries = proxyLog(sLog);
            QVERIFY(!lEntries.isEmpty());
            QCOMPARE(lEntries.first().value("status").toInt(), 407);
            int nForwarded = 0;
            int nAuthorised = 0;
            for (const QJsonObject& oEntry : lEntries) {
                QVERIFY(oEntry.value("auth").toString() != "wrong");
                nAuthorised += oEntry.value("auth").toString() == "ok";
                if (!oEntry.value("target").toString().contains("/uploadvornchunked/" + sName))
                    continue;
                QCOMPARE(oEntry.value("status").toInt(), oEntry.contains("body") ? 200 : 407);
                // A refused chunk had sent none of its body: it waited for
                // the refusal.
                QCOMPARE(oEntry.value("drained").toInt(), 0);
                nForwarded += oEntry.contains("body");
            }
            QVERIFY(nAuthorised > 0);
            // Over HTTPS the chunks went inside the tunnel.
            QCOMPARE(nForwarded, tls ? 0 : 3);
        }

        stopProcess(oProxy);
        oController.document().sContentName = QStringLiteral("PROXIED-%1_x").arg(++m_nContent);
        VornIODevice oAgain(m_oFolder.filePath(sName + ".vorn"));
        QVERIFY(oAgain.prepare(oController.account().oUserKey));
        const sUploadRun oRun = upload(oAgain, oController);
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(15)});
        QCOMPARE(chunkConnections(*pService, oController.document().sContentName).size(), 0);
    }

    // A proxy that answers as if it kept the connection, then closes it a
    // moment later without reading what came on it (as tinyproxy does), its
    // receive buffer small enough that it never takes a whole chunk so: each
    // chunk sent on such a connection goes again on a fresh one, the sending
    // goes through, and the service takes each chunk once.
    void sendingThroughAProxyClosingKeptConnections_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("no password") << "none";
        QTest::newRow("Digest") << "digest";
    }

    void sendingThroughAProxyClosingKeptConnections()
    {
        QFETCH(QString, scheme);
        QTemporaryDir oWork;
        QProcess oProxy;
        auto fStopProxy = qScopeGuard([&] { stopProcess(oProxy); });
        const QString sLog = oWork.filePath("proxy.log");
        // Long enough for the next chunk to leave before the close, even on
        // a busy machine.
        const int nPort =
            startTestProxy(oProxy, scheme, sLog, {"--close-after", "1000", "--receive-buffer", "65536"});
        QVERIFY(nPort > 0);
        const auto oProxySettings = throughProxy(nPort, scheme != "none");
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        const QString sName = newContentName(&oController, "CLOSING");
        const QByteArray oContainer = randomBytes(10000000);
        const auto pDevice = newDevice(oContainer, &oController);
        QVERIFY(pDevice);

        const sUploadRun oRun = upload(*pDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
        QCOMPARE(chunkConnections(m_oService, sName).size(), 3);
        int nLost = 0;
        for (const QJsonObject& oEntry : proxyLog(sLog))
            nLost += oEntry.value("closed").toBool() && oEntry.value("unread").toInt() > 0;
        QVERIFY2(nLost > 0, "no chunk met a closing connection");
    }

    // A proxy that asks for its password again. A farm of proxies that share
    // no nonces takes each nonce for one request and refuses the next with a
    // fresh one, saying that the old one is stale or not: the sending goes
    // through, each chunk's body sent again once (stale), or at most
    // kMaxProxyRefusals times (libcurl sometimes takes a new nonce without
    // "stale" only at the second refusal). One that refuses every chunk
    // after the first, for ever: the second chunk's body goes again at most
    // kMaxProxyRefusals times, and the sending ends with the proxy text.
    void proxyThatChallengesAgain_data()
    {
        QTest::addColumn<QStringList>("mode");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("bodiesAgain"); // the most bodies of one chunk the proxy refused
        const int nMost = VornChunkRequest::kMaxProxyRefusals;
        QTest::newRow("nonce taken once, stale") << QStringList{"--nonce-uses", "1", "--stale"} << true << 1;
        QTest::newRow("nonce taken once, new one without stale") << QStringList{"--nonce-uses", "1"} << true << nMost;
        QTest::newRow("every later chunk refused, stale")
            << QStringList{"--rechallenge-puts", "--stale"} << false << nMost + 1;
        QTest::newRow("every later chunk refused, new nonce without stale")
            << QStringList{"--rechallenge-puts"} << false << nMost + 1;
    }

    void proxyThatChallengesAgain()
    {
        QFETCH(QStringList, mode);
        QFETCH(bool, passes);
        QFETCH(int, bodiesAgain);
        QTemporaryDir oWork;
        QProcess oProxy;
        auto fStopProxy = qScopeGuard([&] { stopProcess(oProxy); });
        const QString sLog = oWork.filePath("proxy.log");
        const int nPort = startTestProxy(oProxy, "digest", sLog, mode);
        QVERIFY(nPort > 0);
        const auto oProxySettings = throughProxy(nPort);
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        const QString sName = newContentName(&oController, "AGAIN");
        const QByteArray oContainer = randomBytes(10000000);
        const auto pDevice = newDevice(oContainer, &oController);
        QVERIFY(pDevice);
        VornIODevice& oDevice = *pDevice;

        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice, &oController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fStop = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        QTRY_VERIFY_WITH_TIMEOUT(oUpload.isFinished(), 60000);
        const sUploadRun oRun = oUpload.result();

        // The proxy's refusals of the chunks, grouped by the chunk they
        // refused (each group ends with the chunk going through).
        QList<QList<QJsonObject>> lRefusals{{}};
        for (const QJsonObject& oEntry : proxyLog(sLog)) {
            if (!oEntry.value("target").toString().contains("/uploadvornchunked/" + sName))
                continue;
            QVERIFY(oEntry.value("auth").toString() != "wrong");
            if (oEntry.value("status").toInt() == 407)
                lRefusals.last() << oEntry;
            else
                lRefusals << QList<QJsonObject>();
        }
        const int nMost = VornChunkRequest::kMaxProxyRefusals;
        if (passes) {
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
            const QJsonObject oInfo = uploadInfo(sName);
            QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
            QCOMPARE(lRefusals.size(), 4);
            for (const QList<QJsonObject>& lChunk : qAsConst(lRefusals)) {
                QVERIFY(lChunk.size() <= nMost);
                QVERIFY(std::count_if(lChunk.cbegin(), lChunk.cend(),
                                      [](const QJsonObject& o) { return o.value("drained").toInt() > 0; })
                        <= bodiesAgain);
            }
            return;
        }
        // The text that names the proxy's settings, as every other exchange
        // the proxy refuses gives it.
        QCOMPARE(oRun.lErrors, QStringList{KSWebServiceUtilities::errorMessage(15)});
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(oRun.nDone, 0);
        // The second chunk: its first sending and at most nMost more.
        QCOMPARE(lRefusals.size(), 2);
        QVERIFY2(lRefusals.last().size() >= 1 && lRefusals.last().size() <= bodiesAgain,
                 qPrintable(QString::number(lRefusals.last().size())));
    }

    // An HTTP/1.0-style proxy that refuses "Expect" (417) and asks for
    // Basic: the first chunk, which would wait for the proxy's word before
    // its body while the proxy's scheme is unknown, goes again without the
    // header, and the sending goes through.
    void proxyRefusingExpect()
    {
        QTemporaryDir oWork;
        QProcess oProxy;
        auto fStopProxy = qScopeGuard([&] { stopProcess(oProxy); });
        const QString sLog = oWork.filePath("proxy.log");
        const int nPort = startTestProxy(oProxy, "basic", sLog, {"--refuse-expect"});
        QVERIFY(nPort > 0);
        const auto oProxySettings = throughProxy(nPort);
        TestController oController;
        signIn(oController);
        if (QTest::currentTestFailed())
            return;
        const QString sName = newContentName(&oController, "EXPECT");
        const QByteArray oContainer = randomBytes(10000000);
        const auto pDevice = newDevice(oContainer, &oController);
        QVERIFY(pDevice);
        VornIODevice& oDevice = *pDevice;

        const sUploadRun oRun = upload(oDevice, oController);
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QCOMPARE(vorntest::readFile(uploadInfo(sName).value("path").toString()), oContainer);
        int nRefused = 0;
        int nForwarded = 0;
        for (const QJsonObject& oEntry : proxyLog(sLog)) {
            if (!oEntry.value("target").toString().contains("/uploadvornchunked/" + sName))
                continue;
            nRefused += oEntry.value("status").toInt() == 417;
            nForwarded += oEntry.contains("body");
        }
        QCOMPARE(nRefused, 1);
        QCOMPARE(nForwarded, 3);
    }
};

QTEST_MAIN(TestUploadProxy)
#include "tst_uploadproxy.moc"
