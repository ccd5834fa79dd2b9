#pragma once

#include "protection/vornchunkediodevice.h"

#include <QFile>
#include <QString>

#include <cryptopp/secblock.h>

#include <atomic>
#include <vector>

namespace kestrane {

class VornTransferController;

// Upload body source of a transfer container. A request carries one or more
// 4,000,000-byte units of the work file (the multiplier), framed like every
// chunked upload:
//
//   header (20 bytes) -> data (data length bytes) -> signature (last request only)
//        -> finished; then every read answers -1
//
// The data length is multiplier x unit while more units follow, else the rest
// of the file. After a request was accepted the driver calls advance() with the
// time the request took, then initializeChunk(): requests that take at most
// 29 s grow by one unit (1 .. 20, then back to 5), requests of 31 s or more
// shrink by one.
//
// The work file is read at most 2,000,000 bytes at a time, each read followed
// by a pause, however small the pieces the network layer asks for. Offsets are
// 64-bit; only the five header fields are 32-bit.
class VornTransferIODevice : public VornChunkedIODevice
{
    Q_OBJECT

public:
    static constexpr int kDigestBlock = 4096000;
    static constexpr int kMaxRead = 2000000;
    static constexpr int kMaxMultiplier = 20;
    // Pause after each block of the digest and each read of the work file;
    // tests of the framing shorten it.
    static std::atomic<int> s_nPauseMs;
    // When set, makes the pause in place of the device's schedule; tests
    // count the pauses with it.
    static void (*s_fPause)(int a_nMs);

    // Reads the work file once for its SHA-256 digest and signs the digest
    // with the user's key; isValid() tells whether that succeeded.
    VornTransferIODevice(VornTransferController& a_roController, const QString& a_rsPath);

    // False when the work file was missing, unreadable, changed while it was
    // digested, or could not be signed: nothing may then be sent.
    bool isValid() const { return m_bValid; }

    void initializeChunk() override;

    // The multiplier after a request of a_nElapsed seconds made with a_nMultiplier.
    static int nextMultiplier(int a_nMultiplier, qint64 a_nElapsed);
    // Units of 4,000,000 bytes in a file of that size, rounded up.
    static qint64 unitsOf(qint64 a_nSize);
    // Moves past the request just accepted and adapts the multiplier to the
    // time it took.
    void advance(qint64 a_nElapsed);

    bool isLastRequest() const { return qint64(m_nChunkIndex) + m_nChunkMultiplier >= m_nChunkCount; }
    qint64 fileSize() const { return m_nFileSize; }
    const CryptoPP::SecByteBlock& signature() const { return m_oSignature; }

    bool isSequential() const override { return true; }
    bool open(QIODevice::OpenMode a_nMode) override;
    void close() override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* a_pData, qint64 a_nMaxSize) override;
    qint64 writeData(const char* a_pData, qint64 a_nSize) override;

private:
    enum ReadState { Header = 0, Data = 1, Signature = 2, Finished = 3 };

    void digestAndSign();
    qint64 requestLength() const;

    VornTransferController& m_roController;
    // One pause of the schedule (or of s_fPause).
    void pause();

    QFile m_oFile;
    qint64 m_nFileSize = 0;
    CryptoPP::SecByteBlock m_oSignature;
    bool m_bValid = false;

    ReadState m_nState = Header;
    qint64 m_nPosition = 0;
    qint64 m_nServed = 0;
    QByteArray m_oHeader;
    // What the last read of the work file brought and what of it is handed out.
    std::vector<char> m_oBuffer;
    qint64 m_nBuffered = 0;
    qint64 m_nBufferPosition = 0;
};

} // namespace kestrane
