#pragma once

// Small helpers of the transfer tests: files of a given size and the names
// of a list of entries.

#include "core/vornworkfiles.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorntest {

// The identity of a_lPaths's files as a walk finds them (empty when the
// walk fails); the program's data folder where their records lie is made.
inline QString identityOf(const QStringList& a_lPaths)
{
    kestrane::VornTransferController oWalker(a_lPaths);
    bool bTooLarge = false;
    QList<kestrane::VornTransferEntry*> lEntries;
    const bool bWalked = oWalker.getTransferSize(a_lPaths, bTooLarge, lEntries) >= 0;
    qDeleteAll(lEntries);
    if (!bWalked || !kestrane::VornWorkFiles::makePrivateFolder(kestrane::VornTransferController::pendingFolder()))
        return QString();
    return oWalker.m_sFilesIdentity;
}

// A file of the given size without writing it (a sparse file).
inline bool makeFile(const QString& a_sPath, qint64 a_nSize)
{
    QFile oFile(a_sPath);
    return oFile.open(QIODevice::WriteOnly) && oFile.resize(a_nSize);
}

// Moves a file's modification time a second on: a change made within the
// same tick of the file system's clock shows as one all the same.
inline bool modifiedLater(const QString& a_sPath)
{
    struct stat oInfo;
    const QByteArray oPath = QFile::encodeName(a_sPath);
    if (::stat(oPath.constData(), &oInfo) != 0)
        return false;
    struct timespec aTimes[2] = {oInfo.st_atim, oInfo.st_mtim};
    aTimes[1].tv_sec += 1;
    return ::utimensat(AT_FDCWD, oPath.constData(), aTimes, 0) == 0;
}

// As root every file can be read: for as long as this object lives, the
// calling thread (and the threads it starts meanwhile) sets aside the rights
// that pass over file modes, and meets them as any user does.
class FileModesApply
{
public:
    FileModesApply()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_oHeader, m_aSaved) != 0)
            return;
        __user_cap_data_struct aLess[2] = {m_aSaved[0], m_aSaved[1]};
        aLess[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_bSet = ::syscall(SYS_capset, &m_oHeader, aLess) == 0;
    }
    ~FileModesApply()
    {
        if (m_bSet)
            ::syscall(SYS_capset, &m_oHeader, m_aSaved);
    }
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

private:
    __user_cap_header_struct m_oHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_aSaved[2] = {};
    bool m_bSet = false;
};

inline QStringList namesOf(const QList<kestrane::VornTransferEntry*>& a_lEntries)
{
    QStringList lNames;
    for (const kestrane::VornTransferEntry* pEntry : a_lEntries)
        lNames << pEntry->m_sDisplayName;
    return lNames;
}

// a_sTop, then a_nLevels folders named a_oName one inside the other (with
// descriptors: the whole path may be longer than the system takes), and an
// empty f.txt in the last one.
inline bool makeChain(const QString& a_sTop, int a_nLevels, const QByteArray& a_oName)
{
    if (!QDir().mkpath(a_sTop))
        return false;
    int nFd = ::open(QFile::encodeName(a_sTop).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; nFd >= 0 && i < a_nLevels; ++i) {
        const int nNext = ::mkdirat(nFd, a_oName.constData(), 0755) == 0
                              ? ::openat(nFd, a_oName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : -1;
        ::close(nFd);
        nFd = nNext;
    }
    if (nFd < 0)
        return false;
    const int nFile = ::openat(nFd, "f.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ::close(nFd);
    if (nFile < 0)
        return false;
    ::close(nFile);
    return true;
}

// a_nFiles empty files "<a_oPrefix><i>.txt" in the folder a_sFolder (made
// when missing), created through its descriptor; false when one could not
// be made.
inline bool makeEmptyFiles(const QString& a_sFolder, int a_nFiles, const QByteArray& a_oPrefix = "file")
{
    if (!QDir().mkpath(a_sFolder))
        return false;
    const int nFd = ::open(QFile::encodeName(a_sFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool bMade = nFd >= 0;
    for (int i = 0; bMade && i < a_nFiles; ++i) {
        const QByteArray oName = a_oPrefix + QByteArray::number(i) + ".txt";
        const int nFile = ::openat(nFd, oName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        bMade = nFile >= 0;
        if (bMade)
            ::close(nFile);
    }
    if (nFd >= 0)
        ::close(nFd);
    return bMade;
}

// Folders "folderNNNNN" of a_nPerFolder empty files each in a_sTop, as many
// as make a_nEntries entries with the folders themselves.
inline bool makeFolders(const QString& a_sTop, int a_nEntries, int a_nPerFolder)
{
    for (int nFolder = 0; nFolder * (a_nPerFolder + 1) < a_nEntries; ++nFolder) {
        if (!makeEmptyFiles(a_sTop + QStringLiteral("/folder%1").arg(nFolder, 5, 10, QLatin1Char('0')), a_nPerFolder))
            return false;
    }
    return true;
}

// Removes what is inside a folder, however deep, by descriptors.
inline void emptyFolderAt(int a_nFd)
{
    const int nList = ::dup(a_nFd);
    DIR* pDir = nList < 0 ? nullptr : ::fdopendir(nList);
    if (!pDir)
        return;
    while (const struct dirent* pItem = ::readdir(pDir)) {
        const QByteArray oName(pItem->d_name);
        if (oName == "." || oName == "..")
            continue;
        const int nChild = ::openat(a_nFd, oName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (nChild >= 0) {
            emptyFolderAt(nChild);
            ::close(nChild);
            ::unlinkat(a_nFd, oName.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(a_nFd, oName.constData(), 0);
        }
    }
    ::closedir(pDir);
}

inline void removeTree(const QString& a_sTop)
{
    const int nFd = ::open(QFile::encodeName(a_sTop).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFd < 0)
        return;
    emptyFolderAt(nFd);
    ::close(nFd);
    QDir().rmdir(a_sTop);
}

} // namespace vorntest
