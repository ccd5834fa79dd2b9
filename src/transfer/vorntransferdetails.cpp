/*
 * Implements the transfer details screen, which edits the controller's entry list through the
 * model that shares it. Additions come from the file dialog, the folder dialog or the one-shot
 * test answers. Files are identified at once, and a folder on a background walk whose result
 * arrives in walkEnded(). Both paths end in addEntries(), which drops duplicates and special
 * files, checks the size limits and the names, then merges into the model and recounts the
 * controller's totals. Removals go through deleteEntry(), which picks the row that becomes current
 * next. Message boxes run nested event loops, so callers check a QPointer after each one.
 */
#include "vorntransferdetails.h"
#include "ui_vorntransferdetails.h"

#include "core/vornsettingsfile.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetailsdelegate.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferurl.h"
#include "transfer/vorntransfersource.h"
#include "transfer/vorntransferwalk.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/ksutilities.h"

#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <optional>

namespace kestrane {

namespace {
// Settings key: while it is absent, deleteEntry() asks before removing.
const QString kWarnToDeleteEntry = QStringLiteral("WarnToDeleteEntry");
// Width of the view and delete columns before DPI scaling.
const int kButtonColumn = 32;

// Holds a list only between setNextFiles() and the next chooseFiles(). An empty optional means the
// dialog is shown instead.
std::optional<QStringList>& nextFiles()
{
    static std::optional<QStringList> s_oNext;
    return s_oNext;
}

// Same one-shot slot for the folder choice.
std::optional<QString>& nextFolder()
{
    static std::optional<QString> s_oNext;
    return s_oNext;
}

// Depth-first over the tree, skipping a_pSkipped and what lies below it.
template <typename Visit>
bool anyEntry(const QList<VornTransferEntry*>& a_lEntries, const VornTransferEntry* a_pSkipped, Visit a_fVisit)
{
    for (const VornTransferEntry* pEntry : a_lEntries) {
        if (pEntry == a_pSkipped)
            continue;
        // Stops at the first true result. Children are visited only after their parent returned
        // false, and a skipped entry's whole subtree is passed over.
        if (a_fVisit(pEntry) || anyEntry(pEntry->m_lChildren, a_pSkipped, a_fVisit))
            return true;
    }
    return false;
}
} // namespace

void VornTransferDetails::setNextFiles(const QStringList& a_lPaths)
{
    // Replaces any earlier answer that was not used.
    nextFiles() = a_lPaths;
}

void VornTransferDetails::setNextFolder(const QString& a_sPath)
{
    nextFolder() = a_sPath;
}

VornTransferDetails::VornTransferDetails(VornTransferController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::transferDetails), m_oController(a_oController), m_oAdding(this)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // The model is parented to the view, so it goes with it. It edits the controller's m_lEntries
    // list itself, not a copy.
    m_pModel = new VornTransferDetailModel(m_oController, m_oController.m_lEntries, m_pUi->transferTreeView);
    m_pUi->transferTreeView->setModel(m_pModel);
    m_pUi->transferTreeView->expandAll();
    connect(m_pUi->cancelBtn, &QAbstractButton::clicked, &m_oController, &VornTransferController::closeTransferDetails);
    KSKeyboard* pKeyboard = KSKeyboard::install(this, m_pUi->cancelBtn, m_pUi->cancelBtn);
    // Return on a row opens it.
    pKeyboard->keepReturn(m_pUi->transferTreeView);
    // After the keyboard's own filter, so that it comes first: Escape cancels
    // a reading under way rather than leaving the screen.
    installEventFilter(this);
    // The delegate's bin goes through the same confirmation and successor choice as the remove
    // button.
    m_pDelegate = new VornTransferDetailsDelegate(this);
    m_pUi->transferTreeView->setItemDelegate(m_pDelegate);
    connect(m_pDelegate, &VornTransferDetailsDelegate::deleteEntry, this, &VornTransferDetails::deleteEntry);
    connect(m_pUi->transferTreeView, &VornTransferDetailsTreeView::openRequested, this,
            &VornTransferDetails::openChosen);
    connect(m_pUi->transferTreeView, &VornTransferDetailsTreeView::removeRequested, this,
            &VornTransferDetails::removeChosen);
    connect(m_pUi->openEntry, &QPushButton::clicked, this, &VornTransferDetails::openChosen);
    connect(m_pUi->removeEntry, &QPushButton::clicked, this, &VornTransferDetails::removeChosen);
    connect(m_pUi->transferTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &VornTransferDetails::showChoice);
    // With no entry given, this makes the first row current, if there is one, and sets the open
    // and remove buttons to match.
    chooseEntry(nullptr);
    connect(m_pUi->addFile, &QPushButton::clicked, this, &VornTransferDetails::chooseFiles);
    connect(m_pUi->addFolder, &QPushButton::clicked, this, &VornTransferDetails::chooseFolder);
    connect(m_pUi->addCancel, &QPushButton::clicked, this, [this] { m_oAdding.cancel(); });
    // Refreshes the count of names read every 100 ms. It is started and stopped only in
    // showAdding() and stopAdding().
    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setInterval(100);
    connect(m_pProgressTimer, &QTimer::timeout, this, &VornTransferDetails::showProgress);
}

