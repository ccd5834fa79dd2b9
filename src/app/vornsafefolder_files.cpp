// Small files read whole, and new files written whole and synced.
#include "vornsafefolder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornSafeFolder {

// Returns the whole file, or an empty array when it cannot be opened or a read fails. The size
// check comes before each read, so reading stops near 64 KiB: at 65535 bytes one more read may
// still add 4096, giving up to 69631.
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

// Writes into a new file that only the user can read and write. O_EXCL makes an existing name
// fail. Partial writes continue and EINTR is retried. Success requires fsync and close to succeed.
bool writeNewFile(int a_nFolder, const QByteArray& a_oName, const QByteArray& a_oBytes)
{
    const int nFd = ::openat(a_nFolder, a_oName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             S_IRUSR | S_IWUSR);
    if (nFd < 0)
        return false;
    bool bWritten = true;
    for (int nDone = 0; bWritten && nDone < a_oBytes.size();) {
        const ssize_t nWritten = ::write(nFd, a_oBytes.constData() + nDone, size_t(a_oBytes.size() - nDone));
        if (nWritten > 0)
            nDone += int(nWritten);
        else if (nWritten == 0 || errno != EINTR)
            bWritten = false;
    }
    bWritten = bWritten && ::fsync(nFd) == 0;
    if (::close(nFd) == 0 && bWritten)
        return true;
    // Any failure removes the file. errno is kept across unlinkat, so the caller sees why the
    // write failed.
    const int nError = errno;
    ::unlinkat(a_nFolder, a_oName.constData(), 0);
    errno = nError;
    return false;
}

} // namespace VornSafeFolder
} // namespace kestrane
