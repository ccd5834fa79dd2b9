// Who else than the user and the superuser could change a level or a file:
// its owner, its mode, then its access list or its group.
#include "vornsafefolder.h"
#include "vornsafefolder_p.h"

#include <cerrno>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornSafeFolder {

Fault othersWhoCanWrite(int a_nFd, const struct stat& a_rInfo, bool a_bFolder)
{
    // An owner outside the namespace's map is taken as root's only where
    // the overflow id is nobody's inside (a sandbox that maps the user
    // alone, where / itself shows so); where it is also an account of the
    // namespace (a container that maps a range), it could be anyone.
    if (!ownedByTheUserOrRoot(a_rInfo.st_uid))
        return otherOwnerFault(a_rInfo.st_uid);
    if (a_bFolder && (a_rInfo.st_mode & S_ISVTX) != 0)
        return Fault::None;
    if ((a_rInfo.st_mode & S_IWOTH) != 0)
        return Fault::OpenToOthers;
    // With an access list, the group's bits are its mask: without write
    // there, no entry of the list gives it.
    if ((a_rInfo.st_mode & S_IWGRP) == 0)
        return Fault::None;
    if (a_nFd < 0)
        return groupHoldsOnlyTheUser(a_rInfo.st_gid) ? Fault::None : Fault::OpenToGroup;
    const acl_t pList = accessList(a_nFd);
    if (!pList && errno == EOPNOTSUPP) {
        // A file system without access lists (ramfs, some network or FUSE
        // ones; ENOTSUP is the same error): the mode tells everything.
        return groupHoldsOnlyTheUser(a_rInfo.st_gid) ? Fault::None : Fault::OpenToGroup;
    }
    if (!pList)
        return Fault::AclUnreadable;
    const ListWriters oWriters = writersOfList(pList);
    ::acl_free(pList);
    if (oWriters.owningGroup && !groupHoldsOnlyTheUser(a_rInfo.st_gid))
        return Fault::OpenToGroup;
    if (!oWriters.named.isEmpty())
        return Fault::OpenByAcl;
    return Fault::None;
}

} // namespace VornSafeFolder
} // namespace kestrane
