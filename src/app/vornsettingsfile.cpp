#include "vornsettingsfile.h"

#include "vornsafefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {

namespace {

using VornSafeFolder::Fault;

// The folder of the settings as the start-up's check found it, for the run.
// Its descriptor's number, once taken, names that folder or nothing (the null
// device) until the process ends: a QSettings made before a later check that
// refused never reaches some other file opened under the same number.
struct Kept
{
    QMutex mutex;
    int folder = -1;
    bool usable = false;
    QByteArray name; // the file's, in that folder
};

Kept& kept()
{
    static Kept s_oKept;
    return s_oKept;
}

// Where the settings of the user lie: the file that QSettings would choose for
// the program's organisation and name, and nothing else.
QString settingsPath()
{
    const QString sPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          + QLatin1Char('/') + QCoreApplication::organizationName() + QLatin1Char('/')
                          + QCoreApplication::applicationName() + QStringLiteral(".conf");
    return QDir::cleanPath(QFileInfo(sPath).absoluteFilePath());
}

// Who could have written a settings file of this status (a_nFile its
// descriptor for its access list, or -1 before it is opened): only a regular
// file of the user's that no one else may write is taken as it is. One that
// the user's own group alone may write (as a mask of 002 makes it) is the
// user's still, and is narrowed.
Fault writersOf(int a_nFile, const struct stat& a_rInfo)
{
    if (!S_ISREG(a_rInfo.st_mode))
        return Fault::NotFolder;
    if (a_rInfo.st_uid != ::geteuid())
        return Fault::OtherOwner;
    return VornSafeFolder::othersWhoCanWrite(a_nFile, a_rInfo, false);
}

// The file inside its checked folder: what is there is judged before it is
// opened, so that nothing blocks on a FIFO or wakes a device. A file that
// others may write is not narrowed and then trusted: someone may have
// written it already, or still hold it open for writing.
Fault keepFile(int a_nFolder, const QByteArray& a_oName)
{
    struct stat oInfo;
    if (::fstatat(a_nFolder, a_oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(oInfo.st_mode))
            return Fault::Link;
        const Fault eFault = writersOf(-1, oInfo);
        if (eFault != Fault::None)
            return eFault;
    } else if (errno != ENOENT) {
        return Fault::Unusable;
    }
    // QSettings gives the file that replaces this one at each write the mode
    // of this one: made here, it is the user's alone whatever the umask.
    const int nFile = ::openat(a_nFolder, a_oName.constData(),
                               O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (nFile < 0)
        return VornSafeFolder::faultOfEntry(a_nFolder, a_oName, false);
    Fault eFault = Fault::None;
    if (::fstat(nFile, &oInfo) != 0)
        eFault = Fault::Unusable;
    else
        eFault = writersOf(nFile, oInfo);
    // Entries of its access list that let others read it go with the mode.
    if (eFault == Fault::None
        && ((oInfo.st_mode & 07777) != (S_IRUSR | S_IWUSR) || VornSafeFolder::hasAccessLists(nFile, false))
        && !VornSafeFolder::narrowToTheUser(nFile, S_IRUSR | S_IWUSR, false))
        eFault = Fault::Unusable;
    ::close(nFile);
    return eFault;
}

// QSettings' lock files beside the file (QLockFile's, and the one it takes to
// remove a stale lock): QLockFile reads a lock it finds, so a FIFO there
// would hold every write, and a lock of someone else's could name a living
// process for ever. Either must be a regular file of the user's, or absent.
Fault keepLocks(int a_nFolder, const QByteArray& a_oName, QByteArray* a_pRefused = nullptr)
{
    for (const QByteArray& oLock : {a_oName + ".lock", a_oName + ".lock.rmlock"}) {
        struct stat oInfo;
        Fault eFault = Fault::None;
        if (::fstatat(a_nFolder, oLock.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) != 0)
            eFault = errno == ENOENT ? Fault::None : Fault::Unusable;
        else if (S_ISLNK(oInfo.st_mode))
            eFault = Fault::Link;
        else if (!S_ISREG(oInfo.st_mode))
            eFault = Fault::NotFolder;
        else if (oInfo.st_uid != ::geteuid())
            eFault = Fault::OtherOwner;
        if (eFault != Fault::None) {
            if (a_pRefused)
                *a_pRefused = oLock;
            return eFault;
        }
    }
    return Fault::None;
}

// How long a write waits for the settings' lock that another run of the
// program holds: such a run holds it for the few milliseconds of its own
// write. A lock held longer (a run that hangs, or a lock file that someone
// keeps fresh) costs the write, never the run.
constexpr int kLockWaitMs = 5000;

// The path through which QSettings reaches the kept folder: the process's own
// entry for its descriptor, which names that very folder whatever has been
// renamed or swapped above it since.
QString keptPath(int a_nFolder)
{
    return QStringLiteral("/proc/self/fd/%1").arg(a_nFolder);
}

bool reachable(int a_nFolder)
{
    struct stat oHeld;
    struct stat oThrough;
    return ::fstat(a_nFolder, &oHeld) == 0
           && ::stat(QFile::encodeName(keptPath(a_nFolder)).constData(), &oThrough) == 0
           && oHeld.st_dev == oThrough.st_dev && oHeld.st_ino == oThrough.st_ino;
}

void forget(Kept& a_rKept)
{
    a_rKept.usable = false;
    if (a_rKept.folder < 0)
        return;
    const int nNothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nNothing >= 0 && ::dup3(nNothing, a_rKept.folder, O_CLOEXEC) >= 0) {
        ::close(nNothing);
        return;
    }
    if (nNothing >= 0)
        ::close(nNothing);
    ::close(a_rKept.folder);
    a_rKept.folder = -1;
}

// The check itself, under the lock. A folder checked again takes the number
// of the one kept before, so that a QSettings made earlier still names it.
bool checkAndKeep(Kept& a_rKept, QString* a_pRefusal)
{
    const QString sPath = settingsPath();
    const QStringList lNames = sPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const auto refuseWith = [&](const QString& a_sNotice) {
        forget(a_rKept);
        if (a_pRefusal)
            *a_pRefusal = a_sNotice;
        return false;
    };
    const auto refuse = [&](const QString& a_sAt, bool a_bFolder, Fault a_eFault) {
        return refuseWith(
            VornSettingsFile::refusalText(a_sAt, a_bFolder, VornSafeFolder::reasonText(a_eFault, a_bFolder)));
    };
    if (lNames.size() < 2)
        return refuse(sPath, false, Fault::Unusable);

    // Down to the maker's folder: the levels above it are the user's (a link
    // there is the user's choice), the maker's folder is the program's own.
    QString sReached;
    Fault eFault = Fault::None;
    bool bAbove = false;
    int nFolder = VornSafeFolder::openPath(lNames.mid(0, lNames.size() - 1), lNames.size() - 2, true, eFault,
                                           sReached, &bAbove);
    if (nFolder < 0 && bAbove)
        return refuseWith(VornSafeFolder::unsafeLevelText(sReached, eFault));
    if (nFolder < 0)
        return refuse(sReached, true, eFault);
    if (!reachable(nFolder)) {
        ::close(nFolder);
        // The folder is reached through /proc: without it, that is what
        // to name.
        if (::access("/proc/self/fd", F_OK) != 0)
            return refuseWith(VornSettingsFile::noProcText());
        return refuse(QFileInfo(sPath).absolutePath(), true, Fault::Unusable);
    }
    const QByteArray oName = QFile::encodeName(lNames.last());
    eFault = keepFile(nFolder, oName);
    if (eFault != Fault::None) {
        ::close(nFolder);
        return refuse(sPath, false, eFault);
    }
    QByteArray oLock;
    eFault = keepLocks(nFolder, oName, &oLock);
    if (eFault != Fault::None) {
        ::close(nFolder);
        return refuse(QFileInfo(sPath).absolutePath() + QLatin1Char('/') + QFile::decodeName(oLock), false, eFault);
    }
    if (a_rKept.folder >= 0 && a_rKept.folder != nFolder) {
        if (::dup3(nFolder, a_rKept.folder, O_CLOEXEC) < 0) {
            ::close(nFolder);
            return refuse(QFileInfo(sPath).absolutePath(), true, Fault::Unusable);
        }
        ::close(nFolder);
        nFolder = a_rKept.folder;
    }
    a_rKept.folder = nFolder;
    a_rKept.usable = true;
    a_rKept.name = oName;
    return true;
}

} // namespace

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

