/*
 * Replaces fcntl, fcntl64 and flock for the program, so that a test can make file locks behave as
 * on other file systems. The mode is read from VORN_TEST_LOCKS on first use, can be changed with
 * setLockMode, and is held in one atomic that every call reads. With no lock manager every lock
 * fails with ENOLCK, when unshared every lock is granted without being taken, in NFS mode flock
 * first checks the descriptor's access as an fcntl lock would, and otherwise each call goes to the
 * library's own function.
 */
#include "common/nfslocks.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

namespace {

vorntest::LockMode modeOfTheEnvironment()
{
    // No value, or any value but the three known ones, gives Local.
    const char* pMode = std::getenv("VORN_TEST_LOCKS");
    if (pMode && std::strcmp(pMode, "nfs") == 0)
        return vorntest::LockMode::Nfs;
    if (pMode && std::strcmp(pMode, "nolock") == 0)
        return vorntest::LockMode::NoLockManager;
    if (pMode && std::strcmp(pMode, "unshared") == 0)
        return vorntest::LockMode::Unshared;
    return vorntest::LockMode::Local;
}

std::atomic<vorntest::LockMode>& mode()
{
    // Built on first use, so the environment is read only once; setLockMode overrides it later.
    static std::atomic<vorntest::LockMode> s_eMode{modeOfTheEnvironment()};
    return s_eMode;
}

using Control = int (*)(int, int, ...);

Control library(const char* a_pName)
{
    return reinterpret_cast<Control>(dlsym(RTLD_NEXT, a_pName));
}

bool isLockCommand(int a_nCommand)
{
    switch (a_nCommand) {
    case F_SETLK:
    case F_SETLKW:
    case F_GETLK:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
    case F_OFD_GETLK:
        return true;
    default:
        return false;
    }
}

// The lock of a_nCommand refused as the mode says: the errno, or 0.
int refusal(int a_nCommand)
{
    // Only lock commands are refused; others such as F_GETFL pass even in this mode.
    return mode() == vorntest::LockMode::NoLockManager && isLockCommand(a_nCommand) ? ENOLCK : 0;
}

int control(const char* a_pName, int a_nFd, int a_nCommand, void* a_pArgument)
{
    if (const int nRefusal = refusal(a_nCommand)) {
        errno = nRefusal;
        return -1;
    }
    if (mode() == vorntest::LockMode::Unshared && isLockCommand(a_nCommand)) {
        // Taken, whoever holds the file; a look finds it free.
        if (a_nCommand == F_GETLK || a_nCommand == F_OFD_GETLK)
            static_cast<struct flock*>(a_pArgument)->l_type = F_UNLCK;
        return 0;
    }
    static const Control fControl = library("fcntl");
    static const Control fControl64 = library("fcntl64");
    // A call made as fcntl64 goes to the library's fcntl64 when it has one, otherwise to its
    // fcntl.
    const Control fCall = std::strcmp(a_pName, "fcntl64") == 0 && fControl64 ? fControl64 : fControl;
    return fCall(a_nFd, a_nCommand, a_pArgument);
}

} // namespace

namespace vorntest {

void setLockMode(LockMode a_eMode)
{
    mode() = a_eMode;
}

LockMode lockMode()
{
    return mode();
}

const char* lockModeEnvironment(LockMode a_eMode)
{
    switch (a_eMode) {
    case LockMode::Nfs:
        return "VORN_TEST_LOCKS=nfs";
    case LockMode::NoLockManager:
        return "VORN_TEST_LOCKS=nolock";
    case LockMode::Unshared:
        return "VORN_TEST_LOCKS=unshared";
    case LockMode::Local:
        break;
    }
    return "VORN_TEST_LOCKS=local";
}

} // namespace vorntest

// Every command but the locks' takes an int or a pointer, or nothing: the
// argument is passed on as the register or slot it came in.
extern "C" int fcntl(int a_nFd, int a_nCommand, ...)
{
    va_list oArguments;
    va_start(oArguments, a_nCommand);
    void* pArgument = va_arg(oArguments, void*);
    va_end(oArguments);
    return control("fcntl", a_nFd, a_nCommand, pArgument);
}

extern "C" int fcntl64(int a_nFd, int a_nCommand, ...)
{
    va_list oArguments;
    va_start(oArguments, a_nCommand);
    void* pArgument = va_arg(oArguments, void*);
    va_end(oArguments);
    return control("fcntl64", a_nFd, a_nCommand, pArgument);
}

extern "C" int flock(int a_nFd, int a_nOperation)
{
    using Lock = int (*)(int, int);
    static const auto fLibrary = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "flock"));
    const vorntest::LockMode eMode = mode();
    if (eMode == vorntest::LockMode::NoLockManager) {
        errno = ENOLCK;
        return -1;
    }
    if (eMode == vorntest::LockMode::Unshared)
        return 0;
    // Only taking a lock is checked; LOCK_UN goes straight to the library.
    if (eMode == vorntest::LockMode::Nfs && (a_nOperation & (LOCK_EX | LOCK_SH))) {
        // The whole-file lock that stands for it: a write lock needs the
        // descriptor open for writing, a read lock open for reading.
        static const Control fControl = library("fcntl");
        const int nAccess = fControl(a_nFd, F_GETFL, nullptr);
        if (nAccess < 0)
            return -1;
        const int nMode = nAccess & O_ACCMODE;
        // An exclusive lock on a descriptor opened O_RDONLY fails with EBADF, as does a shared
        // lock on one opened O_WRONLY; O_RDWR allows both.
        const bool bRefused = (a_nOperation & LOCK_EX) ? nMode == O_RDONLY : nMode == O_WRONLY;
        if (bRefused) {
            errno = EBADF;
            return -1;
        }
    }
    return fLibrary(a_nFd, a_nOperation);
}
