/*
 * Builds and inspects trees of transfer entries, in which each folder deletes its children when it
 * is deleted. refusedNames and identityOf walk a tree without changing it, while flattened takes
 * it apart into one list that owns every entry. identify and chosen fill m_pPlace from
 * VornTransferSource::identify, and open reads only through that place.
 */
#include "vorntransferentry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace kestrane {

VornTransferEntry::~VornTransferEntry()
{
    // Deletion is recursive: each child's destructor deletes its own children.
    qDeleteAll(m_lChildren);
}

void VornTransferEntry::setChildren(const QList<VornTransferEntry*>& a_lChildren)
{
    m_lChildren = a_lChildren;
}

QString VornTransferEntry::nameOf(const QString& a_sPath)
{
    // The absolute path is cleaned, so "dir/" gives "/current/dir" and then "dir". The root "/"
    // yields an empty name, which isSafeName refuses.
    return QFileInfo(QDir::cleanPath(QFileInfo(a_sPath).absoluteFilePath())).fileName();
}

bool VornTransferEntry::isSafeName(const QString& a_sName)
{
    if (a_sName.isEmpty() || a_sName == QLatin1String(".") || a_sName == QLatin1String(".."))
        return false;
    for (const QChar cChar : a_sName) {
        // Slash, backslash and colon are refused, as is any character of the control category.
        if (cChar == QLatin1Char('/') || cChar == QLatin1Char('\\') || cChar == QLatin1Char(':') ||
            cChar.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QStringList VornTransferEntry::refusedNames(const QList<VornTransferEntry*>& a_lEntries)
{
    QStringList lRefused;
    // The tree is walked level by level, one list of siblings at a time. Duplicates are judged
    // only among siblings, so the same name in two different folders is accepted.
    QList<const QList<VornTransferEntry*>*> lLevels{&a_lEntries};
    while (!lLevels.isEmpty()) {
        const QList<VornTransferEntry*>& lLevel = *lLevels.takeFirst();
        QSet<QString> oSeen;
        for (const VornTransferEntry* pEntry : lLevel) {
            const QString& sName = pEntry->m_sDisplayName;
            // A name is recorded only once. For example, siblings "a", "a", "a" add "a" to the
            // list a single time.
            if ((!isSafeName(sName) || oSeen.contains(sName)) && !lRefused.contains(sName))
                lRefused.append(sName);
            oSeen.insert(sName);
            // Only folders have their children queued; a non-folder's list is not visited.
            if (pEntry->m_bFolder)
                lLevels.append(&pEntry->m_lChildren);
        }
    }
    return lRefused;
}

QString VornTransferEntry::identityOf(const QList<VornTransferEntry*>& a_lEntries)
{
    QList<QByteArray> lLines;
    // The stack walk visits every entry depth-first. Its order does not matter, since the lines
    // are sorted before hashing.
    QList<const VornTransferEntry*> lStack;
    for (const VornTransferEntry* pEntry : a_lEntries)
        lStack.append(pEntry);
    while (!lStack.isEmpty()) {
        const VornTransferEntry* pEntry = lStack.takeLast();
        for (const VornTransferEntry* pChild : pEntry->m_lChildren)
            lStack.append(pChild);
        const VornTransferSource::Place* pPlace = pEntry->m_pPlace.get();
        QByteArray oLine(pEntry->m_bFolder ? "D " : "F ");
        if (pPlace) {
            std::vector<const VornTransferSource::Place*> lSteps;
            // The line's path is the root place's name followed by each step's name, joined by
            // '/', in the order rootOf fills lSteps.
            oLine += VornTransferSource::rootOf(pPlace, &lSteps)->name;
            for (const VornTransferSource::Place* pStep : lSteps)
                oLine += '/' + pStep->name;
            oLine += ' ' + QByteArray::number(pPlace->size) + ' ' + QByteArray::number(pPlace->modified);
        } else {
            // Without a place, the line holds the given path in local 8-bit encoding and the
            // entry's size, with no modification time.
            oLine += QFile::encodeName(pEntry->m_sPath) + ' ' + QByteArray::number(pEntry->m_nSize);
        }
        lLines.append(oLine);
    }
    if (lLines.isEmpty())
        return QString();
    // Sorting makes the digest independent of the order the entries were given in and of the walk.
    std::sort(lLines.begin(), lLines.end());
    QCryptographicHash oHash(QCryptographicHash::Sha256);
    for (const QByteArray& oLine : qAsConst(lLines)) {
        // A name may hold any byte but NUL: each line ends with one.
        oHash.addData(oLine);
        // The NUL after each line keeps "ab" then "c" from hashing the same as "a" then "bc".
        oHash.addData("\0", 1);
    }
    // The result is 64 hexadecimal characters.
    return QString::fromLatin1(oHash.result().toHex());
}

QList<VornTransferEntry*> VornTransferEntry::flattened(QList<VornTransferEntry*>& a_rlTree)
{
    QList<VornTransferEntry*> lItems;
    QList<VornTransferEntry*> lStack;
    // Pushing in reverse makes takeLast pop the entries in their original order. Doing the same
    // for children gives pre-order: A[a1,a2],B becomes A, a1, a2, B.
    for (auto it = a_rlTree.crbegin(); it != a_rlTree.crend(); ++it)
        lStack.append(*it);
    // The caller's list is emptied at once; from here the only owner of these entries is lItems.
    a_rlTree.clear();
    while (!lStack.isEmpty()) {
        VornTransferEntry* pEntry = lStack.takeLast();
        for (auto it = pEntry->m_lChildren.crbegin(); it != pEntry->m_lChildren.crend(); ++it)
            lStack.append(*it);
        // Cleared so that deleting one item of the result does not also delete the items after it.
        pEntry->m_lChildren.clear();
        lItems.append(pEntry);
    }
    return lItems;
}

bool VornTransferEntry::identify()
{
    VornTransferSource::PlacePtr pPlace;
    bool bFolder = false;
    bool bKnown = false;
    qint64 nSize = 0;
    // The kind and size found here are dropped; only the place is kept. On failure, or when the
    // kind is unknown, m_pPlace stays as it was.
    if (!VornTransferSource::identify(m_sPath, pPlace, bFolder, bKnown, nSize) || !bKnown)
        return false;
    m_pPlace = pPlace;
    return true;
}

VornTransferEntry* VornTransferEntry::chosen(const QString& a_sPath, bool& a_rbThere, bool* a_pReadable)
{
    // An entry is returned even when nothing is at the path, and the caller owns it.
    auto* pItem = new VornTransferEntry;
    pItem->m_sPath = a_sPath;
    VornTransferSource::PlacePtr pPlace;
    bool bKnown = false;
    a_rbThere = VornTransferSource::identify(a_sPath, pPlace, pItem->m_bFolder, bKnown, pItem->m_nSize, a_pReadable);
    // The kind and size may be filled even when the place is not kept.
    if (a_rbThere && bKnown)
        pItem->m_pPlace = pPlace;
    return pItem;
}

VornTransferSource::Result VornTransferEntry::open(QFile& a_rFile) const
{
    // Never identified: nothing the walk saw may be read.
    return VornTransferSource::open(m_pPlace, a_rFile);
}

} // namespace kestrane
