// A MANAGE window's document changed elsewhere (another window, another
// computer) before its update: the window reads the document again first,
// tells what changed, declares nothing over it and shows what the service
// holds; a read that fails sends nothing; an address that the service gives
// back in other capitals is no change.
#include "protection/managemodetest.h"

class TestManageChanges : public ManageModeTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void init() { useDocument(m_oPlain); }

    // A change made on the service while the window is open (another window,
    // another computer) is found when the window reads the document again
    // before its update: nothing is declared over it, the user reads what
    // changed, and the window shows what the service holds, the user's own
    // change gone. Made again over it, the update goes through and keeps the
    // other's change.
    void changeMadeElsewhereIsShownNotOverwritten_data()
    {
        QTest::addColumn<QJsonObject>("before");
        QTest::addColumn<QJsonObject>("meanwhile");
        QTest::addColumn<QString>("told");
        QTest::newRow("a recipient removed")
            << QJsonObject{{"users", "+"}} << QJsonObject{{"users", "-"}}
            << QString::fromUtf8("Destinataires retirés : \u2068%1\u2069").arg(kColleague);
        QTest::newRow("a recipient added")
            << QJsonObject{{"users", "-"}} << QJsonObject{{"users", "+"}}
            << QString::fromUtf8("Destinataires ajoutés : \u2068%1\u2069").arg(kColleague);
        QTest::newRow("the print right") << QJsonObject{{"printable", "true"}} << QJsonObject{{"printable", "false"}}
                                         << QString::fromUtf8("L'impression est maintenant interdite.");
        const QString sDate = QStringLiteral("dd/MM/yyyy HH'h'mm");
        QTest::newRow("the period") << QJsonObject{{"period", "[\"1700000000\", \"1893456000\"]"}}
                                    << QJsonObject{{"period", "[\"1700000000\", \"1896134400\"]"}}
                                    << QString::fromUtf8("Période de consultation : du %1 au %2")
                                           .arg(QDateTime::fromSecsSinceEpoch(1700000000).toString(sDate),
                                                QDateTime::fromSecsSinceEpoch(1896134400).toString(sDate));
        QTest::newRow("the keywords") << QJsonObject{{"tags", "[]"}} << QJsonObject{{"tags", "[\"budget\",\"2027\"]"}}
                                      << QString::fromUtf8("Mots-clés : \u2068budget\u2069, \u20682027\u2069");
        QTest::newRow("a new version") << QJsonObject{{"version", "1.0"}} << QJsonObject{{"version", "2.0"}}
                                       << QString::fromUtf8("Une nouvelle version du document a été envoyée.");
    }

    void changeMadeElsewhereIsShownNotOverwritten()
    {
        QFETCH(QJsonObject, before);
        QFETCH(QJsonObject, meanwhile);
        QFETCH(QString, told);
        const auto withUsers = [this](QJsonObject a_oParams) {
            if (a_oParams.contains("users"))
                a_oParams.insert("users", a_oParams.value("users") == "+" ? usersChanged(QString(), kColleague)
                                                                           : usersChanged(kColleague, QString()));
            return a_oParams;
        };
        QVERIFY(declareElsewhere(withUsers(before)));
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        const bool bDownloadable = lastDeclared().value("downloadable").toString() == "true";
        // The user's own change, not yet validated, and a note for the
        // recipients, which is the user's and stays.
        toggle(pScreen, "downloadCheck");
        const QString sNote = QString::fromUtf8("Merci de relire avant jeudi.");
        click(pScreen, "contacts");
        // The editor waits for the account's directories first.
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pScreen, "contactEdit")->isEnabled(), 30000);
        QTest::keyClicks(child<QPlainTextEdit>(pScreen, "mailNote"), sNote);
        QCOMPARE(child<QPlainTextEdit>(pScreen, "mailNote")->toPlainText(), sNote);
        QVERIFY(declareElsewhere(withUsers(meanwhile)));
        const QJsonObject oMeanwhile = lastDeclared();
        const int nDeclarations = declarations(m_sContentName).size();

        validate(pScreen);
        const QString sNotice = waitForChangeNotice(pScreen);
        QVERIFY2(sNotice.startsWith(QString::fromUtf8("Le document a été modifié depuis que cette fenêtre l'a lu, "
                                                      "dans une autre fenêtre ou sur un autre ordinateur :\n– ")
                                    + told + "\n\n"),
                 qPrintable(sNotice));
        QVERIFY2(sNotice.endsWith(QString::fromUtf8("Vos modifications n'ont pas été envoyées. La fenêtre montre "
                                                    "maintenant le document tel que le serveur VornFiles le détient "
                                                    ": refaites-les si vous le souhaitez, puis mettez à jour.")),
                 qPrintable(sNotice));
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);

        // The window shows what the service holds, the user's change gone.
        pScreen = qobject_cast<VornManagerSecurity*>(screen());
        QVERIFY(pScreen);
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());
        // The keys are not lost with the screen: they go to the new one's
        // address field, as when the window opened.
        QWidget* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), pEdit, 30000);
        QCOMPARE(child<QCheckBox>(pScreen, "downloadCheck")->isChecked(), !bDownloadable);
        QCOMPARE(child<QCheckBox>(pScreen, "printCheck")->isChecked(),
                 oMeanwhile.value("printable").toString() != "true");
        QCOMPARE(bool(VornEnlistmentContact::findContact(m_pManager->document().lContacts, kColleague)),
                 !findUser(usersOf(oMeanwhile), kColleague).isEmpty());
        const QJsonDocument oTags = QJsonDocument::fromJson(oMeanwhile.value("tags").toString().toUtf8());
        QCOMPARE(m_pManager->document().lTags, oTags.toVariant().toStringList());
        QCOMPARE(m_pManager->document().sVersion, oMeanwhile.value("version").toString());
        QCOMPARE(child<QPlainTextEdit>(pScreen, "mailNote")->toPlainText(), sNote);

        // Made again over it: declared, with the other's change kept.
        toggle(pScreen, "downloadCheck");
        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 1);
        const QJsonObject oLast = lastDeclared();
        QCOMPARE(oLast.value("downloadable").toString(), QString(bDownloadable ? "false" : "true"));
        QCOMPARE(oLast.value("mailnote").toString(), sNote);
        for (const char* sName : {"printable", "period", "tags", "version"})
            QCOMPARE(oLast.value(sName), oMeanwhile.value(sName));
        QCOMPARE(findUser(usersOf(oLast), kColleague).isEmpty(), findUser(usersOf(oMeanwhile), kColleague).isEmpty());
        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
    }

    // Two windows on one document, the second opened before the first's
    // updates: the first removes a recipient and updates, then changes the
    // print right and updates again (its own update counts as seen). The
    // second, adding a recipient, is told both changes and shown the
    // document without the removed one; made again, its addition goes
    // through and the removed recipient does not come back.
    void twoWindowsOnOneDocument()
    {
        QVERIFY(!findUser(usersOf(lastDeclared()), kReader).isEmpty());
        // New to the document, with an account.
        const QString sAdded = QStringLiteral("deuxieme.fenetre@vornfiles.test");
        QVERIFY(m_oService.control("recipient", {{"username", sAdded}, {"account", true}}).value("ok").toBool());
        const bool bPrintable = lastDeclared().value("printable").toString() == "true";
        // The other window's copy, in a folder of its own.
        QTemporaryDir oOtherComputer;
        const QString sOtherCopy = oOtherComputer.filePath(QStringLiteral("Budget.vorn"));
        QVERIFY(QFile::copy(m_sCopy, sOtherCopy));

        startProgram(m_sCopy);
        VornManagerSecurity* pSecond = signInToTheScreen();
        QVERIFY(pSecond);
        std::unique_ptr<ManageController> pSecondRun = std::move(m_pManager);

        // Open in the other window already: the user opens it anyway, as
        // another computer would without being asked.
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        startProgram(sOtherCopy, 2);
        VornManagerSecurity* pFirst = signInToTheScreen();
        QVERIFY(pFirst);
        const int nDeclarations = declarations(m_sContentName).size();
        removeRecipient(pFirst, kReader);
        QVERIFY(!QTest::currentTestFailed());
        validate(pFirst);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pFirst), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        toggle(pFirst, "printCheck");
        const QPointer<QWidget> pFirstScreen(pFirst);
        validate(pFirst);
        QTRY_VERIFY_WITH_TIMEOUT(declarations(m_sContentName).size() == nDeclarations + 2
                                     || !m_pManager->m_lNotices.isEmpty(),
                                 30000);
        waitForTasks();
        QCOMPARE(m_pManager->m_lNotices, QStringList());
        QCOMPARE(screen(), pFirstScreen.data());
        QTRY_VERIFY(child<QWidget>(pFirst, "buttonContainer")->isEnabled());
        QCOMPARE(bandText(pFirst), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"));
        std::unique_ptr<ManageController> pFirstRun = std::move(m_pManager);

        m_pManager = std::move(pSecondRun);
        addRecipient(pSecond, sAdded);
        validate(pSecond);
        const QString sNotice = waitForChangeNotice(pSecond);
        QVERIFY2(sNotice.contains(QString::fromUtf8("\n– Destinataires retirés : \u2068%1\u2069\n").arg(kReader)),
                 qPrintable(sNotice));
        QVERIFY2(sNotice.contains(bPrintable ? QString::fromUtf8("\n– L'impression est maintenant interdite.\n")
                                             : QString::fromUtf8("\n– L'impression est maintenant autorisée.\n")),
                 qPrintable(sNotice));
        QCOMPARE(sNotice.count(QString::fromUtf8("\n– ")), 2);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 2);
        pSecond = qobject_cast<VornManagerSecurity*>(screen());
        QVERIFY(pSecond);
        QVERIFY(!VornEnlistmentContact::findContact(m_pManager->document().lContacts, kReader));
        QVERIFY(!VornEnlistmentContact::findContact(m_pManager->document().lContacts, sAdded));

        addRecipient(pSecond, sAdded);
        validate(pSecond);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pSecond), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 3);
        const QJsonObject oLast = lastDeclared();
        QVERIFY(findUser(usersOf(oLast), kReader).isEmpty());
        QVERIFY(!findUser(usersOf(oLast), sAdded).isEmpty());
        QCOMPARE(oLast.value("printable").toString(), QString(bPrintable ? "false" : "true"));
        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
        pFirstRun.reset();

        // The first recipient back, for the tests after this one.
        QVERIFY(declareElsewhere({{"users", usersChanged(QString(), kReader)}}));
    }

    // A service that gives the recipients' addresses back in capitals of
    // its own: an address is one recipient whatever its capitals, as in the
    // recipients editor, so each of two updates in a row goes through, with
    // no word of a change made elsewhere.
    void addressesGivenBackInOtherCapitals()
    {
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QVERIFY(m_oService.control("documents/addresses", {{"case", "upper"}}).value("ok").toBool());
        const auto oAsDeclared =
            qScopeGuard([this] { m_oService.control("documents/addresses", {{"case", QJsonValue()}}); });
        const int nDeclarations = declarations(m_sContentName).size();
        const QString sDownloadable = lastDeclared().value("downloadable").toString();
        for (int nUpdate = 1; nUpdate <= 2; ++nUpdate) {
            toggle(pScreen, "downloadCheck");
            validate(pScreen);
            QTRY_VERIFY_WITH_TIMEOUT(declarations(m_sContentName).size() == nDeclarations + nUpdate
                                         || !m_pManager->m_lNotices.isEmpty(),
                                     30000);
            waitForTasks();
            QCOMPARE(m_pManager->m_lNotices, QStringList());
            QTRY_VERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        }
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 2);
        QCOMPARE(lastDeclared().value("downloadable").toString(), sDownloadable);
        QVERIFY(!findUser(usersOf(lastDeclared()), kReader).isEmpty());
        quitFromTheScreen();
    }

    // The read before an update fails: its answer lost on the way back, or
    // refused by the service in its own words. Nothing is declared, the user
    // is told so, and the next update goes through.
    void readBeforeTheUpdateFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        QTest::newRow("answer lost") << "lost"
                                     << QString::fromUtf8("Rien n'a été envoyé : le document est relu sur le serveur "
                                                          "VornFiles avant chaque mise à jour, et sa réponse n'est "
                                                          "pas parvenue. Vous pouvez réessayer.");
        QTest::newRow("refused") << "refused"
                                 << QString::fromUtf8("Rien n'a été envoyé : le document n'a pas pu être relu sur le "
                                                      "serveur VornFiles avant la mise à jour. Document supprimé.");
    }

    void readBeforeTheUpdateFails()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        toggle(pScreen, "downloadCheck");
        const QString sRead = QStringLiteral("/v1/printer/documentsecurity");
        if (fault == "lost")
            QVERIFY(oFront.dropAnswers(sRead));
        else
            QVERIFY(m_oService
                        .control("fail", {{"path", sRead},
                                          {"status", 200},
                                          {"answer", QJsonObject{{"status", 30}, {"error", "Document supprimé."}}},
                                          {"times", 1}})
                        .value("ok")
                        .toBool());
        validate(pScreen);
        QTRY_VERIFY_WITH_TIMEOUT(!bandText(pScreen).isEmpty(), 30000);
        QCOMPARE(bandText(pScreen), told);
        QCOMPARE(screen(), static_cast<QWidget*>(pScreen));
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);
        QCOMPARE(oFront.forwarded("/v1/printer/updatedocument"), 0);

        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 1);
        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
    }
};

QTEST_MAIN(TestManageChanges)
#include "tst_managechanges.moc"
