#pragma once

#include "transfer/vorntransfersource.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <utility>

namespace kestrane {

class VornTransferEntry;

// Turns chosen paths into entries, counting files and adding up sizes.
// Folders are read with their own descriptors (no hidden entries, by name
// without regard to case): every name is looked up once, relative to its
// folder's descriptor and without following a link, and the entry takes its
// identity from that very look-up; a folder is then listed through the
// descriptor of that look-up. A name swapped afterwards, or a folder above
// it, changes nothing the walk records. Inside a chosen folder a link is
// followed only when it stays inside that folder, and a link to a folder only
// once: links that leave the tree or lead back into it are left out and
// listed in skipped(), so the walk always ends. The walk takes time in
// proportion to the entries and holds one descriptor per folder level.
class VornTransferWalk
{
public:
    // The per-file limit for a file of the given size (the lookup's default is
    // that size, so without a limit no file is too large).
    using FileLimit = std::function<qint64(qint64)>;

    // Deeper folders and longer paths in the transfer would not extract on
    // the recipients' systems: such an entry is left out (with what is below
    // it) and named in tooDeep().
    static constexpr int kMaxDepth = 256;
    static constexpr int kMaxPathBytes = 4095;

    explicit VornTransferWalk(FileLimit a_fFileLimit);

    // Appends one entry per path to the list (folders with their contents) and
    // returns the total size of the files found, or -1 as soon as a path does
    // not exist or the walk is cancelled (the entries made so far stay). Sets
    // a_rbTooLarge when a file is above its limit, and never clears it.
    // Top-level entries are named with VornTransferEntry::nameOf.
    qint64 run(const QStringList& a_lPaths, bool& a_rbTooLarge, QList<VornTransferEntry*>& a_rlEntries);

    // The walk stops at the next entry once the flag is set (from any thread).
    void setCancel(const std::atomic<bool>* a_pCancel) { m_pCancel = a_pCancel; }
    bool cancelled() const { return m_bCancelled; }
    // How many names the walk has looked at so far; read from any thread
    // while it runs, to show its progress.
    int seen() const { return m_nSeen.load(std::memory_order_relaxed); }

    int fileCount() const { return m_nFileCount; }
    bool hasFolder() const { return m_bHasFolder; }
    const QStringList& skipped() const { return m_lSkipped; }
    // Paths that are neither folders nor regular files (FIFOs, devices,
    // sockets, links to them): left out of the entries.
    const QStringList& special() const { return m_lSpecial; }
    // Folders whose contents could not be read (rights): sent empty.
    const QStringList& unlisted() const { return m_lUnlisted; }
    // Files that could not be opened for reading (rights): left out.
    const QStringList& unreadable() const { return m_lUnreadable; }
    // Names that are not valid UTF-8 (shown with replacement characters): a
    // recipient could not be given them as they are; left out.
    const QStringList& badNames() const { return m_lBadNames; }
    const QStringList& tooDeep() const { return m_lTooDeep; }
    // Whether anything at all was left out.
    bool leftOutAny() const;

    // Test seam: called with a name's path right after its look-up, before
    // what was found is used.
    static void setLookupHook(std::function<void(const QString&)> a_fHook);

private:
    struct Frame;
    qint64 walkFolder(VornTransferEntry* a_pTop, int a_nFd, bool& a_rbTooLarge);
    // Lists a folder's visible names, sorted; false when it cannot be read.
    bool listNames(int a_nFd, const QString& a_sPath, std::vector<std::pair<QString, QByteArray>>& a_rlNames);
    // Where a link below the chosen folder leads, as a place inside it and an
    // O_PATH descriptor; -1 when it leads nowhere, -2 when outside.
    int resolveLink(const Frame& a_oFolder, const QByteArray& a_oName, VornTransferSource::PlacePtr& a_rpPlace);
    bool isCancelled();

    FileLimit m_fFileLimit;
    const std::atomic<bool>* m_pCancel = nullptr;
    bool m_bCancelled = false;
    std::atomic<int> m_nSeen{0};
    int m_nFileCount = 0;
    bool m_bHasFolder = false;
    QStringList m_lSkipped;
    QStringList m_lSpecial;
    QStringList m_lUnlisted;
    QStringList m_lUnreadable;
    QStringList m_lBadNames;
    QStringList m_lTooDeep;
    // The chosen folder being walked: its place, a descriptor of it, and the
    // device and inode of every folder reached below it.
    VornTransferSource::PlacePtr m_pRoot;
    int m_nRootFd = -1;
    QSet<QPair<quint64, quint64>> m_oVisited;
};

} // namespace kestrane
