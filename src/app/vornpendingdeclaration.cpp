#include "vornpendingdeclaration.h"

#include "vornsafefolder.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornPendingDeclaration {

namespace {

// A content name, a Base64 key of an RSA modulus up to 16384 bits and an
// account's login.
constexpr qint64 kMaxBytes = 4096;
constexpr int kMaxAccountBytes = 512;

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

} // namespace

QString nameOf(const QString& a_sBaseName)
{
    return a_sBaseName + QLatin1String(".declaring");
}

bool write(int a_nWorking, const QString& a_sBaseName, const QString& a_sContentName, const QString& a_sOwnerKey,
           const QString& a_sAccount)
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
    QByteArray oText = oContentName + '\n' + oOwnerKey + '\n';
    if (!oAccount.isEmpty())
        oText += oAccount + '\n';
    if (!VornSafeFolder::writeNewFile(a_nWorking, oTemporary, oText))
        return false;
    if (::renameat(a_nWorking, oTemporary.constData(), a_nWorking, oName.constData()) != 0) {
        ::unlinkat(a_nWorking, oTemporary.constData(), 0);
        return false;
    }
    // The new name outlives a power cut too.
    ::fsync(a_nWorking);
    return true;
}

bool read(int a_nWorking, const QString& a_sBaseName, QString& a_rsContentName, QString& a_rsOwnerKey,
          QString* a_psAccount)
{
    if (a_nWorking < 0)
        return false;
    const QByteArray oName = QFile::encodeName(nameOf(a_sBaseName));
    const int nFd = ::openat(a_nWorking, oName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return false;
    QByteArray oText;
    struct stat oInfo;
    if (::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) && oInfo.st_uid == ::geteuid()
        && oInfo.st_size <= kMaxBytes) {
        oText.resize(int(kMaxBytes) + 1);
        const ssize_t nRead = ::read(nFd, oText.data(), size_t(oText.size()));
        oText.resize(nRead > 0 ? int(nRead) : 0);
    }
    ::close(nFd);
    // Two lines (an earlier version's) or three, each ended.
    const QList<QByteArray> lLines = oText.split('\n');
    if ((lLines.size() != 3 && lLines.size() != 4) || !lLines.last().isEmpty()
        || !wellFormed(lLines.at(0), lLines.at(1)) || (lLines.size() == 4 && !accountWellFormed(lLines.at(2))))
        return false;
    a_rsContentName = QString::fromLatin1(lLines.at(0));
    a_rsOwnerKey = QString::fromLatin1(lLines.at(1));
    if (a_psAccount)
        *a_psAccount = lLines.size() == 4 ? QString::fromUtf8(lLines.at(2)) : QString();
    return true;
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

} // namespace VornPendingDeclaration
} // namespace kestrane
