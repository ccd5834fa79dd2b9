#pragma once

#include "protection/vornchunkediodevice.h"

#include <QFile>

#include <cryptopp/rsa.h>
#include <cryptopp/secblock.h>

namespace kestrane {

// Upload body source of a printed document's container: the finished
// container file, served in chunks of 4,000,000 bytes behind the request
// header, and after the last chunk the user's RSASSA-PSS (SHA-256) signature
// of the container's SHA-256 digest.
//
// Per request the read state runs
//
//   header (20 bytes) -> data (data length bytes) -> trailer (last chunk only)
//        -> finished; then every read answers -1
//
// and initializeChunk() arms the next request. Offsets are 64-bit; only the
// five header fields are 32-bit.
class VornIODevice : public VornChunkedIODevice
{
    Q_OBJECT

public:
    // Bytes read from the container per block while digesting it, each block
    // followed by a pause so the disk stays available to the rest of the
    // machine; also the most one read hands out.
    static constexpr int kBlockSize = 8000000;
    static constexpr int kBlockPauseMs = 50;

    explicit VornIODevice(const QString& a_sContainerPath, QObject* a_pParent = nullptr);

    // Reads the container once (blocks with pauses) for its digest, signs the
    // digest with the user's key and prepares chunk 0. False, with a French
    // text in errorString(), when the file is empty or unreadable or the key
    // cannot sign; nothing may then be sent. Blocks its thread.
    bool prepare(const CryptoPP::InvertibleRSAFunction& a_oUserKey);

    void initializeChunk() override;

    bool isSequential() const override { return true; }
    bool open(QIODevice::OpenMode a_nMode) override;
    void close() override;
    qint64 bytesAvailable() const override;

    qint64 containerSize() const { return m_nContainerSize; }
    const CryptoPP::SecByteBlock& signature() const { return m_oSignature; }

protected:
    qint64 readData(char* a_pData, qint64 a_nMaxSize) override;
    qint64 writeData(const char* a_pData, qint64 a_nSize) override;

private:
    enum ReadState { Header = 0, Data = 1, Trailer = 2, Finished = 3 };

    // Moves a_nCount bytes on within the current part, and to a_nNext at its end.
    void advance(qint64 a_nCount, qint64 a_nLength, ReadState a_nNext);

    ReadState m_nState = Header;
    // Position within the current state's bytes.
    qint64 m_nPosition = 0;
    QFile m_oContainer;
    CryptoPP::SecByteBlock m_oSignature;
    QByteArray m_oRequestHeader;
    // Bytes handed out in the current request.
    qint64 m_nDelivered = 0;
    qint64 m_nContainerSize = 0;
};

} // namespace kestrane
