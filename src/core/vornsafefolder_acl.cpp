// POSIX access lists (libacl): who an access list lets write, and the
// narrowing of a folder's or a file's lists, its default list included, to
// the user alone.
#include "vornsafefolder.h"
#include "vornsafefolder_p.h"

#include <QFile>

#include <cerrno>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kestrane {
namespace VornSafeFolder {

acl_t accessList(int a_nFd)
{
    acl_t pList = ::acl_get_fd(a_nFd);
    if (!pList && errno == EBADF) {
        const QByteArray oPath = "/proc/self/fd/" + QByteArray::number(a_nFd);
        pList = ::acl_get_file(oPath.constData(), ACL_TYPE_ACCESS);
    }
    return pList;
}

namespace {

bool grantsWrite(acl_entry_t a_pEntry)
{
    acl_permset_t pPermissions = nullptr;
    return ::acl_get_permset(a_pEntry, &pPermissions) == 0 && ::acl_get_perm(pPermissions, ACL_WRITE) == 1;
}

} // namespace

ListWriters writersOfList(acl_t a_pList)
{
    ListWriters oWriters;
    bool bMaskWrites = true;
    QStringList lNamed;
    acl_entry_t pEntry = nullptr;
    for (int nWhich = ACL_FIRST_ENTRY; ::acl_get_entry(a_pList, nWhich, &pEntry) == 1; nWhich = ACL_NEXT_ENTRY) {
        acl_tag_t eTag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(pEntry, &eTag) != 0)
            continue;
        const bool bWrites = grantsWrite(pEntry);
        if (eTag == ACL_MASK) {
            bMaskWrites = bWrites;
        } else if (eTag == ACL_GROUP_OBJ) {
            oWriters.owningGroup = bWrites;
        } else if ((eTag == ACL_USER || eTag == ACL_GROUP) && bWrites) {
            void* pQualifier = ::acl_get_qualifier(pEntry);
            if (!pQualifier) {
                lNamed << QStringLiteral("?");
                continue;
            }
            if (eTag == ACL_USER) {
                const uid_t nUser = *static_cast<uid_t*>(pQualifier);
                if (nUser != ::geteuid() && nUser != 0)
                    lNamed << QStringLiteral("u:") + accountName(nUser);
            } else {
                const gid_t nGroup = *static_cast<gid_t*>(pQualifier);
                if (!groupHoldsOnlyTheUser(nGroup))
                    lNamed << QStringLiteral("g:") + groupName(nGroup);
            }
            ::acl_free(pQualifier);
        }
    }
    oWriters.owningGroup = oWriters.owningGroup && bMaskWrites;
    if (bMaskWrites)
        oWriters.named = lNamed;
    return oWriters;
}

QStringList namedWritersAt(const QString& a_sPath)
{
    const acl_t pList = ::acl_get_file(QFile::encodeName(a_sPath).constData(), ACL_TYPE_ACCESS);
    if (!pList)
        return {};
    const QStringList lNamed = writersOfList(pList).named;
    ::acl_free(pList);
    return lNamed;
}

namespace {

// A folder's default access list, which the kernel hands on to what is made
// in it. libacl reads and sets it by path only: it is reached through the
// process's own entry for the descriptor.
const char* const kDefaultList = "system.posix_acl_default";

QByteArray pathOf(int a_nFd)
{
    return "/proc/self/fd/" + QByteArray::number(a_nFd);
}

// Whether the entry a_pEntry of a default list would give what is made in
// the folder to the user or root alone: the owner's (the one who makes
// it), a named entry of the user, of root or of the user's own group.
bool isTheUsersDefault(acl_entry_t a_pEntry)
{
    acl_tag_t eTag = ACL_UNDEFINED_TAG;
    if (::acl_get_tag_type(a_pEntry, &eTag) != 0)
        return false;
    if (eTag == ACL_USER_OBJ || eTag == ACL_MASK)
        return true;
    if (eTag != ACL_USER && eTag != ACL_GROUP)
        return false;
    void* pQualifier = ::acl_get_qualifier(a_pEntry);
    if (!pQualifier)
        return false;
    bool bUsers = false;
    if (eTag == ACL_USER) {
        const uid_t nUser = *static_cast<uid_t*>(pQualifier);
        bUsers = nUser == ::geteuid() || nUser == 0;
    } else {
        bUsers = groupHoldsOnlyTheUser(*static_cast<gid_t*>(pQualifier));
    }
    ::acl_free(pQualifier);
    return bUsers;
}

// What narrowing makes of a folder's default list a_pList: the entries of
// the user's (a print back end that writes as root may rely on one that
// names the user), the owning group's and the others' with no right; null
// when no named entry is left, so that the list goes (it would only stand
// for the umask).
acl_t usersDefaults(acl_t a_pList)
{
    acl_t pKept = ::acl_init(8);
    bool bNamed = false;
    acl_entry_t pEntry = nullptr;
    for (int nWhich = ACL_FIRST_ENTRY; pKept && ::acl_get_entry(a_pList, nWhich, &pEntry) == 1;
         nWhich = ACL_NEXT_ENTRY) {
        acl_tag_t eTag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(pEntry, &eTag) != 0 || eTag == ACL_MASK)
            continue;
        const bool bGroupOrOthers = eTag == ACL_GROUP_OBJ || eTag == ACL_OTHER;
        if (!bGroupOrOthers && !isTheUsersDefault(pEntry))
            continue;
        bNamed = bNamed || eTag == ACL_USER || eTag == ACL_GROUP;
        acl_entry_t pCopy = nullptr;
        acl_permset_t pRights = nullptr;
        if (::acl_create_entry(&pKept, &pCopy) != 0 || ::acl_copy_entry(pCopy, pEntry) != 0
            || (bGroupOrOthers && (::acl_get_permset(pCopy, &pRights) != 0 || ::acl_clear_perms(pRights) != 0))) {
            ::acl_free(pKept);
            pKept = nullptr;
        }
    }
    if (pKept && (!bNamed || ::acl_calc_mask(&pKept) != 0)) {
        ::acl_free(pKept);
        pKept = nullptr;
    }
    return pKept;
}

