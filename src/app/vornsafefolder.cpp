#include "vornsafefolder.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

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
    const int nFlags = bOwn ? O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW : O_PATH | O_DIRECTORY | O_CLOEXEC;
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

int openPath(const QStringList& a_lNames, int a_nOwnFrom, bool a_bCreate, Fault& a_eFault, QString& a_rReached)
{
    a_rReached.clear();
    a_eFault = Fault::None;
    int nFolder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (nFolder < 0) {
        a_eFault = Fault::Unusable;
        return -1;
    }
    for (int nLevel = 0; nLevel < a_lNames.size(); ++nLevel) {
        a_rReached += QLatin1Char('/') + a_lNames.at(nLevel);
        // Above the program's own folders lies the user's home: a link there
        // is the user's choice.
        const Level eLevel = nLevel >= a_nOwnFrom ? Level::Own : Level::Above;
        const int nNext = openLevel(nFolder, QFile::encodeName(a_lNames.at(nLevel)), eLevel, a_bCreate, a_eFault);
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
    case Fault::NotCreated:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être créé");
    case Fault::NotWritable:
        return QCoreApplication::translate("VornSafeFolder", "il n'est pas accessible en écriture");
    case Fault::Unusable:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être ouvert");
    }
    return QString();
}

} // namespace VornSafeFolder
} // namespace kestrane
