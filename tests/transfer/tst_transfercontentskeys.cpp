// The transfer's contents list from the keyboard alone: Tab reaches the list,
// whose current row shows; the arrows move in it; Delete and the remove
// button ask the question a click on a row's delete icon asks, and remove the
// chosen entry; Return and the open button open it.
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksfocusring.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"

#include "common/accessibleevents.h"
#include "common/colours.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"
#include "transfer/transferfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace kestrane;
using vorntest::namesOf;
using vorntest::whenShown;

namespace {

Qt::Key keyNamed(const QString& a_sKey)
{
    static const QHash<QString, Qt::Key> s_mKeys{
        {"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab}, {"Return", Qt::Key_Return},
        {"Enter", Qt::Key_Enter},   {"Escape", Qt::Key_Escape},   {"Space", Qt::Key_Space},
        {"Delete", Qt::Key_Delete}, {"Down", Qt::Key_Down},       {"Up", Qt::Key_Up},
        {"Home", Qt::Key_Home},     {"End", Qt::Key_End}};
    return s_mKeys.value(a_sKey, Qt::Key_unknown);
}

QWidget* focused(QWidget* a_pWindow)
{
    QWidget* pFocus = QApplication::focusWidget();
    return pFocus ? pFocus : a_pWindow->focusWidget() ? a_pWindow->focusWidget() : a_pWindow;
}

} // namespace

class TestTransferContentsKeys : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_oFiles;
    std::unique_ptr<VornTransferController> m_pController;
    std::unique_ptr<vorntest::UnansweredDialogs> m_pUnanswered;
    QList<QUrl> m_lOpened;
    VornTransferDetails* m_pScreen = nullptr;
    QTreeView* m_pTree = nullptr;

    QString at(const QString& a_sRelative) const { return m_oFiles.path() + '/' + a_sRelative; }
    QWidget* window() const { return m_pController->window(); }

    // The contents screen over "DIR" (f1.txt, sub/f2.txt), "a.txt" and
    // "b.txt", in the program's window, the window active.
    bool showContents()
    {
        m_pController.reset(new VornTransferController({at("DIR"), at("a.txt"), at("b.txt")}));
        m_pController->launch();
        bool bTooLarge = false;
        m_pController->getTransferSize(m_pController->m_lPaths, bTooLarge, m_pController->m_lEntries);
        m_pController->showTransferDetails();
        m_pScreen = m_pController->m_pDetailsScreen;
        if (!m_pScreen)
            return false;
        m_pTree = m_pScreen->findChild<QTreeView*>("transferTreeView");
        QApplication::setActiveWindow(window());
        return m_pTree && QTest::qWaitForWindowActive(window());
    }

