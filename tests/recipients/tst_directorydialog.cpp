// The directory dialog against the local service's generated directory,
// driven with clicks and keys: pages of 50 with the page selector, search,
// sort and sources (each starting again at the first page), groups, ticking
// and adding contacts, a failed page, a dialog closed while its page loads,
// and what a screen reader is told of the contacts and their ticks.
#include "core/vorntasks.h"
#include "recipients/vorndirectory.h"
#include "recipients/vorndirectorydelegate.h"
#include "recipients/vorndirectorymodel.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_directorycalls.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksutilities.h"

#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "common/menuloopguard.h"
#include "common/colours.h"
#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace kestrane;

namespace {

const char* const kPassword = "Annuaire-Password-2";
const QString kLogin = QStringLiteral("annuaire.dialog@vornfiles.test");
const QString kPagePath = QStringLiteral("/v1/printer/directorycontacts");

} // namespace

class TestDirectoryDialog : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    vorntest::SessionController m_oController;
    VornDirectories m_mDirectories;
    std::unique_ptr<VornDirectory> m_pDialog;

    template <class T>
    T* child(const char* a_sName)
    {
        T* pChild = m_pDialog->findChild<T*>(QString::fromLatin1(a_sName));
        if (!pChild)
            qWarning() << "no child" << a_sName;
        return pChild;
    }

    QJsonObject lastPage() { return vorntest::lastRequestParams(m_oService, kPagePath); }

    // Waits until the page requested has been shown (or its failure).
    bool waitLoaded()
    {
        // Generous: a page is a signed call, slow on a loaded machine
        // running the sanitizers.
        return QTest::qWaitFor([this] { return !m_pDialog->isLoading() && child<QWidget>("sortBtn")->isEnabled(); },
                               120000);
    }

    QStringList shownAddresses()
    {
        QStringList lAddresses;
        VornDirectoryModel* pModel = m_pDialog->directoryModel();
        for (int i = 0; i < pModel->rowCount(); ++i)
            lAddresses.append(pModel->getEntry(pModel->index(i, 0))->identifier);
        return lAddresses;
    }

    // Opens a new dialog in the language given (French when empty); false
    // when its texts could not be loaded.
    bool showIn(const QString& a_sLanguage)
    {
        QTranslator oTranslator;
        if (!vorntest::installProgramTranslation(oTranslator, a_sLanguage))
            return false;
        m_pDialog.reset(new VornDirectory(m_oController, m_mDirectories));
        m_pDialog->show();
        QCoreApplication::removeTranslator(&oTranslator);
        return true;
    }

    void openDialog()
    {
        m_pDialog.reset(new VornDirectory(m_oController, m_mDirectories));
        m_pDialog->show();
        QVERIFY(waitLoaded());
    }

    // Opens a button's menu and clicks one of the menu's widgets, then closes
    // the menu.
    void clickInMenu(const char* a_sButton, const char* a_sWidget)
    {
        auto* pButton = child<QPushButton>(a_sButton);
        QAbstractButton* pTarget = pButton->menu()->findChild<QAbstractButton*>(QString::fromLatin1(a_sWidget));
        QVERIFY(pTarget);
        bool bClicked = false;
        QTimer::singleShot(50, this, [&] {
            QVERIFY(pButton->menu()->isVisible());
            QTest::mouseClick(pTarget, Qt::LeftButton, {}, QPoint(6, pTarget->height() / 2));
            bClicked = true;
            pButton->menu()->close();
        });
        QTest::mouseClick(pButton, Qt::LeftButton);
        QTRY_VERIFY(bClicked);
    }

    QRect checkRect(int a_nRow)
    {
        auto* pList = child<VornDirectoryListView>("contactList");
        const QModelIndex oIndex = m_pDialog->directoryModel()->index(a_nRow, 0);
        QStyleOptionViewItem oOption;
        oOption.initFrom(pList);
        oOption.rect = pList->visualRect(oIndex);
        oOption.features |= QStyleOptionViewItem::HasCheckIndicator;
        return pList->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &oOption, pList);
    }

    // Activates the dialog and presses Tab until the control of that name
    // has the focus; the control, or null with the controls passed on the way.
    QWidget* tabTo(const char* a_sName)
    {
        QApplication::setActiveWindow(m_pDialog.get());
        if (!QTest::qWaitForWindowActive(m_pDialog.get()))
            return nullptr;
        auto* pTarget = child<QWidget>(a_sName);
        QStringList lPassed;
        for (int i = 0; i < 30 && QApplication::focusWidget() != pTarget; ++i) {
            lPassed << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        if (QApplication::focusWidget() != pTarget) {
            qWarning() << a_sName << "was never reached:" << lPassed;
            return nullptr;
        }
        return pTarget;
    }

    // The entry a list box shows, as its list tells it to a reader (a page
    // with the total shown beside the box).
    static QString told(const QComboBox* a_pCombo)
    {
        const QString sTold = a_pCombo->currentData(Qt::AccessibleTextRole).toString();
        return sTold.isEmpty() ? a_pCombo->currentText() : sTold;
    }

    VornDirectoryListView* tabToList() { return qobject_cast<VornDirectoryListView*>(tabTo("contactList")); }

    // The worst contrast between a pixel of the outer rim of a_oRow (two
    // pixels wide, where no row draws its box, texts or icon) and the same
    // pixel of a_oOther.
    static double rimContrast(const QImage& a_oImage, const QRect& a_oRow, const QRect& a_oOther)
    {
        double fWorst = 21.0;
        for (int y = a_oRow.top(); y <= a_oRow.bottom(); ++y) {
            for (int x = a_oRow.left(); x <= a_oRow.right(); ++x) {
                if (a_oRow.adjusted(2, 2, -2, -2).contains(x, y))
                    continue;
                const QPoint oSame = QPoint(x, y) - a_oRow.topLeft() + a_oOther.topLeft();
                fWorst = qMin(fWorst, vorntest::contrast(a_oImage.pixelColor(x, y), a_oImage.pixelColor(oSame)));
            }
        }
        return fWorst;
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        QVERIFY(vorntest::signInSession(m_oService, m_oController, kLogin, kPassword));
        QString sError;
        QCOMPARE(VornServices_Directories::callService(m_oController.account(), m_mDirectories, sError), 0);
    }

    void cleanupTestCase() { deleteDirectoryGroups(m_mDirectories); }

    void init()
    {
        m_oService.control("log/clear");
        openDialog();
    }

    void cleanup()
    {
        m_pDialog.reset();
        m_oService.control("fail/clear");
        m_oService.control("forge/clear");
    }

    void firstPageAndPaging()
    {
        QCOMPARE(m_pDialog->directoryModel()->rowCount(), 50);
        QJsonObject oParams = lastPage();
        QCOMPARE(oParams.value("start").toString(), QString("0"));
        QCOMPARE(oParams.value("limit").toString(), QString("50"));
        QCOMPARE(oParams.value("sort").toString(), QString("lastname"));
        QCOMPARE(oParams.value("direction").toString(), QString("asc"));
        QCOMPARE(oParams.value("source").toString(), QString("7"));
        QCOMPARE(oParams.value("group").toString(), QString("-1"));
        QCOMPARE(child<QLabel>("srcSortDesc")->text(), QString("Tous les annuaires. Triés par Nom"));
        QVERIFY(child<QWidget>("pagingContainer")->isVisible());
        QCOMPARE(child<QLabel>("pageCount")->text(), QString("/ 7")); // 320 contacts
        QCOMPARE(child<QComboBox>("currentPage")->count(), 7);
        QVERIFY(!child<QPushButton>("previousPage")->isVisible());
        QVERIFY(child<QPushButton>("nextPage")->isVisible());
        QVERIFY(!child<QPushButton>("addBtn")->isEnabled());
        const QStringList lFirst = shownAddresses();

        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("start").toString(), QString("50"));
        QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 1);
        QVERIFY(child<QPushButton>("previousPage")->isVisible());
        QVERIFY(shownAddresses() != lFirst);

        // The last page through the selector, with the keyboard.
        auto* pPages = child<QComboBox>("currentPage");
        pPages->setFocus();
        QTest::keyClick(pPages, Qt::Key_End);
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("start").toString(), QString("300"));
        QCOMPARE(m_pDialog->directoryModel()->rowCount(), 20);
        QVERIFY(!child<QPushButton>("nextPage")->isVisible());

        QTest::mouseClick(child<QPushButton>("previousPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("start").toString(), QString("250"));
        QVERIFY(child<QPushButton>("nextPage")->isVisible());
    }

    // The icons say what they do, each its own: not the group box's label
    // over them, nor the page count or the list beside the arrows.
    void controlsNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("search") << "" << "addFilter" << "Rechercher";
        QTest::newRow("sources") << "" << "srcBtn" << "Filtrer par annuaire";
        QTest::newRow("sort") << "" << "sortBtn" << "Trier";
        QTest::newRow("previous page") << "" << "previousPage" << QString::fromUtf8("Page précédente");
        QTest::newRow("next page") << "" << "nextPage" << "Page suivante";
        QTest::newRow("page") << "" << "currentPage" << "Page";
        QTest::newRow("group") << "" << "groupCombo" << QString::fromUtf8("Sélectionner un groupe :");
        QTest::newRow("filter") << "" << "filter" << QString::fromUtf8("Filtrer par nom, prénom, email");
        QTest::newRow("search, English") << "en" << "addFilter" << "Search";
        QTest::newRow("sort, English") << "en" << "sortBtn" << "Sort";
        QTest::newRow("previous page, English") << "en" << "previousPage" << "Previous page";
    }

    void controlsNamed()
    {
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QVERIFY(showIn(language));
        QVERIFY(waitLoaded());
        // The second page: both arrows show.
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        auto* pControl = child<QWidget>(qPrintable(control));
        QVERIFY(pControl && pControl->isVisible());
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pControl);
        QCOMPARE(vorntest::captionOf(pObject), name);
        // A list is named by the entry it shows, as its list tells it, after
        // its caption.
        if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
            QCOMPARE(pObject->text(QAccessible::Name), told(pCombo));
    }

    // Each contact of the list is told to a reader by the names and the
    // address its row shows, ticked or not as its box shows.
    void contactsNamed()
    {
        auto* pList = child<VornDirectoryListView>("contactList");
        VornDirectoryModel* pModel = m_pDialog->directoryModel();
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pList);
        QVERIFY(pObject);
        // Each row a check box.
        QStringList lNames;
        for (int i = 0; i < pObject->childCount(); ++i)
            if (QAccessibleInterface* pRow = pObject->child(i); pRow->role() == QAccessible::CheckBox)
                lNames << pRow->text(QAccessible::Name);
        QStringList lShown;
        for (int i = 0; i < pModel->rowCount(); ++i) {
            const VornDirectoryEntry* pEntry = pModel->getEntry(pModel->index(i, 0));
            const QString sNames = (pEntry->firstname + ' ' + pEntry->lastname).trimmed();
            QVERIFY(!pEntry->identifier.isEmpty());
            lShown << (sNames.isEmpty() ? pEntry->identifier : sNames + ", " + pEntry->identifier);
        }
        QCOMPARE(lNames, lShown);
        // A tick shows in the row's state.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(0).center());
        QTRY_VERIFY(pModel->getEntry(pModel->index(0, 0))->selected);
        QAccessibleInterface* pFirst = nullptr;
        for (int i = 0; i < pObject->childCount() && !pFirst; ++i)
            if (pObject->child(i)->role() == QAccessible::CheckBox)
                pFirst = pObject->child(i);
        QVERIFY(pFirst && pFirst->state().checkable && pFirst->state().checked);
    }

    // A reader on a contact hears a check box named after it; Space and the
    // reader's own toggle tick and untick it, and each tick is told as it
    // happens, for the row it is on.
    void ticksAreTold_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Space") << "Space";
        QTest::newRow("reader's toggle") << "reader";
    }

    void ticksAreTold()
    {
        QFETCH(QString, way);
        vorntest::AccessibleEvents oEvents;
        VornDirectoryListView* pList = tabToList();
        QVERIFY(pList);
        QTest::keyClick(pList, Qt::Key_Down);
        const QModelIndex oCurrent = pList->currentIndex();
        QCOMPARE(oCurrent.row(), 1);
        VornDirectoryModel* pModel = m_pDialog->directoryModel();
        const QString sName = oCurrent.data(Qt::AccessibleTextRole).toString();
        QVERIFY(!sName.isEmpty());
        // The row the keys are on is the one a reader is told of.
        const QList<vorntest::AccessibleEvent> lFocus = oEvents.of(pList, QAccessible::Focus);
        QVERIFY(!lFocus.isEmpty());
        QCOMPARE(lFocus.last().name, sName);
        QCOMPARE(lFocus.last().role, QAccessible::CheckBox);
        QVERIFY(lFocus.last().state.focused && lFocus.last().state.checkable && !lFocus.last().state.checked);

        QAccessibleInterface* pRow = QAccessible::queryAccessibleInterface(pList)->child(oCurrent.row());
        QVERIFY(pRow && pRow->actionInterface());
        QCOMPARE(pRow->text(QAccessible::Name), sName);
        QVERIFY(pRow->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        for (const bool bTicked : {true, false}) {
            oEvents.clear();
            if (way == "Space")
                QTest::keyClick(pList, Qt::Key_Space);
            else
                pRow->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(pModel->getEntry(oCurrent)->selected, bTicked);
            QCOMPARE(pModel->countSelected(), bTicked ? 1 : 0);
            const QList<vorntest::AccessibleEvent> lChanges = oEvents.of(pList, QAccessible::StateChanged);
            QCOMPARE(lChanges.size(), 1);
            QCOMPARE(lChanges.first().name, sName);
            QCOMPARE(lChanges.first().role, QAccessible::CheckBox);
            QVERIFY(lChanges.first().changed.checked);
            QCOMPARE(bool(lChanges.first().state.checked), bTicked);
        }
    }

    // Tab into the list: a reader hears the list, then the contact the keys
    // are on, last, as a reader that speaks the last focus says it; each
    // once.
    void listFocusedBeforeItsContact()
    {
        vorntest::AccessibleEvents oEvents;
        VornDirectoryListView* pList = tabToList();
        QVERIFY(pList);
        QVERIFY(vorntest::handlePostedEvents());
        const QString sList = QAccessible::queryAccessibleInterface(pList)->text(QAccessible::Name);
        const QString sContact = pList->currentIndex().data(Qt::AccessibleTextRole).toString();
        QVERIFY(!sList.isEmpty() && !sContact.isEmpty());
        const QStringList lHeard = oEvents.focusNames();
        QVERIFY2(lHeard.size() >= 2, qPrintable(lHeard.join(" | ")));
        QCOMPARE(lHeard.mid(lHeard.size() - 2), (QStringList{sList, sContact}));
        QCOMPARE(lHeard.count(sContact), 1);
        // The arrows go on from contact to contact, each told once.
        oEvents.clear();
        QTest::keyClick(pList, Qt::Key_Down);
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.focusNames(), QStringList{pList->currentIndex().data(Qt::AccessibleTextRole).toString()});
    }

    // Another page or another list is told to a reader as it shows, once:
    // the page box says its page with the total beside it, the page reached
    // with the arrows is said (the box, when the focus comes back to it,
    // says it itself), and a search says how many contacts it found.
    void pagesAndSearchesAreTold_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("boxNames"); // first and second page of 7, second of 5
        QTest::addColumn<QString>("secondPage");
        QTest::addColumn<QString>("manyFound");
        QTest::addColumn<QString>("fewFound");
        QTest::addColumn<QString>("noneFound");
        QTest::newRow("French") << "" << QStringList{"1 sur 7", "2 sur 7", "2 sur 5"} << "Page 2 sur 7."
                                << QString::fromUtf8("240 contacts trouvés : page 1 sur 5.")
                                << QString::fromUtf8("%1 contact(s) trouvé(s).")
                                << QString::fromUtf8("Aucun contact trouvé.");
        QTest::newRow("English") << "en" << QStringList{"1 of 7", "2 of 7", "2 of 5"} << "Page 2 of 7."
                                 << "240 contacts found: page 1 of 5."
                                 << "%1 contact(s) found."
                                 << "No contact found.";
    }

    void pagesAndSearchesAreTold()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, boxNames);
        QFETCH(QString, secondPage);
        QFETCH(QString, manyFound);
        QFETCH(QString, fewFound);
        QFETCH(QString, noneFound);
        // In that language as long as pages come: each says its own.
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        vorntest::AccessibleEvents oEvents;
        // What was said once the program is back in its event loop.
        const auto told = [&oEvents] {
            return vorntest::handlePostedEvents() ? oEvents.announcements() : QStringList{"(busy)"};
        };
        m_pDialog.reset(new VornDirectory(m_oController, m_mDirectories));
        m_pDialog->show();
        QVERIFY(waitLoaded());
        auto* pPages = child<QComboBox>("currentPage");
        QAccessibleInterface* pBox = QAccessible::queryAccessibleInterface(pPages);
        QStringList lNames{pBox->text(QAccessible::Name)};
        const auto relations = pBox->relations(QAccessible::Label);
        QCOMPARE(relations.size(), 1);
        QCOMPARE(relations.first().first->text(QAccessible::Name), QString("Page"));
        // The first page, as the dialog opens: nothing said over the filter.
        QCOMPARE(told(), QStringList());

        QStringList lTold;
        QWidget* pNext = tabTo("nextPage");
        QVERIFY(pNext);
        oEvents.clear();
        QTest::keyClick(pNext, Qt::Key_Space);
        QVERIFY(waitLoaded());
        QCOMPARE(QApplication::focusWidget(), pNext);
        lTold << told();
        lNames << pBox->text(QAccessible::Name);

        auto* pFilter = child<QLineEdit>("filter");
        oEvents.clear();
        QTest::keyClicks(pFilter, "vornfiles-local");
        QTest::keyClick(pFilter, Qt::Key_Return);
        QVERIFY(waitLoaded());
        lTold << told();

        // The box moved from the keys tells its page as the focus comes back.
        pPages->setFocus(Qt::TabFocusReason);
        oEvents.clear();
        QTest::keyClick(pPages, Qt::Key_Down);
        QVERIFY(waitLoaded());
        QCOMPARE(QApplication::focusWidget(), pPages);
        const QStringList lByTheBox = told();
        lNames << pBox->text(QAccessible::Name);

        pFilter->clear();
        oEvents.clear();
        QTest::keyClicks(pFilter, "dupont");
        QTest::keyClick(pFilter, Qt::Key_Return);
        QVERIFY(waitLoaded());
        const int nFew = m_pDialog->directoryModel()->rowCount();
        QVERIFY(nFew > 0 && nFew < 50);
        lTold << told();

        pFilter->clear();
        oEvents.clear();
        QTest::keyClicks(pFilter, "zzqxw");
        QTest::keyClick(pFilter, Qt::Key_Return);
        QVERIFY(waitLoaded());
        lTold << told();
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(lNames, boxNames);
        QCOMPARE(lByTheBox, QStringList());
        QCOMPARE(lTold, (QStringList{secondPage, manyFound, fewFound.arg(nFew), noneFound}));
    }

    // The list is named after what the lines over it show: the directories
    // and the order, or the group chosen; the name follows a new choice.
    void listNamedAfterWhatItShows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("group");
        QTest::newRow("French") << "" << QString::fromUtf8("Tous les annuaires. Triés par Nom")
                                << QString::fromUtf8("Groupe : Clients (Annuaire personnel). Triés par Nom");
        QTest::newRow("English") << "en" << "All directories. Sorted by last name"
                                 << "Group: Clients (Personal directory). Sorted by last name";
    }

    void listNamedAfterWhatItShows()
    {
        QFETCH(QString, language);
        QFETCH(QString, all);
        QFETCH(QString, group);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        vorntest::AccessibleEvents oEvents;
        m_pDialog.reset(new VornDirectory(m_oController, m_mDirectories));
        m_pDialog->show();
        const bool bLoaded = waitLoaded();
        auto* pList = child<VornDirectoryListView>("contactList");
        const auto name = [pList] { return QAccessible::queryAccessibleInterface(pList)->text(QAccessible::Name); };
        const auto shown = [this] {
            QStringList lLines;
            for (const char* sLine : {"groupDesc", "srcSortDesc"})
                if (child<QLabel>(sLine)->isVisible())
                    lLines << child<QLabel>(sLine)->text();
            return lLines.join(". ");
        };
        const QString sAll = name();
        const QString sShownAll = shown();
        auto* pCombo = child<QComboBox>("groupCombo");
        pCombo->setFocus();
        QTest::keyClick(pCombo, Qt::Key_Down);
        const bool bGroupLoaded = waitLoaded();
        const QString sGroup = name();
        const QString sShownGroup = shown();
        const QList<vorntest::AccessibleEvent> lRenamed = oEvents.of(pList, QAccessible::NameChanged);
        QTest::keyClick(pCombo, Qt::Key_Home);
        const bool bBackLoaded = waitLoaded();
        QCoreApplication::removeTranslator(&oTranslator);
        QVERIFY(bLoaded && bGroupLoaded && bBackLoaded);
        QCOMPARE(sAll, all);
        QCOMPARE(sAll, sShownAll);
        QCOMPARE(sGroup, group);
        QCOMPARE(sGroup, sShownGroup);
        QVERIFY(!lRenamed.isEmpty());
        QCOMPARE(lRenamed.last().name, group);
        QCOMPARE(name(), all);
    }

    // Escape with contacts ticked and not added asks first (what each key
    // answers is checked with the other questions of the program): no keeps
    // the dialog and the ticks of every page. Without a tick, it closes at
    // once.
    void escapeAsksBeforeDroppingTicks()
    {
        VornDirectoryListView* pList = tabToList();
        QVERIFY(pList);
        QTest::keyClick(pList, Qt::Key_Space);
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        pList->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pList, Qt::Key_Space);
        QCOMPARE(m_pDialog->directoryModel()->countSelected(), 2);

        QString sAsked;
        {
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
            });
            QTest::keyClick(pList, Qt::Key_Escape);
        }
        QCOMPARE(sAsked, QString::fromUtf8("Vous avez coché 2 contact(s) sans les ajouter à vos destinataires. Fermer "
                                           "l'annuaire sans les ajouter ?"));
        QVERIFY(m_pDialog->isVisible());
        QCOMPARE(m_pDialog->directoryModel()->countSelected(), 2);

        // The close button of the window asks too.
        sAsked.clear();
        {
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Escape);
            });
            m_pDialog->close();
        }
        QVERIFY(!sAsked.isEmpty());
        QVERIFY(m_pDialog->isVisible());

        // Unticked, nothing is lost: Escape closes.
        QTest::keyClick(pList, Qt::Key_Space);
        QTest::mouseClick(child<QPushButton>("previousPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        pList->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pList, Qt::Key_Space);
        QCOMPARE(m_pDialog->directoryModel()->countSelected(), 0);
        auto pNone = vorntest::refuseWhenShown<KSMessageBoxYN>(5000);
        QTest::keyClick(pList, Qt::Key_Escape);
        QVERIFY(!*pNone);
        QVERIFY(!m_pDialog->isVisible());
        QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    }

    // In every language the dialog opens with the cursor in the filter, the
    // keys typed go there, and the names and addresses of a page show whole
    // (or end with an ellipsis past what the screen holds, never cut).
    void fitsItsContentInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "";
        QTest::newRow("English") << "en";
        QTest::newRow("Spanish") << "es";
    }

    void fitsItsContentInEveryLanguage()
    {
        QFETCH(QString, language);
        QVERIFY(showIn(language));
        QApplication::setActiveWindow(m_pDialog.get());
        QVERIFY(QTest::qWaitForWindowActive(m_pDialog.get()));
        // The cursor is in the filter from the start, even while the page loads.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("filter"));
        QVERIFY(waitLoaded());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("filter"));

        // Every row's lines fit the row: the address under the names, as drawn
        // (text from 24 to 56 pixels short of the row's right edge).
        auto* pList = child<VornDirectoryListView>("contactList");
        VornDirectoryModel* pModel = m_pDialog->directoryModel();
        QVERIFY(pModel->rowCount() > 0);
        QFont oFont(QStringLiteral("Open Sans"));
        oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(13.0f)));
        QFont oBold(oFont);
        oBold.setWeight(QFont::Bold);
        const int nRoom = pList->visualRect(pModel->index(0, 0)).width()
                          - int(KSUtilities::adjustSizeForCurrentDPI(56.0f));
        for (int i = 0; i < pModel->rowCount(); ++i) {
            const VornDirectoryEntry* pEntry = pModel->getEntry(pModel->index(i, 0));
            const QString sNames = (pEntry->lastname + ' ' + pEntry->firstname).trimmed();
            const int nNames = QFontMetrics(oBold).horizontalAdvance(sNames);
            const int nAddress = QFontMetrics(oFont).horizontalAdvance(pEntry->identifier);
            QVERIFY2(nNames <= nRoom && nAddress <= nRoom,
                     qPrintable(QString("%1: %2 and %3 in %4").arg(pEntry->identifier).arg(nNames).arg(nAddress).arg(nRoom)));
        }
        // The controls' texts fit their controls.
        for (QWidget* pWidget : m_pDialog->findChildren<QWidget*>()) {
            if (!pWidget->isVisible() || pWidget->window() != m_pDialog.get())
                continue;
            auto* pLabel = qobject_cast<QLabel*>(pWidget);
            auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
            if (!(pLabel && !pLabel->wordWrap() && !pLabel->text().isEmpty()) && !(pButton && !pButton->text().isEmpty()))
                continue;
            QVERIFY2(pWidget->sizeHint().width() <= pWidget->width(),
                     qPrintable(pWidget->objectName() + ": " + (pLabel ? pLabel->text() : pButton->text())));
        }

        // Typed keys go to the filter; Return searches.
        QTest::keyClicks(QApplication::focusWidget(), "martin");
        QCOMPARE(child<QLineEdit>("filter")->text(), QString("martin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("search").toString(), QString("martin"));
        QVERIFY(pModel->rowCount() > 0);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("filter"));
    }

    void searchStartsAtTheFirstPage()
    {
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 2);

        // A search that still has several pages.
        QTest::keyClicks(child<QLineEdit>("filter"), "vornfiles-local");
        QTest::keyClick(child<QLineEdit>("filter"), Qt::Key_Return);
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("search").toString(), QString("vornfiles-local"));
        QCOMPARE(lastPage().value("start").toString(), QString("0"));
        QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 0);
        QCOMPARE(child<QLabel>("pageCount")->text(), QString("/ 5")); // 240 company addresses
        QVERIFY(!child<QPushButton>("previousPage")->isVisible());

        // A narrow search: one page, no paging row.
        child<QLineEdit>("filter")->clear();
        QTest::keyClicks(child<QLineEdit>("filter"), "dupont");
        QTest::mouseClick(child<QPushButton>("addFilter"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        QVERIFY(!child<QWidget>("pagingContainer")->isVisible());
        const QStringList lShown = shownAddresses();
        QVERIFY(!lShown.isEmpty());
        for (const QString& sAddress : lShown)
            QVERIFY2(sAddress.contains("dupont"), qPrintable(sAddress));
    }

    // The menus of sources and order from the keys, as a reader follows
    // them: each opens with the focus on a choice (the order in force, the
    // first source shown), the arrows reach every choice shown, round the
    // end, each told as the menu shows it (an arrow by the order it gives)
    // with its role and state, and Space or Return chooses the one with the
    // focus and closes the menu; its page loads with the focus waiting on
    // the holder, then back on the menu's button.
    void menusFromTheKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("key");
        // What each focus in the menu tells, from the opening on, one Down
        // at a time; the last is chosen.
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        const QStringList lSortFr{QString::fromUtf8("radio Nom, ordre croissant, checked"),
                                  QString::fromUtf8("radio Nom, ordre décroissant"),
                                  QString::fromUtf8("radio Prénom, ordre croissant"),
                                  QString::fromUtf8("radio Prénom, ordre décroissant")};
        QTest::newRow("sort, French, Return") << "" << "sortBtn" << int(Qt::Key_Return) << lSortFr << "Trier"
                                              << "sort" << "firstname";
        QTest::newRow("sort, English, Space")
            << "en" << "sortBtn" << int(Qt::Key_Space)
            << QStringList{"radio Last name, ascending order, checked", "radio Last name, descending order",
                           "radio First name, ascending order", "radio First name, descending order",
                           "radio E-mail address, ascending order", "radio E-mail address, descending order",
                           "radio Last name, ascending order, checked", "radio Last name, descending order"}
            << "Sort" << "direction" << "desc";
        // The team's box is hidden: its directory is the user's team.
        QTest::newRow("sources, French, Space")
            << "" << "srcBtn" << int(Qt::Key_Space)
            << QStringList{"check Mes contacts personnels, checked", QString::fromUtf8("check Utilisateurs de ma société, checked")}
            << "Filtrer par annuaire" << "source" << "3";
        QTest::newRow("sources, English, Return")
            << "en" << "srcBtn" << int(Qt::Key_Return)
            << QStringList{"check My personal contacts, checked", "check Users of my company, checked",
                           "check My personal contacts, checked"}
            << "Filter by directory" << "source" << "6";
    }

    void menusFromTheKeys()
    {
        QFETCH(QString, language);
        QFETCH(QString, menu);
        QFETCH(int, key);
        QFETCH(QStringList, heard);
        QFETCH(QString, button);
        QFETCH(QString, param);
        QFETCH(QString, value);
        // In that language from the start to the end: what the wait is
        // called too.
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto removeTranslator = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        m_pDialog.reset(new VornDirectory(m_oController, m_mDirectories));
        m_pDialog->show();
        QVERIFY(waitLoaded());
        QWidget* pButton = tabTo(qPrintable(menu));
        QVERIFY(pButton);
        vorntest::AccessibleEvents oEvents;
        bool bChosen = false;
        QTimer::singleShot(0, this, [&] {
            // Keys go where the focus is, else to the menu itself.
            const auto target = [] {
                return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activePopupWidget();
            };
            for (int i = 1; i < heard.size(); ++i)
                QTest::keyClick(target(), Qt::Key_Down);
            QTest::keyClick(target(), Qt::Key(key));
            bChosen = true;
            // A menu the keys could not close fails the test, not hang it.
            if (QWidget* pOpen = QApplication::activePopupWidget())
                pOpen->close();
        });
        // Space opens the menu, which runs until it closes.
        QTest::keyClick(pButton, Qt::Key_Space);
        QVERIFY(bChosen);
        // The offscreen platform makes the menu itself the active window once
        // it has closed, which no X server does (a menu only takes the keys
        // while it shows): the dialog is active again, as there.
        QTRY_VERIFY(!QApplication::activeWindow() || QApplication::activeWindow() == m_pDialog.get()
                    || !QApplication::activeWindow()->isVisible());
        QApplication::setActiveWindow(m_pDialog.get());
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value(param).toString(), value);

        QStringList lHeard;
        QStringList lAfter;
        QString sChangedBeforeClose;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events()) {
            auto* pChoice = qobject_cast<QAbstractButton*>(oEvent.object.data());
            const bool bInMenu = pChoice && pChoice->window() != m_pDialog.get();
            if (oEvent.type == QAccessible::Focus && bInMenu) {
                QString sRole = oEvent.role == QAccessible::RadioButton ? "radio"
                                : oEvent.role == QAccessible::CheckBox  ? "check"
                                                                        : QString::number(oEvent.role);
                lHeard << sRole + " " + oEvent.name + (oEvent.state.checked ? ", checked" : "");
            } else if (oEvent.type == QAccessible::Focus) {
                // A window active again tells the control it keeps once more.
                const QString sFocus = oEvent.objectName + ": " + oEvent.name;
                if (lAfter.isEmpty() || lAfter.last() != sFocus)
                    lAfter << sFocus;
            } else if (oEvent.type == QAccessible::StateChanged && bInMenu && oEvent.changed.checked
                       && lAfter.isEmpty()) {
                sChangedBeforeClose = oEvent.name + (oEvent.state.checked ? ", checked" : ", not checked");
            }
        }
        QCOMPARE(lHeard, heard);
        // The choice's new state is told while it has the focus: a box
        // unticked, an order checked.
        const QString sChosen = heard.last().section(' ', 1).remove(", checked");
        QCOMPARE(sChangedBeforeClose, sChosen + (menu == "srcBtn" ? ", not checked" : ", checked"));
        QCOMPARE(lAfter, (QStringList{QStringLiteral("ksBusyFocus: ") + (language.isEmpty() ? "Veuillez patienter" : "Please wait"),
                                      menu + ": " + button}));
        QCOMPARE(QApplication::focusWidget(), pButton);
        QVERIFY(!static_cast<QPushButton*>(pButton)->menu()->isVisible());
    }

    void sortAndSourcesStartAtTheFirstPage()
    {
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        clickInMenu("sortBtn", "mailDesc");
        QVERIFY(waitLoaded());
        QJsonObject oParams = lastPage();
        QCOMPARE(oParams.value("sort").toString(), QString("identifier"));
        QCOMPARE(oParams.value("direction").toString(), QString("desc"));
        QCOMPARE(oParams.value("start").toString(), QString("0"));
        QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 0);
        QCOMPARE(child<QLabel>("srcSortDesc")->text(), QString("Tous les annuaires. Triés par Email (inverse)"));
        const QStringList lShown = shownAddresses();
        QStringList lSorted = lShown;
        std::sort(lSorted.begin(), lSorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) > 0; });
        QCOMPARE(lShown, lSorted);

        clickInMenu("sortBtn", "firstnameAsc");
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("sort").toString(), QString("firstname"));
        QCOMPARE(m_pDialog->directoryModel()->sortType, 0);

        // Sources: the team box is hidden (team by default) but counts.
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        QMenu* pMenu = child<QPushButton>("srcBtn")->menu();
        QVERIFY(!pMenu->findChild<QCheckBox*>("team")->isVisibleTo(pMenu));
        clickInMenu("srcBtn", "company");
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("source").toString(), QString("3"));
        QCOMPARE(lastPage().value("start").toString(), QString("0"));
        QCOMPARE(child<QLabel>("srcSortDesc")->text(), QString("Annuaires pers. + équipe. Triés par Prénom"));
        for (const QString& sAddress : shownAddresses())
            QVERIFY(!sAddress.isEmpty());
        clickInMenu("srcBtn", "personal");
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("source").toString(), QString("2"));
        QCOMPARE(child<QLabel>("pageCount")->text(), QString("/ 2")); // the team: 60
        // The last box left cannot be unchecked.
        QVERIFY(!pMenu->findChild<QCheckBox*>("team")->isEnabled());
        QVERIFY(pMenu->findChild<QCheckBox*>("company")->isEnabled());
    }

    // A choice made through a reader's own action on its control (the
    // toggle that Qt gives a check box or a radio button, which voice
    // control and switch devices use too) does what a click does: the list
    // reloads from its first page with the sources or the order chosen, the
    // box for all ticks the page's contacts.
    void readerChoicesAct_data()
    {
        QTest::addColumn<QString>("choice");
        // What the page asked for then holds (none: the box for all).
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::newRow("a source") << "company" << "source" << "3";
        QTest::newRow("an order") << "mailDesc" << "sort" << "identifier";
        QTest::newRow("the box for all") << "selectAll" << "" << "";
    }

    void readerChoicesAct()
    {
        QFETCH(QString, choice);
        QFETCH(QString, param);
        QFETCH(QString, value);
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        auto* pChoice = m_pDialog->findChild<QAbstractButton*>(choice);
        QVERIFY(pChoice);
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pChoice);
        QVERIFY(pObject && pObject->actionInterface());
        QVERIFY(pObject->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        const bool bWas = pChoice->isChecked();
        m_oService.control("log/clear");
        pObject->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(pChoice->isChecked(), !bWas);
        if (param.isEmpty()) {
            QCOMPARE(m_pDialog->directoryModel()->countSelected(), 50);
            QVERIFY(child<QPushButton>("addBtn")->isEnabled());
            QCOMPARE(pChoice->text(), QString("Tout déselectionner"));
            pObject->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(m_pDialog->directoryModel()->countSelected(), 0);
            QVERIFY(!child<QPushButton>("addBtn")->isEnabled());
            return;
        }
        // Asked for once the box or the arrow has told its new state.
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value(param).toString(), value);
        QCOMPARE(lastPage().value("start").toString(), QString("0"));
        QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 0);
    }

    // The menus of sources and order through a reader's actions alone: the
    // button's press opens the menu and returns at once (Qt's own press ran
    // the menu's loop inside the reader's call until the menu closed); a
    // choice's own action (the toggle Qt gives a check box or a radio
    // button) reloads the list and closes the menu, the keyboard back on the
    // menu's button, where the next Return chooses nothing. A click on a
    // choice, the order in force too, closes it the same.
    void menusByReaderActions_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("clicked"); // else the reader's toggle
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::newRow("sources") << "srcBtn" << "company" << false << "source" << "3";
        QTest::newRow("order") << "sortBtn" << "mailDesc" << false << "sort" << "identifier";
        QTest::newRow("a source clicked") << "srcBtn" << "personal" << true << "source" << "6";
        QTest::newRow("the order in force clicked") << "sortBtn" << "lastnameAsc" << true << "sort" << "lastname";
    }

    void menusByReaderActions()
    {
        QFETCH(QString, menu);
        QFETCH(QString, choice);
        QFETCH(bool, clicked);
        QFETCH(QString, param);
        QFETCH(QString, value);
        QWidget* pButton = tabTo(qPrintable(menu));
        QVERIFY(pButton);
        QMenu* pMenu = static_cast<QPushButton*>(pButton)->menu();
        vorntest::MenuLoopGuard oLoop(pMenu);
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pButton);
        QVERIFY(pObject && pObject->actionInterface());
        QVERIFY(pObject->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        pObject->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(pMenu->isVisible());
        oLoop.returned();
        QCOMPARE(oLoop.closed, 0);

        auto* pChoice = pMenu->findChild<QAbstractButton*>(choice);
        QVERIFY(pChoice);
        QAccessibleInterface* pChoiceObject = QAccessible::queryAccessibleInterface(pChoice);
        QVERIFY(pChoiceObject && pChoiceObject->actionInterface());
        m_oService.control("log/clear");
        if (clicked)
            QTest::mouseClick(pChoice, Qt::LeftButton, {}, QPoint(6, pChoice->height() / 2));
        else
            pChoiceObject->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(!pMenu->isVisible());
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value(param).toString(), value);
        QCOMPARE(QApplication::focusWidget(), pButton);

        // Return where the keyboard is: on the button, whose menu it opens
        // (closed again here), never a choice of a menu left open.
        const bool bChecked = pChoice->isChecked();
        m_oService.control("log/clear");
        QTest::keyClick(m_pDialog->windowHandle(), Qt::Key_Return);
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(!pMenu->isVisible());
        QCOMPARE(pChoice->isChecked(), bChecked);
        QVERIFY(!m_pDialog->isLoading());
        QCOMPARE(lastPage(), QJsonObject());
    }

    void tickAndAddContacts()
    {
        QSignalSpy oAdded(m_pDialog.get(), &VornDirectory::addContacts);
        auto* pList = child<VornDirectoryListView>("contactList");
        // Two check boxes, then the row overlay of a third row.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(0).center());
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(2).center());
        QVERIFY(child<QPushButton>("addBtn")->isEnabled());
        const QRect oRow = pList->visualRect(m_pDialog->directoryModel()->index(4, 0));
        QMouseEvent oMove(QEvent::MouseMove, oRow.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pList->viewport(), &oMove);
        QPushButton* pToggle = nullptr;
        QTRY_VERIFY((pToggle = pList->viewport()->findChild<QPushButton*>("toggleContact")) != nullptr);
        QTest::mouseClick(pToggle, Qt::LeftButton);
        QCOMPARE(m_pDialog->directoryModel()->countSelected(), 3);

        const QStringList lShown = shownAddresses();
        QTest::mouseClick(child<QPushButton>("addBtn"), Qt::LeftButton);
        QCOMPARE(oAdded.count(), 1);
        const VornEnlistmentContactList lContacts = oAdded.at(0).at(0).value<VornEnlistmentContactList>();
        QCOMPARE(lContacts.size(), 3);
        QCOMPARE(lContacts.at(0)->m_sUserName, lShown.at(0));
        QCOMPARE(lContacts.at(1)->m_sUserName, lShown.at(2));
        QCOMPARE(lContacts.at(2)->m_sUserName, lShown.at(4));
        for (VornEnlistmentContact* pContact : lContacts) {
            QVERIFY(pContact->m_nId >= 5000);
            delete pContact;
        }
        QCOMPARE(m_pDialog->directoryModel()->countSelected(), 0);
        QVERIFY(!child<QPushButton>("addBtn")->isEnabled());

        // Select all, then a personal-only contact arrives private.
        auto* pAll = child<QCheckBox>("selectAll");
        QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        QCOMPARE(m_pDialog->directoryModel()->countSelected(), 50);
        QCOMPARE(pAll->text(), QString("Tout déselectionner"));
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(1).center());
        QVERIFY(!pAll->isChecked());
        QCOMPARE(pAll->text(), QString("Tout sélectionner"));
        QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        QCOMPARE(m_pDialog->directoryModel()->countSelected(), 0);

        clickInMenu("srcBtn", "company");
        QVERIFY(waitLoaded());
        QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        QTest::mouseClick(child<QPushButton>("addBtn"), Qt::LeftButton);
        QCOMPARE(oAdded.count(), 2);
        const VornEnlistmentContactList lPersonal = oAdded.at(1).at(0).value<VornEnlistmentContactList>();
        QCOMPARE(lPersonal.size(), 50);
        int nPrivate = 0;
        for (VornEnlistmentContact* pContact : lPersonal) {
            nPrivate += pContact->m_bPrivate && pContact->m_bPrivateSettable ? 1 : 0;
            delete pContact;
        }
        QVERIFY(nPrivate > 0);
    }

    // Ticks outlive the page: the contacts ticked on a page are still ticked
    // when it comes back, and one click adds those of every page. The box
    // for all tells of the page shown.
    void ticksAreKeptAcrossPages()
    {
        QSignalSpy oAdded(m_pDialog.get(), &VornDirectory::addContacts);
        VornDirectoryModel* pModel = m_pDialog->directoryModel();
        auto* pList = child<VornDirectoryListView>("contactList");
        auto* pAdd = child<QPushButton>("addBtn");
        auto* pAll = child<QCheckBox>("selectAll");
        const auto ticked = [pModel] {
            QList<int> lRows;
            for (int i = 0; i < pModel->rowCount(); ++i) {
                if (pModel->data(pModel->index(i, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
                    lRows << i;
            }
            return lRows;
        };
        const auto turn = [this](const char* a_sArrow) {
            QTest::mouseClick(child<QPushButton>(a_sArrow), Qt::LeftButton);
            return waitLoaded();
        };

        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(0).center());
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(3).center());
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(5).center());
        const QStringList lFirst = shownAddresses();
        QVERIFY(turn("nextPage"));
        const QStringList lSecond = shownAddresses();
        QVERIFY(lSecond != lFirst);
        QCOMPARE(ticked(), QList<int>());
        // What was ticked on the first page is still to add.
        QVERIFY(pAdd->isEnabled());
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(1).center());
        QVERIFY(turn("previousPage"));
        QCOMPARE(shownAddresses(), lFirst);
        QCOMPARE(ticked(), (QList<int>{0, 3, 5}));
        // Unticked after coming back: left out.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, checkRect(3).center());
        QTest::mouseClick(pAdd, Qt::LeftButton);
        QCOMPARE(oAdded.count(), 1);
        const VornEnlistmentContactList lContacts = oAdded.at(0).at(0).value<VornEnlistmentContactList>();
        QStringList lNames;
        for (VornEnlistmentContact* pContact : lContacts) {
            lNames << pContact->m_sUserName;
            delete pContact;
        }
        QCOMPARE(lNames, (QStringList{lFirst.at(0), lFirst.at(5), lSecond.at(1)}));
        // Added, nothing stays ticked on any page.
        QCOMPARE(ticked(), QList<int>());
        QVERIFY(!pAdd->isEnabled());
        QVERIFY(turn("nextPage"));
        QCOMPARE(ticked(), QList<int>());
        QVERIFY(!pAdd->isEnabled());

        // The box for all follows the page shown.
        QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        QCOMPARE(ticked().size(), 50);
        QVERIFY(turn("nextPage"));
        QVERIFY(!pAll->isChecked());
        QCOMPARE(pAll->text(), QString("Tout sélectionner"));
        QVERIFY(turn("previousPage"));
        QVERIFY(pAll->isChecked());
        QCOMPARE(pAll->text(), QString("Tout déselectionner"));
        QCOMPARE(ticked().size(), 50);
    }

    void groups()
    {
        auto* pCombo = child<QComboBox>("groupCombo");
        QVERIFY(pCombo->isVisible());
        // "Aucun groupe", 2 personal, 2 team, 3 company (the team's copy gone).
        QCOMPARE(pCombo->count(), 8);
        QVERIFY(!child<QPushButton>("addGrp")->isEnabled());
        QVERIFY(pCombo->font().italic());
        pCombo->setFocus();
        QTest::keyClick(pCombo, Qt::Key_Down); // "Clients (Personnel)"
        QVERIFY(waitLoaded());
        QCOMPARE(pCombo->currentText(), QString("Clients (Personnel)"));
        QCOMPARE(lastPage().value("group").toString(), QString("101"));
        QVERIFY(child<QLabel>("groupDesc")->isVisible());
        QCOMPARE(child<QLabel>("groupDesc")->text(), QString("Groupe : Clients (Annuaire personnel)"));
        QCOMPARE(child<QLabel>("srcSortDesc")->text(), QString("Triés par Nom"));
        QVERIFY(!pCombo->font().italic());
        QVERIFY(child<QPushButton>("addGrp")->isEnabled());

        QSignalSpy oGroup(m_pDialog.get(), &VornDirectory::addGroup);
        QTest::mouseClick(child<QPushButton>("addGrp"), Qt::LeftButton);
        QCOMPARE(oGroup.count(), 1);
        QCOMPARE(oGroup.at(0).at(0).toInt(), 101);

        QTest::keyClick(pCombo, Qt::Key_Down);
        QVERIFY(waitLoaded());
        QTest::keyClick(pCombo, Qt::Key_Down); // the team's members group
        QVERIFY(waitLoaded());
        QCOMPARE(pCombo->currentText(), QString("_Ventes (Equipe Ventes)"));
        QCOMPARE(child<QLabel>("groupDesc")->text(), QString("Membres de l'équipe : Ventes (Annuaire équipe)"));
        QCOMPARE(lastPage().value("group").toString(), QString("201"));
        QCOMPARE(child<QLabel>("pageCount")->text(), QString("/ 2"));
        QTest::keyClick(pCombo, Qt::Key_End); // "_Support", as the company lists it
        QVERIFY(waitLoaded());
        QCOMPARE(pCombo->currentText(), QString("Equipe Support (Société)"));
        QCOMPARE(child<QLabel>("groupDesc")->text(), QString("Membres de l'équipe : Support (Annuaire société)"));

        QTest::keyClick(pCombo, Qt::Key_Home);
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("group").toString(), QString("-1"));
        QVERIFY(!child<QLabel>("groupDesc")->isVisible());
        QVERIFY(!child<QPushButton>("addGrp")->isEnabled());
    }

    // A key that loads another page (an arrow on the group or page list, ">"
    // or "<") leaves the focus where it was once the page is in, so that the
    // next key goes on from there; an arrow that the new page hides leaves it
    // on the page list.
    void keysGoOnFromPageToPage_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("list"); // the list whose entry moves
        QTest::addColumn<QString>("lastFocus");
        QTest::newRow("Down three times on the groups")
            << "groupCombo" << int(Qt::Key_Down) << 3 << "groupCombo" << "groupCombo";
        QTest::newRow("> to the last page") << "nextPage" << int(Qt::Key_Space) << 6 << "currentPage"
                                            << "currentPage";
        QTest::newRow("Down twice on the pages")
            << "currentPage" << int(Qt::Key_Down) << 2 << "currentPage" << "currentPage";
    }

    void keysGoOnFromPageToPage()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(QString, list);
        QFETCH(QString, lastFocus);
        QWidget* pControl = tabTo(qPrintable(control));
        QVERIFY(pControl);
        auto* pList = child<QComboBox>(qPrintable(list));
        for (int i = 1; i <= presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QVERIFY(waitLoaded());
            QCOMPARE(pList->currentIndex(), i);
            QWidget* pFocus = QApplication::focusWidget();
            const QString sExpected = i < presses ? control : lastFocus;
            QVERIFY2(pFocus && pFocus->objectName() == sExpected,
                     qPrintable(QString("after key %1: %2").arg(i).arg(pFocus ? pFocus->objectName() : "none")));
        }
        if (list == "currentPage")
            QCOMPARE(lastPage().value("start").toString(), QString::number(presses * 50));

        // Back with "<" to the first page, which hides it.
        if (control == "nextPage") {
            QVERIFY(tabTo("previousPage"));
            while (pList->currentIndex() > 0) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                QVERIFY(waitLoaded());
            }
            QCOMPARE(QApplication::focusWidget(), pList);
            QCOMPARE(lastPage().value("start").toString(), QString("0"));
        }
    }

    // While a page loads, the focus waits on the holder, which a reader
    // hears as busy, not passed on through the controls as each is disabled
    // ("Tout sélectionner", "Page", "Page suivante", the filter); it goes
    // straight back to the control acted on once the page is in.
    void loadHoldsTheFocus_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("a group") << "groupCombo" << int(Qt::Key_Down);
        QTest::newRow("the next page") << "nextPage" << int(Qt::Key_Space);
        QTest::newRow("a page") << "currentPage" << int(Qt::Key_Down);
    }

    void loadHoldsTheFocus()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QWidget* pControl = tabTo(qPrintable(control));
        QVERIFY(pControl);
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pControl, Qt::Key(key));
        QVERIFY(m_pDialog->isLoading());
        QVERIFY(waitLoaded());
        QStringList lFocused;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus)
                lFocused << oEvent.objectName + ": " + oEvent.name;
        const QString sBack = QAccessible::queryAccessibleInterface(pControl)->text(QAccessible::Name);
        QCOMPARE(lFocused, (QStringList{QStringLiteral("ksBusyFocus: Veuillez patienter"), control + ": " + sBack}));
        QCOMPARE(QApplication::focusWidget(), pControl);
        // A list's new entry is told as it shows: its name is the entry.
        if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
            const QList<vorntest::AccessibleEvent> lChanges = oEvents.of(pCombo, QAccessible::ValueChanged);
            QVERIFY(!lChanges.isEmpty());
            QCOMPARE(lChanges.first().name, told(pCombo));
        }
    }

    // What is typed in the filter while a page loads stays there: Tab
    // reaches it from the holder, and the focus stays there.
    void typingWhileAPageLoadsKeepsTheFilter()
    {
        QWidget* pGroups = tabTo("groupCombo");
        QVERIFY(pGroups);
        m_oService.control("fail", {{"path", kPagePath}, {"delay", 1.0}, {"times", 1}});
        QTest::keyClick(pGroups, Qt::Key_Down);
        QVERIFY(m_pDialog->isLoading());
        auto* pFilter = child<QLineEdit>("filter");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ksBusyFocus"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pFilter);
        QTest::keyClicks(pFilter, "mar");
        QVERIFY(waitLoaded());
        QCOMPARE(QApplication::focusWidget(), pFilter);
        QCOMPARE(pFilter->text(), QString("mar"));
    }

    void failedPageGivesTheControlsBack()
    {
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        const QStringList lShown = shownAddresses();
        m_oService.control("fail", {{"path", kPagePath}, {"status", 500}});
        vorntest::AccessibleEvents oEvents;
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        // While the page loads the controls wait, all but the filter, which
        // keeps what is typed.
        QVERIFY(!child<QPushButton>("addFilter")->isEnabled());
        QVERIFY(child<QLineEdit>("filter")->isEnabled());
        QVERIFY(waitLoaded());
        auto* pError = child<QLabel>("pageError");
        QVERIFY(pError->isVisible());
        QVERIFY(!pError->text().isEmpty());
        // Shown away from the focus, the error is said, and no page is said
        // in its place; after the focus is back on the arrow, which would
        // cut it for a reader that stops speaking at a focus change.
        QTRY_COMPARE(oEvents.announcements(), QStringList{pError->text().simplified()});
        QCOMPARE(oEvents.speechCut(), QString());
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::ObjectShow && oEvent.name == pError->text().simplified())
                QCOMPARE(oEvent.role, QAccessible::AlertMessage);
        for (const char* sName : {"filter", "addFilter", "sortBtn", "srcBtn", "contactList", "selectAll",
                                  "groupCombo", "currentPage", "nextPage", "previousPage"})
            QVERIFY2(child<QWidget>(sName)->isEnabled(), sName);
        // The page shown stays, and the selector says which it is.
        QCOMPARE(shownAddresses(), lShown);
        QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 1);

        m_oService.control("fail/clear");
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(waitLoaded());
        QVERIFY(!pError->isVisible());
        QCOMPARE(lastPage().value("start").toString(), QString("100"));
        QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 2);
        QVERIFY(shownAddresses() != lShown);
    }

    void closedWhileLoadingIsLeftAlone()
    {
        const QStringList lShown = shownAddresses();
        m_oService.control("fail", {{"path", kPagePath}, {"delay", 1.5}});
        QTest::mouseClick(child<QPushButton>("nextPage"), Qt::LeftButton);
        QVERIFY(m_pDialog->isLoading());
        QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
        QVERIFY(!m_pDialog->isVisible());
        // The answer comes and is dropped: the closed dialog keeps its page.
        // The look-up's task ends once it has the answer and has queued it
        // for the dialog, which then takes its turn.
        VornTasks::waitAll();
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(shownAddresses(), lShown);
        QVERIFY(!m_pDialog->isLoading());

        // Destroyed while a page loads: the late answer reaches nothing.
        m_pDialog->show();
        QVERIFY(m_pDialog->isLoading());
        m_pDialog.reset();
        VornTasks::waitAll();
        QVERIFY(vorntest::handlePostedEvents());
    }

    void directoriesTheUserCannotSee()
    {
        m_pDialog.reset();
        m_oService.control("directory", {{"visible", QJsonArray{1, 4}}});
        VornDirectories mDirectories;
        QString sError;
        QCOMPARE(VornServices_Directories::callService(m_oController.account(), mDirectories, sError), 0);
        m_oService.control("directory", {{"reset", true}});
        m_pDialog.reset(new VornDirectory(m_oController, mDirectories));
        m_pDialog->show();
        QVERIFY(waitLoaded());
        // No team: its box starts unchecked, and the company keeps its
        // listing of the team.
        QCOMPARE(lastPage().value("source").toString(), QString("5"));
        QCOMPARE(child<QLabel>("srcSortDesc")->text(), QString("Annuaires pers. + société. Triés par Nom"));
        QCOMPARE(child<QComboBox>("groupCombo")->count(), 7);
        m_pDialog.reset();
        deleteDirectoryGroups(mDirectories);

        // No group at all: no group row, no add-group row.
        VornDirectories mEmpty;
        mEmpty.insert(4, qMakePair(QString(), QList<VornDirectoryGroup*>{}));
        m_pDialog.reset(new VornDirectory(m_oController, mEmpty));
        m_pDialog->show();
        QVERIFY(waitLoaded());
        QVERIFY(!child<QWidget>("groupContainer")->isVisible());
        QVERIFY(!child<QWidget>("addGrpContainer")->isVisible());
        QCOMPARE(lastPage().value("group").toString(), QString("-1"));
        m_pDialog.reset();
    }

    // An account with one directory: the directories it lacks are unticked
    // as the dialog opens, which leaves its own the only source ticked, so
    // its box cannot be unticked (a reader hears it unavailable): the list
    // never turns into an empty one that looks like an empty directory.
    void loneDirectoryStaysTicked()
    {
        m_pDialog.reset();
        m_oService.control("directory", {{"visible", QJsonArray{4}}});
        VornDirectories mDirectories;
        QString sError;
        QCOMPARE(VornServices_Directories::callService(m_oController.account(), mDirectories, sError), 0);
        m_oService.control("directory", {{"reset", true}});
        const auto release = qScopeGuard([&] {
            m_pDialog.reset();
            deleteDirectoryGroups(mDirectories);
        });
        QCOMPARE(mDirectories.keys(), QList<int>{4});
        m_pDialog.reset(new VornDirectory(m_oController, mDirectories));
        m_pDialog->show();
        QVERIFY(waitLoaded());
        QCOMPARE(lastPage().value("source").toString(), QString("4"));
        auto* pCompany = child<QPushButton>("srcBtn")->menu()->findChild<QCheckBox*>("company");
        QVERIFY(pCompany && pCompany->isChecked());
        QVERIFY(!pCompany->isEnabled());
        QVERIFY(QAccessible::queryAccessibleInterface(pCompany)->state().disabled);
        const int nPages = m_oService.control("log").value("requests").toArray().size();
        clickInMenu("srcBtn", "company");
        QVERIFY(waitLoaded());
        QVERIFY(pCompany->isChecked());
        QCOMPARE(lastPage().value("source").toString(), QString("4"));
        QCOMPARE(m_oService.control("log").value("requests").toArray().size(), nPages);
        QVERIFY(m_pDialog->directoryModel()->rowCount() > 0);
    }

    void pagingFollowsTheTotal_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("pages"); // empty: no paging row
        QTest::newRow("50") << 50 << QString();
        QTest::newRow("51") << 51 << "/ 2";
        QTest::newRow("100") << 100 << "/ 2";
        QTest::newRow("101") << 101 << "/ 3";
    }

    void pagingFollowsTheTotal()
    {
        QFETCH(int, total);
        QFETCH(QString, pages);
        m_oService.control("forge", {{"path", "/v1" + QString("/printer/directorycontacts")},
                                     {"times", 1},
                                     {"answer", QJsonObject{{"status", 0}, {"total", total}, {"data", QJsonArray{}}}}});
        QTest::keyClick(child<QLineEdit>("filter"), Qt::Key_Return);
        QVERIFY(waitLoaded());
        QCOMPARE(child<QWidget>("pagingContainer")->isVisible(), !pages.isEmpty());
        if (!pages.isEmpty()) {
            QCOMPARE(child<QLabel>("pageCount")->text(), pages);
            QCOMPARE(child<QComboBox>("currentPage")->currentIndex(), 0);
            QVERIFY(!child<QPushButton>("previousPage")->isVisible());
            QVERIFY(child<QPushButton>("nextPage")->isVisible());
        }
        // An empty page: select-all ends checked (no contact, none missing).
        auto* pAll = child<QCheckBox>("selectAll");
        QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        QVERIFY(pAll->isChecked());
        QVERIFY(!child<QPushButton>("addBtn")->isEnabled());
    }

    void overlayFollowsTheMouse()
    {
        auto* pList = child<VornDirectoryListView>("contactList");
        const auto move = [pList](const QPoint& a_oPos) {
            QMouseEvent oMove(QEvent::MouseMove, a_oPos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pList->viewport(), &oMove);
        };
        const QRect oFirst = pList->visualRect(m_pDialog->directoryModel()->index(0, 0));
        const QRect oSecond = pList->visualRect(m_pDialog->directoryModel()->index(1, 0));
        move(oFirst.center());
        QTRY_COMPARE(pList->viewport()->findChildren<QPushButton*>("toggleContact").size(), 1);
        move(oSecond.center());
        QTRY_COMPARE(pList->viewport()->findChildren<QPushButton*>("toggleContact").size(), 1);
        QPushButton* pToggle = pList->viewport()->findChild<QPushButton*>("toggleContact");
        QVERIFY(qAbs(pToggle->mapTo(pList->viewport(), QPoint(0, 0)).y() - oSecond.top()) <= 1);
        // Over the check boxes: no overlay.
        move(QPoint(2, oSecond.center().y()));
        QTRY_COMPARE(pList->viewport()->findChildren<QPushButton*>("toggleContact").size(), 0);
    }

    // A row's information spot from the keys: Tab from the list reaches the
    // current row's spot, Space shows what the mouse's hover shows and hides
    // it again; the arrows move the spot with the current row, and Space on
    // the list ticks the current contact.
    void informationFromTheKeys()
    {
        QVERIFY(m_pDialog->directoryModel()->rowCount() >= 2);
        VornDirectoryListView* pList = tabToList();
        QVERIFY(pList);
        QVERIFY(pList->currentIndex().isValid());
        const int nRow = pList->currentIndex().row();
        const VornDirectoryEntry* pEntry = m_pDialog->directoryModel()->getEntry(pList->currentIndex());
        QVERIFY(!pEntry->selected);
        QTest::keyClick(pList, Qt::Key_Space);
        QVERIFY(pEntry->selected);

        QTest::keyClick(pList, Qt::Key_Tab);
        QWidget* pInfo = QApplication::focusWidget();
        QVERIFY(pInfo);
        QCOMPARE(pInfo->objectName(), QString("contactInfo"));
        QVERIFY(pList->viewport()->isAncestorOf(pInfo));
        QCOMPARE(pList->indexAt(pInfo->mapTo(pList->viewport(), QPoint(0, 0))).row(), nRow);
        QTest::keyClick(pInfo, Qt::Key_Space);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), pInfo->toolTip());
        QTest::keyClick(pInfo, Qt::Key_Return);
        QTRY_VERIFY(!QToolTip::isVisible());

        // Back to the list, the next row: its own spot follows.
        QTest::keyClick(pInfo, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pList));
        QTest::keyClick(pList, Qt::Key_Down);
        QCOMPARE(pList->currentIndex().row(), nRow + 1);
        QTest::keyClick(pList, Qt::Key_Tab);
        pInfo = QApplication::focusWidget();
        QCOMPARE(pInfo->objectName(), QString("contactInfo"));
        QCOMPARE(pList->indexAt(pInfo->mapTo(pList->viewport(), QPoint(0, 0))).row(), nRow + 1);
        QTest::keyClick(pInfo, Qt::Key_Space);
        QTRY_VERIFY(QToolTip::isVisible());
        // Leaving the spot takes its tooltip away.
        QTest::keyClick(pInfo, Qt::Key_Tab);
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(QApplication::focusWidget() != pInfo);

        // Escape on the spot closes its tooltip, then the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), pInfo);
        QTest::keyClick(pInfo, Qt::Key_Return);
        QTRY_VERIFY(QToolTip::isVisible());
        QTest::keyClick(pInfo, Qt::Key_Escape);
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(m_pDialog->isVisible());
        // The contact ticked above would go with the dialog: told to go.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::keyClick(pInfo, Qt::Key_Escape);
        QTRY_VERIFY(!m_pDialog->isVisible());
        QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    }

    // The spot as a reader meets it from the keys: a button named after the
    // contact, the details its tooltip shows as its description, which its
    // press shows and hides as Space and Return do; and a place in the
    // window's tree, under the contact of its row, each object up to the
    // window listed by the one that holds it, so that "where am I" and a
    // review find it.
    void informationHeardByAReader()
    {
        VornDirectoryListView* pList = tabToList();
        QVERIFY(pList);
        QTest::keyClick(pList, Qt::Key_Down);
        const int nRow = pList->currentIndex().row();
        const VornDirectoryEntry* pEntry = m_pDialog->directoryModel()->getEntry(pList->currentIndex());
        const QString sNames = (pEntry->firstname + ' ' + pEntry->lastname).trimmed();
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pList, Qt::Key_Tab);
        QWidget* pInfo = QApplication::focusWidget();
        QVERIFY(pInfo && pInfo->objectName() == "contactInfo");
        const QList<vorntest::AccessibleEvent> lFocus = oEvents.of(pInfo, QAccessible::Focus);
        QCOMPARE(lFocus.size(), 1);
        QCOMPARE(lFocus.first().role, QAccessible::Button);
        QCOMPARE(lFocus.first().name,
                 QString::fromUtf8("Informations : ") + (sNames.isEmpty() ? pEntry->identifier : sNames));
        auto* pDelegate = qobject_cast<VornDirectoryDelegate*>(pList->itemDelegate());
        QVERIFY(pDelegate);
        QCOMPARE(lFocus.first().description, pDelegate->toolTipText(*pEntry));

        // Its place: under its row's contact, which the list holds.
        QAccessibleInterface* pMark = QAccessible::queryAccessibleInterface(pInfo);
        QAccessibleInterface* pRow = pMark->parent();
        QVERIFY(pRow);
        QCOMPARE(pRow->role(), QAccessible::CheckBox);
        QCOMPARE(pRow->parent(), QAccessible::queryAccessibleInterface(pList));
        QCOMPARE(pRow->parent()->indexOfChild(pRow), nRow);
        QAccessibleInterface* pWindow = QAccessible::queryAccessibleInterface(m_pDialog.get());
        QStringList lMisplaced;
        QAccessibleInterface* pChild = pMark;
        for (QAccessibleInterface* pUp = pMark->parent(); pUp && pChild != pWindow; pChild = pUp, pUp = pUp->parent()) {
            const int nIndex = pUp->indexOfChild(pChild);
            if (nIndex < 0 || pUp->child(nIndex) != pChild)
                lMisplaced << vorntest::describe(pChild) + " in " + vorntest::describe(pUp);
        }
        QCOMPARE(lMisplaced, QStringList());
        QCOMPARE(pChild, pWindow);
        QVERIFY(vorntest::reachable(m_pDialog.get(), pInfo));

        // The reader's press shows the details and hides them, as Space
        // and Return do.
        QAccessibleActionInterface* pActions = pMark->actionInterface();
        QVERIFY(pActions);
        QVERIFY(pActions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        pActions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), pInfo->toolTip());
        QTest::keyClick(pInfo, Qt::Key_Return);
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::keyClick(pInfo, Qt::Key_Space);
        QTRY_VERIFY(QToolTip::isVisible());
        pActions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!QToolTip::isVisible());

        oEvents.readAll(m_pDialog.get());
        QTest::keyClick(pInfo, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(pList, Qt::Key_Down);
        QTest::keyClick(pList, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("contactInfo"));
        oEvents.readAll(m_pDialog.get());
        const QStringList lStale = oEvents.staleReads();
        QVERIFY2(lStale.isEmpty(), qPrintable(lStale.join('\n')));
    }

    // The row that Space ticks stands out from the rows beside it as the
    // focus does elsewhere (3:1 at least), ticked or not, on a plain row or
    // a shaded one; the mark moves with the arrows and leaves no trace.
    void currentRowStandsOut_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("the first row") << 0 << false;
        QTest::newRow("a shaded row, ticked") << 1 << true;
        QTest::newRow("a plain row between shaded ones") << 2 << false;
    }

    void currentRowStandsOut()
    {
        QFETCH(int, downs);
        QFETCH(bool, ticked);
        QVERIFY(m_pDialog->directoryModel()->rowCount() >= 6);
        VornDirectoryListView* pList = tabToList();
        QVERIFY(pList);
        QCOMPARE(pList->currentIndex().row(), 0);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(pList, Qt::Key_Down);
        if (ticked)
            QTest::keyClick(pList, Qt::Key_Space);
        const int nRow = pList->currentIndex().row();
        QCOMPARE(nRow, downs);
        QCOMPARE(m_pDialog->directoryModel()->getEntry(pList->currentIndex())->selected, ticked);
        const auto rect = [this, pList](int a_nRow) {
            return pList->visualRect(m_pDialog->directoryModel()->index(a_nRow, 0));
        };
        QImage oImage = pList->viewport()->grab().toImage();
        QVERIFY(pList->viewport()->rect().contains(rect(nRow + 1)));
        for (int nNeighbour : {nRow - 1, nRow + 1}) {
            if (nNeighbour < 0)
                continue;
            const double fContrast = rimContrast(oImage, rect(nRow), rect(nNeighbour));
            QVERIFY2(fContrast >= 3.0, qPrintable(QString("against row %1: %2:1").arg(nNeighbour).arg(fContrast)));
        }

        // Down: the next row carries the mark, this one looks like any other
        // row of its shade again.
        QTest::keyClick(pList, Qt::Key_Down);
        QCOMPARE(pList->currentIndex().row(), nRow + 1);
        oImage = pList->viewport()->grab().toImage();
        QVERIFY(rimContrast(oImage, rect(nRow + 1), rect(nRow)) >= 3.0);
        QVERIFY(rimContrast(oImage, rect(nRow + 1), rect(nRow + 2)) >= 3.0);
        QVERIFY(pList->viewport()->rect().contains(rect(nRow + 3)));
        const double fLeft = rimContrast(oImage, rect(nRow), rect(nRow + 2));
        QVERIFY2(fLeft < 1.5, qPrintable(QString::number(fLeft)));
    }

    void toolTipShowsNamesAsText()
    {
        m_oService.control(
            "forge", {{"path", "/v1" + QString("/printer/directorycontacts")},
                      {"times", 1},
                      {"answer", QJsonObject{{"status", 0},
                                             {"total", 1},
                                             {"data", QJsonArray{QJsonObject{{"EnlistmentUserID", "7"},
                                                                             {"Identifier", "b@x.fr"},
                                                                             {"FirstName", "<b>Eve</b>"},
                                                                             {"Groups", "302,999"},
                                                                             {"Sources", "-1"}}}}}}});
        QTest::keyClick(child<QLineEdit>("filter"), Qt::Key_Return);
        QVERIFY(waitLoaded());
        QCOMPARE(shownAddresses(), QStringList{"b@x.fr"});
        QVERIFY(!child<QWidget>("pagingContainer")->isVisible());
        auto* pList = child<VornDirectoryListView>("contactList");
        const QRect oRow = pList->visualRect(m_pDialog->directoryModel()->index(0, 0));
        QMouseEvent oMove(QEvent::MouseMove, oRow.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pList->viewport(), &oMove);
        QLabel* pInfo = nullptr;
        QTRY_VERIFY((pInfo = pList->viewport()->findChild<QLabel*>("contactInfo")) != nullptr);
        const QString sTip = pInfo->toolTip();
        QVERIFY2(sTip.contains("&lt;b&gt;Eve&lt;/b&gt; &lt;b@x.fr&gt;"), qPrintable(sTip));
        QVERIFY(!sTip.contains("<b>"));
        QVERIFY2(sTip.contains(QString::fromUtf8("● Direction (Annuaire société)")), qPrintable(sTip));
        QVERIFY(sTip.contains("contact privé"));

        // Leaving the list closes the overlay.
        QEvent oLeave(QEvent::Leave);
        QApplication::sendEvent(pList, &oLeave);
        QTRY_VERIFY(!pList->viewport()->findChild<QLabel*>("contactInfo"));
    }
};

QTEST_MAIN(TestDirectoryDialog)
#include "tst_directorydialog.moc"
