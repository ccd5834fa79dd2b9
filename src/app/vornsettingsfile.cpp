#include "vornsettingsfile.h"

#include "vornsafefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornSettingsFile {

QString refusalText(const QString& a_sPath, bool a_bFolder, const QString& a_sReason)
{
    const QString sText =
        a_bFolder ? QCoreApplication::translate("VornSettingsFile",
                                                "Les paramètres ne peuvent pas être lus : le dossier « %1 » est "
                                                "inutilisable (%2).\nVérifiez ce dossier ou contactez votre support.")
                  : QCoreApplication::translate("VornSettingsFile",
                                                "Les paramètres ne peuvent pas être lus : le fichier « %1 » est "
                                                "inutilisable (%2).\nVérifiez ce fichier ou contactez votre support.");
    return sText.arg(QDir::toNativeSeparators(a_sPath), a_sReason);
}

bool keepPrivate(QString* a_pRefusal)
{
    using VornSafeFolder::Fault;
    // The settings object replaces the file at each write and gives the new
    // file the mode of the one it replaces; a file that does not exist yet
    // would be made with the process's umask (often 644), and missing folders
    // with it too (777 under a mask of 0).
    const QString sPath = QDir::cleanPath(QDir(QSettings().fileName()).absolutePath());
    const QStringList lNames = sPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const auto refuse = [&](const QString& a_sAt, bool a_bFolder, Fault a_eFault) {
        if (a_pRefusal)
            *a_pRefusal = refusalText(a_sAt, a_bFolder, VornSafeFolder::reasonText(a_eFault, a_bFolder));
        return false;
    };
    if (lNames.isEmpty())
        return refuse(sPath, false, Fault::Unusable);

    // Down to the maker's folder: the levels above it are the user's (a link
    // there is the user's choice), the maker's folder is the program's own.
    QString sReached;
    Fault eFault = Fault::None;
    const int nFolder =
        VornSafeFolder::openPath(lNames.mid(0, lNames.size() - 1), lNames.size() - 2, true, eFault, sReached);
    if (nFolder < 0)
        return refuse(sReached.isEmpty() ? QStringLiteral("/") : sReached, true, eFault);

    // The file itself: what is there is judged before it is opened, so that
    // nothing blocks on a FIFO or wakes a device.
    const QByteArray oName = QFile::encodeName(lNames.last());
    struct stat oInfo;
    if (::fstatat(nFolder, oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(oInfo.st_mode))
            eFault = Fault::Link;
        else if (!S_ISREG(oInfo.st_mode))
            eFault = Fault::NotFolder;
        else if (oInfo.st_uid != ::geteuid())
            eFault = Fault::OtherOwner;
    } else if (errno != ENOENT) {
        eFault = Fault::Unusable;
    }
    int nFile = -1;
    if (eFault == Fault::None) {
        nFile = ::openat(nFolder, oName.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                         S_IRUSR | S_IWUSR);
        if (nFile < 0)
            eFault = VornSafeFolder::faultOfEntry(nFolder, oName, false);
        else if (::fstat(nFile, &oInfo) != 0)
            eFault = Fault::Unusable;
        else if (!S_ISREG(oInfo.st_mode))
            eFault = Fault::NotFolder;
        else if (oInfo.st_uid != ::geteuid())
            eFault = Fault::OtherOwner;
        else if ((oInfo.st_mode & 07777) != (S_IRUSR | S_IWUSR) && ::fchmod(nFile, S_IRUSR | S_IWUSR) != 0)
            eFault = Fault::Unusable;
    }
    if (nFile >= 0)
        ::close(nFile);
    ::close(nFolder);
    if (eFault != Fault::None)
        return refuse(sPath, false, eFault);
    return true;
}

} // namespace VornSettingsFile
} // namespace kestrane
