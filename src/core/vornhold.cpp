#include "vornhold.h"

#include <cerrno>
#include <ctime>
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

namespace {

// The lock of a_nType (F_WRLCK, F_RDLCK) of the whole file open at a_nFd,
// without waiting. A descriptor's own lock of the other kind is turned into
// it at once, never let go in between.
VornHold::Claim lockAs(int a_nFd, short a_nType)
{
    struct flock oLock = {};
    oLock.l_type = a_nType;
    oLock.l_whence = SEEK_SET;
    // From the first byte to whatever the end is: the whole file.
    oLock.l_start = 0;
    oLock.l_len = 0;
    int nResult = 0;
    do
        nResult = ::fcntl(a_nFd, F_OFD_SETLK, &oLock);
    while (nResult != 0 && errno == EINTR);
    if (nResult == 0)
        return VornHold::Claim::Taken;
    return errno == EAGAIN || errno == EACCES ? VornHold::Claim::Held : VornHold::Claim::Unsure;
}

// The entry a_oName of a_nFolder, made for the user alone when missing, open
// for reading and writing (a read lock needs the one, a write lock the
// other); nothing when it is not a regular file of the user's.
VornHold openNamed(int a_nFolder, const QByteArray& a_oName)
{
    VornHold oHold(::openat(a_nFolder, a_oName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                            S_IRUSR | S_IWUSR));
    struct stat oInfo;
    if (oHold.holds()
        && (::fstat(oHold.descriptor(), &oInfo) != 0 || !S_ISREG(oInfo.st_mode) || oInfo.st_uid != ::geteuid()))
        oHold.release();
    return oHold;
}

} // namespace

VornHold::Claim VornHold::claim(int a_nFd)
{
    return lockAs(a_nFd, F_WRLCK);
}

VornHold::Claim VornHold::holdNamed(int a_nFolder, const QByteArray& a_oName, VornHold& a_rHold)
{
    a_rHold.release();
    for (int nTry = 0; nTry < 3; ++nTry) {
        VornHold oHold = openNamed(a_nFolder, a_oName);
        if (!oHold.holds())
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

VornHold::Claim VornHold::shareNamed(int a_nFolder, const QByteArray& a_oName, VornHold& a_rHold)
{
    a_rHold.release();
    // Another run keeps the file whole only for a moment (while it looks
    // whether it is alone, or leaves it): the share is tried again meanwhile,
    // for a second at most.
    constexpr int kTries = 200;
    constexpr struct timespec kPause = {0, 5 * 1000 * 1000};
    for (int nTry = 0; nTry < kTries; ++nTry) {
        VornHold oHold = openNamed(a_nFolder, a_oName);
        if (!oHold.holds())
            return Claim::Unsure;
        const Claim eShare = lockAs(oHold.descriptor(), F_RDLCK);
        if (eShare == Claim::Unsure)
            return Claim::Unsure;
        if (eShare == Claim::Held) {
            ::nanosleep(&kPause, nullptr);
            continue;
        }
        // The last run that shared it removed it as this one came: the file
        // under the name is the one to share.
        if (!oHold.isNamed(a_nFolder, a_oName))
            continue;
        // Alone when the share can become the whole file's lock; then back
        // to a share, so that the next run shares it too.
        const Claim eAlone = claim(oHold.descriptor());
        if (eAlone == Claim::Unsure)
            return Claim::Unsure;
        if (eAlone == Claim::Taken && lockAs(oHold.descriptor(), F_RDLCK) != Claim::Taken)
            return Claim::Unsure;
        a_rHold = std::move(oHold);
        return eAlone;
    }
    // Kept whole all along: a run holds it (an earlier version kept it so).
    return Claim::Held;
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

void VornHold::leave(int a_nFolder, const QByteArray& a_oName)
{
    // The whole file's lock, taken only when no other run shares it, keeps
    // a newcomer from sharing the file that goes.
    if (m_nFd >= 0 && claim(m_nFd) == Claim::Taken)
        forget(a_nFolder, a_oName);
    else
        release();
}

} // namespace kestrane
