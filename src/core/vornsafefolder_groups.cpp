// Accounts and groups: whether a group surely holds the user alone, and the
// names of accounts and groups that the notices give.
#include "vornsafefolder.h"
#include "vornsafefolder_p.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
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

QString accountName(uid_t a_nUser)
{
    std::vector<char> aBuffer(16384);
    struct passwd oAccount;
    struct passwd* pFound = nullptr;
    if (::getpwuid_r(a_nUser, &oAccount, aBuffer.data(), aBuffer.size(), &pFound) == 0 && pFound)
        return QString::fromLocal8Bit(pFound->pw_name);
    return QString::number(a_nUser);
}

QString groupName(gid_t a_nGroup)
{
    std::vector<char> aBuffer(65536);
    struct group oGroup;
    struct group* pFound = nullptr;
    if (::getgrgid_r(a_nGroup, &oGroup, aBuffer.data(), aBuffer.size(), &pFound) == 0 && pFound)
        return QString::fromLocal8Bit(pFound->gr_name);
    return QString::number(a_nGroup);
}

} // namespace VornSafeFolder
} // namespace kestrane
