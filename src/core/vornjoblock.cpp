#include "vornjoblock.h"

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
// the id alone.
constexpr int kLockBytes = 2 * kPidBytes;
constexpr int kLockTries = 5;
constexpr useconds_t kLockPauseUs = 20000;
// The lock of a job that was sent or closed and whose files could not be
// removed: of no length that names an instance, so that no version takes it
// for one.
const QByteArray kKept = QByteArrayLiteral("closed\n");
// Each file written before it gets its lock's name has a name of its own.
std::atomic<unsigned> g_nNextTemporary{0};

// The lock as the signal handler needs it: its folder's descriptor and its
// name, ready before any signal.
int g_nReleaseFolder = -1;
char g_aReleaseName[256];
qint64 g_nOwnPid = 0;

// Who wrote a lock: the process id and, unless the lock is of an earlier
// version, when that process started (-1).
struct Owner
{
    qint64 pid = 0;
    qint64 started = -1;
};

// The lock's owner from its bytes (8 or 16 of them); false for any other
// length: a lock being written, or of another format.
bool ownerOf(const unsigned char* a_pBytes, ssize_t a_nSize, Owner& a_rOwner)
{
    if (a_nSize != kPidBytes && a_nSize != kLockBytes)
        return false;
    a_rOwner.pid = qFromLittleEndian<qint64>(a_pBytes);
    a_rOwner.started = a_nSize == kLockBytes ? qFromLittleEndian<qint64>(a_pBytes + kPidBytes) : -1;
    return true;
}

// Reads the recorded owner without blocking on whatever the file is.
bool readOwner(int a_nFolder, const char* a_sName, Owner& a_rOwner)
{
    const int nFd = ::openat(a_nFolder, a_sName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (nFd < 0)
        return false;
    struct stat oInfo;
    unsigned char aBytes[kLockBytes + 1];
    ssize_t nRead = -1;
    if (::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode))
        nRead = ::read(nFd, aBytes, sizeof aBytes);
    ::close(nFd);
    return ownerOf(aBytes, nRead, a_rOwner);
}

// When the process started, in clock ticks after the machine did (field 22
// of "stat"; the name before it, in parentheses, may hold anything); -1 when
// that cannot be read.
qint64 startOf(int a_nProcess)
{
    const QByteArray oStat = VornSafeFolder::readSmallFile(a_nProcess, "stat");
    const int nNameEnd = oStat.lastIndexOf(')');
    if (nNameEnd < 0)
        return -1;
    // From field 3 (the state) on.
    const QList<QByteArray> lFields = oStat.mid(nNameEnd + 1).simplified().split(' ');
    bool bNumber = false;
    const qint64 nStarted = lFields.size() > 19 ? lFields.at(19).toLongLong(&bNumber) : -1;
    return bNumber ? nStarted : -1;
}

// Whether the process runs with the real and effective ids of this user, as
// every instance of the program does; false when its status names another
// account, true when it cannot be read.
bool runsAsTheUser(int a_nProcess)
{
    const QByteArray oStatus = VornSafeFolder::readSmallFile(a_nProcess, "status");
    for (const QByteArray& oLine : oStatus.split('\n')) {
        if (!oLine.startsWith("Uid:"))
            continue;
        const QList<QByteArray> lIds = oLine.mid(4).simplified().split(' ');
        const QByteArray oUser = QByteArray::number(::geteuid());
        return lIds.size() >= 2 && lIds.at(0) == oUser && lIds.at(1) == oUser;
    }
    return true;
}

// This process's own start, read once, for the locks it writes.
qint64 ownStart()
{
    static const qint64 s_nStarted = [] {
        const int nSelf = ::open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const qint64 nStarted = nSelf >= 0 ? startOf(nSelf) : -1;
        if (nSelf >= 0)
            ::close(nSelf);
        return nStarted;
    }();
    return s_nStarted;
}

// The bytes of this process's lock; without its start when that is unknown.
QByteArray ownLockBytes()
{
    QByteArray oBytes(kLockBytes, Qt::Uninitialized);
    qToLittleEndian<qint64>(QCoreApplication::applicationPid(), oBytes.data());
    qToLittleEndian<qint64>(ownStart(), oBytes.data() + kPidBytes);
    return ownStart() >= 0 ? oBytes : oBytes.left(kPidBytes);
}

