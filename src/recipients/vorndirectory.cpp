// The directory browser. A page is fetched on the global thread pool:
//
//   updateData (controls off) -> task: directory-contacts request
//     -> under the load's mutex: dialog still attached? post pageLoaded
//   pageLoaded -> updateDataService -> setData (page shown, controls on, the
//                                              focus back on the one that had it)
//              -> errorGettingData -> showError (error shown, controls on)
//
// The task never touches the dialog: it fills its own load record, which the
// dialog detaches when it closes or dies, so a page that arrives late is
// dropped with its entries.
#include "vorndirectory.h"

#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "recipients/vorndirectorydelegate.h"
#include "recipients/vorndirectorymodel.h"
#include "recipients/vornenlistmentcontact.h"
#include "signin/vornprinterlogin.h"
#include "webservice/vornservices_directorycalls.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksclosingquestion.h"
#include "widgets/ksmenukeys.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/ksutilities.h"

#include "ui_vorndirectory.h"
#include "ui_vorndirectorysortmenu.h"
#include "ui_vorndirectorysrcmenu.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QWidgetAction>
#include <QtConcurrent>

namespace kestrane {

namespace {

const int kPageSize = VornServices_DirectoryContacts::PAGE_SIZE;

// A menu under a_pButton whose one item is a panel of Panel's kind, made in
// it; the panel.
template <class Panel>
Panel* addPanelMenu(QPushButton* a_pButton)
{
    auto* pMenu = new QMenu(a_pButton);
    auto* pItem = new QWidgetAction(pMenu);
    auto* pPanel = new Panel(pMenu);
    pItem->setDefaultWidget(pPanel);
    pMenu->addAction(pItem);
    pMenu->setStyleSheet(QStringLiteral("background: white; border: 1px solid lightgray;"));
    a_pButton->setMenu(pMenu);
    return pPanel;
}

} // namespace

struct VornDirectoryPageLoad
{
    ~VornDirectoryPageLoad() { qDeleteAll(entries); }

    QMutex mutex;
    VornDirectory* dialog = nullptr; // null once the dialog closed
    QList<VornDirectoryEntry*> entries;
    int total = 0;
    QString error;
    int result = 1;
};

// --- source menu ----------------------------------------------------------------------

VornDirectorySrcMenu::VornDirectorySrcMenu(QWidget* a_pParent) : QWidget(a_pParent), m_pUi(new Ui_contactSrcMenu)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    m_pUi->company->setChecked(true);
    m_pUi->team->setChecked(true);
    m_pUi->personal->setChecked(true);
    // Once the box has told its new state, the list reloads, its controls
    // waiting meanwhile (the focus leaves the box): on the click, which Qt
    // sends after it has told it, and on a change that came otherwise (a
    // reader's own action on the box), right after it, which Qt tells only
    // once its change is signalled.
    for (QCheckBox* pBox : {m_pUi->team, m_pUi->personal, m_pUi->company}) {
        connect(pBox, &QCheckBox::clicked, this, &VornDirectorySrcMenu::updateStates);
        connect(pBox, &QCheckBox::toggled, this, &VornDirectorySrcMenu::followBoxes, Qt::QueuedConnection);
    }
    m_nApplied = getSrc();
}

void VornDirectorySrcMenu::followBoxes()
{
    if (getSrc() != m_nApplied)
        updateStates();
}

VornDirectorySrcMenu::~VornDirectorySrcMenu() = default;

int VornDirectorySrcMenu::getSrc() const
{
    return (m_pUi->company->isChecked() ? DirectoryCompany : 0) | (m_pUi->team->isChecked() ? DirectoryTeam : 0)
           | (m_pUi->personal->isChecked() ? DirectoryPersonal : 0);
}

void VornDirectorySrcMenu::disableSrc(int a_nSource)
{
    QCheckBox* pBox = a_nSource == DirectoryPersonal ? m_pUi->personal
                      : a_nSource == DirectoryTeam   ? m_pUi->team
                      : a_nSource == DirectoryCompany ? m_pUi->company
                                                      : nullptr;
    if (!pBox)
        return;
    pBox->setEnabled(false);
    if (!pBox->isChecked())
        return;
    pBox->setChecked(false);
    updateStates();
}

void VornDirectorySrcMenu::hideTeam()
{
    m_pUi->team->hide();
}

QList<QAbstractButton*> VornDirectorySrcMenu::choices() const
{
    return {m_pUi->team, m_pUi->personal, m_pUi->company};
}

