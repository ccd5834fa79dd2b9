#include "vornjoblock.h"

#include "vornrunmark.h"
#include "vornsafefolder.h"
#include "vornworkfiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornJobLock {

namespace {

constexpr int kPidBytes = 8;
// The id, then when that process started: a lock of an earlier version holds
// the id alone, or these two without the run's mark that now follows them.
constexpr int kLockBytes = 2 * kPidBytes;
// The two numbers and the mark (VornRunMark), a line of a few dozen bytes.
constexpr int kMostLockBytes = 1024;
constexpr int kLockTries = 5;
constexpr useconds_t kLockPauseUs = 20000;
// The lock of a job that was sent or closed and whose files could not be
// removed: of no length that names an instance, so that no version takes it
// for one.
const QByteArray kKept = QByteArrayLiteral("closed\n");
// Each file written before it gets its lock's name has a name of its own.
std::atomic<unsigned> g_nNextTemporary{0};

// The lock as the signal handler needs it: its folder's descriptor, its name
// and this process's own lock bytes, ready before any signal.
int g_nReleaseFolder = -1;
char g_aReleaseName[256];
char g_aOwnLock[kMostLockBytes];
ssize_t g_nOwnLockBytes = 0;

// Who wrote a lock: the process id and, unless the lock is of an earlier
// version, when that process started (-1) and the run's mark.
struct Owner
{
    qint64 pid = 0;
    qint64 started = -1;
    bool marked = false;
    VornRunMark mark;
};

// The lock's owner from its bytes (8, 16, or 16 and a mark); false for
// anything else: a lock being written, or of another format.
bool ownerOf(const unsigned char* a_pBytes, ssize_t a_nSize, Owner& a_rOwner)
{
    if (a_nSize != kPidBytes && a_nSize < kLockBytes)
        return false;
    if (a_nSize > kMostLockBytes)
        return false;
    a_rOwner.pid = qFromLittleEndian<qint64>(a_pBytes);
    a_rOwner.started = a_nSize >= kLockBytes ? qFromLittleEndian<qint64>(a_pBytes + kPidBytes) : -1;
    a_rOwner.marked = a_nSize > kLockBytes;
    if (!a_rOwner.marked)
        return true;
    const QByteArray oMark(reinterpret_cast<const char*>(a_pBytes + kLockBytes), int(a_nSize - kLockBytes));
    return oMark.endsWith('\n') && VornRunMark::fromText(oMark, a_rOwner.mark) && a_rOwner.mark.pid() == a_rOwner.pid;
}

// Reads the recorded owner without blocking on whatever the file is.
bool readOwner(int a_nFolder, const char* a_sName, Owner& a_rOwner)
{
    const int nFd = ::openat(a_nFolder, a_sName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (nFd < 0)
        return false;
    struct stat oInfo;
    unsigned char aBytes[kMostLockBytes + 1];
    ssize_t nRead = -1;
    if (::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode))
        nRead = ::read(nFd, aBytes, sizeof aBytes);
    ::close(nFd);
    return ownerOf(aBytes, nRead, a_rOwner);
}

// The bytes of this process's lock: its id, its start (-1 when unknown) and
// its mark.
QByteArray ownLockBytes()
{
    QByteArray oBytes(kLockBytes, Qt::Uninitialized);
    qToLittleEndian<qint64>(QCoreApplication::applicationPid(), oBytes.data());
    qToLittleEndian<qint64>(VornRunMark::ownStart(), oBytes.data() + kPidBytes);
    return oBytes + VornRunMark::own().toText();
}

// What is known of the instance that wrote the lock. A lock of an earlier
// version names no computer: its process, looked for here, tells.
VornRunMark::Fate fateOf(const Owner& a_rOwner)
{
    if (a_rOwner.marked)
        return a_rOwner.mark.fate();
    return VornRunMark::processRuns(a_rOwner.pid, a_rOwner.started) ? VornRunMark::Fate::Running
                                                                      : VornRunMark::Fate::Ended;
}

// The turn on a lock that several instances may find stale at once. It is
// never waited for: the holder is another instance that is taking the job
// over, and the job is then its own. Unsure where the file system refuses
// the lock (NFS without its lock manager).
enum class Turn { Taken, Held, Unsure };

Turn lockWithoutWaiting(int a_nFd)
{
    for (int nTry = 0; nTry < kLockTries; ++nTry) {
        if (nTry > 0)
            ::usleep(kLockPauseUs);
        if (::flock(a_nFd, LOCK_EX | LOCK_NB) == 0)
            return Turn::Taken;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Turn::Unsure;
    }
    return Turn::Held;
}

// A new file of the folder, the user's alone, holding a_oBytes and synced,
// under a hidden name of its own (a job's lock is never hidden: hidden jobs
// are not jobs), given in a_rName; false when the folder refuses it.
bool writeTemporary(int a_nWorking, const QByteArray& a_oBytes, QByteArray& a_rName)
{
    for (int nTry = 0; nTry < 100; ++nTry) {
        a_rName = ".lock-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(g_nNextTemporary++);
        if (VornSafeFolder::writeNewFile(a_nWorking, a_rName, a_oBytes))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool existsAt(int a_nWorking, const QByteArray& a_oName)
{
    struct stat oInfo;
    return ::fstatat(a_nWorking, a_oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0;
}

// The lock made where the file system has no hard links: created exclusively
// under its name, then written and synced, as are the folder's entries.
Result createInPlace(int a_nWorking, const QByteArray& a_oName, const QByteArray& a_oLock)
{
    if (!VornSafeFolder::writeNewFile(a_nWorking, a_oName, a_oLock))
        return errno == EEXIST || existsAt(a_nWorking, a_oName) ? Result::Taken : Result::Unusable;
    ::fsync(a_nWorking);
    return Result::Locked;
}

void releaseAndEnd(int a_nSignal)
{
    // Only async-signal-safe calls from here on: the lock goes while it holds
    // this process's own bytes.
    if (g_nReleaseFolder >= 0 && g_nOwnLockBytes > 0) {
        const int nFd = ::openat(g_nReleaseFolder, g_aReleaseName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (nFd >= 0) {
            char aBytes[kMostLockBytes + 1];
            const ssize_t nRead = ::read(nFd, aBytes, sizeof aBytes);
            ::close(nFd);
            if (nRead == g_nOwnLockBytes && std::memcmp(aBytes, g_aOwnLock, size_t(nRead)) == 0)
                ::unlinkat(g_nReleaseFolder, g_aReleaseName, 0);
        }
    }
    VornWorkFiles::removeAll();
    ::signal(a_nSignal, SIG_DFL);
    ::raise(a_nSignal);
}

// Takes over the stale lock a_oName, open at a_nFd, where the file system
// refuses every lock: the lock is moved aside under a hidden name of this
// run's own (a rename: of runs that try at once, one alone moves it), then
// this run's own is made under the name as a new claim makes it (which
// another run's claim, made meanwhile, refuses). A lock that is no longer the
// one judged stale once moved goes back to its name.
bool takeOverUnlocked(int a_nWorking, const QByteArray& a_oName, int a_nFd)
{
    struct stat oJudged;
    if (::fstat(a_nFd, &oJudged) != 0)
        return false;
    QByteArray oAside;
    for (int nTry = 0; nTry < 100 && oAside.isEmpty(); ++nTry) {
        const QByteArray oName =
            ".lock-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(g_nNextTemporary++);
        if (!existsAt(a_nWorking, oName))
            oAside = oName;
    }
    if (oAside.isEmpty() || ::renameat(a_nWorking, a_oName.constData(), a_nWorking, oAside.constData()) != 0)
        return false;
    struct stat oMoved;
    unsigned char aBytes[kMostLockBytes + 1];
    Owner oOwner;
    const bool bStale = ::fstatat(a_nWorking, oAside.constData(), &oMoved, AT_SYMLINK_NOFOLLOW) == 0
                        && oMoved.st_dev == oJudged.st_dev && oMoved.st_ino == oJudged.st_ino
                        && ownerOf(aBytes, ::pread(a_nFd, aBytes, sizeof aBytes, 0), oOwner)
                        && fateOf(oOwner) == VornRunMark::Fate::Ended;
    if (!bStale) {
        // Another file, or a lock taken meanwhile: back under its name, unless
        // a claim took the name since.
        const int nBack = ::linkat(a_nWorking, oAside.constData(), a_nWorking, a_oName.constData(), 0);
        Q_UNUSED(nBack);
        ::unlinkat(a_nWorking, oAside.constData(), 0);
        return false;
    }
    const bool bTaken = create(a_nWorking, a_oName) == Result::Locked;
    ::unlinkat(a_nWorking, oAside.constData(), 0);
    ::fsync(a_nWorking);
    return bTaken;
}

} // namespace

Result create(int a_nWorking, const QByteArray& a_oName)
{
    // The lock is this user's alone: whoever could open it could hold it.
    const QByteArray oLock = ownLockBytes();
    // Exclusive, as a link never replaces a name: of two instances racing
    // for one job, only one wins.
    if (VornSafeFolder::writeNewFile(a_nWorking, a_oName, oLock, VornSafeFolder::NewFile::Unnamed)) {
        ::fsync(a_nWorking);
        return Result::Locked;
    }
    if (errno != EOPNOTSUPP)
        return errno == EEXIST || existsAt(a_nWorking, a_oName) ? Result::Taken : Result::Unusable;
    // A file system that makes no file without a name: the lock is written
    // under a hidden name of its own first (which a process that ends before
    // the link leaves there).
    QByteArray oTemporary;
    if (!writeTemporary(a_nWorking, oLock, oTemporary))
        return existsAt(a_nWorking, a_oName) ? Result::Taken : Result::Unusable;
    const int nLinked = ::linkat(a_nWorking, oTemporary.constData(), a_nWorking, a_oName.constData(), 0);
    const int nError = errno;
    ::unlinkat(a_nWorking, oTemporary.constData(), 0);
    if (nLinked == 0) {
        ::fsync(a_nWorking);
        return Result::Locked;
    }
    if (nError == EPERM || nError == EOPNOTSUPP || nError == ENOSYS)
        return createInPlace(a_nWorking, a_oName, oLock);
    return nError == EEXIST || existsAt(a_nWorking, a_oName) ? Result::Taken : Result::Unusable;
}

Unreadable unreadable(int a_nWorking, const QByteArray& a_oName, qint64* a_pOwner)
{
    struct stat oNamed;
    if (::fstatat(a_nWorking, a_oName.constData(), &oNamed, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Unreadable::None : Unreadable::Damaged;
    if (!S_ISREG(oNamed.st_mode))
        return Unreadable::NotAFile;
    if (oNamed.st_uid != ::geteuid()) {
        if (a_pOwner)
            *a_pOwner = qint64(oNamed.st_uid);
        return Unreadable::NotTheUsers;
    }
    const int nFd = ::openat(a_nWorking, a_oName.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (nFd < 0)
        return errno == ENOENT ? Unreadable::None : Unreadable::Damaged;
    struct stat oInfo;
    unsigned char aBytes[kMostLockBytes + 1];
    const ssize_t nRead = ::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) ? ::read(nFd, aBytes, sizeof aBytes) : -1;
    ::close(nFd);
    Owner oOwner;
    if (nRead == 0)
        return Unreadable::Empty;
    if (ownerOf(aBytes, nRead, oOwner)
        || (nRead == kKept.size() && std::memcmp(aBytes, kKept.constData(), size_t(nRead)) == 0))
        return Unreadable::None;
    return Unreadable::Damaged;
}

bool isStale(int a_nWorking, const QByteArray& a_oName)
{
    Owner oOwner;
    // A lock being written, or of another format, is not judged.
    return readOwner(a_nWorking, a_oName.constData(), oOwner) && fateOf(oOwner) == VornRunMark::Fate::Ended;
}

qint64 holder(int a_nWorking, const QByteArray& a_oName)
{
    Owner oOwner;
    return readOwner(a_nWorking, a_oName.constData(), oOwner) && fateOf(oOwner) == VornRunMark::Fate::Running
               ? oOwner.pid
               : 0;
}

bool heldElsewhere(int a_nWorking, const QByteArray& a_oName, VornRunMark& a_rHolder)
{
    Owner oOwner;
    if (!readOwner(a_nWorking, a_oName.constData(), oOwner) || fateOf(oOwner) != VornRunMark::Fate::Unknown)
        return false;
    a_rHolder = oOwner.mark;
    return true;
}

bool takeOver(int a_nWorking, const QByteArray& a_oName)
{
    const int nFd = ::openat(a_nWorking, a_oName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return false;
    bool bTaken = false;
    struct stat oInfo;
    const Turn eTurn = ::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) && oInfo.st_uid == ::geteuid()
                           ? lockWithoutWaiting(nFd)
                           : Turn::Held;
    if (eTurn == Turn::Taken) {
        // Another instance may have taken the job over while this one tried,
        // or closed the job and let a new lock take the name.
        struct stat oNamed;
        unsigned char aBytes[kMostLockBytes + 1];
        Owner oOwner;
        const bool bSameFile = ::fstatat(a_nWorking, a_oName.constData(), &oNamed, AT_SYMLINK_NOFOLLOW) == 0
                               && oNamed.st_dev == oInfo.st_dev && oNamed.st_ino == oInfo.st_ino;
        if (bSameFile && ownerOf(aBytes, ::pread(nFd, aBytes, sizeof aBytes, 0), oOwner)
            && fateOf(oOwner) == VornRunMark::Fate::Ended) {
            // Rewritten in place: the name never goes missing, so no other
            // instance can create a lock of its own meanwhile (a longer one
            // than an earlier version's is cut to this one's length after).
            const QByteArray oLock = ownLockBytes();
            bTaken = ::pwrite(nFd, oLock.constData(), size_t(oLock.size()), 0) == ssize_t(oLock.size())
                     && ::ftruncate(nFd, oLock.size()) == 0 && ::fsync(nFd) == 0;
        }
        ::flock(nFd, LOCK_UN);
    } else if (eTurn == Turn::Unsure) {
        // No turn can be taken here: the lock is moved aside instead.
        bTaken = takeOverUnlocked(a_nWorking, a_oName, nFd);
    }
    ::close(nFd);
    return bTaken;
}

bool keepForGood(int a_nWorking, const QByteArray& a_oName)
{
    const int nFd = ::openat(a_nWorking, a_oName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return false;
    struct stat oInfo;
    const QByteArray oOwnLock = ownLockBytes();
    QByteArray oBytes(kMostLockBytes + 1, Qt::Uninitialized);
    const bool bOwn = ::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) && oInfo.st_uid == ::geteuid()
                      && ::pread(nFd, oBytes.data(), size_t(oBytes.size()), 0) == ssize_t(oOwnLock.size())
                      && oBytes.left(oOwnLock.size()) == oOwnLock;
    ::close(nFd);
    // This instance runs, so no other takes its lock over meanwhile: the
    // name holds its lock until the kept one replaces it whole.
    QByteArray oTemporary;
    if (!bOwn || !writeTemporary(a_nWorking, kKept, oTemporary))
        return false;
    if (::renameat(a_nWorking, oTemporary.constData(), a_nWorking, a_oName.constData()) != 0) {
        ::unlinkat(a_nWorking, oTemporary.constData(), 0);
        return false;
    }
    ::fsync(a_nWorking);
    return true;
}

void releaseOnTermination(int a_nWorking, const QByteArray& a_oName)
{
    if (a_nWorking < 0 || a_oName.size() >= int(sizeof g_aReleaseName))
        return;
    const int nFolder = ::fcntl(a_nWorking, F_DUPFD_CLOEXEC, 0);
    if (nFolder < 0)
        return;
    std::memcpy(g_aReleaseName, a_oName.constData(), size_t(a_oName.size()) + 1);
    const int nEarlier = g_nReleaseFolder;
    g_nReleaseFolder = nFolder;
    if (nEarlier >= 0)
        ::close(nEarlier);
    const QByteArray oOwnLock = ownLockBytes();
    if (oOwnLock.size() <= int(sizeof g_aOwnLock)) {
        std::memcpy(g_aOwnLock, oOwnLock.constData(), size_t(oOwnLock.size()));
        g_nOwnLockBytes = oOwnLock.size();
    }
    struct sigaction oAction;
    std::memset(&oAction, 0, sizeof oAction);
    oAction.sa_handler = releaseAndEnd;
    sigemptyset(&oAction.sa_mask);
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(nSignal, &oAction, nullptr);
}

} // namespace VornJobLock
} // namespace kestrane
