#pragma once

#include "vornsafefolder.h"

#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace kestrane {

// The user's spool folder of print jobs, opened once by its path and from then
// on reached only through that descriptor. Where the spool root lets users
// create folders, another user could have made this one, or made it a link to
// one of the user's own folders: such a folder is refused whole, and a job's
// files are opened and removed by name inside it, never through a link.
//
// The folder must be the user's, not a link, closed to writing by others and
// open to the user's: a job's files are removed from it when the job closes,
// and a job left in a folder the user cannot empty would be claimed and sent
// again by the next start. Its "working" folder, which holds the jobs' locks,
// must be the user's alone.
class VornSpoolFolder
{
public:
    explicit VornSpoolFolder(QString a_sPath);
    ~VornSpoolFolder();
    VornSpoolFolder(const VornSpoolFolder&) = delete;
    VornSpoolFolder& operator=(const VornSpoolFolder&) = delete;

    const QString& path() const { return m_sPath; }
    // None when the folder can be used; Missing when there is none (no job).
    VornSafeFolder::Fault fault() const { return m_eFault; }
    int descriptor() const { return m_nFd; }

    // Names of the entries ending in ".info" (whatever its case), hidden ones
    // left out, sorted by name without regard to case. Empty for a folder
    // that cannot be used.
    QStringList infoNames() const;

    // True for a regular file of the folder (a link is not followed); given
    // a_pIdentity, only while the name still is that file.
    bool isRegularFile(const QString& a_sName, const struct stat* a_pIdentity = nullptr) const;

    // The account that owns a regular file of the folder (a link is not
    // followed), or -1 when there is no such file.
    qint64 ownerOf(const QString& a_sName) const;

    // Opens a file of the folder for reading: not through a link, without
    // blocking on a FIFO or a device, and only when it is a regular file.
    // Returns the descriptor (close-on-exec) and its identity in a_pInfo, or
    // -1 with the reason in a_pFault.
    int openFile(const QString& a_sName, struct stat* a_pInfo = nullptr,
                 VornSafeFolder::Fault* a_pFault = nullptr) const;

    // Removes a regular file of the folder; given a_pIdentity, only while the
    // name still is that file. A link or anything else stays.
    bool removeFile(const QString& a_sName, const struct stat* a_pIdentity = nullptr) const;

    // The "working" folder: made for the user alone, or, when it is there
    // already and the user's, narrowed to the user alone; once it is, the
    // spool folder itself is narrowed to the user alone too (others could
    // read the jobs in it). Its descriptor, or -1 with the reason in
    // a_eFault.
    int workingFolder(VornSafeFolder::Fault& a_eFault);
    // The same once made, or -1.
    int workingDescriptor() const { return m_nWorking; }
    // Removes the lock "working/<a_sName>" when it is a regular file.
    bool removeLock(const QString& a_sName) const;
    // Keeps the lock "working/<a_sName>" of this process for good (see
    // VornJobLock::keepForGood).
    bool keepLock(const QString& a_sName) const;

private:
    // Narrows a folder of the user's (a_nFd, of status a_rInfo) to the user
    // alone; false when that could not be done.
    static bool narrowToUser(int a_nFd, const struct stat& a_rInfo);
    // The "working" folder as the claim left it, or opened for the call when
    // it is the user's; -1 when there is none. Closed by the caller when it is
    // not workingDescriptor().
    int lockFolder() const;

    QString m_sPath;
    int m_nFd = -1;
    int m_nWorking = -1;
    VornSafeFolder::Fault m_eFault = VornSafeFolder::Fault::Missing;
};

} // namespace kestrane
