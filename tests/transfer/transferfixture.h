#pragma once

// Small helpers of the transfer tests: files of a given size and the names
// of a list of entries.

#include "transfer/vorntransferentry.h"

#include <QFile>
#include <QStringList>

namespace vorntest {

// A file of the given size without writing it (a sparse file).
inline bool makeFile(const QString& a_sPath, qint64 a_nSize)
{
    QFile oFile(a_sPath);
    return oFile.open(QIODevice::WriteOnly) && oFile.resize(a_nSize);
}

inline QStringList namesOf(const QList<kestrane::VornTransferEntry*>& a_lEntries)
{
    QStringList lNames;
    for (const kestrane::VornTransferEntry* pEntry : a_lEntries)
        lNames << pEntry->m_sDisplayName;
    return lNames;
}

} // namespace vorntest
