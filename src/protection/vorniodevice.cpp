/*
 * Serves a container file as a series of chunk bodies. Each body is a request header and a slice
 * of the file; the last one also carries the user's signature over the file's SHA-256 digest.
 * prepare() must succeed before reading: it hashes and signs the file, computes the chunk count
 * and sets up chunk 0. readData steps through Header, Data, Trailer and Finished for the chunk
 * that initializeChunk() set up.
 */
#include "protection/vorniodevice.h"

#include "webservice/ksrequestsignature.h"

#include <QCoreApplication>

#include <cryptopp/sha.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrane {

namespace {

const char* const kContext = "VornIODevice";
// QT_TRANSLATE_NOOP only marks these texts; they are translated under kContext where they are
// used.
const char* const kUnreadable =
    QT_TRANSLATE_NOOP("VornIODevice", "Le document chiffré n'a pas pu être lu.\nVeuillez réessayer ou contacter votre support.");
const char* const kCannotSign = QT_TRANSLATE_NOOP(
    "VornIODevice", "Le document n'a pas pu être signé : la clé de l'utilisateur n'est pas chargée.\nVeuillez vous reconnecter.");

} // namespace

VornIODevice::VornIODevice(const QString& a_sContainerPath, QObject* a_pParent)
    : VornChunkedIODevice(a_pParent)
    , m_oContainer(a_sContainerPath)
{
}

bool VornIODevice::prepare(const CryptoPP::InvertibleRSAFunction& a_oUserKey)
{
    // Checked first: without a key there is nothing to read the file for.
    if (!KSRequestSignature::isUsable(a_oUserKey)) {
        setErrorString(QCoreApplication::translate(kContext, kCannotSign));
        return false;
    }
    if (!m_oContainer.isOpen() && !m_oContainer.open(QIODevice::ReadOnly)) {
        setErrorString(QCoreApplication::translate(kContext, kUnreadable));
        return false;
    }
    m_nContainerSize = m_oContainer.size();

    CryptoPP::SHA256 oHash;
    std::vector<char> oBlock(kBlockSize);
    qint64 nHashed = 0;
    // The file is read in kBlockSize blocks with a kBlockPauseMs pause after each; a short or
    // failed read ends the loop and is caught below.
    while (nHashed < m_nContainerSize) {
        const qint64 nRead = m_oContainer.read(oBlock.data(), std::min<qint64>(kBlockSize, m_nContainerSize - nHashed));
        if (nRead <= 0)
            break;
        oHash.Update(reinterpret_cast<const CryptoPP::byte*>(oBlock.data()), size_t(nRead));
        nHashed += nRead;
        m_oPacer.pause(kBlockPauseMs);
    }
    // An empty file, a read that stopped short, or a failed rewind all fail the preparation.
    if (m_nContainerSize <= 0 || nHashed != m_nContainerSize || !m_oContainer.seek(0)) {
        setErrorString(QCoreApplication::translate(kContext, kUnreadable));
        return false;
    }
    QByteArray oDigest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    oHash.Final(reinterpret_cast<CryptoPP::byte*>(oDigest.data()));

    // The scheme hashes its message again: the signed message is the digest.
    QString sSignature;
    if (!KSRequestSignature::sign(a_oUserKey, oDigest, sSignature)) {
        setErrorString(QCoreApplication::translate(kContext, kCannotSign));
        return false;
    }
    // sign() gives Base64, but the trailer carries the raw bytes, so its length is the decoded
    // size.
    const QByteArray oSignature = QByteArray::fromBase64(sSignature.toLatin1());
    m_oSignature.Assign(reinterpret_cast<const CryptoPP::byte*>(oSignature.constData()), size_t(oSignature.size()));

    // The count is the single-precision ceiling of size / unit, as the service
    // expects it: a size just above a multiple of the unit can round down to
    // it, and the last chunk then carries a few bytes more than one unit.
    m_nChunkIndex = 0;
    // For example, with 40,000,001 bytes the float holds 40,000,000, so the count is 10 rather
    // than 11.
    m_nChunkCount = int(std::ceil(float(m_nContainerSize) / 4000000.0f));
    m_nChunkUnit = kChunkUnit;
    m_nTrailerLength = int(m_oSignature.size());
    m_nSent = 0;
    // Only file and signature bytes are counted here, matching what m_nSent adds up; headers are
    // left out.
    m_nTotal = m_nContainerSize + m_nTrailerLength;
    initializeChunk();
    return true;
}

void VornIODevice::initializeChunk()
{
    m_nState = Header;
    m_nPosition = 0;
    m_nDelivered = 0;
    const qint64 nOffset = qint64(m_nChunkIndex) * m_nChunkUnit;
    // Every chunk but the last takes a full unit; the last takes what remains (never below 0),
    // which absorbs the rounding above.
    if (uint(m_nChunkIndex) < uint(m_nChunkCount - 1))
        m_nDataLength = m_nChunkUnit;
    else
        m_nDataLength = int(std::max<qint64>(0, m_nContainerSize - nOffset));
    m_oRequestHeader = requestHeader();
    m_oContainer.seek(nOffset);
}

bool VornIODevice::open(QIODevice::OpenMode a_nMode)
{
    return QIODevice::open(a_nMode);
}

void VornIODevice::close()
{
    QIODevice::close();
}

qint64 VornIODevice::bytesAvailable() const
{
    // This is the current body's length minus what was already handed out, plus what QIODevice
    // holds buffered.
    const qint64 nBody = kHeaderLength + qint64(m_nDataLength) + (isLastChunk() ? m_nTrailerLength : 0);
    return nBody - m_nDelivered + QIODevice::bytesAvailable();
}

qint64 VornIODevice::readData(char* a_pData, qint64 a_nMaxSize)
{
    const qint64 n = std::min<qint64>(a_nMaxSize, kBlockSize);
    qint64 nCount = 0;
    switch (m_nState) {
    case Header:
        nCount = std::min<qint64>(kHeaderLength - m_nPosition, n);
        std::copy_n(m_oRequestHeader.constData() + m_nPosition, nCount, a_pData);
        advance(nCount, kHeaderLength, Data);
        break;
    case Data:
        nCount = m_oContainer.read(a_pData, std::min<qint64>(n, m_nDataLength - m_nPosition));
        // A container that shrank under us ends the body early; the service
        // then refuses the chunk.
        if (nCount < 0 || (nCount == 0 && m_nPosition < m_nDataLength))
            return -1;
        m_nSent += nCount;
        advance(nCount, m_nDataLength, Trailer);
        break;
    case Trailer:
        // A chunk other than the last ends after its data, so reading on gives -1.
        if (!isLastChunk())
            return -1;
        nCount = std::min<qint64>(m_nTrailerLength - m_nPosition, n);
        std::copy_n(reinterpret_cast<const char*>(m_oSignature.data()) + m_nPosition, nCount, a_pData);
        m_nSent += nCount;
        advance(nCount, m_nTrailerLength, Finished);
        break;
    case Finished:
        return -1;
    }
    // m_nDelivered counts header bytes too, unlike m_nSent.
    if (nCount > 0)
        m_nDelivered += nCount;
    return nCount;
}

void VornIODevice::advance(qint64 a_nCount, qint64 a_nLength, ReadState a_nNext)
{
    m_nPosition += a_nCount;
    // Counts are capped at the remaining length, so the position reaches it exactly and never
    // passes it.
    if (m_nPosition == a_nLength) {
        m_nPosition = 0;
        m_nState = a_nNext;
    }
}

qint64 VornIODevice::writeData(const char*, qint64)
{
    return 0;
}

} // namespace kestrane