void VornDirectorySrcMenu::updateStates()
{
    const QList<QCheckBox*> lBoxes{m_pUi->team, m_pUi->personal, m_pUi->company};
    int nChecked = 0;
    for (QCheckBox* pBox : lBoxes)
        nChecked += pBox->isChecked() ? 1 : 0;
    for (QCheckBox* pBox : lBoxes)
        pBox->setEnabled(nChecked != 1 || !pBox->isChecked());
    m_nApplied = getSrc();
    Q_EMIT updateData();
}

// --- sort menu --------------------------------------------------------------------------

VornDirectorySortMenu::VornDirectorySortMenu(QWidget* a_pParent) : QWidget(a_pParent), m_pUi(new Ui_dirSortMenu)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    m_oDownOn = QIcon(QStringLiteral(":/images/Resources/arrow_sort_down.png"));
    m_oDownOff = QIcon(QStringLiteral(":/images/Resources/arrow_sort_down_off.png"));
    m_oUpOn = QIcon(QStringLiteral(":/images/Resources/arrow_sort_up.png"));
    m_oUpOff = QIcon(QStringLiteral(":/images/Resources/arrow_sort_up_off.png"));
    m_pUi->lastnameAsc->setChecked(true);
    showChecked();
    // An arrow alone says nothing: each is named after its row and the order
    // it gives.
    const QList<QPair<QLabel*, QPair<QPushButton*, QPushButton*>>> lRows{
        {m_pUi->label, {m_pUi->lastnameAsc, m_pUi->lastnameDesc}},
        {m_pUi->label_2, {m_pUi->firstnameAsc, m_pUi->firstnameDesc}},
        {m_pUi->label_3, {m_pUi->mailAsc, m_pUi->mailDesc}}};
    for (const auto& oRow : lRows) {
        oRow.second.first->setAccessibleName(tr("%1, ordre croissant").arg(oRow.first->text()));
        oRow.second.second->setAccessibleName(tr("%1, ordre décroissant").arg(oRow.first->text()));
    }
    // As for the sources: on the click, and right after a change that came
    // otherwise (a reader's own action on an arrow).
    for (QAbstractButton* pButton : choices()) {
        connect(pButton, &QPushButton::clicked, this, [this, pButton] {
            // The buttons exclude each other: a click on the checked one
            // leaves it checked.
            pButton->setChecked(true);
            apply(pButton);
        });
        connect(
            pButton, &QPushButton::toggled, this,
            [this, pButton](bool a_bChecked) {
                if (a_bChecked && pButton->isChecked() && pButton != m_pApplied)
                    apply(pButton);
            },
            Qt::QueuedConnection);
    }
    m_pApplied = m_pUi->lastnameAsc;
}

QList<QAbstractButton*> VornDirectorySortMenu::choices() const
{
    return {m_pUi->lastnameAsc, m_pUi->lastnameDesc, m_pUi->firstnameAsc,
            m_pUi->firstnameDesc, m_pUi->mailAsc, m_pUi->mailDesc};
}

void VornDirectorySortMenu::apply(QAbstractButton* a_pChosen)
{
    m_pApplied = a_pChosen;
    showChecked();
    Q_EMIT updateData();
}

void VornDirectorySortMenu::showChecked()
{
    for (QPushButton* pButton : {m_pUi->lastnameAsc, m_pUi->firstnameAsc, m_pUi->mailAsc})
        pButton->setIcon(pButton->isChecked() ? m_oDownOn : m_oDownOff);
    for (QPushButton* pButton : {m_pUi->lastnameDesc, m_pUi->firstnameDesc, m_pUi->mailDesc})
        pButton->setIcon(pButton->isChecked() ? m_oUpOn : m_oUpOff);
}

VornDirectorySortMenu::~VornDirectorySortMenu() = default;

int VornDirectorySortMenu::getSortType(bool& a_bAscending) const
{
    if (m_pUi->firstnameAsc->isChecked() || m_pUi->firstnameDesc->isChecked()) {
        a_bAscending = m_pUi->firstnameAsc->isChecked();
        return 0;
    }
    if (m_pUi->lastnameAsc->isChecked() || m_pUi->lastnameDesc->isChecked()) {
        a_bAscending = m_pUi->lastnameAsc->isChecked();
        return 1;
    }
    a_bAscending = m_pUi->mailAsc->isChecked();
    return 2;
}

QString VornDirectorySortMenu::getSort(bool& a_bAscending) const
{
    if (m_pUi->firstnameAsc->isChecked() || m_pUi->firstnameDesc->isChecked()) {
        a_bAscending = m_pUi->firstnameAsc->isChecked();
        return QStringLiteral("firstname");
    }
    if (m_pUi->lastnameAsc->isChecked() || m_pUi->lastnameDesc->isChecked()) {
        a_bAscending = m_pUi->lastnameAsc->isChecked();
        return QStringLiteral("lastname");
    }
    if (m_pUi->mailAsc->isChecked() || m_pUi->mailDesc->isChecked()) {
        a_bAscending = m_pUi->mailAsc->isChecked();
        return QStringLiteral("identifier");
    }
    return QString();
}

