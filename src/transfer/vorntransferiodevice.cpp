/*
 * Serves a transfer's upload bodies as a sequential, read-only device. The constructor reads the
 * whole work file once for its SHA-256 digest and signs the digest with the user's key. readData
 * then frames each request as header, a slice of the file and, on the last request only, the
 * signature. m_nPosition counts within the current section, m_nServed within the current request,
 * and m_nSent counts file and signature bytes across all requests. Between requests the driver
 * must call advance and then initializeChunk.
 */
#include "transfer/vorntransferiodevice.h"

#include "transfer/vorntransfercontroller.h"
#include "webservice/ksrequestsignature.h"


#include <cryptopp/sha.h>

#include <algorithm>
#include <cstring>

namespace kestrane {

// The default pause is 50 ms. The value is atomic, so tests may change it while transfers run.
std::atomic<int> VornTransferIODevice::s_nPauseMs{50};
void (*VornTransferIODevice::s_fPause)(int) = nullptr;

void VornTransferIODevice::pause()
{
    const int nMs = s_nPauseMs.load();
    // When the hook is set it replaces the pacer entirely.
    if (s_fPause)
        s_fPause(nMs);
    else
        m_oPacer.pause(nMs);
}

VornTransferIODevice::VornTransferIODevice(VornTransferController& a_roController, const QString& a_rsPath)
    : m_roController(a_roController), m_oFile(a_rsPath)
{
    m_nChunkMultiplier = 1;
    // The signature must exist before the trailer length is taken from it; if signing failed, the
    // trailer is 0 bytes.
    digestAndSign();

    m_nChunkIndex = 0;
    // For example, a 10,000,000-byte file has 3 units.
    m_nChunkCount = int(unitsOf(m_nFileSize));
    m_nChunkUnit = kChunkUnit;
    m_nTrailerLength = int(m_oSignature.size());
    m_nSent = 0;
    // The total counts file and signature bytes but no headers, matching what readData adds to
    // m_nSent.
    m_nTotal = m_nFileSize + m_nTrailerLength;
    // The chunk count and trailer length must be set first, because isLastRequest and
    // requestLength read them.
    initializeChunk();
}

void VornTransferIODevice::digestAndSign()
{
    // If the file cannot be opened, the file size stays 0 and the device stays invalid.
    if (!m_oFile.open(QIODevice::ReadOnly))
        return;
    m_nFileSize = m_oFile.size();
    CryptoPP::SHA256 oHash;
    std::vector<char> oBlock(kDigestBlock);
    qint64 nHashed = 0;
    for (;;) {
        const qint64 nRead = m_oFile.read(oBlock.data(), kDigestBlock);
        // Each early return leaves m_bValid false.
        if (nRead < 0)
            return; // a failed read is no data
        if (nRead == 0)
            break;
        oHash.Update(reinterpret_cast<const CryptoPP::byte*>(oBlock.data()), size_t(nRead));
        nHashed += nRead;
        pause();
        if (m_roController.cancelled())
            return;
    }
    // The block is zeroed so the file's content is not left in the freed buffer.
    std::fill(oBlock.begin(), oBlock.end(), '\0');
    // A file that grew or shrank while it was hashed, or an empty one, is never signed.
    if (nHashed != m_nFileSize || m_nFileSize <= 0)
        return;
    QByteArray oDigest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    oHash.Final(reinterpret_cast<CryptoPP::byte*>(oDigest.data()));

    // The signed message is the digest itself.
    QString sSignature;
    if (!KSRequestSignature::isUsable(m_roController.account().oUserKey)
        || !KSRequestSignature::sign(m_roController.account().oUserKey, oDigest, sSignature))
        return;
    // The signature arrives as Base64 text and is kept as raw bytes for the trailer.
    const QByteArray oSignature = QByteArray::fromBase64(sSignature.toLatin1());
    m_oSignature.Assign(reinterpret_cast<const CryptoPP::byte*>(oSignature.constData()), size_t(oSignature.size()));
    m_bValid = !m_oSignature.empty();
}

qint64 VornTransferIODevice::unitsOf(qint64 a_nSize)
{
    // Rounds up: 4,000,001 bytes give 2 units, and 0 bytes give 0.
    return (a_nSize + kChunkUnit - 1) / kChunkUnit;
}

int VornTransferIODevice::nextMultiplier(int a_nMultiplier, qint64 a_nElapsed)
{
    // Up to 29 s: a negative multiplier restarts at 1, a multiplier of 20 or more drops to 5, and
    // any other grows by one, so 19 becomes 20 and 20 becomes 5. Exactly 30 s keeps the
    // multiplier. From 31 s: 1 or less stays 1, 22 or more falls to 5, and otherwise it shrinks by
    // one, so 20 after 40 s becomes 19.
    if (a_nElapsed <= 29) {
        if (a_nMultiplier < 0)
            return 1;
        if (a_nMultiplier >= kMaxMultiplier)
            return 5;
        return a_nMultiplier + 1;
    }
    if (a_nElapsed == 30)
        return a_nMultiplier;
    if (a_nMultiplier <= 1)
        return 1;
    if (a_nMultiplier - 1 >= kMaxMultiplier + 1)
        return 5;
    return a_nMultiplier - 1;
}

void VornTransferIODevice::advance(qint64 a_nElapsed)
{
    // The index moves by the multiplier the accepted request used, before the multiplier is
    // changed.
    m_nChunkIndex += m_nChunkMultiplier;
    m_nChunkMultiplier = nextMultiplier(m_nChunkMultiplier, a_nElapsed);
}

void VornTransferIODevice::initializeChunk()
{
    m_nState = Header;
    m_nPosition = 0;
    m_nServed = 0;
    m_nBuffered = 0;
    m_nBufferPosition = 0;
    // The offset is computed in 64 bits: unit 600 starts at 2,400,000,000, beyond the range of
    // int.
    const qint64 nOffset = qint64(m_nChunkIndex) * kChunkUnit;
    // For example, in a 10,000,000-byte file, index 2 with multiplier 1 is the last request and
    // carries 2,000,000 bytes. Index 0 with multiplier 3 is also last and carries all 10,000,000.
    if (!isLastRequest())
        m_nDataLength = m_nChunkMultiplier * kChunkUnit;
    else
        m_nDataLength = int(std::max<qint64>(0, m_nFileSize - nOffset));
    m_oHeader = requestHeader();
    if (!m_oFile.isOpen())
        m_oFile.open(QIODevice::ReadOnly);
    m_oFile.seek(nOffset);
}

bool VornTransferIODevice::open(QIODevice::OpenMode a_nMode)
{
    return QIODevice::open(a_nMode);
}

void VornTransferIODevice::close()
{
    QIODevice::close();
    m_oFile.close();
}

qint64 VornTransferIODevice::requestLength() const
{
    // Only the last request adds the trailer to its length.
    return kHeaderLength + qint64(m_nDataLength) + (isLastRequest() ? m_nTrailerLength : 0);
}

qint64 VornTransferIODevice::bytesAvailable() const
{
    // What remains of the current request, plus what QIODevice already holds in its own buffer.
    return requestLength() - m_nServed + QIODevice::bytesAvailable();
}

qint64 VornTransferIODevice::readData(char* a_pData, qint64 a_nMaxSize)
{
    // Each call hands out at most 2,000,000 bytes, whatever the caller asks for.
    const qint64 n = std::min<qint64>(a_nMaxSize, kMaxRead);
    qint64 nCount = 0;
    switch (m_nState) {
    case Header:
        nCount = std::min<qint64>(n, kHeaderLength - m_nPosition);
        std::memcpy(a_pData, m_oHeader.constData() + m_nPosition, size_t(nCount));
        m_nPosition += nCount;
        if (m_nPosition == kHeaderLength) {
            m_nState = Data;
            m_nPosition = 0;
        }
        break;
    case Data: {
        // The file is read only once the buffer is used up, so small reads are served from the
        // buffer without a new pause.
        if (m_nBufferPosition == m_nBuffered) {
            // One read of the work file, then the pause.
            if (!m_oFile.isOpen() && !m_oFile.open(QIODevice::ReadOnly))
                return -1;
            const qint64 nWanted = std::min<qint64>(kMaxRead, m_nDataLength - m_nPosition);
            m_oBuffer.resize(size_t(kMaxRead));
            // A zero-length data section reads nothing and passes 0 bytes, moving straight on to
            // the signature.
            const qint64 nRead = nWanted > 0 ? m_oFile.read(m_oBuffer.data(), nWanted) : 0;
            pause();
            // A file that shrank or failed ends the body early; the service
            // then refuses the request.
            if (nRead <= 0 && nWanted > 0)
                return -1;
            m_nBuffered = nRead;
            m_nBufferPosition = 0;
        }
        nCount = std::min<qint64>(n, m_nBuffered - m_nBufferPosition);
        std::memcpy(a_pData, m_oBuffer.data() + m_nBufferPosition, size_t(nCount));
        m_nBufferPosition += nCount;
        m_nPosition += nCount;
        m_nSent += nCount;
        // The data section ends once the position reaches the data length.
        if (m_nPosition == m_nDataLength) {
            m_nState = Signature;
            m_nPosition = 0;
        }
        break;
    }
    case Signature:
        // A request that is not the last ends after its data, so any further read answers -1.
        if (!isLastRequest())
            return -1;
        nCount = std::min<qint64>(n, m_nTrailerLength - m_nPosition);
        std::memcpy(a_pData, m_oSignature.data() + m_nPosition, size_t(nCount));
        m_nPosition += nCount;
        m_nSent += nCount;
        // After the trailer, every read answers -1.
        if (m_nPosition == m_nTrailerLength)
            m_nState = Finished;
        break;
    case Finished:
        return -1;
    }
    // m_nServed is what makes bytesAvailable shrink as the request is handed out.
    if (nCount > 0)
        m_nServed += nCount;
    return nCount;
}

qint64 VornTransferIODevice::writeData(const char*, qint64)
{
    // Writing is not supported: no bytes are ever accepted.
    return 0;
}

} // namespace kestrane