QString noProcText()
{
    return QCoreApplication::translate("VornSettingsFile",
                                       "Les paramètres ne peuvent pas être lus : le programme a besoin du système de "
                                       "fichiers « /proc », qui n'est pas monté ici (« /proc/self/fd » est "
                                       "introuvable).\nMontez « /proc » ou contactez votre support.");
}

bool keepPrivate(QString* a_pRefusal)
{
    Kept& rKept = kept();
    const QMutexLocker oLock(&rKept.mutex);
    return checkAndKeep(rKept, a_pRefusal);
}

} // namespace VornSettingsFile

VornSettings::VornSettings()
{
    Kept& rKept = kept();
    const QMutexLocker oLock(&rKept.mutex);
    // A folder that is gone (the user removed it) is looked for again, and
    // checked as at the start.
    struct stat oInfo;
    if (!rKept.usable || ::fstat(rKept.folder, &oInfo) != 0 || oInfo.st_nlink == 0) {
        if (!checkAndKeep(rKept, nullptr))
            return;
    }
    // A file named in full has no fallbacks; they stay off in any case.
    m_pSettings = std::make_unique<QSettings>(
        keptPath(rKept.folder) + QLatin1Char('/') + QFile::decodeName(rKept.name), QSettings::IniFormat);
    m_pSettings->setFallbacksEnabled(false);
}