VornTransferDetails::~VornTransferDetails()
{
    // The walk's callback captures this, so the reading is stopped and waited for before the
    // members go.
    stopAdding();
}

void VornTransferDetails::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // Column widths depend on the laid-out width, which is known only once the widget shows.
    adjustColumns();
}

bool VornTransferDetails::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    // Only while a folder is read; otherwise Escape goes on to the keyboard's handling.
    if (a_pWatched == this && a_pEvent->type() == QEvent::KeyPress && isAdding()) {
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        // Plain Escape only; the keypad flag alone does not count as a modifier.
        if (pKey->key() == Qt::Key_Escape && (pKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!pKey->isAutoRepeat())
                m_oAdding.cancel();
            // An auto-repeat is swallowed too, so holding Escape cannot reach the handler that
            // leaves the screen.
            return true;
        }
    }
    return QWidget::eventFilter(a_pWatched, a_pEvent);
}

void VornTransferDetails::adjustColumns()
{
    QTreeView* pTree = m_pUi->transferTreeView;
    const int nButton = int(KSUtilities::adjustSizeForCurrentDPI(float(kButtonColumn)));
    pTree->setColumnWidth(1, nButton);
    pTree->setColumnWidth(2, nButton);
    // Column 0 takes the rest. For example, a 400-wide tree with 32-wide buttons and a 12-wide bar
    // gives 400 − 64 − 12 = 324.
    int nFirst = pTree->contentsRect().width() - 2 * nButton;
    // The bar is always on, but may not be laid out yet when the screen first shows.
    const QScrollBar* pBar = pTree->verticalScrollBar();
    if (pBar->isVisible())
        nFirst -= pBar->width();
    else if (pTree->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        nFirst -= pBar->sizeHint().width();
    pTree->setColumnWidth(0, nFirst);
}

void VornTransferDetails::tell(const QString& a_sText)
{
    // exec() runs a nested event loop during which this widget may be destroyed.
    KSMessageBox oMessage(a_sText, this);
    oMessage.exec();
}

void VornTransferDetails::chooseFiles()
{
    QStringList lPaths;
    // A test answer is used once, then cleared.
    if (nextFiles()) {
        lPaths = *nextFiles();
        nextFiles().reset();
    } else {
        lPaths = QFileDialog::getOpenFileNames(this, tr("Sélectionnez les fichiers à ajouter à votre transfert"));
    }
    // A cancelled dialog returns an empty list, and nothing is added.
    if (!lPaths.isEmpty())
        addFiles(lPaths);
}

void VornTransferDetails::chooseFolder()
{
    QString sFolder;
    if (nextFolder()) {
        sFolder = *nextFolder();
        nextFolder().reset();
    } else {
        sFolder = QFileDialog::getExistingDirectory(this, tr("Sélectionnez le répertoire à ajouter à votre transfert"),
                                                    QString(), QFileDialog::ShowDirsOnly);
    }
    if (!sFolder.isEmpty())
        startAdding(sFolder);
}

void VornTransferDetails::startAdding(const QString& a_sFolder)
{
    // Only one walk runs at a time, so m_sAddedFolder always names the one under way.
    stopAdding();
    m_sAddedFolder = a_sFolder;
    // Every entry is identified by the walk, before any notice: what the
    // folder's owner changes meanwhile is not looked at again.
    m_oAdding.start({a_sFolder}, [](qint64 a_nSize) { return a_nSize; },
                    [this](VornBackgroundWalk::Result& a_rWalk) { walkEnded(a_rWalk); });
    showAdding(true);
}

bool VornTransferDetails::stopAdding()
{
    // With nothing running, the timer is left alone and false is returned.
    if (!m_oAdding.stop())
        return false;
    m_pProgressTimer->stop();
    return true;
}

void VornTransferDetails::resumeAdding()
{
    // Needs a folder started earlier and no reading running now.
    if (!m_sAddedFolder.isEmpty() && !m_oAdding.isRunning())
        startAdding(m_sAddedFolder);
}

void VornTransferDetails::showAdding(bool a_bAdding)
{
    // Taken before the buttons are hidden, since hiding a focused button moves the focus
    // elsewhere.
    const bool bFocused = m_pUi->addFolder->hasFocus() || m_pUi->addFile->hasFocus() ||
                          m_pUi->addCancel->hasFocus() || m_pUi->openEntry->hasFocus() ||
                          m_pUi->removeEntry->hasFocus();
    // The row has no room for the entry buttons beside the progress; the
    // list's own keys still open and remove.
    m_pUi->openEntry->setVisible(!a_bAdding);
    m_pUi->removeEntry->setVisible(!a_bAdding);
    m_pUi->addFile->setVisible(!a_bAdding);
    m_pUi->addFolder->setVisible(!a_bAdding);
    m_pUi->addProgressLabel->setVisible(a_bAdding);
    m_pUi->addProgressBar->setVisible(a_bAdding);
    m_pUi->addCancel->setVisible(a_bAdding);
    // The keyboard is on the cancel while the folder is read, then on the
    // list, where what came in shows (a late Return does not choose again).
    if (a_bAdding)
        m_pUi->addCancel->setFocus(Qt::OtherFocusReason);
    else if (bFocused)
        m_pUi->transferTreeView->setFocus(Qt::OtherFocusReason);
    if (a_bAdding) {
        // Filled at once so the label does not wait a tick with stale text.
        showProgress();
        m_pProgressTimer->start();
    } else {
        m_pProgressTimer->stop();
    }
}

void VornTransferDetails::showProgress()
{
    // The count uses the default locale's digit grouping.
    m_pUi->addProgressLabel->setText(
        tr("Lecture du répertoire… Éléments trouvés : %1").arg(QLocale().toString(m_oAdding.seen())));
}

void VornTransferDetails::walkEnded(VornBackgroundWalk::Result& a_rWalk)
{
    // The screen goes back to its normal buttons whatever the walk's outcome.
    showAdding(false);
    // A cancelled or failed walk adds nothing, but addingEnded is still emitted.
    if (a_rWalk.oWalk.cancelled() || a_rWalk.nTotal < 0) {
        emit addingEnded();
        return;
    }
    // The folder and everything below it, each on its own, in walk order.
    const QList<VornTransferEntry*> lItems = VornTransferEntry::flattened(a_rWalk.lEntries);
    // If the widget dies during tell()'s event loop, nobody has taken the items, so they are freed
    // here.
    QPointer<VornTransferDetails> pThis(this);
    if (a_rWalk.oWalk.leftOutAny())
        tell(VornTransferController::leftOutText(a_rWalk.oWalk));
    if (!pThis) {
        qDeleteAll(lItems);
        return;
    }
    // addEntries() takes over every item, either keeping it in the tree or releasing it.
    addEntries(lItems);
    // The folder read, a new row or one already there, is the chosen one.
    const QString sFolder = QDir::cleanPath(QFileInfo(m_sAddedFolder).absoluteFilePath());
    if (const VornTransferEntry* pPlace = m_pModel->placesOf({sFolder}).value(0)) {
        for (const VornTransferEntry* pChild : pPlace->m_lChildren) {
            if (pChild->m_bFolder && QDir::cleanPath(QFileInfo(pChild->m_sPath).absoluteFilePath()) == sFolder) {
                chooseEntry(pChild);
                break;
            }
        }
    }
    emit addingEnded();
}

QSet<QPair<quint64, quint64>> VornTransferDetails::identitiesInTransfer() const
{
    QSet<QPair<quint64, quint64>> oIdentities;
    // The visitor always returns false, so every entry is seen. Entries without a place add no
    // identity.
    anyEntry(m_oController.m_lEntries, nullptr, [&oIdentities](const VornTransferEntry* a_pEntry) {
        if (const VornTransferSource::Place* pPlace = a_pEntry->m_pPlace.get())
            oIdentities.insert(qMakePair(pPlace->device, pPlace->inode));
        return false;
    });
    return oIdentities;
}

QStringList VornTransferDetails::refusedNames(const QStringList& a_lPaths) const
{
    QStringList lRefused;
    // Names already taken in each existing folder (the root for the top level).
    QHash<const VornTransferEntry*, QSet<QString>> mTaken;
    // Each path cleaned once: its name and its folder come from that.
    QStringList lAbsolute;
    lAbsolute.reserve(a_lPaths.size());
    for (const QString& sPath : a_lPaths)
        lAbsolute.append(QDir::cleanPath(QFileInfo(sPath).absoluteFilePath()));
    const QSet<QString> oNew(lAbsolute.cbegin(), lAbsolute.cend());
    QStringList lNames;
    QStringList lPlaced;
    for (const QString& sAbsolute : qAsConst(lAbsolute)) {
        // For "/home/a/docs/x.txt" the name is "x.txt" and the folder is "/home/a/docs". For "/"
        // the slash is at 0, so the name is empty.
        const int nSlash = sAbsolute.lastIndexOf(QLatin1Char('/'));
        const QString sName = sAbsolute.mid(nSlash + 1);
        if (!VornTransferEntry::isSafeName(sName)) {
            lRefused.append(sName);
            continue;
        }
        // What lands in a folder added with it cannot clash: the names come
        // from one real folder.
        if (nSlash > 0 && oNew.contains(sAbsolute.left(nSlash)))
            continue;
        lNames.append(sName);
        lPlaced.append(sAbsolute);
    }
    // The places of the others, found in one pass over the tree.
    const QList<VornTransferEntry*> lPlaces = m_pModel->placesOf(lPlaced);
    for (int i = 0; i < lPlaced.size(); ++i) {
        const QString& sName = lNames.at(i);
        const VornTransferEntry* pPlace = lPlaces.at(i);
        // The names taken in a place are gathered once, from its existing children, the first time
        // that place comes up.
        if (!mTaken.contains(pPlace)) {
            QSet<QString>& oNames = mTaken[pPlace];
            for (const VornTransferEntry* pChild : pPlace->m_lChildren)
                oNames.insert(pChild->m_sDisplayName);
        }
        if (mTaken[pPlace].contains(sName))
            lRefused.append(sName);
        // Inserted after the check, so two new paths "/a/x" and "/b/x" landing in the same place
        // refuse the second "x".
        mTaken[pPlace].insert(sName);
    }
    return lRefused;
}

void VornTransferDetails::addFiles(const QStringList& a_lPaths)
{
    // Each chosen file is identified once, now, before any notice.
    QList<VornTransferEntry*> lItems;
    QStringList lUnreadable;
    for (const QString& sPath : a_lPaths) {
        bool bThere = false;
        bool bReadable = true;
        VornTransferEntry* pItem = VornTransferEntry::chosen(sPath, bThere, &bReadable);
        // A path that is gone is dropped silently. One that is there but unreadable is listed for
        // the user.
        if (!bThere || !bReadable) {
            if (bThere)
                lUnreadable.append(sPath);
            delete pItem; // gone since it was chosen, or closed to the user
            continue;
        }
        lItems.append(pItem);
    }
    // Named, and the others added, as the walk of a folder does.
    QPointer<VornTransferDetails> pThis(this);
    if (!lUnreadable.isEmpty())
        tell(VornTransferController::unreadableFilesText(lUnreadable));
    if (!pThis) {
        qDeleteAll(lItems);
        return;
    }
    addEntries(lItems);
}

void VornTransferDetails::addEntries(const QList<VornTransferEntry*>& a_lItems)
{
    // The items not taken into the tree are released on the way out.
    QList<VornTransferEntry*> lKept;
    QStringList lSpecial;
    // Releases every kept item. Items dropped in the loop below were already deleted one by one.
    const auto fRelease = [&lKept] { qDeleteAll(lKept); };
    // Built once. An item whose device and inode are already in the tree is dropped without a
    // word.
    const QSet<QPair<quint64, quint64>> oInTransfer = identitiesInTransfer();
    for (VornTransferEntry* pItem : a_lItems) {
        if (!pItem->m_pPlace) {
            lSpecial.append(pItem->m_sPath);
            delete pItem;
        } else if (oInTransfer.contains(qMakePair(pItem->m_pPlace->device, pItem->m_pPlace->inode))) {
            delete pItem;
        } else {
            lKept.append(pItem);
        }
    }
    if (!lSpecial.isEmpty())
        tell(VornTransferController::specialFilesText(lSpecial));
    // Everything was dropped, so there is nothing to check or release.
    if (lKept.isEmpty())
        return;
    // A prefix sorts first, so each folder comes before the entries below it.
    std::sort(lKept.begin(), lKept.end(), [](const VornTransferEntry* a_pLeft, const VornTransferEntry* a_pRight) {
        return a_pLeft->m_sPath < a_pRight->m_sPath;
    });

    qint64 nNewSize = 0;
    for (const VornTransferEntry* pItem : qAsConst(lKept)) {
        // Folders carry no size of their own here; only files count toward the limits.
        if (pItem->m_bFolder)
            continue;
        if (pItem->m_nSize > m_oController.maxFileSize(pItem->m_nSize)) {
            tell(tr("Un ou plusieurs des fichiers sélectionnés dépassent le poids maximum autorisé par fichier "
                    "(limité à %1 mo / fichier).")
                     .arg(m_oController.maxFileSize(0) / 1000000));
            fRelease();
            return;
        }
        nNewSize += pItem->m_nSize;
    }
    qint64 nInTransfer = 0;
    // Only top-level entries are summed: updateTransferFileList() stores each folder's total, so
    // every file counts once.
    for (const VornTransferEntry* pEntry : qAsConst(m_oController.m_lEntries))
        nInTransfer += pEntry->m_nSize;
    // The estimate for the whole transfer after the addition decides both the limit check and
    // m_bWide.
    const qint64 nEstimate = m_oController.estimateOf(nNewSize + nInTransfer);
    if (m_oController.isOverUploadLimit(nEstimate)) {
        tell(tr("Le poids maximum du transfert dépasse la limite autorisée par le type de compte que vous possédez "
                "(limité à %1 mo).")
                 .arg(m_oController.maxUploadSize() / 1000000));
        fRelease();
        return;
    }
    QStringList lPaths;
    for (const VornTransferEntry* pItem : qAsConst(lKept))
        lPaths.append(pItem->m_sPath);
    // Only the kept paths are checked; the duplicates and special files are already gone.
    const QStringList lRefused = refusedNames(lPaths);
    if (!lRefused.isEmpty()) {
        tell(tr("Ces noms ne peuvent pas être transmis : ils contiennent \\, : ou un caractère de contrôle, ou un "
                "autre élément du même dossier porte déjà ce nom :\n%1")
                 .arg(KSOutsideText::isolatedList(lRefused, 10, true)));
        fRelease();
        return;
    }
    // The model resets on the merge, so the current entry is taken before and restored after,
    // falling back to the first row.
    const VornTransferEntry* pChosen = chosenEntry();
    m_pModel->addEntries(lKept);
    updateTransferFileList();
    m_oController.m_bWide = VornTransferController::isWide(nEstimate);
    m_pUi->transferTreeView->expandAll();
    chooseEntry(pChosen);
}

qint64 VornTransferDetails::getDirSize(VornTransferEntry* a_pEntry)
{
    // Recursive. Each subfolder's total is written into its m_nSize on the way. For example, a
    // file of 10 plus a subfolder holding 5 and 7 gives the subfolder 12 and returns 22. An empty
    // folder gives 0.
    qint64 nSize = 0;
    for (VornTransferEntry* pChild : qAsConst(a_pEntry->m_lChildren)) {
        if (pChild->m_bFolder) {
            pChild->m_nSize = getDirSize(pChild);
            nSize += pChild->m_nSize;
        } else {
            nSize += pChild->m_nSize;
        }
    }
    return nSize;
}

void VornTransferDetails::updateTransferFileList()
{
    int nFiles = 0;
    bool bFolder = false;
    // Counts files at every depth; folders only set the flag.
    anyEntry(m_oController.m_lEntries, nullptr, [&nFiles, &bFolder](const VornTransferEntry* a_pEntry) {
        if (a_pEntry->m_bFolder)
            bFolder = true;
        else
            ++nFiles;
        return false;
    });
    m_oController.m_nFileCount = nFiles;
    m_oController.m_bHasFolder = bFolder;
    // Only top-level folders are passed; getDirSize() fills in the nested ones.
    for (VornTransferEntry* pEntry : qAsConst(m_oController.m_lEntries)) {
        if (pEntry->m_bFolder)
            pEntry->m_nSize = getDirSize(pEntry);
    }
}

void VornTransferDetails::deleteEntry(VornTransferEntry* a_pEntry)
{
    const QString sKind = a_pEntry->m_bFolder ? tr("répertoire") : tr("fichier");
    // Looks for a file left outside a_pEntry and its subtree. A transfer whose only folder holds
    // all the files cannot lose that folder.
    const bool bOtherFile = anyEntry(m_oController.m_lEntries, a_pEntry,
                                     [](const VornTransferEntry* a_pOther) { return !a_pOther->m_bFolder; });
    if (!bOtherFile) {
        tell(tr("Vous ne pouvez retirer ce %1 du transfert : plus aucun élément n'y serait présent.").arg(sKind));
        return;
    }
    // Asked only while the settings hold no key of that name.
    if (!VornSettings().contains(kWarnToDeleteEntry)) {
        KSMessageBoxYN oQuestion(
            tr("Retirer le %1 « %2 » du transfert ? Il reste sur votre disque.").arg(sKind, KSOutsideText::isolated(a_pEntry->m_sDisplayName, KSOutsideText::kLongestPath)),
            tr("Oui"),
            tr("Non"), this);
        oQuestion.linkToPreference(kWarnToDeleteEntry, QVariant(), true);
        oQuestion.setSafeAnswerNo();
        if (oQuestion.exec() != QDialog::Accepted)
            return;
    }
    // When the chosen row goes, the row that takes its place: the next one
    // at the removed entry's level, else the one before, else the folder
    // that held it.
    const VornTransferEntry* pChosen = chosenEntry();
    // The chosen row also goes when it lies anywhere under the removed folder.
    const bool bChosenGoes = pChosen == a_pEntry || anyEntry(a_pEntry->m_lChildren, nullptr,
                                                             [pChosen](const VornTransferEntry* a_pOther) {
                                                                 return a_pOther == pChosen;
                                                             });
    if (bChosenGoes) {
        // For a top-level entry this is the root, so the siblings are the top-level rows. For
        // siblings A, B, C, removing B chooses C, removing C chooses B, and removing an only child
        // chooses its folder, or nothing at the top level.
        const VornTransferEntry* pParent = m_pModel->parentOf(a_pEntry);
        const QList<VornTransferEntry*> lSiblings = pParent ? pParent->m_lChildren : QList<VornTransferEntry*>();
        const int nRow = lSiblings.indexOf(a_pEntry);
        if (nRow >= 0 && nRow + 1 < lSiblings.size())
            pChosen = lSiblings.at(nRow + 1);
        else if (nRow > 0)
            pChosen = lSiblings.at(nRow - 1);
        else
            pChosen = pParent != m_pModel->root() ? pParent : nullptr;
    }
    // The name is read before the removal; a_pEntry is not used after it.
    const QString sRemoved =
        (a_pEntry->m_bFolder ? tr("Répertoire « %1 » retiré du transfert.") : tr("Fichier « %1 » retiré du transfert."))
            .arg(KSOutsideText::isolated(a_pEntry->m_sDisplayName, KSOutsideText::kLongestPath));
    m_pModel->removeEntry(a_pEntry);
    m_pUi->transferTreeView->expandAll();
    updateTransferFileList();
    // A null successor makes the first row current.
    chooseEntry(pChosen);
    // The row goes from under the keys, or from beside the button used: a
    // reader is told, then hears the row that took its place.
    KSAnnouncer::announce(this, sRemoved);
}

VornTransferEntry* VornTransferDetails::chosenEntry() const
{
    const QModelIndex oCurrent = m_pUi->transferTreeView->currentIndex();
    // The model's index keeps the entry as its internal pointer.
    return oCurrent.isValid() ? static_cast<VornTransferEntry*>(oCurrent.internalPointer()) : nullptr;
}

void VornTransferDetails::chooseEntry(const VornTransferEntry* a_pEntry)
{
    QModelIndex oIndex = m_pModel->indexOf(a_pEntry);
    // With an empty tree neither index is valid and the current row stays as it is.
    if (!oIndex.isValid())
        oIndex = m_pModel->index(0, 0);
    if (oIndex.isValid()) {
        m_pUi->transferTreeView->setCurrentIndex(oIndex);
        m_pUi->transferTreeView->scrollTo(oIndex);
    }
    showChoice();
}

void VornTransferDetails::showChoice()
{
    // The open and remove buttons work only with a current row.
    const bool bChosen = chosenEntry() != nullptr;
    m_pUi->openEntry->setEnabled(bChosen);
    m_pUi->removeEntry->setEnabled(bChosen);
}

void VornTransferDetails::openChosen()
{
    // With no current row nothing opens.
    if (const VornTransferEntry* pEntry = chosenEntry())
        VornTransferUrl::open(VornTransferDetailsDelegate::viewUrlOf(pEntry));
}

void VornTransferDetails::removeChosen()
{
    if (VornTransferEntry* pEntry = chosenEntry())
        deleteEntry(pEntry);
}

} // namespace kestrane
