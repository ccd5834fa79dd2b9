#include "vornprintjobinfo.h"

#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornPrintJobInfo {

namespace {
constexpr int kHeaderSize = 5;
// A description file is a few hundred bytes; anything past this is not one.
constexpr qint64 kLargestFile = 1 << 20;
} // namespace

QString titleFromBytes(const QByteArray& a_oBytes)
{
    if (a_oBytes.size() < kHeaderSize)
        return QString();
    const qint32 nLength = qFromLittleEndian<qint32>(a_oBytes.constData() + 1);
    if (nLength < 0 || nLength > a_oBytes.size() - kHeaderSize)
        return QString();
    QByteArray oTitle = a_oBytes.mid(kHeaderSize, nLength);
    const int nNul = oTitle.indexOf('\0');
    if (nNul >= 0)
        oTitle.truncate(nNul);
    return QString::fromUtf8(oTitle);
}

QString readTitle(const QString& a_sInfoPath)
{
    // Opened without blocking and read only when it is a regular file: a FIFO
    // or a device named like a job would hold the program before any window.
    const int nFd =
        ::open(QFile::encodeName(a_sInfoPath).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (nFd < 0)
        return QString();
    struct stat oInfo;
    const QString sTitle = ::fstat(nFd, &oInfo) == 0 && S_ISREG(oInfo.st_mode) ? readTitle(nFd) : QString();
    ::close(nFd);
    return sTitle;
}

QString readTitle(int a_nFd)
{
    QFile oFile;
    if (a_nFd < 0 || !oFile.open(a_nFd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !oFile.seek(0))
        return QString();
    return titleFromBytes(oFile.read(kLargestFile));
}

} // namespace VornPrintJobInfo
} // namespace kestrane