void VornDirectorySortMenu::allOff()
{
    // The buttons exclude each other, which keeps the checked one checked:
    // each is let go of the others for its uncheck.
    for (QAbstractButton* pButton : choices()) {
        pButton->setAutoExclusive(false);
        pButton->setChecked(false);
        pButton->setAutoExclusive(true);
    }
    showChecked();
}

// --- dialog ------------------------------------------------------------------------------

VornDirectory::VornDirectory(VornController& a_oController, const VornDirectories& a_mDirectories,
                             QWidget* a_pParent)
    : QDialog(a_pParent), m_pUi(new Ui_dirDialog), controller(&a_oController), directories(a_mDirectories)
{
    qRegisterMetaType<QList<VornDirectoryEntry*>>("QList<kestrane::VornDirectoryEntry*>");
    qRegisterMetaType<QList<VornEnlistmentContact*>>("QList<kestrane::VornEnlistmentContact*>");
    m_pUi->setupUi(this);
    KSUtilities::adjustWidget(this);

    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    setUpContactsAndGroups();
    setUpSourceAndSortMenus();
    connectControls();
    nameControls();
    addAdditionLine();
    showStartState();
    if (a_pParent)
        placeBeside(a_pParent->window());
}

void VornDirectory::setUpContactsAndGroups()
{
    model = new VornDirectoryModel(this);
    m_pUi->contactList->setModel(model);
    m_pUi->contactList->setItemDelegate(new VornDirectoryDelegate(*model, directories, m_pUi->contactList));

    auto* pGroups = new VornDirectoryGroupsModel(directories, this);
    m_pUi->groupCombo->setModel(pGroups);
    if (pGroups->rowCount() == 0) {
        m_pUi->groupContainer->hide();
        m_pUi->addGrpContainer->hide();
    }
    m_pUi->groupCombo->setStyleSheet(QString());
}

void VornDirectory::setUpSourceAndSortMenus()
{
    srcMenu = addPanelMenu<VornDirectorySrcMenu>(m_pUi->srcBtn);
    KSMenuKeys::panel(m_pUi->srcBtn->menu(), srcMenu->choices(), [this] { return srcMenu->choices().value(0); });
    for (int nKey : {int(DirectoryPersonal), int(DirectoryTeam), int(DirectoryCompany)}) {
        if (!directories.contains(nKey))
            srcMenu->disableSrc(nKey);
    }

    sortMenu = addPanelMenu<VornDirectorySortMenu>(m_pUi->sortBtn);
    // The order in force first, as a group of radio buttons opens.
    KSMenuKeys::panel(m_pUi->sortBtn->menu(), sortMenu->choices(), [this] {
        for (QAbstractButton* pChoice : sortMenu->choices())
            if (pChoice->isChecked())
                return pChoice;
        return static_cast<QAbstractButton*>(nullptr);
    });
}

void VornDirectory::connectControls()
{
    connect(model, &VornDirectoryModel::selectionChanged, this, &VornDirectory::selectionChanged);
    connect(srcMenu, &VornDirectorySrcMenu::updateData, this, &VornDirectory::sourceOrSortChanged);
    connect(sortMenu, &VornDirectorySortMenu::updateData, this, &VornDirectory::sourceOrSortChanged);
    connect(this, &VornDirectory::updateDataService, this, &VornDirectory::setData);
    connect(this, &VornDirectory::errorGettingData, this, &VornDirectory::showError);
    connect(m_pUi->currentPage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VornDirectory::pageChanged);
    connect(m_pUi->filter, &QLineEdit::returnPressed, this, &VornDirectory::applySearch);
    connect(m_pUi->addFilter, &QPushButton::clicked, this, &VornDirectory::applySearch);
    connect(m_pUi->previousPage, &QPushButton::clicked, this, &VornDirectory::previousPage);
    connect(m_pUi->nextPage, &QPushButton::clicked, this, &VornDirectory::nextPage);
    connect(m_pUi->groupCombo, &QComboBox::currentTextChanged, this, &VornDirectory::groupChanged);
    connect(m_pUi->selectAll, &QCheckBox::toggled, this, &VornDirectory::updateSelectAll);
    connect(m_pUi->addBtn, &QPushButton::clicked, this, &VornDirectory::addSelectedContacts);
    connect(m_pUi->addGrp, &QPushButton::clicked, this, &VornDirectory::addSelectedGroup);
}

