// The converter's work folder, its cache purge and the job's conversion to a
// PDF with recompressed images. The encryption that follows is in
// vornprinterconverter_container.cpp.
#include "vornprinterconverter.h"

#include "app/vornprintjoblaunch.h"
#include "core/vornrunmark.h"
#include "core/vornspoolfolder.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <csignal>

namespace kestrane {

namespace {

const char* const kContext = "QObject";

// In every work folder, locked for as long as its converter lives, and
// naming its run (VornRunMark): a folder is left by a run that was killed
// only when nobody holds its marker and the run it names is known to have
// ended. A lock alone says too little: on NFS without its lock manager none
// can be taken, and on a home shared by two computers whose locks hold only
// on each, the other computer's run holds nothing that this one sees.
const char* const kOwnerMarker = ".inuse";
const char* const kNewOwnerMarker = ".inuse.new";
// A marker of an earlier version is empty; this one's is a line.
constexpr int kMostMarkerBytes = 1024;

// Source texts of the constants; translateTexts() puts their translations in.
const char* const kConversionPdf = QT_TRANSLATE_NOOP(
    "QObject", "Une erreur est survenue à l'étape d'impression du fichier.\nVeuillez réessayer ou contacter votre support.");
const char* const kCryptContent = QT_TRANSLATE_NOOP(
    "QObject", "Une erreur est survenue lors du chiffrement du contenu.\nVeuillez réessayer ou contacter votre support.");
const char* const kHmacVorn = QT_TRANSLATE_NOOP(
    "QObject",
    "Une erreur est survenue lors du calcul de l'intégrité du document vorn.\nVeuillez réessayer ou contacter votre support.");
const char* const kHmacVornNoInput =
    QT_TRANSLATE_NOOP("QObject", "Une erreur est survenue lors du calcul de l'intégrité du document vorn (un fichier est "
                                 "introuvable).\nVeuillez réessayer ou contacter votre support.");
const char* const kCryptData = QT_TRANSLATE_NOOP(
    "QObject",
    "Une erreur est survenue lors du chiffrement du document vorn.\nVeuillez réessayer ou contacter votre support.");

QString translated(const char* a_pText)
{
    return QCoreApplication::translate(kContext, a_pText);
}

// A Ghostscript run that dies with the thread that started it, should this
// program end without killing it. What it writes, the plain document and its
// own temporary files, is for the user alone.
class ChildProcess : public QProcess
{
public:
    // Descriptors (close-on-exec here) that the run inherits under the same
    // numbers: the job it reads as "/dev/fd/N", and the work folder, which
    // its "/proc/self/fd/N/" paths name in the run as they do here.
    int m_nInherited = -1;
    int m_nWorkFolder = -1;

protected:
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::umask(S_IRWXG | S_IRWXO);
        for (const int nFd : {m_nInherited, m_nWorkFolder}) {
            if (nFd >= 0)
                ::fcntl(nFd, F_SETFD, 0);
        }
    }
};

// Makes the work folder a_oName inside the cache a_nCache, opens it into
// a_nFolder and locks its marker, which names this run; the descriptor that
// holds the lock (or the marker alone, where no lock can be taken), or -1.
// The marker takes its name whole, the run's mark in it: a purge never finds
// it empty. A purge that found the folder first may remove it whole before
// the lock is taken: the marker then cannot be made in it and the folder is
// made again.
int takeWorkFolder(int a_nCache, const QString& a_sName, int& a_nFolder, QString& a_sError)
{
    const QByteArray oName = QFile::encodeName(a_sName);
    for (int nTry = 0; nTry < 3; ++nTry) {
        // The folder holds the plain document for a while: the user's alone.
        VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
        a_nFolder = VornSafeFolder::openLevel(a_nCache, oName, VornSafeFolder::Level::Own, true, eFault);
        if (a_nFolder < 0) {
            a_sError = VornStorageNotices::workFolderText(
                {eFault, VornPrinterConverter::cacheFolder() + QLatin1Char('/') + a_sName});
            return -1;
        }
        ::unlinkat(a_nFolder, kNewOwnerMarker, 0);
        int nFd = -1;
        if (VornSafeFolder::writeNewFile(a_nFolder, kNewOwnerMarker, VornRunMark::own().toText())
            && ::renameat(a_nFolder, kNewOwnerMarker, a_nFolder, kOwnerMarker) == 0)
            nFd = ::openat(a_nFolder, kOwnerMarker, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        // Where the file system refuses every lock (a home on NFS without its
        // lock manager), the marker stays unlocked and the conversion goes
        // on: the purge then goes by the run the marker names.
        if (nFd >= 0) {
            int nLocked = -1;
            do
                nLocked = ::flock(nFd, LOCK_EX);
            while (nLocked != 0 && errno == EINTR);
        }
        struct stat oHeld;
        struct stat oNamed;
        if (nFd >= 0 && ::fstat(nFd, &oHeld) == 0 && oHeld.st_nlink > 0
            && ::fstatat(a_nFolder, kOwnerMarker, &oNamed, AT_SYMLINK_NOFOLLOW) == 0 && oNamed.st_ino == oHeld.st_ino
            && oNamed.st_dev == oHeld.st_dev)
            return nFd;
        if (nFd >= 0)
            ::close(nFd);
        ::close(a_nFolder);
        a_nFolder = -1;
    }
    return -1;
}

// Whose a cache folder is: no converter's (no marker), a living converter's,
// or a converter's whose run is known to have ended. In that last case the
// lock taken (where one can be) stays with a_nHeld until the folder is
// removed, so that no new converter takes the folder meanwhile.
enum class Owner { None, Living, Gone };

Owner ownerOf(const QString& a_sFolder, int& a_nHeld)
{
    const QByteArray oMarker = QFile::encodeName(a_sFolder + QLatin1Char('/') + QLatin1String(kOwnerMarker));
    // Open for writing: on NFS an exclusive lock needs it (a descriptor open
    // only for reading is refused, as if every folder were held). A marker
    // that this user may only read is still looked at.
    a_nHeld = ::open(oMarker.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (a_nHeld < 0 && errno != ENOENT)
        a_nHeld = ::open(oMarker.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (a_nHeld < 0)
        return Owner::None;
    const bool bFree = ::flock(a_nHeld, LOCK_EX | LOCK_NB) == 0;
    // Held by its run, as far as this computer's locks tell.
    if (!bFree && errno == EWOULDBLOCK) {
        ::close(a_nHeld);
        a_nHeld = -1;
        return Owner::Living;
    }
    // Free, or refused (no lock manager): the run the marker names tells. An
    // earlier version's marker names none: free, it was killed; refused,
    // nothing tells, and the folder stays.
    char aBytes[kMostMarkerBytes + 1];
    const ssize_t nRead = ::pread(a_nHeld, aBytes, sizeof aBytes, 0);
    VornRunMark oRun;
    const bool bNamed = nRead > 0 && nRead <= kMostMarkerBytes
                        && VornRunMark::fromText(QByteArray(aBytes, int(nRead)), oRun);
    if (bNamed ? oRun.fate(bFree) == VornRunMark::Fate::Ended : bFree)
        return Owner::Gone;
    ::close(a_nHeld);
    a_nHeld = -1;
    return Owner::Living;
}

// Ghostscript reads "%" in an output file name as a page-number format.
QString outputFileArgument(const QString& a_sPath)
{
    QString sEscaped = a_sPath;
    sEscaped.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1String("-sOutputFile=") + sEscaped;
}

// Ghostscript takes an argument beginning with "-" or "@" for an option; "-f"
// glued to the name makes it a file whatever its first character.
QString inputFileArgument(const QString& a_sPath)
{
    return QLatin1String("-f") + a_sPath;
}

// Ghostscript's outputs are made here first, for the user alone and
// exclusively: nothing that had the name before, a link least of all, receives
// the document in clear.
bool makeOutputFile(const QString& a_sPath)
{
    const int nFd = VornWorkFiles::createFile(a_sPath);
    if (nFd < 0)
        return false;
    ::close(nFd);
    return true;
}

QString jobFileText(const QString& a_sPath, VornSafeFolder::Fault a_eFault)
{
    return QCoreApplication::translate(
               "kestrane::VornPrinterConverter",
               "Le document à imprimer ne peut pas être converti : le fichier « %1 » est inutilisable (%2).\n"
               "Vérifiez ce fichier ou contactez votre support.")
        .arg(KSOutsideText::isolatedPath(a_sPath), VornStorageNotices::reasonText(a_eFault, false));
}

QStringList commonArguments()
{
    return {QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
            QStringLiteral("-dQUIET"), QStringLiteral("-sDEVICE=pdfwrite"),
            // Pages keep the orientation they were printed in.
            QStringLiteral("-dAutoRotatePages=/None")};
}

} // namespace

QString VornPrinterConverter::ERROR_CONVERSION_PDF = QString::fromUtf8(kConversionPdf);
QString VornPrinterConverter::ERROR_CRYPT_CONTENT = QString::fromUtf8(kCryptContent);
QString VornPrinterConverter::ERROR_HMAC_VORN = QString::fromUtf8(kHmacVorn);
QString VornPrinterConverter::ERROR_HMAC_VORN_NO_INPUT = QString::fromUtf8(kHmacVornNoInput);
QString VornPrinterConverter::ERROR_CRYPT_DATA = QString::fromUtf8(kCryptData);
QString VornPrinterConverter::g_sGhostscript = QStringLiteral("gs");

void VornPrinterConverter::translateTexts()
{
    ERROR_CONVERSION_PDF = translated(kConversionPdf);
    ERROR_CRYPT_CONTENT = translated(kCryptContent);
    ERROR_HMAC_VORN = translated(kHmacVorn);
    ERROR_HMAC_VORN_NO_INPUT = translated(kHmacVornNoInput);
    ERROR_CRYPT_DATA = translated(kCryptData);
}

// --- Work folder and cache ------------------------------------------------------

VornPrinterConverter::VornPrinterConverter(VornPrinterController& a_oController, int a_nDpi, int a_nCoverType,
                                           QString a_sCoverPath)
    : QObject(&a_oController),
      m_pController(&a_oController),
      m_nImageResolution(a_nDpi),
      m_nCoverType(a_nCoverType),
      m_sCoverPath(std::move(a_sCoverPath))
{
    connect(&m_oConversionWatcher, &QFutureWatcher<void>::finished, this, &VornPrinterConverter::pdfConversionFinished);
    removeOldCaches();

    // A job name that is not a plain file name would put the work folder
    // elsewhere (the cache itself for "."): such a job gets no work folder and
    // its conversion fails.
    const QString& sJob = a_oController.m_sJobName;
    if (sJob.isEmpty() || sJob == QLatin1String(".") || sJob == QLatin1String("..") ||
        sJob.contains(QLatin1Char('/')))
        return;

    // A cache that another user could have reached is not entered at all;
    // its fault is named when the conversion fails. The cache and the work
    // folder are kept open: everything below them is reached through the
    // folders that were checked, not through their names again.
    VornSafeFolder::Finding oCache;
    m_nCache = VornWorkFiles::openPrivateFolder(cacheFolder(), &oCache);
    if (m_nCache < 0) {
        m_sFailure = VornStorageNotices::workFolderText(oCache);
        m_bWorkFolderUnusable = true;
        return;
    }
    // What an earlier run of the same job left.
    QDir(VornWorkFiles::pathThrough(m_nCache) + QLatin1Char('/') + sJob).removeRecursively();
    m_nOwnerLock = takeWorkFolder(m_nCache, sJob, m_nWorkFolder, m_sFailure);
    if (m_nOwnerLock < 0) {
        m_bWorkFolderUnusable = true;
        return;
    }
    m_sWorkFolderName = sJob;
    m_sWorkFolder = VornWorkFiles::pathThrough(m_nWorkFolder) + QLatin1Char('/');
    // Ghostscript's own temporary files land there too, and go with it.
    VornWorkFiles::addSwept(m_nCache, QFile::encodeName(sJob), m_nWorkFolder);
}

VornPrinterConverter::~VornPrinterConverter()
{
    cancelConversion();
    QList<QFuture<void>> lFutures;
    {
        QMutexLocker oLock(&m_oFuturesMutex);
        lFutures = m_lFutures;
    }
    for (QFuture<void>& rFuture : lFutures)
        rFuture.waitForFinished();
    if (m_nWorkFolder >= 0) {
        QDir(m_sWorkFolder).removeRecursively();
        ::unlinkat(m_nCache, QFile::encodeName(m_sWorkFolderName).constData(), AT_REMOVEDIR);
        VornWorkFiles::forgetSwept(m_nWorkFolder);
        ::close(m_nOwnerLock);
        ::close(m_nWorkFolder);
    }
    if (m_nCache >= 0)
        ::close(m_nCache);
    qDeleteAll(m_lOptionBlobs);
    delete m_pIndexRoot;
}

void VornPrinterConverter::wipeKeys()
{
    m_oContentKey.CleanNew(0);
    m_oHmacKey.CleanNew(0);
}

QString VornPrinterConverter::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1String("/cache");
}

void VornPrinterConverter::removeOldCaches()
{
    // Creation times are not kept on every file system: the age is that of the
    // last change, which a running job keeps young.
    const qint64 nNow = QDateTime::currentMSecsSinceEpoch();
    // Nothing is removed from a cache that is not the user's alone: what
    // another user put there could lead the removal elsewhere. The cache is
    // reached through the folders that were checked.
    const int nCache = VornWorkFiles::openExistingPrivateFolder(cacheFolder());
    if (nCache < 0)
        return;
    QDirIterator oEntries(VornWorkFiles::pathThrough(nCache),
                          QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (oEntries.hasNext()) {
        oEntries.next();
        const QFileInfo oInfo = oEntries.fileInfo();
        if (oInfo.isDir() && !oInfo.isSymLink()) {
            int nHeld = -1;
            const Owner eOwner = ownerOf(oInfo.filePath(), nHeld);
            if (eOwner == Owner::Gone) {
                QDir(oInfo.filePath()).removeRecursively();
                ::close(nHeld);
            }
            if (eOwner != Owner::None)
                continue;
        }
        if (nNow - oInfo.lastModified().toMSecsSinceEpoch() <= CACHE_MAX_AGE_MS)
            continue;
        if (oInfo.isDir() && !oInfo.isSymLink())
            QDir(oInfo.filePath()).removeRecursively();
        else if (oInfo.isFile() && oInfo.fileName().endsWith(QLatin1String(".vorn")))
            QFile::remove(oInfo.filePath());
    }
    ::close(nCache);
}

void VornPrinterConverter::keepFuture(const QFuture<void>& a_oFuture)
{
    QMutexLocker oLock(&m_oFuturesMutex);
    m_lFutures.append(a_oFuture);
}

// --- Conversion to PDF ------------------------------------------------------------

void VornPrinterConverter::convert()
{
    emit vornConversionProgress(-1);
    const QFuture<void> oFuture = VornTasks::run(this, &VornPrinterConverter::convertPS);
    keepFuture(oFuture);
    // The watcher belongs to the converter's thread: it is handed the future
    // there (a future already finished is still reported).
    QMetaObject::invokeMethod(
        this, [this, oFuture] { m_oConversionWatcher.setFuture(oFuture); }, Qt::QueuedConnection);
}

void VornPrinterConverter::convertPS()
{
    emit vornConversionStep(tr("Conversion du document"));
    m_nFailed = 0;
    if (m_sWorkFolder.isEmpty() || m_bCancel) {
        m_nFailed = 1;
        return;
    }

    // The job is opened once, through the spool folder's descriptor and never
    // through a link; Ghostscript reads that very file, not a path that
    // could lead elsewhere by then.
    const QString sJobFile = m_pController->m_sJobName + QLatin1String(".ps");
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    const int nJob = m_pController->spool().openFile(sJobFile, nullptr, &eFault);
    if (nJob < 0) {
        m_nFailed = 1;
        const VornSafeFolder::Fault eFolder = m_pController->spool().fault();
        if (eFolder != VornSafeFolder::Fault::None && eFolder != VornSafeFolder::Fault::Missing)
            m_sFailure = VornPrintJobLaunch::unusableFolderText(m_pController->spool().path(), eFolder);
        else if (eFault != VornSafeFolder::Fault::Missing)
            m_sFailure = jobFileText(m_pController->spoolFile(), eFault);
        return;
    }
    const QString sUncompressed = workFile("content_tmp_unc.pdf");
    const QString sCompressed = workFile("content_tmp.pdf");

    QStringList lToPdf = commonArguments();
    lToPdf << outputFileArgument(sUncompressed) << inputFileArgument(QStringLiteral("/dev/fd/%1").arg(nJob));
    const bool bConverted = makeOutputFile(sUncompressed) && runGhostscript(lToPdf, nJob);
    ::close(nJob);
    if (!bConverted || QFileInfo(sUncompressed).size() <= 0) {
        m_nFailed = 1;
        QFile::remove(sUncompressed);
        return;
    }

    // Colour and grey images above the resolution are brought down to it and
    // stored as JPEG; black-and-white images are brought down too and keep a
    // lossless encoding.
    const QString sDpi = QString::number(m_nImageResolution);
    QStringList lCompress = commonArguments();
    for (const char* sKind : {"Color", "Gray", "Mono"}) {
        const QString sPrefix = QLatin1String("-d") + QLatin1String(sKind);
        lCompress << sPrefix.left(2) + QLatin1String("Downsample") + QLatin1String(sKind) + QLatin1String("Images=true")
                  << sPrefix + QLatin1String("ImageResolution=") + sDpi
                  << sPrefix + QLatin1String("ImageDownsampleThreshold=1.0")
                  << sPrefix + QLatin1String("ImageDownsampleType=") +
                         QLatin1String(qstrcmp(sKind, "Mono") == 0 ? "/Subsample" : "/Bicubic");
    }
    lCompress << QStringLiteral("-dAutoFilterColorImages=false") << QStringLiteral("-dColorImageFilter=/DCTEncode")
              << QStringLiteral("-dAutoFilterGrayImages=false") << QStringLiteral("-dGrayImageFilter=/DCTEncode")
              // JPEG images are otherwise copied as they are, at their own
              // resolution.
              << QStringLiteral("-dPassThroughJPEGImages=false") << QStringLiteral("-dPassThroughJPXImages=false")
              << outputFileArgument(sCompressed) << inputFileArgument(sUncompressed);
    if (!makeOutputFile(sCompressed) || !runGhostscript(lCompress) || QFileInfo(sCompressed).size() <= 0) {
        // The job stays in the spool, as after a failed conversion.
        m_nFailed = 1;
        QFile::remove(sUncompressed);
        QFile::remove(sCompressed);
        return;
    }

    // The job's PostScript stays until the job closes: a job given back
    // before its sending ended (SIGTERM at a logout) is sent again by the
    // next start, from the same file.
    QFile::remove(sUncompressed);
}

bool VornPrinterConverter::runGhostscript(const QStringList& a_lArguments, int a_nInherited)
{
    // An argument list, never a shell: no file name can become a command.
    ChildProcess oProcess;
    oProcess.m_nInherited = a_nInherited;
    oProcess.m_nWorkFolder = m_nWorkFolder;
    QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
    const QString sTemporary = QDir::cleanPath(m_sWorkFolder);
    oEnvironment.insert(QStringLiteral("TMPDIR"), sTemporary);
    oEnvironment.insert(QStringLiteral("TEMP"), sTemporary);
    oProcess.setProcessEnvironment(oEnvironment);
    oProcess.setProgram(g_sGhostscript);
    oProcess.setArguments(a_lArguments);
    oProcess.setStandardInputFile(QProcess::nullDevice());
    oProcess.setStandardOutputFile(QProcess::nullDevice());
    oProcess.setStandardErrorFile(QProcess::nullDevice());
    oProcess.start();
    if (!oProcess.waitForStarted(-1))
        return false;
    // No time limit: a long document takes its time. Quitting kills the run.
    while (!oProcess.waitForFinished(100)) {
        if (oProcess.state() == QProcess::NotRunning)
            break;
        if (m_bCancel) {
            oProcess.kill();
            oProcess.waitForFinished(-1);
            return false;
        }
    }
    return oProcess.exitStatus() == QProcess::NormalExit && oProcess.exitCode() == 0 && !m_bCancel;
}

void VornPrinterConverter::pdfConversionFinished()
{
    if (m_bCancel)
        return;
    if (checkPDFConversionResult() == 1)
        keepFuture(VornTasks::run(this, &VornPrinterConverter::vornConversion));
    else
        emit vornConversionError(m_sFailure.isEmpty() ? ERROR_CONVERSION_PDF : m_sFailure);
}

int VornPrinterConverter::checkPDFConversionResult()
{
    if (m_nFailed != 0)
        return 0;
    return !m_sWorkFolder.isEmpty() && QFileInfo(workFile("content_tmp.pdf")).size() > 0 ? 1 : 0;
}

void VornPrinterConverter::cancelConversion()
{
    m_bCancel = true;
}

} // namespace kestrane
