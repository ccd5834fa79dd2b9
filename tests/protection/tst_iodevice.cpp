// The print upload device: request bodies read the way the network layer reads
// them, then taken apart by code written here from the framing (header fields,
// container slices, the trailer), and the trailer checked as an RSASSA-PSS
// signature of the container's SHA-256 with plain Crypto++ calls.
#include "protection/vorniodevice.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cryptopp/osrng.h>
#include <cryptopp/pssr.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

using namespace kestrane;

namespace {

// The data size of every full chunk; each header's third field carries 4,000,000.
const qint64 kUnit = 4000000;

QByteArray randomBytes(qint64 a_nSize)
{
    QByteArray oBytes(int(a_nSize), Qt::Uninitialized);
    // Seeded with the size, so equal sizes give equal bytes; fillRange covers whole 32-bit words,
    // and the 0 to 3 bytes after them take their index's low byte (100,003: 25,000 words, then
    // bytes 100,000 to 100,002).
    QRandomGenerator oRandom{quint32(a_nSize)};
    oRandom.fillRange(reinterpret_cast<quint32*>(oBytes.data()), int(a_nSize / 4));
    for (qint64 i = a_nSize / 4 * 4; i < a_nSize; ++i)
        oBytes[int(i)] = char(i);
    return oBytes;
}

// One whole request body, read in pieces of a_nPiece bytes until -1.
QByteArray readBody(VornIODevice& a_oDevice, qint64 a_nPiece)
{
    QByteArray oBody;
    QByteArray oPiece(int(a_nPiece), '\0');
    // A read returning 0 loops again; only -1 ends the body.
    for (;;) {
        const qint64 n = a_oDevice.read(oPiece.data(), a_nPiece);
        if (n < 0)
            return oBody;
        oBody.append(oPiece.constData(), int(n));
        // Above the largest body here (20 + 4,000,001 + 256), so a device that never answers -1
        // gives an empty body and the size check fails.
        if (oBody.size() > 9000000)
            return QByteArray(); // a body that never ends
    }
}

qint32 field(const QByteArray& a_oBody, int a_nIndex)
{
    // The 20-byte header holds five little-endian 32-bit fields: chunk index, chunk count, unit,
    // data size in this chunk, signature size.
    return qFromLittleEndian<qint32>(a_oBody.constData() + 4 * a_nIndex);
}

} // namespace

class TestIODevice : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_oFolder;
    // A 2048-bit private key made once in initTestCase; prepare takes it to sign, and the check
    // below uses its public part.
    CryptoPP::InvertibleRSAFunction m_oKey;

    QString writeContainer(const QByteArray& a_oBytes)
    {
        const QString sPath = m_oFolder.filePath(QString("container-%1.vorn").arg(a_oBytes.size()));
        QFile oFile(sPath);
        // An empty path is returned on failure, and the device under test is then built on it.
        if (!oFile.open(QIODevice::WriteOnly) || oFile.write(a_oBytes) != a_oBytes.size())
            return QString();
        return sPath;
    }

