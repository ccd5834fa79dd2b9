#include "vorntransfersource.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kestrane {
namespace VornTransferSource {

namespace {

// Whether the kernel has openat2: unknown until the first call says.
enum { kUnknown, kMissing, kPresent };
std::atomic<int> s_nOpenat2{kUnknown};

void closeKeepingErrno(int a_nFd)
{
    const int nErrno = errno;
    ::close(a_nFd);
    errno = nErrno;
}

int openOneByOne(int a_nDirFd, const std::vector<QByteArray>& a_lNames, int a_nFlags)
{
    int nFd = a_nDirFd;
    for (size_t i = 0; i + 1 < a_lNames.size(); ++i) {
        // O_DIRECTORY with O_NOFOLLOW: a link where a folder was is refused.
        const int nNext = ::openat(nFd, a_lNames[i].constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (nFd != a_nDirFd)
            closeKeepingErrno(nFd);
        if (nNext < 0)
            return -1;
        nFd = nNext;
    }
    const int nLast = ::openat(nFd, a_lNames.back().constData(), a_nFlags | O_NOFOLLOW | O_CLOEXEC);
    if (nFd != a_nDirFd)
        closeKeepingErrno(nFd);
    return nLast;
}

QString realPathOf(int a_nFd, const QByteArray& a_oPath)
{
    // The descriptor's own path: no name is looked up again.
    char aTarget[PATH_MAX + 1];
    const QByteArray oLink = "/proc/self/fd/" + QByteArray::number(a_nFd);
    const ssize_t nLength = ::readlink(oLink.constData(), aTarget, PATH_MAX);
    if (nLength > 0 && aTarget[0] == '/')
        return QFile::decodeName(QByteArray(aTarget, int(nLength)));
    // Without /proc: the build checks the root's identity anyway.
    char* pReal = ::realpath(a_oPath.constData(), nullptr);
    if (!pReal)
        return QString();
    const QString sReal = QFile::decodeName(pReal);
    ::free(pReal);
    return sReal;
}

} // namespace

PlacePtr rootPlace(const QByteArray& a_oRealPath, quint64 a_nDevice, quint64 a_nInode, qint64 a_nSize,
                   qint64 a_nModified)
{
    auto pPlace = std::make_shared<Place>();
    pPlace->name = a_oRealPath;
    pPlace->device = a_nDevice;
    pPlace->inode = a_nInode;
    pPlace->size = a_nSize;
    pPlace->modified = a_nModified;
    return pPlace;
}

PlacePtr childPlace(const PlacePtr& a_pParent, const QByteArray& a_oName, quint64 a_nDevice, quint64 a_nInode,
                    qint64 a_nSize, qint64 a_nModified)
{
    auto pPlace = std::make_shared<Place>();
    pPlace->parent = a_pParent;
    pPlace->name = a_oName;
    pPlace->device = a_nDevice;
    pPlace->inode = a_nInode;
    pPlace->size = a_nSize;
    pPlace->modified = a_nModified;
    return pPlace;
}

qint64 modifiedOf(const struct stat& a_oInfo)
{
    return qint64(a_oInfo.st_mtim.tv_sec) * 1000000000LL + qint64(a_oInfo.st_mtim.tv_nsec);
}

bool canRead(int a_nPathFd)
{
    // The rights on that very file, not on whatever its name leads to now,
    // as the process holds them (effective ids and capabilities).
    if (::faccessat(a_nPathFd, "", R_OK, AT_EMPTY_PATH | AT_EACCESS) == 0)
        return true;
    if (errno == EACCES || errno == EPERM)
        return false;
    // A kernel without faccessat2: the descriptor's own entry is opened
    // (O_NONBLOCK, as a FIFO put there would otherwise hold the open).
    const QByteArray oSelf = "/proc/self/fd/" + QByteArray::number(a_nPathFd);
    const int nFd = ::open(oSelf.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd >= 0) {
        ::close(nFd);
        return true;
    }
    return errno != EACCES && errno != EPERM;
}

const Place* rootOf(const Place* a_pPlace, std::vector<const Place*>* a_pSteps)
{
    const Place* pRoot = a_pPlace;
    while (pRoot->parent) {
        if (a_pSteps)
            a_pSteps->push_back(pRoot);
        pRoot = pRoot->parent.get();
    }
    if (a_pSteps)
        std::reverse(a_pSteps->begin(), a_pSteps->end());
    return pRoot;
}

QString pathOf(const Place* a_pPlace)
{
    std::vector<const Place*> lSteps;
    QByteArray oPath = rootOf(a_pPlace, &lSteps)->name;
    for (const Place* pStep : lSteps)
        oPath += '/' + pStep->name;
    return QFile::decodeName(oPath);
}

bool identify(const QString& a_sPath, PlacePtr& a_rpPlace, bool& a_rbFolder, bool& a_rbKnown, qint64& a_rnSize,
              bool* a_pReadable)
{
    const QByteArray oPath = QFile::encodeName(a_sPath);
    // O_PATH opens nothing: a FIFO or a device is looked at, never waited on.
    const int nFd = ::open(oPath.constData(), O_PATH | O_CLOEXEC);
    if (nFd < 0)
        return false;
    struct stat oInfo;
    if (::fstat(nFd, &oInfo) != 0) {
        ::close(nFd);
        return false;
    }
    const QString sReal = realPathOf(nFd, oPath);
    const bool bFile = S_ISREG(oInfo.st_mode);
    if (a_pReadable)
        *a_pReadable = !bFile || canRead(nFd);
    ::close(nFd);
    if (sReal.isEmpty())
        return false;
    a_rpPlace = rootPlace(QFile::encodeName(sReal), quint64(oInfo.st_dev), quint64(oInfo.st_ino),
                          bFile ? qint64(oInfo.st_size) : -1, bFile ? modifiedOf(oInfo) : 0);
    a_rbFolder = S_ISDIR(oInfo.st_mode);
    a_rbKnown = a_rbFolder || bFile;
    a_rnSize = a_rbFolder ? 0 : qint64(oInfo.st_size);
    return true;
}

int openBelow(int a_nDirFd, const std::vector<QByteArray>& a_lNames, int a_nFlags)
{
    if (a_lNames.empty()) {
        errno = EINVAL;
        return -1;
    }
    if (s_nOpenat2.load() != kMissing) {
        QByteArray oPath;
        for (const QByteArray& oName : a_lNames) {
            if (!oPath.isEmpty())
                oPath += '/';
            oPath += oName;
        }
        struct open_how oHow = {};
        oHow.flags = quint64(a_nFlags | O_NOFOLLOW | O_CLOEXEC);
        oHow.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        const long nFd = ::syscall(SYS_openat2, a_nDirFd, oPath.constData(), &oHow, sizeof oHow);
        if (nFd >= 0) {
            s_nOpenat2 = kPresent;
            return int(nFd);
        }
        if (errno == ENOSYS) {
            s_nOpenat2 = kMissing;
        } else if (errno == EPERM && s_nOpenat2.load() == kUnknown) {
            // A sandbox that refuses system calls it does not know.
            s_nOpenat2 = kMissing;
        } else if (errno != ENAMETOOLONG) {
            // A path longer than the system's limit goes name by name.
            return -1;
        }
    }
    return openOneByOne(a_nDirFd, a_lNames, a_nFlags);
}

Result open(const PlacePtr& a_pPlace, QFile& a_rFile)
{
    if (!a_pPlace)
        return Result::Changed;
    std::vector<const Place*> lSteps;
    const Place* pRoot = rootOf(a_pPlace.get(), &lSteps);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer that may never come, and no cancel reaches a blocked open.
    const int nReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
    int nFd = -1;
    if (lSteps.empty()) {
        nFd = ::open(pRoot->name.constData(), nReadFlags | O_NOFOLLOW | O_CLOEXEC);
    } else {
        const int nRoot = ::open(pRoot->name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (nRoot < 0)
            return errno == ENOENT ? Result::Missing : (errno == ENOTDIR || errno == ELOOP ? Result::Changed
                                                                                       : Result::Unreadable);
        struct stat oRoot;
        if (::fstat(nRoot, &oRoot) != 0 || quint64(oRoot.st_dev) != pRoot->device ||
            quint64(oRoot.st_ino) != pRoot->inode) {
            ::close(nRoot);
            return Result::Changed;
        }
        std::vector<QByteArray> lNames;
        lNames.reserve(lSteps.size());
        for (const Place* pStep : lSteps)
            lNames.push_back(pStep->name);
        nFd = openBelow(nRoot, lNames, nReadFlags);
        closeKeepingErrno(nRoot);
    }
    if (nFd < 0) {
        if (errno == ENOENT)
            return Result::Missing;
        // A link where the walk saw a file or a folder: refused on the way.
        return errno == ELOOP || errno == ENOTDIR || errno == EXDEV ? Result::Changed : Result::Unreadable;
    }
    struct stat oInfo;
    Result eResult = Result::Ok;
    if (::fstat(nFd, &oInfo) != 0 || !S_ISREG(oInfo.st_mode))
        eResult = Result::NotRegular;
    else if (quint64(oInfo.st_dev) != a_pPlace->device || quint64(oInfo.st_ino) != a_pPlace->inode)
        eResult = Result::Changed;
    else if (a_pPlace->size >= 0 &&
             (qint64(oInfo.st_size) != a_pPlace->size || modifiedOf(oInfo) != a_pPlace->modified))
        eResult = Result::Changed; // shrunk, grown or written since it was looked up
    // Reads of a regular file never wait on the flag; it goes only so that
    // nothing downstream meets EAGAIN.
    const int nFlags = ::fcntl(nFd, F_GETFL);
    if (eResult == Result::Ok && (nFlags < 0 || ::fcntl(nFd, F_SETFL, nFlags & ~O_NONBLOCK) != 0))
        eResult = Result::Unreadable;
    if (eResult != Result::Ok || !a_rFile.open(nFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(nFd);
        return eResult == Result::Ok ? Result::Unreadable : eResult;
    }
    return Result::Ok;
}

} // namespace VornTransferSource
} // namespace kestrane