VornSettings::~VornSettings() = default;

bool VornSettings::contains(const QString& a_sKey) const
{
    return m_pSettings && m_pSettings->contains(a_sKey);
}

QVariant VornSettings::value(const QString& a_sKey, const QVariant& a_oDefault) const
{
    return m_pSettings ? m_pSettings->value(a_sKey, a_oDefault) : a_oDefault;
}

bool VornSettings::write(const std::function<void(QSettings&)>& a_fChange)
{
    if (!m_pSettings)
        return false;
    Kept& rKept = kept();
    const QMutexLocker oLock(&rKept.mutex);
    if (!rKept.usable || keepFile(rKept.folder, rKept.name) != Fault::None
        || keepLocks(rKept.folder, rKept.name) != Fault::None)
        return false;
    // QSettings waits for its lock as long as it takes: the lock is taken
    // here first, within a bound, and given back for QSettings to take.
    QLockFile oWriteLock(keptPath(rKept.folder) + QLatin1Char('/') + QFile::decodeName(rKept.name)
                         + QStringLiteral(".lock"));
    if (!oWriteLock.tryLock(kLockWaitMs))
        return false;
    oWriteLock.unlock();
    a_fChange(*m_pSettings);
    m_pSettings->sync();
    return m_pSettings->status() == QSettings::NoError;
}

bool VornSettings::setValue(const QString& a_sKey, const QVariant& a_oValue)
{
    return write([&](QSettings& a_rSettings) { a_rSettings.setValue(a_sKey, a_oValue); });
}

bool VornSettings::remove(const QString& a_sKey)
{
    return write([&](QSettings& a_rSettings) { a_rSettings.remove(a_sKey); });
}

} // namespace kestrane
