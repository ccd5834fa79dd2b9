#include "vornsafefolder.h"

#include "widgets/ksoutsidetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kestrane {
namespace VornSafeFolder {

namespace {

// Whether the account a_pName is the user's or the superuser's; an unknown
// name is somebody else.
bool isTheUserOrRoot(const char* a_pName)
{
    std::vector<char> aBuffer(16384);
    struct passwd oAccount;
    struct passwd* pFound = nullptr;
    if (::getpwnam_r(a_pName, &oAccount, aBuffer.data(), aBuffer.size(), &pFound) != 0 || !pFound)
        return false;
    return pFound->pw_uid == ::geteuid() || pFound->pw_uid == 0;
}

} // namespace

bool groupHoldsOnlyTheUser(gid_t a_nGroup)
{
    // A group's members are not all to be seen: a directory service may not
    // list its accounts, the shadow group file may name more. Only the
    // user's own per-user group is surely the user's: his primary group,
    // named as he is.
    std::vector<char> aUserBuffer(16384);
    struct passwd oUser;
    struct passwd* pUser = nullptr;
    if (::getpwuid_r(::geteuid(), &oUser, aUserBuffer.data(), aUserBuffer.size(), &pUser) != 0 || !pUser
        || pUser->pw_gid != a_nGroup)
        return false;
    std::vector<char> aBuffer(65536);
    struct group oGroup;
    struct group* pGroup = nullptr;
    if (::getgrgid_r(a_nGroup, &oGroup, aBuffer.data(), aBuffer.size(), &pGroup) != 0 || !pGroup
        || std::strcmp(pGroup->gr_name, pUser->pw_name) != 0)
        return false;
    for (char** pMember = pGroup->gr_mem; *pMember; ++pMember) {
        if (!isTheUserOrRoot(*pMember))
            return false;
    }
    // The account list and the group list are read through one cursor each
    // for the whole process.
    static QMutex s_oDatabases;
    const QMutexLocker oLock(&s_oDatabases);
    // getgrgid gives the first entry of that id alone: another one (an
    // alias, under whatever name) lends its members the same id. One under
    // another name is taken as shared, as a group not named as the user is
    // (its members may be given where they cannot be seen); one under the
    // user's name must list nobody else either.
    bool bOnlyTheUser = true;
    ::setgrent();
    while (const struct group* pEntry = ::getgrent()) {
        if (pEntry->gr_gid != a_nGroup)
            continue;
        bOnlyTheUser = std::strcmp(pEntry->gr_name, pUser->pw_name) == 0;
        for (char** pMember = pEntry->gr_mem; bOnlyTheUser && *pMember; ++pMember)
            bOnlyTheUser = isTheUserOrRoot(*pMember);
        if (!bOnlyTheUser)
            break;
    }
    ::endgrent();
    if (!bOnlyTheUser)
        return false;
    // Another account whose own group it is belongs to it without being
    // listed.
    ::setpwent();
    while (const struct passwd* pAccount = ::getpwent()) {
        if (pAccount->pw_gid == a_nGroup && pAccount->pw_uid != ::geteuid() && pAccount->pw_uid != 0) {
            bOnlyTheUser = false;
            break;
        }
    }
    ::endpwent();
    return bOnlyTheUser;
}

namespace {

// How this process's user namespace shows the owners that it does not map:
// all as the overflow id (/proc/sys/kernel/overflowuid), looked up in
// /proc/self/uid_map.
struct IdMap
{
    bool read = false;
    uid_t overflow = 0;
    bool overflowMapped = false; // the overflow id is an id of the namespace too
    bool leavesIdsOut = false;   // some ids are not mapped (not the first namespace)
};

IdMap idMap()
{
    IdMap oMap;
    const uid_t nOverflow = uid_t(readSmallFile(AT_FDCWD, "/proc/sys/kernel/overflowuid").trimmed().toUInt(&oMap.read));
    const QByteArray oLines = readSmallFile(AT_FDCWD, "/proc/self/uid_map");
    if (!oMap.read || oLines.isEmpty()) {
        oMap.read = false;
        return oMap;
    }
    oMap.overflow = nOverflow;
    qulonglong nMapped = 0;
    for (const QByteArray& oLine : oLines.split('\n')) {
        const QList<QByteArray> lFields = oLine.simplified().split(' ');
        if (lFields.size() != 3)
            continue;
        const qulonglong nInside = lFields.at(0).toULongLong();
        const qulonglong nCount = lFields.at(2).toULongLong();
        nMapped += nCount;
        if (nOverflow >= nInside && nOverflow - nInside < nCount)
            oMap.overflowMapped = true;
    }
    // Every id but the invalid one (uid_t(-1)) in the first namespace.
    oMap.leavesIdsOut = nMapped < qulonglong(uid_t(-1));
    return oMap;
}

// Whether a_nOwner is the id that a user namespace shows for an owner it
// does not map, and nothing else (a sandbox that maps the user alone shows
// root's files so).
bool isUnmappedOwner(uid_t a_nOwner)
{
    const IdMap oMap = idMap();
    return oMap.read && a_nOwner == oMap.overflow && !oMap.overflowMapped;
}

// Whether an owner shown as a_nOwner may be one that this user namespace
// does not map, so that who it is cannot be known here: the overflow id,
// where some ids are left out (a sandbox, a container).
bool mayBeOutsideTheMap(uid_t a_nOwner)
{
    const IdMap oMap = idMap();
    return oMap.read && a_nOwner == oMap.overflow && oMap.leavesIdsOut;
}

} // namespace

Fault otherOwnerFault(uid_t a_nOwner)
{
    return mayBeOutsideTheMap(a_nOwner) ? Fault::OutsideMap : Fault::OtherOwner;
}

namespace {

// The access list of what a_nFd refers to; one opened only to pass through
// is read through the process's own entry for it. Null when it cannot be
// read. Without extended entries the list is the mode's.
acl_t accessList(int a_nFd)
{
    acl_t pList = ::acl_get_fd(a_nFd);
    if (!pList && errno == EBADF) {
        const QByteArray oPath = "/proc/self/fd/" + QByteArray::number(a_nFd);
        pList = ::acl_get_file(oPath.constData(), ACL_TYPE_ACCESS);
    }
    return pList;
}

bool grantsWrite(acl_entry_t a_pEntry)
{
    acl_permset_t pPermissions = nullptr;
    return ::acl_get_permset(a_pEntry, &pPermissions) == 0 && ::acl_get_perm(pPermissions, ACL_WRITE) == 1;
}

// Who, besides the owner, an access list lets write.
struct ListWriters
{
    bool owningGroup = false; // its owning group's entry
    QStringList named;        // as setfacl names them: "u:name", "g:name"
};

} // namespace

QString accountName(uid_t a_nUser)
{
    std::vector<char> aBuffer(16384);
    struct passwd oAccount;
    struct passwd* pFound = nullptr;
    if (::getpwuid_r(a_nUser, &oAccount, aBuffer.data(), aBuffer.size(), &pFound) == 0 && pFound)
        return QString::fromLocal8Bit(pFound->pw_name);
    return QString::number(a_nUser);
}

namespace {

QString groupName(gid_t a_nGroup)
{
    std::vector<char> aBuffer(65536);
    struct group oGroup;
    struct group* pFound = nullptr;
    if (::getgrgid_r(a_nGroup, &oGroup, aBuffer.data(), aBuffer.size(), &pFound) == 0 && pFound)
        return QString::fromLocal8Bit(pFound->gr_name);
    return QString::number(a_nGroup);
}

// The owning group's entry and the named users and groups that are not the
// user's (the user, the superuser, the user's own group), when they give
// write within the mask.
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

} // namespace

Fault othersWhoCanWrite(int a_nFd, const struct stat& a_rInfo, bool a_bFolder)
{
    // An owner outside the namespace's map is taken as root's only where
    // the overflow id is nobody's inside (a sandbox that maps the user
    // alone, where / itself shows so); where it is also an account of the
    // namespace (a container that maps a range), it could be anyone.
    if (a_rInfo.st_uid != ::geteuid() && a_rInfo.st_uid != 0 && !isUnmappedOwner(a_rInfo.st_uid))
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

QByteArray readSmallFile(int a_nFolder, const char* a_sName)
{
    QByteArray oBytes;
    const int nFd = ::openat(a_nFolder, a_sName, O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return oBytes;
    char aBuffer[4096];
    ssize_t nRead = 0;
    while (oBytes.size() < 65536 && (nRead = ::read(nFd, aBuffer, sizeof aBuffer)) > 0)
        oBytes.append(aBuffer, int(nRead));
    ::close(nFd);
    return nRead < 0 ? QByteArray() : oBytes;
}

bool writeNewFile(int a_nFolder, const QByteArray& a_oName, const QByteArray& a_oBytes)
{
    const int nFd = ::openat(a_nFolder, a_oName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             S_IRUSR | S_IWUSR);
    if (nFd < 0)
        return false;
    bool bWritten = true;
    for (int nDone = 0; bWritten && nDone < a_oBytes.size();) {
        const ssize_t nWritten = ::write(nFd, a_oBytes.constData() + nDone, size_t(a_oBytes.size() - nDone));
        if (nWritten > 0)
            nDone += int(nWritten);
        else if (nWritten == 0 || errno != EINTR)
            bWritten = false;
    }
    bWritten = bWritten && ::fsync(nFd) == 0;
    if (::close(nFd) == 0 && bWritten)
        return true;
    const int nError = errno;
    ::unlinkat(a_nFolder, a_oName.constData(), 0);
    errno = nError;
    return false;
}

int openFolder(int a_nParent, const QByteArray& a_oName, Fault& a_eFault)
{
    const int nFd = ::openat(a_nParent, a_oName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (nFd < 0) {
        a_eFault = faultOfEntry(a_nParent, a_oName, true);
        return -1;
    }
    struct stat oInfo;
    a_eFault = Fault::None;
    if (::fstat(nFd, &oInfo) != 0)
        a_eFault = Fault::Unusable;
    else if (oInfo.st_uid != ::geteuid())
        a_eFault = Fault::OtherOwner;
    else if ((oInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        a_eFault = Fault::OpenToOthers;
    if (a_eFault == Fault::None)
        return nFd;
    ::close(nFd);
    return -1;
}

int openLevel(int a_nParent, const QByteArray& a_oName, Level a_eLevel, bool a_bCreate, Fault& a_eFault)
{
    const bool bOwn = a_eLevel == Level::Own;
    // A level above is only passed through: that takes the right to enter
    // it, not to list it (a home below a folder that others may enter but
    // not read, as /home often is on a shared machine).
    // Neither follows a link: openPath follows one above, level by level.
    const int nFlags = bOwn ? O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW
                            : O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
    int nFd = ::openat(a_nParent, a_oName.constData(), nFlags);
    bool bMade = false;
    if (nFd < 0 && errno == ENOENT && a_bCreate) {
        bMade = ::mkdirat(a_nParent, a_oName.constData(), S_IRWXU) == 0;
        if (!bMade && errno != EEXIST) {
            a_eFault = Fault::NotCreated;
            return -1;
        }
        // What stands there now was made by this call or just before it by
        // someone else: it is judged as any level of the program's own (and
        // opened for reading, as its mode may have to be set through it).
        nFd = ::openat(a_nParent, a_oName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (nFd < 0) {
        a_eFault = faultOfEntry(a_nParent, a_oName, true);
        return -1;
    }
    struct stat oInfo;
    a_eFault = Fault::None;
    if (::fstat(nFd, &oInfo) != 0) {
        a_eFault = Fault::Unusable;
    } else if ((bOwn || bMade) && oInfo.st_uid != ::geteuid()) {
        a_eFault = otherOwnerFault(oInfo.st_uid);
    } else if (!bOwn && !bMade) {
        a_eFault = othersWhoCanWrite(nFd, oInfo, true);
    } else if (bMade || (bOwn && ((oInfo.st_mode & (S_IRWXG | S_IRWXO)) != 0 || hasAccessLists(nFd, true)))) {
        // Exactly the user's alone, whatever the umask or a default access
        // list above took away or gave; a level that is there already is
        // narrowed, never widened. With an access list, the group's write
        // bit is its mask: left, others may still write.
        const mode_t nMode = bMade ? S_IRWXU : (oInfo.st_mode & S_IRWXU);
        if (!narrowToTheUser(nFd, nMode, true) && (oInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            a_eFault = Fault::OpenToOthers;
    }
    if (a_eFault == Fault::None)
        return nFd;
    ::close(nFd);
    return -1;
}

namespace {

// The root, checked as a level above is; -1 with a_eFault set.
int openRoot(Fault& a_eFault)
{
    const int nRoot = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat oRoot;
    if (nRoot < 0 || ::fstat(nRoot, &oRoot) != 0)
        a_eFault = Fault::Unusable;
    else
        a_eFault = othersWhoCanWrite(nRoot, oRoot, true);
    if (a_eFault == Fault::None)
        return nRoot;
    if (nRoot >= 0)
        ::close(nRoot);
    return -1;
}

// What the link a_oName in a_nFolder holds; empty when it cannot be read.
QByteArray linkTarget(int a_nFolder, const QByteArray& a_oName)
{
    QByteArray oTarget(PATH_MAX, Qt::Uninitialized);
    const ssize_t nLength = ::readlinkat(a_nFolder, a_oName.constData(), oTarget.data(), size_t(oTarget.size()));
    if (nLength <= 0 || nLength >= oTarget.size())
        return QByteArray();
    oTarget.truncate(int(nLength));
    return oTarget;
}

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// Whether the system would follow the link a_oName of the folder a_nFolder:
// in a sticky folder open to all (as /tmp), only a link of the user's or of
// the folder's owner (others could plant one there, pointing where they
// choose). An owner that a user namespace does not map is nobody's to
// compare: such a link is followed only when it is the user's.
bool followedBySystem(int a_nFolder, const QByteArray& a_oName)
{
    struct stat oFolder;
    struct stat oLink;
    if (::fstat(a_nFolder, &oFolder) != 0
        || ::fstatat(a_nFolder, a_oName.constData(), &oLink, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if ((oFolder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || oLink.st_uid == ::geteuid())
        return true;
    return oLink.st_uid == oFolder.st_uid && !isUnmappedOwner(oLink.st_uid);
}

} // namespace

int openPath(const QStringList& a_lNames, int a_nOwnFrom, bool a_bCreate, Fault& a_eFault, QString& a_rReached,
             bool* a_pAbove)
{
    a_rReached = QStringLiteral("/");
    if (a_pAbove)
        *a_pAbove = true;
    int nFolder = openRoot(a_eFault);
    if (nFolder < 0)
        return -1;
    // The program's own levels end the path; the names still to go down, and
    // the real path down to where the walk stands. A link above the
    // program's own folders (the user's choice) is followed here, name by
    // name, so that every level it leads through is checked as the others.
    const int nOwn = a_lNames.size() - a_nOwnFrom;
    QStringList lPending = a_lNames;
    QStringList lReached;
    int nLinks = 0;
    while (!lPending.isEmpty()) {
        const QString sName = lPending.takeFirst();
        const Level eLevel = lPending.size() < nOwn ? Level::Own : Level::Above;
        if (a_pAbove)
            *a_pAbove = eLevel == Level::Above;
        if (eLevel == Level::Above && sName == QLatin1String("."))
            continue;
        const bool bUp = eLevel == Level::Above && sName == QLatin1String("..");
        if (bUp && !lReached.isEmpty())
            lReached.removeLast();
        else if (!bUp)
            lReached << sName;
        a_rReached = QLatin1Char('/') + lReached.join(QLatin1Char('/'));
        const QByteArray oName = QFile::encodeName(sName);
        const int nNext = openLevel(nFolder, oName, eLevel, a_bCreate && !bUp, a_eFault);
        if (nNext < 0 && eLevel == Level::Above && a_eFault == Fault::Link) {
            if (!followedBySystem(nFolder, oName)) {
                a_eFault = Fault::OtherOwner;
                ::close(nFolder);
                return -1;
            }
            const QByteArray oTarget = ++nLinks <= kMaxLinks ? linkTarget(nFolder, oName) : QByteArray();
            if (oTarget.isEmpty()) {
                a_eFault = Fault::Unusable;
                ::close(nFolder);
                return -1;
            }
            lReached.removeLast();
            lPending = QFile::decodeName(oTarget).split(QLatin1Char('/'), Qt::SkipEmptyParts) + lPending;
            if (oTarget.startsWith('/')) {
                ::close(nFolder);
                lReached.clear();
                a_rReached = QStringLiteral("/");
                nFolder = openRoot(a_eFault);
                if (nFolder < 0)
                    return -1;
            }
            continue;
        }
        ::close(nFolder);
        nFolder = nNext;
        if (nFolder < 0)
            return -1;
    }
    return nFolder;
}

Fault faultOfEntry(int a_nParent, const QByteArray& a_oName, bool a_bWantFolder)
{
    struct stat oInfo;
    if (::fstatat(a_nParent, a_oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Fault::Missing : Fault::Unusable;
    if (S_ISLNK(oInfo.st_mode))
        return Fault::Link;
    if (a_bWantFolder ? !S_ISDIR(oInfo.st_mode) : !S_ISREG(oInfo.st_mode))
        return Fault::NotFolder;
    return Fault::Unusable;
}

QString reasonText(Fault a_eFault, bool a_bFolder)
{
    switch (a_eFault) {
    case Fault::None:
        break;
    case Fault::Missing:
        return QCoreApplication::translate("VornSafeFolder", "il n'existe pas");
    case Fault::Link:
        return QCoreApplication::translate("VornSafeFolder", "c'est un lien symbolique");
    case Fault::NotFolder:
        return a_bFolder ? QCoreApplication::translate("VornSafeFolder", "ce n'est pas un dossier")
                         : QCoreApplication::translate("VornSafeFolder", "ce n'est pas un fichier ordinaire");
    case Fault::OtherOwner:
        return QCoreApplication::translate("VornSafeFolder", "il appartient à un autre utilisateur");
    case Fault::OpenToOthers:
        return QCoreApplication::translate("VornSafeFolder", "d'autres utilisateurs peuvent y écrire");
    case Fault::OpenToGroup:
        return QCoreApplication::translate("VornSafeFolder", "d'autres membres de son groupe peuvent y écrire");
    case Fault::OpenByAcl:
        return QCoreApplication::translate("VornSafeFolder",
                                           "sa liste de contrôle d'accès permet à d'autres utilisateurs d'y écrire");
    case Fault::NotCreated:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être créé");
    case Fault::NotWritable:
        return QCoreApplication::translate("VornSafeFolder", "il n'est pas accessible en écriture");
    case Fault::OutsideMap:
        return QCoreApplication::translate("VornSafeFolder",
                                           "son propriétaire ne peut pas être connu ici : il porte l'identifiant que "
                                           "ce conteneur ou ce bac à sable donne aux comptes hors de sa table "
                                           "d'identifiants");
    case Fault::AclUnreadable:
        return QCoreApplication::translate("VornSafeFolder", "sa liste de contrôle d'accès ne peut pas être lue");
    case Fault::Unusable:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être ouvert");
    }
    return QString();
}

namespace {

// The entries of the access list of a_sFolder that let others write, for
// the notice (the folder was refused for them a moment ago).
QStringList listWritersOf(const QString& a_sFolder)
{
    const acl_t pList = ::acl_get_file(QFile::encodeName(a_sFolder).constData(), ACL_TYPE_ACCESS);
    if (!pList)
        return {QStringLiteral("…")};
    QStringList lNamed = writersOfList(pList).named;
    ::acl_free(pList);
    if (lNamed.isEmpty())
        lNamed << QStringLiteral("…");
    return lNamed;
}

} // namespace

QString unsafeLevelText(const QString& a_sFolder, Fault a_eFault)
{
    const QString sFolder = KSOutsideText::isolatedPath(a_sFolder);
    QString sFix;
    switch (a_eFault) {
    case Fault::OpenToOthers:
        sFix = QCoreApplication::translate("VornSafeFolder", "Retirez aux autres utilisateurs le droit d'y écrire "
                                                             "(chmod o-w « %1 »), puis relancez le programme.")
                   .arg(sFolder);
        break;
    case Fault::OpenToGroup:
        sFix = QCoreApplication::translate("VornSafeFolder", "Retirez à son groupe le droit d'y écrire "
                                                             "(chmod g-w « %1 »), puis relancez le programme.")
                   .arg(sFolder);
        break;
    case Fault::OpenByAcl:
        sFix = QCoreApplication::translate("VornSafeFolder", "Retirez de sa liste de contrôle d'accès les entrées qui "
                                                             "permettent à d'autres d'y écrire (setfacl -x %1 « %2 »), "
                                                             "puis relancez le programme.")
                   .arg(KSOutsideText::isolated(listWritersOf(a_sFolder).join(QLatin1Char(','))), sFolder);
        break;
    case Fault::OtherOwner:
        sFix = QCoreApplication::translate("VornSafeFolder", "Il doit être à vous ou à l'administrateur du système : "
                                                             "contactez votre support pour le corriger.");
        break;
    case Fault::OutsideMap:
        sFix = QCoreApplication::translate("VornSafeFolder",
                                           "Le programme ne peut pas savoir qui d'autre peut y écrire. Lancez-le hors "
                                           "de ce conteneur, ou dans un conteneur dont les dossiers au-dessus de votre "
                                           "dossier personnel sont les siens, ou contactez votre support.");
        break;
    default:
        sFix = QCoreApplication::translate("VornSafeFolder", "Vérifiez ce dossier ou contactez votre support.");
        break;
    }
    return QCoreApplication::translate("VornSafeFolder",
                                       "Le dossier « %1 » ne protège pas les fichiers du programme (%2).\n%3")
        .arg(sFolder, reasonText(a_eFault), sFix);
}

} // namespace VornSafeFolder
} // namespace kestrane
