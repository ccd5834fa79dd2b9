#include "vorntransferwalk.h"

#include "vorntransferentry.h"

#include <QDir>
#include <QFileInfo>

namespace kestrane {

namespace {

QStringList listingOf(const QString& a_sFolder)
{
    QStringList lPaths;
    const QStringList lNames = QDir(a_sFolder).entryList();
    for (const QString& sName : lNames) {
        if (sName == QLatin1String(".") || sName == QLatin1String(".."))
            continue;
        lPaths.append(a_sFolder + QLatin1Char('/') + sName);
    }
    return lPaths;
}

bool isInside(const QString& a_sPath, const QString& a_sRoot)
{
    return a_sPath == a_sRoot || a_sPath.startsWith(a_sRoot.endsWith(QLatin1Char('/')) ? a_sRoot
                                                                                        : a_sRoot + QLatin1Char('/'));
}

// Shared rule of the walk and of the folder collection.
bool followLink(const QFileInfo& a_oInfo, const QString& a_sRoot, QSet<QString>& a_rVisited)
{
    const QString sTarget = a_oInfo.canonicalFilePath();
    if (sTarget.isEmpty() || !isInside(sTarget, a_sRoot))
        return false;
    if (!a_oInfo.isDir())
        return true;
    if (a_rVisited.contains(sTarget))
        return false;
    a_rVisited.insert(sTarget);
    return true;
}

} // namespace

VornTransferWalk::VornTransferWalk(FileLimit a_fFileLimit) : m_fFileLimit(std::move(a_fFileLimit)) {}

qint64 VornTransferWalk::run(const QStringList& a_lPaths, bool& a_rbTooLarge, QList<VornTransferEntry*>& a_rlEntries)
{
    return walk(a_lPaths, a_rbTooLarge, a_rlEntries, true);
}

bool VornTransferWalk::mayFollow(const QString& a_sPath)
{
    const QFileInfo oInfo(a_sPath);
    if (oInfo.isDir() && !oInfo.isSymLink())
        m_oVisited.insert(oInfo.canonicalFilePath());
    if (!oInfo.isSymLink() || followLink(oInfo, m_sRoot, m_oVisited))
        return true;
    m_lSkipped.append(a_sPath);
    return false;
}

qint64 VornTransferWalk::walk(const QStringList& a_lPaths, bool& a_rbTooLarge, QList<VornTransferEntry*>& a_rlEntries,
                              bool a_bTopLevel)
{
    qint64 nTotal = 0;
    for (const QString& sPath : a_lPaths) {
        const QFileInfo oInfo(sPath);
        if (!oInfo.exists())
            return -1;
        if (a_bTopLevel) {
            // Each chosen path is a tree of its own.
            m_sRoot = oInfo.canonicalFilePath();
            m_oVisited = {m_sRoot};
        } else if (!mayFollow(sPath)) {
            continue;
        }

        auto* pEntry = new VornTransferEntry;
        pEntry->m_sPath = sPath;
        pEntry->m_sDisplayName = a_bTopLevel ? VornTransferEntry::nameOf(sPath) : oInfo.fileName();
        if (!pEntry->identify()) {
            // Nothing can be read from a FIFO or a device without waiting on
            // someone else, or ever coming to an end.
            delete pEntry;
            m_lSpecial.append(sPath);
            continue;
        }
        a_rlEntries.append(pEntry);

        if (oInfo.isDir()) {
            pEntry->m_bFolder = true;
            m_bHasFolder = true;
            const qint64 nSize = walk(listingOf(sPath), a_rbTooLarge, pEntry->m_lChildren, false);
            if (nSize < 0)
                return -1;
            pEntry->m_nSize = nSize;
            nTotal += nSize;
        } else {
            pEntry->m_nSize = oInfo.size();
            ++m_nFileCount;
            if (pEntry->m_nSize > m_fFileLimit(pEntry->m_nSize))
                a_rbTooLarge = true;
            nTotal += pEntry->m_nSize;
        }
    }
    return nTotal;
}

QStringList VornTransferWalk::collectFolder(const QString& a_sFolder, QStringList& a_rlSkipped)
{
    const QString sRoot = QFileInfo(a_sFolder).canonicalFilePath();
    QSet<QString> oVisited{sRoot};
    QStringList lResult{a_sFolder};
    QStringList lStack{a_sFolder};
    while (!lStack.isEmpty()) {
        const QString sPath = lStack.takeLast();
        if (!QFileInfo(sPath).isDir())
            continue;
        for (const QString& sChild : listingOf(sPath)) {
            const QFileInfo oInfo(sChild);
            if (oInfo.isSymLink() && !followLink(oInfo, sRoot, oVisited)) {
                a_rlSkipped.append(sChild);
                continue;
            }
            if (oInfo.isDir() && !oInfo.isSymLink())
                oVisited.insert(oInfo.canonicalFilePath());
            lResult.append(sChild);
            lStack.append(sChild);
        }
    }
    return lResult;
}

} // namespace kestrane
