#include "vornhold.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {

VornHold::VornHold(VornHold&& a_rOther) noexcept : m_nFd(std::exchange(a_rOther.m_nFd, -1)) {}

VornHold& VornHold::operator=(VornHold&& a_rOther) noexcept
{
    if (this != &a_rOther) {
        release();
        m_nFd = std::exchange(a_rOther.m_nFd, -1);
    }
    return *this;
}

VornHold::~VornHold()
{
    release();
}

VornHold::Claim VornHold::claim(int a_nFd)
{
    struct flock oLock = {};
    oLock.l_type = F_WRLCK;
    oLock.l_whence = SEEK_SET;
    // From the first byte to whatever the end is: the whole file.
    oLock.l_start = 0;
    oLock.l_len = 0;
    int nResult = 0;
    do
        nResult = ::fcntl(a_nFd, F_OFD_SETLK, &oLock);
    while (nResult != 0 && errno == EINTR);
    if (nResult == 0)
        return Claim::Taken;
    return errno == EAGAIN || errno == EACCES ? Claim::Held : Claim::Unsure;
}

VornHold::Claim VornHold::holdNamed(int a_nFolder, const QByteArray& a_oName, VornHold& a_rHold)
{
    a_rHold.release();
    for (int nTry = 0; nTry < 3; ++nTry) {
        VornHold oHold(::openat(a_nFolder, a_oName.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                S_IRUSR | S_IWUSR));
        struct stat oHeld;
        if (!oHold.holds() || ::fstat(oHold.descriptor(), &oHeld) != 0 || !S_ISREG(oHeld.st_mode)
            || oHeld.st_uid != ::geteuid())
            return Claim::Unsure;
        const Claim eClaim = claim(oHold.descriptor());
        if (eClaim != Claim::Taken)
            return eClaim;
        // Taken, unless the holder removed it in between: this run then
        // holds a file that no other finds.
        if (oHold.isNamed(a_nFolder, a_oName)) {
            a_rHold = std::move(oHold);
            return Claim::Taken;
        }
    }
    return Claim::Unsure;
}

void VornHold::release()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
}

bool VornHold::isNamed(int a_nFolder, const QByteArray& a_oName) const
{
    struct stat oHeld;
    struct stat oNamed;
    return a_nFolder >= 0 && m_nFd >= 0 && ::fstat(m_nFd, &oHeld) == 0 && oHeld.st_nlink > 0
           && ::fstatat(a_nFolder, a_oName.constData(), &oNamed, AT_SYMLINK_NOFOLLOW) == 0
           && oNamed.st_dev == oHeld.st_dev && oNamed.st_ino == oHeld.st_ino;
}

void VornHold::forget(int a_nFolder, const QByteArray& a_oName)
{
    if (isNamed(a_nFolder, a_oName))
        ::unlinkat(a_nFolder, a_oName.constData(), 0);
    release();
}

} // namespace kestrane