void VornDirectory::nameControls()
{
    m_pUi->nextPage->setIcon(QIcon(QStringLiteral(":/images/Resources/suivant.png")));
    m_pUi->nextPage->setIcons(QIcon(QStringLiteral(":/images/Resources/suivant.png")),
                              QIcon(QStringLiteral(":/images/Resources/suivant blanc.png")));
    m_pUi->previousPage->setIcon(QIcon(QStringLiteral(":/images/Resources/precedent.png")));
    m_pUi->previousPage->setIcons(QIcon(QStringLiteral(":/images/Resources/precedent.png")),
                                  QIcon(QStringLiteral(":/images/Resources/precedent blanc.png")));
    // Icons: a screen reader says what each does, not the texts around them.
    m_pUi->addFilter->setAccessibleName(tr("Rechercher"));
    m_pUi->srcBtn->setAccessibleName(tr("Filtrer par annuaire"));
    m_pUi->sortBtn->setAccessibleName(tr("Trier"));
    // The panel of each menu is its one item: named after the menu, for a
    // pointer that passes over it.
    for (QPushButton* pButton : {m_pUi->srcBtn, m_pUi->sortBtn})
        pButton->menu()->actions().constFirst()->setText(pButton->accessibleName());
    m_pUi->previousPage->setAccessibleName(tr("Page précédente"));
    m_pUi->nextPage->setAccessibleName(tr("Page suivante"));
}

void VornDirectory::addAdditionLine()
{
    // The line that reports each addition, under the add button.
    m_pAdded = new QLabel(m_pUi->widget);
    m_pAdded->setObjectName(QStringLiteral("addedInfo"));
    m_pAdded->setWordWrap(true);
    m_pAdded->setStyleSheet(QStringLiteral("color: rgb(0, 70, 110); font-size: 12px; background: transparent;"));
    m_pAdded->hide();
    m_pUi->widget->layout()->addWidget(m_pAdded);
}

void VornDirectory::showStartState()
{
    m_pUi->addGrp->setEnabled(false);
    m_pUi->groupDesc->hide();
    m_pUi->pagingContainer->hide();
    m_pUi->pageError->hide();

    using Config = VornPrinterConfiguration;
    if (controller->account().oConfiguration.valueB(Config::KEY_INFO_DEFAULT_TEAM, true, Config::Service))
        srcMenu->hideTeam();

    updateSrcSortText();
}

void VornDirectory::placeBeside(QWidget* a_pWindow)
{
    // Beside the window when the screen has room, else against the screen's
    // right edge: placed with the size the dialog will have once shown (its
    // rows and texts make it wider than its form), so that none of it is
    // off the screen.
    setWindowIcon(a_pWindow->windowIcon());
    adjustSize();
    const QRect oWindow = a_pWindow->frameGeometry();
    QScreen* pScreen = QGuiApplication::screenAt(oWindow.topLeft());
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    const QRect oAvailable = pScreen->availableGeometry();
    int x = oWindow.right() + 2;
    if (x + width() + 8 > oAvailable.right())
        x = oAvailable.right() - width() - 8;
    int y = oWindow.top();
    if (y + height() > oAvailable.bottom())
        y = oAvailable.bottom() - height();
    move(qMax(oAvailable.left(), x), qMax(oAvailable.top(), y));
}

VornDirectory::~VornDirectory()
{
    detachLoad();
}

void VornDirectory::detachLoad()
{
    if (!m_pLoad)
        return;
    QMutexLocker oLock(&m_pLoad->mutex);
    m_pLoad->dialog = nullptr;
    oLock.unlock();
    m_pLoad.reset();
    loading = false;
}

void VornDirectory::done(int a_nResult)
{
    // Whatever closes the dialog (close button, Escape), a page still on its
    // way is dropped rather than written into a closed dialog.
    detachLoad();
    QDialog::done(a_nResult);
}

void VornDirectory::reject()
{
    // Escape and the window's close button: contacts ticked on any page and
    // not added yet would be dropped with the dialog.
    const int nTicked = model->countSelected();
    if (nTicked > 0 && isVisible()) {
        KSClosingQuestion oQuestion(tr("Vous avez coché %1 contact(s) sans les ajouter à vos destinataires. Fermer "
                                       "l'annuaire sans les ajouter ?")
                                        .arg(nTicked),
                                    tr("Fermer sans ajouter"), tr("Annuler"), this);
        // Yes drops the ticks: not on an Escape or a Return struck once more.
        oQuestion.setSafeAnswerNo();
        if (oQuestion.exec() != QDialog::Accepted)
            return;
    }
    QDialog::reject();
}

