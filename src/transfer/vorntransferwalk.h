#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kestrane {

class VornTransferEntry;

// Turns chosen paths into entries, counting files and adding up sizes.
// Folders are read with the ordinary listing (no hidden or system entries,
// by name without regard to case). Inside a chosen folder a link is followed
// only when it stays inside that folder, and a link to a folder only once:
// links that leave the tree or lead back into it are left out and listed in
// skipped(), so the walk always ends.
class VornTransferWalk
{
public:
    // The per-file limit for a file of the given size (the lookup's default is
    // that size, so without a limit no file is too large).
    using FileLimit = std::function<qint64(qint64)>;

    explicit VornTransferWalk(FileLimit a_fFileLimit);

    // Appends one entry per path to the list (folders with their contents) and
    // returns the total size of the files found, or -1 as soon as a path does
    // not exist (the entries made so far stay). Sets a_rbTooLarge when a file
    // is above its limit, and never clears it. Top-level entries are named
    // with VornTransferEntry::nameOf.
    qint64 run(const QStringList& a_lPaths, bool& a_rbTooLarge, QList<VornTransferEntry*>& a_rlEntries);

    int fileCount() const { return m_nFileCount; }
    bool hasFolder() const { return m_bHasFolder; }
    const QStringList& skipped() const { return m_lSkipped; }
    // Paths that are neither folders nor regular files (FIFOs, devices,
    // sockets, links to them): left out of the entries.
    const QStringList& special() const { return m_lSpecial; }

    // The folder and every path below it, the folder first, each folder's
    // listing in order; links are left out as by the walk.
    static QStringList collectFolder(const QString& a_sFolder, QStringList& a_rlSkipped);

private:
    qint64 walk(const QStringList& a_lPaths, bool& a_rbTooLarge, QList<VornTransferEntry*>& a_rlEntries,
                bool a_bTopLevel);
    // Whether a listed path may be entered; false (and listed as skipped) for a
    // link leaving the tree or reaching a folder already walked.
    bool mayFollow(const QString& a_sPath);

    FileLimit m_fFileLimit;
    int m_nFileCount = 0;
    bool m_bHasFolder = false;
    QStringList m_lSkipped;
    QStringList m_lSpecial;
    // Real path of the chosen folder being walked and of the folders reached.
    QString m_sRoot;
    QSet<QString> m_oVisited;
};

} // namespace kestrane
