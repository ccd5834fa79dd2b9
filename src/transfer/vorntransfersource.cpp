#include "vorntransfersource.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornTransferSource {

bool identify(const QString& a_sPath, quint64& a_rnDevice, quint64& a_rnInode, bool& a_rbRegular)
{
    struct stat oInfo;
    if (::stat(QFile::encodeName(a_sPath).constData(), &oInfo) != 0)
        return false;
    a_rnDevice = quint64(oInfo.st_dev);
    a_rnInode = quint64(oInfo.st_ino);
    a_rbRegular = S_ISREG(oInfo.st_mode);
    return true;
}

Result open(const QString& a_sPath, quint64 a_nDevice, quint64 a_nInode, QFile& a_rFile)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer that may never come, and no cancel reaches a blocked open.
    const int nFd = ::open(QFile::encodeName(a_sPath).constData(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Result::Missing;
        // A link where the walk saw a file: O_NOFOLLOW refuses it.
        return errno == ELOOP ? Result::Changed : Result::Unreadable;
    }
    struct stat oInfo;
    Result eResult = Result::Ok;
    if (::fstat(nFd, &oInfo) != 0 || !S_ISREG(oInfo.st_mode))
        eResult = Result::NotRegular;
    else if (quint64(oInfo.st_dev) != a_nDevice || quint64(oInfo.st_ino) != a_nInode)
        eResult = Result::Changed;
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
