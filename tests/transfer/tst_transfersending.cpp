// A transfer built and sent without screens against the local service: a
// folder tree (an empty file, non-ASCII names, nested folders, a file over
// 8 MB) with and without the ZIP archive, and as a local copy. What the
// service holds is opened the way a recipient would: the owner's wrapped keys
// opened with the owner's key, the container checked against the declared
// integrity value and every record decrypted from the declared index. Then a
// failure at each step, each retried to exactly one declaration.
#include "transfer/transfersendingtest.h"

class TestTransferSending : public TransferSendingTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void archiveName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank and hyphen") << "Rapport 2024-03" << "Rapport_2024_03.zip";
        QTest::newRow("accents") << QString::fromUtf8("Résumé été") << "R_sum___t_.zip";
        QTest::newRow("kept signs") << "A;B=C@D[E]F^G_H.v2" << "A;B=C@D[E]F^G_H.v2.zip";
        QTest::newRow("signs outside the range") << "a+b,c!d(e)f{g}h|i*j\"k" << "a_b_c_d_e_f_g_h_i_j_k.zip";
        QTest::newRow("one letter left") << QString::fromUtf8("é") << "Transfer.zip";
        QTest::newRow("empty") << "" << "Transfer.zip";
        QTest::newRow("parent") << "../x" << ".._x.zip";
        QTest::newRow("dots only") << ".." << "Transfer.zip";
        QTest::newRow("three dots") << "..." << "Transfer.zip";
        // Kept by the character rule, yet no file name on the recipients'
        // systems may hold them.
        QTest::newRow("separators") << "a/b\\c:d" << "a_b_c_d.zip";
        QTest::newRow("reserved signs") << "x<y>z?w" << "x_y_z_w.zip";
    }

    void archiveName()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(VornTransferController::archiveName(title), name);
    }

    void sendToTheService_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("mode");
        QTest::newRow("files") << false << false << 0;
        QTest::newRow("zip archive") << true << false << 0;
        QTest::newRow("local copy") << false << true << 0;
        QTest::newRow("zip archive, local copy") << true << true << 0;
        QTest::newRow("files, account and password") << false << false << 1;
    }

    void sendToTheService()
    {
        QFETCH(bool, compress);
        QFETCH(bool, local);
        QFETCH(int, mode);
        QTemporaryDir oCopies;
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), compress);
        QVERIFY(pController);
        if (mode != 0)
            pController->setSecurityMode(mode, QStringLiteral("Mot-de-passe-contenu-1"));
        pController->document().bSaveLocal = local;
        pController->document().bSendMail = local;
        pController->document().sLocalPath = oCopies.filePath(QString::fromUtf8("copie été.vorn"));
        QSignalSpy oProgress(pController.get(), &VornTransferController::transferProgress);
        QSignalSpy oSteps(pController.get(), &VornTransferController::transferStep);
        const int nChunksBefore = requestsTo("/printer/uploadvornchunked/").size();

        QStringList lErrors;
        QVERIFY(run(*pController, 0, lErrors));
        QCOMPARE(lErrors, QStringList());
        QVERIFY(!pController->startBuild()); // done: a second show starts nothing
        QVERIFY(pController->m_bDone);
        QCOMPARE(pController->m_nStep, 11);
        // Declared: the content keys are no longer held.
        QVERIFY(pController->document().oAesKey.empty() && pController->document().oHmacKey.empty());
        QCOMPARE(oProgress.first().at(0).toFloat(), 0.0f);
        QCOMPARE(oSteps.first().at(0).toString(), QStringLiteral("Chiffrement local de votre fichier"));
        QCOMPARE(oSteps.last().at(0).toString(), QStringLiteral("Envoi d'un e-mail à vos destinataires"));
        // The plain archive is gone once encrypted.
        QVERIFY(pController->m_sArchivePath.isEmpty());
        QVERIFY(!QDir(VornTransferController::cacheFolder() + "/" + pController->document().sContentName).exists());

        QByteArray oContainer;
        const QJsonArray oChunks = requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName);
        if (local) {
            QCOMPARE(requestsTo("/printer/uploadvornchunked/").size(), nChunksBefore);
            oContainer = vorntest::readFile(pController->document().sLocalPath);
        } else {
            oContainer = vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
            // Over 8 MB: one unit first, then the rest in one request of two units.
            QCOMPARE(oChunks.size(), 2);
            QCOMPARE(oChunks.at(0).toObject().value("units").toInt(), 1);
            QCOMPARE(oChunks.at(1).toObject().value("units").toInt(), 2);
            // Both requests over the one connection of the sending.
            QCOMPARE(oChunks.at(1).toObject().value("connection").toInt(),
                     oChunks.at(0).toObject().value("connection").toInt());
            QVERIFY(!QFile::exists(pController->m_sWorkFile));
        }
        QVERIFY(oContainer.size() > 9000000);
        checkDeclared(*pController, oContainer, compress, local);
        const QJsonObject oParams =
            declared(pController->document().sContentName).value("declarations").toArray().at(0).toObject().value("params").toObject();
        QCOMPARE(oParams.value("securitymode").toString(), QString::number(mode));
        QCOMPARE(oParams.contains("content_password_salt"), mode != 0);
        waitForTasks();
    }

    // The transfer declaration's own parameters: "forcepassword" exactly
    // when the service's configuration forces the content password, and no
    // "mailnote" when the note is empty. The local service refuses a
    // declaration that breaks either.
    void declarationParameters_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("note");
        QTest::newRow("forced, no note") << true << QString();
        QTest::newRow("not forced, a note") << false << QStringLiteral("Bonjour");
    }

    void declarationParameters()
    {
        QFETCH(bool, forced);
        QFETCH(QString, note);
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        setForcedPassword(forced);
        const bool bConfigured =
            VornServices_UserConfiguration::load(pController->account(), m_oService.baseUrl(), {}).isTaken();
        pController->document().sMailNote = note;
        QStringList lErrors;
        const bool bDone = bConfigured && run(*pController, 0, lErrors);
        setForcedPassword(false);
        QVERIFY(bConfigured);
        QCOMPARE(lErrors, QStringList());
        QVERIFY(bDone);
        const QJsonObject oParams =
            declared(pController->document().sContentName).value("declarations").toArray().at(0).toObject().value("params").toObject();
        QCOMPARE(oParams.contains("forcepassword"), forced);
        if (forced)
            QCOMPARE(oParams.value("forcepassword").toString(), QString("true"));
        QCOMPARE(oParams.contains("mailnote"), !note.isEmpty());
        QCOMPARE(oParams.value("mailnote").toString(), note);
        waitForTasks();
    }

    // A failure at one step: the retry resumes there and declares once.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("failedStep");
        QTest::addColumn<int>("reservations");
        QTest::newRow("reservation") << "reservation" << 1 << 2;
        QTest::newRow("chunk") << "chunk" << 9 << 1;
        QTest::newRow("declaration") << "declaration" << 10 << 1;
        QTest::newRow("file grows before encryption") << "grows" << 0 << 2;
    }

    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, failedStep);
        QFETCH(int, reservations);
        auto pController = readyToSend(QStringLiteral("../x"), fault == "grows");
        QVERIFY(pController);
        // The archive is the file the transfer index names.
        QString sGrowing;
        if (fault == "reservation")
            m_oService.control("fail", {{"path", "/v1/printer/reservedocument"}, {"status", 500}, {"times", 1}});
        else if (fault == "chunk")
            m_oService.control("upload/fail", {{"chunk", 1}, {"status", 7}, {"error", "Morceau refusé"}});
        else if (fault == "declaration")
            m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        else
            // Between the index and the encryption, on the build's own thread.
            connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                    [&](float a_fValue) {
                        if (a_fValue == 0.20f && sGrowing.isEmpty()) {
                            sGrowing = pController->m_sArchivePath;
                            QFile oFile(sGrowing);
                            oFile.open(QIODevice::Append);
                            oFile.write("plus");
                        }
                    },
                    Qt::DirectConnection);
        const int nReservations = requestsTo("/printer/reservedocument").size();

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors.size(), 1);
        QCOMPARE(pController->m_nStep, failedStep);
        const QString sFirstWorkFile = pController->m_sWorkFile;
        const QString sFirstName = pController->document().sContentName;
        if (fault == "grows") {
            QVERIFY2(lErrors.first().contains(sGrowing), qPrintable(lErrors.first()));
            // The archive of "../x" lies in the content's own folder.
            QCOMPARE(sGrowing, QFileInfo(VornTransferController::cacheFolder() + "/" + sFirstName).absoluteFilePath()
                                   + "/.._x.zip");
            QVERIFY(QFile::exists(sGrowing));
        }

        QVERIFY(run(*pController, 0, lErrors));
        QCOMPARE(lErrors.size(), 1);
        QCOMPARE(pController->m_nStep, 11);
        QCOMPARE(requestsTo("/printer/reservedocument").size() - nReservations, reservations);
        if (fault == "grows") {
            // A new build: new work file, new content name, the old work file gone.
            QVERIFY(pController->m_sWorkFile != sFirstWorkFile);
            QVERIFY(!QFile::exists(sFirstWorkFile));
            QVERIFY(pController->document().sContentName != sFirstName);
            QVERIFY(!QFile::exists(sGrowing));
        }
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        const QByteArray oContainer =
            vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        checkDeclared(*pController, oContainer, fault == "grows", false);
        m_oService.control("upload/fail/clear");
        m_oService.control("fail/clear");
        waitForTasks();
    }

    // A chunk's refusal is told in the service's words only when the service
    // signed it: a gateway that refuses a chunk in the service's name gets
    // the program's own text with the status it gave.
    void chunkRefusalInTheServicesWordsOnly_data() { vorntest::ServiceFront::addChunkRefusalRows(); }

    void chunkRefusalInTheServicesWordsOnly()
    {
        QFETCH(QString, answer);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("upload/fail/clear"); });
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        const QString sServiceText = QString::fromUtf8("Quota mensuel dépassé pour votre société.");
        QVERIFY(oFront.applyChunkRefusal(answer, sServiceText, m_oService));

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors,
                 QStringList{answer == "signed" ? sServiceText : VornPrinterFileUploader::unsignedRefusalText(9)});
        QCOMPARE(pController->m_nStep, 9);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
        waitForTasks();
    }

    // The archive lists the last top-level entry first and, inside a folder,
    // the last child first; an empty folder adds nothing; the message file is
    // packed but left out of the archive index.
    void packagingOrder()
    {
        QTemporaryDir oFolder;
        QVERIFY(vorntest::writeFile(oFolder.filePath("A"), "a"));
        QDir().mkpath(oFolder.filePath("B/vide"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("B/b1"), "b1"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("B/b2"), "b2"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("message.html"), "<p>m</p>"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("C"), "c"));
        const QStringList lPaths{oFolder.filePath("A"), oFolder.filePath("B"), oFolder.filePath("message.html"),
                                 oFolder.filePath("C")};
        auto pController = std::make_unique<VornTransferController>(lPaths);
        VornTransferController& oController = *pController;
        bool bTooLarge = false;
        QVERIFY(oController.getTransferSize(lPaths, bTooLarge, oController.m_lEntries) >= 0);
        // The walk sorts a folder's children; the order to pack is the list's.
        VornTransferEntry* pB = oController.m_lEntries.at(1);
        std::sort(pB->m_lChildren.begin(), pB->m_lChildren.end(), [](VornTransferEntry* a, VornTransferEntry* b) {
            return QFileInfo(a->m_sPath).fileName() < QFileInfo(b->m_sPath).fileName();
        });
        oController.document().sContentName = QStringLiteral("ordre");
        oController.document().sTitle = QStringLiteral("Ordre");
        QSet<VornTransferEntry*> oMessage;
        QCOMPARE(oController.getMailEntries(oMessage), 0);
        QCOMPARE(oMessage.size(), 1);
        QCOMPARE((*oMessage.begin())->m_sDisplayName, QString("message.html"));
        QCOMPARE(oController.compressFile(), 0);
        QCOMPARE(oController.m_lEntries.size(), 1);
        QCOMPARE(oController.m_lEntries.first()->m_sDisplayName, QString("Ordre"));
        QCOMPARE(oController.m_lEntries.first()->m_sPath, oController.m_sArchivePath);
        QProcess oUnzip;
        oUnzip.start("unzip", {"-Z1", oController.m_sArchivePath});
        QVERIFY(oUnzip.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(oUnzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"C", "message.html", "B/b2", "B/b1", "A"}));
        const QString sArchive = oController.m_sArchivePath;
        QVERIFY(QFile::exists(sArchive));
        // The plain archive goes with the controller.
        pController.reset();
        QVERIFY(!QFile::exists(sArchive));
    }

    // The index of a tree: names and their UTF-8 lengths, folders before
    // their contents, offsets one after the other, an empty folder, a path
    // with a trailing "/", and a missing file anywhere failing the whole.
    void index()
    {
        QTemporaryDir oFolder;
        QDir().mkpath(oFolder.filePath("D/vide"));
        QVERIFY(vorntest::writeFile(oFolder.filePath(QString::fromUtf8("D/é.txt")), "12345"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("D/z.txt"), ""));
        VornTransferController oController{QStringList()};
        auto* pEmpty = new VornTransferEntry;
        pEmpty->m_bFolder = true;
        pEmpty->m_sPath = oFolder.filePath("D/vide/");
        auto* pAccent = new VornTransferEntry;
        pAccent->m_sPath = oFolder.filePath(QString::fromUtf8("D/é.txt"));
        auto* pZero = new VornTransferEntry;
        pZero->m_sPath = oFolder.filePath("D/z.txt");
        auto* pFolder = new VornTransferEntry;
        pFolder->m_bFolder = true;
        pFolder->m_sPath = oFolder.filePath("D") + "/";
        pFolder->m_lChildren = {pEmpty, pAccent, pZero};
        oController.m_lEntries = {pFolder};
        for (VornTransferEntry* pEntry : {pEmpty, pAccent, pZero, pFolder})
            QVERIFY(pEntry->identify());

        qint64 nOffset = 60;
        QString sError;
        std::unique_ptr<s_index> pIndex(oController.generateIndex(oController.m_lEntries, nOffset, sError, true));
        QVERIFY(pIndex);
        QCOMPARE(QByteArray(pIndex->name), QByteArray("D"));
        QCOMPARE(pIndex->childCount, 3u);
        const s_index* pVide = pIndex->firstChild;
        QCOMPARE(QByteArray(pVide->name), QByteArray("vide"));
        QCOMPARE(pVide->childCount, 0u);
        QVERIFY(!pVide->firstChild);
        const s_index* pE = pVide->next;
        QCOMPARE(pE->nameLength, 6u); // "é" takes two bytes
        QCOMPARE(pE->wideOffset, qint64(60));
        QCOMPARE(pE->wideSize, qint64(5 + 32));
        QCOMPARE(int(pE->iv.size()), 12);
        const s_index* pZ = pE->next;
        QCOMPARE(pZ->wideOffset, qint64(60 + 37));
        QCOMPARE(pZ->wideSize, qint64(32));
        QCOMPARE(nOffset, qint64(60 + 37 + 32));
        QCOMPARE(oController.m_mOffsets.keys(), (QList<qint64>{60, 97}));

        // Without assignment: no offsets move, no IV, no map entry.
        oController.m_mOffsets.clear();
        nOffset = 60;
        std::unique_ptr<s_index> pArchive(oController.generateIndex(oController.m_lEntries, nOffset, sError, false));
        QCOMPARE(nOffset, qint64(60));
        QVERIFY(pArchive->firstChild->next->iv.empty());
        QVERIFY(oController.m_mOffsets.isEmpty());

        QVERIFY(QFile::remove(oFolder.filePath("D/z.txt")));
        nOffset = 60;
        QVERIFY(!oController.generateIndex(oController.m_lEntries, nOffset, sError, true));
        QCOMPARE(sError,
                 QString("Le fichier %1 est inaccessible").arg(KSOutsideText::isolatedPath(oFolder.filePath("D/z.txt"))));
    }

    // Over 4 GiB the 32-bit size is cut and the 64-bit one stays exact; the
    // wide index carries it.
    void wideIndex()
    {
        QTemporaryDir oFolder;
        const qint64 nSize = 4294967300LL;
        QVERIFY(makeSparse(oFolder.filePath("big.bin"), nSize));
        VornTransferController oController{QStringList()};
        auto* pEntry = new VornTransferEntry;
        pEntry->m_sPath = oFolder.filePath("big.bin");
        QVERIFY(pEntry->identify());
        oController.m_lEntries = {pEntry};
        qint64 nOffset = 100;
        QString sError;
        std::unique_ptr<s_index> pIndex(oController.generateIndex(oController.m_lEntries, nOffset, sError, true));
        QVERIFY(pIndex);
        QCOMPARE(pIndex->wideSize, nSize + 32);
        QCOMPARE(pIndex->size, quint32((nSize + 32) & 0xFFFFFFFF));
        QCOMPARE(nOffset, 100 + nSize + 32);
        std::map<unsigned int, std::string> mPositions;
        SecByteBlockSinkHolder oHolder;
        pIndex->generateIndexData(oHolder.sink, true, mPositions, nullptr, false);
        QVector<Record> lRecords;
        QVERIFY(IndexReader(oHolder.bytes(), 12, false).read(lRecords));
        QCOMPARE(lRecords.size(), 1);
        QCOMPARE(lRecords.first().size, nSize + 32);
        QCOMPARE(lRecords.first().offset, qint64(100));
    }

    // A container of exactly the account's limit is sent; one byte over
    // stops the build with the limit page's signal, at the encryption step.
    void sizeLimit_data()
    {
        QTest::addColumn<int>("over");
        QTest::addColumn<bool>("free");
        QTest::newRow("equal") << 0 << false;
        QTest::newRow("one byte over, free account") << 1 << true;
        QTest::newRow("one byte over") << 1 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, over);
        QFETCH(bool, free);
        auto pController = readyToSend(QStringLiteral("Limite"), false);
        QVERIFY(pController);
        qint64 nLimit = -1;
        // Once the index tells the container's size, the limit is set around it.
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue != 0.20f || nLimit >= 0)
                        return;
                    nLimit = pController->m_nRunningOffset - over;
                    rapidjson::Document oAnswer;
                    const QByteArray oText = "{\"configuration\":{\"Options\":{\"MaxUploadSize64\":\""
                                             + QByteArray::number(nLimit) + "\",\"IsFreeAccount\":"
                                             + (free ? "true" : "false") + "}}}";
                    oAnswer.Parse(oText.constData());
                    pController->account().oConfiguration.loadServerConfiguration(oAnswer);
                },
                Qt::DirectConnection);
        QSignalSpy oTooBig(pController.get(), &VornTransferController::vornFileTooBig);
        QStringList lErrors;
        const bool bDone = run(*pController, 0, lErrors);
        if (over == 0) {
            QVERIFY(bDone);
            QCOMPARE(oTooBig.count(), 0);
        } else {
            QTRY_COMPARE(oTooBig.count(), 1);
            QVERIFY(!bDone);
            QCOMPARE(oTooBig.first().at(0).toBool(), free);
            QCOMPARE(oTooBig.first().at(1).toLongLong(), nLimit);
            QCOMPARE(pController->m_nStep, 5);
            QCOMPARE(lErrors, QStringList());
        }
        waitForTasks();
    }

    // The operations alone: a file that grew, shrank or was written since it
    // was identified is not encrypted; one left as it was is.
    void changedFile_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("grown") << QByteArray("abcdefgh!") << true;
        QTest::newRow("shrunk") << QByteArray("abc") << true;
        QTest::newRow("same length") << QByteArray("ABCDEFGH") << true;
        QTest::newRow("untouched") << QByteArray() << false;
    }

    void changedFile()
    {
        QFETCH(QByteArray, after);
        QFETCH(bool, changed);
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath("f.txt");
        QVERIFY(vorntest::writeFile(sPath, "abcdefgh"));
        VornTransferController oController{QStringList()};
        auto* pEntry = new VornTransferEntry;
        pEntry->m_sPath = sPath;
        pEntry->m_sDisplayName = "f.txt";
        QVERIFY(pEntry->identify());
        oController.m_lEntries = {pEntry};
        qint64 nOffset = 100;
        QString sError;
        oController.m_pTransferIndex = oController.generateIndex(oController.m_lEntries, nOffset, sError, true);
        QVERIFY(oController.m_pTransferIndex);
        QCOMPARE(nOffset, qint64(100 + 8 + 32));
        if (changed)
            QVERIFY(vorntest::writeFile(sPath, after) && vorntest::modifiedLater(sPath));
        QSignalSpy oErrors(&oController, &VornTransferController::generateTransferError);
        std::ostringstream oStream;
        QCOMPARE(oController.cryptDataToFile(oStream), changed ? 1 : 0);
        QCOMPARE(oErrors.size(), changed ? 1 : 0);
        if (!changed)
            QCOMPARE(qint64(oStream.str().size()), qint64(8 + 32));
        else
            QCOMPARE(oErrors.first().at(0).toString(),
                     QString("Le fichier %1 a été modifié pendant la préparation du transfert")
                         .arg(KSOutsideText::isolatedPath(sPath)));
    }
};

int main(int argc, char** argv)
{
    return transferSendingMain<TestTransferSending>(argc, argv);
}
#include "tst_transfersending.moc"