// Whether the default list a_pList gives anything to someone else than the
// user: a named entry of another's, or any right to the owning group or to
// the others.
bool defaultsOpenToOthers(acl_t a_pList)
{
    acl_entry_t pEntry = nullptr;
    for (int nWhich = ACL_FIRST_ENTRY; ::acl_get_entry(a_pList, nWhich, &pEntry) == 1; nWhich = ACL_NEXT_ENTRY) {
        acl_tag_t eTag = ACL_UNDEFINED_TAG;
        acl_permset_t pRights = nullptr;
        if (::acl_get_tag_type(pEntry, &eTag) != 0)
            return true;
        if (eTag == ACL_GROUP_OBJ || eTag == ACL_OTHER) {
            if (::acl_get_permset(pEntry, &pRights) != 0 || ::acl_get_perm(pRights, ACL_READ) != 0
                || ::acl_get_perm(pRights, ACL_WRITE) != 0 || ::acl_get_perm(pRights, ACL_EXECUTE) != 0)
                return true;
        } else if (!isTheUsersDefault(pEntry)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool hasAccessLists(int a_nFd, bool a_bFolder)
{
    if (::acl_extended_fd(a_nFd) == 1)
        return true;
    if (!a_bFolder || ::fgetxattr(a_nFd, kDefaultList, nullptr, 0) <= 0)
        return false;
    const acl_t pDefaults = ::acl_get_file(pathOf(a_nFd).constData(), ACL_TYPE_DEFAULT);
    const bool bOpen = !pDefaults || defaultsOpenToOthers(pDefaults);
    if (pDefaults)
        ::acl_free(pDefaults);
    return bOpen;
}

bool narrowToTheUser(int a_nFd, mode_t a_nMode, bool a_bFolder)
{
    bool bDone = ::fchmod(a_nFd, a_nMode) == 0;
    // The mode leaves the other entries of an access list without effect
    // (its group bits are the list's mask) only until someone widens it
    // again: the list is made the mode's.
    if (bDone && ::acl_extended_fd(a_nFd) == 1) {
        const acl_t pList = ::acl_from_mode(a_nMode);
        bDone = pList && ::acl_set_fd(a_nFd, pList) == 0;
        if (pList)
            ::acl_free(pList);
    }
    if (!bDone || !a_bFolder)
        return bDone;
    // A folder's default list keeps what it gives the user alone (none at
    // all reads as an empty list); without a named entry left, it goes.
    const QByteArray oPath = pathOf(a_nFd);
    const acl_t pDefaults = ::acl_get_file(oPath.constData(), ACL_TYPE_DEFAULT);
    if (!pDefaults && errno == EOPNOTSUPP)
        return true;
    if (pDefaults && !defaultsOpenToOthers(pDefaults)) {
        ::acl_free(pDefaults);
        return true;
    }
    const acl_t pKept = pDefaults ? usersDefaults(pDefaults) : nullptr;
    if (pKept)
        bDone = ::acl_set_file(oPath.constData(), ACL_TYPE_DEFAULT, pKept) == 0;
    else
        bDone = ::fremovexattr(a_nFd, kDefaultList) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
    if (pKept)
        ::acl_free(pKept);
    if (pDefaults)
        ::acl_free(pDefaults);
    return bDone;
}

} // namespace VornSafeFolder
} // namespace kestrane