void VornDirectory::closeEvent(QCloseEvent* a_pEvent)
{
    QDialog::closeEvent(a_pEvent);
    // A close that the user took back leaves the page on its way.
    if (a_pEvent->isAccepted())
        detachLoad();
}

void VornDirectory::showEvent(QShowEvent* a_pEvent)
{
    QDialog::showEvent(a_pEvent);
    // Typing starts a search at once.
    if (!a_pEvent->spontaneous())
        m_pUi->filter->setFocus(Qt::OtherFocusReason);
    if (!a_pEvent->spontaneous() && !loading)
        updateData();
}

void VornDirectory::setControlsEnabled(bool a_bEnabled)
{
    const QList<QWidget*> lControls{m_pUi->sortBtn,     m_pUi->srcBtn,      m_pUi->contactList,  m_pUi->addBtn,
                                    m_pUi->groupCombo,  m_pUi->addFilter,   m_pUi->addGrp,       m_pUi->selectAll,
                                    m_pUi->currentPage, m_pUi->previousPage, m_pUi->nextPage};
    // The filter stays open while a page loads, so that what the user types
    // is kept (Return then asks for the newest search). The control acted on
    // (the arrows on the group list, or ">") hands the focus straight to the
    // window's holder meanwhile, not on through the others as each is
    // disabled, and takes it back once the page is in, so that the next key
    // goes on from there; unless the user has gone elsewhere meanwhile (Tab
    // reaches the filter).
    KSBusyFocus::setEnabled(lControls, a_bEnabled);
    if (!a_bEnabled)
        return;
    if (KSBusyFocus::holding(this)) {
        // A page arrow that the new page hides leaves the focus on the page
        // list between the arrows.
        QWidget* pHeld = KSBusyFocus::heldFor(this);
        const bool bArrow = pHeld == m_pUi->nextPage || pHeld == m_pUi->previousPage;
        KSBusyFocus::release(this, bArrow ? static_cast<QWidget*>(m_pUi->currentPage) : m_pUi->filter);
        return;
    }
    if (isActiveWindow()) {
        QWidget* pFocus = focusWidget();
        if (!pFocus || !pFocus->isEnabled() || !pFocus->isVisible())
            m_pUi->filter->setFocus(Qt::OtherFocusReason);
    }
}

void VornDirectory::updateData()
{
    setControlsEnabled(false);
    bool bAscending = true;
    model->sortType = sortMenu->getSortType(bAscending);

    int nGroup = -1;
    const int nRow = m_pUi->groupCombo->currentIndex();
    if (nRow >= 0) {
        auto* pGroup = m_pUi->groupCombo->itemData(nRow, Qt::UserRole).value<VornDirectoryGroup*>();
        if (pGroup)
            nGroup = pGroup->value;
    }
    const int nMask = srcMenu->getSrc();
    const QString sSort = sortMenu->getSort(bAscending);
    const QList<QVariant> lQuery{search, nMask, nGroup, sSort, bAscending, start};

    loading = true;
    auto pLoad = std::make_shared<VornDirectoryPageLoad>();
    pLoad->dialog = this;
    pLoad->total = total;
    m_pLoad = pLoad;
    VornController* pController = controller;
    // Quitting cancels the request and waits for the task, which uses the
    // controller.
    VornTasks::run([pLoad, pController, lQuery] {
        QList<VornDirectoryEntry*> lEntries;
        int nTotal = 0;
        QString sError;
        {
            QMutexLocker oLock(&pLoad->mutex);
            nTotal = pLoad->total;
        }
        const int nResult = VornServices_DirectoryContacts::callService(pController->account(), lQuery, lEntries, nTotal, sError);
        QMutexLocker oLock(&pLoad->mutex);
        pLoad->entries = lEntries;
        pLoad->total = nTotal;
        pLoad->error = sError;
        pLoad->result = nResult;
        if (pLoad->dialog) {
            VornDirectory* pDialog = pLoad->dialog;
            QMetaObject::invokeMethod(
                pDialog, [pDialog, pLoad] { pDialog->pageLoaded(pLoad); }, Qt::QueuedConnection);
        }
    });
}

void VornDirectory::pageLoaded(const std::shared_ptr<VornDirectoryPageLoad>& a_pLoad)
{
    if (a_pLoad != m_pLoad)
        return; // a load the dialog gave up
    m_pLoad.reset();
    loading = false;
    if (a_pLoad->result != 0) {
        Q_EMIT errorGettingData(a_pLoad->error);
        return;
    }
    pageEntries = a_pLoad->entries;
    a_pLoad->entries.clear(); // they go to the model
    total = a_pLoad->total;
    Q_EMIT updateDataService();
}

