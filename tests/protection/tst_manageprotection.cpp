// The protection of recipients without an account in MANAGE: none on a
// service that allows none; the protection screen for a recipient without
// an account, whose keys are wrapped under the content password; and a
// protected document from the keyboard, its reminder shown once, after what
// an update found changed elsewhere.
#include "protection/managemodetest.h"

class TestManageProtection : public ManageModeTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void init() { useDocument(m_oPlain); }

    // A service at 2.2.1 whose organisation allows no protection mode: a
    // recipient without an account is declared at once, with no protection screen.
    void oldServiceWithoutProtection()
    {
        const QJsonObject oAccount = m_oService.control("account", {{"login", kSender}}).value("account").toObject();
        const QJsonObject oConfiguration = oAccount.value("configuration").toObject();
        QJsonObject oChanged = oConfiguration;
        QJsonObject oOptions = oChanged.value("Options").toObject();
        oOptions.insert("AllowPassProtection", false);
        oOptions.insert("AllowLinkProtection", false);
        oChanged.insert("Options", oOptions);
        m_oService.control("account", {{"login", kSender}, {"configuration", oChanged}});
        m_oService.control("server", {{"serverversion", "2.2.1"}});
        // The service names the guest a temporary identity all the same.
        m_oService.control("recipient", {{"username", kOtherGuest}, {"override", QJsonObject{{"istempidentity", true}}}});

        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        addRecipient(pScreen, kOtherGuest);
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QVERIFY(!vorntest::ControllerProbe::alternateSecurity(*m_pManager));
        QVERIFY(VornEnlistmentContact::hasTempIdentity(m_pManager->document().lContacts));
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        const QJsonObject oParams = oDeclarations.last().toObject().value("params").toObject();
        QCOMPARE(oParams.value("securitymode").toString(), QStringLiteral("0"));
        const QJsonArray oUsers = QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array();
        QVERIFY(!findUser(oUsers, kOtherGuest).isEmpty());
        quitFromTheScreen();

        m_oService.control("server", {{"serverversion", "2.4.0"}});
        m_oService.control("account", {{"login", kSender}, {"configuration", oConfiguration}});
    }

    // A recipient without an account on a newer service: the protection
    // screen comes first; with the password mode chosen there, the guest's
    // keys are wrapped under the content password before the declaration.
    void protectionForARecipientWithoutAccount()
    {
        // Its keys wrapped under a content password stay in the service's
        // state of the document: on one of its own.
        useNewDocument();
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        addRecipient(pScreen, kGuest);
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornAlternateSecurity*>(screen()), 30000);
        const int nDeclarations = declarations(m_sContentName).size();

        // The password mode, chosen on the protection screen.
        QWidget* pProtection = screen();
        QTest::mouseClick(child<QAbstractButton>(pProtection, "protectPassword"), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(child<QAbstractButton>(pProtection, "protectPassword")->isChecked());
        QTest::keyClicks(child<QLineEdit>(pProtection, "passEdit"), kContentPassword);
        // Back on the management screen, the recipients tab reminds the
        // sender of the protection chosen.
        bool bReminded = false;
        auto pWatch = whenShown<VornAlternateSecurityAlert>([&bReminded](VornAlternateSecurityAlert* a_pAlert) {
            bReminded = true;
            QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        click(pProtection, "validate");
        QCOMPARE(screen(), pScreen);
        QTRY_VERIFY_WITH_TIMEOUT(bReminded, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QVERIFY(!vorntest::ControllerProbe::alternateSecurity(*m_pManager));

        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        const QJsonObject oParams = oDeclarations.last().toObject().value("params").toObject();
        QCOMPARE(oParams.value("securitymode").toString(), QStringLiteral("2"));
        const QJsonObject oGuest =
            findUser(QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array(), kGuest);
        QVERIFY(!oGuest.isEmpty());
        const QByteArray oSealed = vorntest::unwrapKey(recipientKey(kGuest), 0, oGuest.value("aeskey").toString());
        QVERIFY(!oSealed.isEmpty());
        const auto block = [&oParams](const char* a_sName) {
            const QByteArray oBytes = fromBase64(oParams.value(QLatin1String(a_sName)));
            return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(oBytes.constData()), size_t(oBytes.size()));
        };
        const QByteArray oAes = vorntest::openWithContentPassword(kContentPassword.toUtf8(), block("content_password_salt"),
                                                                  block("content_password_iv"),
                                                                  block("content_password_tag"), oSealed);
        QCOMPARE(oAes, m_oContentKey);
        QByteArray oPdf;
        QVERIFY(openCopy(oAes, oPdf));
        QCOMPARE(oPdf, m_oPdf);
        // The update leaves the focus where it was.
        QCOMPARE(m_pManager->window()->focusWidget(), child<QWidget>(child<QWidget>(pScreen, "buttonContainer"),
                                                                      "validateButton"));
        quitFromTheScreen();
    }

    // The screen from the keyboard, on a document that has a content
    // password: the typing starts in the recipient field; Tab follows the
    // screen (the recipients, then the buttons under them, then the tabs);
    // after an update the focus is where it was, the protection reminder
    // shown on arrival does not come back with the recipients tab, and the
    // quit question knows whether anything is left to lose.
    void keysAfterAnUpdate()
    {
        useProtectedDocument();
        startProgram(m_sCopy);
        int nReminders = 0;
        std::unique_ptr<vorntest::DialogWatch> pReminder;
        const auto watchReminders = [&] {
            pReminder = whenShown<VornAlternateSecurityAlert>([&](VornAlternateSecurityAlert* a_pAlert) {
                ++nReminders;
                QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            }, 60000);
        };
        watchReminders();
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QWidget* pWindow = m_pManager->window();
        QTRY_COMPARE_WITH_TIMEOUT(nReminders, 1, 30000);
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled(), 30000);
        QTRY_COMPARE(QApplication::focusWidget(), pEdit);
        watchReminders();

        QWidget* pValidate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QWidget* pQuit = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "quitButton");
        QWidget* pRecipientsTab = child<QWidget>(pScreen, "contacts");
        QWidget* pOptionsTab = child<QWidget>(pScreen, "options");
        QList<QWidget*> lOrder;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == pEdit)
                break;
            lOrder << QApplication::focusWidget();
        }
        QCOMPARE(QApplication::focusWidget(), pEdit);
        const int nNote = lOrder.indexOf(child<QWidget>(pScreen, "mailNote"));
        QVERIFY(nNote > 0);
        QVERIFY(lOrder.indexOf(pValidate) > nNote);
        QCOMPARE(lOrder.indexOf(pQuit), lOrder.indexOf(pValidate) + 1);
        QCOMPARE(lOrder.indexOf(pRecipientsTab), lOrder.indexOf(pQuit) + 1);
        QCOMPARE(lOrder.indexOf(pOptionsTab), lOrder.indexOf(pRecipientsTab) + 1);
        QCOMPARE(lOrder.last(), child<QWidget>(pScreen, "tagsInfo"));
        for (QWidget* pStop : qAsConst(lOrder))
            QVERIFY2(pStop->isVisible() && pScreen->isAncestorOf(pStop), qPrintable(pStop->objectName()));

        // The options tab, its first control, the download right, the update;
        // a stop that Tab never reaches fails at once, after a round.
        const auto tabTo = [](QWidget* a_pTarget) {
            for (int i = 0; i < 100 && QApplication::focusWidget() != a_pTarget; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget() == a_pTarget;
        };
        QVERIFY(tabTo(pOptionsTab));
        QTest::keyClick(pOptionsTab, Qt::Key_Space);
        QVERIFY(!child<QWidget>(pScreen, "optionsContainer")->isHidden());
        QTest::keyClick(pOptionsTab, Qt::Key_Tab);
        QVERIFY(child<QWidget>(pScreen, "optionsContainer")->isAncestorOf(QApplication::focusWidget()));
        auto* pForbidDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QVERIFY(tabTo(pForbidDownload));
        const bool bForbidden = pForbidDownload->isChecked();
        QTest::keyClick(pForbidDownload, Qt::Key_Space);
        QCOMPARE(pForbidDownload->isChecked(), !bForbidden);
        QVERIFY(tabTo(pValidate));
        const int nDeclarations = declarations(m_sContentName).size();
        QTest::keyClick(pValidate, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 1);
        QCOMPARE(QApplication::focusWidget(), pValidate);

        // Back to the recipients with the keys: no reminder comes again.
        QTest::keyClick(pValidate, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pRecipientsTab);
        QTest::keyClick(pRecipientsTab, Qt::Key_Return);
        QVERIFY(!child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        QTRY_COMPARE(QApplication::focusWidget(), pEdit);
        // Long enough for a reminder to show and be answered by the watch.
        bool bLater = false;
        QTimer::singleShot(500, this, [&bLater] { bLater = true; });
        QTRY_VERIFY(bLater);
        QCOMPARE(nReminders, 1);
        QCOMPARE(QApplication::focusWidget(), pEdit);

        // Nothing left to lose: the plain question; a change since: the
        // warning. Return keeps the program either way.
        const auto askToQuit = [&] {
            QString sAsked;
            auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
            });
            pWindow->close();
            return sAsked;
        };
        QCOMPARE(askToQuit(), QString::fromUtf8("Etes-vous sûr de vouloir quitter ?"));
        QTest::keyClick(pOptionsTab, Qt::Key_Space);
        QTest::keyClick(pForbidDownload, Qt::Key_Space);
        QVERIFY(askToQuit().startsWith(QString::fromUtf8("Si vous quittez maintenant, les modifications")));
        QTest::keyClick(pForbidDownload, Qt::Key_Space);
        QCOMPARE(askToQuit(), QString::fromUtf8("Etes-vous sûr de vouloir quitter ?"));
        QVERIFY(pWindow->isVisible());
        QVERIFY(!m_pManager->cancelled());
        QCOMPARE(nReminders, 1);
        pReminder.reset();
        quitFromTheScreen();
    }

    // A change made elsewhere to the protected document, found as the user
    // updates it: what became of the update (the document changed, what
    // changed) shows first and has the keyboard; the reminder of the
    // protection, which the screen made anew brings, opens only once that
    // answer is closed.
    void changeMadeElsewhereToldBeforeTheReminder()
    {
        useProtectedDocument();
        startProgram(m_sCopy);
        QStringList lAnswered;
        const auto watchReminders = [&lAnswered] {
            return whenShown<VornAlternateSecurityAlert>([&lAnswered](VornAlternateSecurityAlert* a_pAlert) {
                lAnswered << "reminder";
                QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            }, 60000);
        };
        auto pReminder = watchReminders();
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(lAnswered, QStringList{"reminder"}, 30000);
        lAnswered.clear();
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pScreen, "contactEdit")->isEnabled(), 30000);
        toggle(pScreen, "downloadCheck");
        const bool bPrintable = lastDeclared().value("printable").toString() == "true";
        QVERIFY(declareElsewhere({{"printable", bPrintable ? "false" : "true"}}));

        m_pManager->m_bShowNotices = true;
        pReminder = watchReminders();
        auto pNotice = whenShown<KSMessageBox>([&lAnswered](KSMessageBox* a_pBox) {
            lAnswered << (vorntest::visibleTopLevel<VornAlternateSecurityAlert>() ? "changed, under the reminder"
                                                                                  : "changed");
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        }, 60000);
        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(lAnswered.size(), 2, 30000);
        QCOMPARE(lAnswered, (QStringList{"changed", "reminder"}));
        QVERIFY(m_pManager->m_lNotices.value(0).startsWith(
            QString::fromUtf8("Le document a été modifié depuis que cette fenêtre l'a lu")));
        pReminder.reset();
        quitFromTheScreen();
    }
};

QTEST_MAIN(TestManageProtection)
#include "tst_manageprotection.moc"
