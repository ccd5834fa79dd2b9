#include "vorncontainerheader.h"

#include "protection/vornprinterconverter.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {

static_assert(VornContainerHeader::NEWEST_FORMAT == VornPrinterConverter::CONTAINER_FORMAT &&
                  VornContainerHeader::KIND_PRINT == VornPrinterConverter::CONTAINER_KIND_PRINT &&
                  VornContainerHeader::KIND_TRANSFER == VornPrinterConverter::CONTAINER_KIND_TRANSFER,
              "the reader knows what the writer writes");

namespace {

using Result = VornContainerHeader::Result;

// Reads exactly a_nSize bytes; false when the device ends before.
bool readExactly(QIODevice& a_oDevice, char* a_pData, qint64 a_nSize)
{
    qint64 nDone = 0;
    while (nDone < a_nSize) {
        const qint64 nRead = a_oDevice.read(a_pData + nDone, a_nSize - nDone);
        if (nRead <= 0)
            return false;
        nDone += nRead;
    }
    return true;
}

bool readInt(QIODevice& a_oDevice, qint32& a_nValue)
{
    char aBytes[4];
    if (!readExactly(a_oDevice, aBytes, sizeof aBytes))
        return false;
    a_nValue = qFromLittleEndian<qint32>(aBytes);
    return true;
}

// One length-prefixed field whose length must lie in [1, a_nMax].
Result readText(QIODevice& a_oDevice, int a_nMax, QByteArray& a_oBytes)
{
    qint32 nLength = 0;
    if (!readInt(a_oDevice, nLength))
        return Result::Truncated;
    if (nLength < 1 || nLength > a_nMax)
        return Result::NotContainer;
    a_oBytes.resize(nLength);
    if (!readExactly(a_oDevice, a_oBytes.data(), nLength))
        return Result::Truncated;
    return Result::Ok;
}

} // namespace

VornContainerHeader::Result VornContainerHeader::read(QIODevice& a_oDevice, VornContainerHeader& a_oHeader)
{
    VornContainerHeader oHeader;
    qint32 nValue = 0;
    if (!readInt(a_oDevice, nValue))
        return Result::Truncated;
    if (nValue < OLDEST_FORMAT || nValue > NEWEST_FORMAT)
        return Result::NotContainer;
    oHeader.format = nValue;
    if (!readInt(a_oDevice, nValue))
        return Result::Truncated;
    if (nValue != KIND_PRINT && nValue != KIND_TRANSFER)
        return Result::NotContainer;
    oHeader.kind = nValue;

    QByteArray oBytes;
    Result eResult = readText(a_oDevice, MAX_SERVER_URL_LENGTH, oBytes);
    if (eResult != Result::Ok)
        return eResult;
    if (!readInt(a_oDevice, nValue))
        return Result::Truncated;
    oHeader.companyId = nValue;
    // A transfer container names its company before its content, whatever
    // its format; format 11 did so for every kind.
    if (oHeader.format == COMPANY_NAME_FORMAT || oHeader.kind == KIND_TRANSFER) {
        eResult = readText(a_oDevice, MAX_COMPANY_LENGTH, oBytes);
        if (eResult != Result::Ok)
            return eResult;
    }
    eResult = readText(a_oDevice, MAX_CONTENT_NAME_LENGTH, oBytes);
    if (eResult != Result::Ok)
        return eResult;
    const int nEnd = oBytes.indexOf('\0');
    // The service knows no document by an empty name.
    if (nEnd == 0)
        return Result::NotContainer;
    oHeader.contentName = QString::fromUtf8(oBytes.constData(), nEnd < 0 ? oBytes.size() : nEnd);

    a_oHeader = oHeader;
    return Result::Ok;
}

VornContainerHeader::Result VornContainerHeader::readFile(const QString& a_sPath, VornContainerHeader& a_oHeader)
{
    // Any path can be handed over: a FIFO would block the open (and a device
    // the read) before any window shows, so only a regular file is read.
    const QByteArray oPath = QFile::encodeName(a_sPath);
    const int nFd = ::open(oPath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0) {
        struct stat oLink {};
        switch (errno) {
        case ENOENT:
            return ::lstat(oPath.constData(), &oLink) == 0 && S_ISLNK(oLink.st_mode) ? Result::BrokenLink
                                                                                       : Result::Missing;
        case ENXIO: // a socket, or a device without its driver
            return Result::NotContainer;
        default:
            return Result::Unreadable;
        }
    }
    struct stat oInfo {};
    if (::fstat(nFd, &oInfo) != 0 || !S_ISREG(oInfo.st_mode)) {
        ::close(nFd);
        return S_ISDIR(oInfo.st_mode) ? Result::Folder : Result::NotContainer;
    }
    QFile oFile;
    if (!oFile.open(nFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(nFd);
        return Result::Unreadable;
    }
    return read(oFile, a_oHeader);
}

} // namespace kestrane
