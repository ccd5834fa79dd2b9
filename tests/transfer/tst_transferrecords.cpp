// What names a transfer whose outcome is not known yet, kept in the
// program's data folder: written while the declaration is in flight and
// kept when its answer is lost, asked about at the next TRANSFER of the same
// files, and what the start says of an earlier record it cannot use (made
// with another account, unreadable, whose lock the file system refuses).
#include "transfer/transfersendingtest.h"

class TestTransferRecords : public TransferSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    // A declaration whose answer is lost and whose check cannot be made:
    // the user reads that the service may have received the transfer, and
    // quitting says that this stays unknown. What names the declaration is
    // kept in the program's data folder (the user's alone), and the next
    // TRANSFER of the same files asks the service before anything else: it
    // holds the transfer (said; "Quitter", where Return stands, sends
    // nothing) or it does not (said; the files are sent now). Exactly one
    // declaration in the end, and the record gone.
    void unknownOutcomeAskedAtTheNextTransfer_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("the service took it") << true;
        QTest::newRow("the service never got it") << false;
    }

    void unknownOutcomeAskedAtTheNextTransfer()
    {
        QFETCH(bool, taken);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        pController->launch();
        if (taken)
            QVERIFY(oFront.dropAnswers("/v1/printer/updatedocument"));
        else
            m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"hang", 1}, {"times", 1}});
        m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"status", 500}, {"times", 1}});
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors, QStringList{VornTransferController::mayHaveReceivedText()});
        QVERIFY(pController->declarationUncertain());
        const QString sContentName = pController->document().sContentName;
        QCOMPARE(pController->m_sFilesIdentity.size(), 64);
        const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QString sRecord = lRecords.first();

        // Quitting says that the outcome stays unknown.
        QString sQuestion;
        {
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sQuestion](KSMessageBoxYN* a_pBox) {
                sQuestion = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
            });
            QVERIFY(vorntest::runUntilQuit([&] { pController->window()->close(); }));
        }
        QCOMPARE(sQuestion, QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le "
                                              "sait encore. Si vous quittez maintenant, cela reste inconnu : le "
                                              "programme le demandera au serveur au prochain transfert de ces mêmes "
                                              "fichiers, avant tout nouvel envoi. Voulez-vous quitter ?"));
        const QString sOwnerKey = pController->ownerWrappedKey();
        pController.reset();
        waitForTasks();

        // Kept: the content name, the sender's wrapped key and the account,
        // in a file and a folder of the user's alone.
        struct stat oInfo;
        QCOMPARE(::lstat(QFile::encodeName(sRecord).constData(), &oInfo), 0);
        QVERIFY(S_ISREG(oInfo.st_mode));
        QCOMPARE(oInfo.st_mode & 07777, mode_t(0600));
        QCOMPARE(::lstat(QFile::encodeName(VornTransferController::pendingFolder()).constData(), &oInfo), 0);
        QCOMPARE(oInfo.st_mode & 07777, mode_t(0700));
        QCOMPARE(vorntest::readFile(sRecord),
                 sContentName.toLatin1() + '\n' + sOwnerKey.toLatin1() + '\n' + kSender.toUtf8() + '\n');
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), taken ? 1 : 0);

        // The next TRANSFER of the same files.
        VornTransferController oNext(m_lPaths);
        oNext.launch();
        QByteArray oPassword(kPassword);
        QString sRead;
        if (taken) {
            QString sAnswers;
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
                sRead = a_pBox->findChild<QLabel*>("message")->text();
                auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
                sAnswers = a_pBox->findChild<QPushButton*>("yesBtn")->text() + "|" + pNo->text()
                           + (pNo->isDefault() ? ", Return: " + pNo->text() : QString());
                QTest::mouseClick(pNo, Qt::LeftButton);
            });
            QVERIFY(vorntest::runUntilQuit([&] { oNext.connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs));
            QCOMPARE(sRead, VornTransferController::alreadyReceivedText());
            QCOMPARE(sAnswers, QString("Envoyer de nouveau|Quitter, Return: Quitter"));
            QCOMPARE(oNext.m_nStep, 0);
        } else {
            auto pWatch = vorntest::whenShown<KSMessageBox>([&sRead](KSMessageBox* a_pBox) {
                sRead = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            });
            oNext.connectUser(kSender, oPassword.data(), false, true);
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(oNext) && oNext.window()->currentScreen, vorntest::kSignInMs);
            QCOMPARE(sRead, VornTransferController::notReceivedText());
            QVERIFY(!QFile::exists(sRecord));
            // Sent now, as the wizard would.
            QCOMPARE(sendAsTheWizard(oNext), QStringList());
            QCOMPARE(declared(oNext.document().sContentName).value("declarations").toArray().size(), 1);
        }
        waitForTasks();
        QVERIFY(!QFile::exists(sRecord));
        // One declaration of these files, whatever became of the first.
        QCOMPARE(requestsTo("/printer/updatedocument").size() - nDeclarations, taken ? 1 : 2);
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), taken ? 1 : 0);
    }

    // A record of an earlier transfer of the same files met at the start:
    // the service cannot be asked (Return asks again; "Quitter" keeps the
    // record), or it was made with another account, named, which alone
    // could ask ("Quitter", where Return stands, keeps it; "Envoyer quand
    // même" goes on to the first screen, the record kept until a new
    // declaration replaces it). Nothing is declared.
    void earlierRecordAtTheStart_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answers");
        const QString sCannotAsk = VornTransferController::cannotAskText();
        const QString sOther = VornTransferController::otherAccountText(kReader);
        QTest::newRow("cannot be asked, asked again, quit")
            << kSender << "yesBtn noBtn" << sCannotAsk + "|" + sCannotAsk
            << QString::fromUtf8("Envoyer quand même|Quitter, Return: Réessayer");
        QTest::newRow("another account, quit") << kReader << "yesBtn" << sOther
                                               << QString::fromUtf8("Envoyer quand même, Return: Quitter");
        QTest::newRow("another account, sent anyway") << kReader << "noBtn" << sOther
                                                      << QString::fromUtf8("Envoyer quand même, Return: Quitter");
    }

    void earlierRecordAtTheStart()
    {
        QFETCH(QString, account);
        QFETCH(QString, press);
        QFETCH(QString, question);
        QFETCH(QString, answers);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        VornTransferController oNext(m_lPaths);
        bool bTooLarge = false;
        QList<VornTransferEntry*> lEntries;
        QVERIFY(oNext.getTransferSize(m_lPaths, bTooLarge, lEntries) >= 0);
        qDeleteAll(lEntries);
        const QString sFolder = VornTransferController::pendingFolder();
        QVERIFY(VornWorkFiles::makePrivateFolder(sFolder));
        const QString sRecord = sFolder + "/" + oNext.m_sFilesIdentity + ".declaring";
        const QByteArray oRecord = "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + account.toUtf8() + '\n';
        QVERIFY(vorntest::writeFile(sRecord, oRecord));
        QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] { QFile::remove(sRecord); });
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        oNext.launch();
        QStringList lRead;
        QStringList lAnswers;
        QStringList lPresses = press.split(' ');
        std::unique_ptr<vorntest::DialogWatch> pWatch;
        std::function<void(KSMessageBoxYN*)> fAnswer = [&](KSMessageBoxYN* a_pBox) {
            lRead << a_pBox->findChild<QLabel*>("message")->text();
            QStringList lLabels;
            QString sReturn;
            for (const char* sName : {"thirdBtn", "noBtn", "yesBtn"})
                if (auto* pButton = a_pBox->findChild<QPushButton*>(sName)) {
                    if (pButton->isDefault())
                        sReturn = pButton->text();
                    else
                        lLabels << pButton->text();
                }
            lAnswers << lLabels.join('|') + ", Return: " + sReturn;
            QTest::mouseClick(a_pBox->findChild<QPushButton*>(lPresses.takeFirst()), Qt::LeftButton);
            if (!lPresses.isEmpty())
                QTimer::singleShot(0, [&] { pWatch = vorntest::whenShown<KSMessageBoxYN>(fAnswer); });
        };
        pWatch = vorntest::whenShown<KSMessageBoxYN>(fAnswer);
        QByteArray oPassword(kPassword);
        if (press == "noBtn" && account != kSender) {
            oNext.connectUser(kSender, oPassword.data(), false, true);
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(oNext) && oNext.window()->currentScreen, vorntest::kSignInMs);
        } else {
            QVERIFY(vorntest::runUntilQuit([&] { oNext.connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs));
        }
        waitForTasks();
        QCOMPARE(lRead.join('|'), question);
        QCOMPARE(lAnswers.first(), answers);
        // The record stays, and nothing was declared.
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations);
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), account == kSender ? 2 : 0);
    }

    // A record of an earlier transfer of the same files that the user sent
    // over ("Envoyer quand même": another account's, or one the service
    // could not be asked about) is this sending's business once its own
    // declaration stands for it: with the transfer sent, it is gone, and
    // the next TRANSFER of these files asks nothing.
    void recordsSentOverGoWithTheSending_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("sendAnyway");
        QTest::newRow("another account's") << kReader << "noBtn";
        QTest::newRow("the service could not be asked") << kSender << "thirdBtn";
    }

    void recordsSentOverGoWithTheSending()
    {
        QFETCH(QString, account);
        QFETCH(QString, sendAnyway);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        const QString sRecord = recordOfThePaths();
        QVERIFY(!sRecord.isEmpty());
        QVERIFY(vorntest::writeFile(sRecord, "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + account.toUtf8() + '\n'));
        QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] { QFile::remove(sRecord); });

        VornTransferController oNext(m_lPaths);
        bool bShown = false;
        const QString sRead = settleAtTheStart(oNext, qPrintable(sendAnyway), false, bShown);
        QVERIFY(bShown);
        QCOMPARE(sRead, account == kSender ? VornTransferController::cannotAskText()
                                           : VornTransferController::otherAccountText(account));
        // The sending's own declaration is confirmed by the service's read:
        // it answers again from here on.
        QVERIFY(oFront.clearRules());
        QCOMPARE(sendAsTheWizard(oNext), QStringList());
        QCOMPARE(recordsOf(oNext.m_sFilesIdentity), QStringList());

        // The next TRANSFER of the same files goes to its first screen
        // without a question.
        const int nChecks = oFront.forwarded("/v1/printer/documentsecurity");
        VornTransferController oLater(m_lPaths);
        bool bLaterShown = false;
        QCOMPARE(settleAtTheStart(oLater, "yesBtn", false, bLaterShown), QString());
        QVERIFY(bLaterShown);
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), nChecks);
    }

    // A record of the same files that is there but cannot be read (a FIFO, a
    // link, too long, malformed, another account's) may stand for a
    // transfer the service holds: it is not taken for none. Before the
    // first screen, the user reads what it means and what to do, and
    // chooses: "Quitter" (Return) leaves it as it is; "Envoyer quand même"
    // goes on to the first screen, and the files are sent, with a record of
    // their own, once, whatever is in the way (a folder included). Nothing is
    // asked of the service, and what lies there is left alone.
    void unreadableRecordAtTheStart_data()
    {
        using Found = VornPendingDeclaration::Found;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("a FIFO") << "fifo" << int(Found::NotAFile) << false;
        QTest::newRow("a link to a record") << "link" << int(Found::NotAFile) << false;
        QTest::newRow("too long") << "long" << int(Found::Damaged) << false;
        QTest::newRow("malformed") << "malformed" << int(Found::Damaged) << false;
        QTest::newRow("another account's") << "theirs" << int(Found::NotTheUsers) << false;
        QTest::newRow("malformed, sent anyway") << "malformed" << int(Found::Damaged) << true;
        QTest::newRow("a folder, sent anyway") << "folder" << int(Found::NotAFile) << true;
    }

    void unreadableRecordAtTheStart()
    {
        QFETCH(QString, kind);
        QFETCH(int, found);
        QFETCH(bool, sendAnyway);
        if (kind == "theirs" && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another account");
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sRecord = recordOfThePaths();
        QVERIFY(!sRecord.isEmpty());
        const QByteArray oPath = QFile::encodeName(sRecord);
        QTemporaryDir oElsewhere;
        const QByteArray oWritten = "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + kSender.toUtf8() + '\n';
        QVERIFY(vorntest::plantInPlaceOfAFile(sRecord, kind,
                                              kind == "long"        ? oWritten + QByteArray(5000, '\n')
                                              : kind == "malformed" ? QByteArray("envoi en cours\n")
                                                                    : oWritten,
                                              oElsewhere.path()));
        if (kind != "fifo" && kind != "link" && kind != "folder")
            QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] {
            if (kind == "folder")
                ::rmdir(oPath.constData());
            else
                ::unlink(oPath.constData());
        });
        struct stat oBefore;
        QCOMPARE(::lstat(oPath.constData(), &oBefore), 0);
        const QByteArray oBytes = S_ISREG(oBefore.st_mode) ? vorntest::readFile(sRecord) : QByteArray();
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        VornTransferController oNext(m_lPaths);
        oNext.launch();
        QString sRead;
        QString sAnswers;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sRead = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            sAnswers = pNo->text() + ", Return: " + (pYes->isDefault() ? pYes->text() : QString());
            QTest::mouseClick(sendAnyway ? pNo : pYes, Qt::LeftButton);
        });
        QByteArray oPassword(kPassword);
        bool bQuit = true;
        if (sendAnyway) {
            oNext.connectUser(kSender, oPassword.data(), false, true);
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(oNext) && oNext.window()->currentScreen, vorntest::kSignInMs);
        } else {
            // Read before the end is checked: what was said, if anything.
            bQuit = vorntest::runUntilQuit([&] { oNext.connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs);
        }
        waitForTasks();
        const qint64 nOwner = kind == "theirs" ? qint64(vorntest::kOtherUser) : -1;
        QCOMPARE(sRead,
                 VornTransferController::unreadableRecordText(sRecord, VornPendingDeclaration::Found(found), nOwner));
        QCOMPARE(sAnswers, QString::fromUtf8("Envoyer quand même, Return: Quitter"));
        if (sendAnyway) {
            QCOMPARE(sendAsTheWizard(oNext), QStringList());
            QCOMPARE(declared(oNext.document().sContentName).value("declarations").toArray().size(), 1);
            // Its own record went with its outcome; nothing else is left.
            QCOMPARE(recordsOf(oNext.m_sFilesIdentity), QStringList{sRecord});
        }
        struct stat oAfter;
        QCOMPARE(::lstat(oPath.constData(), &oAfter), 0);
        QCOMPARE(oAfter.st_ino, oBefore.st_ino);
        QCOMPARE(oAfter.st_mode, oBefore.st_mode);
        if (S_ISREG(oBefore.st_mode))
            QCOMPARE(vorntest::readFile(sRecord), oBytes);
        // Nothing asked of the record; a sending's own declaration is
        // confirmed by the service's read.
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), sendAnyway ? 1 : 0);
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + (sendAnyway ? 1 : 0));
        QVERIFY(bQuit);
    }

    // While the declaration's answer is awaited, what names it is already
    // kept (what a SIGTERM then leaves); once the service, asked after the
    // answer was lost, says it holds the transfer, the record goes.
    void recordKeptWhileTheDeclarationIsInFlight()
    {
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        QVERIFY(oFront.holdAnswers("/v1/printer/updatedocument", 5));
        QSignalSpy oDone(pController.get(), &VornTransferController::vornTransferDone);
        QVERIFY(pController->startBuild());
        QTRY_COMPARE_WITH_TIMEOUT(oFront.forwarded("/v1/printer/updatedocument"), 1, 90000);
        QVERIFY(!pController->m_bDone);
        const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QString sRecord = lRecords.first();
        QCOMPARE(vorntest::readFile(sRecord).split('\n').value(0), pController->document().sContentName.toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
        waitForTasks();
        QVERIFY(!QFile::exists(sRecord));
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
    }

    // A record whose lock the file system refuses (a home on NFS without its
    // lock manager) may be a live run's or that of a run that ended: the
    // service is asked about it as about any other (a read, which takes
    // nothing from a run that may hold it). Received: said, and the record
    // goes. Not received, or no answer: whether another window still sends
    // cannot be told; the user reads which file to remove to end it, and
    // quits (the record stays) or sends anyway: the record then goes once
    // this sending is taken, and the next TRANSFER of the files asks
    // nothing. A claim (its run had declared nothing) names nothing to ask
    // about: it is asked about at once.
    void unsureRecordCheckedWithTheService_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("press");
        QTest::newRow("received") << "received" << true << "noBtn";
        QTest::newRow("not received, quit") << "unknown" << true << "yesBtn";
        QTest::newRow("not received, sent anyway") << "unknown" << true << "noBtn";
        QTest::newRow("no answer, quit") << "unknown" << false << "noBtn";
        QTest::newRow("no answer, sent anyway") << "unknown" << false << "thirdBtn";
        QTest::newRow("a claim, sent anyway") << "claim" << true << "noBtn";
    }

    void unsureRecordCheckedWithTheService()
    {
        using Unsure = VornTransferController::UnsureRecord;
        QFETCH(QString, record);
        QFETCH(bool, answered);
        QFETCH(QString, press);
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        QByteArray oRecord("sending\n");
        if (record == "received") {
            // A transfer of the files that the service holds.
            auto pEarlier = readyToSend(QStringLiteral("Rapport 2024-03"), false);
            QVERIFY(pEarlier);
            QStringList lErrors;
            QVERIFY(run(*pEarlier, 0, lErrors));
            waitForTasks();
            const QJsonObject oParams = declared(pEarlier->document().sContentName)
                                            .value("declarations").toArray().at(0).toObject().value("params").toObject();
            QString sOwnerKey;
            for (const QJsonValue& oUser : QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array())
                if (oUser.toObject().value("username").toString() == kSender)
                    sOwnerKey = oUser.toObject().value("aeskey").toString();
            QVERIFY(!sOwnerKey.isEmpty());
            oRecord = pEarlier->document().sContentName.toLatin1() + '\n' + sOwnerKey.toLatin1() + '\n' + kSender.toUtf8() + '\n';
        } else if (record == "unknown") {
            oRecord = "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + kSender.toUtf8() + '\n';
        }
        const QString sRecord = VornTransferController::pendingFolder() + "/" + sIdentity + ".0123456789abcdef.declaring";
        QVERIFY(vorntest::writeFile(sRecord, oRecord));
        QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] {
            for (const QString& sLeft : recordsOf(sIdentity))
                QFile::remove(sLeft);
        });
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        if (!answered)
            QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        const int nDeclarations = requestsTo("/printer/updatedocument").size();
        vorntest::setLockMode(vorntest::LockMode::NoLockManager);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });

        const bool bSends = record != "received" && press != "yesBtn" && (answered || press == "thirdBtn");
        auto pNext = std::make_unique<VornTransferController>(m_lPaths);
        bool bEnded = false;
        QString sAnswers;
        const QString sRead = settleAtTheStart(*pNext, qPrintable(press), !bSends, bEnded, &sAnswers);
        QVERIFY(bEnded);
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), record == "claim" ? 0 : 1);
        if (record == "received") {
            QCOMPARE(sRead, VornTransferController::alreadyReceivedText());
            QCOMPARE(recordsOf(sIdentity), QStringList());
            return;
        }
        QCOMPARE(sRead, VornTransferController::unsureRecordText(sRecord, answered ? Unsure::NotReceived : Unsure::NoAnswer));
        QCOMPARE(sAnswers, answered ? QString::fromUtf8("Quitter|Envoyer quand même, Return: Quitter")
                                    : QString::fromUtf8("Réessayer|Quitter, Return: Réessayer"));
        if (!bSends) {
            QCOMPARE(recordsOf(sIdentity), QStringList{sRecord});
            QCOMPARE(vorntest::readFile(sRecord), oRecord);
            return;
        }
        // The service answers the sending's own confirmation.
        QVERIFY(oFront.clearRules());
        chooseRecipients(*pNext);
        VornAlternateSecurity* pScreen = nullptr;
        QVERIFY(pNext->alternateSecurity(pScreen) && !pScreen);
        QStringList lErrors;
        QVERIFY(run(*pNext, 0, lErrors));
        QCOMPARE(lErrors, QStringList());
        waitForTasks();
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + 1);
        // Sent over: it went with this sending, and the next TRANSFER of the
        // same files asks nothing.
        QCOMPARE(recordsOf(sIdentity), QStringList());
        pNext = std::make_unique<VornTransferController>(m_lPaths);
        QCOMPARE(settleAtTheStart(*pNext, "yesBtn", false, bEnded), QString());
        QVERIFY(bEnded);
    }
};

int main(int argc, char** argv)
{
    return transferSendingMain<TestTransferRecords>(argc, argv);
}
#include "tst_transferrecords.moc"
