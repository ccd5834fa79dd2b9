#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrane {

// One file or folder of a transfer. A folder owns its children; the
// controller's list owns the top-level entries.
class VornTransferEntry
{
public:
    VornTransferEntry() = default;
    VornTransferEntry(const VornTransferEntry&) = delete;
    VornTransferEntry& operator=(const VornTransferEntry&) = delete;
    ~VornTransferEntry();

    // Replaces the list of children by a copy of the given one; the entries
    // are shared and the former children are neither released nor changed.
    void setChildren(const QList<VornTransferEntry*>& a_lChildren);

    // The name a path gets in the transfer: the last component of its cleaned
    // absolute form, so "." or "dir/" name the real folder.
    static QString nameOf(const QString& a_sPath);
    // Whether a recipient can extract an entry of this name safely: no
    // separator, drive or stream mark, no control character, not "." or "..".
    static bool isSafeName(const QString& a_sName);
    // Names of the tree that a recipient could not extract safely: unsafe names
    // and names met twice on one level (each named once).
    static QStringList refusedNames(const QList<VornTransferEntry*>& a_lEntries);

    bool m_bFolder = false;
    QString m_sPath;
    QList<VornTransferEntry*> m_lChildren;
    QString m_sDisplayName;
    qint64 m_nSize = 0;
};

} // namespace kestrane
