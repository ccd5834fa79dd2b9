// A screen reader that keeps what it read walks a whole print job from the
// keys: the presentation, the document, the recipients and the directory,
// the options and each of their editors, the protection screen, the sending
// and its success page. Qt's bridge names each object after its id, and the
// reader keeps what it read of an object under that name from the start of
// the walk to its end: what it kept must be what the program answers, the
// role at every event, the name too at every focus and review. The sending's
// stages and its outcome are each heard once, in order, also read late.
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vorndirectory.h"
#include "recipients/vorndirectorymodel.h"
#include "recipients/vornprinterenlistment.h"

#include "wizardfixture.h"
#include "common/accessibleevents.h"
#include "common/accessibletree.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <QTranslator>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kSender = QStringLiteral("marcheur@vornfiles.test");
const QString kReader = QStringLiteral("lectrice.marche@vornfiles.test");
// Without an account: the protection screen shows.
const QString kGuest = QStringLiteral("invite.marche@ailleurs.test");

} // namespace

class TestReaderWalk : public QObject
{
    Q_OBJECT

private:
    LocalService m_oService;
    WizardStarter m_oStarter;

private slots:
    void initTestCase()
    {
        QVERIFY(startService(m_oService, {kSender, kReader}, kWizardPassword));
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
    }

    void cleanup() { waitForTasks(); }

