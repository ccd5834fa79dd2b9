// The MANAGE mode as a user meets it: a document printed to the local service
// with a local copy, then that copy opened with "MANAGE file.vorn", signed in
// on the login screen, its recipients and rights changed on the management
// screen with clicks and keys. What the service then holds is opened the way
// the new recipient would: its wrapped keys, RSA-decrypted with its private
// key, must open the content of the original copy.
#include "protection/managemodetest.h"

class TestManageMode : public ManageModeTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void init() { useDocument(m_oPlain); }

    // A document open in a MANAGE window is that window's: a second MANAGE
    // of it, by its path or a copy's, says so before the sign-in and offers
    // to quit (Return) or to open it anyway, whether the first is the
    // program in a process of its own or a window of this one, and on a home
    // on NFS too. Where the file system refuses locks, whether it is open
    // elsewhere cannot be told: every start asks the same way. A window
    // opened anyway holds the document too: once the first is gone, a third
    // is still told of it. Once every window is gone, the document opens
    // without a word.
    void secondWindowOfTheSameDocument_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("openAnyway");
        QTest::addColumn<vorntest::LockMode>("locks");
        const vorntest::LockMode eLocal = vorntest::LockMode::Local;
        QTest::newRow("the program, quit") << true << false << false << eLocal;
        QTest::newRow("the program, a copy, quit") << true << true << false << eLocal;
        QTest::newRow("a window, opened anyway") << false << false << true << eLocal;
        QTest::newRow("the program, a copy, opened anyway") << true << true << true << eLocal;
        QTest::newRow("home on NFS, quit") << false << false << false << vorntest::LockMode::Nfs;
        QTest::newRow("home on NFS, opened anyway") << false << false << true << vorntest::LockMode::Nfs;
        QTest::newRow("no lock manager, opened anyway")
            << false << false << true << vorntest::LockMode::NoLockManager;
    }

    void secondWindowOfTheSameDocument()
    {
        QFETCH(bool, program);
        QFETCH(bool, copy);
        QFETCH(bool, openAnyway);
        QFETCH(vorntest::LockMode, locks);
        const bool bUnsure = locks == vorntest::LockMode::NoLockManager;
        QString sPath = m_sCopy;
        if (copy) {
            sPath = m_oCopies.filePath(QStringLiteral("autre copie.vorn"));
            QFile::remove(sPath);
            QVERIFY(QFile::copy(m_sCopy, sPath));
        }
        const QDir oHolds(VornManagerController::openDocumentsFolder());
        QProcess oFirstProgram;
        std::unique_ptr<ManageController> pFirst;
        const auto oEnd = qScopeGuard([&oFirstProgram] {
            if (oFirstProgram.state() != QProcess::NotRunning) {
                ::kill(pid_t(oFirstProgram.processId()), SIGTERM);
                oFirstProgram.waitForFinished(30000);
            }
        });
        if (program) {
            oFirstProgram.setProcessChannelMode(QProcess::ForwardedChannels);
            oFirstProgram.start(QStringLiteral(VORN_PROGRAM), {"MANAGE", m_sCopy});
            QVERIFY(oFirstProgram.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(oHolds.entryList(QDir::Files).size() == 1
                                         && lockedByAnother(oHolds.filePath(oHolds.entryList(QDir::Files).first())),
                                     60000);
        }
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        if (!program) {
            pFirst = std::make_unique<ManageController>(m_sCopy, true);
            // Where nothing can be told, the first is asked too.
            auto pWatch = whenShown<KSMessageBoxYN>(
                [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton); });
            QVERIFY(pFirst->init());
            QCOMPARE(bool(*pWatch), bUnsure);
        }

        const QString sOpenElsewhere =
            bUnsure ? VornManagerController::unsureOpenText() : VornManagerController::openElsewhereText();
        auto pSecond = std::make_unique<ManageController>(sPath, true);
        QString sAnswers;
        QCOMPARE(openedAsked(*pSecond, openAnyway, &sAnswers), openAnyway ? sOpenElsewhere : QString("quit"));
        if (openAnyway) {
            // Its window is told from the first one by its number, and a
            // third from both; where nothing can be told, no number.
            const QString sNumber = bUnsure ? QString() : QString::fromUtf8(" — 2");
            pSecond->launch();
            QCOMPARE(pSecond->window()->windowTitle(), sPath + sNumber);
            QCOMPARE(pSecond->window()->accessibleName(),
                     QString::fromUtf8("Gérer « %1 »").arg(QFileInfo(sPath).fileName()) + sNumber);
            if (!bUnsure) {
                ManageController oThird(sPath, true);
                QCOMPARE(openedAsked(oThird, true), sOpenElsewhere);
                oThird.launch();
                QCOMPARE(oThird.window()->windowTitle(), sPath + QString::fromUtf8(" — 3"));
            }
        }
        QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Ouvrir quand même, Return: Quitter"));
        if (!openAnyway)
            pSecond.reset();

        // The first window goes (the program on a SIGTERM): the document is
        // still open in the second, if it was opened anyway.
        if (program) {
            QCOMPARE(::kill(pid_t(oFirstProgram.processId()), SIGTERM), 0);
            QVERIFY(oFirstProgram.waitForFinished(30000));
        }
        pFirst.reset();
        if (bUnsure)
            return;
        if (pSecond) {
            ManageController oThird(sPath, true);
            QCOMPARE(openedAsked(oThird, false), QString("quit"));
            pSecond.reset();
        }
        // Every window gone: the next opens the document at once.
        ManageController oNext(sPath, true);
        auto pRefused = vorntest::refuseWhenShown<KSMessageBoxYN>(2000);
        QVERIFY(oNext.init());
        QVERIFY(!*pRefused);
    }

    // A program data folder that fails its checks ("documents" a link or a
    // file) cannot keep the window's hold, which only warns of another
    // window: whether the document is open elsewhere cannot be told, and the
    // start says so before the sign-in, naming the folder and why, with
    // "Quitter" (Return) or "Ouvrir quand même", as for a lock that cannot
    // be told. The folder is left as it is.
    void documentsFolderThatFailsItsChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("openAnyway");
        QTest::newRow("a link, quit") << "link" << int(VornSafeFolder::Fault::Link) << false;
        QTest::newRow("a link, opened anyway") << "link" << int(VornSafeFolder::Fault::Link) << true;
        QTest::newRow("a file, opened anyway") << "file" << int(VornSafeFolder::Fault::NotFolder) << true;
    }

    void documentsFolderThatFailsItsChecks()
    {
        QFETCH(QString, kind);
        QFETCH(int, fault);
        QFETCH(bool, openAnyway);
        const QString sFolder = VornManagerController::openDocumentsFolder();
        QTemporaryDir oElsewhere;
        QDir(sFolder).removeRecursively();
        QVERIFY(kind == "link" ? QFile::link(oElsewhere.path(), sFolder) : vorntest::writeFile(sFolder, "x"));
        const auto oBack = qScopeGuard([&] { QFile::remove(sFolder); });

        ManageController oRun(m_sCopy, true);
        QString sAnswers;
        const QString sExpected = VornManagerController::unusableFolderText(
            VornSafeFolder::Finding(VornSafeFolder::Fault(fault), sFolder));
        QCOMPARE(openedAsked(oRun, openAnyway, &sAnswers), openAnyway ? sExpected : QString("quit"));
        QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Ouvrir quand même, Return: Quitter"));
        QVERIFY(sExpected.contains(KSOutsideText::isolatedPath(sFolder)));
        QCOMPARE(QFileInfo(sFolder).isSymLink(), kind == "link");
        QCOMPARE(QDir(oElsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // The printed copy opened in MANAGE mode: one recipient and the print
    // right changed on the screen reach the service, and the newcomer's keys
    // open the original content.
    void changeRecipientsAndRights()
    {
        const int nBefore = declarations(m_sContentName).size();
        startProgram(m_sCopy);
        QCOMPARE(m_pManager->document().sContentName, m_sContentName);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QCOMPARE(m_pManager->window()->windowTitle(), QStringLiteral("Budget 2027"));
        QVERIFY(KSPageTabs::isSelected(child<QAbstractButton>(pScreen, "contacts")));
        QVERIFY(child<QWidget>(pScreen, "optionsContainer")->isHidden());

        addRecipient(pScreen, kNewcomer);
        click(pScreen, "options");
        QVERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
        QVERIFY(!pForbidPrint->isChecked());
        QTest::mouseClick(pForbidPrint, Qt::LeftButton, {}, QPoint(4, pForbidPrint->height() / 2));
        QVERIFY(pForbidPrint->isChecked());
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QVERIFY2(!child<QWidget>(pScreen, "buttonContainer")->isEnabled(), qPrintable(bandText(pScreen)));
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());

        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nBefore + 1);
        const QJsonObject oFirst = oDeclarations.at(0).toObject().value("params").toObject();
        const QJsonObject oUpdate = oDeclarations.last().toObject().value("params").toObject();
        // Nothing new was encrypted: no index, the stored version and integrity value.
        QVERIFY(!oUpdate.contains("index"));
        QCOMPARE(oUpdate.value("version"), oFirst.value("version"));
        QCOMPARE(oUpdate.value("hmac"), oFirst.value("hmac"));
        QCOMPARE(oUpdate.value("printable").toString(), QStringLiteral("false"));
        QCOMPARE(oUpdate.value("downloadable").toString(), QStringLiteral("true"));
        QCOMPARE(oUpdate.value("title").toString(), QStringLiteral("Budget 2027"));

        const QJsonArray oUsers = QJsonDocument::fromJson(oUpdate.value("users").toString().toUtf8()).array();
        QCOMPARE(oUsers.size(), 1);
        QCOMPARE(oUsers.at(0).toObject().value("username").toString(), kSender);
        const QJsonObject oNewcomer = findUser(oUsers, kNewcomer);
        QVERIFY(!findUser(oUsers, kReader).isEmpty());
        QVERIFY(!oNewcomer.isEmpty());

        // The newcomer opens the content of the copy with its own key.
        const CryptoPP::InvertibleRSAFunction oKey = recipientKey(kNewcomer);
        const QByteArray oAes = vorntest::unwrapKey(oKey, 0, oNewcomer.value("aeskey").toString());
        const QByteArray oHmac = vorntest::unwrapKey(oKey, 0, oNewcomer.value("hmackey").toString());
        QCOMPARE(oAes.size(), 32);
        QCOMPARE(oAes, m_oContentKey);
        QByteArray oPdf;
        QVERIFY(openCopy(oAes, oPdf));
        QCOMPARE(oPdf, m_oPdf);
        QCOMPARE(vorntest::hmacSha256Base64(oHmac, vorntest::readFile(m_sCopy)),
                 oFirst.value("hmac").toString().toLatin1());

        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
    }

    // The recipients read from the stored document carry whether each is
    // of the sender's company, or without the mark the service is asked
    // (the update waiting meanwhile): "Activer pour tous sauf membres de ma
    // société" leaves the colleague alone, gives the receipt to the others,
    // says so, and the update declares just that.
    void acknowledgementButTheCompanyOfAStoredDocument_data()
    {
        QTest::addColumn<bool>("marks");
        QTest::newRow("marked") << true;
        QTest::newRow("asked") << false;
    }

    void acknowledgementButTheCompanyOfAStoredDocument()
    {
        QFETCH(bool, marks);
        m_oService.control("directory", {{"marks", marks}});
        const auto oMarks = qScopeGuard([this] {
            m_oService.control("directory", {{"marks", true}});
            m_oService.control("fail/clear");
        });
        const QString sCheck = QStringLiteral("/v1/printer/isfromsamecompany");
        // Answered late enough to be seen waiting.
        m_oService.control("fail", {{"path", sCheck}, {"delay", 0.5}});
        const QString sBefore = lastDeclared().value("users").toString();
        const auto oRestore = qScopeGuard([&] { QVERIFY(declareElsewhere({{"users", sBefore}})); });
        // The reader, an account of the sender's company, and the newcomer,
        // outside it, once each.
        QVERIFY(declareElsewhere({{"users", usersChanged(kNewcomer, QString())}}));
        QVERIFY(declareElsewhere({{"users", usersChanged(QString(), kNewcomer)}}));
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pScreen, "contactEdit")->isEnabled(), 30000);
        m_oService.control("log/clear");

        vorntest::AccessibleEvents oEvents;
        auto* pMenuButton = child<QPushButton>(pScreen, "ackMenuBtn");
        pMenuButton->setFocus(Qt::TabFocusReason);
        bool bChosen = false;
        QTimer::singleShot(100, [&] {
            auto* pMenu = vorntest::visibleTopLevel<QMenu>();
            QVERIFY(pMenu);
            QTest::keyClick(pMenu, Qt::Key_Down);
            QTest::keyClick(pMenu, Qt::Key_Return);
            bChosen = true;
        });
        QTest::keyClick(pMenuButton, Qt::Key_Space);
        QTRY_VERIFY(bChosen);
        auto* pValidate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QCOMPARE(pValidate->isEnabled(), marks);
        QTRY_VERIFY_WITH_TIMEOUT(!oEvents.announcements().isEmpty(), 30000);
        QVERIFY(pValidate->isEnabled());
        QCOMPARE(oEvents.announcements(),
                 QStringList{QString::fromUtf8("Accusé de réception activé pour vos destinataires hors de votre "
                                               "société, les autres inchangés.")});
        QStringList lAsked;
        for (const QJsonValue& oRequest : m_oService.control("log").value("requests").toArray()) {
            if (oRequest.toObject().value("path").toString() == sCheck)
                lAsked << oRequest.toObject().value("params").toObject().value("username").toString();
        }
        QCOMPARE(lAsked.contains(kReader), !marks);
        QCOMPARE(lAsked.contains(kNewcomer), !marks);
        QStringList lTicked;
        for (auto* pRow : pScreen->findChildren<VornPrinterContactCell*>()) {
            const VornEnlistmentContact* pRecord = pRow->contact();
            if (pRecord->m_bOwner)
                continue;
            QCOMPARE(pRow->findChild<QCheckBox*>("ackState")->isChecked(), pRecord->m_bAcknowledge);
            if (pRecord->m_bAcknowledge)
                lTicked << pRecord->m_sUserName;
        }
        QVERIFY2(!lTicked.contains(kReader), qPrintable(lTicked.join(", ")));
        QVERIFY2(lTicked.contains(kNewcomer), qPrintable(lTicked.join(", ")));

        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        const QJsonArray oUsers = usersOf(lastDeclared());
        QCOMPARE(findUser(oUsers, kReader).value("acknowledge").toBool(), false);
        QCOMPARE(findUser(oUsers, kNewcomer).value("acknowledge").toBool(), true);
        quitFromTheScreen();
    }

    // A copy that cannot be used ends the program at once with a failure
    // status, the user told why; nothing is sent.
    void unusableCopies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        const QByteArray oCopy = vorntest::readFile(m_sCopy);
        QTest::newRow("missing") << "missing" << QByteArray() << QString::fromUtf8("» n'existe pas");
        QTest::newRow("a folder") << "folder" << QByteArray() << QString::fromUtf8("» est un dossier");
        QTest::newRow("a link that leads nowhere")
            << "dangling" << QByteArray() << QString::fromUtf8("» est un lien vers un fichier qui n'existe pas");
        QTest::newRow("a socket") << "socket" << QByteArray() << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("not readable") << "unreadable" << oCopy << QString::fromUtf8("» ne peut pas être lu");
        QTest::newRow("not a container") << "file" << QByteArray("Budget 2027\nLigne 1;Ligne 2\n").repeated(20)
                                         << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("format 10") << "file" << vorntest::le32(10) + oCopy.mid(4)
                                   << QString::fromUtf8("n'est pas un document VornFiles");
        // Fields that no version of the program wrote: the rest of the header
        // cannot be trusted to name a document.
        QTest::newRow("format 15") << "file" << vorntest::le32(15) + oCopy.mid(4)
                                   << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("unknown kind") << "file" << oCopy.left(4) + vorntest::le32(7) + oCopy.mid(8)
                                      << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("cut in its header") << "file" << oCopy.left(40) << QString::fromUtf8("est incomplet");
        // A name the service would read as empty.
        VornContainerHeader oHeader;
        QCOMPARE(VornContainerHeader::readFile(m_sCopy, oHeader), VornContainerHeader::Result::Ok);
        QByteArray oNoName = oCopy;
        const int nName = oNoName.indexOf(oHeader.contentName.toUtf8());
        QVERIFY(nName > 0);
        oNoName[nName] = '\0';
        QTest::newRow("content name beginning with a zero byte")
            << "file" << oNoName << QString::fromUtf8("n'est pas un document VornFiles");
    }

    void unusableCopies()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        if (kind == "unreadable" && ::geteuid() == 0)
            QSKIP("the superuser reads any file");
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath(QString::fromUtf8("abîmé.vorn"));
        const QByteArray oPath = QFile::encodeName(sPath);
        int nSocket = -1;
        if (kind == "file" || kind == "unreadable")
            QVERIFY(vorntest::writeFile(sPath, bytes));
        if (kind == "unreadable")
            QVERIFY(QFile::setPermissions(sPath, QFile::WriteOwner));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(sPath));
        else if (kind == "dangling")
            QVERIFY(QFile::link(oFolder.filePath("parti.vorn"), sPath));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(oPath.constData(), 0600), 0);
        else if (kind == "socket") {
            nSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un oAddress {};
            oAddress.sun_family = AF_UNIX;
            QVERIFY(size_t(oPath.size()) < sizeof oAddress.sun_path);
            std::memcpy(oAddress.sun_path, oPath.constData(), size_t(oPath.size()));
            QCOMPARE(::bind(nSocket, reinterpret_cast<sockaddr*>(&oAddress), sizeof oAddress), 0);
            QCOMPARE(::listen(nSocket, 1), 0);
        }
        const int nRequests = m_oService.control("log").value("requests").toArray().size();

        ManageController oManager(sPath, true);
        QElapsedTimer oClock;
        oClock.start();
        // A copy taken for a document would open the window and wait for the
        // user: the test then ends it with status 0.
        QTimer oWatchdog;
        oWatchdog.setSingleShot(true);
        connect(&oWatchdog, &QTimer::timeout, qApp, [] { QApplication::exit(0); });
        oWatchdog.start(10000);
        const int nExit = runManage(oManager);
        oWatchdog.stop();
        const qint64 nElapsed = oClock.elapsed();
        if (nSocket >= 0)
            ::close(nSocket);
        QCOMPARE(nExit, 1);
        QVERIFY(nElapsed < 5000);
        QVERIFY(!oManager.window());
        QCOMPARE(oManager.m_lNotices.size(), 1);
        const QString sNotice = oManager.m_lNotices.first();
        const bool bFormat = notice.contains("VornFiles") || notice.contains("incomplet");
        QVERIFY2(sNotice.startsWith(bFormat ? QString::fromUtf8("Format de fichier non supporté\n")
                                            : QString::fromUtf8("Impossible d'ouvrir le document\n")),
                 qPrintable(sNotice));
        QVERIFY2(sNotice.contains(notice), qPrintable(sNotice));
        QVERIFY2(sNotice.contains(QString::fromUtf8("abîmé.vorn\u2069 »")), qPrintable(sNotice));
        QCOMPARE(m_oService.control("log").value("requests").toArray().size(), nRequests);
    }

    // A document the service does not know, or whose stored keys do not open
    // with the user's key: the notice, then the program ends, nothing declared.
    void documentThatCannotBeManaged_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("notice");
        QTest::newRow("unknown document") << "unknown" << QString::fromUtf8("Document inconnu.");
        QTest::newRow("stored keys that do not open") << "keys"
                                                      << QString::fromUtf8("Erreur lors du déchiffrement de certaines données");
        QTest::newRow("recipients of the wrong kind") << "users" << KSWebServiceUtilities::ERROR_MISSING_DATA;
    }

    void documentThatCannotBeManaged()
    {
        QFETCH(QString, fault);
        QFETCH(QString, notice);
        QString sPath = m_sCopy;
        if (fault == "unknown") {
            // The copy of a document nobody declared.
            const QByteArray oHeader = vorntest::le32(14) + vorntest::le32(0) + vorntest::lenText("https://x.test")
                                       + vorntest::le32(1) + vorntest::lenText(QByteArray(32, 'f'))
                                       + vorntest::lenText("1.0");
            sPath = m_oCopies.filePath("inconnu.vorn");
            QVERIFY(vorntest::writeFile(sPath, oHeader + QByteArray(64, '\x11')));
        } else if (fault == "users") {
            m_oService.control("documents/answer",
                               {{"call", "documentsecurity"}, {"set", QJsonObject{{"users", QJsonObject{{"id", 1}}}}}});
        } else {
            const QByteArray oGarbage = QByteArray(256, '\x42').toBase64();
            m_oService.control("documents/answer", {{"call", "documentsecurity"},
                                                    {"set", QJsonObject{{"aeskey", QString(oGarbage)},
                                                                        {"hmackey", QString(oGarbage)}}}});
        }
        const int nDeclarations = declarations(m_sContentName).size();
        startProgram(sPath);
        QVERIFY(vorntest::runUntilQuit([this] { signIn(); }, 30000));
        waitForTasks();
        QCOMPARE(m_pManager->m_lNotices, QStringList{notice});
        QVERIFY(!m_pManager->m_pSecurityScreen);
        QVERIFY(!m_pManager->window()->isVisible());
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);
        m_pManager.reset();
    }

    // An address typed but not added is asked about before the update, from
    // either tab: no sends nothing and leaves the user in the address field,
    // with what was typed; yes updates without it.
    void typedAddressIsAskedAboutBeforeTheUpdate()
    {
        startProgram(m_sCopy);
        // A reminder of the protection, if the document has one, is read.
        auto pReminder = whenShown<VornAlternateSecurityAlert>(
            [](VornAlternateSecurityAlert* a_pAlert) {
                QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            },
            60000);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        const int nDeclarations = declarations(m_sContentName).size();
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled(), 30000);
        const QString sTyped = QStringLiteral("oublie@exemple.fr");
        QTest::keyClicks(pEdit, sTyped);
        click(pScreen, "options");
        QVERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isHidden());

        QString sAsked;
        {
            auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
            QVERIFY(*pWatch);
        }
        QVERIFY2(sAsked.startsWith("Vous avez saisi un contact sans confirmer son ajout à la liste."), qPrintable(sAsked));
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());
        QVERIFY(!child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        QCOMPARE(pEdit->text(), sTyped);
        QTRY_COMPARE(QApplication::focusWidget(), pEdit);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);

        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        const QJsonArray oUsers = QJsonDocument::fromJson(
                                      oDeclarations.last().toObject().value("params").toObject().value("users").toString().toUtf8())
                                      .array();
        QVERIFY(!findUser(oUsers, kSender).isEmpty());
        QVERIFY(findUser(oUsers, sTyped).isEmpty());
        quitFromTheScreen();
    }

    // The document's options, fetched as the program opens, their answer
    // lost on the way back: the user reads that it did not come back, and
    // "Réessayer" fetches them again and opens the management screen, or
    // "Quitter" ends the program; nothing is declared either way.
    void documentOptionsWhoseAnswerIsLost_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("Réessayer") << true;
        QTest::newRow("Quitter") << false;
    }

    void documentOptionsWhoseAnswerIsLost()
    {
        QFETCH(bool, retry);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const int nDeclarations = declarations(m_sContentName).size();
        QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity"));
        startProgram(m_sCopy);
        QString sAsked;
        auto pAnswer = whenShown<KSMessageBoxYN>(
            [&sAsked, retry](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QCOMPARE(a_pBox->findChild<QPushButton*>("yesBtn")->text(), QString("Réessayer"));
                QCOMPARE(a_pBox->findChild<QPushButton*>("noBtn")->text(), QString("Quitter"));
                QTest::mouseClick(a_pBox->findChild<QPushButton*>(retry ? "yesBtn" : "noBtn"), Qt::LeftButton);
            },
            vorntest::kSignInMs);
        if (retry) {
            signIn();
            QTRY_VERIFY_WITH_TIMEOUT(!sAsked.isEmpty() || !m_pManager->m_lNotices.isEmpty(), vorntest::kSignInMs);
            QCOMPARE(m_pManager->m_lNotices, QStringList());
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornManagerSecurity*>(screen()), vorntest::kSignInMs);
            QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), 2);
        } else {
            QVERIFY(vorntest::runUntilQuit([this] { signIn(); }, vorntest::kSignInMs));
            QCOMPARE(m_pManager->m_lNotices, QStringList());
            QVERIFY(!m_pManager->m_pSecurityScreen);
            QVERIFY(!m_pManager->window()->isVisible());
        }
        QVERIFY2(sAsked.startsWith("Le document n'a pas pu être ouvert : la réponse du serveur VornFiles n'est pas "
                                   "parvenue."),
                 qPrintable(sAsked));
        QVERIFY(!sAsked.contains(KSWebServiceUtilities::errorMessage(7)));
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);
        if (retry)
            quitFromTheScreen();
        else
            m_pManager.reset();
    }

    // A reader signing in to the screen from the keys: the focus waits on
    // the window's holder through the sign-in and while the recipients'
    // editor waits for the directories, then lands in the address field,
    // never on a control passed on the way; an update waits there too, then
    // comes back to the update button, and its outcome is said as the band
    // shows it.
    void readerEntersTheScreen()
    {
        startProgram(m_sCopy);
        QWidget* pWindow = m_pManager->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        QWidget* pLogin = screen();
        QTest::keyClicks(child<QLineEdit>(pLogin, "username"), kSender);
        QTest::keyClicks(child<QLineEdit>(pLogin, "password"), QString::fromLatin1(kPassword));
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(child<QLineEdit>(pLogin, "password"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornManagerSecurity*>(screen()), vorntest::kSignInMs);
        auto* pScreen = qobject_cast<VornManagerSecurity*>(screen());
        pScreen->setBandDuration(100000);
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled(), 30000);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pEdit));
        const auto focused = [&oEvents] {
            QStringList lFocused;
            for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
                if (oEvent.type == QAccessible::Focus)
                    lFocused << oEvent.objectName + ": " + oEvent.name;
            return lFocused;
        };
        QCOMPARE(focused(), (QStringList{"ksBusyFocus: Connexion en cours", "contactEdit: Vos destinataires"}));

        // The print right changed from the keys, then the update.
        auto* pOptions = child<QWidget>(pScreen, "options");
        pOptions->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pOptions, Qt::Key_Space);
        auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
        QVERIFY(pForbidPrint->isVisible());
        pForbidPrint->setFocus(Qt::TabFocusReason);
        const bool bForbidden = pForbidPrint->isChecked();
        QTest::keyClick(pForbidPrint, Qt::Key_Space);
        QCOMPARE(pForbidPrint->isChecked(), !bForbidden);
        auto* pUpdate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        pUpdate->setFocus(Qt::TabFocusReason);
        oEvents.clear();
        QTest::keyClick(pUpdate, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QCOMPARE(focused(),
                 (QStringList{"ksBusyFocus: Mise à jour en cours", "validateButton: METTRE A JOUR LES OPTIONS"}));
        QTRY_COMPARE(oEvents.announcements(), QStringList{bandText(pScreen)});
        quitFromTheScreen();
    }

    // A reader that keeps what it read walks MANAGE from the keys, from the
    // sign-in to an update: both tabs, a recipient added, a right changed.
    // At every event, what it kept of an object is what the program answers.
    void readerKeepsWhatItReadThroughManage()
    {
        // A recipient with an account, new to the document.
        const QString sWalker = QStringLiteral("marcheur.manage@vornfiles.test");
        QVERIFY(m_oService.control("recipient", {{"username", sWalker}, {"account", true}}).value("ok").toBool());
        vorntest::AccessibleEvents oEvents;
        startProgram(m_sCopy);
        QWidget* pWindow = m_pManager->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        QVERIFY(oEvents.walk(pWindow));
        QWidget* pLogin = screen();
        QTest::keyClicks(child<QLineEdit>(pLogin, "username"), kSender);
        QTest::keyClicks(child<QLineEdit>(pLogin, "password"), QString::fromLatin1(kPassword));
        QTest::keyClick(child<QLineEdit>(pLogin, "password"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornManagerSecurity*>(screen()), vorntest::kSignInMs);
        auto* pScreen = qobject_cast<VornManagerSecurity*>(screen());
        pScreen->setBandDuration(100000);
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled() && pEdit->hasFocus(), 30000);
        QVERIFY(oEvents.walk(pWindow));
        QTest::keyClicks(pEdit, sWalker);
        QTest::keyClick(pEdit, Qt::Key_Return);
        auto* pUpdate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(pUpdate->isEnabled() && pEdit->isEnabled(), 30000);
        QVERIFY(oEvents.walk(pWindow));

        auto* pOptions = child<QWidget>(pScreen, "options");
        pOptions->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pOptions, Qt::Key_Space);
        QTRY_VERIFY(child<QWidget>(pScreen, "optionsContainer")->isVisible());
        QVERIFY(oEvents.walk(pWindow));
        auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
        pForbidPrint->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pForbidPrint, Qt::Key_Space);
        auto* pContacts = child<QWidget>(pScreen, "contacts");
        pContacts->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pContacts, Qt::Key_Space);
        QTRY_VERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isVisible());
        QVERIFY(oEvents.walk(pWindow));

        pUpdate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pUpdate, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QTRY_VERIFY(pUpdate->hasFocus());
        QVERIFY(oEvents.walk(pWindow));

        const QStringList lStale = oEvents.staleReads();
        for (const QString& sStale : lStale)
            qWarning("%s", qPrintable(sStale));
        QCOMPARE(lStale.size(), 0);
        quitFromTheScreen();
    }

    // The tabs, and quitting: the window's close button and "QUITTER" both
    // ask, and "Annuler" keeps the program running.
    void tabsAndQuitting()
    {
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        auto* pContacts = child<QAbstractButton>(pScreen, "contacts");
        auto* pOptions = child<QAbstractButton>(pScreen, "options");
        click(pScreen, "options");
        click(pScreen, "options");
        QVERIFY(KSPageTabs::isSelected(pOptions));
        QVERIFY(!KSPageTabs::isSelected(pContacts));
        QVERIFY(!child<QWidget>(pScreen, "optionsContainer")->isHidden());
        QVERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        // The options editor fills its tab from edge to edge, as the
        // recipients editor does: its tiles are not pushed against the right.
        for (const char* sTab : {"optionsContainer", "enlistmentContainer"}) {
            QWidget* pTab = child<QWidget>(pScreen, sTab);
            pTab->show();
            QWidget* pEditor = pTab->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).value(0);
            QVERIFY2(pEditor, sTab);
            QTRY_COMPARE(pEditor->pos(), QPoint(0, 0));
            QCOMPARE(pEditor->width(), pTab->width());
        }
        child<QWidget>(pScreen, "enlistmentContainer")->hide();
        click(pScreen, "contacts");
        QVERIFY(KSPageTabs::isSelected(pContacts));
        QVERIFY(!KSPageTabs::isSelected(pOptions));
        QVERIFY(!child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        // The arrows go from tab to tab, each showing its page; at either
        // end the focus stays on the tab.
        pContacts->setFocus(Qt::TabFocusReason);
        for (const auto& oStep : {qMakePair(Qt::Key_Right, pOptions), qMakePair(Qt::Key_Right, pOptions),
                                  qMakePair(Qt::Key_Left, pContacts), qMakePair(Qt::Key_Left, pContacts)}) {
            QTest::keyClick(QApplication::focusWidget(), oStep.first);
            QCOMPARE(QApplication::focusWidget(), oStep.second);
            QVERIFY(KSPageTabs::isSelected(oStep.second));
            QCOMPARE(child<QWidget>(pScreen, "optionsContainer")->isHidden(), oStep.second != pOptions);
            QCOMPARE(child<QWidget>(pScreen, "enlistmentContainer")->isHidden(), oStep.second == pOptions);
        }

        QString sQuestion;
        {
            auto pWatch = whenShown<KSMessageBoxYN>([&sQuestion](KSMessageBoxYN* a_pBox) {
                sQuestion = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            click(child<QWidget>(pScreen, "buttonContainer"), "quitButton");
        }
        // Nothing was changed: nothing to lose.
        QCOMPARE(sQuestion, QString::fromUtf8("Etes-vous sûr de vouloir quitter ?"));
        {
            auto pWatch = whenShown<KSMessageBoxYN>(
                [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton); });
            m_pManager->window()->close();
        }
        QCOMPARE(screen(), pScreen);
        QVERIFY(m_pManager->window()->isVisible());
        QVERIFY(!m_pManager->cancelled());

        // "Oui" to QUITTER pressed from the keys: the window goes before the
        // question does, and no focus event names a control of it (QUITTER
        // itself) as it goes.
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        auto* pQuit = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "quitButton");
        pQuit->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        auto pWatch = whenShown<KSMessageBoxYN>([&oEvents](KSMessageBoxYN* a_pBox) {
            oEvents.clear();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QVERIFY(vorntest::runUntilQuit([pQuit] { QTest::keyClick(pQuit, Qt::Key_Space); }, 30000));
        QVERIFY(*pWatch);
        QCOMPARE(oEvents.focusedBut({"yesBtn", "noBtn"}).join(" | "), QString());
        waitForTasks();
        m_pManager.reset();
    }

    // The document's options are still being fetched (the service holds the
    // request) when the controller goes: it stops the fetch and waits for it.
    void closingWhileTheDocumentLoads()
    {
        startProgram(m_sCopy);
        QSignalSpy oSignedIn(m_pManager.get(), &VornController::connectUserDoneSig);
        QVERIFY(m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"hang", 60}}).value("ok").toBool());
        // The next tests need the fetch answered again, whatever this one finds.
        auto fClear = qScopeGuard([this] { m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}}); });
        // What the controller still was when the fetch reported back, on the
        // fetch's own thread: cut short by the close, the fetch reports it.
        QStringList lReportedTo;
        QObject* pWhole = m_pManager.get();
        QObject::connect(m_pManager.get(), &VornController::documentPreparationError,
                         [pWhole, &lReportedTo](const QString&) {
                             lReportedTo.append(QString::fromLatin1(pWhole->metaObject()->className()));
                         });
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(!oSignedIn.isEmpty(), 30000);
        // The fetch itself held at the service, not its nonce on the way:
        // a close between the two ends the call without a report.
        const auto fFetchHeld = [this] {
            const QJsonArray lRequests = m_oService.control("log").value("requests").toArray();
            for (const QJsonValue& oEntry : lRequests) {
                const QJsonObject oRequest = oEntry.toObject();
                if (oRequest.value("path").toString().startsWith("/v1/printer/documentsecurity")
                    && oRequest.value("finish").isNull())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fFetchHeld(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(KSRunningRequests::count(), 1, 30000);

        // Its task ended before any part of the controller went.
        m_pManager.reset();
        QCOMPARE(lReportedTo, QStringList{"kestrane::VornManagerController"});
        QCOMPARE(VornTasks::count(), 0);
        QCOMPARE(KSRunningRequests::count(), 0);
        fClear.dismiss();
        QVERIFY(m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}}).value("ok").toBool());
    }

    // While the document's options are first read no change can exist yet:
    // the quit question is the plain one, in the user's language. "Annuler"
    // keeps the program.
    void quitQuestionWhileTheOptionsAreFirstRead_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("fr") << "" << QString::fromUtf8("Etes-vous sûr de vouloir quitter ?");
        QTest::newRow("en") << "en" << QStringLiteral("Are you sure you want to quit?");
    }

    void quitQuestionWhileTheOptionsAreFirstRead()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        startProgram(m_sCopy);
        QSignalSpy oSignedIn(m_pManager.get(), &VornController::connectUserDoneSig);
        QVERIFY(m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"hang", 60}}).value("ok").toBool());
        auto fClear = qScopeGuard([this] { m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}}); });
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(!oSignedIn.isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_oService.control("log").value("requests").toArray().last().toObject().value("path")
                                     .toString()
                                     .startsWith("/v1/printer/documentsecurity"),
                                 30000);
        QVERIFY(!m_pManager->m_pSecurityScreen);

        QString sAsked;
        {
            auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            m_pManager->window()->close();
        }
        QCOMPARE(sAsked, question);
        QVERIFY(m_pManager->window()->isVisible());
        QVERIFY(!m_pManager->cancelled());
        // Going stops the read and waits for it.
        m_pManager.reset();
        QCOMPARE(VornTasks::count(), 0);
    }
};

QTEST_MAIN(TestManageMode)
#include "tst_managemode.moc"
