// The profile list of the print and transfer file steps against the local
// service, driven by keys, clicks and the wheel: browsing the closed list
// applies nothing, a pick (Return, Enter, Space, a click in the open list)
// applies, after a question that starts on keeping them when recipients,
// rights or options set by hand would go.
#include "options/profilelisttest.h"

// Each slot below runs once per row of its _data table; the rows reach the step through the
// helpers inherited from ProfileListTest (showStep, toTheList, applyByKeys, typeRecipient, strike,
// answerWith, settled) and then check the controller's profileID, its document's contacts and the
// combo box.
class TestProfileList : public ProfileListTest
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first slot, and init and cleanup around every
    // slot and every data row, so each row starts from what initRow sets up.
    void initTestCase() { initFixture(); }

    void init() { initRow(); }

    void cleanup() { cleanupRow(); }

    // Columns are streamed in the order they are added here, so each row after the screen gives
    // applied, typed, keys, answerKeys, asked, profile and recipients.
    void keysOnTheList_data()
    {
        QTest::addColumn<QString>("screen");
        // The profile applied first ("" for none), before a recipient is typed.
        QTest::addColumn<QString>("applied");
        // Whether a recipient is typed by hand before the keys; a typed recipient is what makes a
        // pick ask first.
        QTest::addColumn<bool>("typed");
        // Struck on the list once reached with Shift+Tab.
        QTest::addColumn<QString>("keys");
        // Struck on the question, when one shows.
        QTest::addColumn<QString>("answerKeys");
        // Compared as int with the number of questions seen, so true means exactly one question
        // and false means none.
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("recipients");

        const QStringList lTyped{kTyped};
        const QStringList lTeam{"ann@vornfiles.test", "bob@vornfiles.test"};
        const QStringList lTeamAndTyped{"ann@vornfiles.test", "bob@vornfiles.test", kTyped};
        for (const char* sScreen : {"print", "transfer"}) {
            // Returns the QTestData& so the remaining columns can follow the screen; a row name
            // reads, for instance, "print: Down, Tab: only looked at".
            const auto row = [sScreen](const char* a_sName) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1: %2").arg(sScreen, a_sName))) << QString(sScreen);
            };
            row("Down, Tab: only looked at") << "" << true << "Down Tab" << "" << false << "" << lTyped;
            row("a letter, Tab: only looked at") << "" << true << "J Tab" << "" << false << "" << lTyped;
            // Up from the applied Equipe shows Aucun profil, but Tab leaves without a pick, so
            // Equipe stays applied and the typed recipient stays after its two.
            row("to Aucun profil by Up, Tab") << "Equipe" << true << "Up Tab" << "" << false << "Equipe"
                                               << lTeamAndTyped;
            row("Down, Return asks, Return keeps") << "" << true << "Down Return" << "Return" << true << ""
                                                    << lTyped;
            row("Down, Return asks, Escape keeps") << "" << true << "Down Return" << "Escape" << true << ""
                                                    << lTyped;
            // Enter asks like Return; on the question Tab moves off the starting button and Return
            // confirms, so Equipe is applied and its two recipients replace the typed one.
            row("Down, Enter asks, Tab Return applies") << "" << true << "Down Enter" << "Tab Return" << true
                                                         << "Equipe" << lTeam;
            row("Down, Space asks, Space keeps") << "" << true << "Down Space" << "Space" << true << "" << lTyped;
            row("Aucun profil by Return asks, Return keeps") << "Equipe" << true << "Up Return" << "Return" << true
                                                              << "Equipe" << lTeamAndTyped;
            // Confirming Aucun profil over Equipe drops the profile's recipients and the typed one
            // as well, leaving an empty list.
            row("Aucun profil by Return asks, Tab Return drops") << "Equipe" << true << "Up Return" << "Tab Return"
                                                                  << true << "" << QStringList();
            // With nothing set by hand there is nothing to lose, so Return applies Equipe without
            // a question.
            row("nothing typed: Return applies at once") << "" << false << "Down Return" << "" << false << "Equipe"
                                                          << lTeam;
            // Down from the applied Equipe reaches Juridique; nothing was typed, so it is applied
            // at once and its single recipient replaces Equipe's two.
            row("another profile over one unchanged") << "Equipe" << false << "Down Return" << "" << false
                                                       << "Juridique" << QStringList{"jules@vornfiles.test"};
        }
    }

    void keysOnTheList()
    {
        QFETCH(QString, screen);
        QFETCH(QString, applied);
        QFETCH(bool, typed);
        QFETCH(QString, keys);
        QFETCH(QString, answerKeys);
        QFETCH(bool, asked);
        QFETCH(QString, profile);
        QFETCH(QStringList, recipients);
        QVERIFY(showStep(screen));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        if (typed)
            typeRecipient();

        // The braces limit pWatch to the keys and their settling, so the checks after them run
        // with the watcher gone.
        Asked oAsked;
        {
            auto pWatch = answerWith(answerKeys, oAsked);
            strike(m_pController->window(), keys);
            QVERIFY(settled());
        }
        // One question when the row expects it, none otherwise.
        QCOMPARE(oAsked.count, int(asked));
        if (asked) {
            // No translator is installed here, so the question is in French; it must say that the
            // user's own choices would go and name the recipients among them.
            QVERIFY2(oAsked.text.contains("ce que vous avez choisi vous-même"), qPrintable(oAsked.text));
            QVERIFY2(oAsked.text.contains(": les destinataires."), qPrintable(oAsked.text));
            // The question starts on its "no" button, which is why a bare Return or Space keeps
            // the sending in the rows above.
            QCOMPARE(oAsked.focus, QString("no"));
        }
        // -1 stands for no profile applied; otherwise the id of the expected profile's name.
        QCOMPARE(m_pController->profileID(), profile.isEmpty() ? -1 : idOf(profile));
        QCOMPARE(::recipients(m_pController->document().lContacts), recipients);
        // The list shows the profile applied, once the keys are done with it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // After Tab the closed list no longer shows a browsed entry but the applied profile, ""
        // when none is applied.
        QCOMPARE(m_pCombo->currentText(), profile);
        // The delete button shows only while a profile is applied.
        QCOMPARE(m_pStep->findChild<QPushButton*>("deleteProfile")->isVisible(), !profile.isEmpty());
    }

    // The open list: arrows there move, a click or Return picks (asking
    // first over a typed recipient), Escape closes it with nothing applied.
    void pickInTheOpenList_data()
    {
        // How the pick is made: a click on Equipe, Return on it, or Escape to close the list.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("how");
        // Keys struck on the question; empty for Escape, where no question shows.
        QTest::addColumn<QString>("answerKeys");
        QTest::addColumn<QString>("profile");
        for (const char* sScreen : {"print", "transfer"}) {
            QTest::newRow(qPrintable(QString("%1: click, kept").arg(sScreen)))
                << sScreen << "click" << "Return" << "";
            QTest::newRow(qPrintable(QString("%1: click, applied").arg(sScreen)))
                << sScreen << "click" << "Tab Return" << "Equipe";
            QTest::newRow(qPrintable(QString("%1: Return, applied").arg(sScreen)))
                << sScreen << "Return" << "Tab Return" << "Equipe";
            QTest::newRow(qPrintable(QString("%1: Escape").arg(sScreen))) << sScreen << "Escape" << "" << "";
        }
    }

    // A recipient is typed first, so every pick in the open list asks before it applies.
    void pickInTheOpenList()
    {
        QFETCH(QString, screen);
        QFETCH(QString, how);
        QFETCH(QString, answerKeys);
        QFETCH(QString, profile);
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        typeRecipient();
        // F4 opens the popup list; QTRY_VERIFY waits until the popup is visible.
        QTest::keyClick(m_pCombo, Qt::Key_F4);
        QAbstractItemView* pView = m_pCombo->view();
        QTRY_VERIFY(pView->isVisible());
        // The popup view shares the combo's model, so the row findText gives for Equipe indexes it
        // in the view too.
        const QModelIndex oTeam = pView->model()->index(m_pCombo->findText("Equipe"), 0);
        Asked oAsked;
        {
            auto pWatch = answerWith(answerKeys, oAsked);
            if (how == "click") {
                // Clicks at the middle of Equipe's row, in viewport coordinates.
                QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pView->visualRect(oTeam).center());
            } else {
                // Moves the current entry down one row at a time until Equipe is the current one.
                while (pView->currentIndex() != oTeam)
                    QTest::keyClick(pView, Qt::Key_Down);
                QTest::keyClick(pView, how == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            }
            // The pick follows the list's closing.
            QVERIFY(vorntest::handlePostedEvents());
            QVERIFY(settled());
        }
        QTRY_VERIFY(!pView->isVisible());
        // Only a click or Return asks; Escape closes the list with no pick.
        QCOMPARE(oAsked.count, int(how != "Escape"));
        QCOMPARE(m_pController->profileID(), profile.isEmpty() ? -1 : idOf("Equipe"));
        // The typed recipient survives only when no profile ends up applied, that is after "kept"
        // or Escape.
        QCOMPARE(::recipients(m_pController->document().lContacts).contains(kTyped), profile.isEmpty());
        // The window keeps the list as its control with the keyboard (the
        // offscreen platform gives no window the keyboard back after a popup).
        QTRY_COMPARE(m_pController->window()->focusWidget(), m_pCombo);
        QTest::keyClick(m_pCombo, Qt::Key_Tab);
        // Leaving the list shows the applied profile's name, or "" when none is applied.
        QCOMPARE(m_pCombo->currentText(), profile);
    }

    // The wheel over the closed list, with or without its keys, changes
    // nothing: no entry shown, no profile applied, no question.
    void wheelOnTheClosedList_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("applied");
        // Wheel angle delta: 120 is one notch up and -120 one notch down.
        QTest::addColumn<int>("delta");
        // Whether the list has the keyboard; when false, Tab moves the focus off it before the
        // wheel.
        QTest::addColumn<bool>("focused");
        for (const char* sScreen : {"print", "transfer"}) {
            const QString sName(sScreen);
            QTest::newRow(qPrintable(sName + ": down over none, focused")) << sName << "" << -120 << true;
            QTest::newRow(qPrintable(sName + ": up over Equipe, focused")) << sName << "Equipe" << 120 << true;
            QTest::newRow(qPrintable(sName + ": down over Equipe, not focused"))
                << sName << "Equipe" << -120 << false;
        }
    }

    // A typed recipient makes any pick ask, so a zero question count also shows that the wheel
    // picked nothing.
    void wheelOnTheClosedList()
    {
        QFETCH(QString, screen);
        QFETCH(QString, applied);
        QFETCH(int, delta);
        QFETCH(bool, focused);
        QVERIFY(showStep(screen));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        typeRecipient();
        if (!focused)
            QTest::keyClick(m_pCombo, Qt::Key_Tab);
        QCOMPARE(m_pCombo->hasFocus(), focused);
        const QString sShown = m_pCombo->currentText();
        const int nApplied = m_pController->profileID();
        Asked oAsked;
        {
            auto pWatch = answerWith("Return", oAsked);
            const QPoint oAt = m_pCombo->rect().center();
            // Three notches, each sent straight to the combo box with sendEvent, so each is
            // handled before the call returns.
            for (int i = 0; i < 3; ++i) {
                QWheelEvent oWheel(oAt, m_pCombo->mapToGlobal(oAt), QPoint(), QPoint(0, delta), Qt::NoButton,
                                   Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(m_pCombo, &oWheel);
            }
            // Posted events are handled and the step settled before the checks, so that a pick
            // made later by the wheel would already show in them.
            QVERIFY(vorntest::handlePostedEvents());
            QVERIFY(settled());
        }
        QCOMPARE(oAsked.count, 0);
        // The entry shown and the profile applied are those from before the wheel, and the popup
        // stayed closed.
        QCOMPARE(m_pCombo->currentText(), sShown);
        QCOMPARE(m_pController->profileID(), nApplied);
        QVERIFY(!m_pCombo->view()->isVisible());
        QVERIFY(::recipients(m_pController->document().lContacts).contains(kTyped));
    }

    // Rights chosen on the options step count as much as a recipient; before
    // it, the rights in hand are nobody's choice and a pick asks nothing.
    void rightsChosenByHand_data()
    {
        QTest::addColumn<bool>("chosen");
        // Rights handed back by the options step count as the user's own, so the pick asks; Return
        // keeps them.
        QTest::newRow("handed back by the options step: asked, kept") << true;
        // Rights not yet chosen are nobody's choice, so Equipe is applied at once.
        QTest::newRow("not chosen yet: applied at once") << false;
    }

    void rightsChosenByHand()
    {
        QFETCH(bool, chosen);
        QVERIFY(showStep("print"));
        QVERIFY(toTheList());
        // Flips bPrintable so the rights in hand differ from those before, then marks them chosen
        // or not.
        m_pController->document().bPrintable = !m_pController->document().bPrintable;
        m_pController->document().bRightsChosen = chosen;
        const bool bMine = m_pController->document().bPrintable;
        Asked oAsked;
        {
            auto pWatch = answerWith("Return", oAsked);
            strike(m_pController->window(), "Down Return");
            QVERIFY(settled());
        }
        QCOMPARE(oAsked.count, int(chosen));
        QCOMPARE(m_pController->profileID(), chosen ? -1 : idOf("Equipe"));
        // Kept rights are checked only when asked; when applied at once the rights are the
        // profile's and are not compared.
        if (chosen)
            QCOMPARE(m_pController->document().bPrintable, bMine);
    }

    // Print options set by hand count as much as a recipient: picking a
    // profile, or none, asks first, names what it would replace, and starts
    // on keeping it; confirmed, the options are those the pick gives.
    void optionsSetByHand_data()
    {
        // Which setting is edited by hand: watermark, mentions, overlay, quality, or
        // recipient+watermark for both.
        QTest::addColumn<QString>("option");
        // The profile applied first ("" for none); the keys that pick another.
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("answerKeys");
        // The phrase the question must list between ": " and ". ", such as "le filigrane".
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("kept");
        QTest::newRow("watermark text, a profile: Return keeps")
            << "watermark" << "" << "Down Return" << "Return" << "le filigrane" << true;
        QTest::newRow("watermark text, Aucun profil: Escape keeps")
            << "watermark" << "Equipe" << "Up Return" << "Escape" << "le filigrane" << true;
        // Aucun profil confirmed over Equipe: no profile stays, and every option goes back to its
        // value from before the edit.
        QTest::newRow("watermark text, Aucun profil: Tab Return replaces")
            << "watermark" << "Equipe" << "Up Return" << "Tab Return" << "le filigrane" << false;
        QTest::newRow("printed mentions, a profile: Space keeps")
            << "mentions" << "" << "Down Return" << "Space" << QString::fromUtf8("les mentions à l'impression")
            << true;
        QTest::newRow("printed mentions, Aucun profil: Tab Return replaces")
            << "mentions" << "Equipe" << "Up Return" << "Tab Return"
            << QString::fromUtf8("les mentions à l'impression") << false;
        QTest::newRow("anti-capture overlay: Return keeps")
            << "overlay" << "Equipe" << "Up Return" << "Return" << QString::fromUtf8("l'option « Gêner la capture »")
            << true;
        QTest::newRow("image quality: Return keeps")
            << "quality" << "" << "Down Return" << "Return" << QString::fromUtf8("la qualité d'image") << true;
        // Both a recipient and the watermark are set, so the question names both, recipients
        // first.
        QTest::newRow("recipient and watermark: both named")
            << "recipient+watermark" << "" << "Down Return" << "Return" << "les destinataires, le filigrane"
            << true;
    }

    void optionsSetByHand()
    {
        QFETCH(QString, option);
        QFETCH(QString, applied);
        QFETCH(QString, keys);
        QFETCH(QString, answerKeys);
        QFETCH(QString, named);
        QFETCH(bool, kept);
        // Only the print step carries watermark, mentions, overlay and image quality, hence the
        // cast to VornPrinterController below.
        QVERIFY(showStep("print"));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        auto& c = static_cast<VornPrinterController&>(*m_pController);
        // Options as the first pick left them, before any edit; a replacing pick must bring them
        // back to these.
        const sWatermarkProperties oWatermark = c.getWatermarkProperties();
        const sPrintTextProperties oMentions = c.getPrintTextProperties();
        const sInfoFilterProperties oOverlay = c.getInfoFilterProperties();
        const int nQuality = c.m_nImageResolution;
        QCOMPARE(oWatermark.Text, QString("CONFIDENTIEL"));
        // What the option editors leave in the controller.
        if (option.contains("recipient"))
            typeRecipient();
        if (option.contains("watermark"))
            c.getWatermarkProperties().Text = "Votre texte";
        if (option == "mentions")
            c.getPrintTextProperties().Text = "Diffusion restreinte";
        if (option == "overlay") {
            c.getInfoFilterProperties().Enabled = true;
            c.getInfoFilterProperties().Model = 2;
        }
        if (option == "quality")
            c.m_nImageResolution = 300;
        // Options after the edit; a keeping answer must leave them as they are here.
        const sWatermarkProperties oMyWatermark = c.getWatermarkProperties();
        const sPrintTextProperties oMyMentions = c.getPrintTextProperties();
        const sInfoFilterProperties oMyOverlay = c.getInfoFilterProperties();
        const int nMyQuality = c.m_nImageResolution;

        Asked oAsked;
        {
            auto pWatch = answerWith(answerKeys, oAsked);
            strike(c.window(), keys);
            QVERIFY(settled());
        }
        // Every row edits something by hand, so every pick asks exactly once, starting on "no".
        QCOMPARE(oAsked.count, 1);
        QCOMPARE(oAsked.focus, QString("no"));
        QVERIFY2(oAsked.text.contains(QString::fromUtf8("ce que vous avez choisi vous-même")),
                 qPrintable(oAsked.text));
        // The spaces and the period around the phrase make sure the list of what would be lost
        // ends there, e.g. ": les destinataires, le filigrane. ".
        QVERIFY2(oAsked.text.contains(": " + named + ". "), qPrintable(oAsked.text));
        const int nApplied = applied.isEmpty() ? -1 : idOf(applied);
        // Kept leaves the first pick (-1 when none); confirmed gives Equipe when none was applied,
        // or none (-1) when Aucun profil replaced Equipe.
        QCOMPARE(c.profileID(), kept ? nApplied : (applied.isEmpty() ? idOf("Equipe") : -1));
        // Each option holds the edited value when kept and the value from before the edit when
        // replaced.
        QVERIFY(c.getWatermarkProperties() == (kept ? oMyWatermark : oWatermark));
        QVERIFY(c.getPrintTextProperties() == (kept ? oMyMentions : oMentions));
        QVERIFY(c.getInfoFilterProperties() == (kept ? oMyOverlay : oOverlay));
        QCOMPARE(c.m_nImageResolution, kept ? nMyQuality : nQuality);
        // The typed recipient is there only in rows that typed one and kept it.
        QCOMPARE(::recipients(c.document().lContacts).contains(kTyped), kept && option.contains("recipient"));
    }
};

// QTEST_MAIN supplies main() to run the slots; the .moc include gives Q_OBJECT its meta-object
// code for a class declared in a .cpp file.
QTEST_MAIN(TestProfileList)
#include "tst_profilelist.moc"
