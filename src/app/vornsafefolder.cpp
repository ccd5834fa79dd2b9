#include "vornsafefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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
    std::vector<char> aBuffer(65536);
    struct group oGroup;
    struct group* pGroup = nullptr;
    if (::getgrgid_r(a_nGroup, &oGroup, aBuffer.data(), aBuffer.size(), &pGroup) != 0 || !pGroup)
        return false;
    for (char** pMember = pGroup->gr_mem; *pMember; ++pMember) {
        if (!isTheUserOrRoot(*pMember))
            return false;
    }
    // The accounts whose own group it is belong to it without being listed.
    // The account list is read through one cursor for the whole process.
    static QMutex s_oAccounts;
    const QMutexLocker oLock(&s_oAccounts);
    bool bOnlyTheUser = true;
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

Fault othersWhoCanWrite(const struct stat& a_rInfo, bool a_bFolder)
{
    if (a_rInfo.st_uid != ::geteuid() && a_rInfo.st_uid != 0)
        return Fault::OtherOwner;
    if (a_bFolder && (a_rInfo.st_mode & S_ISVTX) != 0)
        return Fault::None;
    if ((a_rInfo.st_mode & S_IWOTH) != 0)
        return Fault::OpenToOthers;
    if ((a_rInfo.st_mode & S_IWGRP) != 0 && !groupHoldsOnlyTheUser(a_rInfo.st_gid))
        return Fault::OpenToGroup;
    return Fault::None;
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
        a_eFault = Fault::OtherOwner;
    } else if (!bOwn && !bMade) {
        a_eFault = othersWhoCanWrite(oInfo, true);
    } else if (bMade || (bOwn && (oInfo.st_mode & (S_IRWXG | S_IRWXO)) != 0)) {
        // Exactly the user's alone, whatever the umask took away; a level
        // that is there already is narrowed, never widened.
        const mode_t nMode = bMade ? S_IRWXU : (oInfo.st_mode & S_IRWXU);
        if (::fchmod(nFd, nMode) != 0 && (oInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0)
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
        a_eFault = othersWhoCanWrite(oRoot, true);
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
    case Fault::NotCreated:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être créé");
    case Fault::NotWritable:
        return QCoreApplication::translate("VornSafeFolder", "il n'est pas accessible en écriture");
    case Fault::Unusable:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être ouvert");
    }
    return QString();
}

QString unsafeLevelText(const QString& a_sFolder, Fault a_eFault)
{
    const QString sFolder = QDir::toNativeSeparators(a_sFolder);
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
    case Fault::OtherOwner:
        sFix = QCoreApplication::translate("VornSafeFolder", "Il doit être à vous ou à l'administrateur du système : "
                                                             "contactez votre support pour le corriger.");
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
