/*
 * Holds what every chunked upload body source shares: the upload connection, made when first
 * needed, and the 20-byte request header built from the chunk counters that subclasses fill.
 */
#include "protection/vornchunkediodevice.h"

#include "webservice/vornuploadconnection.h"

#include <QtEndian>

namespace kestrane {

VornChunkedIODevice::VornChunkedIODevice(QObject* a_pParent)
    : QIODevice(a_pParent)
{
}

VornChunkedIODevice::~VornChunkedIODevice() = default;

VornUploadConnection& VornChunkedIODevice::uploadConnection()
{
    // Made on first use and kept until the device is destroyed, so every chunk goes through the
    // same connection.
    if (!m_pConnection)
        m_pConnection = std::make_unique<VornUploadConnection>();
    return *m_pConnection;
}

QByteArray VornChunkedIODevice::requestHeader() const
{
    QByteArray oHeader(kHeaderLength, '\0');
    uchar* pOut = reinterpret_cast<uchar*>(oHeader.data());
    // The fields go in header order, each at offset 4 x i. Example: chunk 2 of 5 with the default
    // unit gives bytes 0-3 = 2, 4-7 = 5 and 8-11 = 4000000.
    const qint32 aFields[] = {m_nChunkIndex, m_nChunkCount, m_nChunkUnit, m_nDataLength, m_nTrailerLength};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<qint32>(aFields[i], pOut + 4 * i);
    return oHeader;
}

} // namespace kestrane
