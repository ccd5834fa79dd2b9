// The transfer from the keyboard: paths that name nothing are refused and
// named before the sign-in, and each transfer page is finished with keys.
#include "app/vornprinterwindow.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferexceed.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferselectfile.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksoutsidetext.h"

#include "common/accessibleevents.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"
#include "transferfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace kestrane;
using vorntest::whenShown;

namespace {

// Prefers the application's focus widget and falls back to the window's own focus widget when the
// application reports none, for example while the window is not yet active, so keys still reach
// the control the window would give them to.
QWidget* focused(QWidget* a_pWindow)
{
    QWidget* pFocus = QApplication::focusWidget();
    return pFocus ? pFocus : a_pWindow->focusWidget();
}

// Returns an empty string when nothing has the focus, so a comparison with an expected name fails
// instead of dereferencing a null widget.
QString focusName(QWidget* a_pWindow)
{
    QWidget* pFocus = focused(a_pWindow);
    return pFocus ? pFocus->objectName() : QString();
}

} // namespace

// Every test function builds its own controller or calls the static checks; only the temporary
// folder and its entries are shared, and they are made once for the whole run.
class TestTransferKeyboard : public QObject
{
    Q_OBJECT

private:
    // Created when the test object is built and removed with it; it holds the entries that the
    // path tests expect to exist or to be missing.
    QTemporaryDir m_oFolder;

