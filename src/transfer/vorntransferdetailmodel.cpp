#include "vorntransferdetailmodel.h"

#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "widgets/ksutilities.h"

#include <QDir>
#include <QHash>
#include <QMap>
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

// The folders of a path that may hold entries, nearest first: "/a/b/c" gives
// "/a/b" then "/a" (never "/": no folder prefix matches below it).
template <typename Visit>
void forEachAncestor(const QString& a_sPath, Visit a_fVisit)
{
    for (int nSlash = a_sPath.lastIndexOf(QDir::separator()); nSlash > 0;
         nSlash = a_sPath.lastIndexOf(QDir::separator(), nSlash - 1)) {
        if (a_fVisit(a_sPath.left(nSlash)))
            return;
    }
}

// Each folder below a_pFolder (not a_pFolder itself), in tree order.
template <typename Visit>
void forEachFolderBelow(VornTransferEntry* a_pFolder, Visit a_fVisit)
{
    QList<VornTransferEntry*> lStack;
    const auto fPushFoldersOf = [&lStack](const VornTransferEntry* a_pParent) {
        for (auto it = a_pParent->m_lChildren.crbegin(); it != a_pParent->m_lChildren.crend(); ++it) {
            if ((*it)->m_bFolder)
                lStack.append(*it);
        }
    };
    fPushFoldersOf(a_pFolder);
    while (!lStack.isEmpty()) {
        VornTransferEntry* pFolder = lStack.takeLast();
        a_fVisit(pFolder);
        fPushFoldersOf(pFolder);
    }
}

// The tree indexed by path for one merge, so that each new entry finds its
// place in time proportional to its path's depth, not to the tree's size.
// The places found are those of a search from the top-level entries in list
// order, each folder's children in order, as long as no folder of one
// top-level entry's tree holds two folders of the same path.
class Places
{
public:
    using Key = QPair<const VornTransferEntry*, QString>;

    explicit Places(const QList<VornTransferEntry*>& a_lTop)
    {
        for (VornTransferEntry* pTop : a_lTop) {
            addTop(pTop, absoluteOf(QFileInfo(pTop->m_sPath)));
            if (pTop->m_bFolder) {
                forEachFolderBelow(pTop, [this, pTop](VornTransferEntry* a_pFolder) {
                    addFolder(pTop, a_pFolder, absoluteOf(QFileInfo(a_pFolder->m_sPath)));
                });
            }
        }
    }

    void addTop(VornTransferEntry* a_pTop, const QString& a_sPath)
    {
        m_mRank.insert(a_pTop, m_nNextRank++);
        m_mTopPaths.insert(a_sPath, a_pTop);
        m_mPathOf.insert(a_pTop, a_sPath);
        if (a_pTop->m_bFolder) {
            m_mTopFolders.insert(a_sPath, a_pTop);
            addFolder(a_pTop, a_pTop, a_sPath);
        }
    }

    void addFolder(const VornTransferEntry* a_pTop, VornTransferEntry* a_pFolder, const QString& a_sPath)
    {
        m_mPathOf.insert(a_pFolder, a_sPath);
        const Key oKey(a_pTop, a_sPath);
        if (!m_mFolders.contains(oKey))
            m_mFolders.insert(oKey, a_pFolder);
    }

    // The first top-level folder whose path holds a_sPath, with its rank.
    VornTransferEntry* firstTopHolding(const QString& a_sPath, int& a_rnRank) const
    {
        VornTransferEntry* pFound = nullptr;
        forEachAncestor(a_sPath, [&](const QString& a_sFolder) {
            for (auto it = m_mTopFolders.constFind(a_sFolder); it != m_mTopFolders.cend() && it.key() == a_sFolder;
                 ++it)
                keepEarliest(it.value(), pFound, a_rnRank);
            return false;
        });
        return pFound;
    }

    // The first top-level entry that lies inside the folder a_sPath.
    VornTransferEntry* firstTopInside(const QString& a_sPath, int& a_rnRank) const
    {
        const QString sPrefix = a_sPath + QDir::separator();
        VornTransferEntry* pFound = nullptr;
        for (auto it = m_mTopPaths.lowerBound(sPrefix); it != m_mTopPaths.cend() && it.key().startsWith(sPrefix);
             ++it)
            keepEarliest(it.value(), pFound, a_rnRank);
        return pFound;
    }

    // The deepest folder of a_pTop's tree whose path holds a_sPath.
    VornTransferEntry* deepestFolder(VornTransferEntry* a_pTop, const QString& a_sPath) const
    {
        VornTransferEntry* pFound = nullptr;
        forEachAncestor(a_sPath, [&](const QString& a_sFolder) {
            pFound = m_mFolders.value(Key(a_pTop, a_sFolder));
            return pFound != nullptr;
        });
        return pFound ? pFound : a_pTop;
    }