void VornDirectory::rebuildPageSelector(int a_nPages)
{
    const QSignalBlocker oBlock(m_pUi->currentPage);
    m_pUi->currentPage->clear();
    // The box shows the page's number, its total beside it: a reader hears
    // both, after the caption "Page".
    for (int i = 1; i <= a_nPages; ++i) {
        m_pUi->currentPage->addItem(QString::number(i));
        m_pUi->currentPage->setItemData(i - 1, tr("%1 sur %2").arg(i).arg(a_nPages), Qt::AccessibleTextRole);
    }
    m_pUi->currentPage->setCurrentIndex(0);
}

void VornDirectory::setData()
{
    model->updateData(pageEntries);
    fitRows();
    m_pUi->pageError->hide();
    if (total >= kPageSize + 1) {
        const int nPages = (total + kPageSize - 1) / kPageSize;
        if (m_pUi->currentPage->count() != nPages) {
            start = 0;
            rebuildPageSelector(nPages);
        }
        m_pUi->previousPage->setVisible(start > 0);
        m_pUi->nextPage->setVisible(start + kPageSize < total);
        m_pUi->pageCount->setText(QStringLiteral("/ %1").arg(nPages));
        m_pUi->pagingContainer->show();
    } else {
        m_pUi->pagingContainer->hide();
    }
    m_nShownStart = start;

    setControlsEnabled(true);
    // The contacts ticked on other pages are still to add; the box for all
    // tells of this page.
    m_pUi->addBtn->setEnabled(model->countSelected() > 0);
    showPageTicked(model->rowCount() > 0 && model->pageSelected());
    m_pUi->addGrp->setEnabled(m_pUi->groupCombo->currentIndex() > 0);
    updateGroupComboFont();
    tellShown();
}

void VornDirectory::tellShown()
{
    const Told eTell = m_eTell;
    m_eTell = Told::Nothing;
    const int nPages = m_pUi->pagingContainer->isHidden() ? 1 : m_pUi->currentPage->count();
    const int nPage = start / kPageSize + 1;
    QString sText;
    if (eTell == Told::List) {
        if (total <= 0)
            sText = tr("Aucun contact trouvé.");
        else if (nPages > 1)
            sText = tr("%1 contacts trouvés : page %2 sur %3.").arg(total).arg(nPage).arg(nPages);
        else
            sText = tr("%1 contact(s) trouvé(s).").arg(total);
    } else if (eTell == Told::Page && focusWidget() != m_pUi->currentPage) {
        // Back on the page box, the focus says it.
        sText = tr("Page %1 sur %2.").arg(nPage).arg(nPages);
    }
    if (!sText.isEmpty())
        KSAnnouncer::announce(this, sText);
}

void VornDirectory::fitRows()
{
    // Wide enough for the page's names and addresses, whatever the language
    // of the controls around them; past what the screen holds a line ends
    // with an ellipsis. The dialog only grows, so that paging does not make
    // it jump.
    auto* pDelegate = qobject_cast<VornDirectoryDelegate*>(m_pUi->contactList->itemDelegate());
    if (!pDelegate)
        return;
    int nNeeded = 0;
    for (int i = 0; i < model->rowCount(); ++i)
        nNeeded = qMax(nNeeded, pDelegate->rowWidth(*model->getEntry(model->index(i, 0))));
    QWidget* pViewport = m_pUi->contactList->viewport();
    // The viewport's width once laid out: the list less its frame and its
    // vertical scroll bar, which is always shown.
    const int nChrome = m_pUi->contactList->frameWidth() * 2 + m_pUi->contactList->verticalScrollBar()->sizeHint().width();
    const int nViewport = qMax(pViewport->width(), m_pUi->contactList->width() - nChrome);
    const int nExtra = nNeeded - nViewport;
    if (nExtra <= 0)
        return;
    int nWidth = width() + nExtra;
    QScreen* pScreen = screen();
    if (pScreen)
        nWidth = qMin(nWidth, pScreen->availableGeometry().width() - 16);
    if (nWidth <= width())
        return;
    setMinimumWidth(nWidth);
    resize(nWidth, height());
    if (pScreen) {
        const QRect oAvailable = pScreen->availableGeometry();
        if (geometry().right() > oAvailable.right() - 8)
            move(qMax(oAvailable.left(), oAvailable.right() - 8 - nWidth), y());
    }
}