    void press(const QString& a_sKeys)
    {
        for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts))
            QTest::keyClick(focused(window()), keyNamed(sKey));
        QCoreApplication::processEvents();
    }

    // Tabs from where the focus is until a_pTarget has it, a bounded number
    // of times; false when it was never reached.
    bool tabTo(QWidget* a_pTarget)
    {
        for (int i = 0; i < 12 && QApplication::focusWidget() != a_pTarget; ++i)
            press("Tab");
        return QApplication::focusWidget() == a_pTarget;
    }

    QString currentName() const
    {
        const QModelIndex oCurrent = m_pTree->currentIndex();
        return oCurrent.isValid() ? static_cast<VornTransferEntry*>(oCurrent.internalPointer())->m_sDisplayName
                                  : QString();
    }

    // Makes the row of a_sName current with the arrows, from the top.
    bool goTo(const QString& a_sName)
    {
        press("Home");
        for (int i = 0; i < 10 && currentName() != a_sName; ++i)
            press("Down");
        return currentName() == a_sName;
    }

    // The files and folders left in the transfer, depth first.
    QStringList allNames() const
    {
        QStringList lNames;
        std::function<void(const QList<VornTransferEntry*>&)> fWalk = [&](const QList<VornTransferEntry*>& a_lEntries) {
            for (const VornTransferEntry* pEntry : a_lEntries) {
                lNames << pEntry->m_sDisplayName;
                fWalk(pEntry->m_lChildren);
            }
        };
        fWalk(m_pController->m_lEntries);
        return lNames;
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // As the program starts.
        KSFocusRing::install();
        QVERIFY(QDir(m_oFiles.path()).mkpath("DIR/sub"));
        QVERIFY(vorntest::makeFile(at("DIR/f1.txt"), 10));
        QVERIFY(vorntest::makeFile(at("DIR/sub/f2.txt"), 20));
        QVERIFY(vorntest::makeFile(at("a.txt"), 30));
        QVERIFY(vorntest::makeFile(at("b.txt"), 40));
        VornTransferUrl::setOpener([this](const QUrl& a_oUrl) { m_lOpened << a_oUrl; });
    }

    void init()
    {
        m_pUnanswered = std::make_unique<vorntest::UnansweredDialogs>();
        m_lOpened.clear();
        VornSettings().remove("WarnToDeleteEntry");
        QVERIFY(showContents());
    }

    void cleanup()
    {
        m_pController.reset();
        m_pScreen = nullptr;
        m_pTree = nullptr;
        const QStringList lUnanswered = m_pUnanswered->unanswered();
        m_pUnanswered.reset();
        QVERIFY2(lUnanswered.isEmpty(), qPrintable(lUnanswered.join('\n')));
    }

    // Tab reaches the list; its current row is chosen and drawn in the
    // chosen colour, the others not; the ring is around the list.
    void tabReachesTheListAndItsRowShows()
    {
        QVERIFY(tabTo(m_pTree));
        const QModelIndex oCurrent = m_pTree->currentIndex();
        QVERIFY(oCurrent.isValid());
        QVERIFY(m_pTree->selectionModel()->isRowSelected(oCurrent.row(), oCurrent.parent()));
        QCOMPARE(m_pTree->selectionModel()->selectedRows().size(), 1);

        // The row's ground, right of its text, in the view's own pixels.
        const QImage oShot = m_pTree->viewport()->grab().toImage();
        const auto fGround = [&oShot, this](const QModelIndex& a_oIndex) {
            const QRect oCell = m_pTree->visualRect(a_oIndex.siblingAtColumn(0));
            return oShot.pixelColor(oCell.right() - 3, oCell.center().y());
        };
        const QColor oChosen = fGround(oCurrent);
        const QColor oOther = fGround(m_pTree->indexBelow(oCurrent));
        QVERIFY2(vorntest::contrast(oChosen, oOther) >= 3.0,
                 qPrintable(oChosen.name() + " beside " + oOther.name()));
        QVERIFY2(vorntest::contrast(oChosen, Qt::white) >= 3.0, qPrintable(oChosen.name()));

        auto* pRing = window()->findChild<QWidget*>("focusRing");
        QVERIFY(pRing && pRing->isVisible());
        const QRect oTree(m_pTree->mapTo(window(), QPoint(0, 0)), m_pTree->size());
        QVERIFY(pRing->geometry().contains(oTree));
    }

    // The arrows, Home and End move the current row through every visible
    // row of the tree, each chosen in turn.
    void arrowsMoveInTheList()
    {
        QVERIFY(tabTo(m_pTree));
        QStringList lRows;
        for (QModelIndex oRow = m_pTree->model()->index(0, 0); oRow.isValid(); oRow = m_pTree->indexBelow(oRow))
            lRows << static_cast<VornTransferEntry*>(oRow.internalPointer())->m_sDisplayName;
        QCOMPARE(lRows.size(), 6);
        press("Home");
        QCOMPARE(currentName(), lRows.first());
        for (int i = 1; i < lRows.size(); ++i) {
            press("Down");
            QCOMPARE(currentName(), lRows.at(i));
            QCOMPARE(m_pTree->selectionModel()->selectedRows().size(), 1);
            QVERIFY(m_pTree->selectionModel()->isSelected(m_pTree->currentIndex().siblingAtColumn(0)));
        }
        press("Up Up");
        QCOMPARE(currentName(), lRows.at(lRows.size() - 3));
        press("End");
        QCOMPARE(currentName(), lRows.last());
        // The keys stayed in the list.
        QCOMPARE(QApplication::focusWidget(), m_pTree);
        QCOMPARE(m_pController->m_pDetailsScreen, m_pScreen);
    }

    // Delete on a row, or the remove button, asks the question a click on
    // the row's delete icon asks, started on no: Return, Enter, Escape and
    // Space keep the entry, Tab to yes then Return removes it. The list keeps
    // the focus and a current row.
    void deleteAsksThenRemoves_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("removed");
        const QStringList none;
        for (const char* sWay : {"Delete", "button"}) {
            const QString sPrefix = QString::fromLatin1(sWay) + ": ";
            for (const char* sAnswer : {"Return", "Enter", "Escape", "Space"})
                QTest::newRow(qPrintable(sPrefix + "a file, " + sAnswer + " keeps it"))
                    << sWay << "a.txt" << sAnswer << none;
            QTest::newRow(qPrintable(sPrefix + "a file, yes removes it"))
                << sWay << "a.txt" << "Tab Return" << QStringList{"a.txt"};
            QTest::newRow(qPrintable(sPrefix + "a folder goes with what it holds"))
                << sWay << "DIR" << "Tab Return" << QStringList{"DIR", "f1.txt", "sub", "f2.txt"};
        }
    }

    void deleteAsksThenRemoves()
    {
        QFETCH(QString, way);
        QFETCH(QString, row);
        QFETCH(QString, answer);
        QFETCH(QStringList, removed);
        const QStringList lBefore = allNames();
        auto* pRemove = m_pScreen->findChild<QPushButton*>("removeEntry");
        QVERIFY(pRemove);
        QVERIFY(tabTo(m_pTree));
        QVERIFY(goTo(row));

        QString sAsked;
        bool bNoFirst = false;
        auto pWatch = whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            QPointer<KSMessageBoxYN> pAlive(a_pBox);
            // The keys go to the box once it has the keyboard.
            (void)vorntest::waitForKeyboard(a_pBox);
            bNoFirst = pAlive && a_pBox->focusWidget() == a_pBox->findChild<QPushButton*>("noBtn");
            for (const QString& sKey : answer.split(' ')) {
                if (pAlive)
                    QTest::keyClick(pAlive->focusWidget() ? pAlive->focusWidget() : pAlive.data(), keyNamed(sKey));
            }
            if (pAlive && pAlive->isVisible())
                pAlive->done(-1);
        });
        if (way == "Delete") {
            press("Delete");
        } else {
            QVERIFY(tabTo(pRemove));
            press("Space");
        }
        QTRY_VERIFY(*pWatch);
        const QString sKind = row == "DIR" ? "répertoire" : "fichier";
        QCOMPARE(sAsked, QString::fromUtf8("Retirer le %1 « %2 » du transfert ? Il reste sur votre disque.")
                             .arg(sKind, KSOutsideText::isolated(row)));
        QVERIFY(bNoFirst);

        QStringList lLeft = lBefore;
        for (const QString& sName : removed)
            lLeft.removeOne(sName);
        QCOMPARE(allNames(), lLeft);
        QCOMPARE(m_pController->m_nFileCount, lLeft.filter(".txt").size());
        // The keyboard is where it was (once the window has it back), on a
        // row still there, shown chosen.
        QCOMPARE(window()->focusWidget(), way == "Delete" ? static_cast<QWidget*>(m_pTree) : pRemove);
        QVERIFY(lLeft.contains(currentName()));
        QCOMPARE(m_pTree->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(m_pController->m_pDetailsScreen, m_pScreen);
    }

    // Once the question is turned off, each Delete removes the current row
    // at once and the next row becomes current, down to the last file,
    // which stays, with the notice a click gets.
    void deleteWalksDownTheList()
    {
        VornSettings().setValue("WarnToDeleteEntry", true);
        QVERIFY(tabTo(m_pTree));
        QVERIFY(goTo("a.txt"));
        press("Delete");
        QCOMPARE(currentName(), QString("b.txt"));
        press("Delete");
        // Nothing below: the row above.
        QVERIFY(!allNames().contains("b.txt"));
        QVERIFY(!currentName().isEmpty());
        QVERIFY(goTo("sub"));
        press("Delete");
        QCOMPARE(allNames(), (QStringList{"DIR", "f1.txt"}));
        QVERIFY(!currentName().isEmpty());
        QVERIFY(goTo("f1.txt"));
        QString sNotice;
        auto pWatch = whenShown<KSMessageBox>([&sNotice](KSMessageBox* a_pBox) {
            sNotice = a_pBox->findChild<QLabel*>("message")->text();
            (void)vorntest::waitForKeyboard(a_pBox);
            QTest::keyClick(a_pBox->focusWidget() ? a_pBox->focusWidget() : a_pBox, Qt::Key_Return);
        });
        press("Delete");
        QTRY_VERIFY(*pWatch);
        QCOMPARE(sNotice,
                 QString::fromUtf8("Vous ne pouvez retirer ce fichier du transfert : plus aucun élément n'y serait présent."));
        QCOMPARE(allNames(), (QStringList{"DIR", "f1.txt"}));
        QCOMPARE(m_pController->m_pDetailsScreen, m_pScreen);
    }

    // An entry removed is said, once, with what it was (once the question
    // is turned off, Delete removes at once).
    void removalIsTold_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("told");
        QTest::newRow("a file") << "" << "a.txt" << QString::fromUtf8("Fichier « %1 » retiré du transfert.");
        QTest::newRow("a folder") << "" << "DIR" << QString::fromUtf8("Répertoire « %1 » retiré du transfert.");
        QTest::newRow("a file, English") << "en" << "b.txt" << QString::fromUtf8("File “%1” removed from the transfer.");
        QTest::newRow("a folder, English") << "en" << "sub" << QString::fromUtf8("Folder “%1” removed from the transfer.");
    }

    void removalIsTold()
    {
        QFETCH(QString, language);
        QFETCH(QString, row);
        QFETCH(QString, told);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        QVERIFY(showContents());
        VornSettings().setValue("WarnToDeleteEntry", true);
        QVERIFY(tabTo(m_pTree));
        QVERIFY(goTo(row));
        vorntest::AccessibleEvents oEvents;
        press("Delete");
        QCoreApplication::removeTranslator(&oTranslator);
        QVERIFY(!allNames().contains(row));
        QCOMPARE(oEvents.announcements(), QStringList{told.arg(KSOutsideText::isolated(row))});
    }

    // Return on a row, or the open button, opens the chosen entry as its
    // view icon does; the screen stays.
    void openTheChosenEntry_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("path");
        QTest::newRow("Return on a file") << "f2.txt" << "Return" << "DIR/sub/f2.txt";
        QTest::newRow("Enter on a folder") << "DIR" << "Enter" << "DIR";
        QTest::newRow("the open button") << "b.txt" << "Tab Space" << "b.txt";
        QTest::newRow("the open button, Return") << "a.txt" << "Tab Return" << "a.txt";
    }

    void openTheChosenEntry()
    {
        QFETCH(QString, row);
        QFETCH(QString, keys);
        QFETCH(QString, path);
        QVERIFY(tabTo(m_pTree));
        QVERIFY(goTo(row));
        press(keys);
        if (keys.startsWith("Tab"))
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("openEntry"));
        QCOMPARE(m_lOpened, QList<QUrl>{QUrl::fromLocalFile(at(path))});
        QCOMPARE(m_pController->m_pDetailsScreen, m_pScreen);
        QCOMPARE(allNames().size(), 6);
    }
};

QTEST_MAIN(TestTransferContentsKeys)
#include "tst_transfercontentskeys.moc"
