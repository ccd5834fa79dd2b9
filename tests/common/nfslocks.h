#pragma once

#include <QMetaType>

// Locks as a home on NFS takes them.
//
// Linux's NFS client makes every lock a lock of the server's: it emulates
// flock with a whole-file POSIX lock, which for an exclusive lock needs a
// descriptor open for writing (EBADF otherwise), and with no lock manager
// to reach every lock fails with ENOLCK. A test program that needs such a
// file system builds nfslocks.cpp in (tests/CMakeLists.txt): it defines
// flock and fcntl itself, and the program exports them, so that the dynamic
// linker gives the program's library those before the C library's. They
// pass every call on to the C library, once made to fail as the chosen mode
// says.
//
// A child process started with VORN_TEST_LOCKS=nfs, =nolock or =unshared in
// its environment starts in that mode (lockModeEnvironment).
namespace vorntest {

enum class LockMode {
    Local,         // as the local file system takes them
    Nfs,           // flock refused on a descriptor without the access its lock needs
    NoLockManager, // flock and every lock of fcntl refused with ENOLCK
    // A home shared by two computers whose locks hold only on the computer
    // that takes them, as each sees the other's: every lock succeeds and
    // excludes nothing (a look with F_GETLK finds none).
    Unshared,
};

void setLockMode(LockMode a_eMode);
LockMode lockMode();
// "VORN_TEST_LOCKS=…" for a child process that starts in a_eMode.
const char* lockModeEnvironment(LockMode a_eMode);

} // namespace vorntest

Q_DECLARE_METATYPE(vorntest::LockMode)