void VornDirectory::showError(const QString& a_sError)
{
    m_eTell = Told::Nothing;
    m_pUi->pageError->setText(a_sError);
    m_pUi->pageError->show();
    // The line shows away from the focus: a reader is told at once.
    KSAnnouncer::announce(this, a_sError, KSAnnouncer::Urgency::Assertive);
    // The page shown stays, and so do its position and the page selector.
    start = m_nShownStart;
    if (m_pUi->currentPage->count() > start / kPageSize) {
        const QSignalBlocker oBlock(m_pUi->currentPage);
        m_pUi->currentPage->setCurrentIndex(start / kPageSize);
    }
    m_pUi->previousPage->setVisible(start > 0);
    m_pUi->nextPage->setVisible(start + kPageSize < total);
    setControlsEnabled(true);
    m_pUi->addBtn->setEnabled(model->countSelected() > 0);
    m_pUi->addGrp->setEnabled(m_pUi->groupCombo->currentIndex() > 0);
    updateGroupComboFont();
}

void VornDirectory::updateGroupComboFont()
{
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(13.0f)));
    oFont.setItalic(m_pUi->groupCombo->currentIndex() == 0);
    m_pUi->groupCombo->setFont(oFont);
}

void VornDirectory::pageChanged(int a_nPage)
{
    start = a_nPage * kPageSize;
    m_eTell = Told::Page;
    // The controls wait first, so that the arrow with the focus is known
    // before the new page's position hides it.
    updateData();
    m_pUi->previousPage->setVisible(a_nPage > 0);
    m_pUi->nextPage->setVisible(a_nPage < m_pUi->currentPage->count() - 1);
}

void VornDirectory::previousPage()
{
    const int i = m_pUi->currentPage->currentIndex();
    if (i < 1)
        return;
    m_pUi->currentPage->setCurrentIndex(i - 1);
}

void VornDirectory::nextPage()
{
    const int i = m_pUi->currentPage->currentIndex();
    if (i + 1 >= m_pUi->currentPage->count())
        return;
    m_pUi->currentPage->setCurrentIndex(i + 1);
}

void VornDirectory::applySearch()
{
    start = 0;
    if (m_pUi->currentPage->count() > 0) {
        const QSignalBlocker oBlock(m_pUi->currentPage);
        m_pUi->currentPage->setCurrentIndex(0);
    }
    search = m_pUi->filter->text();
    showPageTicked(false);
    m_eTell = Told::List;
    updateData();
}

void VornDirectory::groupChanged()
{
    updateGroupComboFont();
    start = 0;
    if (m_pUi->currentPage->count() > 0) {
        const QSignalBlocker oBlock(m_pUi->currentPage);
        m_pUi->currentPage->setCurrentIndex(0);
    }
    showPageTicked(false);
    updateSrcSortText();
    m_eTell = Told::List;
    updateData();
}

void VornDirectory::sourceOrSortChanged()
{
    updateSrcSortText();
    // Another source or order is another list: it starts at its first page.
    start = 0;
    if (m_pUi->currentPage->count() > 0) {
        const QSignalBlocker oBlock(m_pUi->currentPage);
        m_pUi->currentPage->setCurrentIndex(0);
    }
    m_eTell = Told::List;
    updateData();
}

void VornDirectory::selectionChanged()
{
    m_pUi->addBtn->setEnabled(model->countSelected() > 0);
    showPageTicked(model->pageSelected());
}

void VornDirectory::showPageTicked(bool a_bAll)
{
    // Only a change is written: the box keeps the text its form gave it.
    if (m_pUi->selectAll->isChecked() == a_bAll)
        return;
    // The box follows the page here: only the user's change of it acts.
    const QSignalBlocker oFollow(m_pUi->selectAll);
    m_pUi->selectAll->setChecked(a_bAll);
    m_pUi->selectAll->setText(a_bAll ? tr("Tout déselectionner") : tr("Tout sélectionner"));
}

void VornDirectory::updateSelectAll()
{
    const bool bChecked = m_pUi->selectAll->isChecked();
    m_pUi->selectAll->setText(bChecked ? tr("Tout déselectionner") : tr("Tout sélectionner"));
    model->selectAll(bChecked);
}

void VornDirectory::addSelectedContacts()
{
    QList<VornEnlistmentContact*> lContacts;
    for (const VornDirectoryEntry* pEntry : model->getSelection()) {
        // Only an address becomes a recipient.
        if (!VornPrinterLogin::isValidEmail(pEntry->identifier))
            continue;
        auto* pContact = new VornEnlistmentContact(pEntry->identifier, pEntry->id, false);
        pContact->m_bPrivate = pEntry->isPersonalOnly();
        pContact->m_bPrivateSettable = pEntry->isPersonalOnly();
        if (pEntry->teamKnown)
            pContact->m_eTeam = VornEnlistmentContact::belonging(pEntry->sameteam);
        if (pEntry->companyKnown)
            pContact->m_eCompany = VornEnlistmentContact::belonging(pEntry->samecompany);
        lContacts.append(pContact);
    }
    Q_EMIT addContacts(lContacts);
    model->clearSelection();
}

