#include "vornstartup.h"

#include "vornjoblock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornStartup {

namespace {
const QString kTransfer = QStringLiteral("TRANSFER");
const QString kManage = QStringLiteral("MANAGE");
const QString kDefaultSpoolRoot = QStringLiteral("/var/spool/vorn");

// The locks' folder is the user's alone: another user who could open it, or a
// lock in it, could hold a lock and keep every instance from starting. One
// that is there already is narrowed, never widened; one that belongs to
// another user, or is no folder, cannot be used.
bool makeWorkingFolder(const QString& a_sPath)
{
    const QByteArray oPath = QFile::encodeName(a_sPath);
    if (::mkdir(oPath.constData(), S_IRWXU) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat oInfo;
    if (::lstat(oPath.constData(), &oInfo) != 0 || !S_ISDIR(oInfo.st_mode) || oInfo.st_uid != ::geteuid())
        return false;
    return (oInfo.st_mode & (S_IRWXG | S_IRWXO)) == 0
           || ::chmod(oPath.constData(), oInfo.st_mode & S_IRWXU) == 0;
}
} // namespace

VornLaunchRequest parseCommandLine(const QStringList& a_oArguments)
{
    VornLaunchRequest oRequest;
    const int nCount = a_oArguments.size();

    if (nCount >= 3 && a_oArguments.at(nCount - 2) == kManage) {
        oRequest.mode = VornLaunchRequest::Manage;
        oRequest.managePath = a_oArguments.last();
        return oRequest;
    }
    if (nCount < 3 || a_oArguments.at(1) != kTransfer)
        return oRequest;

    oRequest.mode = VornLaunchRequest::Transfer;
    QString sUsers;
    int nIndex = 2;
    while (nIndex < nCount) {
        const QString& sArg = a_oArguments.at(nIndex);
        QString* pTarget = nullptr;
        if (sArg == QLatin1String("-note"))
            pTarget = &oRequest.note;
        else if (sArg == QLatin1String("-subject"))
            pTarget = &oRequest.subject;
        else if (sArg == QLatin1String("-users"))
            pTarget = &sUsers;
        if (!pTarget)
            break;
        if (nIndex + 1 >= nCount) {
            // An option without its value ends the scan with no paths.
            nIndex = nCount;
            break;
        }
        *pTarget = a_oArguments.at(nIndex + 1);
        nIndex += 2;
    }
    if (nIndex < nCount && a_oArguments.at(nIndex) == QLatin1String("--"))
        ++nIndex;
    oRequest.paths = a_oArguments.mid(nIndex);
    oRequest.users = sUsers.split(QLatin1Char(';'));
    return oRequest;
}

QString languageOf(const QString& a_sLocaleName)
{
    const QString sLanguage = a_sLocaleName.section(QLatin1Char('_'), 0, 0);
    if (sLanguage == QLatin1String("es") || sLanguage == QLatin1String("en") || sLanguage == QLatin1String("fr"))
        return sLanguage;
    return QStringLiteral("en");
}

QString currentUserName()
{
    struct passwd oEntry;
    struct passwd* pResult = nullptr;
    char aBuffer[4096];
    if (getpwuid_r(geteuid(), &oEntry, aBuffer, sizeof aBuffer, &pResult) != 0 || !pResult)
        return QString();
    const QString sName = QString::fromLocal8Bit(pResult->pw_name);
    // The name becomes a folder name: nothing that could leave the spool root.
    if (sName.isEmpty() || sName.contains(QLatin1Char('/')) || sName.contains(QLatin1String("..")))
        return QString();
    return sName;
}

QString spoolFolder(const QString& a_sRoot, const QString& a_sUser)
{
    if (a_sUser.isEmpty())
        return QString();
    return a_sRoot + QLatin1Char('/') + a_sUser;
}

QString spoolFolder()
{
    QString sRoot = qEnvironmentVariable("VORN_SPOOL_ROOT");
    if (sRoot.isEmpty())
        sRoot = kDefaultSpoolRoot;
    return spoolFolder(sRoot, currentUserName());
}

QString lockPathOf(const QString& a_sSpoolFolder, const QString& a_sBaseName)
{
    return a_sSpoolFolder + QLatin1String("/working/") + a_sBaseName + QLatin1String(".lock");
}

QString claimPrintJob(const QString& a_sSpoolFolder, QString* a_pUnusableFolder)
{
    if (a_sSpoolFolder.isEmpty())
        return QString();
    const QDir oFolder(a_sSpoolFolder);
    if (!oFolder.exists())
        return QString();
    const QStringList oEntries = oFolder.entryList(
        {QStringLiteral("*.info")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    if (oEntries.isEmpty())
        return QString();
    // A missing "working" folder would leave every job unclaimable.
    const QString sWorking = a_sSpoolFolder + QLatin1String("/working");
    const auto unusable = [&] {
        if (a_pUnusableFolder)
            *a_pUnusableFolder = sWorking;
        return QString();
    };
    if (!makeWorkingFolder(sWorking))
        return unusable();

    for (const QString& sEntry : oEntries) {
        const QString sBase = sEntry.chopped(int(std::strlen(".info")));
        // A FIFO or device named like a job would block whoever reads it.
        if (sBase.isEmpty() || !VornJobLock::isRegularFile(a_sSpoolFolder + QLatin1Char('/') + sEntry))
            continue;
        const QString sLock = lockPathOf(a_sSpoolFolder, sBase);
        switch (VornJobLock::create(sLock)) {
        case VornJobLock::Result::Locked:
            return sBase;
        case VornJobLock::Result::Unusable:
            return unusable();
        case VornJobLock::Result::Taken:
            if (VornJobLock::isStale(sLock) && VornJobLock::takeOver(sLock))
                return sBase;
            break;
        }
    }
    return QString();
}

} // namespace VornStartup
} // namespace kestrane
