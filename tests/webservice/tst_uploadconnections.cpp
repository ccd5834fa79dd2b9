// The chunk uploader on connections that close, stall or crawl, against a
// local service whose receive buffer is small (what it does not read stays
// with the program): one more try on a fresh connection when a kept one turns
// out closed, an acceptance before the body is none, the inactivity and
// exchange limits, the share told as the service reads it, no processor time
// spent waiting, and no connection held by a program started meanwhile.
#include "webservice/fileuploadertest.h"

class TestUploadConnections : public FileUploaderTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(true); }

    void cleanup() { cleanupFixture(); }

    // A kept connection that closes under the second chunk before any byte
    // of answer, on a service whose receive buffer is small (so that what it
    // does not read stays with the program, whatever the system's buffers):
    // when the service had not taken the whole request (none of its body
    // had left: the service resets the connection as it reads the head, the
    // body held back until then; or some of it: reset under it), the chunk
    // goes again, once, on a fresh connection, and the upload goes on;
    // closed there too, the chunk fails with the text of what happened. A
    // service that had read the whole request, then closed unanswered,
    // whether it kept the chunk or not, may hold it: the chunk does not go
    // again (the service would refuse it as out of turn), the user reads
    // that the answer was lost, and a sending again from the first chunk
    // (what "Réessayer" does) puts the whole container together once.
    void keptConnectionClosed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("drops");
        QTest::addColumn<int>("puts");
        QTest::addColumn<QString>("error"); // the user's text; empty: the upload goes through
        QTest::addColumn<int>("taken");     // chunks the service took
        const QString sClosed = VornPrinterFileUploader::errorText(7);
        const QString sLost = VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost);
        QTest::newRow("reset before the body, once") << "before" << 1 << 4 << QString() << 3;
        QTest::newRow("reset before the body, on the fresh connection too") << "before" << 2 << 3 << sClosed << 1;
        QTest::newRow("reset under the body, once") << "under" << 1 << 4 << QString() << 3;
        QTest::newRow("reset under the body, on the fresh connection too") << "under" << 2 << 3 << sClosed << 1;
        QTest::newRow("closed after reading the body, unanswered") << "read" << 1 << 2 << sLost << 1;
        QTest::newRow("closed after taking the chunk, unanswered") << "taken" << 1 << 2 << sLost << 2;
    }

    void keptConnectionClosed()
    {
        QFETCH(QString, how);
        QFETCH(int, drops);
        QFETCH(int, puts);
        QFETCH(QString, error);
        QFETCH(int, taken);
        vorntest::LocalService& oService = m_oSmallBuffers;
        TestController& oController = *m_pSmallBuffersController;
        oController.document().sContentName = QStringLiteral("KEPT-%1_x").arg(++m_nContent);
        const QString sName = oController.document().sContentName;
        const QString sPath = "/v1/printer/uploadvornchunked/" + sName;
        const QByteArray oContainer = randomBytes(10000000);
        QVERIFY(vorntest::writeFile(m_oFolder.filePath(sName + ".vorn"), oContainer));
        HeldDevice oDevice(m_oFolder.filePath(sName + ".vorn"));
        QVERIFY(oDevice.prepare(oController.account().oUserKey));
        if (how != "before")
            oDevice.m_oGo.release(100);
        if (how == "before" || how == "under") {
            QJsonObject oRule{{"path", sPath}, {"kind", how == "before" ? "abort" : "reset"}, {"skip", 1}, {"times", drops}};
            QVERIFY(oService.control("framing", oRule).value("ok").toBool());
        } else {
            QVERIFY(oService
                        .control("upload/fail",
                                 {{"mode", how == "read" ? "drop" : "store_drop"}, {"chunk", 1}, {"times", drops}})
                        .value("ok")
                        .toBool());
        }
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, oService.baseUrl());

        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice, &oController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fFinish = qScopeGuard([&] {
            oDevice.m_oGo.release(100);
            oUpload.waitForFinished();
        });
        // Each reset sending's body goes once the service has reset its
        // connection; the later ones go freely. A busy machine may let the
        // reset reach the program before it reads any of the body: that
        // sending holds nothing back, and the last one ends the upload.
        for (int i = 1; how == "before" && i <= drops; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(oDevice.m_nHeld >= i || oUpload.isFinished(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(framedRequests(oService, sPath, "abort") >= i, 30000);
            oDevice.m_oGo.release();
        }
        oDevice.m_oGo.release(100);
        const sUploadRun oRun = oUpload.result();

        const QList<int> lConnections = chunkConnections(oService, sName);
        QCOMPARE(lConnections.size(), puts);
        const QJsonObject oInfo = oService.control("upload/info", {{"content", sName}}).value("upload").toObject();
        if (error.isEmpty()) {
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
            QCOMPARE(lConnections[1], lConnections[0]);
            QVERIFY(lConnections[2] != lConnections[1]);
            QCOMPARE(lConnections[3], lConnections[2]);
            QCOMPARE(oRun.lProgress.last(), 1.0f);
            QCOMPARE(vorntest::readFile(oInfo.value("path").toString()), oContainer);
            return;
        }
        QCOMPARE(oRun.lErrors, QStringList{error});
        QCOMPARE(oRun.nNext, 1);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(!oInfo.value("complete").toBool());
        QCOMPARE(oInfo.value("next_chunk").toInt(), taken);
        if (error != VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLost)) {
            QVERIFY(lConnections[2] != lConnections[1]);
            return;
        }
        HeldDevice oAgain(m_oFolder.filePath(sName + ".vorn"));
        QVERIFY(oAgain.prepare(oController.account().oUserKey));
        oAgain.m_oGo.release(100);
        const sUploadRun oRetry = upload(oAgain, oController);
        QCOMPARE(oRetry.lErrors, QStringList());
        QCOMPARE(oRetry.nDone, 1);
        QCOMPARE(chunkConnections(oService, sName).size(), puts + 3);
        const QJsonObject oAfter = oService.control("upload/info", {{"content", sName}}).value("upload").toObject();
        QVERIFY(oAfter.value("complete").toBool());
        QCOMPARE(vorntest::readFile(oAfter.value("path").toString()), oContainer);
    }

    // An acceptance that comes before the body has left is none, whether
    // the body is read afterwards or never: the chunk ends at once, with one
    // error, and nothing follows. The service's receive buffer is small, so
    // that its answer comes while most of the body is still with the
    // program, whatever the system's buffers.
    void earlyAcceptanceAcceptsNothing_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("the body read afterwards") << "read";
        QTest::newRow("the body never read") << "hold";
    }

    void earlyAcceptanceAcceptsNothing()
    {
        QFETCH(QString, after);
        auto pDevice = smallBuffersSending("EARLY", 10000000,
                                           {{"kind", "raw"},
                                            {"raw", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n{\"status\":0}"},
                                            {"early", true},
                                            {"after", after},
                                            {"seconds", 60}});
        QVERIFY(pDevice);
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice, *m_pSmallBuffersController, 30000);
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(20)});
        QCOMPARE(oRun.nNext, 0);
        QCOMPARE(oRun.nDone, 0);
        QVERIFY2(oTimer.elapsed() < 20000, qPrintable(QString::number(oTimer.elapsed())));
        QCOMPARE(chunkConnections(m_oSmallBuffers, m_pSmallBuffersController->document().sContentName).size(), 1);
    }

    // The body's minimum rate is there for a front that stalls or dribbles,
    // not for a slow link: a body that the service reads at a steady 8 KB/s
    // (a 64 kbit/s link) goes through, whatever the system's buffers
    // swallowed at once; one read at 2 KB/s ends within a few windows
    // (shortened here to 4 s), telling that the connection is too slow.
    void slowBody_data()
    {
        QTest::addColumn<int>("bytesPerQuarter");
        QTest::addColumn<int>("error"); // the code of the user's text; 0: the chunk goes through
        QTest::newRow("steady 8 KB/s") << 2000 << 0;
        QTest::newRow("2 KB/s") << 500 << int(VornChunkRequest::kTooSlow);
    }

    void slowBody()
    {
        QFETCH(int, bytesPerQuarter);
        QFETCH(int, error);
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "4000");
        auto fRestore = qScopeGuard([] { qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS"); });
        const QByteArray oContainer = randomBytes(100000);
        auto pDevice = smallBuffersSending(
            "SLOW", oContainer.size(),
            {{"kind", "slow_read"}, {"bytes", bytesPerQuarter}, {"interval", 0.25}, {"times", 1}});
        QVERIFY(pDevice);
        QElapsedTimer oTimer;
        oTimer.start();

        const sUploadRun oRun = upload(*pDevice, *m_pSmallBuffersController);
        const qint64 nElapsed = oTimer.elapsed();
        const QString sName = m_pSmallBuffersController->document().sContentName;
        const QJsonObject oInfo = m_oSmallBuffers.control("upload/info", {{"content", sName}}).value("upload").toObject();
        if (error == 0) {
            QCOMPARE(oRun.lErrors, QStringList());
            QCOMPARE(oRun.nDone, 1);
            QVERIFY(oInfo.value("complete").toBool());
            return;
        }
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(error)});
        QVERIFY(VornPrinterFileUploader::errorText(error) != VornPrinterFileUploader::errorText(5));
        QCOMPARE(oRun.nDone, 0);
        QVERIFY(!oInfo.value("complete").toBool());
        QVERIFY2(nElapsed >= 4000 && nElapsed < 30000, qPrintable(QString::number(nElapsed)));
    }

    // The share told is what the service has, not what the system's buffers
    // swallowed: through a service that reads the body slowly, it never runs
    // ahead of what the service has read by more than the few kilobytes the
    // buffers in between hold (the service's receive buffer, its reader's),
    // and it moves while the body goes.
    void progressTellsWhatArrived()
    {
        auto pDevice = smallBuffersSending("ARRIVED", 1500000,
                                           {{"kind", "slow_read"}, {"bytes", 16000}, {"interval", 0.05}, {"times", 1}});
        QVERIFY(pDevice);
        const QString sPath = "/v1/printer/uploadvornchunked/" + m_pSmallBuffersController->document().sContentName;
        const qint64 nTotal = pDevice->m_nTotal;
        std::atomic<qint64> nTold{0};
        QFuture<sUploadRun> oUpload =
            QtConcurrent::run([&oDevice = *pDevice, &oController = *m_pSmallBuffersController, &nTold, nTotal] {
                return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs,
                                   [&nTold, nTotal](float a_fShare) { nTold = qint64(double(a_fShare) * nTotal); });
            });
        auto fStop = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        // Told first, then what the service read by then or later.
        const qint64 nMargin = 64 * 1024;
        qint64 nWorst = -nTotal;
        int nMidway = 0;
        const auto fLook = [&] {
            const bool bEnded = oUpload.isFinished();
            const qint64 nToldNow = nTold;
            qint64 nReceived = 0;
            for (const QJsonValue& oEntry : m_oSmallBuffers.control("log").value("requests").toArray())
                if (oEntry.toObject().value("path").toString() == sPath)
                    nReceived = std::max<qint64>(nReceived, oEntry.toObject().value("body_received").toDouble());
            nWorst = std::max(nWorst, nToldNow - nReceived);
            nMidway += nToldNow > 0 && nToldNow < nTotal / 2;
            return bEnded;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fLook(), 120000);
        fStop.dismiss();
        const sUploadRun oRun = oUpload.result();
        QCOMPARE(oRun.lErrors, QStringList());
        QCOMPARE(oRun.nDone, 1);
        QVERIFY2(nWorst <= nMargin, qPrintable(QString("told %1 bytes more than the service had").arg(nWorst)));
        QVERIFY(nMidway > 0);
        QCOMPARE(oRun.lProgress.last(), 1.0f);
    }

    // A service that answers a byte every 100 ms keeps restarting the
    // inactivity limit: once the body is sent, the exchange limit (shortened
    // here) ends the chunk; its whole body was taken, so the user is told
    // that the service may hold it.
    void drippedAnswerEndsWithinTheLimit()
    {
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "1500");
        auto fRestore = qScopeGuard([] { qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS"); });
        const QString sName = newContentName();
        auto pDevice = newDevice(randomBytes(5000));
        QVERIFY(pDevice);
        QVERIFY(ruleForChunks("framing", sName, {{"kind", "drip"}, {"interval", 0.1}, {"bytes", 600}}));
        QElapsedTimer oTimer;
        oTimer.start();
        const sUploadRun oRun = upload(*pDevice);
        const qint64 nElapsed = oTimer.elapsed();
        QCOMPARE(oRun.lErrors, QStringList{VornPrinterFileUploader::errorText(VornChunkRequest::kAnswerLate)});
        QCOMPARE(oRun.nDone, 0);
        QVERIFY2(nElapsed >= 1400 && nElapsed < 10000, qPrintable(QString::number(nElapsed)));
    }

    // A chunk whose body hardly moves (the front reads 200 bytes every
    // 100 ms) costs the program no processor time while it waits: the
    // connection's thread sleeps until the connection moves or a limit falls
    // due, rather than waking now and then to look.
    void slowBodyCostsNoProcessorTime()
    {
        auto pDevice = smallBuffersSending("IDLE", 5000000, {{"kind", "slow_read"}, {"bytes", 200}, {"interval", 0.1}});
        QVERIFY(pDevice);
        const QString sPath = "/v1/printer/uploadvornchunked/" + m_pSmallBuffersController->document().sContentName;
        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice = *pDevice, &oController = *m_pSmallBuffersController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fRestore = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        QTRY_VERIFY_WITH_TIMEOUT(framedRequests(m_oSmallBuffers, sPath, "slow_read", false) == 1, 30000);
        // What the buffers take has gone; the body now leaves as it is read.
        QTest::qWait(1000);
        const qint64 nBefore = sleepsOf("upload connection");
        QVERIFY(nBefore >= 0);
        QTest::qWait(3000);
        const qint64 nWakes = sleepsOf("upload connection") - nBefore;
        QVERIFY(!oUpload.isFinished());
        QVERIFY2(nWakes < 10, qPrintable(QString("woke %1 times in 3 s").arg(nWakes)));
    }

    // A program started during a sending (a browser for a help link, the
    // mail client) holds none of the program's connections.
    void childHoldsNoConnection()
    {
        auto pDevice = smallBuffersSending("CHILD", 5000000, {{"kind", "slow_read"}, {"bytes", 200}, {"interval", 0.1}});
        QVERIFY(pDevice);
        const QString sName = m_pSmallBuffersController->document().sContentName;
        const QString sPath = "/v1/printer/uploadvornchunked/" + sName;
        QFuture<sUploadRun> oUpload = QtConcurrent::run([&oDevice = *pDevice, &oController = *m_pSmallBuffersController] {
            return driveUpload(oDevice, oController, KSWebServiceUtilities::kInactivityTimeoutMs);
        });
        auto fRestore = qScopeGuard([&] {
            KSRunningRequests::stopAll();
            oUpload.waitForFinished();
            KSRunningRequests::reopen();
        });
        QTRY_VERIFY_WITH_TIMEOUT(framedRequests(m_oSmallBuffers, sPath, "slow_read", false) == 1, 30000);
        // The chunk's connection is open in this process.
        const QList<int> lPorts = chunkRequestValues(m_oSmallBuffers, sName, QStringLiteral("client_port"));
        QCOMPARE(lPorts.size(), 1);
        QVERIFY(noDelayOfConnectionFrom(lPorts.first()) >= 0);
        QVERIFY(!tcpSocketsOf(QCoreApplication::applicationPid()).isEmpty());

        QProcess oChild;
        oChild.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(oChild.waitForStarted(30000));
        auto fStopChild = qScopeGuard([&] { stopProcess(oChild); });
        QVERIFY(QDir(QStringLiteral("/proc/%1/fd").arg(oChild.processId())).exists());
        const QSet<QString> lHeld = tcpSocketsOf(oChild.processId());
        QVERIFY(!oUpload.isFinished());
        QVERIFY2(lHeld.isEmpty(), qPrintable(QStringList(lHeld.cbegin(), lHeld.cend()).join(' ')));
    }
};

QTEST_MAIN(TestUploadConnections)
#include "tst_uploadconnections.moc"
