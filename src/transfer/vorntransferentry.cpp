#include "vorntransferentry.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kestrane {

VornTransferEntry::~VornTransferEntry()
{
    qDeleteAll(m_lChildren);
}

void VornTransferEntry::setChildren(const QList<VornTransferEntry*>& a_lChildren)
{
    m_lChildren = a_lChildren;
}

QString VornTransferEntry::nameOf(const QString& a_sPath)
{
    return QFileInfo(QDir::cleanPath(QFileInfo(a_sPath).absoluteFilePath())).fileName();
}

bool VornTransferEntry::isSafeName(const QString& a_sName)
{
    if (a_sName.isEmpty() || a_sName == QLatin1String(".") || a_sName == QLatin1String(".."))
        return false;
    for (const QChar cChar : a_sName) {
        if (cChar == QLatin1Char('/') || cChar == QLatin1Char('\\') || cChar == QLatin1Char(':') ||
            cChar.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QStringList VornTransferEntry::refusedNames(const QList<VornTransferEntry*>& a_lEntries)
{
    QStringList lRefused;
    QList<const QList<VornTransferEntry*>*> lLevels{&a_lEntries};
    while (!lLevels.isEmpty()) {
        const QList<VornTransferEntry*>& lLevel = *lLevels.takeFirst();
        QSet<QString> oSeen;
        for (const VornTransferEntry* pEntry : lLevel) {
            const QString& sName = pEntry->m_sDisplayName;
            if ((!isSafeName(sName) || oSeen.contains(sName)) && !lRefused.contains(sName))
                lRefused.append(sName);
            oSeen.insert(sName);
            if (pEntry->m_bFolder)
                lLevels.append(&pEntry->m_lChildren);
        }
    }
    return lRefused;
}

bool VornTransferEntry::identify()
{
    const QFileInfo oInfo(m_sPath);
    bool bRegular = false;
    if (!VornTransferSource::identify(m_sPath, m_nDevice, m_nInode, bRegular))
        return false;
    m_sRealPath = oInfo.canonicalFilePath();
    return bRegular || oInfo.isDir();
}

VornTransferSource::Result VornTransferEntry::open(QFile& a_rFile) const
{
    // Never identified: nothing the walk saw may be read.
    if (m_sRealPath.isEmpty())
        return VornTransferSource::Result::Changed;
    return VornTransferSource::open(m_sRealPath, m_nDevice, m_nInode, a_rFile);
}

} // namespace kestrane
