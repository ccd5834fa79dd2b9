#include "vornspoolfolder.h"

#include "vornjoblock.h"
#include "vornworkfiles.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kestrane {

using VornSafeFolder::Fault;

namespace {
const char* const kWorking = "working";

// A name of the folder itself: one with a "/" would reach below it, through
// whatever lies on the way.
bool isPlainName(const QString& a_sName)
{
    return !a_sName.isEmpty() && !a_sName.contains(QLatin1Char('/'));
}
} // namespace

VornSpoolFolder::VornSpoolFolder(QString a_sPath)
    : m_sPath(std::move(a_sPath))
{
    if (m_sPath.isEmpty())
        return;
    m_nFd = VornSafeFolder::openFolder(AT_FDCWD, QFile::encodeName(m_sPath), m_eFault);
    // The job's files are removed from it when the job closes: a folder that
    // the user cannot write into (a read-only one, a file system mounted
    // read-only) would keep them, and the job would be claimed again.
    if (m_nFd >= 0 && ::faccessat(m_nFd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        m_eFault = Fault::NotWritable;
        ::close(m_nFd);
        m_nFd = -1;
    }
}

VornSpoolFolder::~VornSpoolFolder()
{
    if (m_nWorking >= 0)
        ::close(m_nWorking);
    if (m_nFd >= 0)
        ::close(m_nFd);
}

QStringList VornSpoolFolder::infoNames() const
{
    QStringList lNames = VornWorkFiles::namesIn(m_nFd);
    lNames.erase(std::remove_if(lNames.begin(), lNames.end(),
                                [](const QString& a_sName) {
                                    return a_sName.startsWith(QLatin1Char('.'))
                                           || !a_sName.endsWith(QLatin1String(".info"), Qt::CaseInsensitive);
                                }),
                 lNames.end());
    std::sort(lNames.begin(), lNames.end(), [](const QString& a_sLeft, const QString& a_sRight) {
        const int nOrder = a_sLeft.compare(a_sRight, Qt::CaseInsensitive);
        return nOrder != 0 ? nOrder < 0 : a_sLeft < a_sRight;
    });
    return lNames;
}

bool VornSpoolFolder::isRegularFile(const QString& a_sName, const struct stat* a_pIdentity) const
{
    struct stat oInfo;
    return m_nFd >= 0 && isPlainName(a_sName)
           && ::fstatat(m_nFd, QFile::encodeName(a_sName).constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(oInfo.st_mode)
           && (!a_pIdentity || (oInfo.st_dev == a_pIdentity->st_dev && oInfo.st_ino == a_pIdentity->st_ino));
}

qint64 VornSpoolFolder::ownerOf(const QString& a_sName) const
{
    struct stat oInfo;
    if (m_nFd < 0 || !isPlainName(a_sName)
        || ::fstatat(m_nFd, QFile::encodeName(a_sName).constData(), &oInfo, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(oInfo.st_mode))
        return -1;
    return qint64(oInfo.st_uid);
}

int VornSpoolFolder::openFile(const QString& a_sName, struct stat* a_pInfo, Fault* a_pFault) const
{
    Fault eFault = isPlainName(a_sName) ? m_eFault : Fault::Missing;
    int nFd = -1;
    if (m_nFd >= 0 && isPlainName(a_sName)) {
        const QByteArray oName = QFile::encodeName(a_sName);
        nFd = ::openat(m_nFd, oName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat oInfo;
        if (nFd < 0) {
            eFault = VornSafeFolder::faultOfEntry(m_nFd, oName, false);
        } else if (::fstat(nFd, &oInfo) != 0 || !S_ISREG(oInfo.st_mode)) {
            eFault = Fault::NotFolder;
            ::close(nFd);
            nFd = -1;
        } else {
            // Read as an ordinary file from here on.
            ::fcntl(nFd, F_SETFL, ::fcntl(nFd, F_GETFL) & ~O_NONBLOCK);
            if (a_pInfo)
                *a_pInfo = oInfo;
        }
    }
    if (a_pFault)
        *a_pFault = nFd >= 0 ? Fault::None : eFault;
    return nFd;
}

bool VornSpoolFolder::removeFile(const QString& a_sName, const struct stat* a_pIdentity) const
{
    if (m_nFd < 0 || !isPlainName(a_sName))
        return false;
    const QByteArray oName = QFile::encodeName(a_sName);
    struct stat oInfo;
    if (::fstatat(m_nFd, oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(oInfo.st_mode))
        return false;
    if (a_pIdentity && (oInfo.st_dev != a_pIdentity->st_dev || oInfo.st_ino != a_pIdentity->st_ino))
        return false;
    return ::unlinkat(m_nFd, oName.constData(), 0) == 0;
}

int VornSpoolFolder::workingFolder(Fault& a_eFault)
{
    a_eFault = Fault::None;
    if (m_nWorking >= 0)
        return m_nWorking;
    if (m_nFd < 0) {
        a_eFault = m_eFault;
        return -1;
    }
    // The locks' folder is the user's alone: another user who could open it,
    // or a lock in it, could hold a lock and keep every instance from
    // starting. One that is there already is narrowed, never widened.
    if (::mkdirat(m_nFd, kWorking, S_IRWXU) != 0 && errno != EEXIST) {
        a_eFault = Fault::NotCreated;
        return -1;
    }
    const int nFd = ::openat(m_nFd, kWorking, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (nFd < 0) {
        a_eFault = VornSafeFolder::faultOfEntry(m_nFd, kWorking, true);
        return -1;
    }
    struct stat oInfo;
    if (::fstat(nFd, &oInfo) != 0)
        a_eFault = Fault::Unusable;
    else if (oInfo.st_uid != ::geteuid())
        a_eFault = Fault::OtherOwner;
    else if (!narrowToUser(nFd, oInfo))
        a_eFault = Fault::OpenToOthers;
    if (a_eFault != Fault::None) {
        ::close(nFd);
        return -1;
    }
    m_nWorking = nFd;
    // The jobs lie in clear in the spool folder: one that others may read or
    // enter (as an earlier print back end or a umask left it) is narrowed to
    // the user alone as well, through the descriptor that was checked. Others
    // may not write into it (it would not have been opened), so one that
    // cannot be narrowed still keeps the job as it is.
    struct stat oSpool;
    if (::fstat(m_nFd, &oSpool) == 0)
        narrowToUser(m_nFd, oSpool);
    return m_nWorking;
}

bool VornSpoolFolder::narrowToUser(int a_nFd, const struct stat& a_rInfo)
{
    // By its mode or its access lists (whose other entries go, with the
    // default list that would hand them on to the jobs); never widened.
    if ((a_rInfo.st_mode & (S_IRWXG | S_IRWXO)) == 0 && !VornSafeFolder::hasAccessLists(a_nFd, true))
        return true;
    return VornSafeFolder::narrowToTheUser(a_nFd, a_rInfo.st_mode & S_IRWXU, true);
}

int VornSpoolFolder::lockFolder() const
{
    if (m_nFd < 0)
        return -1;
    if (m_nWorking >= 0)
        return m_nWorking;
    // A controller that made no claim of its own opens it just for the call,
    // and only when it is the user's.
    const int nWorking = ::openat(m_nFd, kWorking, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat oFolder;
    if (nWorking >= 0 && (::fstat(nWorking, &oFolder) != 0 || oFolder.st_uid != ::geteuid())) {
        ::close(nWorking);
        return -1;
    }
    return nWorking;
}

bool VornSpoolFolder::removeLock(const QString& a_sName) const
{
    if (!isPlainName(a_sName))
        return false;
    const int nWorking = lockFolder();
    if (nWorking < 0)
        return false;
    const QByteArray oName = QFile::encodeName(a_sName);
    struct stat oInfo;
    const bool bRemoved = ::fstatat(nWorking, oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0
                          && S_ISREG(oInfo.st_mode) && ::unlinkat(nWorking, oName.constData(), 0) == 0;
    if (nWorking != m_nWorking)
        ::close(nWorking);
    return bRemoved;
}

bool VornSpoolFolder::keepLock(const QString& a_sName) const
{
    if (!isPlainName(a_sName))
        return false;
    const int nWorking = lockFolder();
    if (nWorking < 0)
        return false;
    const bool bKept = VornJobLock::keepForGood(nWorking, QFile::encodeName(a_sName));
    if (nWorking != m_nWorking)
        ::close(nWorking);
    return bKept;
}

} // namespace kestrane
