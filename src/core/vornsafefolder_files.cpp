// Small files read whole, and new files written whole and synced.
#include "vornsafefolder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornSafeFolder {

QByteArray readSmallFile(int a_nFolder, const char* a_sName)
{
    QByteArray oBytes;
    const int nFd = ::openat(a_nFolder, a_sName, O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return oBytes;
    char aBuffer[4096];
    ssize_t nRead = 0;
    while (oBytes.size() < 65536 && (nRead = ::read(nFd, aBuffer, sizeof aBuffer)) > 0)
        oBytes.append(aBuffer, int(nRead));
    ::close(nFd);
    return nRead < 0 ? QByteArray() : oBytes;
}

namespace {

// Writes a_oBytes whole into a_nFd and syncs them; false with errno set when
// it could not.
bool writeWhole(int a_nFd, const QByteArray& a_oBytes)
{
    for (int nDone = 0; nDone < a_oBytes.size();) {
        const ssize_t nWritten = ::write(a_nFd, a_oBytes.constData() + nDone, size_t(a_oBytes.size() - nDone));
        if (nWritten > 0)
            nDone += int(nWritten);
        else if (nWritten == 0 || errno != EINTR)
            return false;
    }
    return ::fsync(a_nFd) == 0;
}

// Whether a_nError, of a file made without a name or of its link to a name,
// says that the system or the file system makes no such file or link: a
// kernel older than such files (which takes O_TMPFILE for a folder), a file
// system without them, or without hard links.
bool unnamedRefused(int a_nError)
{
    return a_nError == EOPNOTSUPP || a_nError == EISDIR || a_nError == EINVAL || a_nError == EPERM
           || a_nError == ENOSYS;
}

} // namespace

bool writeNewFile(int a_nFolder, const QByteArray& a_oName, const QByteArray& a_oBytes, NewFile a_eWay)
{
    const int nUnnamed = ::openat(a_nFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (nUnnamed >= 0) {
        if (!writeWhole(nUnnamed, a_oBytes)) {
            const int nError = errno;
            ::close(nUnnamed);
            errno = nError;
            return false;
        }
        // A link never replaces a name: the name taken meanwhile refuses it.
        const QByteArray oPath = "/proc/self/fd/" + QByteArray::number(nUnnamed);
        const bool bLinked =
            ::linkat(AT_FDCWD, oPath.constData(), a_nFolder, a_oName.constData(), AT_SYMLINK_FOLLOW) == 0;
        const int nError = errno;
        ::close(nUnnamed);
        if (bLinked)
            return true;
        errno = nError;
        if (!unnamedRefused(nError))
            return false;
    } else if (!unnamedRefused(errno)) {
        return false;
    }
    if (a_eWay == NewFile::Unnamed) {
        errno = EOPNOTSUPP;
        return false;
    }
    // Made under its name, then written: a process that ends on the way
    // leaves the file there, empty or cut short.
    const int nFd = ::openat(a_nFolder, a_oName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             S_IRUSR | S_IWUSR);
    if (nFd < 0)
        return false;
    const bool bWritten = writeWhole(nFd, a_oBytes);
    if (::close(nFd) == 0 && bWritten)
        return true;
    const int nError = errno;
    ::unlinkat(a_nFolder, a_oName.constData(), 0);
    errno = nError;
    return false;
}

} // namespace VornSafeFolder
} // namespace kestrane
