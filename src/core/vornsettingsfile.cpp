#include "vornsettingsfile.h"

#include "vornsafefolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {

namespace {

using VornSafeFolder::Fault;
using VornSafeFolder::Finding;
using VornSafeFolder::Place;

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

// What this run chose and the file did not take (a value, or the key
// removed): it holds for the run, over what the file says. Changed under
// the kept folder's lock, read under this one's.
struct UnsavedChoices
{
    QMutex mutex;
    struct Choice
    {
        bool removed = false;
        QVariant value;
    };
    QHash<QString, Choice> choices;
    // Who tells the user, and whether he was told since the last write that
    // landed: once, whatever the number of writes missed meanwhile.
    std::function<void(const VornSettingsFile::UnsavedFinding&)> tell;
    bool told = false;
};

UnsavedChoices& unsaved()
{
    static UnsavedChoices s_oUnsaved;
    return s_oUnsaved;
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
        return VornSafeFolder::otherOwnerFault(a_rInfo.st_uid);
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
            eFault = VornSafeFolder::otherOwnerFault(oInfo.st_uid);
        if (eFault != Fault::None) {
            if (a_pRefused)
                *a_pRefused = oLock;
            return eFault;
        }
    }
    return Fault::None;
}

// How long a write may wait for the settings that another run of the program
// is writing: such a run holds them for the few milliseconds of its own
// write. Held longer (a run that hangs, or a lock file that someone keeps
// fresh), they cost the write, never the run.
constexpr int kLockWaitMs = 5000;
// How often a write that waits for another run's looks again: a short, even
// step, not QLockFile's pauses that grow to seconds, in which a run that
// writes often keeps the others out.
constexpr int kLockStepMs = 10;

// The path through which QSettings reaches the kept folder: the process's own
// entry for its descriptor, which names that very folder whatever has been
// renamed or swapped above it since.
QString keptPath(int a_nFolder)
{
    return QStringLiteral("/proc/self/fd/%1").arg(a_nFolder);
}

// A second path to the kept folder, the one writes go through (see
// writeKept): QSettings keeps what it read of a file by the file's path, for
// the whole process, and the one of this path is only read while this run
// holds the folder.
QString writePath(int a_nFolder)
{
    return QStringLiteral("/proc/thread-self/fd/%1").arg(a_nFolder);
}