    void printJob_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "";
        QTest::newRow("English") << "en";
    }

    void printJob()
    {
        QFETCH(QString, language);
        QTranslator oTranslator;
        QVERIFY(installProgramTranslation(oTranslator, language));
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        // The reader runs from the start.
        AccessibleEvents oEvents;
        PrintJob oJob("marche", kAnnualReport);
        auto pController = m_oStarter.start(oJob, kSender);
        const auto current = [&pController] { return pController->window()->currentScreen; };
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterPres*>(current()), 30000);
        QWidget* pWindow = pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        const auto walk = [&oEvents](QWidget* a_pWindow) { return oEvents.walk(a_pWindow); };
        QVERIFY(walk(pWindow));
        QTest::keyClick(focused(pWindow), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<VornPrinterSelectFile*>(current()));
        QTRY_VERIFY(child<QWidget>(current(), "validate")->isEnabled());
        QVERIFY(walk(pWindow));
        QTest::keyClick(child<QLineEdit>(current(), "documentTitle"), Qt::Key_Return);

        // The recipients: one with an account, a guest, then the directory.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterEnlistment*>(current()), 30000);
        QWidget* pRecipients = current();
        auto* pAddress = child<QLineEdit>(pRecipients, "contactEdit");
        for (const QString& sAddress : {kReader, kGuest}) {
            QTRY_VERIFY_WITH_TIMEOUT(pAddress->isEnabled() && pAddress->hasFocus(), 30000);
            QTest::keyClicks(pAddress, sAddress);
            QTest::keyClick(pAddress, Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pRecipients, "validateButton")->isEnabled() && pAddress->isEnabled(),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            VornEnlistmentContact::findContact(qobject_cast<VornPrinterEnlistment*>(pRecipients)->contacts(), kGuest),
            30000);
        QVERIFY(walk(pWindow));
        auto* pDirectoryButton = child<QWidget>(pRecipients, "dirBtn");
        QVERIFY(pDirectoryButton);
        QTRY_VERIFY_WITH_TIMEOUT(pDirectoryButton->isVisible() && pDirectoryButton->isEnabled(), 30000);
        pDirectoryButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pDirectoryButton, Qt::Key_Space);
        auto* pDirectory = pRecipients->findChild<VornDirectory*>();
        QVERIFY(pDirectory);
        QVERIFY(QTest::qWaitFor([pDirectory] { return !pDirectory->isLoading(); }, 60000));
        QTRY_VERIFY(focused(pDirectory) && focused(pDirectory)->window() == pDirectory);
        QVERIFY(walk(pDirectory));
        // A contact ticked from the keys, and added.
        auto* pList = child<QAbstractItemView>(pDirectory, "contactList");
        pList->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pList, Qt::Key_Down);
        QTest::keyClick(pList, Qt::Key_Space);
        QVERIFY(pDirectory->directoryModel()->countSelected() == 1);
        auto* pAdd = child<QWidget>(pDirectory, "addBtn");
        pAdd->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pAdd, Qt::Key_Space);
        QTRY_VERIFY(child<QWidget>(pDirectory, "addedInfo")->isVisible());
        QVERIFY(walk(pDirectory));
        // The next page, its contacts read from the keys as the first
        // page's were.
        pList->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pList, Qt::Key_Home);
        auto* pNextPage = child<QWidget>(pDirectory, "nextPage");
        QVERIFY(pNextPage && pNextPage->isVisible());
        pNextPage->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pNextPage, Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([pDirectory] { return !pDirectory->isLoading(); }, 60000));
        QTRY_VERIFY(pList->isEnabled());
        pList->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pList, Qt::Key_Down);
        QTest::keyClick(pList, Qt::Key_Up);
        QVERIFY(walk(pDirectory));
        QTest::keyClick(focused(pDirectory), Qt::Key_Escape);
        QTRY_VERIFY(!pRecipients->findChild<VornDirectory*>());
        QTRY_COMPARE(focused(pWindow), pDirectoryButton);
        QVERIFY(walk(pWindow));

        // The options, and each editor opened from its link, left with
        // Escape.
        auto* pNext = child<QWidget>(pRecipients, "validateButton");
        pNext->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pNext, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterSecurity*>(current()), 30000);
        QWidget* pOptions = current();
        QVERIFY(walk(pWindow));
        // Each editor twice, in one order then the other: a screen that
        // goes frees the ids of its objects, and the next one is made.
        for (const char* sLink : {"periodBtn", "watermarkBtn", "printTextBtn", "infoFilterBtn", "descTagsBtn",
                                  "descTagsBtn", "infoFilterBtn", "printTextBtn", "watermarkBtn", "periodBtn"}) {
            auto* pLink = child<QWidget>(pOptions, sLink);
            QVERIFY2(pLink && pLink->isEnabled(), sLink);
            pLink->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pLink, Qt::Key_Return);
            QTRY_VERIFY2(current() != pOptions, sLink);
            QVERIFY2(walk(pWindow), sLink);
            QTest::keyClick(focused(pWindow), Qt::Key_Escape);
            QTRY_VERIFY2(current() == pOptions, sLink);
        }
        QVERIFY(walk(pWindow));

        // ENVOYER: the guest has no account, so the protection screen; the
        // password mode, its field, then CONFIRMER.
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oFailed(pController.get(), &VornPrinterController::vornFinalizationError);
        auto* pSend = child<QWidget>(pOptions, "validateButton");
        pSend->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pSend, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornAlternateSecurity*>(current()), 60000);
        QTRY_COMPARE(focused(pWindow)->objectName(), QString("protectVornPass"));
        QVERIFY(walk(pWindow));
        QTest::keyClick(focused(pWindow), Qt::Key_Down);
        QCOMPARE(focused(pWindow)->objectName(), QString("protectPassword"));
        QVERIFY(walk(pWindow));
        QTest::keyClick(focused(pWindow), Qt::Key_Tab);
        QCOMPARE(focused(pWindow)->objectName(), QString("passEdit"));
        QTest::keyClicks(focused(pWindow), QStringLiteral("Marche-2026-Fort!"));
        QTest::keyClick(focused(pWindow), Qt::Key_Return);

        // The sending, and its success page.
        QTRY_VERIFY_WITH_TIMEOUT(!oDone.isEmpty() || !oFailed.isEmpty(), 120000);
        QVERIFY2(oFailed.isEmpty(), qPrintable(oFailed.value(0).value(0).toString()));
        auto* pSending = qobject_cast<VornPrinterOutputs*>(current());
        QVERIFY(pSending);
        QTRY_VERIFY(pSending->findChild<QWidget*>("doneScreen")->isVisible());
        QApplication::setActiveWindow(pWindow);
        QTRY_COMPARE(focused(pWindow)->objectName(), QString("quitBtn"));
        // The sending's stages, then its outcome, each heard once and in
        // order (those that came in a burst together), also when the
        // program, busy, answered the reader late, and while each still
        // showed.
        const QStringList lHeard =
            QTextDocumentFragment::fromHtml(child<QLabel>(pSending, "stepDetail")->text())
                .toPlainText()
                .split('\n', Qt::SkipEmptyParts)
            + QStringList{child<QLabel>(pSending, "label_10")->text()};
        QVERIFY(lHeard.size() >= 4);
        QTRY_VERIFY(!oEvents.announcements().isEmpty() && oEvents.announcements().last().endsWith(lHeard.last()));
        const QStringList lSaid = oEvents.announcements();
        int nFrom = lSaid.size();
        while (nFrom > 0 && !lSaid.at(nFrom - 1).contains(lHeard.first()))
            --nFrom;
        QVERIFY(nFrom > 0);
        const QStringList lSending = lSaid.mid(nFrom - 1);
        QString sWrong = saidOnceInOrder(lSending, lHeard);
        QVERIFY2(sWrong.isEmpty(), qPrintable(sWrong));
        QCOMPARE(oEvents.announcementsReadLate().mid(nFrom - 1), lSending);
        sWrong = saidOnceInOrder(oEvents.announcementsHeard(), lHeard);
        QVERIFY2(sWrong.isEmpty(), qPrintable(sWrong));
        QVERIFY(walk(pWindow));
        QCOMPARE(oEvents.announcementsReadNow().mid(nFrom - 1), lSending);
        // Of all that was said, the window's tree holds the last text only,
        // hidden or not, so a reader walking every child finds no other.
        const QStringList lInTree = saidInTree(pWindow);
        QVERIFY2(lInTree.size() <= 1, qPrintable(lInTree.join(" | ")));

        const QStringList lStale = oEvents.staleReads();
        for (const QString& sStale : lStale)
            qWarning("%s", qPrintable(sStale));
        QCOMPARE(lStale.size(), 0);
        pController->m_bCountCloses = true;
    }
};

QTEST_MAIN(TestReaderWalk)
#include "tst_readerwalk.moc"
