#include "vorntransferdetailmodel.h"

#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "widgets/ksutilities.h"

#include <QDir>
#include <QPixmap>
#include <QSize>

namespace kestrane {

QPixmap* VornTransferDetailModel::g_pFolderPix = nullptr;

namespace {
const int kColumns = 3;
const int kFolderIcon = 20;

QString absoluteOf(const QFileInfo& a_oInfo)
{
    return QDir::toNativeSeparators(QDir::cleanPath(a_oInfo.absoluteFilePath()));
}

QString folderPrefixOf(const VornTransferEntry* a_pFolder)
{
    return absoluteOf(QFileInfo(a_pFolder->m_sPath)) + QDir::separator();
}
} // namespace

VornTransferDetailModel::VornTransferDetailModel(VornTransferController& a_oController,
                                                 QList<VornTransferEntry*>& a_rlEntries, QObject* a_pParent)
    : QAbstractItemModel(a_pParent), m_oController(a_oController), m_rlEntries(a_rlEntries),
      m_pRoot(new VornTransferEntry)
{
    m_pRoot->setChildren(a_rlEntries);
    if (!g_pFolderPix)
        g_pFolderPix = new QPixmap(QPixmap(QStringLiteral(":/images/Resources/folder.png"))
                                       .scaled(kFolderIcon, kFolderIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

VornTransferDetailModel::~VornTransferDetailModel()
{
    // The root only lists the controller's entries; they are not its to release.
    m_pRoot->m_lChildren.clear();
    delete m_pRoot;
}

QModelIndex VornTransferDetailModel::index(int a_nRow, int a_nColumn, const QModelIndex& a_oParent) const
{
    if (!hasIndex(a_nRow, a_nColumn, a_oParent))
        return QModelIndex();
    const VornTransferEntry* pParent =
        a_oParent.isValid() ? static_cast<VornTransferEntry*>(a_oParent.internalPointer()) : m_pRoot;
    if (a_nRow >= pParent->m_lChildren.size())
        return QModelIndex();
    return createIndex(a_nRow, a_nColumn, pParent->m_lChildren.at(a_nRow));
}

VornTransferEntry* VornTransferDetailModel::getParentOf(VornTransferEntry* a_pNode, VornTransferEntry* a_pTarget) const
{
    for (VornTransferEntry* pChild : qAsConst(a_pNode->m_lChildren)) {
        if (pChild == a_pTarget)
            return a_pNode;
        if (VornTransferEntry* pFound = getParentOf(pChild, a_pTarget))
            return pFound;
    }
    return nullptr;
}

QModelIndex VornTransferDetailModel::parent(const QModelIndex& a_oIndex) const
{
    if (!a_oIndex.isValid())
        return QModelIndex();
    VornTransferEntry* pParent = getParentOf(m_pRoot, static_cast<VornTransferEntry*>(a_oIndex.internalPointer()));
    if (!pParent || pParent == m_pRoot)
        return QModelIndex();
    const VornTransferEntry* pGrandParent = getParentOf(m_pRoot, pParent);
    return createIndex(pGrandParent->m_lChildren.indexOf(pParent), 0, pParent);
}

int VornTransferDetailModel::rowCount(const QModelIndex& a_oParent) const
{
    if (a_oParent.column() > 0)
        return 0;
    const VornTransferEntry* pParent =
        a_oParent.isValid() ? static_cast<VornTransferEntry*>(a_oParent.internalPointer()) : m_pRoot;
    return pParent->m_lChildren.size();
}

int VornTransferDetailModel::columnCount(const QModelIndex&) const
{
    return kColumns;
}

QVariant VornTransferDetailModel::data(const QModelIndex& a_oIndex, int a_nRole) const
{
    if (a_nRole == Qt::SizeHintRole)
        return QSize(320, 32);
    if (!a_oIndex.isValid() || a_oIndex.column() != 0)
        return QVariant();
    const VornTransferEntry* pEntry = static_cast<VornTransferEntry*>(a_oIndex.internalPointer());
    if (a_nRole == Qt::DisplayRole)
        return pEntry->m_sDisplayName + QStringLiteral(" (%1)").arg(KSUtilities::formatMemorySize(
                                            quint64(qMax<qint64>(pEntry->m_nSize, 0))));
    if (a_nRole == Qt::DecorationRole && pEntry->m_bFolder)
        return *g_pFolderPix;
    return QVariant();
}

Qt::ItemFlags VornTransferDetailModel::flags(const QModelIndex& a_oIndex) const
{
    Qt::ItemFlags oFlags = QAbstractItemModel::flags(a_oIndex);
    if (a_oIndex.column() == 1 || a_oIndex.column() == 2)
        oFlags |= Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return oFlags;
}

qint64 VornTransferDetailModel::updateTransferFileSize(VornTransferEntry* a_pEntry)
{
    if (!a_pEntry->m_bFolder)
        return a_pEntry->m_nSize;
    qint64 nSize = 0;
    for (VornTransferEntry* pChild : qAsConst(a_pEntry->m_lChildren))
        nSize += updateTransferFileSize(pChild);
    a_pEntry->m_nSize = nSize;
    return nSize;
}

void VornTransferDetailModel::removeEntry(VornTransferEntry* a_pEntry)
{
    beginResetModel();
    QList<VornTransferEntry*> lStack{m_pRoot};
    while (!lStack.isEmpty()) {
        VornTransferEntry* pNode = lStack.takeLast();
        if (pNode->m_lChildren.contains(a_pEntry)) {
            m_rlEntries.removeOne(a_pEntry);
            pNode->m_lChildren.removeOne(a_pEntry);
            break;
        }
        lStack.append(pNode->m_lChildren);
    }
    for (VornTransferEntry* pChild : qAsConst(m_pRoot->m_lChildren))
        updateTransferFileSize(pChild);
    endResetModel();
    delete a_pEntry;
}

qint64 VornTransferDetailModel::addToEntry(VornTransferEntry* a_pFolder, VornTransferEntry* a_pItem)
{
    a_pItem->m_sPath = absoluteOf(QFileInfo(a_pItem->m_sPath));
    a_pItem->m_sDisplayName = QFileInfo(a_pItem->m_sPath).fileName();
    if (a_pItem->m_bFolder)
        a_pItem->m_nSize = 0;
    a_pFolder->m_lChildren.append(a_pItem);
    return a_pItem->m_nSize;
}

VornTransferEntry* VornTransferDetailModel::deepestFolder(VornTransferEntry* a_pFolder, const QString& a_sCandidate) const
{
    if (!a_sCandidate.startsWith(folderPrefixOf(a_pFolder)))
        return nullptr;
    for (VornTransferEntry* pChild : qAsConst(a_pFolder->m_lChildren)) {
        if (!pChild->m_bFolder)
            continue;
        if (VornTransferEntry* pDeeper = deepestFolder(pChild, a_sCandidate))
            return pDeeper;
    }
    return a_pFolder;
}

bool VornTransferDetailModel::setChildOf(VornTransferEntry* a_pFolder, VornTransferEntry* a_pItem)
{
    const QString sCandidate = absoluteOf(QFileInfo(a_pItem->m_sPath));
    if (!sCandidate.startsWith(folderPrefixOf(a_pFolder)))
        return false;
    for (VornTransferEntry* pChild : qAsConst(a_pFolder->m_lChildren)) {
        if (pChild->m_bFolder && setChildOf(pChild, a_pItem))
            return true;
    }
    addToEntry(a_pFolder, a_pItem);
    return true;
}

VornTransferEntry* VornTransferDetailModel::placeOf(const QFileInfo& a_oInfo) const
{
    const QString sCandidate = absoluteOf(a_oInfo);
    for (VornTransferEntry* pTop : qAsConst(m_pRoot->m_lChildren)) {
        if (!pTop->m_bFolder)
            continue;
        if (VornTransferEntry* pFolder = deepestFolder(pTop, sCandidate))
            return pFolder;
    }
    return m_pRoot;
}

void VornTransferDetailModel::addEntries(const QStringList& a_lPaths)
{
    QList<VornTransferEntry*> lItems;
    for (const QString& sPath : a_lPaths) {
        bool bThere = false;
        lItems.append(VornTransferEntry::chosen(sPath, bThere));
    }
    addEntries(lItems);
}

void VornTransferDetailModel::addEntries(const QList<VornTransferEntry*>& a_lItems)
{
    beginResetModel();
    for (VornTransferEntry* pItem : a_lItems) {
        const QFileInfo oInfo(pItem->m_sPath);
        bool bPlaced = false;
        for (VornTransferEntry* pTop : qAsConst(m_pRoot->m_lChildren)) {
            if (pTop->m_bFolder && setChildOf(pTop, pItem)) {
                bPlaced = true;
                break;
            }
            const QString sInside = absoluteOf(oInfo) + QDir::separator();
            if (pItem->m_bFolder && absoluteOf(QFileInfo(pTop->m_sPath)).startsWith(sInside)) {
                // The existing entry lies inside the new folder: it moves into it.
                pItem->m_sDisplayName = VornTransferEntry::nameOf(pItem->m_sPath);
                pItem->m_sPath = absoluteOf(oInfo);
                pItem->m_nSize = 0;
                pItem->m_lChildren.append(pTop);
                m_pRoot->m_lChildren.removeOne(pTop);
                m_rlEntries.removeOne(pTop);
                m_pRoot->m_lChildren.append(pItem);
                m_rlEntries.append(pItem);
                bPlaced = true;
                break;
            }
        }
        if (bPlaced)
            continue;
        pItem->m_sDisplayName = VornTransferEntry::nameOf(pItem->m_sPath);
        pItem->m_sPath = absoluteOf(oInfo);
        if (pItem->m_bFolder)
            pItem->m_nSize = 0;
        m_pRoot->m_lChildren.append(pItem);
        m_rlEntries.append(pItem);
    }
    endResetModel();
}

} // namespace kestrane
