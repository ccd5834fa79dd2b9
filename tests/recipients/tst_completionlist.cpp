// The completion list of the recipients editor, fed by the completion request
// to the local service's directory: typed letters bring suggestions, the
// pop-up filters them, and a suggestion picked with the keys puts its address
// in the input.
#include "core/vorntasks.h"
#include "recipients/vorncompletermodel.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprinterenlistment.h"

#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"
#include "widgets/ksutilities.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSemaphore>
#include <QtTest>

using namespace kestrane;
using vorntest::child;

namespace {

const char* const kPassword = "Completion-Password-1";
const QString kLogin = QStringLiteral("completion@vornfiles.test");

} // namespace

class TestCompletionList : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    vorntest::SessionController m_oController;
    VornPrinterEnlistment* m_pScreen = nullptr;

    QLineEdit* edit() { return child<QLineEdit>(m_pScreen, "contactEdit"); }

    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    // Picks a suggestion with the keys, as a user does.
    static void pick(QCompleter* a_pCompleter, int a_nRow = 0)
    {
        for (int i = 0; i <= a_nRow; ++i)
            QTest::keyClick(a_pCompleter->popup(), Qt::Key_Down);
        QTest::keyClick(a_pCompleter->popup(), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        QVERIFY(vorntest::signInSession(m_oService, m_oController, kLogin, kPassword));
    }

    void init()
    {
        m_pScreen = new VornPrinterEnlistment(m_oController, true);
        m_pScreen->addContactMail({new VornEnlistmentContact(kLogin, true)});
        m_pScreen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pScreen));
        // The directories are in: the input takes text.
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(m_pScreen, "screenContainer")->isEnabled(), 10000);
        edit()->setFocus();
        QVERIFY(edit()->completer());
    }

    void cleanup()
    {
        waitForTasks();
        const VornEnlistmentContactList lRecords = m_pScreen->contacts();
        delete m_pScreen;
        m_pScreen = nullptr;
        qDeleteAll(lRecords);
    }

    void pickAContactWithTheKeys()
    {
        QCompleter* pCompleter = edit()->completer();
        QTest::keyClicks(edit(), "dupont");
        QTRY_VERIFY_WITH_TIMEOUT(pCompleter->popup()->isVisible(), 10000);
        // Only the contacts whose address holds the text are left, drawn as contacts.
        const int nRows = pCompleter->completionModel()->rowCount();
        QVERIFY(nRows > 0 && nRows <= 10);
        for (int i = 0; i < nRows; ++i) {
            const QModelIndex oIndex = pCompleter->completionModel()->index(i, 0);
            QVERIFY(oIndex.data(Qt::DisplayRole).toString().contains("dupont"));
            QVERIFY(VornCompleterDelegate::isContactRow(oIndex));
            QVERIFY(VornCompleterDelegate::rowText(oIndex).contains("<"));
        }
        const QString sFirst = pCompleter->completionModel()->index(0, 0).data(Qt::DisplayRole).toString();
        pick(pCompleter);
        // The address alone, without the name around it.
        QTRY_COMPARE(edit()->text(), sFirst);
        QVERIFY(sFirst.contains("dupont") && sFirst.contains('@'));
        QVERIFY(!sFirst.contains('<'));
    }

    // Down then Return takes the suggestion at once: its address is asked
    // for once, and the field is empty when the recipient is in the list,
    // however late the interface gets to its events (here the look-up has
    // answered before anything else that the Return left to come).
    void pickedSuggestionLeavesTheFieldEmpty()
    {
        QCompleter* pCompleter = edit()->completer();
        QSignalSpy oAsked(m_pScreen, &VornEnlistment::addContactSig);
        QSemaphore oAnswered;
        QObject oListening;
        connect(&m_oController, &VornController::addContacts, &oListening, [&oAnswered] { oAnswered.release(); },
                Qt::DirectConnection);
        QTest::keyClicks(edit(), "dupont");
        QTRY_VERIFY_WITH_TIMEOUT(pCompleter->popup()->isVisible(), 10000);
        const QString sFirst = pCompleter->completionModel()->index(0, 0).data(Qt::DisplayRole).toString();
        pick(pCompleter);
        QVERIFY(!pCompleter->popup()->isVisible());
        QCOMPARE(oAsked.count(), 1);
        QCOMPARE(oAsked.at(0).at(0).toString(), sFirst);
        // The interface is busy until the look-up answers (nothing of this
        // thread runs meanwhile); then it handles the answer first.
        QVERIFY(oAnswered.tryAcquire(1, 30000));
        QCoreApplication::sendPostedEvents();
        QVERIFY(VornEnlistmentContact::findContact(m_pScreen->contacts(), sFirst));
        QVERIFY(edit()->isEnabled());
        // Then the rest: a timer started now fires after every step the
        // Return put off by less.
        bool bLater = false;
        QTimer::singleShot(50, this, [&bLater] { bLater = true; });
        QTRY_VERIFY(bLater);
        QCOMPARE(edit()->text(), QString());
        QCOMPARE(oAsked.count(), 1);
    }

    // Moving with Down marks the suggestion that Return would take.
    void currentSuggestionIsMarked()
    {
        QCompleter* pCompleter = edit()->completer();
        QTest::keyClicks(edit(), "dupont");
        QTRY_VERIFY_WITH_TIMEOUT(pCompleter->popup()->isVisible(), 10000);
        QAbstractItemView* pPopup = pCompleter->popup();
        QVERIFY(pCompleter->completionModel()->rowCount() >= 2);
        const QColor oMarked(0xe9, 0xe8, 0xe8);
        // A spot of the row's ground between its icon and its text.
        const int nGap = int(KSUtilities::adjustSizeForCurrentDPI(33.0f));
        const auto ground = [pPopup, nGap](int a_nRow) {
            const QImage oShot = pPopup->viewport()->grab().toImage();
            const QRect oRect = pPopup->visualRect(pPopup->model()->index(a_nRow, 0));
            return QColor(oShot.pixel(oRect.left() + nGap, oRect.center().y()));
        };
        for (int nRow : {0, 1}) {
            QTest::keyClick(pPopup, Qt::Key_Down);
            QCOMPARE(pPopup->currentIndex().row(), nRow);
            QCOMPARE(ground(nRow), oMarked);
            QVERIFY(ground(1 - nRow) != oMarked);
        }
        QTest::keyClick(pPopup, Qt::Key_Escape);
    }
};

QTEST_MAIN(TestCompletionList)
#include "tst_completionlist.moc"
