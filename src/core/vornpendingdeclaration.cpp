#include "vornpendingdeclaration.h"

#include "vornrunmark.h"
#include "vornsafefolder.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornPendingDeclaration {

namespace {

// A content name, two Base64 keys of an RSA modulus up to 16384 bits and an
// account's login.
constexpr qint64 kMaxBytes = 8192;
constexpr int kMaxAccountBytes = 512;
// A run's claim on its files before it declares anything: one line, which
// no record of a declaration (two lines or three) can be.
constexpr char kClaim[] = "sending\n";
// What a window's file may hold: one line a sending, the oldest dropped
// from the read past this.
constexpr qint64 kMaxWindowBytes = 4096;
const char* const kWindowSuffix = ".open";

bool wellFormed(const QByteArray& a_oContentName, const QByteArray& a_oOwnerKey)
{
    static const QRegularExpression oName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    static const QRegularExpression oKey(QStringLiteral("^[A-Za-z0-9+/=]+$"));
    return oName.match(QString::fromLatin1(a_oContentName)).hasMatch()
           && oKey.match(QString::fromLatin1(a_oOwnerKey)).hasMatch();
}

// A login on one line, as the user typed it: UTF-8 without control characters.
bool accountWellFormed(const QByteArray& a_oAccount)
{
    if (a_oAccount.isEmpty() || a_oAccount.size() > kMaxAccountBytes)
        return false;
    const QString sAccount = QString::fromUtf8(a_oAccount);
    if (sAccount.toUtf8() != a_oAccount)
        return false;
    for (const QChar cChar : sAccount)
        if (cChar.category() == QChar::Other_Control || cChar == QChar::LineSeparator
            || cChar == QChar::ParagraphSeparator)
            return false;
    return true;
}

// What an entry that is there is, by its kind and owner alone.
Found kindOf(const struct stat& a_oInfo, qint64& a_rnOwner)
{
    if (!S_ISREG(a_oInfo.st_mode))
        return Found::NotAFile;
    if (a_oInfo.st_uid != ::geteuid()) {
        a_rnOwner = qint64(a_oInfo.st_uid);
        return Found::NotTheUsers;
    }
    return Found::Record;
}

// The record a_oName, that a_oInfo describes, opened again for writing, as
// its lock needs: nothing when it cannot be, or when the name is another
// file now.
VornHold holdFor(int a_nWorking, const QByteArray& a_oName, const struct stat& a_oInfo)
{
    VornHold oHold(::openat(a_nWorking, a_oName.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat oOpened;
    if (oHold.holds()
        && (::fstat(oHold.descriptor(), &oOpened) != 0 || oOpened.st_dev != a_oInfo.st_dev
            || oOpened.st_ino != a_oInfo.st_ino))
        oHold.release();
    return oHold;
}

// The names in the folder a_nWorking that a_oPattern matches.
QStringList namesIn(int a_nWorking, const QRegularExpression& a_oPattern)
{
    QStringList lNames;
    if (a_nWorking < 0)
        return lNames;
    // Listed through a descriptor of its own: the folder's keeps its place.
    const int nList = ::openat(a_nWorking, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* pFolder = nList >= 0 ? ::fdopendir(nList) : nullptr;
    if (!pFolder) {
        if (nList >= 0)
            ::close(nList);
        return lNames;
    }
    while (const struct dirent* pEntry = ::readdir(pFolder)) {
        const QString sName = QFile::decodeName(pEntry->d_name);
        if (a_oPattern.match(sName).hasMatch())
            lNames << sName;
    }
    ::closedir(pFolder);
    return lNames;
}

// The windows' files of the files a_sIdentity names.
QStringList windowsOf(int a_nWorking, const QString& a_sIdentity)
{
    return namesIn(a_nWorking, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(a_sIdentity)
                                                  + QStringLiteral("\\.[0-9a-f]{16}")
                                                  + QRegularExpression::escape(QLatin1String(kWindowSuffix))
                                                  + QLatin1Char('$')));
}

// The entry a_oName of a_nWorking opened with a_nFlags, not through a link:
// nothing unless it is a regular file of the user's.
VornHold openOwnFile(int a_nWorking, const QByteArray& a_oName, int a_nFlags)
{
    VornHold oOpen(::openat(a_nWorking, a_oName.constData(), a_nFlags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat oInfo;
    if (oOpen.holds()
        && (::fstat(oOpen.descriptor(), &oInfo) != 0 || !S_ISREG(oInfo.st_mode) || oInfo.st_uid != ::geteuid()))
        oOpen.release();
    return oOpen;
}

// Whether the window's file a_oName is left by a window whose run ended: no
// run holds its lock, and the run its first line names (VornRunMark) is
// known to have ended; a file of an earlier version names none, and goes
// only when its lock is free. Such a file is removed.
bool removeIfEnded(int a_nWorking, const QByteArray& a_oName)
{
    VornHold oLeft = openOwnFile(a_nWorking, a_oName, O_RDWR);
    if (!oLeft.holds())
        return false;
    const VornHold::Claim eClaim = VornHold::claim(oLeft.descriptor());
    if (eClaim == VornHold::Claim::Held)
        return false;
    QByteArray oText(int(kMaxWindowBytes), Qt::Uninitialized);
    const ssize_t nRead = ::pread(oLeft.descriptor(), oText.data(), size_t(oText.size()), 0);
    oText.truncate(nRead > 0 ? int(nRead) : 0);
    VornRunMark oRun;
    const bool bFree = eClaim == VornHold::Claim::Taken;
    const bool bEnded =
        VornRunMark::findIn(oText, oRun) ? oRun.fate(bFree) == VornRunMark::Fate::Ended : bFree;
    if (bEnded)
        oLeft.forget(a_nWorking, a_oName);
    return bEnded;
}

// Writes a_oText as the record a_sBaseName (see write).
bool writeText(int a_nWorking, const QString& a_sBaseName, const QByteArray& a_oText, VornHold* a_pHold)
{
    const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
    const QByteArray oTemporary = oName + ".new";
    ::unlinkat(a_nWorking, oTemporary.constData(), 0);
    if (!VornSafeFolder::writeNewFile(a_nWorking, oTemporary, a_oText))
        return false;
    // Locked before it takes the name: no other run ever finds it free while
    // this one's declaration may be on its way.
    VornHold oHold;
    if (a_pHold) {
        // Open for writing: an exclusive lock needs it on NFS.
        oHold = VornHold(::openat(a_nWorking, oTemporary.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!oHold.holds() || VornHold::claim(oHold.descriptor()) == VornHold::Claim::Held) {
            oHold.release();
            ::unlinkat(a_nWorking, oTemporary.constData(), 0);
            return false;
        }
    }
    if (::renameat(a_nWorking, oTemporary.constData(), a_nWorking, oName.constData()) != 0) {
        ::unlinkat(a_nWorking, oTemporary.constData(), 0);
        return false;
    }
    // The new name outlives a power cut too.
    ::fsync(a_nWorking);
    if (a_pHold)
        *a_pHold = std::move(oHold);
    return true;
}

} // namespace

QString nameOf(const QString& a_sBaseName)
{
    return a_sBaseName + QLatin1String(".declaring");
}

QString runBaseOf(const QString& a_sIdentity)
{
    quint32 aRun[2];
    QRandomGenerator::system()->fillRange(aRun);
    return a_sIdentity + QLatin1Char('.')
           + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(aRun), sizeof aRun).toHex());
}

QStringList recordsOf(int a_nWorking, const QString& a_sIdentity)
{
    QStringList lBases;
    if (a_sIdentity.isEmpty())
        return lBases;
    const QRegularExpression oRecord(QLatin1Char('^') + QRegularExpression::escape(a_sIdentity)
                                     + QStringLiteral("(\\.[0-9a-f]{16})?\\.declaring$"));
    for (const QString& sName : namesIn(a_nWorking, oRecord))
        lBases << sName.chopped(int(std::strlen(".declaring")));
    lBases.sort();
    return lBases;
}

bool write(int a_nWorking, const QString& a_sBaseName, const QString& a_sContentName, const QString& a_sOwnerKey,
           const QString& a_sAccount, VornHold* a_pHold, const QString& a_sReadKey)
{
    const QByteArray oContentName = a_sContentName.toLatin1();
    const QByteArray oOwnerKey = a_sOwnerKey.toLatin1();
    const QByteArray oAccount = a_sAccount.toUtf8();
    const QByteArray oReadKey = a_sReadKey.toLatin1();
    if (a_nWorking < 0 || !wellFormed(oContentName, oOwnerKey)
        || (!oAccount.isEmpty() && !accountWellFormed(oAccount))
        || (!oReadKey.isEmpty() && (oAccount.isEmpty() || !wellFormed(oContentName, oReadKey))))
        return false;
    QByteArray oText = oContentName + '\n' + oOwnerKey + '\n';
    if (!oAccount.isEmpty())
        oText += oAccount + '\n';
    if (!oReadKey.isEmpty())
        oText += oReadKey + '\n';
    return writeText(a_nWorking, a_sBaseName, oText, a_pHold);
}

bool claim(int a_nWorking, const QString& a_sBaseName, VornHold& a_rHold)
{
    return a_nWorking >= 0 && writeText(a_nWorking, a_sBaseName, kClaim, &a_rHold);
}

Finding read(int a_nWorking, const QString& a_sBaseName, Take a_eTake)
{
    Finding oFinding;
    if (a_nWorking < 0)
        return oFinding;
    const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
    // Without blocking: a FIFO there is named, never waited on. (Owned for
    // this look alone: the lock, if any, is taken on a descriptor of its own.)
    VornHold oOpen(::openat(a_nWorking, oName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat oInfo;
    if (!oOpen.holds()) {
        // Gone, or something that cannot be opened: a link (O_NOFOLLOW), or
        // a file that this user may not read.
        if (::fstatat(a_nWorking, oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) != 0)
            return oFinding;
        const Found eKind = kindOf(oInfo, oFinding.owner);
        oFinding.found = eKind == Found::Record ? Found::Damaged : eKind;
        return oFinding;
    }
    const int nFd = oOpen.descriptor();
    Found eFound = ::fstat(nFd, &oInfo) == 0 ? kindOf(oInfo, oFinding.owner) : Found::Damaged;
    if (eFound == Found::Record && oInfo.st_size > kMaxBytes)
        eFound = Found::Damaged;
    VornHold oHold;
    if (eFound == Found::Record && a_eTake == Take::Hold) {
        oHold = holdFor(a_nWorking, oName, oInfo);
        if (!oHold.holds())
            eFound = Found::Unsure;
        else if (const VornHold::Claim eClaim = VornHold::claim(oHold.descriptor()); eClaim != VornHold::Claim::Taken)
            eFound = eClaim == VornHold::Claim::Held ? Found::Held : Found::Unsure;
    }
    QByteArray oText;
    if (eFound == Found::Record || eFound == Found::Unsure) {
        oText.resize(int(kMaxBytes) + 1);
        const ssize_t nRead = ::read(nFd, oText.data(), size_t(oText.size()));
        oText.resize(nRead > 0 ? int(nRead) : 0);
        // A claim, or two lines (an earlier version's), three or four, each
        // ended.
        const QList<QByteArray> lLines = oText.split('\n');
        if (a_eTake == Take::Hold && oText == kClaim) {
            oFinding.claim = true;
        } else if (lLines.size() < 3 || lLines.size() > 5 || !lLines.last().isEmpty()
                   || !wellFormed(lLines.at(0), lLines.at(1))
                   || (lLines.size() >= 4 && !accountWellFormed(lLines.at(2)))
                   || (lLines.size() == 5 && !wellFormed(lLines.at(0), lLines.at(3)))) {
            eFound = Found::Damaged;
        } else {
            oFinding.contentName = QString::fromLatin1(lLines.at(0));
            oFinding.ownerKey = QString::fromLatin1(lLines.at(1));
            oFinding.account = lLines.size() >= 4 ? QString::fromUtf8(lLines.at(2)) : QString();
            oFinding.readKey = lLines.size() == 5 ? QString::fromLatin1(lLines.at(3)) : QString();
        }
    }
    oFinding.found = eFound;
    // The descriptor that took the lock is the hold (or, where the lock was
    // refused, the one that names the file read); any other look lets the
    // file go at once.
    if ((eFound == Found::Record || eFound == Found::Unsure) && a_eTake == Take::Hold)
        oFinding.hold = std::move(oHold);
    return oFinding;
}

bool isUnreadable(Found a_eFound)
{
    return a_eFound == Found::NotAFile || a_eFound == Found::NotTheUsers || a_eFound == Found::Damaged;
}

void remove(int a_nWorking, const QString& a_sBaseName)
{
    if (a_nWorking < 0)
        return;
    const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
    struct stat oInfo;
    if (::fstatat(a_nWorking, oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(oInfo.st_mode))
        ::unlinkat(a_nWorking, oName.constData(), 0);
}

void forget(int a_nWorking, const QString& a_sBaseName, VornHold& a_rHold)
{
    a_rHold.forget(a_nWorking, QFile::encodeName(nameOf(a_sBaseName)));
}

VornHold::Claim holdWindow(int a_nWorking, const QString& a_sIdentity, const QString& a_sBaseName,
                           VornHold& a_rHold)
{
    if (a_nWorking < 0)
        return VornHold::Claim::Unsure;
    const QByteArray oName = QFile::encodeName(a_sBaseName + QLatin1String(kWindowSuffix));
    // The file names the window's run from the moment it has its name (made
    // whole under another name first): what finds it free of any lock looks
    // at that run.
    const QByteArray oNew = oName + ".new";
    ::unlinkat(a_nWorking, oNew.constData(), 0);
    if (VornSafeFolder::writeNewFile(a_nWorking, oNew, VornRunMark::own().toText())
        && ::renameat(a_nWorking, oNew.constData(), a_nWorking, oName.constData()) != 0)
        ::unlinkat(a_nWorking, oNew.constData(), 0);
    const VornHold::Claim eClaim = VornHold::holdNamed(a_nWorking, oName, a_rHold);
    // Where the file system refuses the lock, the window is told all the
    // same through the file it keeps open.
    if (eClaim == VornHold::Claim::Unsure)
        a_rHold = openOwnFile(a_nWorking, oName, O_RDWR);
    // A window whose run ended without removing its file (a SIGKILL, a power
    // cut) is told nothing more.
    for (const QString& sWindow : windowsOf(a_nWorking, a_sIdentity))
        if (QFile::encodeName(sWindow) != oName)
            removeIfEnded(a_nWorking, QFile::encodeName(sWindow));
    return eClaim;
}

void leaveWindow(int a_nWorking, const QString& a_sBaseName, VornHold& a_rHold)
{
    a_rHold.forget(a_nWorking, QFile::encodeName(a_sBaseName + QLatin1String(kWindowSuffix)));
}

void tellWindows(int a_nWorking, const QString& a_sIdentity, const QString& a_sBaseName, qint64 a_nWhen)
{
    const QString sOwn = a_sBaseName + QLatin1String(kWindowSuffix);
    const QByteArray oLine = QByteArray::number(a_nWhen) + '\n';
    for (const QString& sWindow : windowsOf(a_nWorking, a_sIdentity)) {
        // A window whose run has ended is told nothing: its file goes.
        if (sWindow == sOwn || removeIfEnded(a_nWorking, QFile::encodeName(sWindow)))
            continue;
        // One write of one short line at the end: a window reading meanwhile
        // finds it whole or not at all.
        const VornHold oWindow = openOwnFile(a_nWorking, QFile::encodeName(sWindow), O_WRONLY | O_APPEND);
        if (!oWindow.holds())
            continue;
        // A window that could not be told asks nothing of this sending at
        // its ENVOYER.
        const ssize_t nWritten = ::write(oWindow.descriptor(), oLine.constData(), size_t(oLine.size()));
        Q_UNUSED(nWritten);
    }
}

Sent sentSince(const VornHold& a_oWindow, qint64 a_nFrom)
{
    Sent oSent;
    oSent.end = a_nFrom;
    struct stat oInfo;
    if (!a_oWindow.holds() || ::fstat(a_oWindow.descriptor(), &oInfo) != 0 || oInfo.st_size <= a_nFrom)
        return oSent;
    const qint64 nStart = qMax(a_nFrom, qint64(oInfo.st_size) - kMaxWindowBytes);
    QByteArray oText(int(qint64(oInfo.st_size) - nStart), Qt::Uninitialized);
    const ssize_t nRead = ::pread(a_oWindow.descriptor(), oText.data(), size_t(oText.size()), off_t(nStart));
    if (nRead <= 0)
        return oSent;
    oText.truncate(int(nRead));
    // Only whole lines: one being written is read at the next look.
    const int nWhole = oText.lastIndexOf('\n') + 1;
    for (const QByteArray& oLine : oText.left(nWhole).split('\n')) {
        bool bNumber = false;
        const qint64 nWhen = oLine.toLongLong(&bNumber);
        if (bNumber && nWhen > 0)
            oSent.when = qMax(oSent.when, nWhen);
    }
    oSent.end = nStart + nWhole;
    return oSent;
}

} // namespace VornPendingDeclaration
} // namespace kestrane
