/*
 * Keeps a small record file "<base>.declaring" in the working folder, holding a declaration's
 * content name, its owner key and optionally the account's login, one per line. write builds the
 * record under a temporary name, can lock it before renaming it into place, and hands the open
 * descriptor to the caller as a hold. read checks the entry's kind, owner, size and line format,
 * and can take the same lock, returning Held when another run has it. The hold is a plain
 * descriptor owned by the caller: letGo closes it, and forget removes the record only while the
 * name still is the held file.
 */
#include "vornpendingdeclaration.h"

#include "vornsafefolder.h"
#include "widgets/ksoutsidetext.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornPendingDeclaration {

namespace {

// A content name, a Base64 key of an RSA modulus up to 16384 bits and an
// account's login.
constexpr qint64 kMaxBytes = 4096;
// Bytes of UTF-8, not characters, so a login of multibyte letters reaches the limit sooner.
constexpr int kMaxAccountBytes = 512;

bool wellFormed(const QByteArray& a_oContentName, const QByteArray& a_oOwnerKey)
{
    // Content names are 1 to 64 letters, digits, underscores or hyphens; keys are one or more
    // Base64 characters, bounded here only by the file's size limit.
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
    // A round trip through QString differs from the input when the bytes are not valid UTF-8, so
    // such a login is refused rather than stored altered.
    if (sAccount.toUtf8() != a_oAccount)
        return false;
    for (const QChar cChar : sAccount)
        if (cChar.category() == QChar::Other_Control || cChar == QChar::LineSeparator
            || cChar == QChar::ParagraphSeparator)
            return false;
    return true;
}

// What an entry that is there is, by its kind and owner alone.
Found kindOf(const struct stat& a_oInfo, qint64* a_pnOwner)
{
    // Only a regular file can be a record; a_pnOwner is filled only for NotTheUsers, for
    // unreadableReason to name the account.
    if (!S_ISREG(a_oInfo.st_mode))
        return Found::NotAFile;
    if (a_oInfo.st_uid != ::geteuid()) {
        if (a_pnOwner)
            *a_pnOwner = qint64(a_oInfo.st_uid);
        return Found::NotTheUsers;
    }
    return Found::Record;
}

// Takes the file's lock for this run without waiting: false when another run
// holds it. A file system without flock holds nothing, and tells so.
bool take(int a_nFd)
{
    int nResult = 0;
    do
        nResult = ::flock(a_nFd, LOCK_EX | LOCK_NB);
    while (nResult != 0 && errno == EINTR);
    // A failure other than EWOULDBLOCK counts as taken.
    return nResult == 0 || errno != EWOULDBLOCK;
}

} // namespace

// For example "job1" gives "job1.declaring".
QString nameOf(const QString& a_sBaseName)
{
    return a_sBaseName + QLatin1String(".declaring");
}

