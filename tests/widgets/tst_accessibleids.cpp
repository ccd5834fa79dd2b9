// What a screen reader keeps of an object stays true: Qt's Linux bridge names
// each accessible object after its id, and a reader keeps what it read under
// that name until it is told the object is gone, which Qt never tells. Each
// way the program remakes an object (to give it its role) or lets one go
// must leave no id to another object: a reader that read the object before
// would hear the newcomer as it. Qt gives its last id again once it is free,
// so each row reads the object that goes last, as happens when it was the
// last one made.
#include "recipients/vorndirectorydelegate.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksannouncer.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kspagetabs.h"
#include "widgets/ksstepbar.h"
#include "widgets/kstabstop.h"

#include "common/accessibleevents.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTreeWidget>
#include <QtTest>

using namespace kestrane;

class TestAccessibleIds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KSAccessibility::install(); }

    void noIdTakenOver_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a widget destroyed") << "destroyed";
        QTest::newRow("controls built under a disabled parent, made again") << "built disabled";
        QTest::newRow("a bar of steps") << "step bar";
        QTest::newRow("page tabs") << "page tabs";
        QTest::newRow("a table of choices") << "grid";
        QTest::newRow("a list of widget rows") << "widget rows";
        QTest::newRow("the directory's contacts, a new page") << "directory page";
        QTest::newRow("a menu's choice deleted") << "menu action";
        QTest::newRow("a list's cells, its model reset") << "list cells";
        QTest::newRow("suggestions, filtered by a letter more, then a notice") << "suggestions";
    }

    void noIdTakenOver()
    {
        QFETCH(QString, way);
        QWidget oWindow;
        auto* pLayout = new QHBoxLayout(&oWindow);
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        vorntest::AccessibleEvents oEvents;
        oEvents.readAll(&oWindow);
        // The object read last, which the reader is the first to read again
        // (as when it takes the focus).
        QObject* pLast = nullptr;

        if (way == "destroyed") {
            auto* pButton = new QPushButton(QStringLiteral("Supprimer"), &oWindow);
            pButton->show();
            oEvents.readObject(pButton);
            delete pButton;
            pLayout->addWidget(new QLabel(QStringLiteral("Aucun destinataire")));
        } else if (way == "built disabled") {
            auto* pRow = new QWidget(&oWindow);
            pRow->setEnabled(false);
            pRow->show();
            auto* pButton = new QPushButton(QStringLiteral("Supprimer"), pRow);
            pButton->show();
            oEvents.readObject(pLast = pButton);
            pRow->setEnabled(true);
            KSAccessibility::renewObjects(pRow);
        } else if (way == "step bar") {
            auto* pBar = new QWidget(&oWindow);
            auto* pBarLayout = new QHBoxLayout(pBar);
            for (const QString& sTitle : {QStringLiteral("Document"), QStringLiteral("Destinataires")}) {
                auto* pTile = new QWidget;
                auto* pTileLayout = new QHBoxLayout(pTile);
                pTileLayout->addWidget(new QLabel(QString::number(pBarLayout->count() + 1)));
                pTileLayout->addWidget(new QLabel(sTitle));
                pBarLayout->addWidget(pTile);
            }
            pLayout->addWidget(pBar);
            for (int i = 0; i < pBarLayout->count(); ++i)
                oEvents.readObject(pBarLayout->itemAt(i)->widget());
            oEvents.readObject(pLast = pBar);
            KSStepBar::mark(pBar, 1);
        } else if (way == "page tabs") {
            auto* pList = new QWidget(&oWindow);
            auto* pListLayout = new QHBoxLayout(pList);
            QList<QAbstractButton*> lTabs;
            for (const QString& sTab : {QStringLiteral("Destinataires"), QStringLiteral("Options")}) {
                auto* pTab = new QPushButton;
                pTab->setCheckable(true);
                pTab->setText(sTab);
                pListLayout->addWidget(pTab);
                lTabs << pTab;
            }
            pLayout->addWidget(pList);
            oEvents.readObject(pList);
            for (QAbstractButton* pTab : qAsConst(lTabs))
                oEvents.readObject(pLast = pTab);
            KSPageTabs::mark(pList, lTabs);
        } else if (way == "grid") {
            QList<QAbstractButton*> lCells;
            for (const QString& sCell : {QStringLiteral("En haut"), QStringLiteral("En bas")}) {
                auto* pCell = new QPushButton;
                pCell->setCheckable(true);
                pCell->setText(sCell);
                pLayout->addWidget(pCell);
                lCells << pCell;
            }
            for (QAbstractButton* pCell : qAsConst(lCells))
                oEvents.readObject(pLast = pCell);
            KSTabStop::grid(lCells);
        } else if (way == "widget rows") {
            auto* pTree = new QTreeWidget;
            pTree->setHeaderHidden(true);
            pLayout->addWidget(pTree);
            oEvents.readObject(pLast = pTree);
            KSAccessibility::exposeRows(pTree);
        } else if (way == "menu action") {
            auto* pMenu = new QMenu(&oWindow);
            QAction* pChoice = pMenu->addAction(QStringLiteral("Activer pour tous"));
            // The reader reads the menu's choice, which Qt makes then, last.
            QAccessibleInterface* pMenuObject = QAccessible::queryAccessibleInterface(pMenu);
            QVERIFY(pMenuObject && pMenuObject->child(0));
            oEvents.readObject(pChoice);
            delete pChoice;
            pLayout->addWidget(new QLabel(QStringLiteral("Aucun destinataire")));
        } else if (way == "list cells") {
            auto* pList = new QListView;
            QStringListModel oModel(QStringList{QStringLiteral("ana@exemple.fr")});
            pList->setModel(&oModel);
            pLayout->addWidget(pList);
            pList->show();
            // The list, then its one cell, last.
            oEvents.readAll(&oWindow);
            oModel.setStringList({});
            pLayout->addWidget(new QLabel(QStringLiteral("Aucun destinataire")));
            oEvents.readAll(&oWindow);
            const QStringList lStale = oEvents.staleReads();
            QVERIFY2(lStale.isEmpty(), qPrintable(lStale.join('\n')));
            delete pList;
            return;
        } else if (way == "suggestions") {
            auto* pEdit = new QLineEdit;
            pLayout->addWidget(pEdit);
            auto* pCompleter =
                new QCompleter(QStringList{QStringLiteral("ana@exemple.fr"), QStringLiteral("anne@exemple.fr")}, pEdit);
            pEdit->setCompleter(pCompleter);
            QApplication::setActiveWindow(&oWindow);
            QVERIFY(QTest::qWaitForWindowActive(&oWindow));
            pEdit->setFocus();
            QTest::keyClicks(pEdit, QStringLiteral("an"));
            QTRY_VERIFY(pCompleter->popup()->isVisible());
            // The suggestions as a reader reads them, the last one last.
            oEvents.readAll(pCompleter->popup());
            QTest::keyClick(pEdit, Qt::Key_A);
            QTRY_COMPARE(pCompleter->completionCount(), 1);
            // Said beside the field, as the screens do.
            KSAnnouncer::announce(pEdit, QStringLiteral("1 suggestion sous le champ"));
            oEvents.readAll(&oWindow);
            const QStringList lStale = oEvents.staleReads();
            QVERIFY2(lStale.isEmpty(), qPrintable(lStale.join('\n')));
            return;
        } else if (way == "directory page") {
            auto* pList = new VornDirectoryListView;
            QStandardItemModel oModel;
            const auto page = [&oModel](const QStringList& a_lContacts) {
                oModel.clear();
                for (const QString& sContact : a_lContacts) {
                    auto* pItem = new QStandardItem(sContact);
                    pItem->setData(sContact, Qt::AccessibleTextRole);
                    pItem->setCheckable(true);
                    oModel.appendRow(pItem);
                }
            };
            page({QStringLiteral("Anne Martin <anne@vornfiles.test>")});
            pList->setModel(&oModel);
            pLayout->addWidget(pList);
            pList->show();
            // The contact's row is the last object made, as a reader reads it.
            oEvents.readObject(pList);
            oEvents.readAll(&oWindow);
            page({QStringLiteral("Bruno Petit <bruno@vornfiles.test>")});
            oEvents.readAll(&oWindow);
            const QStringList lStale = oEvents.staleReads();
            QVERIFY2(lStale.isEmpty(), qPrintable(lStale.join('\n')));
            delete pList;
            return;
        }
        if (pLast)
            oEvents.readObject(pLast);
        oEvents.readAll(&oWindow);
        const QStringList lStale = oEvents.staleReads();
        QVERIFY2(lStale.isEmpty(), qPrintable(lStale.join('\n')));
    }

    // A help mark is a picture while it has no help, a button that shows it
    // once it has one: read before it had its help, it is not heard as a
    // picture after.
    void helpMarkGivenItsHelp_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::newRow("a lock over an option, marked unavailable as it shows") << true;
        QTest::newRow("a help given while hidden, then shown") << false;
    }

    void helpMarkGivenItsHelp()
    {
        QFETCH(bool, lock);
        QWidget oWindow;
        auto* pLayout = new QHBoxLayout(&oWindow);
        auto* pMark = new KSHoverLabel;
        pMark->setAccessibleName(QStringLiteral("Filigrane"));
        pLayout->addWidget(pMark);
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        vorntest::AccessibleEvents oEvents;
        oEvents.readAll(&oWindow);
        if (lock) {
            pMark->markUnavailable(QStringLiteral("Ces options sont accessibles uniquement à la création du document"));
        } else {
            pMark->hide();
            pMark->m_sText = QStringLiteral("Le filigrane s'affiche sur chaque page");
            pMark->show();
        }
        pMark->setFocusPolicy(Qt::TabFocus);
        pMark->setFocus(Qt::TabFocusReason);
        oEvents.readAll(&oWindow);
        QCOMPARE(QAccessible::queryAccessibleInterface(pMark)->role(), QAccessible::Button);
        const QStringList lStale = oEvents.staleReads();
        QVERIFY2(lStale.isEmpty(), qPrintable(lStale.join('\n')));
    }
};

QTEST_MAIN(TestAccessibleIds)
#include "tst_accessibleids.moc"
