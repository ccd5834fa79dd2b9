// Two runs of the same files at once: a second window opened while the
// first declares, uploads or closes, before or after the first's sending
// (the first often in a process of its own, as another window of the
// program is). Each says what the other is doing, and neither takes over
// or removes the other's record.
#include "transfer/transfersendingtest.h"

class TestTransferWindows : public TransferSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    // Two runs of the same files. The first, a process of its own, has sent
    // its declaration, whose answer the front holds: its outcome is not
    // known yet, and the record of it is that run's. The second, started
    // meanwhile, finds the record held: it says that these files are being
    // sent from another window and offers to quit (Return) or to send them
    // anyway; it neither asks the service about the record nor touches it.
    // The user quits, or sends them anyway: the second run's declaration
    // goes with a record of its own, which goes once its outcome is known,
    // and the first's is left as it was. Once the first run ends (a logout)
    // its record is still there, and the next TRANSFER asks the service
    // about it. So too where the home lies on NFS, on which an exclusive
    // flock fails on a descriptor open for reading.
    void secondRunWhileTheFirstDeclares_data()
    {
        QTest::addColumn<vorntest::LockMode>("locks");
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("local file system, quit") << vorntest::LockMode::Local << false;
        QTest::newRow("home on NFS, quit") << vorntest::LockMode::Nfs << false;
        QTest::newRow("local file system, sent anyway") << vorntest::LockMode::Local << true;
        QTest::newRow("home on NFS, sent anyway") << vorntest::LockMode::Nfs << true;
    }

    void secondRunWhileTheFirstDeclares()
    {
        QFETCH(vorntest::LockMode, locks);
        QFETCH(bool, sendAnyway);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        QCOMPARE(recordsOf(sIdentity), QStringList());
        const auto oGone = qScopeGuard([&] {
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        ChildRun oFirst;
        QString sRecord;
        sendFromAChild(oFirst, oFront, sIdentity, sRecord,
                       QStringList{QString::fromLatin1(vorntest::lockModeEnvironment(locks))});
        if (QTest::currentTestFailed())
            return;
        const QByteArray oRecord = vorntest::readFile(sRecord);
        const QString sContentName = QString::fromLatin1(oRecord.split('\n').value(0));
        QVERIFY(!sContentName.isEmpty());
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        VornTransferController oSecond(m_lPaths);
        QString sAnswers;
        bool bEnded = false;
        const QString sRead = settleAtTheStart(oSecond, sendAnyway ? "noBtn" : "yesBtn", !sendAnyway, bEnded, &sAnswers);
        QVERIFY(bEnded);
        QCOMPARE(sRead, VornTransferController::sentElsewhereText());
        QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Envoyer quand même, Return: Quitter"));
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), 0);
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        if (sendAnyway) {
            QCOMPARE(sendAsTheWizard(oSecond), QStringList());
            QCOMPARE(declared(oSecond.document().sContentName).value("declarations").toArray().size(), 1);
            // Its own record went; the first's was neither written over nor
            // removed.
            QCOMPARE(recordsOf(sIdentity), QStringList{sRecord});
            QCOMPARE(vorntest::readFile(sRecord), oRecord);
        }

        QCOMPARE(::kill(pid_t(oFirst.process.processId()), SIGTERM), 0);
        QVERIFY(oFirst.process.waitForFinished(30000));
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + (sendAnyway ? 1 : 0));
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);

        // The next TRANSFER asks the service about the first's, which holds
        // it: said, and the record goes.
        VornTransferController oNext(m_lPaths);
        const QString sNext = settleAtTheStart(oNext, "noBtn", true, bEnded);
        QVERIFY(bEnded);
        QCOMPARE(sNext, VornTransferController::alreadyReceivedText());
        QCOMPARE(recordsOf(sIdentity), QStringList());
    }

    // Two windows of the same files, both opened before either sent: the
    // second found no record at its start. The first, a process of its own,
    // sends; its declaration's answer waits in the front. ENVOYER in the
    // second looks for the files' records again, finds the first's held and
    // asks: "Annuler" (Return) brings the recipients screen back with the
    // recipients chosen, and nothing leaves; "Envoyer quand même" sends them
    // with a record of the second's own, the first's left as it is.
    void secondWindowOpenedBeforeTheFirstSent_data()
    {
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("cancelled") << false;
        QTest::newRow("sent anyway") << true;
    }

    void secondWindowOpenedBeforeTheFirstSent()
    {
        QFETCH(bool, sendAnyway);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        const auto oGone = qScopeGuard([&] {
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        VornTransferController oSecond(m_lPaths);
        bool bEnded = false;
        QCOMPARE(settleAtTheStart(oSecond, "yesBtn", false, bEnded), QString());
        QVERIFY(bEnded);

        ChildRun oFirst;
        QString sRecord;
        sendFromAChild(oFirst, oFront, sIdentity, sRecord);
        if (QTest::currentTestFailed())
            return;
        const QByteArray oRecord = vorntest::readFile(sRecord);
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        // The file step's choice, then ENVOYER on the recipients screen.
        QSignalSpy oDone(&oSecond, &VornTransferController::vornTransferDone);
        QWidget* pRecipients = nullptr;
        QString sRead;
        QString sAnswers;
        // A reader's record only where nothing is sent: it slows a sending.
        std::optional<vorntest::AccessibleEvents> oEvents;
        if (!sendAnyway)
            oEvents.emplace();
        pressSend(oSecond, sendAnyway ? "noBtn" : "yesBtn", pRecipients, sRead, sAnswers,
                  oEvents ? &*oEvents : nullptr);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(sRead, VornTransferController::beingSentElsewhereText());
        QCOMPARE(sAnswers, QString::fromUtf8("Annuler|Envoyer quand même, Return: Annuler"));
        if (sendAnyway) {
            QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 120000);
            waitForTasks();
            QCOMPARE(declared(oSecond.document().sContentName).value("declarations").toArray().size(), 1);
        } else {
            // The recipients screen again, with the recipients chosen, the
            // keyboard back on ENVOYER.
            auto* pSend = pRecipients->findChild<QWidget*>("validateButton");
            QTRY_COMPARE(QApplication::focusWidget(), pSend);
            QCOMPARE(oSecond.window()->currentScreen, pRecipients);
            QCOMPARE(oSecond.window()->currentScreen, static_cast<QWidget*>(oSecond.m_pEnlistmentScreen));
            QVERIFY(pSend->isEnabled());
            // From ENVOYER, a reader heard the wait for the keys, then the
            // question, then ENVOYER again: never the address field.
            QVERIFY(vorntest::handlePostedEvents());
            QCOMPARE(oEvents->focusedBut({"yesBtn", "noBtn"}).join(" | "),
                     "ksBusyFocus: " + VornController::recipientKeysWait() + " | validateButton: ENVOYER");
            QCOMPARE(oSecond.document().lContacts.size(), 1);
            QCOMPARE(oSecond.document().lContacts.first()->m_lChildren.size(), 1);
            QCOMPARE(oSecond.document().lContacts.first()->m_lChildren.first()->m_sUserName, kReader);
            QVERIFY(!oSecond.m_pOutputScreen);
        }
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + (sendAnyway ? 1 : 0));
        // The first's record was neither written over nor removed, and the
        // second's own went with its outcome.
        QCOMPARE(recordsOf(sIdentity), QStringList{sRecord});
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
    }

    // Two windows of the same files, the first in this process. Its files
    // are its own from the moment its sending begins, through its build and
    // upload (minutes for large files): the second, opened before and
    // pressing ENVOYER meanwhile, is told that they are being sent from
    // another window ("Annuler", where Return stands, keeps it on the
    // recipients screen; nothing leaves); opened meanwhile, it says so at its
    // start. Once the first's sending is taken, a second opened before is
    // told at ENVOYER that they were sent from another window, and when;
    // "Envoyer quand même" sends them again. A TRANSFER of the same files
    // started after that success asks nothing: a second sending is the
    // user's right. The first's claim goes with it, whether it was sent or
    // it ended before.
    void secondWindowWhileTheFirstSends_data()
    {
        QTest::addColumn<bool>("firstSent");
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("ENVOYER while the first uploads") << false << true << false;
        QTest::newRow("opened while the first uploads") << false << false << false;
        QTest::newRow("ENVOYER after the first was sent, cancelled") << true << true << false;
        QTest::newRow("ENVOYER after the first was sent, sent again") << true << true << true;
        QTest::newRow("opened after the first was sent") << true << false << true;
    }

    void secondWindowWhileTheFirstSends()
    {
        QFETCH(bool, firstSent);
        QFETCH(bool, openedBefore);
        QFETCH(bool, sendAnyway);
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        const auto oGone = qScopeGuard([&] {
            m_oService.control("upload/fail/clear");
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        const int nDeclarations = requestsTo("/printer/updatedocument").size();
        auto pFirst = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pFirst);
        auto pSecond = std::make_unique<VornTransferController>(m_lPaths);
        bool bEnded = false;
        if (openedBefore) {
            QCOMPARE(settleAtTheStart(*pSecond, "yesBtn", false, bEnded), QString());
            QVERIFY(bEnded);
        }

        const qint64 nBefore = QDateTime::currentSecsSinceEpoch();
        if (firstSent) {
            QStringList lErrors;
            QVERIFY(run(*pFirst, 0, lErrors));
            QCOMPARE(lErrors, QStringList());
            waitForTasks();
        } else {
            m_oService.control("upload/fail", {{"chunk", 0}, {"mode", "stall"}, {"seconds", 120}});
            QVERIFY(pFirst->startBuild());
            QTRY_VERIFY_WITH_TIMEOUT(pFirst->m_nStep == 9 && !requestsTo("/printer/uploadvornchunked/"
                                                                          + pFirst->document().sContentName).isEmpty(),
                                     60000);
            // Its claim, which names nothing yet.
            const QStringList lClaims = recordsOf(sIdentity);
            QCOMPARE(lClaims.size(), 1);
            QCOMPARE(vorntest::readFile(lClaims.first()), QByteArray("sending\n"));
        }
        const qint64 nAfter = QDateTime::currentSecsSinceEpoch();

        if (!openedBefore) {
            QString sAnswers;
            const QString sRead =
                settleAtTheStart(*pSecond, "yesBtn", !firstSent, bEnded, firstSent ? nullptr : &sAnswers);
            QVERIFY(bEnded);
            if (!firstSent) {
                QCOMPARE(sRead, VornTransferController::sentElsewhereText());
                QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Envoyer quand même, Return: Quitter"));
            } else {
                QCOMPARE(sRead, QString());
            }
        }
        if (openedBefore || firstSent) {
            QSignalSpy oDone(pSecond.get(), &VornTransferController::vornTransferDone);
            QWidget* pRecipients = nullptr;
            QString sRead;
            QString sAnswers;
            // A reader's record only where nothing is sent: it slows a sending.
            std::optional<vorntest::AccessibleEvents> oEvents;
            if (!sendAnyway)
                oEvents.emplace();
            pressSend(*pSecond, sendAnyway ? "noBtn" : "yesBtn", pRecipients, sRead, sAnswers,
                      oEvents ? &*oEvents : nullptr);
            if (QTest::currentTestFailed())
                return;
            if (!firstSent) {
                QCOMPARE(sRead, VornTransferController::beingSentElsewhereText());
            } else if (openedBefore) {
                // When, as the first told this window's file.
                const QDir oFolder(VornTransferController::pendingFolder());
                const QStringList lWindows = oFolder.entryList({sIdentity + ".*.open"}, QDir::Files);
                QCOMPARE(lWindows.size(), 1);
                const QByteArray oTold = vorntest::readFile(oFolder.filePath(lWindows.first()));
                // Its last line (the first names the window's run).
                const qint64 nWhen = oTold.trimmed().split('\n').last().toLongLong();
                QVERIFY2(nWhen >= nBefore && nWhen <= nAfter, oTold.constData());
                QCOMPARE(sRead, VornTransferController::sentFromAnotherWindowOnText(QDateTime::fromSecsSinceEpoch(nWhen)));
            } else {
                QCOMPARE(sRead, QString());
            }
            if (!sRead.isEmpty())
                QCOMPARE(sAnswers, QString::fromUtf8("Annuler|Envoyer quand même, Return: Annuler"));
            if (sendAnyway) {
                QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 120000);
                waitForTasks();
                QCOMPARE(declared(pSecond->document().sContentName).value("declarations").toArray().size(), 1);
            } else {
                QTRY_COMPARE(QApplication::focusWidget(), pRecipients->findChild<QWidget*>("validateButton"));
                QCOMPARE(pSecond->window()->currentScreen, pRecipients);
                QVERIFY(!pSecond->m_pOutputScreen);
                // Neither window's other controls were heard on the way.
                QVERIFY(vorntest::handlePostedEvents());
                QCOMPARE(oEvents->focusedBut({"yesBtn", "noBtn"}).join(" | "),
                         "ksBusyFocus: " + VornController::recipientKeysWait() + " | validateButton: ENVOYER");
            }
        }
        QCOMPARE(requestsTo("/printer/updatedocument").size() - nDeclarations,
                 (firstSent ? 1 : 0) + (sendAnyway ? 1 : 0));

        // The first's claim goes with it (its upload stopped), as the
        // second's window does.
        pSecond.reset();
        pFirst.reset();
        waitForTasks();
        QCOMPARE(recordsOf(sIdentity), QStringList());
        QCOMPARE(QDir(VornTransferController::pendingFolder()).entryList({sIdentity + "*"}, QDir::Files),
                 QStringList());
    }

    // A run of the same files started while the first is closing, its
    // declaration in flight: the close waits for every task of the run's to
    // stop (a task of the test's holds that wait, as a declaration slow to
    // stop would, and starts the second run in a process of its own
    // meanwhile), and the record is the first's until then. The second
    // finds it held, says so and quits, and the record stays for the next
    // TRANSFER. So whether the window closes or the controller just goes.
    void secondRunWhileTheFirstCloses_data()
    {
        QTest::addColumn<bool>("byTheWindow");
        QTest::newRow("closed by the window") << true;
        QTest::newRow("ended with the controller") << false;
    }

    void secondRunWhileTheFirstCloses()
    {
        QFETCH(bool, byTheWindow);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        auto pFirst = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pFirst);
        const QString sIdentity = pFirst->m_sFilesIdentity;
        const auto oGone = qScopeGuard([&] {
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        const int nHeld = oFront.taken(sDeclaration, "hold");
        QVERIFY(oFront.holdAnswers(sDeclaration, 120));
        QVERIFY(pFirst->startBuild());
        QTRY_COMPARE_WITH_TIMEOUT(oFront.taken(sDeclaration, "hold"), nHeld + 1, 90000);
        const QStringList lRecords = recordsOf(sIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QByteArray oRecord = vorntest::readFile(lRecords.first());

        QSemaphore oClosing;
        QByteArray oRead;
        const QStringList lArguments = QStringList{"--settle-in-child"} + m_lPaths;
        auto oSecond = VornTasks::run([&oClosing, &oRead, lArguments] {
            oClosing.acquire();
            QProcess oChild;
            oChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            oChild.start(QCoreApplication::applicationFilePath(), lArguments);
            if (oChild.waitForFinished(vorntest::kSignInMs + 30000))
                oRead = oChild.readAllStandardOutput();
            else
                oChild.kill();
            oChild.waitForFinished();
        });
        const auto oWait = qScopeGuard([&] {
            oClosing.release();
            oSecond.waitForFinished();
        });
        oClosing.release();
        if (byTheWindow) {
            VornTransferController* pRaw = pFirst.get();
            QVERIFY(vorntest::runUntilQuit([pRaw] { pRaw->closeVornPrinter(true); }, vorntest::kSignInMs + 60000));
        }
        pFirst.reset();
        QVERIFY(oSecond.isFinished());
        QCOMPARE(QString::fromUtf8(oRead), VornTransferController::sentElsewhereText());
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), 0);
        QCOMPARE(recordsOf(sIdentity), lRecords);
        QCOMPARE(vorntest::readFile(lRecords.first()), oRecord);
    }
};

int main(int argc, char** argv)
{
    return transferSendingMain<TestTransferWindows>(argc, argv);
}
#include "tst_transferwindows.moc"