// A view of the settings, which reads the file as it is made (unless the file
// is unchanged since QSettings last read it by that path), through the kept
// folder's path for reads or (a_bWrite) for writes. A file named in full has
// no fallbacks; they stay off in any case.
std::unique_ptr<QSettings> openView(const Kept& a_rKept, bool a_bWrite)
{
    auto pSettings = std::make_unique<QSettings>((a_bWrite ? writePath(a_rKept.folder) : keptPath(a_rKept.folder))
                                                     + QLatin1Char('/') + QFile::decodeName(a_rKept.name),
                                                 QSettings::IniFormat);
    pSettings->setFallbacksEnabled(false);
    return pSettings;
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
bool checkAndKeep(Kept& a_rKept, Finding* a_pRefused)
{
    const QString sPath = settingsPath();
    const QStringList lNames = sPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const auto refuseWith = [&](const Finding& a_oFound) {
        forget(a_rKept);
        if (a_pRefused)
            *a_pRefused = a_oFound;
        return false;
    };
    const auto refuse = [&](const QString& a_sAt, Place a_ePlace, Fault a_eFault) {
        return refuseWith(Finding(a_eFault, a_sAt, a_ePlace));
    };
    if (lNames.size() < 2)
        return refuse(sPath, Place::File, Fault::Unusable);

    // Down to the maker's folder: the levels above it are the user's (a link
    // there is the user's choice), the maker's folder is the program's own.
    Finding oRefused;
    int nFolder = VornSafeFolder::openPath(lNames.mid(0, lNames.size() - 1), lNames.size() - 2, true, oRefused);
    if (nFolder < 0)
        return refuseWith(oRefused);
    if (!reachable(nFolder)) {
        ::close(nFolder);
        // The folder is reached through /proc: without it, that is what
        // to name.
        if (::access("/proc/self/fd", F_OK) != 0)
            return refuse(QStringLiteral("/proc/self/fd"), Place::Folder, Fault::NoProc);
        return refuse(QFileInfo(sPath).absolutePath(), Place::Folder, Fault::Unusable);
    }
    const QByteArray oName = QFile::encodeName(lNames.last());
    Fault eFault = keepFile(nFolder, oName);
    if (eFault != Fault::None) {
        ::close(nFolder);
        return refuse(sPath, Place::File, eFault);
    }
    QByteArray oLock;
    eFault = keepLocks(nFolder, oName, &oLock);
    if (eFault != Fault::None) {
        ::close(nFolder);
        return refuse(QFileInfo(sPath).absolutePath() + QLatin1Char('/') + QFile::decodeName(oLock), Place::File,
                      eFault);
    }
    if (a_rKept.folder >= 0 && a_rKept.folder != nFolder) {
        if (::dup3(nFolder, a_rKept.folder, O_CLOEXEC) < 0) {
            ::close(nFolder);
            return refuse(QFileInfo(sPath).absolutePath(), Place::Folder, Fault::Unusable);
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

void whenUnsaved(const std::function<void(const UnsavedFinding&)>& a_fTell)
{
    UnsavedChoices& rUnsaved = unsaved();
    const QMutexLocker oLock(&rUnsaved.mutex);
    rUnsaved.tell = a_fTell;
    rUnsaved.told = false;
}

bool keepPrivate(Finding* a_pRefused)
{
    Kept& rKept = kept();
    const QMutexLocker oLock(&rKept.mutex);
    return checkAndKeep(rKept, a_pRefused);
}

} // namespace VornSettingsFile

namespace {

// Why a write did not land, for the notice.
struct Missed
{
    bool missed = false;
    VornSettingsFile::Unsaved why = VornSettingsFile::Unsaved::NotWritten;
    Fault fault = Fault::None;
};

// Takes the kept folder's lock, which every run of the program holds for the
// whole of a write, before the deadline: QSettings waits for its own lock
// without end, so it must never find another run's. True once it is held
// (a_rHeld), or at once where the folder's file system has no such locks
// (some network ones): QSettings' lock, seen free first, is all there is then.
bool lockFolder(int a_nFolder, const QDeadlineTimer& a_oDeadline, bool& a_rHeld)
{
    a_rHeld = false;
    for (;;) {
        if (::flock(a_nFolder, LOCK_EX | LOCK_NB) == 0) {
            a_rHeld = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        const qint64 nLeft = a_oDeadline.remainingTime();
        if (nLeft <= 0)
            return false;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(kLockStepMs, nLeft)));
    }
}

// One write, once the file and its locks are found still the user's alone:
// the kept folder's lock, then QSettings' lock seen free (a lock of a run
// that ended is removed) and given back for QSettings to take at once, both
// within kLockWaitMs, then the change written through a view of the settings
// made for it.
Missed writeKept(const Kept& a_rKept, const std::function<void(QSettings&)>& a_fChange)
{
    using VornSettingsFile::Unsaved;
    if (!a_rKept.usable)
        return {true, Unsaved::NotWritten};
    Fault eFault = keepFile(a_rKept.folder, a_rKept.name);
    if (eFault == Fault::None)
        eFault = keepLocks(a_rKept.folder, a_rKept.name);
    if (eFault != Fault::None)
        return {true, Unsaved::Unsafe, eFault};
    const QDeadlineTimer oDeadline(kLockWaitMs);
    bool bHeld = false;
    if (!lockFolder(a_rKept.folder, oDeadline, bHeld))
        return {true, Unsaved::Busy};
    const auto fRelease = qScopeGuard([&] {
        if (bHeld)
            ::flock(a_rKept.folder, LOCK_UN);
    });
    QLockFile oWriteLock(keptPath(a_rKept.folder) + QLatin1Char('/') + QFile::decodeName(a_rKept.name)
                         + QStringLiteral(".lock"));
    if (!oWriteLock.tryLock(static_cast<int>(oDeadline.remainingTime())))
        return {true, oWriteLock.error() == QLockFile::LockFailedError ? Unsaved::Busy : Unsaved::NotWritten};
    oWriteLock.unlock();
    // QSettings merges a change into the file as it last read it, unless the
    // file's size or time changed since; but it takes them after it has read
    // the file, so a read made while another run replaced the file holds the
    // old content under the new file's size and time, and a write from there
    // would put that content back over the other run's change. Reads take no
    // lock: the view a write goes through is made here, on the path of its
    // own that only ever reads the file under the folder, and goes with it.
    const std::unique_ptr<QSettings> pView = openView(a_rKept, true);
    a_fChange(*pView);
    pView->sync();
    if (pView->status() != QSettings::NoError)
        return {true, Unsaved::NotWritten};
    return {};
}

// A write that landed ends what this run kept of that key; one that did not
// keeps the choice for the run and tells the user, unless he was told since
// the last write that landed.
void note(const QString& a_sKey, const QVariant* a_pValue, const Missed& a_oMissed)
{
    UnsavedChoices& rUnsaved = unsaved();
    const QMutexLocker oLock(&rUnsaved.mutex);
    if (!a_oMissed.missed) {
        rUnsaved.choices.remove(a_sKey);
        rUnsaved.told = false;
        return;
    }
    UnsavedChoices::Choice oChoice;
    oChoice.removed = a_pValue == nullptr;
    if (a_pValue)
        oChoice.value = *a_pValue;
    rUnsaved.choices.insert(a_sKey, oChoice);
    if (rUnsaved.told || !rUnsaved.tell)
        return;
    rUnsaved.told = true;
    rUnsaved.tell(VornSettingsFile::UnsavedFinding{a_oMissed.why, a_oMissed.fault, settingsPath()});
}

// The choice this run kept of a key that the file did not take, if any.
bool unsavedChoice(const QString& a_sKey, UnsavedChoices::Choice& a_rChoice)
{
    UnsavedChoices& rUnsaved = unsaved();
    const QMutexLocker oLock(&rUnsaved.mutex);
    const auto oFound = rUnsaved.choices.constFind(a_sKey);
    if (oFound == rUnsaved.choices.constEnd())
        return false;
    a_rChoice = oFound.value();
    return true;
}

} // namespace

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
    m_pSettings = openView(rKept, false);
}

VornSettings::~VornSettings() = default;

bool VornSettings::contains(const QString& a_sKey) const
{
    UnsavedChoices::Choice oChoice;
    if (unsavedChoice(a_sKey, oChoice))
        return !oChoice.removed;
    return m_pSettings && m_pSettings->contains(a_sKey);
}

QVariant VornSettings::value(const QString& a_sKey, const QVariant& a_oDefault) const
{
    UnsavedChoices::Choice oChoice;
    if (unsavedChoice(a_sKey, oChoice))
        return oChoice.removed ? a_oDefault : oChoice.value;
    return m_pSettings ? m_pSettings->value(a_sKey, a_oDefault) : a_oDefault;
}

bool VornSettings::write(const QString& a_sKey, const QVariant* a_pValue)
{
    Kept& rKept = kept();
    const QMutexLocker oLock(&rKept.mutex);
    Missed oMissed{true, VornSettingsFile::Unsaved::NotWritten};
    if (m_pSettings) {
        oMissed = writeKept(rKept, [&](QSettings& a_rSettings) {
            if (a_pValue)
                a_rSettings.setValue(a_sKey, *a_pValue);
            else
                a_rSettings.remove(a_sKey);
        });
        // Read again: this view, and every other of the process (QSettings
        // keeps one for the path), show the file as the write left it.
        m_pSettings = openView(rKept, false);
    }
    note(a_sKey, a_pValue, oMissed);
    return !oMissed.missed;
}

bool VornSettings::setValue(const QString& a_sKey, const QVariant& a_oValue)
{
    return write(a_sKey, &a_oValue);
}

bool VornSettings::remove(const QString& a_sKey)
{
    return write(a_sKey, nullptr);
}

} // namespace kestrane
