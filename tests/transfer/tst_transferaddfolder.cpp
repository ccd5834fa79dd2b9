// "Add a folder" on the transfer's contents screen with a folder that takes
// long to read: the window keeps answering, shows how far the reading is,
// and the reading stops at once when the user cancels it, from the keyboard,
// or closes the window. Files the user cannot read are named and left out.
#include "app/vornprinterwindow.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferwalk.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"

#include "common/testsupport.h"
#include "signin/dialogdriver.h"
#include "transfer/transferfixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace kestrane;
using vorntest::child;
using vorntest::click;
using vorntest::namesOf;
using vorntest::whenShown;

namespace {

const int kFiles = 2000;

} // namespace

class TestTransferAddFolder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_oFiles;
    std::unique_ptr<VornTransferController> m_pController;
    std::unique_ptr<vorntest::UnansweredDialogs> m_pUnanswered;
    std::atomic<int> m_nLookups{0};

    QString at(const QString& a_sRelative) const { return m_oFiles.path() + '/' + a_sRelative; }

    // The contents screen in the program's window, the transfer still empty.
    VornTransferDetails* showContents()
    {
        m_pController.reset(new VornTransferController(QStringList()));
        if (!vorntest::loadServiceConfiguration(*m_pController,
                                                "\"Options\":{\"MaxUploadSize64\":\"100000000000\"}"))
            return nullptr;
        m_pController->launch();
        m_pController->showTransferDetails();
        auto* pScreen = m_pController->m_pDetailsScreen;
        if (!QTest::qWaitForWindowActive(m_pController->window()))
            return nullptr;
        return pScreen;
    }

    static bool adding(VornTransferDetails* a_pScreen)
    {
        return child<QPushButton>(a_pScreen, "addCancel")->isVisible() &&
               child<QProgressBar>(a_pScreen, "addProgressBar")->isVisible() &&
               !child<QPushButton>(a_pScreen, "addFolder")->isVisible() &&
               !child<QPushButton>(a_pScreen, "addFile")->isVisible();
    }

    // Starts adding the large folder and waits until its reading shows.
    void startAddingLargeFolder(VornTransferDetails* a_pScreen)
    {
        VornTransferDetails::setNextFolder(at("large"));
        click(a_pScreen, "addFolder");
        QTRY_VERIFY_WITH_TIMEOUT(m_nLookups.load() > 0, 30000);
        QVERIFY(a_pScreen->isAdding());
        QVERIFY(adding(a_pScreen));
        // The count of what was read so far, as it grows.
        auto* pLabel = child<QLabel>(a_pScreen, "addProgressLabel");
        QTRY_VERIFY_WITH_TIMEOUT(pLabel->text().startsWith(QString::fromUtf8("Lecture du répertoire… Éléments trouvés : ")) &&
                                     !pLabel->text().endsWith(" 0"),
                                 30000);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(vorntest::makeEmptyFiles(at("large"), kFiles, "f"));
        QVERIFY(QDir(m_oFiles.path()).mkpath("mixed/sub"));
        QVERIFY(vorntest::writeFile(at("mixed/open.txt"), "open"));
        QVERIFY(vorntest::writeFile(at("mixed/sub/closed.txt"), "closed"));
        QVERIFY(vorntest::makeEmptyFiles(at("few"), 3, "g"));
        QVERIFY(QDir(m_oFiles.path()).mkpath("loose"));
        QVERIFY(vorntest::writeFile(at("loose/readable.txt"), "readable"));
        QVERIFY(vorntest::writeFile(at("loose/closed.txt"), "closed"));
        for (const QString& sClosed : {at("mixed/sub/closed.txt"), at("loose/closed.txt")})
            QVERIFY(QFile::setPermissions(sClosed, QFile::WriteOwner));
    }

    void init()
    {
        m_pUnanswered = std::make_unique<vorntest::UnansweredDialogs>();
        m_nLookups = 0;
        // A slow disk: each name takes a while to look at, so that the
        // reading of the large folder lasts well beyond each step below.
        VornTransferWalk::setLookupHook([this](const QString& a_sPath) {
            if (a_sPath.contains("/large/")) {
                ++m_nLookups;
                QThread::msleep(5);
            }
        });
    }

    void cleanup()
    {
        m_pController.reset();
        VornTransferWalk::setLookupHook(nullptr);
        const QStringList lUnanswered = m_pUnanswered->unanswered();
        m_pUnanswered.reset();
        QVERIFY2(lUnanswered.isEmpty(), qPrintable(lUnanswered.join('\n')));
    }

    // The window answers while the folder is read (a timer set before the
    // click fires before anything was added), the reading shows, and the
    // cancel, reached from the keyboard, drops the folder.
    void windowAnswersWhileAFolderIsRead()
    {
        VornTransferDetails* pScreen = showContents();
        QVERIFY(pScreen);
        QSignalSpy oEnded(pScreen, &VornTransferDetails::addingEnded);
        int nRowsWhenTheTimerFired = -1;
        QTimer::singleShot(0, pScreen, [&] { nRowsWhenTheTimerFired = pScreen->model()->rowCount(); });
        startAddingLargeFolder(pScreen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(nRowsWhenTheTimerFired, 0);

        // The keyboard is on the cancel button; Return presses it.
        auto* pCancel = child<QPushButton>(pScreen, "addCancel");
        QTRY_COMPARE(QApplication::focusWidget(), pCancel);
        QTest::keyClick(pCancel, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(oEnded.count(), 1, 30000);
        QVERIFY(!pScreen->isAdding());
        QVERIFY(m_nLookups.load() < kFiles);
        QCOMPARE(pScreen->model()->rowCount(), 0);
        QVERIFY(m_pController->m_lEntries.isEmpty());
        QVERIFY(!adding(pScreen));
        // The keyboard goes on to the list, not to "Add a folder", which a
        // late Return would press again.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(pScreen, "transferTreeView"));
    }

    // Escape while the folder is read cancels the reading, wherever the
    // keyboard is on the screen, and the screen stays; the list then has the
    // keyboard.
    void escapeCancelsTheReading_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("on the cancel button") << "addCancel";
        QTest::newRow("on the list") << "transferTreeView";
    }

    void escapeCancelsTheReading()
    {
        QFETCH(QString, focus);
        VornTransferDetails* pScreen = showContents();
        QVERIFY(pScreen);
        QPointer<VornTransferDetails> pAlive(pScreen);
        QSignalSpy oEnded(pScreen, &VornTransferDetails::addingEnded);
        startAddingLargeFolder(pScreen);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(pScreen, "addCancel"));
        QWidget* pFocus = child<QWidget>(pScreen, qPrintable(focus));
        for (int i = 0; i < 12 && QApplication::focusWidget() != pFocus; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), pFocus);
        QVERIFY(pScreen->isAdding());

        QTest::keyClick(pFocus, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(oEnded.count(), 1, 30000);
        QVERIFY(pAlive);
        QCOMPARE(m_pController->m_pDetailsScreen, pScreen);
        QCOMPARE(m_pController->window()->currentScreen, static_cast<QWidget*>(pScreen));
        QVERIFY(!pScreen->isAdding());
        QVERIFY(m_nLookups.load() < kFiles);
        QVERIFY(m_pController->m_lEntries.isEmpty());
        QVERIFY(!adding(pScreen));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(pScreen, "transferTreeView"));
        // Once nothing is read, Escape is BACK again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!pAlive);
        QVERIFY(m_pController->m_pSelectFileScreen);
    }

    // A folder added from the keyboard: once read, the list has the keyboard
    // and the new folder is its chosen row, ready for Delete.
    void theListHasTheKeyboardOnceTheFolderIsIn()
    {
        VornTransferDetails* pScreen = showContents();
        QVERIFY(pScreen);
        QSignalSpy oEnded(pScreen, &VornTransferDetails::addingEnded);
        VornTransferDetails::setNextFiles({at("loose/readable.txt")});
        click(pScreen, "addFile");
        QCOMPARE(pScreen->model()->rowCount(), 1);
        auto* pAddFolder = child<QPushButton>(pScreen, "addFolder");
        for (int i = 0; i < 12 && QApplication::focusWidget() != pAddFolder; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pScreen, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pAddFolder);
        VornTransferDetails::setNextFolder(at("few"));
        QTest::keyClick(pAddFolder, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(oEnded.count(), 1, 30000);
        QCOMPARE(namesOf(m_pController->m_lEntries), (QStringList{"readable.txt", "few"}));
        auto* pTree = child<QTreeView>(pScreen, "transferTreeView");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pTree));
        const QModelIndex oCurrent = pTree->currentIndex();
        QVERIFY(oCurrent.isValid());
        QCOMPARE(static_cast<VornTransferEntry*>(oCurrent.internalPointer()), m_pController->m_lEntries.last());
        QVERIFY(pTree->selectionModel()->isRowSelected(oCurrent.row(), oCurrent.parent()));
    }

    // Closing the window while the folder is read asks at once, the reading
    // stopped; staying reads the folder again, quitting ends the program.
    void closingWhileAFolderIsRead_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("stay") << false;
        QTest::newRow("quit") << true;
    }

    void closingWhileAFolderIsRead()
    {
        QFETCH(bool, quit);
        VornTransferDetails* pScreen = showContents();
        QVERIFY(pScreen);
        startAddingLargeFolder(pScreen);
        if (QTest::currentTestFailed())
            return;

        // What the question finds: the reading stopped (its thread ended),
        // nothing added.
        bool bAdding = true;
        int nRows = -1;
        int nLookups = 0;
        auto pWatch = whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            bAdding = pScreen->isAdding();
            nRows = pScreen->model()->rowCount();
            nLookups = m_nLookups.load();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>(quit ? "yesBtn" : "noBtn"), Qt::LeftButton);
        });
        if (quit) {
            QVERIFY(vorntest::runUntilQuit([this] { m_pController->window()->close(); }, 30000));
        } else {
            m_pController->window()->close();
            QTRY_VERIFY_WITH_TIMEOUT(*pWatch, 30000);
        }
        QVERIFY(*pWatch);
        QVERIFY(!bAdding);
        QCOMPARE(nRows, 0);
        QVERIFY(nLookups < kFiles);
        if (quit) {
            QVERIFY(m_pController->cancelled());
            QVERIFY(!pScreen->isAdding());
            QVERIFY(m_pController->m_lEntries.isEmpty());
            return;
        }
        // Read again from its start, then cancelled with its own button.
        QVERIFY(m_pController->window()->isVisible());
        QVERIFY(pScreen->isAdding());
        QVERIFY(adding(pScreen));
        QSignalSpy oEnded(pScreen, &VornTransferDetails::addingEnded);
        click(pScreen, "addCancel");
        QTRY_COMPARE_WITH_TIMEOUT(oEnded.count(), 1, 30000);
        QVERIFY(m_pController->m_lEntries.isEmpty());
    }

    // Leaving the screen drops a reading under way, at once.
    void backWhileAFolderIsRead()
    {
        VornTransferDetails* pScreen = showContents();
        QVERIFY(pScreen);
        startAddingLargeFolder(pScreen);
        if (QTest::currentTestFailed())
            return;
        QPointer<VornTransferDetails> pGone(pScreen);
        click(pScreen, "cancelBtn");
        QTRY_VERIFY_WITH_TIMEOUT(!pGone, 30000);
        const int nLookups = m_nLookups.load();
        QVERIFY(nLookups < kFiles);
        QVERIFY(m_pController->m_lEntries.isEmpty());
        QVERIFY(m_pController->m_pSelectFileScreen);
    }

    // A file the user cannot read is named and left out; what he can read
    // goes in, from a chosen folder as from chosen files.
    void unreadableFilesNamedAndLeftOut_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("add a folder") << true;
        QTest::newRow("add files") << false;
    }

    void unreadableFilesNamedAndLeftOut()
    {
        QFETCH(bool, folder);
        VornTransferDetails* pScreen = showContents();
        QVERIFY(pScreen);
        QSignalSpy oEnded(pScreen, &VornTransferDetails::addingEnded);
        QString sNotice;
        auto pWatch = whenShown<KSMessageBox>([&sNotice](KSMessageBox* a_pBox) {
            sNotice = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        const QString sClosed = folder ? at("mixed/sub/closed.txt") : at("loose/closed.txt");
        {
            vorntest::FileModesApply oAsAnyUser;
            if (folder) {
                VornTransferDetails::setNextFolder(at("mixed"));
                click(pScreen, "addFolder");
                QTRY_COMPARE_WITH_TIMEOUT(oEnded.count(), 1, 30000);
            } else {
                VornTransferDetails::setNextFiles({at("loose/closed.txt"), at("loose/readable.txt")});
                click(pScreen, "addFile");
            }
        }
        QTRY_VERIFY(*pWatch);
        QCOMPARE(sNotice, QString::fromUtf8("Ces fichiers n'ont pas pu être lus (droits d'accès) ; ils ne font pas "
                                            "partie du transfert :\n") +
                              KSOutsideText::isolatedPath(sClosed));
        if (folder) {
            QCOMPARE(namesOf(m_pController->m_lEntries), QStringList{"mixed"});
            const VornTransferEntry* pMixed = m_pController->m_lEntries.first();
            QCOMPARE(namesOf(pMixed->m_lChildren), (QStringList{"open.txt", "sub"}));
            QCOMPARE(pMixed->m_lChildren.at(1)->m_lChildren.size(), 0);
            QCOMPARE(pMixed->m_nSize, qint64(4));
        } else {
            QCOMPARE(namesOf(m_pController->m_lEntries), QStringList{"readable.txt"});
        }
        QCOMPARE(m_pController->m_nFileCount, 1);
    }
};

QTEST_MAIN(TestTransferAddFolder)
#include "tst_transferaddfolder.moc"