    // Joins the name without checking it, so the same helper builds present paths, absent ones and
    // paths under a regular file such as "rapport.pdf/x".
    QString path(const QString& a_sName) const { return m_oFolder.path() + '/' + a_sName; }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oFolder.isValid());
        QVERIFY(vorntest::makeFile(path("rapport.pdf"), 10));
        QVERIFY(QDir(m_oFolder.path()).mkpath("dossier"));
        // Makes "lien mort" a link to "parti.pdf", which is never created, so the link points at
        // nothing and must be reported as missing.
        QVERIFY(QFile::link(path("parti.pdf"), path("lien mort")));
    }

    // Runs before each test function, so a value stored under that key by an earlier test cannot
    // change how the next one starts.
    void init() { VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_TRANSFER_TUTO); }

    // Expected results keep the input order and leave out existing files and folders; a dangling
    // link and a path under a regular file count as missing.
    void missingPaths_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("a file and a folder") << QStringList{"rapport.pdf", "dossier"} << QStringList();
        QTest::newRow("one missing among present ones")
            << QStringList{"rapport.pdf", "absent.pdf", "dossier"} << QStringList{"absent.pdf"};
        QTest::newRow("a link to nothing") << QStringList{"lien mort"} << QStringList{"lien mort"};
        QTest::newRow("inside a file") << QStringList{"rapport.pdf/x"} << QStringList{"rapport.pdf/x"};
        QTest::newRow("several, in their order")
            << QStringList{"b.pdf", "rapport.pdf", "a.pdf"} << QStringList{"b.pdf", "a.pdf"};
    }

    void missingPaths()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, missing);
        QStringList lPaths;
        QStringList lMissing;
        for (const QString& sName : paths)
            lPaths << path(sName);
        for (const QString& sName : missing)
            lMissing << path(sName);
        QCOMPARE(VornTransferController::missingPaths(lPaths), lMissing);
        // An empty path appended at the end must come back as missing, in last place, after the
        // others in their order.
        QCOMPARE(VornTransferController::missingPaths(lPaths + QStringList{QString()}), lMissing + QStringList{QString()});
    }

    // The notice names every missing path (ten at most) and closes with the
    // keyboard; nothing else is shown and no sign-in starts.
    void missingPathsAreNamedAtTheStart_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("key");
        QTest::newRow("one, closed with Return") << 1 << "Return";
        QTest::newRow("three, closed with Escape") << 3 << "Escape";
        QTest::newRow("twelve: ten named, then an ellipsis") << 12 << "Return";
    }

    void missingPathsAreNamedAtTheStart()
    {
        QFETCH(int, count);
        QFETCH(QString, key);
        QStringList lPaths{path("rapport.pdf")};
        for (int i = 0; i < count; ++i)
            lPaths << path(QStringLiteral("absent-%1.pdf").arg(i, 2, 10, QChar('0')));
        QString sShown;
        // checkPaths does not return until the notice is closed, so the notice is read and closed
        // from inside this callback; the key goes to the focused control, or to the box itself if
        // nothing has the focus.
        auto pWatch = whenShown<KSMessageBox>([&sShown, &key](KSMessageBox* a_pBox) {
            for (const QLabel* pLabel : a_pBox->findChildren<QLabel*>())
                sShown += pLabel->text();
            QWidget* pFocus = QApplication::focusWidget() ? QApplication::focusWidget() : a_pBox;
            QTest::keyClick(pFocus, key == "Return" ? Qt::Key_Return : Qt::Key_Escape);
        });
        QVERIFY(!VornTransferController::checkPaths(lPaths));
        // Confirms that the callback ran, so the text checks below were made against a notice that
        // was actually shown.
        QVERIFY(*pWatch);
        QVERIFY(!sShown.contains(path("rapport.pdf")));
        for (int i = 0; i < count; ++i) {
            const QString sName = path(QStringLiteral("absent-%1.pdf").arg(i, 2, 10, QChar('0')));
            // With count 12, absent-00 to absent-09 must appear and absent-10 and absent-11 must
            // not.
            QCOMPARE(sShown.contains(sName), i < 10);
        }
        // The ellipsis shows exactly when more than ten paths are missing, and never for one or
        // three.
        QCOMPARE(sShown.contains(QStringLiteral("…")), count > 10);
        // The key press must have closed the notice, leaving no modal window behind.
        QVERIFY(!QApplication::activeModalWidget());
        // Paths that all exist, a file and a folder, are accepted.
        QVERIFY(VornTransferController::checkPaths({path("rapport.pdf"), path("dossier")}));
    }

    // The program ends after the notice: the notice says so and what to do,
    // in the user's language.
    void missingPathNoticeSaysTheProgramEnds_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ending");
        // The French row passes an empty language and still expects French text.
        QTest::newRow("French") << "" << QString::fromUtf8("Le programme va se fermer. Vérifiez le chemin, puis "
                                                          "relancez le transfert avec des fichiers ou dossiers "
                                                          "existants.");
        QTest::newRow("English") << "en" << "The program will now close. Check the path, then start the transfer "
                                            "again with files or folders that exist.";
        QTest::newRow("Spanish") << "es" << "El programa se va a cerrar. Compruebe la ruta y vuelva a iniciar la "
                                            "transferencia con archivos o carpetas que existan.";
    }

    void missingPathNoticeSaysTheProgramEnds()
    {
        QFETCH(QString, language);
        QFETCH(QString, ending);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        QString sShown;
        auto pWatch = whenShown<KSMessageBox>([&sShown](KSMessageBox* a_pBox) {
            sShown = a_pBox->findChild<QLabel*>("message")->text();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a_pBox, Qt::Key_Return);
        });
        const bool bAccepted = VornTransferController::checkPaths({path("absent.pdf")});
        // The translator is removed before any check, because a failing QVERIFY returns at once
        // and would otherwise leave it installed for the tests that follow.
        QCoreApplication::removeTranslator(&oTranslator);
        QVERIFY(!bAccepted);
        QVERIFY(*pWatch);
        // The message shows each path in the form made by isolatedPath, so the checks look for
        // that form and not the raw path.
        const QString sAbsent = KSOutsideText::isolatedPath(path("absent.pdf"));
        // The path opens the message or starts a line of its own.
        QVERIFY2(sShown.startsWith(sAbsent) || sShown.contains("\n" + sAbsent), qPrintable(sShown));
        // The ending sentence follows the last path after one blank line.
        QVERIFY2(sShown.endsWith(sAbsent + "\n\n" + ending), qPrintable(sShown));
    }

    void pageKeys_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("presentation: starts on its tick box") << "presentation" << "" << "checkBox" << QStringList();
        QTest::newRow("presentation: Return moves on") << "presentation" << "Return" << "" << QStringList{"nextStep"};
        QTest::newRow("presentation: Tab then Space") << "presentation" << "Tab Space" << "" << QStringList{"nextStep"};
        QTest::newRow("name: starts on the name") << "name" << "" << "contentName" << QStringList();
        QTest::newRow("name: Return on a ticked box continues")
            << "name" << "#compressFiles Return" << "" << QStringList{"validate"};
        QTest::newRow("contents: Escape goes back") << "contents" << "Escape" << "" << QStringList{"cancelBtn"};
        QTest::newRow("contents: Return on a focused button is that button")
            << "contents" << "#addFile Return" << "" << QStringList{"addFile"};
        QTest::newRow("too big: Return quits") << "exceed" << "Return" << "" << QStringList{"quitTooBig"};
    }

    void pageKeys()
    {
        QFETCH(QString, page);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QStringList, pressed);
        // Every row starts from a launched controller with a title set, then puts the chosen page
        // straight into its window.
        VornTransferController oController({path("rapport.pdf")});
        oController.document().sTitle = QStringLiteral("rapport");
        oController.launch();
        QWidget* pWindow = oController.window();
        QWidget* pPage = nullptr;
        if (page == "presentation")
            pPage = new VornTransferPres(oController, pWindow);
        else if (page == "name")
            pPage = new VornTransferSelectFile(oController, pWindow);
        else if (page == "contents")
            pPage = new VornTransferDetails(oController, pWindow);
        else
            pPage = new VornTransferExceed(oController, false, 1000, pWindow);
        // The page is made the window's current screen before the window is activated, so its
        // first focus is the one that is checked.
        oController.window()->setScreen(pPage);
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));

        QMap<QString, QSharedPointer<QSignalSpy>> mPresses;
        // Every handler is removed from clicked before the spy is attached, so a press is counted
        // without running the button's action. Without this, a press could change the page or end
        // the program before the counts are read; a spy attached first would also have been
        // disconnected by the same call.
        for (QAbstractButton* pButton : pWindow->findChildren<QAbstractButton*>()) {
            QObject::disconnect(pButton, &QAbstractButton::clicked, nullptr, nullptr);
            // Buttons without a name are neither tracked nor checked.
            if (!pButton->objectName().isEmpty())
                mPresses.insert(pButton->objectName(),
                                QSharedPointer<QSignalSpy>::create(pButton, &QAbstractButton::clicked));
        }
        // Words in the keys column are read in order. "#name" moves the focus to the named widget,
        // and any word that is not Tab, Space or Escape is treated as Return. For example,
        // "#compressFiles Return" focuses that control and then presses Return.
        for (const QString& sKey : keys.split(' ', Qt::SkipEmptyParts)) {
            if (sKey.startsWith('#')) {
                pWindow->findChild<QWidget*>(sKey.mid(1))->setFocus(Qt::TabFocusReason);
                continue;
            }
            const Qt::Key eKey =
                sKey == "Tab" ? Qt::Key_Tab : sKey == "Space" ? Qt::Key_Space : sKey == "Escape" ? Qt::Key_Escape
                                                                                                 : Qt::Key_Return;
            QTest::keyClick(focused(pWindow), eKey);
        }
        // Lets the focus changes and clicks caused by the keys run before anything is checked.
        QCoreApplication::processEvents();
        // An empty focus column skips the focus check for that row.
        if (!focus.isEmpty())
            QCOMPARE(focusName(pWindow), focus);
        // Each named button must be pressed exactly once if it is listed and never otherwise, so a
        // key that also set off a second button makes the row fail.
        for (auto it = mPresses.cbegin(); it != mPresses.cend(); ++it)
            QVERIFY2(it.value()->count() == (pressed.contains(it.key()) ? 1 : 0), qPrintable(it.key()));
    }

    // A reader hears the control that ends up with the focus, once, and none
    // on the way: the name as the file step first shows, the list of the
    // contents as their screen opens, and the button that opened it when
    // RETOUR or Escape closes it.
    void focusGoesStraightToItsControl()
    {
        VornTransferController oController({path("rapport.pdf")});
        oController.document().sTitle = QStringLiteral("rapport");
        oController.launch();
        QWidget* pWindow = oController.window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        // Set up only once the window is active.
        vorntest::AccessibleEvents oEvents;
        // The button of that name on the page shown pressed with a_eKey.
        const auto press = [&](const char* a_sButton, Qt::Key a_eKey) {
            // The last visible match wins; when none is visible the helper returns false, so the
            // caller's check fails instead of using a null widget.
            QWidget* pButton = nullptr;
            for (QWidget* pCandidate : pWindow->findChildren<QWidget*>(a_sButton))
                if (pCandidate->isVisible())
                    pButton = pCandidate;
            if (!pButton)
                return false;
            // The button is focused and the pending events are run before the log is cleared, so
            // moving the focus to the button itself is not recorded; only what the key causes is.
            pButton->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            oEvents.clear();
            QTest::keyClick(pButton, a_eKey);
            QCoreApplication::processEvents();
            return true;
        };

        // The file step, as the presentation's button opens it.
        oController.closeTransferRes();
        QCoreApplication::processEvents();
        const QStringList lFirst = oEvents.focusedSinceLastLook();
        // Exactly one focus event is expected, on the name field: no control on the way is
        // announced.
        QVERIFY2(lFirst == QStringList{"contentName"}, qPrintable(lFirst.join(", ")));

        // The first round leaves the contents with the RETOUR button and the second with Escape;
        // the second round reopens them from the button the first round gave the focus back to.
        for (const QString sLeave : {"RETOUR", "Escape"}) {
            QVERIFY(press("transfertDetail", Qt::Key_Space));
            QVERIFY(pWindow->findChild<VornTransferDetails*>());
            const QStringList lOpened = oEvents.focusedSinceLastLook();
            QVERIFY2(lOpened == QStringList{"transferTreeView"}, qPrintable(lOpened.join(", ")));
            if (sLeave == "Escape") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QCoreApplication::processEvents();
            } else {
                QVERIFY(press("cancelBtn", Qt::Key_Space));
            }
            const QStringList lBack = oEvents.focusedSinceLastLook();
            QVERIFY2(lBack == QStringList{"transfertDetail"}, qPrintable(sLeave + ": " + lBack.join(", ")));
        }
    }

    // Leaving the contents screen, with Escape or its button, the keys go on
    // from the button that opened it, not from the top of the page.
    void contentsGiveTheFocusBack_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Return on its button") << "Return";
        QTest::newRow("Space on its button") << "Space";
    }

    void contentsGiveTheFocusBack()
    {
        QFETCH(QString, leave);
        VornTransferController oController({path("rapport.pdf")});
        oController.document().sTitle = QStringLiteral("rapport");
        oController.launch();
        QWidget* pWindow = oController.window();
        // The name step, as the presentation's button opens it.
        oController.closeTransferRes();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        // The name step opens with the focus on the name field.
        QCOMPARE(focusName(pWindow), QString("contentName"));
        QStringList lPassed;
        // Tabs at most ten times towards the contents button and records each control passed, so a
        // failure shows the path the focus took.
        for (int i = 0; i < 10 && focusName(pWindow) != "transfertDetail"; ++i) {
            lPassed << focusName(pWindow);
            QTest::keyClick(focused(pWindow), Qt::Key_Tab);
        }
        QVERIFY2(focusName(pWindow) == "transfertDetail", qPrintable(lPassed.join(' ')));
        QTest::keyClick(focused(pWindow), Qt::Key_Return);
        VornTransferDetails* pContents = nullptr;
        // Retries until the contents page exists and is visible; the assignment inside the
        // condition keeps the page that was found.
        QTRY_VERIFY((pContents = pWindow->findChild<VornTransferDetails*>()) && pContents->isVisible());
        // Guarded pointer: if leaving deletes the page, the pointer becomes null and the check
        // below does not touch a deleted object.
        QPointer<VornTransferDetails> pLeft(pContents);
        if (leave == "Escape") {
            QTest::keyClick(focused(pWindow), Qt::Key_Escape);
        } else {
            // Tabs at most twenty times to the page's own button before pressing it with the row's
            // key.
            for (int i = 0; i < 20 && focusName(pWindow) != "cancelBtn"; ++i)
                QTest::keyClick(focused(pWindow), Qt::Key_Tab);
            QCOMPARE(focusName(pWindow), QString("cancelBtn"));
            QTest::keyClick(focused(pWindow), leave == "Space" ? Qt::Key_Space : Qt::Key_Return);
        }
        // Leaving counts if the contents page was deleted or only hidden.
        QTRY_VERIFY(!pLeft || !pLeft->isVisible());
        // True while any name page is visible.
        const auto shown = [pWindow] {
            for (VornTransferSelectFile* pName : pWindow->findChildren<VornTransferSelectFile*>())
                if (pName->isVisible())
                    return true;
            return false;
        };
        QVERIFY(shown());
        // The focus must be back on the button that opened the contents, not at the top of the
        // page.
        QCOMPARE(focusName(pWindow), QString("transfertDetail"));
        // From there the keys open the contents again.
        QTest::keyClick(focused(pWindow), Qt::Key_Return);
        // One Return from the restored focus opens the contents again, which hides the name page.
        QTRY_VERIFY(!shown());
    }
};

// Builds the application and runs each private slot in turn, with initTestCase first, init before
// each test, and each _data function feeding the test of the same name.
QTEST_MAIN(TestTransferKeyboard)
#include "tst_transferkeyboard.moc"