// An empty account writes the two-line form; without a_pnHold no lock is taken and the record is
// only written.
bool write(int a_nWorking, const QString& a_sBaseName, const QString& a_sContentName, const QString& a_sOwnerKey,
           const QString& a_sAccount, int* a_pnHold)
{
    const QByteArray oContentName = a_sContentName.toLatin1();
    const QByteArray oOwnerKey = a_sOwnerKey.toLatin1();
    const QByteArray oAccount = a_sAccount.toUtf8();
    if (a_nWorking < 0 || !wellFormed(oContentName, oOwnerKey)
        || (!oAccount.isEmpty() && !accountWellFormed(oAccount)))
        return false;
    const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
    const QByteArray oTemporary = oName + ".new";
    ::unlinkat(a_nWorking, oTemporary.constData(), 0);
    // For example "abc", "KEY" and "bob" give "abc\nKEY\nbob\n".
    QByteArray oText = oContentName + '\n' + oOwnerKey + '\n';
    if (!oAccount.isEmpty())
        oText += oAccount + '\n';
    if (!VornSafeFolder::writeNewFile(a_nWorking, oTemporary, oText))
        return false;
    // Locked before it takes the name: no other run ever finds it free while
    // this one's declaration may be on its way.
    int nHold = -1;
    if (a_pnHold) {
        nHold = ::openat(a_nWorking, oTemporary.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (nHold < 0 || !take(nHold)) {
            if (nHold >= 0)
                ::close(nHold);
            ::unlinkat(a_nWorking, oTemporary.constData(), 0);
            return false;
        }
    }
    // The rename replaces any earlier record at once, and an open hold follows the file to its new
    // name.
    if (::renameat(a_nWorking, oTemporary.constData(), a_nWorking, oName.constData()) != 0) {
        ::unlinkat(a_nWorking, oTemporary.constData(), 0);
        if (nHold >= 0)
            ::close(nHold);
        return false;
    }
    // The new name outlives a power cut too.
    ::fsync(a_nWorking);
    if (a_pnHold) {
        // The caller's earlier hold is closed and replaced only once the new record is in place;
        // on failure it is left untouched.
        letGo(*a_pnHold);
        *a_pnHold = nHold;
    }
    return true;
}

Found read(int a_nWorking, const QString& a_sBaseName, QString& a_rsContentName, QString& a_rsOwnerKey,
           QString* a_psAccount, qint64* a_pnOwner, int* a_pnHold)
{
    if (a_nWorking < 0)
        return Found::None;
    const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
    // Without blocking: a FIFO there is named, never waited on.
    const int nFd = ::openat(a_nWorking, oName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat oInfo;
    // The name is then examined without opening it, to tell the user what stands there.
    if (nFd < 0) {
        // Gone, or something that cannot be opened: a link (O_NOFOLLOW), or
        // a file that this user may not read.
        if (::fstatat(a_nWorking, oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) != 0)
            return Found::None;
        const Found eKind = kindOf(oInfo, a_pnOwner);
        return eKind == Found::Record ? Found::Damaged : eKind;
    }
    // A failed fstat gives Damaged.
    Found eFound = ::fstat(nFd, &oInfo) == 0 ? kindOf(oInfo, a_pnOwner) : Found::Damaged;
    if (eFound == Found::Record && oInfo.st_size > kMaxBytes)
        eFound = Found::Damaged;
    // A record held by another run is not read at all.
    if (eFound == Found::Record && a_pnHold && !take(nFd))
        eFound = Found::Held;
    QByteArray oText;
    if (eFound == Found::Record) {
        oText.resize(int(kMaxBytes) + 1);
        const ssize_t nRead = ::read(nFd, oText.data(), size_t(oText.size()));
        oText.resize(nRead > 0 ? int(nRead) : 0);
        // Two lines (an earlier version's) or three, each ended.
        const QList<QByteArray> lLines = oText.split('\n');
        // The split gives one more part than lines, for example "abc\nKEY\n" gives "abc", "KEY"
        // and "". So 3 or 4 parts with an empty last one means 2 or 3 complete lines; a missing
        // final newline gives Damaged.
        if ((lLines.size() != 3 && lLines.size() != 4) || !lLines.last().isEmpty()
            || !wellFormed(lLines.at(0), lLines.at(1)) || (lLines.size() == 4 && !accountWellFormed(lLines.at(2)))) {
            eFound = Found::Damaged;
        } else {
            a_rsContentName = QString::fromLatin1(lLines.at(0));
            a_rsOwnerKey = QString::fromLatin1(lLines.at(1));
            if (a_psAccount)
                *a_psAccount = lLines.size() == 4 ? QString::fromUtf8(lLines.at(2)) : QString();
        }
    }
    // The descriptor becomes the caller's hold only for a readable record that was asked to be
    // held; in every other case it is closed, and the caller's hold stays as it was.
    if (eFound == Found::Record && a_pnHold) {
        letGo(*a_pnHold);
        *a_pnHold = nFd;
    } else {
        ::close(nFd);
    }
    return eFound;
}

bool isUnreadable(Found a_eFound)
{
    // None, Record and Held are not reported as unreadable.
    return a_eFound == Found::NotAFile || a_eFound == Found::NotTheUsers || a_eFound == Found::Damaged;
}

QString unreadableReason(Found a_eFound, qint64 a_nOwner)
{
    switch (a_eFound) {
    case Found::NotAFile:
        return QCoreApplication::translate("VornPendingDeclaration",
                                           "ce n'est pas un fichier ordinaire : c'est un dossier, un lien ou un "
                                           "fichier spécial");
    case Found::NotTheUsers:
        return QCoreApplication::translate("VornPendingDeclaration", "il appartient à un autre compte (%1)")
            .arg(KSOutsideText::isolated(VornSafeFolder::accountName(uid_t(a_nOwner))));
    case Found::Damaged:
        return QCoreApplication::translate("VornPendingDeclaration",
                                           "il est tronqué, trop long ou n'a pas été écrit par ce programme");
    case Found::None:
    case Found::Record:
    case Found::Held:
        break;
    }
    return QString();
}

void remove(int a_nWorking, const QString& a_sBaseName)
{
    if (a_nWorking < 0)
        return;
    const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
    struct stat oInfo;
    // Only a regular file is unlinked; a folder, link or special file under the name stays.
    if (::fstatat(a_nWorking, oName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(oInfo.st_mode))
        ::unlinkat(a_nWorking, oName.constData(), 0);
}

void forget(int a_nWorking, const QString& a_sBaseName, int& a_rnHold)
{
    if (a_nWorking >= 0 && a_rnHold >= 0) {
        const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
        struct stat oHeld;
        struct stat oNamed;
        // Device and inode must match, so a record that another run wrote under the name since is
        // not removed.
        if (::fstat(a_rnHold, &oHeld) == 0
            && ::fstatat(a_nWorking, oName.constData(), &oNamed, AT_SYMLINK_NOFOLLOW) == 0
            && oHeld.st_dev == oNamed.st_dev && oHeld.st_ino == oNamed.st_ino)
            ::unlinkat(a_nWorking, oName.constData(), 0);
    }
    letGo(a_rnHold);
}

void letGo(int& a_rnHold)
{
    // Setting -1 makes a second call do nothing.
    if (a_rnHold >= 0)
        ::close(a_rnHold);
    a_rnHold = -1;
}

} // namespace VornPendingDeclaration
} // namespace kestrane
