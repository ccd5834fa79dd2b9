// The paths walked one level at a time, through the descriptor of the level
// above, with the links that are followed above the program's own folders.
#include "vornsafefolder.h"
#include "vornsafefolder_p.h"

#include <QFile>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornSafeFolder {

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

// The walk of openPath: the descriptor, or -1 with the fault, the real path
// down to the level refused and whether that level lies above the program's
// own.
int walkPath(const QStringList& a_lNames, int a_nOwnFrom, bool a_bCreate, Fault& a_eFault, QString& a_rReached,
             bool& a_rAbove)
{
    a_rReached = QStringLiteral("/");
    a_rAbove = true;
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
        a_rAbove = eLevel == Level::Above;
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

} // namespace

int openPath(const QStringList& a_lNames, int a_nOwnFrom, bool a_bCreate, Finding& a_rRefused)
{
    Finding oFound;
    bool bAbove = true;
    const int nFolder = walkPath(a_lNames, a_nOwnFrom, a_bCreate, oFound.fault, oFound.path, bAbove);
    if (nFolder >= 0)
        return nFolder;
    oFound.place = bAbove ? Place::LevelAbove : Place::Folder;
    if (bAbove && oFound.fault == Fault::OpenByAcl)
        oFound.writers = namedWritersAt(oFound.path);
    a_rRefused = oFound;
    return -1;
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

} // namespace VornSafeFolder
} // namespace kestrane
