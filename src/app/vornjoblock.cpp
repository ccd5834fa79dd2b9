#include "vornjoblock.h"

#include "vornworkfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

// The lock path as the signal handler needs it: bytes ready before any signal.
char g_aReleasePath[4096];
qint64 g_nOwnPid = 0;

// Reads the recorded process id without blocking on whatever the file is.
bool readPid(const char* a_sPath, qint64& a_nPid)
{
    const int nFd = ::open(a_sPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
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

void releaseAndEnd(int a_nSignal)
{
    // Only async-signal-safe calls from here on.
    qint64 nPid = 0;
    if (readPid(g_aReleasePath, nPid) && nPid == g_nOwnPid)
        ::unlink(g_aReleasePath);
    VornWorkFiles::removeAll();
    ::signal(a_nSignal, SIG_DFL);
    ::raise(a_nSignal);
}

} // namespace

Result create(const QString& a_sLockPath)
{
    QFile oLock(a_sLockPath);
    // Exclusive creation: of two instances racing for one job, only one wins.
    if (!oLock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return QFileInfo::exists(a_sLockPath) || QFileInfo(a_sLockPath).isSymLink() ? Result::Taken
                                                                                     : Result::Unusable;
    }
    const qint64 nPid = qToLittleEndian<qint64>(QCoreApplication::applicationPid());
    const bool bWritten = oLock.write(reinterpret_cast<const char*>(&nPid), sizeof nPid) == sizeof nPid;
    oLock.close();
    if (!bWritten) {
        oLock.remove();
        return Result::Unusable;
    }
    return Result::Locked;
}

bool isStale(const QString& a_sLockPath)
{
    qint64 nPid = 0;
    // A lock being written, or of another format, is not judged.
    return readPid(QFile::encodeName(a_sLockPath).constData(), nPid) && !processRuns(nPid);
}

bool takeOver(const QString& a_sLockPath)
{
    const QByteArray oFolder = QFile::encodeName(QFileInfo(a_sLockPath).absolutePath());
    const int nFolder = ::open(oFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFolder < 0)
        return false;
    bool bTaken = false;
    if (::flock(nFolder, LOCK_EX) == 0) {
        // Another instance may have taken the job over while this one waited.
        if (isStale(a_sLockPath) && QFile::remove(a_sLockPath))
            bTaken = create(a_sLockPath) == Result::Locked;
        ::flock(nFolder, LOCK_UN);
    }
    ::close(nFolder);
    return bTaken;
}

bool isRegularFile(const QString& a_sPath)
{
    struct stat oInfo;
    return ::stat(QFile::encodeName(a_sPath).constData(), &oInfo) == 0 && S_ISREG(oInfo.st_mode);
}

void releaseOnTermination(const QString& a_sLockPath)
{
    const QByteArray oPath = QFile::encodeName(a_sLockPath);
    if (oPath.size() >= int(sizeof g_aReleasePath))
        return;
    std::memcpy(g_aReleasePath, oPath.constData(), size_t(oPath.size()) + 1);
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
