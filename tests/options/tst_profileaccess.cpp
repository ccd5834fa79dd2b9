// The profile list as a screen reader and a keyboard user meet it: what is
// said when a profile is applied or only looked at, the list's and its delete
// button's names, where the focus is while a profile is applied and once Tab
// has left the list, and the entry the open list marks.
#include "options/profilelisttest.h"

class TestProfileAccess : public ProfileListTest
{
    Q_OBJECT

private slots:
    void initTestCase() { initFixture(); }

    void init() { initRow(); }

    void cleanup() { cleanupRow(); }

    // Arrows or a letter, then Tab away: the box shows the applied profile
    // again, and a reader hears that the entry left shown was not applied,
    // once the focus has landed on the next control (a reader that stops
    // speaking at a focus change still hears it). Back on the applied entry
    // before leaving, nothing is said.
    void browsedThenLeftIsSaid_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("said");
        const auto isolated = [](const char* a_sName) { return QString::fromUtf8("\u2068%1\u2069").arg(a_sName); };
        const QString sFrench = QString::fromUtf8("« %1 » n'a pas été appliqué : Entrée sur la liste applique le choix "
                                                  "affiché.");
        QTest::newRow("print, Down") << "print" << "" << "" << "Down Tab" << QStringList{sFrench.arg(isolated("Equipe"))};
        QTest::newRow("transfer, a letter")
            << "transfer" << "" << "" << "J Tab" << QStringList{sFrench.arg(isolated("Juridique"))};
        QTest::newRow("print, to Aucun profil")
            << "print" << "" << "Equipe" << "Up Tab" << QStringList{sFrench.arg(isolated("Aucun profil"))};
        QTest::newRow("print, back on the applied one") << "print" << "" << "Equipe" << "Up Down Tab" << QStringList();
        QTest::newRow("print, English")
            << "print" << "en" << "" << "Down Tab"
            << QStringList{QString::fromUtf8("“%1” was not applied: Return on the list applies the choice shown.")
                               .arg(isolated("Equipe"))};
        QTest::newRow("transfer, Spanish")
            << "transfer" << "es" << "Equipe" << "Up Tab"
            << QStringList{QString::fromUtf8("«%1» no se ha aplicado: Intro en la lista aplica la opción mostrada.")
                               .arg(isolated("Ningún perfil"))};
    }

    void browsedThenLeftIsSaid()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, applied);
        QFETCH(QString, keys);
        QFETCH(QStringList, said);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        QVERIFY(showStep(screen));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        QVERIFY(vorntest::handlePostedEvents());
        vorntest::AccessibleEvents oEvents;
        strike(m_pController->window(), keys);
        QVERIFY(vorntest::handlePostedEvents());
        // Said once the focus has landed, after the program's own turn.
        QTRY_COMPARE(oEvents.announcements(), said);
        QCOMPARE(oEvents.announcementsHeard(), said);
        QCOMPARE(m_pController->profileID(), applied.isEmpty() ? -1 : idOf(applied));
        QVERIFY(QApplication::focusWidget() != m_pCombo);
        // Said after the focus reached the next control, never before.
        int nLastFocus = -1, nSaid = -1;
        for (int i = 0; i < oEvents.events().size(); ++i) {
            const vorntest::AccessibleEvent& oEvent = oEvents.events().at(i);
            if (oEvent.type == QAccessible::Focus)
                nLastFocus = i;
            else if (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSAnnouncer::kObjectName)
                nSaid = i;
        }
        if (!said.isEmpty())
            QVERIFY2(nLastFocus >= 0 && nSaid > nLastFocus, qPrintable(QString("%1 %2").arg(nLastFocus).arg(nSaid)));
    }

    // The list is captioned by its own words only: not by the label of the
    // name's field below it, which names that field.
    void captionedByItsOwnWords_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("print") << "print" << "documentTitle" << "NOM DU DOCUMENT";
        QTest::newRow("transfer") << "transfer" << "contentName" << "NOM DU TRANSFERT";
    }

    void captionedByItsOwnWords()
    {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QVERIFY(showStep(screen));
        QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(m_pCombo);
        QCOMPARE(vorntest::labelledBy(pList), QString());
        QCOMPARE(vorntest::captionOf(pList), QString::fromUtf8("Profil d'envoi"));
        auto* pField = m_pStep->findChild<QWidget*>(field);
        QVERIFY(pField);
        QCOMPARE(QAccessible::queryAccessibleInterface(pField)->text(QAccessible::Name), caption);
    }

    // Once Tab has left the list, a screen reader finds the focus on the
    // control that has it, and on no entry of the list, whether the list was
    // only browsed (with the arrows or by a letter), opened and closed, or
    // picked from.
    void noEntryKeepsTheFocus_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("keys");
        for (const char* sScreen : {"print", "transfer"}) {
            QTest::newRow(qPrintable(QString("%1: browsed").arg(sScreen))) << sScreen << "Down";
            QTest::newRow(qPrintable(QString("%1: a letter typed").arg(sScreen))) << sScreen << "J";
            QTest::newRow(qPrintable(QString("%1: opened, closed").arg(sScreen))) << sScreen << "F4 Escape";
            QTest::newRow(qPrintable(QString("%1: picked in the open list").arg(sScreen)))
                << sScreen << "F4 Down Return";
        }
    }

    void noEntryKeepsTheFocus()
    {
        QFETCH(QString, screen);
        QFETCH(QString, keys);
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        QWidget* pWindow = m_pController->window();
        strike(pWindow, keys);
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(settled());
        QTRY_VERIFY(!m_pCombo->view()->isVisible());
        QApplication::setActiveWindow(pWindow);
        QTRY_COMPARE(pWindow->focusWidget(), m_pCombo);
        QTest::keyClick(m_pCombo, Qt::Key_Tab);
        QWidget* pFocus = QApplication::focusWidget();
        QVERIFY(pFocus && pFocus != m_pCombo);
        QStringList lOthers = vorntest::focusedObjects(pWindow);
        lOthers.removeAll(vorntest::describe(QAccessible::queryAccessibleInterface(pFocus)));
        QVERIFY2(lOthers.isEmpty(), qPrintable(lOthers.join('\n')));
    }

    // In the list that Space opens, the entry Return would pick stands out
    // from the others as the focus does (3:1 at least), its name readable
    // on its mark; the mark follows the arrows.
    void openListMarksTheEntryToPick_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("print") << "print";
        QTest::newRow("transfer") << "transfer";
    }

    void openListMarksTheEntryToPick()
    {
        QFETCH(QString, screen);
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        QTest::keyClick(m_pCombo, Qt::Key_Space);
        QAbstractItemView* pView = m_pCombo->view();
        QTRY_VERIFY(pView->isVisible());
        QVERIFY(pView->model()->rowCount() >= 2);
        for (int nMarked : {0, 1}) {
            while (pView->currentIndex().row() < nMarked)
                QTest::keyClick(pView, Qt::Key_Down);
            QCOMPARE(pView->currentIndex().row(), nMarked);
            const QImage oImage = pView->viewport()->grab().toImage();
            const QRect oMarked = pView->visualRect(pView->model()->index(nMarked, 0));
            const QRect oOther = pView->visualRect(pView->model()->index(1 - nMarked, 0));
            // Where no name is written: the right end of each row.
            const QPoint oSpot(oMarked.right() - 3, oMarked.center().y());
            const QColor oMark = oImage.pixelColor(oSpot);
            const QColor oPlain = oImage.pixelColor(oSpot - oMarked.topLeft() + oOther.topLeft());
            QVERIFY2(vorntest::contrast(oMark, oPlain) >= 3.0,
                     qPrintable(QString("%1 against %2: %3:1").arg(oMark.name(), oPlain.name())
                                    .arg(vorntest::contrast(oMark, oPlain))));
            QVERIFY2(vorntest::contrastWithin(oImage, oMarked) >= 4.5,
                     qPrintable(QString::number(vorntest::contrastWithin(oImage, oMarked))));
        }
        QTest::keyClick(pView, Qt::Key_Escape);
        QTRY_VERIFY(!pView->isVisible());
    }

    // A screen reader finds the box by its name, not by the label of the
    // field under it, and the delete button beside it (a combo box shows
    // a reader no control within it), named after the profile it deletes.
    // While a profile is applied the step's fields wait: the focus waits on
    // the window's holder, heard as busy, not handed through them as each is
    // disabled, and comes back to the list, which says the profile applied.
    void applyingHoldsTheFocus_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("print") << "print";
        QTest::newRow("transfer") << "transfer";
    }

    void applyingHoldsTheFocus()
    {
        QFETCH(QString, screen);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        QTest::keyClick(m_pCombo, Qt::Key_Down);
        QCOMPARE(m_pCombo->currentText(), QString("Equipe"));
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(m_pCombo, Qt::Key_Return);
        QVERIFY(settled());
        QCOMPARE(m_pController->profileID(), idOf("Equipe"));
        QStringList lFocused;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus)
                lFocused << oEvent.objectName + ": " + oEvent.name;
        QCOMPARE(lFocused, (QStringList{"ksBusyFocus: Veuillez patienter", "profiles: Equipe"}));
        QCOMPARE(QApplication::focusWidget(), m_pCombo.data());
    }

    // A profile applied, or none any more, is said once it is, in the
    // screen's language: the box alone only shows its name again.
    void applyingIsSaid_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("none"); // Aucun profil picked after "Equipe"
        QTest::addColumn<QString>("said");
        const QString sEquipe = QStringLiteral("\u2068Equipe\u2069");
        QTest::newRow("print, French") << "print" << "" << false
                                       << QString::fromUtf8("Profil « %1 » appliqué à cet envoi.").arg(sEquipe);
        QTest::newRow("transfer, French, none")
            << "transfer" << "" << true << QString::fromUtf8("Plus aucun profil n'est appliqué à cet envoi.");
        QTest::newRow("print, English") << "print" << "en" << false
                                        << QString::fromUtf8("Profile “%1” applied to this sending.").arg(sEquipe);
        QTest::newRow("print, English, none")
            << "print" << "en" << true << "No profile is applied to this sending any more.";
        QTest::newRow("transfer, Spanish")
            << "transfer" << "es" << false << QString::fromUtf8("Perfil «%1» aplicado a este envío.").arg(sEquipe);
        QTest::newRow("print, Spanish, none")
            << "print" << "es" << true << QString::fromUtf8("Ya no se aplica ningún perfil a este envío.");
    }

    void applyingIsSaid()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(bool, none);
        QFETCH(QString, said);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        QVERIFY(showStep(screen));
        vorntest::AccessibleEvents oEvents;
        QVERIFY(applyByKeys("Equipe"));
        if (none) {
            QVERIFY(vorntest::handlePostedEvents());
            oEvents.clear();
            QTest::keyClick(m_pCombo, Qt::Key_Up);
            QTest::keyClick(m_pCombo, Qt::Key_Return);
            QVERIFY(settled());
            QCOMPARE(m_pController->profileID(), -1);
        }
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.announcements(), QStringList{said});
        QCOMPARE(oEvents.announcementsReadLate(), QStringList{said});
    }

    void boxAndDeleteButtonNamed_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        for (const char* sScreen : {"print", "transfer"})
            QTest::newRow(sScreen) << sScreen << "" << QString::fromUtf8("Profil d'envoi")
                                   << QString::fromUtf8("Supprimer le profil « Equipe »");
        QTest::newRow("transfer, English") << "transfer" << "en" << "Sending profile"
                                           << QString::fromUtf8("Delete the profile “Equipe”");
    }

    void boxAndDeleteButtonNamed()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, box);
        QFETCH(QString, button);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const bool bShown = showStep(screen) && applyByKeys("Equipe");
        QCoreApplication::removeTranslator(&oTranslator);
        QVERIFY(bShown);
        auto* pDelete = m_pStep->findChild<QPushButton*>("deleteProfile");
        QVERIFY(pDelete && pDelete->isVisible());
        // The box is named by the profile it shows; its caption, which no
        // label shows, is its description.
        QAccessibleInterface* pBox = QAccessible::queryAccessibleInterface(m_pCombo);
        QCOMPARE(pBox->text(QAccessible::Name), QString("Equipe"));
        QCOMPARE(vorntest::captionOf(pBox), box);
        QVERIFY(vorntest::reachable(m_pStep->window(), pDelete));
        QCOMPARE(QAccessible::queryAccessibleInterface(pDelete)->text(QAccessible::Name), button);
        // Still over the box, left of its arrow, and after it for Tab.
        const QRect oBox(m_pCombo->mapTo(m_pStep, QPoint(0, 0)), m_pCombo->size());
        QVERIFY(oBox.contains(QRect(pDelete->mapTo(m_pStep, QPoint(0, 0)), pDelete->size()).center()));
        QTest::keyClick(m_pCombo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pDelete);
    }
};

QTEST_MAIN(TestProfileAccess)
#include "tst_profileaccess.moc"
