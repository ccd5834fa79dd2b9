#include "vornjoblock.h"

#include "vornworkfiles.h"

#include <QCoreApplication>
#include <QtEndian>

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
constexpr int kLockTries = 5;
constexpr useconds_t kLockPauseUs = 20000;

// The lock as the signal handler needs it: its folder's descriptor and its
// name, ready before any signal.
int g_nReleaseFolder = -1;
char g_aReleaseName[256];
qint64 g_nOwnPid = 0;

// Reads the recorded process id without blocking on whatever the file is.
bool readPid(int a_nFolder, const char* a_sName, qint64& a_nPid)
{
    const int nFd = ::openat(a_nFolder, a_sName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (nFd < 0)
        return false;
    struct stat oInfo;
    unsigned char aBytes[kPidBytes + 1];
    ssize_t nRead = -1;
    if (::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode))
        nRead = ::read(nFd, aBytes, sizeof aBytes);
    ::close(nFd);
    if (nRead != kPidBytes)
        return false;
    a_nPid = qFromLittleEndian<qint64>(aBytes);
    return true;
}

bool processRuns(qint64 a_nPid)
{
    // 0 and negative numbers name process groups, not a process.
    if (a_nPid <= 0 || a_nPid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(a_nPid), 0) == 0 || errno != ESRCH;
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

void releaseAndEnd(int a_nSignal)
{
    // Only async-signal-safe calls from here on.
    qint64 nPid = 0;
    if (g_nReleaseFolder >= 0 && readPid(g_nReleaseFolder, g_aReleaseName, nPid) && nPid == g_nOwnPid)
        ::unlinkat(g_nReleaseFolder, g_aReleaseName, 0);
    VornWorkFiles::removeAll();
    ::signal(a_nSignal, SIG_DFL);
    ::raise(a_nSignal);
}

} // namespace

Result create(int a_nWorking, const QByteArray& a_oName)
{
    // Exclusive creation: of two instances racing for one job, only one wins.
    // The lock is this user's alone: whoever could open it could hold it.
    const int nFd = ::openat(a_nWorking, a_oName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             S_IRUSR | S_IWUSR);
    if (nFd < 0) {
        struct stat oInfo;
        return errno == EEXIST || ::fstatat(a_nWorking, a_oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0
                   ? Result::Taken
                   : Result::Unusable;
    }
    const qint64 nPid = qToLittleEndian<qint64>(QCoreApplication::applicationPid());
    const bool bWritten = ::write(nFd, &nPid, sizeof nPid) == ssize_t(sizeof nPid);
    if (::close(nFd) != 0 || !bWritten) {
        ::unlinkat(a_nWorking, a_oName.constData(), 0);
        return Result::Unusable;
    }
    return Result::Locked;
}

bool isStale(int a_nWorking, const QByteArray& a_oName)
{
    qint64 nPid = 0;
    // A lock being written, or of another format, is not judged.
    return readPid(a_nWorking, a_oName.constData(), nPid) && !processRuns(nPid);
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
        unsigned char aBytes[kPidBytes + 1];
        const bool bSameFile = ::fstatat(a_nWorking, a_oName.constData(), &oNamed, AT_SYMLINK_NOFOLLOW) == 0
                               && oNamed.st_dev == oInfo.st_dev && oNamed.st_ino == oInfo.st_ino;
        if (bSameFile && ::pread(nFd, aBytes, sizeof aBytes, 0) == kPidBytes
            && !processRuns(qFromLittleEndian<qint64>(aBytes))) {
            // Rewritten in place: the name never goes missing, so no other
            // instance can create a lock of its own meanwhile.
            const qint64 nPid = qToLittleEndian<qint64>(QCoreApplication::applicationPid());
            bTaken = ::pwrite(nFd, &nPid, sizeof nPid, 0) == ssize_t(sizeof nPid) && ::fsync(nFd) == 0;
        }
        ::flock(nFd, LOCK_UN);
    }
    ::close(nFd);
    return bTaken;
}

bool keepForGood(int a_nWorking, const QByteArray& a_oName)
{
    const int nFd = ::openat(a_nWorking, a_oName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return false;
    struct stat oInfo;
    unsigned char aBytes[kPidBytes + 1];
    const bool bKept = ::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) && oInfo.st_uid == ::geteuid()
                       && ::pread(nFd, aBytes, sizeof aBytes, 0) == kPidBytes
                       && qFromLittleEndian<qint64>(aBytes) == QCoreApplication::applicationPid()
                       && ::ftruncate(nFd, 0) == 0 && ::fsync(nFd) == 0;
    ::close(nFd);
    return bKept;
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