    // a_pMoved, a top-level entry, now lies in a_pTop's tree.
    void moveUnder(VornTransferEntry* a_pMoved, VornTransferEntry* a_pTop)
    {
        m_mRank.remove(a_pMoved);
        const QString sPath = m_mPathOf.value(a_pMoved);
        m_mTopPaths.remove(sPath, a_pMoved);
        if (!a_pMoved->m_bFolder)
            return;
        m_mTopFolders.remove(sPath, a_pMoved);
        // Its folders are now found from the new top-level entry, after the
        // ones already there.
        const auto fMove = [this, a_pMoved, a_pTop](VornTransferEntry* a_pFolder) {
            const QString sFolder = m_mPathOf.value(a_pFolder);
            const Key oOld(a_pMoved, sFolder);
            if (m_mFolders.value(oOld) == a_pFolder)
                m_mFolders.remove(oOld);
            addFolder(a_pTop, a_pFolder, sFolder);
        };
        fMove(a_pMoved);
        forEachFolderBelow(a_pMoved, fMove);
    }

private:
    // a_pCandidate, a top-level entry, when it comes before a_rpFound (or
    // none was found yet): the entry that comes first in the list decides.
    void keepEarliest(VornTransferEntry* a_pCandidate, VornTransferEntry*& a_rpFound, int& a_rnRank) const
    {
        const int nRank = m_mRank.value(a_pCandidate);
        if (!a_rpFound || nRank < a_rnRank) {
            a_rpFound = a_pCandidate;
            a_rnRank = nRank;
        }
    }

    QHash<const VornTransferEntry*, int> m_mRank;
    int m_nNextRank = 0;
    QMultiMap<QString, VornTransferEntry*> m_mTopPaths;
    QMultiHash<QString, VornTransferEntry*> m_mTopFolders;
    QHash<Key, VornTransferEntry*> m_mFolders;
    QHash<const VornTransferEntry*, QString> m_mPathOf;
};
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

VornTransferEntry* VornTransferDetailModel::parentOf(const VornTransferEntry* a_pEntry) const
{
    knowParents();
    return m_mParents.value(a_pEntry).first;
}

QModelIndex VornTransferDetailModel::indexOf(const VornTransferEntry* a_pEntry) const
{
    knowParents();
    const auto it = m_mParents.constFind(a_pEntry);
    if (!a_pEntry || it == m_mParents.cend())
        return QModelIndex();
    return createIndex(it->second, 0, const_cast<VornTransferEntry*>(a_pEntry));
}

void VornTransferDetailModel::knowParents() const
{
    if (m_bParentsKnown)
        return;
    m_mParents.clear();
    QList<VornTransferEntry*> lStack{m_pRoot};
    while (!lStack.isEmpty()) {
        VornTransferEntry* pNode = lStack.takeLast();
        for (int nRow = 0; nRow < pNode->m_lChildren.size(); ++nRow) {
            VornTransferEntry* pChild = pNode->m_lChildren.at(nRow);
            m_mParents.insert(pChild, qMakePair(pNode, nRow));
            if (!pChild->m_lChildren.isEmpty())
                lStack.append(pChild);
        }
    }
    m_bParentsKnown = true;
}