private slots:
    void initTestCase()
    {
        CryptoPP::AutoSeededRandomPool oRandom;
        m_oKey.Initialize(oRandom, 2048);
    }

    void framing_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("lastData");
        QTest::addColumn<qint64>("piece");
        // 10,000,000 bytes make 4,000,000 + 4,000,000 + 2,000,000; an exact multiple gives no
        // empty last chunk.
        QTest::newRow("10,000,000 bytes") << qint64(10000000) << 3 << qint64(2000000) << qint64(16384);
        QTest::newRow("8,000,000 bytes: two full chunks") << qint64(8000000) << 2 << qint64(4000000) << qint64(65536);
        // As a float the size is 20,000,000: five chunks, the last one unit and a byte.
        QTest::newRow("20,000,001 bytes") << qint64(20000001) << 5 << qint64(4000001) << qint64(9000000);
        QTest::newRow("under one unit, read 7 bytes at a time") << qint64(100003) << 1 << qint64(100003) << qint64(7);
    }

    void framing()
    {
        QFETCH(qint64, size);
        QFETCH(int, count);
        QFETCH(qint64, lastData);
        QFETCH(qint64, piece);
        const QByteArray oContainer = randomBytes(size);
        VornIODevice oDevice(writeContainer(oContainer));
        QVERIFY(oDevice.prepare(m_oKey));
        QVERIFY(oDevice.open(QIODevice::ReadOnly));
        QVERIFY(oDevice.isSequential());
        // The total counts the container and the 256-byte signature, not the 20-byte headers.
        QCOMPARE(oDevice.m_nTotal, size + 256);

        QByteArray oRebuilt;
        QByteArray oTrailer;
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                // Moving to the next chunk by hand, as the upload does between requests.
                oDevice.m_nChunkIndex += oDevice.m_nChunkMultiplier;
                oDevice.initializeChunk();
            }
            const bool bLast = i == count - 1;
            const qint64 nData = bLast ? lastData : kUnit;
            QCOMPARE(oDevice.bytesAvailable(), 20 + nData + (bLast ? 256 : 0));
            const QByteArray oBody = readBody(oDevice, piece);
            QCOMPARE(qint64(oBody.size()), 20 + nData + (bLast ? 256 : 0));
            QCOMPARE(field(oBody, 0), i);
            QCOMPARE(field(oBody, 1), count);
            QCOMPARE(field(oBody, 2), 4000000);
            QCOMPARE(qint64(field(oBody, 3)), nData);
            // Every header announces the signature, only the last carries it.
            QCOMPARE(field(oBody, 4), 256);
            oRebuilt.append(oBody.mid(20, int(nData)));
            if (bLast)
                oTrailer = oBody.mid(20 + int(nData));
            // The body is over: the next read answers -1 again, nothing more.
            char c;
            QCOMPARE(oDevice.read(&c, 1), qint64(-1));
            QCOMPARE(oDevice.bytesAvailable(), qint64(0));
        }
        QCOMPARE(oRebuilt, oContainer);
        // Every data and signature byte is counted as sent once all chunks are read.
        QCOMPARE(oDevice.m_nSent, oDevice.m_nTotal);

        CryptoPP::byte aDigest[CryptoPP::SHA256::DIGESTSIZE];
        CryptoPP::SHA256().CalculateDigest(aDigest, reinterpret_cast<const CryptoPP::byte*>(oContainer.constData()),
                                           size_t(oContainer.size()));
        // The trailer is checked as a PSS signature whose message is the container's digest.
        CryptoPP::RSASS<CryptoPP::PSS, CryptoPP::SHA256>::Verifier oVerifier{CryptoPP::RSAFunction(m_oKey)};
        QVERIFY(oVerifier.VerifyMessage(aDigest, sizeof aDigest,
                                        reinterpret_cast<const CryptoPP::byte*>(oTrailer.constData()),
                                        size_t(oTrailer.size())));
        // One flipped bit must make verification fail, so the check above cannot pass whatever the
        // trailer holds.
        aDigest[0] ^= 1;
        QVERIFY(!oVerifier.VerifyMessage(aDigest, sizeof aDigest,
                                         reinterpret_cast<const CryptoPP::byte*>(oTrailer.constData()),
                                         size_t(oTrailer.size())));
    }

    // A request made again (a retry) gives the same body.
    void chunkServedAgain()
    {
        const QByteArray oContainer = randomBytes(9000000);
        VornIODevice oDevice(writeContainer(oContainer));
        QVERIFY(oDevice.prepare(m_oKey));
        QVERIFY(oDevice.open(QIODevice::ReadOnly));
        // Chunk 1 of 9,000,000 bytes is bytes 4,000,000 to 7,999,999; initializeChunk without
        // moving the index serves that body from its start again.
        oDevice.m_nChunkIndex = 1;
        oDevice.initializeChunk();
        const QByteArray oFirst = readBody(oDevice, 1 << 20);
        oDevice.initializeChunk();
        QCOMPARE(readBody(oDevice, 1 << 20), oFirst);
        QCOMPARE(oFirst.mid(20), oContainer.mid(4000000, 4000000));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("keyLoaded");
        QTest::newRow("no private key") << "container" << false;
        QTest::newRow("missing container") << "missing" << true;
        QTest::newRow("empty container") << "empty" << true;
    }

    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(bool, keyLoaded);
        // Defaults to a file never written; the "container" and "empty" rows replace it.
        QString sPath = m_oFolder.filePath("missing.vorn");
        if (file == "container")
            sPath = writeContainer(randomBytes(1000));
        else if (file == "empty")
            sPath = writeContainer(QByteArray());
        VornIODevice oDevice(sPath);
        // A default-constructed InvertibleRSAFunction holds no key; each case must leave an error
        // text and no signature.
        QVERIFY(!oDevice.prepare(keyLoaded ? m_oKey : CryptoPP::InvertibleRSAFunction()));
        QVERIFY(!oDevice.errorString().isEmpty());
        QVERIFY(oDevice.signature().empty());
    }
};

QTEST_GUILESS_MAIN(TestIODevice)
#include "tst_iodevice.moc"
