// A transfer's work files and its end: what stands in the tree or in the
// work folder once they were checked is not taken for what was checked; the
// work files are the user's alone, under any mask, and go on SIGTERM; and
// quitting at each moment of a sending ends at once, saying what the service
// may hold.
#include "transfer/transfersendingtest.h"

class TestTransferWorkFiles : public TransferSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    // What stands at a path of the tree once it was walked is read only if it
    // is the file the walk saw, as the walk saw it: a link to a file or a
    // folder outside, a FIFO (which would block the open for ever), or the
    // file shrunk, grown or written over, stops the build with the
    // changed-file message, before anything is sent.
    void swappedAfterTheWalk_data()
    {
        QTest::addColumn<QString>("swap");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QString>("named");
        for (const bool bCompress : {false, true}) {
            const QString sSuffix = bCompress ? " (ZIP)" : "";
            QTest::newRow(qPrintable("file becomes a link out" + sSuffix)) << "file link" << bCompress << "a.txt";
            QTest::newRow(qPrintable("folder becomes a link out" + sSuffix)) << "folder link" << bCompress
                                                                              << "sub/b.txt";
            QTest::newRow(qPrintable("file becomes a FIFO" + sSuffix)) << "fifo" << bCompress << "a.txt";
            // Changed in place by its owner: the file the user reviewed is
            // not what would be sent.
            QTest::newRow(qPrintable("file shrinks" + sSuffix)) << "shrink" << bCompress << "sub/b.txt";
            QTest::newRow(qPrintable("file grows" + sSuffix)) << "grow" << bCompress << "a.txt";
            QTest::newRow(qPrintable("file written, same size" + sSuffix)) << "write" << bCompress << "a.txt";
        }
    }

    void swappedAfterTheWalk()
    {
        QFETCH(QString, swap);
        QFETCH(bool, compress);
        QFETCH(QString, named);
        QTemporaryDir oOutside;
        QVERIFY(QDir().mkpath(oOutside.filePath("sub")));
        QVERIFY(vorntest::writeFile(oOutside.filePath("a.txt"), "secret from outside"));
        QVERIFY(vorntest::writeFile(oOutside.filePath("sub/b.txt"), "another secret"));
        QTemporaryDir oTree;
        const QString sRoot = oTree.filePath("tree");
        QVERIFY(QDir().mkpath(sRoot + "/sub"));
        QVERIFY(vorntest::writeFile(sRoot + "/a.txt", "inside a"));
        QVERIFY(vorntest::writeFile(sRoot + "/sub/b.txt", "inside b"));

        const QStringList lPaths = m_lPaths;
        m_lPaths = QStringList{sRoot};
        auto pController = readyToSend(QStringLiteral("Échange"), compress);
        m_lPaths = lPaths;
        QVERIFY(pController);

        if (swap == "file link") {
            QVERIFY(QFile::remove(sRoot + "/a.txt"));
            QVERIFY(QFile::link(oOutside.filePath("a.txt"), sRoot + "/a.txt"));
        } else if (swap == "folder link") {
            QVERIFY(QDir().rename(sRoot + "/sub", oTree.filePath("moved")));
            QVERIFY(QFile::link(oOutside.filePath("sub"), sRoot + "/sub"));
        } else if (swap == "shrink") {
            QVERIFY(QFile::resize(sRoot + "/sub/b.txt", 2));
        } else if (swap == "grow") {
            QVERIFY(vorntest::writeFile(sRoot + "/a.txt", "inside a, and more"));
        } else if (swap == "write") {
            QVERIFY(vorntest::writeFile(sRoot + "/a.txt", "INSIDE A") && vorntest::modifiedLater(sRoot + "/a.txt"));
        } else {
            QVERIFY(QFile::remove(sRoot + "/a.txt"));
            QCOMPARE(::mkfifo(QFile::encodeName(sRoot + "/a.txt").constData(), 0600), 0);
        }
        const int nUploads = requestsTo("/printer/uploadvornchunked/").size();

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors.size(), 1);
        QCOMPARE(lErrors.first(),
                 QString("Le fichier %1 a été modifié pendant la préparation du transfert")
                     .arg(KSOutsideText::isolatedPath(sRoot + "/" + named)));
        QCOMPARE(requestsTo("/printer/uploadvornchunked/").size(), nUploads);
        QVERIFY(declared(pController->document().sContentName).value("declarations").toArray().isEmpty());
        // Nothing of the outside files reached the work files.
        if (compress)
            QVERIFY(pController->m_sArchivePath.isEmpty() || !QFile::exists(pController->m_sArchivePath) ||
                    !vorntest::readFile(pController->m_sArchivePath).contains("secret"));
        waitForTasks();
    }

    // Another user who may write in ~/.local swaps the maker's folder for a
    // link to a tree of hers once the build has checked the work folder, at
    // each point where the build then makes, writes, reads or sends a work
    // file, or between a failed run and the retry that takes up its work
    // file. Nothing is made or written in her tree: the build goes on in the
    // folder it checked (its files there only the user's), the transfer
    // reaches the service whole, and its files are removed from that folder.
    void workFolderSwappedAfterItsCheck_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("step");
        QTest::addColumn<float>("progress");
        const QString sMaking = QStringLiteral("Chiffrement local de votre fichier");
        const QString sSending = QStringLiteral("Envoi du fichier chiffré sur la plateforme VornFiles");
        QTest::newRow("files, once the work file is made") << false << false << sMaking << -1.0f;
        QTest::newRow("archive, once the work file is made") << true << false << sMaking << -1.0f;
        QTest::newRow("archive, before the encryption") << true << false << QString() << 0.20f;
        QTest::newRow("files, before the signature") << false << false << QString() << 0.75f;
        QTest::newRow("files, before the upload") << false << false << sSending << -1.0f;
        QTest::newRow("archive, before the local copy") << true << true << sSending << -1.0f;
        // The reservation fails once: the retry appends to the work file.
        QTest::newRow("archive, before a retry") << true << false << QStringLiteral("retry") << -1.0f;
    }

    void workFolderSwappedAfterItsCheck()
    {
        QFETCH(bool, compress);
        QFETCH(bool, local);
        QFETCH(QString, step);
        QFETCH(float, progress);
        const QString sCache = VornTransferController::cacheFolder();
        const QString sMaker = QFileInfo(QFileInfo(sCache).absolutePath()).absolutePath();
        const QString sBelowMaker = QDir(sMaker).relativeFilePath(sCache);
        const QString sChecked = sMaker + ".checked";
        QTemporaryDir oHers;
        QTemporaryDir oCopies;
        QVERIFY(QDir().mkpath(oHers.filePath(sBelowMaker)));
        auto pController = readyToSend(QStringLiteral("Échange"), compress);
        QVERIFY(pController);
        pController->document().bSaveLocal = local;
        pController->document().bSendMail = local;
        pController->document().sLocalPath = oCopies.filePath("copie.vorn");
        // What her tree ever held, looked at each time the build reports.
        QSet<QString> oSeen;
        const auto lookAtHers = [&] {
            QDirIterator it(oHers.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                oSeen.insert(QDir(oHers.path()).relativeFilePath(it.next()));
        };
        bool bSwapped = false;
        const auto swap = [&] {
            if (bSwapped)
                return;
            bSwapped = QDir().rename(sMaker, sChecked)
                       && QFile::link(QDir::cleanPath(oHers.path()), QDir::cleanPath(sMaker));
        };
        const auto restore = qScopeGuard([&] {
            if (QFileInfo(sMaker).isSymLink())
                QFile::remove(sMaker);
            if (QFileInfo::exists(sChecked))
                QDir().rename(sChecked, sMaker);
            m_oService.control("fail/clear");
        });
        // The work files as they lie in the folder the build checked, read
        // once both are made.
        QMap<QString, int> mModes;
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue == 0.20f && mModes.isEmpty()) {
                        // Below the maker's folder, wherever it is now.
                        QStringList lFiles{sBelowMaker + "/" + QFileInfo(pController->m_sWorkFile).fileName()};
                        if (compress)
                            lFiles << sBelowMaker + "/" + pController->document().sContentName + "/"
                                          + QFileInfo(pController->m_sArchivePath).fileName();
                        for (const QString& sFile : lFiles) {
                            struct stat oInfo {};
                            const QString sPath = (bSwapped ? sChecked : sMaker) + "/" + sFile;
                            const int nFound = ::lstat(QFile::encodeName(sPath).constData(), &oInfo);
                            mModes.insert(sFile, nFound == 0 ? int(oInfo.st_mode & 0777777) : -1);
                        }
                    }
                    if (a_fValue == progress)
                        swap();
                    lookAtHers();
                },
                Qt::DirectConnection);
        connect(pController.get(), &VornTransferController::transferStep, pController.get(),
                [&](const QString& a_sStep) {
                    if (a_sStep == step)
                        swap();
                    lookAtHers();
                },
                Qt::DirectConnection);

        QStringList lErrors;
        if (step == "retry") {
            m_oService.control("fail", {{"path", "/v1/printer/reservedocument"}, {"status", 500}, {"times", 1}});
            QVERIFY(!run(*pController, 1, lErrors));
            QCOMPARE(lErrors.size(), 1);
            QCOMPARE(pController->m_nStep, 1);
            lErrors.clear();
            swap();
        }
        const bool bSent = run(*pController, 0, lErrors);
        QVERIFY(bSwapped);
        QVERIFY(QFileInfo(sMaker).isSymLink());
        lookAtHers();
        QStringList lHers = oSeen.values();
        lHers.sort();
        QCOMPARE(lHers, (QStringList{QFileInfo(sBelowMaker).path(), sBelowMaker}));
        QCOMPARE(lErrors, QStringList());
        QVERIFY(bSent);

        const QByteArray oContainer =
            local ? vorntest::readFile(pController->document().sLocalPath)
                  : vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        checkDeclared(*pController, oContainer, compress, local);

        // The work files were there as regular files, the user's alone, and
        // are gone from the folder that was checked once the controller is.
        QCOMPARE(mModes.size(), compress ? 2 : 1);
        for (auto oMode = mModes.cbegin(); oMode != mModes.cend(); ++oMode)
            QVERIFY2(oMode.value() == (S_IFREG | 0600),
                     qPrintable(oMode.key() + ": " + QString::number(oMode.value(), 8)));
        const QString sCheckedCache = sChecked + "/" + sBelowMaker;
        const QString sContentFolder = sCheckedCache + "/" + pController->document().sContentName;
        pController.reset();
        waitForTasks();
        QVERIFY(QFileInfo(sCheckedCache).isDir());
        for (auto oMode = mModes.cbegin(); oMode != mModes.cend(); ++oMode) {
            const QString sFile = sChecked + "/" + oMode.key();
            QVERIFY2(!QFileInfo::exists(sFile), qPrintable(sFile));
        }
        QVERIFY(!QFileInfo::exists(sContentFolder));
    }

    // The plain archive and the ciphertext lie in folders only the user can
    // enter, in files only he can read, and go when SIGTERM ends the process.
    void workFilesPrivateAndRemovedOnTermination()
    {
        auto pController = readyToSend(QStringLiteral("Privé"), true);
        QVERIFY(pController);
        VornWorkFiles::removeOnTermination();
        const QString sCache = VornTransferController::cacheFolder();
        // Loosened as an earlier version left it: the build narrows it again.
        QVERIFY(QDir().mkpath(sCache));
        QVERIFY(QFile::setPermissions(sCache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
        QString sArchive;
        QString sWorkFile;
        QMap<QString, int> mModes;
        int nStatus = 0;
        // Once the archive is packed, on the build's own thread: a copy of the
        // process is ended by SIGTERM while both work files exist.
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue != 0.20f || !sArchive.isEmpty())
                        return;
                    sArchive = pController->m_sArchivePath;
                    sWorkFile = pController->m_sWorkFile;
                    for (const QString& sPath : {sCache, QFileInfo(sArchive).absolutePath(), sArchive, sWorkFile}) {
                        struct stat oInfo {};
                        ::stat(QFile::encodeName(sPath).constData(), &oInfo);
                        mModes.insert(sPath, int(oInfo.st_mode & 07777));
                    }
                    const pid_t nChild = ::fork();
                    if (nChild == 0) {
                        ::raise(SIGTERM);
                        ::_exit(3);
                    }
                    ::waitpid(nChild, &nStatus, 0);
                },
                Qt::DirectConnection);
        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QVERIFY(!sArchive.isEmpty());
        QCOMPARE(mModes.value(sCache), 0700);
        QCOMPARE(mModes.value(QFileInfo(sArchive).absolutePath()), 0700);
        QCOMPARE(mModes.value(sArchive), 0600);
        QCOMPARE(mModes.value(sWorkFile), 0600);
        QVERIFY(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGTERM);
        QVERIFY(!QFile::exists(sArchive));
        QVERIFY(!QFile::exists(QFileInfo(sArchive).absolutePath()));
        QVERIFY(!QFile::exists(sWorkFile));
        // This process carries on without them and says so.
        QCOMPARE(lErrors, QStringList{QString("Le fichier %1 est inaccessible").arg(KSOutsideText::isolatedPath(sArchive))});
        waitForTasks();
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
    }

    // Under a mask that takes nothing away, every level the build makes above
    // its work files is the user's alone, and so are the files; an
    // application folder that is another user's stops the build before
    // anything is written there, and the error names it.
    void workFoldersUnderOpenMask()
    {
        const QString sCache = VornTransferController::cacheFolder();
        const QString sApplication = QFileInfo(sCache).absolutePath();
        const QString sMaker = QFileInfo(sApplication).absolutePath();
        QVERIFY(QDir(sMaker).removeRecursively());
        // Before the controller: its build thread writes them until it ends.
        QMap<QString, int> mModes;
        QString sArchive;
        auto pController = readyToSend(QStringLiteral("Masque"), true);
        QVERIFY(pController);
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue != 0.20f || !sArchive.isEmpty())
                        return;
                    sArchive = pController->m_sArchivePath;
                    for (const QString& sPath : {sMaker, sApplication, sCache, QFileInfo(sArchive).absolutePath(),
                                                 sArchive, pController->m_sWorkFile}) {
                        struct stat oInfo {};
                        ::lstat(QFile::encodeName(sPath).constData(), &oInfo);
                        mModes.insert(sPath, int(oInfo.st_mode & 07777));
                    }
                },
                Qt::DirectConnection);
        QStringList lErrors;
        const mode_t nMask = ::umask(0);
        const bool bSent = run(*pController, 0, lErrors);
        ::umask(nMask);
        QVERIFY(bSent);
        QCOMPARE(mModes.size(), 6);
        for (auto oMode = mModes.cbegin(); oMode != mModes.cend(); ++oMode) {
            const int nExpected = oMode.key() == sArchive || oMode.key() == pController->m_sWorkFile ? 0600 : 0700;
            QVERIFY2(oMode.value() == nExpected, qPrintable(oMode.key() + ": " + QString::number(oMode.value(), 8)));
        }
        pController.reset();
        waitForTasks();

        if (::geteuid() != 0)
            return;
        QCOMPARE(::chown(QFile::encodeName(sApplication).constData(), 65534, 65534), 0);
        pController = readyToSend(QStringLiteral("Ouvert"), true);
        QVERIFY(pController);
        lErrors.clear();
        const bool bRefusedSent = run(*pController, 1, lErrors);
        QCOMPARE(::chown(QFile::encodeName(sApplication).constData(), 0, 0), 0);
        QVERIFY(!bRefusedSent);
        QCOMPARE(lErrors,
                 QStringList{VornStorageNotices::workFolderText({VornSafeFolder::Fault::OtherOwner, sApplication})});
        QCOMPARE(pController->m_nStep, 0);
        QVERIFY(pController->m_sWorkFile.isEmpty());
        waitForTasks();
    }

    // Quitting while one large file is being compressed ends at once: the
    // compression stops at its next block, without an error, and the plain
    // archive goes with the controller. (Incompressible data, so that the
    // whole file would take many seconds more to compress.)
    void quittingDuringCompression()
    {
        QTemporaryDir oFolder;
        const QString sLarge = oFolder.filePath("large.bin");
        {
            QFile oFile(sLarge);
            QVERIFY(oFile.open(QIODevice::WriteOnly));
            QByteArray oBlock(1024 * 1024, '\0');
            for (int i = 0; i < 256; ++i) {
                CryptoPP::AutoSeededRandomPool().GenerateBlock(reinterpret_cast<CryptoPP::byte*>(oBlock.data()),
                                                               size_t(oBlock.size()));
                QCOMPARE(oFile.write(oBlock), qint64(oBlock.size()));
            }
        }
        const QStringList lPaths = m_lPaths;
        m_lPaths = QStringList{sLarge};
        auto pController = readyToSend(QStringLiteral("Compression"), true);
        m_lPaths = lPaths;
        QVERIFY(pController);
        // The files are hashed before they are packed, with a pause after
        // each block: none here.
        const int nPause = VornTransferController::s_nBlockPauseMs.exchange(0);
        const auto oRestore = qScopeGuard([nPause] { VornTransferController::s_nBlockPauseMs = nPause; });
        QSignalSpy oErrors(pController.get(), &VornTransferController::generateTransferError);
        QVERIFY(pController->startBuild());
        // The archive being written, found where the build puts it.
        const auto archive = [] {
            QDirIterator it(VornTransferController::cacheFolder(), {"Compression.zip"}, QDir::Files,
                            QDirIterator::Subdirectories);
            return it.hasNext() ? it.next() : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(archive()).size() > 1024 * 1024, 120000);
        const QString sArchive = archive();

        qint64 nQuitMs = -1;
        QVERIFY(vorntest::runUntilQuit([&] {
            QElapsedTimer oClock;
            oClock.start();
            pController->closeVornPrinter(true);
            nQuitMs = oClock.elapsed();
        }, 120000));
        QVERIFY2(nQuitMs >= 0 && nQuitMs < 2000, qPrintable(QString::number(nQuitMs)));
        QVERIFY2(QFileInfo(sArchive).size() < 200 * 1024 * 1024, qPrintable(QString::number(QFileInfo(sArchive).size())));
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(pController->m_nStep, 3);
        pController.reset();
        QVERIFY(!QFile::exists(sArchive));
    }

    // Quitting just after SEND: the question says the transfer is
    // being sent; the sending ends behind it (the declaration answers late),
    // and the question then says that the transfer was sent. Return answers
    // no; the success page is there with QUITTER focused. (The upload too
    // is answered late: the question is read before the declaration leaves,
    // which it would then tell.)
    void quitQuestionFollowsTheSending()
    {
        auto pController = readyToSend(QStringLiteral("Question"), false);
        QVERIFY(pController);
        m_oService.control("fail", {{"path", "/v1/printer/uploadvornchunked"}, {"delay", 2}, {"times", 1}});
        m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"delay", 3}, {"times", 1}});
        vorntest::ControllerProbe::window(*pController) = new VornPrinterWindow(*pController, true);
        auto* pOutput = new VornTransferOutput(*pController, pController->window());
        pController->m_pOutputScreen = pOutput;
        pController->window()->show();
        // Shown, the progress screen starts the sending.
        pController->window()->setScreen(pOutput);
        QVERIFY(pOutput->isSending());
        QString sAsked;
        QString sThen;
        VornTransferController* pRaw = pController.get();
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            auto* pText = a_pBox->findChild<QLabel*>("message");
            sAsked = pText->text();
            // The text read below tells whether the sending ended meanwhile.
            (void)QTest::qWaitFor([pRaw] { return pRaw->m_bDone; }, 90000);
            sThen = pText->text();
            QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
        });
        pController->closeVornPrinter(false);
        QVERIFY(pWatch && *pWatch);
        QVERIFY2(sAsked.startsWith(QString::fromUtf8("L'envoi de votre transfert est en cours.")), qPrintable(sAsked));
        QVERIFY2(sThen.startsWith(QString::fromUtf8("Votre transfert a été envoyé.")), qPrintable(sThen));
        QVERIFY(pController->m_bDone);
        QVERIFY(!pController->cancelled());
        QVERIFY(pController->window()->isVisible());
        QWidget* pDone = pOutput->findChild<QWidget*>("doneScreen");
        QVERIFY(pDone && pDone->isVisible());
        QCOMPARE(pController->window()->focusWidget(), pDone->findChild<QWidget*>("quitButton"));
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        waitForTasks();
    }

    // Closing the window while the declaration's answer is awaited: its
    // body has left and the service may hold the transfer; the question says
    // so. "Oui" ends the program; the service holds the transfer once. The
    // declaration stopped by the close is of unknown outcome, not refused:
    // its record stays for the next TRANSFER of the same files to ask about,
    // before it sends anything.
    void quitWhileTheDeclarationIsAwaited()
    {
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        auto pController = readyToSend(QStringLiteral("Question"), false);
        QVERIFY(pController);
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        QVERIFY(oFront.holdAnswers(sDeclaration, 120));
        vorntest::ControllerProbe::window(*pController) = new VornPrinterWindow(*pController, true);
        // The window's close asks, as the program's start connects it.
        connect(pController->window(), SIGNAL(closeVornPrinter()), pController.get(), SLOT(closeVornPrinter()));
        auto* pOutput = new VornTransferOutput(*pController, pController->window());
        pController->m_pOutputScreen = pOutput;
        pController->window()->show();
        // Shown, the progress screen starts the sending.
        pController->window()->setScreen(pOutput);
        // The service took it; its answer waits in the front.
        QTRY_VERIFY_WITH_TIMEOUT(oFront.taken(sDeclaration) > 0, 90000);

        QString sAsked;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QSignalSpy oErrors(pController.get(), &VornTransferController::generateTransferError);
        VornTransferController* pRaw = pController.get();
        QVERIFY(vorntest::runUntilQuit([pRaw] { pRaw->window()->close(); }, 30000));
        QCOMPARE(sAsked, QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le "
                                           "sait encore. Si vous quittez maintenant, cela reste inconnu : le "
                                           "programme le demandera au serveur au prochain transfert de ces mêmes "
                                           "fichiers, avant tout nouvel envoi. Voulez-vous quitter ?"));
        QVERIFY(!pController->m_bDone);
        const QString sContentName = pController->document().sContentName;
        const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QString sRecord = lRecords.first();
        const auto oGone = qScopeGuard([&sRecord] { QFile::remove(sRecord); });
        // Stopped by the close: no failure offered for a retry.
        waitForTasks();
        QCOMPARE(oErrors.count(), 0);
        pController.reset();
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);
        QCOMPARE(vorntest::readFile(sRecord).split('\n').value(0), sContentName.toLatin1());
    }

    // Quitting during a request cancels it: no error to retry, and the close
    // does not wait for the service.
    void quittingCancelsTheRequest()
    {
        auto pController = readyToSend(QStringLiteral("Arrêt"), false);
        QVERIFY(pController);
        m_oService.control("upload/fail", {{"chunk", 0}, {"mode", "stall"}, {"seconds", 120}});
        QSignalSpy oErrors(pController.get(), &VornTransferController::generateTransferError);
        QVERIFY(pController->startBuild());
        QTRY_VERIFY_WITH_TIMEOUT(pController->m_nStep == 9 && !requestsTo("/printer/uploadvornchunked/"
                                                                            + pController->document().sContentName).isEmpty(),
                                 60000);
        // The close quits the program's event loop: it is made from that
        // loop, as in the program, so that the loops of the tests after it
        // (and of the checks below) still run.
        qint64 nCloseMs = -1;
        QVERIFY(vorntest::runUntilQuit([&] {
            QElapsedTimer oTimer;
            oTimer.start();
            pController->closeVornPrinter(true);
            nCloseMs = oTimer.elapsed();
        }, 60000));
        QVERIFY2(nCloseMs >= 0 && nCloseMs < 30000, qPrintable(QString::number(nCloseMs)));
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(pController->m_nStep, 9);
        QVERIFY(declared(pController->document().sContentName).value("declarations").toArray().isEmpty());
        m_oService.control("upload/fail/clear");
    }
};

int main(int argc, char** argv)
{
    return transferSendingMain<TestTransferWorkFiles>(argc, argv);
}
#include "tst_transferworkfiles.moc"