QModelIndex VornTransferDetailModel::parent(const QModelIndex& a_oIndex) const
{
    if (!a_oIndex.isValid())
        return QModelIndex();
    // A view asks for parents all the time: a search of the tree for each
    // would make showing a large tree take the square of its size.
    VornTransferEntry* pParent = parentOf(static_cast<VornTransferEntry*>(a_oIndex.internalPointer()));
    if (!pParent || pParent == m_pRoot)
        return QModelIndex();
    return createIndex(m_mParents.value(pParent).second, 0, pParent);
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

QVariant VornTransferDetailModel::headerData(int a_nSection, Qt::Orientation a_eOrientation, int a_nRole) const
{
    if (a_eOrientation != Qt::Horizontal || (a_nRole != Qt::DisplayRole && a_nRole != Qt::AccessibleTextRole))
        return QAbstractItemModel::headerData(a_nSection, a_eOrientation, a_nRole);
    switch (a_nSection) {
    case 0:
        return tr("Nom (taille)");
    case 1:
        return tr("Ouvrir");
    case 2:
        return tr("Retirer du transfert");
    default:
        return QVariant();
    }
}

QVariant VornTransferDetailModel::data(const QModelIndex& a_oIndex, int a_nRole) const
{
    if (a_nRole == Qt::SizeHintRole)
        return QSize(320, 32);
    if (!a_oIndex.isValid())
        return QVariant();
    const VornTransferEntry* pEntry = static_cast<VornTransferEntry*>(a_oIndex.internalPointer());
    // The eye and the bin show icons only: a screen reader says what they do
    // and to which entry.
    if (a_oIndex.column() != 0)
        return a_nRole == Qt::AccessibleTextRole ? actionName(pEntry, a_oIndex.column()) : QVariant();
    if (a_nRole == Qt::DisplayRole)
        return pEntry->m_sDisplayName + QStringLiteral(" (%1)").arg(KSUtilities::formatMemorySize(
                                            quint64(qMax<qint64>(pEntry->m_nSize, 0))));
    if (a_nRole == Qt::DecorationRole && pEntry->m_bFolder)
        return *g_pFolderPix;
    return QVariant();
}

QString VornTransferDetailModel::actionName(const VornTransferEntry* a_pEntry, int a_nColumn)
{
    if (a_nColumn == 1)
        return tr("Ouvrir %1").arg(a_pEntry->m_sDisplayName);
    if (a_nColumn == 2)
        return tr("Retirer %1 du transfert").arg(a_pEntry->m_sDisplayName);
    return QString();
}

Qt::ItemFlags VornTransferDetailModel::flags(const QModelIndex& a_oIndex) const
{
    Qt::ItemFlags oFlags = QAbstractItemModel::flags(a_oIndex);
    if (a_oIndex.column() == 1 || a_oIndex.column() == 2)
        oFlags |= Qt::ItemIsEditable | Qt::ItemIsEnabled;
    // Expanding the whole tree then looks into folders only.
    if (a_oIndex.isValid() && !static_cast<const VornTransferEntry*>(a_oIndex.internalPointer())->m_bFolder)
        oFlags |= Qt::ItemNeverHasChildren;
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
    VornTransferEntry* pParent = parentOf(a_pEntry);
    beginResetModel();
    m_bParentsKnown = false;
    if (pParent) {
        m_rlEntries.removeOne(a_pEntry);
        pParent->m_lChildren.removeOne(a_pEntry);
    }
    for (VornTransferEntry* pChild : qAsConst(m_pRoot->m_lChildren))
        updateTransferFileSize(pChild);
    endResetModel();
    delete a_pEntry;
}

QList<VornTransferEntry*> VornTransferDetailModel::placesOf(const QStringList& a_lPaths) const
{
    const Places oPlaces(m_pRoot->m_lChildren);
    QList<VornTransferEntry*> lPlaces;
    lPlaces.reserve(a_lPaths.size());
    for (const QString& sPath : a_lPaths) {
        const QString sAbsolute = absoluteOf(QFileInfo(sPath));
        int nRank = 0;
        VornTransferEntry* pTop = oPlaces.firstTopHolding(sAbsolute, nRank);
        lPlaces.append(pTop ? oPlaces.deepestFolder(pTop, sAbsolute) : m_pRoot);
    }
    return lPlaces;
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
    m_bParentsKnown = false;
    Places oPlaces(m_pRoot->m_lChildren);
    for (VornTransferEntry* pItem : a_lItems) {
        const QString sPath = absoluteOf(QFileInfo(pItem->m_sPath));
        const QString sName = sPath.mid(sPath.lastIndexOf(QDir::separator()) + 1);
        // The first top-level entry (in list order) that is a folder holding
        // the path, or that lies inside the new folder, decides.
        int nHolder = 0;
        VornTransferEntry* pHolder = oPlaces.firstTopHolding(sPath, nHolder);
        int nInside = 0;
        VornTransferEntry* pInside = pItem->m_bFolder ? oPlaces.firstTopInside(sPath, nInside) : nullptr;
        if (pHolder && (!pInside || nHolder < nInside)) {
            // The deepest folder of that entry's tree whose path holds it.
            VornTransferEntry* pFolder = oPlaces.deepestFolder(pHolder, sPath);
            pItem->m_sPath = sPath;
            pItem->m_sDisplayName = sName;
            if (pItem->m_bFolder) {
                pItem->m_nSize = 0;
                oPlaces.addFolder(pHolder, pItem, sPath);
            }
            pFolder->m_lChildren.append(pItem);
            continue;
        }
        pItem->m_sDisplayName = sName;
        pItem->m_sPath = sPath;
        if (pItem->m_bFolder)
            pItem->m_nSize = 0;
        if (pInside) {
            // The existing entry lies inside the new folder: it moves into it.
            pItem->m_lChildren.append(pInside);
            m_pRoot->m_lChildren.removeOne(pInside);
            m_rlEntries.removeOne(pInside);
        }
        m_pRoot->m_lChildren.append(pItem);
        m_rlEntries.append(pItem);
        oPlaces.addTop(pItem, sPath);
        if (pInside)
            oPlaces.moveUnder(pInside, pItem);
    }
    endResetModel();
}

} // namespace kestrane
