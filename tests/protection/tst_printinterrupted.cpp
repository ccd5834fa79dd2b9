// A print job whose sending was interrupted: given back by SIGTERM while its
// declaration's answer is awaited or during the sending, met by a second
// start while the first declares, by the next start after its declaration,
// unreadable once claimed, or kept under another account. Each start asks
// the service what became of it before sending it again, and the job goes
// once it is known to be sent.
#include "protection/printsendingtest.h"

class TestPrintInterrupted : public PrintSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    // SIGTERM (a logout) while the declaration's answer is awaited gives the
    // job back; the service holds the document all the same. The next start
    // asks the service before anything else, says the document was sent and
    // removes the job: no second document.
    void jobGivenBackWhileItsDeclarationIsAwaited()
    {
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        const int nDeclared = declaredDocuments();
        QVERIFY(m_oFront.holdAnswers("/v1/printer/updatedocument", 120));
        // This sending's: the front's log keeps what the tests before sent.
        const int nLogged = m_oFront.log().size();
        QProcess oChild;
        oChild.setProcessChannelMode(QProcess::ForwardedChannels);
        oChild.start(QCoreApplication::applicationFilePath(), {"--send-in-child", oJob.folder.path(), oJob.name});
        QVERIFY(oChild.waitForStarted());
        const auto heldDeclaration = [this, nLogged] {
            const QJsonArray oLog = m_oFront.log();
            for (int i = nLogged; i < oLog.size(); ++i) {
                const QJsonObject oEntry = oLog.at(i).toObject();
                if (oEntry.value("path").toString() == "/v1/printer/updatedocument"
                    && oEntry.value("rule").toString() == "hold")
                    return oEntry.value("status").toInt(-1);
            }
            return -1;
        };
        // The service took it; its answer waits in the front.
        QTRY_COMPARE_WITH_TIMEOUT(heldDeclaration(), 0, 120000);
        QCOMPARE(::kill(pid_t(oChild.processId()), SIGTERM), 0);
        QVERIFY(oChild.waitForFinished(30000));
        QCOMPARE(oChild.exitStatus(), QProcess::CrashExit);
        QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        QVERIFY(m_oFront.clearRules());

        // Beside the lock: the content name, the sender's wrapped key of the
        // declaration the service took and the sender's account; the user's
        // alone.
        const QString sPending = oJob.folder.filePath("working/job1.declaring");
        struct stat oPendingInfo;
        QCOMPARE(::lstat(QFile::encodeName(sPending).constData(), &oPendingInfo), 0);
        QVERIFY(S_ISREG(oPendingInfo.st_mode));
        QCOMPARE(oPendingInfo.st_mode & 07777, mode_t(0600));
        const QList<QByteArray> lPending = vorntest::readFile(sPending).split('\n');
        // Content name, key and the account that declared it, each on its line.
        QCOMPARE(lPending.size(), 4);
        QCOMPARE(QString::fromUtf8(lPending.at(2)), kSender);
        const QString sNamed = QString::fromLatin1(lPending.at(0));
        const QJsonArray oTaken = declared(sNamed).value("declarations").toArray();
        QCOMPARE(oTaken.size(), 1);
        QString sDeclaredKey;
        const QByteArray oUsers = oTaken.at(0).toObject().value("params").toObject().value("users").toString().toUtf8();
        for (const QJsonValue& oUser : QJsonDocument::fromJson(oUsers).array())
            if (oUser.toObject().value("username").toString() == kSender)
                sDeclaredKey = oUser.toObject().value("aeskey").toString();
        QVERIFY(!sDeclaredKey.isEmpty());
        QCOMPARE(QString::fromLatin1(lPending.at(1)), sDeclaredKey);

        // The next start.
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        const int nReservations = requestsTo("/printer/reservedocument");
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->launch();
        QByteArray oPassword(kPassword);
        QVERIFY(vorntest::runUntilQuit(
            [&] { pController->connectUser(kSender, oPassword.data(), false, true); }, vorntest::kSignInMs + 60000));
        waitForTasks();
        QCOMPARE(pController->m_lNotices, QStringList{VornPrinterController::alreadySentText("Rapport annuel")});
        QCOMPARE(spoolFiles(oJob), QStringList());
        QCOMPARE(requestsTo("/printer/reservedocument"), nReservations);
        QCOMPARE(declared(sNamed).value("declarations").toArray().size(), 1);
        QCOMPARE(declaredDocuments(), nDeclared + 1);
    }

    // A second start while a running instance's declaration of the job is
    // in flight (its answer held by the front): the job's lock keeps the job
    // that instance's, so the start claims nothing, names the job as held by
    // that process, and neither asks the service about the record beside the
    // lock nor touches it. Once that instance has ended (a logout), the next
    // start claims the job and asks.
    void secondStartWhileTheFirstDeclares()
    {
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        const int nHeld = m_oFront.taken("/v1/printer/updatedocument", "hold");
        QVERIFY(m_oFront.holdAnswers("/v1/printer/updatedocument", 120));
        QProcess oFirst;
        oFirst.setProcessChannelMode(QProcess::ForwardedChannels);
        oFirst.start(QCoreApplication::applicationFilePath(), {"--send-in-child", oJob.folder.path(), oJob.name});
        QVERIFY(oFirst.waitForStarted());
        const auto oEnd = qScopeGuard([&oFirst] {
            if (oFirst.state() != QProcess::NotRunning) {
                ::kill(pid_t(oFirst.processId()), SIGTERM);
                oFirst.waitForFinished(30000);
            }
        });
        QTRY_COMPARE_WITH_TIMEOUT(m_oFront.taken("/v1/printer/updatedocument", "hold"), nHeld + 1, 120000);
        const QString sRecord = oJob.folder.filePath("working/job1.declaring");
        const QByteArray oRecord = vorntest::readFile(sRecord);
        QVERIFY(!oRecord.isEmpty());
        const int nChecks = m_oFront.forwarded("/v1/printer/documentsecurity");

        VornSpoolFolder oSpool(oJob.folder.path());
        QCOMPARE(VornStartup::claimPrintJob(oSpool), QString());
        const auto lHeld = VornStartup::heldPrintJobs(oSpool);
        QCOMPARE(lHeld.size(), 1);
        QCOMPARE(lHeld.first().first, QString("job1.info"));
        QCOMPARE(lHeld.first().second, qint64(oFirst.processId()));
        QVERIFY(VornStartup::unclaimablePrintJobs(oSpool).isEmpty());
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(m_oFront.forwarded("/v1/printer/documentsecurity"), nChecks);

        QCOMPARE(::kill(pid_t(oFirst.processId()), SIGTERM), 0);
        QVERIFY(oFirst.waitForFinished(30000));
        QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(VornStartup::claimPrintJob(oSpool), oJob.name);
    }

    // A start that finds the name of an interrupted declaration beside the
    // job asks the service before any screen: a document it does not hold is
    // said not received, and sent anew from the wizard (which starts, the
    // name gone); when the service cannot be asked, the user is told and,
    // quitting, keeps the job for later.
    void startAfterAnInterruptedDeclaration_data()
    {
        QTest::addColumn<bool>("serviceAnswers");
        QTest::newRow("service does not hold it") << true;
        QTest::newRow("service cannot be asked") << false;
    }

    void startAfterAnInterruptedDeclaration()
    {
        QFETCH(bool, serviceAnswers);
        vorntest::PrintJob oJob("job1", kPostScript);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        {
            VornSpoolFolder oSpool(oJob.folder.path());
            VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
            QVERIFY(VornPendingDeclaration::write(oSpool.workingFolder(eFault), oJob.name,
                                                  "0123456789abcdef0123456789abcdef", "QUJDRA=="));
        }
        if (!serviceAnswers)
            m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"status", 500}});
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->launch();
        QByteArray oPassword(kPassword);
        if (serviceAnswers) {
            pController->connectUser(kSender, oPassword.data(), false, true);
            // The wizard's first screen takes the login screen's place.
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(*pController) && pController->window()->currentScreen,
                vorntest::kSignInMs);
            QCOMPARE(pController->m_lNotices, QStringList{VornPrinterController::notReceivedText("Rapport annuel")});
            QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.lock"}));
        } else {
            QVERIFY(vorntest::runUntilQuit([&] { pController->connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs));
            QCOMPARE(pController->m_lNotices, QStringList{VornPrinterController::cannotAskText("Rapport annuel")});
            QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        }
        waitForTasks();
    }

    // A record beside a claimed job that became unreadable after the claim
    // (the claim itself passes over such a job) is not taken for none: after
    // the sign-in the user reads what it means and what to do, and the job
    // stays as it is for a later start, with nothing reserved, asked or
    // declared.
    void unreadableDeclarationAfterTheClaim_data()
    {
        using Found = VornPendingDeclaration::Found;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("found");
        QTest::newRow("malformed") << "malformed" << int(Found::Damaged);
        QTest::newRow("a FIFO") << "fifo" << int(Found::NotAFile);
        QTest::newRow("another account's") << "theirs" << int(Found::NotTheUsers);
    }

    void unreadableDeclarationAfterTheClaim()
    {
        QFETCH(QString, kind);
        QFETCH(int, found);
        if (kind == "theirs" && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another account");
        vorntest::PrintJob oJob("job1", kPostScript);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        const QString sRecord = oJob.folder.filePath("working/job1.declaring");
        QVERIFY(vorntest::plantInPlaceOfAFile(sRecord, kind,
                                              kind == "malformed" ? QByteArray("envoi en cours\n")
                                                                  : QByteArray("0123456789abcdef\nQUJDRA==\n")));
        const int nReservations = requestsTo("/printer/reservedocument");
        const int nChecks = requestsTo("/printer/documentsecurity");
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->launch();
        QByteArray oPassword(kPassword);
        QVERIFY(vorntest::runUntilQuit([&] { pController->connectUser(kSender, oPassword.data(), false, true); },
                                       vorntest::kSignInMs));
        waitForTasks();
        const qint64 nOwner = kind == "theirs" ? qint64(vorntest::kOtherUser) : -1;
        QCOMPARE(pController->m_lNotices,
                 QStringList{VornPrintJobLaunch::unreadableDeclarationText(
                     "Rapport annuel", sRecord, VornPendingDeclaration::Found(found), nOwner)});
        // Kept: only the lock went.
        const QDir::Filters eAll = QDir::Files | QDir::System | QDir::Hidden;
        QCOMPARE(QDir(oJob.folder.path()).entryList(eAll, QDir::Name), (QStringList{"job1.info", "job1.ps"}));
        QCOMPARE(QDir(oJob.folder.filePath("working")).entryList(eAll, QDir::Name), QStringList{"job1.declaring"});
        QCOMPARE(requestsTo("/printer/reservedocument"), nReservations);
        QCOMPARE(requestsTo("/printer/documentsecurity"), nChecks);
    }

    // A job given back while its declaration's answer was awaited, sent with
    // one account, and the next start signed in with another: to that
    // account the service knows no such document, whether it holds it or
    // not. The user reads that the other account (named) may have sent it,
    // and chooses: kept for later (Return: nothing is declared, and the next
    // start with that account finds it sent), sent anyway (the wizard
    // starts, what names the earlier declaration kept until a new one
    // replaces it), or given up after a question whose Return keeps it.
    void keptJobUnderAnotherAccount_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("kept for later") << QList<int>{0} << "kept";
        QTest::newRow("sent anyway") << QList<int>{1} << "sent anyway";
        QTest::newRow("given up, once asked again") << QList<int>{2, 1, 2, 0} << "given up";
    }

    void keptJobUnderAnotherAccount()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QString, outcome);
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        const int nDeclared = declaredDocuments();
        QString sNamed;
        interruptedInChild(oJob, sNamed);
        if (QTest::currentTestFailed())
            return;

        // The next start, with the other account.
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->m_lAnswers = answers;
        pController->launch();
        QByteArray oPassword(kPassword);
        const auto signIn = [&] { pController->connectUser(kReader, oPassword.data(), false, true); };
        if (outcome == "sent anyway") {
            signIn();
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(*pController) && pController->window()->currentScreen,
                vorntest::kSignInMs);
        } else {
            QVERIFY(vorntest::runUntilQuit(signIn, vorntest::kSignInMs));
        }
        waitForTasks();
        const QString sQuestion = VornPrinterController::otherAccountText("Rapport annuel", kSender);
        QVERIFY2(sQuestion.contains(kSender), qPrintable(sQuestion));
        const QString sChoices = QString::fromUtf8("Plus tard|Envoyer quand même|Abandonner, Return: Plus tard");
        const QString sGiveUp = VornPrinterController::giveUpText("Rapport annuel");
        if (outcome == "given up") {
            QCOMPARE(pController->m_lNotices, (QStringList{sQuestion, sGiveUp, sQuestion, sGiveUp}));
            QCOMPARE(pController->m_lAnswersShown,
                     (QStringList{sChoices, "Abandonner|Annuler, Return: Annuler", sChoices,
                                  "Abandonner|Annuler, Return: Annuler"}));
            QCOMPARE(spoolFiles(oJob), QStringList());
        } else {
            QCOMPARE(pController->m_lNotices, QStringList{sQuestion});
            QCOMPARE(pController->m_lAnswersShown, QStringList{sChoices});
            QCOMPARE(spoolFiles(oJob), outcome == "kept"
                                           ? (QStringList{"job1.info", "job1.ps", "job1.declaring"})
                                           : (QStringList{"job1.info", "job1.ps", "job1.declaring", "job1.lock"}));
        }
        // Nothing was declared a second time.
        QCOMPARE(declared(sNamed).value("declarations").toArray().size(), 1);
        QCOMPARE(declaredDocuments(), nDeclared + 1);
        if (outcome != "kept")
            return;

        // Kept: the next start with the account that sent it asks the service.
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pNext = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pNext->launch();
        // The sign-in wipes the password it was given.
        QByteArray oAgain(kPassword);
        QVERIFY(vorntest::runUntilQuit([&] { pNext->connectUser(kSender, oAgain.data(), false, true); },
                                       vorntest::kSignInMs));
        waitForTasks();
        QCOMPARE(pNext->m_lNotices, QStringList{VornPrinterController::alreadySentText("Rapport annuel")});
        QCOMPARE(spoolFiles(oJob), QStringList());
        QCOMPARE(declaredDocuments(), nDeclared + 1);
    }

    // A job ended by SIGTERM once converted, while its first chunk was on the
    // way, is given back whole and sent by the next start. Once sent, it is
    // gone: a SIGTERM then gives nothing back to be sent a second time.
    void jobGivenBackDuringTheSendingIsSentAgain()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        {
            auto pController = readyToSend(oJob, 0);
            QVERIFY(pController);
            m_oService.control("upload/fail", {{"mode", "stall"}, {"seconds", 30}});
            pController->generateVornFile();
            QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), 1,
                                      60000);
            QVERIFY(terminate(oJob));
            // Gone with the process: its stalled chunk, its work folder.
        }
        QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps"}));

        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 60000);
        QCOMPARE(oErrors.count() + oFatal.count(), 0);
        const QString sContainer = declared(pController->document().sContentName).value("container").toString();
        checkDeclared(*pController, vorntest::readFile(sContainer), QString(), false);

        QCOMPARE(spoolFiles(oJob), QStringList());
        QVERIFY(terminate(oJob));
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), QString());
        waitForTasks();
    }
};

int main(int argc, char** argv)
{
    return printSendingMain<TestPrintInterrupted>(argc, argv);
}
#include "tst_printinterrupted.moc"
