#pragma once

// What a child process of a test does to itself before it runs a scenario
// confined: a filter of its system calls, the ids of another account, a user
// namespace of its own. None of them can be undone: they are for a child
// alone, never for the test process itself.

#include <QByteArray>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorntest {

// Writes a_oText into the file a_pPath that is there already (one of /proc).
inline bool writeInto(const char* a_pPath, const QByteArray& a_oText)
{
    const int nFile = ::open(a_pPath, O_WRONLY | O_CLOEXEC);
    const bool bWritten = nFile >= 0 && ::write(nFile, a_oText.constData(), size_t(a_oText.size())) == a_oText.size();
    if (nFile >= 0)
        ::close(nFile);
    return bWritten;
}

// Filters this process's system calls with a_lRules: a classic BPF program
// that finds the call's number loaded (seccomp_data's nr) and returns what
// becomes of the call. A call made for another architecture than the
// machine's own goes through. False when the kernel takes no such filter
// here.
inline bool filterSystemCalls(std::initializer_list<struct sock_filter> a_lRules)
{
#if defined(__x86_64__)
    const __u32 nArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    const __u32 nArchitecture = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    std::vector<struct sock_filter> lFilter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
    };
    lFilter.insert(lFilter.end(), a_lRules);
    struct sock_fprog oProgram = {static_cast<unsigned short>(lFilter.size()), lFilter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &oProgram) == 0;
}

// Makes this process, a child of the superuser's, the account a_nUser with
// the group of the same id and no other, for good, and dumpable again: a
// process that changed its ids may not write its own maps of ids until it
// says it may be dumped again.
inline bool becomeAccount(uid_t a_nUser)
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(a_nUser, a_nUser, a_nUser) == 0
           && ::setresuid(a_nUser, a_nUser, a_nUser) == 0 && ::prctl(PR_SET_DUMPABLE, 1) == 0;
}

// Moves this process, of the id a_nUser (becomeAccount), into a user
// namespace of its own that maps that id alone, as bwrap --unshare-user or
// unshare -U as a user makes one: every other owner, root's first, shows as
// the overflow id there.
inline bool mapOwnIdAlone(uid_t a_nUser)
{
    const QByteArray oMap = QByteArray::number(a_nUser) + ' ' + QByteArray::number(a_nUser) + " 1\n";
    return ::unshare(CLONE_NEWUSER) == 0 && writeInto("/proc/self/uid_map", oMap)
           && writeInto("/proc/self/setgroups", "deny") && writeInto("/proc/self/gid_map", oMap);
}

} // namespace vorntest