// Whether the instance that wrote the lock still runs. Process ids are given
// again once a process has ended: a live process of that id is the owner only
// when it runs as this user (every instance does, and so can signal every
// other one) and, when the lock says when its owner started, started then.
// What cannot be read keeps the lock held.
bool ownerRuns(const Owner& a_rOwner)
{
    // 0 and negative numbers name process groups, not a process.
    if (a_rOwner.pid <= 0 || a_rOwner.pid > std::numeric_limits<pid_t>::max())
        return false;
    // No such process; or one that this process may not signal, which it
    // may every instance of the user's: another account's. (The superuser
    // may signal every process: the ids are read below.)
    if (::kill(static_cast<pid_t>(a_rOwner.pid), 0) != 0 && (errno == ESRCH || errno == EPERM))
        return false;
    // Its files are read through one open folder of it, so that all are of
    // the same process, or of none once it has ended.
    const QByteArray oFolder = "/proc/" + QByteArray::number(a_rOwner.pid);
    const int nProcess = ::open(oFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nProcess < 0)
        return true;
    bool bRuns = runsAsTheUser(nProcess);
    if (bRuns && a_rOwner.started >= 0) {
        const qint64 nStarted = startOf(nProcess);
        bRuns = nStarted < 0 || nStarted == a_rOwner.started;
    }
    ::close(nProcess);
    return bRuns;
}

// The turn on a lock that several instances may find stale at once. It is
// never waited for: the holder is another instance that is taking the job
// over, and the job is then its own.
bool lockWithoutWaiting(int a_nFd)
{
    for (int nTry = 0; nTry < kLockTries; ++nTry) {
        if (nTry > 0)
            ::usleep(kLockPauseUs);
        if (::flock(a_nFd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
    }
    return false;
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
    // Only async-signal-safe calls from here on.
    Owner oOwner;
    if (g_nReleaseFolder >= 0 && readOwner(g_nReleaseFolder, g_aReleaseName, oOwner) && oOwner.pid == g_nOwnPid)
        ::unlinkat(g_nReleaseFolder, g_aReleaseName, 0);
    VornWorkFiles::removeAll();
    ::signal(a_nSignal, SIG_DFL);
    ::raise(a_nSignal);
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
    unsigned char aBytes[kLockBytes + 1];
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
    return readOwner(a_nWorking, a_oName.constData(), oOwner) && !ownerRuns(oOwner);
}

qint64 holder(int a_nWorking, const QByteArray& a_oName)
{
    Owner oOwner;
    return readOwner(a_nWorking, a_oName.constData(), oOwner) && ownerRuns(oOwner) ? oOwner.pid : 0;
}

bool takeOver(int a_nWorking, const QByteArray& a_oName)
{
    const int nFd = ::openat(a_nWorking, a_oName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return false;
    bool bTaken = false;
    struct stat oInfo;
    if (::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) && oInfo.st_uid == ::geteuid()
        && lockWithoutWaiting(nFd)) {
        // Another instance may have taken the job over while this one tried,
        // or closed the job and let a new lock take the name.
        struct stat oNamed;
        unsigned char aBytes[kLockBytes + 1];
        Owner oOwner;
        const bool bSameFile = ::fstatat(a_nWorking, a_oName.constData(), &oNamed, AT_SYMLINK_NOFOLLOW) == 0
                               && oNamed.st_dev == oInfo.st_dev && oNamed.st_ino == oInfo.st_ino;
        if (bSameFile && ownerOf(aBytes, ::pread(nFd, aBytes, sizeof aBytes, 0), oOwner) && !ownerRuns(oOwner)) {
            // Rewritten in place: the name never goes missing, so no other
            // instance can create a lock of its own meanwhile (a longer one
            // than an earlier version's is cut to this one's length after).
            const QByteArray oLock = ownLockBytes();
            bTaken = ::pwrite(nFd, oLock.constData(), size_t(oLock.size()), 0) == ssize_t(oLock.size())
                     && ::ftruncate(nFd, oLock.size()) == 0 && ::fsync(nFd) == 0;
        }
        ::flock(nFd, LOCK_UN);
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
    unsigned char aBytes[kLockBytes + 1];
    Owner oOwner;
    const bool bOwn = ::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) && oInfo.st_uid == ::geteuid()
                      && ownerOf(aBytes, ::pread(nFd, aBytes, sizeof aBytes, 0), oOwner)
                      && oOwner.pid == QCoreApplication::applicationPid();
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
    g_nOwnPid = QCoreApplication::applicationPid();
    struct sigaction oAction;
    std::memset(&oAction, 0, sizeof oAction);
    oAction.sa_handler = releaseAndEnd;
    sigemptyset(&oAction.sa_mask);
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(nSignal, &oAction, nullptr);
}

} // namespace VornJobLock
} // namespace kestrane