void VornDirectory::showAdded(const QStringList& a_lAdded, int a_nAsked)
{
    QString sText;
    if (a_lAdded.isEmpty())
        sText = a_nAsked == 1 ? tr("Ce contact est déjà parmi vos destinataires.")
                              : tr("Ces contacts sont déjà parmi vos destinataires.");
    else if (a_lAdded.size() == 1)
        sText = tr("Ajouté à vos destinataires : %1").arg(KSOutsideText::isolated(a_lAdded.first()));
    else {
        QStringList lShown;
        for (const QString& sAdded : a_lAdded)
            lShown << KSOutsideText::isolated(sAdded);
        sText = tr("%1 contacts ajoutés à vos destinataires : %2")
                    .arg(a_lAdded.size())
                    .arg(lShown.join(QStringLiteral(", ")));
    }
    m_pAdded->setText(sText);
    m_pAdded->setToolTip(a_lAdded.join(QLatin1Char('\n')));
    m_pAdded->show();
    // The line appears away from the focus: a reader is told.
    KSAnnouncer::announce(this, sText);
}

void VornDirectory::addSelectedGroup()
{
    auto* pGroup = m_pUi->groupCombo->currentData(Qt::UserRole).value<VornDirectoryGroup*>();
    if (pGroup)
        Q_EMIT addGroup(pGroup->value);
}

void VornDirectory::updateSrcSortText()
{
    QString sSource;
    if (m_pUi->groupCombo->currentIndex() < 1) {
        switch (srcMenu->getSrc()) {
        case 1:
            sSource = tr("Annuaire personnel");
            break;
        case 2:
            sSource = tr("Annuaire équipe");
            break;
        case 3:
            sSource = tr("Annuaires pers. + équipe");
            break;
        case 4:
            sSource = tr("Annuaire société");
            break;
        case 5:
            sSource = tr("Annuaires pers. + société");
            break;
        case 6:
            sSource = tr("Annuaires équipe + société");
            break;
        case 7:
            sSource = tr("Tous les annuaires");
            break;
        default:
            break;
        }
        m_pUi->groupDesc->hide();
    } else {
        QString sGroup;
        auto* pGroup = m_pUi->groupCombo->currentData(Qt::UserRole).value<VornDirectoryGroup*>();
        if (pGroup) {
            const QString& sLabel = pGroup->label;
            bool bSuffix = true;
            if (sLabel.trimmed().isEmpty()) {
                sGroup = tr("Membres de mon équipe");
                bSuffix = false;
            } else if (sLabel.startsWith(QLatin1Char('_'))) {
                sGroup = tr("Membres de l'équipe : %1").arg(sLabel.mid(1));
            } else {
                sGroup = tr("Groupe : %1").arg(sLabel);
            }
            if (bSuffix) {
                if (directories.value(DirectoryPersonal).second.contains(pGroup))
                    sGroup += tr(" (Annuaire personnel)");
                else if (directories.value(DirectoryTeam).second.contains(pGroup))
                    sGroup += tr(" (Annuaire équipe)");
                else if (directories.value(DirectoryCompany).second.contains(pGroup))
                    sGroup += tr(" (Annuaire société)");
            }
        }
        m_pUi->groupDesc->setText(sGroup);
        m_pUi->groupDesc->show();
    }
    bool bAscending = true;
    QString sSort;
    switch (sortMenu->getSortType(bAscending)) {
    case 0:
        sSort = tr("Triés par Prénom");
        break;
    case 1:
        sSort = tr("Triés par Nom");
        break;
    default:
        sSort = tr("Triés par Email");
        break;
    }
    if (!bAscending)
        sSort += tr(" (inverse)");
    m_pUi->srcSortDesc->setText(sSource + (sSource.isEmpty() ? QString() : QStringLiteral(". ")) + sSort);
    // The list is named after what it shows, as the lines over it say.
    QStringList lShown;
    for (QLabel* pLine : {m_pUi->groupDesc, m_pUi->srcSortDesc})
        if (!pLine->isHidden() && !pLine->text().isEmpty())
            lShown << pLine->text();
    m_pUi->contactList->setAccessibleName(lShown.join(QStringLiteral(". ")));
}

} // namespace kestrane
