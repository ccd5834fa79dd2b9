#pragma once

#include "transfer/vorntransfersource.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFile;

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
    // Takes a tree apart: each entry on its own (its children cleared), a
    // folder before what it holds, in the tree's order. The list returned
    // owns them all; a_rlTree is left empty.
    static QList<VornTransferEntry*> flattened(QList<VornTransferEntry*>& a_rlTree);

    // Takes what m_sPath is now, links followed (a path the user chose):
    // its place, and with it its real path, device and inode. False when
    // nothing is there or it is neither a folder nor a regular file (a FIFO,
    // a device, a socket). Entries found below a chosen folder get their
    // place from the walk instead.
    bool identify();
    // What tells the same files from one run to the next: the SHA-256 (in
    // hexadecimal) of one line per entry of the tree, its kind, real path,
    // size and last modification as the walk saw them, the lines sorted (the
    // order the paths were given in does not count). Empty without entries.
    static QString identityOf(const QList<VornTransferEntry*>& a_lEntries);

    // A new entry for a path the user chose, identified as identify() does,
    // with its kind and size; a_rbThere is false when nothing was there to
    // look at (the entry then has no place). a_pReadable, when given, is
    // false for a file that cannot be opened for reading. The caller owns the
    // entry.
    static VornTransferEntry* chosen(const QString& a_sPath, bool& a_rbThere, bool* a_pReadable = nullptr);
    // Opens the identified file for reading (see VornTransferSource::open).
    VornTransferSource::Result open(QFile& a_rFile) const;

    bool m_bFolder = false;
    QString m_sPath;
    QList<VornTransferEntry*> m_lChildren;
    QString m_sDisplayName;
    qint64 m_nSize = 0;
    // Set by identify() or by the walk: what the build may read, and only
    // that (see VornTransferSource).
    VornTransferSource::PlacePtr m_pPlace;
};

} // namespace kestrane
