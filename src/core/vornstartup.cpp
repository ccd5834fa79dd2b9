#include "vornstartup.h"

#include "vornjoblock.h"
#include "vornspoolfolder.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornStartup {

namespace {
const QString kTransfer = QStringLiteral("TRANSFER");
const QString kManage = QStringLiteral("MANAGE");
const QString kDefaultSpoolRoot = QStringLiteral("/var/spool/vorn");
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

QString lockNameOf(const QString& a_sBaseName)
{
    return a_sBaseName + QLatin1String(".lock");
}

QString lockPathOf(const QString& a_sSpoolFolder, const QString& a_sBaseName)
{
    return a_sSpoolFolder + QLatin1String("/working/") + lockNameOf(a_sBaseName);
}

namespace {

// The base name of the job whose ".info" entry is a_sEntry; empty when that
// is no job: a FIFO or device named like a job would block whoever reads it,
// and a link would lead the job elsewhere.
QString jobOf(const VornSpoolFolder& a_oSpool, const QString& a_sEntry)
{
    const QString sBase = a_sEntry.chopped(int(std::strlen(".info")));
    return a_oSpool.isRegularFile(a_sEntry) ? sBase : QString();
}

// The job's file (its ".info" entry or its ".ps") that another account owns,
// with that account in *a_pOwner; empty when there is none. The print back
// end may write the job as root (in a sandbox that maps the user alone, its
// files show as the overflow id, taken as root's as the folders above are);
// any other account may have slipped it into the folder (one that its
// default access list opened to them for a while).
QString otherAccountsFile(const VornSpoolFolder& a_oSpool, const QString& a_sEntry, const QString& a_sBase,
                          qint64* a_pOwner = nullptr)
{
    for (const QString& sName : {a_sEntry, a_sBase + QLatin1String(".ps")}) {
        const qint64 nOwner = a_oSpool.ownerOf(sName);
        if (nOwner >= 0 && !VornSafeFolder::ownedByTheUserOrRoot(uid_t(nOwner))) {
            if (a_pOwner)
                *a_pOwner = nOwner;
            return sName;
        }
    }
    return QString();
}

// Whether the job's record of a declaration in flight is there and cannot
// be read (what lies there in *a_peFound, its owner in *a_pnOwner when it
// is another account's). Passing over it would send the document a second
// time if its earlier sending went.
bool declarationUnreadable(int a_nWorking, const QString& a_sBase,
                           VornPendingDeclaration::Found* a_peFound = nullptr, qint64* a_pnOwner = nullptr)
{
    const VornPendingDeclaration::Finding oFinding = VornPendingDeclaration::read(a_nWorking, a_sBase);
    if (a_peFound)
        *a_peFound = oFinding.found;
    if (a_pnOwner)
        *a_pnOwner = oFinding.owner;
    return VornPendingDeclaration::isUnreadable(oFinding.found);
}

} // namespace

QString claimPrintJob(VornSpoolFolder& a_oSpool, QString* a_pUnusableFolder, VornSafeFolder::Fault* a_pFault)
{
    const auto unusable = [&](const QString& a_sFolder, VornSafeFolder::Fault a_eFault) {
        if (a_pUnusableFolder)
            *a_pUnusableFolder = a_sFolder;
        if (a_pFault)
            *a_pFault = a_eFault;
        return QString();
    };
    if (a_oSpool.fault() == VornSafeFolder::Fault::Missing)
        return QString();
    // Whatever lies in a folder that another user made or can change is
    // theirs: nothing of it is read, claimed or removed.
    if (a_oSpool.fault() != VornSafeFolder::Fault::None)
        return unusable(a_oSpool.path(), a_oSpool.fault());
    const QStringList oEntries = a_oSpool.infoNames();
    if (oEntries.isEmpty())
        return QString();
    // A missing "working" folder would leave every job unclaimable.
    const QString sWorking = a_oSpool.path() + QLatin1String("/working");
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    const int nWorking = a_oSpool.workingFolder(eFault);
    if (nWorking < 0)
        return unusable(sWorking, eFault);

    for (const QString& sEntry : oEntries) {
        const QString sBase = jobOf(a_oSpool, sEntry);
        if (sBase.isEmpty() || !otherAccountsFile(a_oSpool, sEntry, sBase).isEmpty()
            || declarationUnreadable(nWorking, sBase))
            continue;
        const QByteArray oLock = QFile::encodeName(lockNameOf(sBase));
        switch (VornJobLock::create(nWorking, oLock)) {
        case VornJobLock::Result::Locked:
            return sBase;
        case VornJobLock::Result::Unusable:
            return unusable(sWorking, VornSafeFolder::Fault::NotWritable);
        case VornJobLock::Result::Taken:
            if (VornJobLock::isStale(nWorking, oLock) && VornJobLock::takeOver(nWorking, oLock))
                return sBase;
            break;
        }
    }
    return QString();
}

QList<QPair<QString, qint64>> heldPrintJobs(const VornSpoolFolder& a_oSpool)
{
    QList<QPair<QString, qint64>> lHeld;
    const int nWorking = a_oSpool.workingDescriptor();
    if (nWorking < 0)
        return lHeld;
    for (const QString& sEntry : a_oSpool.infoNames()) {
        const QString sBase = jobOf(a_oSpool, sEntry);
        const qint64 nHolder =
            sBase.isEmpty() ? 0 : VornJobLock::holder(nWorking, QFile::encodeName(lockNameOf(sBase)));
        if (nHolder != 0)
            lHeld << qMakePair(sEntry, nHolder);
    }
    return lHeld;
}

QList<JobHeldElsewhere> printJobsHeldElsewhere(const VornSpoolFolder& a_oSpool)
{
    QList<JobHeldElsewhere> lHeld;
    const int nWorking = a_oSpool.workingDescriptor();
    if (nWorking < 0)
        return lHeld;
    for (const QString& sEntry : a_oSpool.infoNames()) {
        const QString sBase = jobOf(a_oSpool, sEntry);
        JobHeldElsewhere oJob;
        if (sBase.isEmpty()
            || !VornJobLock::heldElsewhere(nWorking, QFile::encodeName(lockNameOf(sBase)), oJob.holder))
            continue;
        oJob.info = sEntry;
        oJob.lock = QLatin1String("working/") + lockNameOf(sBase);
        lHeld << oJob;
    }
    return lHeld;
}

QList<UnclaimableJob> unclaimablePrintJobs(const VornSpoolFolder& a_oSpool)
{
    QList<UnclaimableJob> lJobs;
    const int nWorking = a_oSpool.workingDescriptor();
    if (nWorking < 0)
        return lJobs;
    for (const QString& sEntry : a_oSpool.infoNames()) {
        const QString sBase = jobOf(a_oSpool, sEntry);
        if (sBase.isEmpty())
            continue;
        UnclaimableJob oJob;
        oJob.info = sEntry;
        oJob.file = otherAccountsFile(a_oSpool, sEntry, sBase, &oJob.owner);
        if (oJob.file.isEmpty()) {
            const QByteArray oLock = QFile::encodeName(lockNameOf(sBase));
            oJob.file = lockNameOf(sBase);
            oJob.lock = VornJobLock::unreadable(nWorking, oLock, &oJob.owner);
            if (oJob.lock == VornJobLock::Unreadable::None) {
                // Only a job that a start would claim but for its record: a
                // running instance reads its own job's, and a job kept for
                // good is never sent again anyway.
                struct stat oLockInfo;
                const bool bFree = ::fstatat(nWorking, oLock.constData(), &oLockInfo, AT_SYMLINK_NOFOLLOW) != 0
                                   || VornJobLock::isStale(nWorking, oLock);
                if (!bFree || !declarationUnreadable(nWorking, sBase, &oJob.declaration, &oJob.owner))
                    continue;
                oJob.file = VornPendingDeclaration::nameOf(sBase);
            }
            oJob.file = QLatin1String("working/") + oJob.file;
        }
        lJobs << oJob;
    }
    return lJobs;
}

QString claimPrintJob(const QString& a_sSpoolFolder, QString* a_pUnusableFolder, VornSafeFolder::Fault* a_pFault)
{
    VornSpoolFolder oSpool(a_sSpoolFolder);
    return claimPrintJob(oSpool, a_pUnusableFolder, a_pFault);
}

} // namespace VornStartup
} // namespace kestrane
