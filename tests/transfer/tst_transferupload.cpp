// The upload device of a transfer on its own: the framing of each request,
// the signature after the last one, the multiplier that follows the time a
// request took (with a clock of the test's own), and a work file beyond 2 GiB
// served at the right offsets.
#include "core/vorntasks.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferiodevice.h"

#include "common/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cryptopp/osrng.h>
#include <cryptopp/pssr.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <memory>

using namespace kestrane;

namespace {

// Size in bytes of one unit of the work file. Request slices start at the chunk index times this
// value, and a request's slice is the multiplier times this value, cut at the file's end.
constexpr qint64 kUnit = 4000000;

// Builds deterministic content so slices can be compared with the work file. The i / 4001 term
// shifts the byte sequence every 4001 bytes, so slices taken at different offsets differ. The size
// must fit in an int.
QByteArray pattern(qint64 a_nSize)
{
    QByteArray oData(int(a_nSize), '\0');
    for (int i = 0; i < oData.size(); ++i)
        oData[i] = char((i * 7 + i / 4001) % 251);
    return oData;
}

// The five header fields of a request body.
QVector<qint32> headerOf(const QByteArray& a_oBody)
{
    // Reads five little-endian 32-bit fields at offsets 0, 4, 8, 12 and 16. The body must hold at
    // least 20 bytes.
    QVector<qint32> lFields;
    for (int i = 0; i < 5; ++i)
        lFields << qFromLittleEndian<qint32>(a_oBody.constData() + 4 * i);
    return lFields;
}

// Everything the device serves for its current request.
QByteArray readRequest(QIODevice& a_oDevice)
{
    // Reads in 1 MiB blocks until read() returns zero or less, which is where the device ends its
    // current request.
    QByteArray oBody;
    QByteArray oBlock(1 << 20, '\0');
    for (;;) {
        const qint64 n = a_oDevice.read(oBlock.data(), oBlock.size());
        if (n <= 0)
            break;
        oBody.append(oBlock.constData(), int(n));
    }
    return oBody;
}

// Hashes the content with SHA-256 and checks an RSA-PSS signature over that 32-byte digest, not
// over the content itself, using only the public part of the key.
bool verifies(const CryptoPP::InvertibleRSAFunction& a_oKey, const QByteArray& a_oContent, const QByteArray& a_oSignature)
{
    CryptoPP::byte aDigest[CryptoPP::SHA256::DIGESTSIZE];
    CryptoPP::SHA256().CalculateDigest(aDigest, reinterpret_cast<const CryptoPP::byte*>(a_oContent.constData()),
                                       size_t(a_oContent.size()));
    CryptoPP::RSASS<CryptoPP::PSS, CryptoPP::SHA256>::Verifier oVerifier{CryptoPP::RSAFunction(a_oKey)};
    return oVerifier.VerifyMessage(aDigest, sizeof aDigest,
                                   reinterpret_cast<const CryptoPP::byte*>(a_oSignature.constData()),
                                   size_t(a_oSignature.size()));
}

} // namespace

// All slots share one controller whose clock reads m_nNow, so each request's duration is set by
// the test rather than by real time.
class TestTransferUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_oFolder;
    std::unique_ptr<VornTransferController> m_pController;
    // Reading of the test's clock. accepted() advances it by the seconds a request is meant to
    // have taken.
    qint64 m_nNow = 1000000;

    std::unique_ptr<VornTransferIODevice> deviceFor(const QString& a_sPath)
    {
        auto pDevice = std::make_unique<VornTransferIODevice>(*m_pController, a_sPath);
        // Unbuffered keeps QIODevice from reading ahead, so each read() call reaches the device
        // and its pauses follow the calls made.
        pDevice->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        return pDevice;
    }

    // The controller's step after an accepted request that took a_nSeconds.
    void accepted(VornTransferIODevice* a_pDevice, qint64 a_nSeconds)
    {
        // The controller adapts the device it points to. The pointer is cleared again afterwards
        // because the device belongs to the test and dies at the end of the slot.
        m_pController->m_pIODevice = a_pDevice;
        m_pController->m_nRequestStart = m_nNow;
        // adaptChunk then sees an elapsed time of exactly a_nSeconds, measured from
        // m_nRequestStart.
        m_nNow += a_nSeconds;
        m_pController->adaptChunk();
        m_pController->m_pIODevice = nullptr;
        // Run after adaptChunk, so the next request is framed with the chunk index and multiplier
        // that adaptChunk has just set.
        a_pDevice->initializeChunk();
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // No real sleeping between file reads, so the 2.5 GiB case stays quick.
        VornTransferIODevice::s_nPauseMs = 0;
        m_pController = std::make_unique<VornTransferController>(QStringList());
        CryptoPP::AutoSeededRandomPool oRandom;
        // A 2048-bit key gives the 256-byte signature that framing checks.
        m_pController->account().oUserKey.Initialize(oRandom, 2048);
        m_pController->m_fClock = [this] { return m_nNow; };
    }

    // The rows give the rule. Under 30 s the multiplier grows by one, at exactly 30 s it stays,
    // and over 30 s it drops by one, never below 1. A fast request at 20 falls to 5, and a slow
    // one from above 21 also falls to 5. A value below 1 becomes 1 after a fast request.
    void multiplier_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("after");
        QTest::newRow("29 s grows") << 3 << 29 << 4;
        QTest::newRow("30 s keeps") << 3 << 30 << 3;
        QTest::newRow("31 s shrinks") << 3 << 31 << 2;
        QTest::newRow("fast from 1") << 1 << 0 << 2;
        QTest::newRow("slow stays at 1") << 1 << 120 << 1;
        QTest::newRow("fast at 20 falls to 5") << 20 << 10 << 5;
        QTest::newRow("fast at 19 reaches 20") << 19 << 29 << 20;
        QTest::newRow("slow at 20") << 20 << 31 << 19;
        QTest::newRow("slow above 21 falls to 5") << 23 << 40 << 5;
        QTest::newRow("negative, fast") << -2 << 5 << 1;
        QTest::newRow("30 s at 20") << 20 << 30 << 20;
    }

    void multiplier()
    {
        QFETCH(int, before);
        QFETCH(int, seconds);
        QFETCH(int, after);
        const QString sPath = m_oFolder.filePath("small.vorn");
        QVERIFY(vorntest::writeFile(sPath, pattern(1000)));
        auto pDevice = deviceFor(sPath);
        QVERIFY(pDevice->isValid());
        pDevice->m_nChunkMultiplier = before;
        const int nIndex = pDevice->m_nChunkIndex;
        accepted(pDevice.get(), seconds);
        QCOMPARE(pDevice->m_nChunkMultiplier, after);
        // The index advances by the multiplier the finished request used, not by the new one.
        QCOMPARE(pDevice->m_nChunkIndex, nIndex + before);
    }

    // Fast requests climb 1 .. 20, then fall back to 5 and climb again.
    void multiplierRun()
    {
        const QString sPath = m_oFolder.filePath("small.vorn");
        QVERIFY(vorntest::writeFile(sPath, pattern(1000)));
        auto pDevice = deviceFor(sPath);
        // Starting from 1, nineteen 2-second requests raise the multiplier one step each, to 20.
        for (int i = 0; i < 19; ++i)
            accepted(pDevice.get(), 2);
        QCOMPARE(pDevice->m_nChunkMultiplier, 20);
        accepted(pDevice.get(), 2);
        QCOMPARE(pDevice->m_nChunkMultiplier, 5);
        // Six slow requests take it 5, 4, 3, 2, 1, and the sixth one leaves it at the floor of 1.
        for (int i = 0; i < 6; ++i)
            accepted(pDevice.get(), 31);
        QCOMPARE(pDevice->m_nChunkMultiplier, 1);
    }

    // Each request: the header, its slice of the work file, and on the last
    // one only, the signature of the whole file.
    void framing_data()
    {
        // 10,000,001 bytes make 3 units. With multiplier 2 the second request covers the remaining
        // 6,000,001 bytes and is the last. With multiplier 1 it covers one unit, and a third
        // request of 2,000,001 bytes follows. 8,000,000 bytes make 2 units, so the second request
        // is the last either way.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("secondsFirst");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("secondIndex");
        QTest::addColumn<int>("secondMultiplier");
        QTest::addColumn<qint64>("secondLength");
        QTest::newRow("10,000,001 bytes, fast") << qint64(10000001) << 29 << 3 << 1 << 2 << qint64(6000001);
        QTest::newRow("10,000,001 bytes, slow") << qint64(10000001) << 31 << 3 << 1 << 1 << qint64(kUnit);
        QTest::newRow("8,000,000 bytes, fast") << qint64(8000000) << 1 << 2 << 1 << 2 << qint64(kUnit);
        QTest::newRow("8,000,000 bytes, slow") << qint64(8000000) << 40 << 2 << 1 << 1 << qint64(kUnit);
    }

    void framing()
    {
        QFETCH(qint64, size);
        QFETCH(int, secondsFirst);
        QFETCH(int, units);
        QFETCH(int, secondIndex);
        QFETCH(int, secondMultiplier);
        QFETCH(qint64, secondLength);
        const QString sPath = m_oFolder.filePath("work.vorn");
        const QByteArray oContent = pattern(size);
        QVERIFY(vorntest::writeFile(sPath, oContent));
        auto pDevice = deviceFor(sPath);
        QVERIFY(pDevice->isValid());
        const int nSignature = int(pDevice->signature().size());
        QCOMPARE(nSignature, 256);
        // m_nTotal counts the file's bytes and the signature, not the headers.
        QCOMPARE(pDevice->m_nTotal, size + nSignature);

        // A 20-byte header plus one unit, since the first request always uses a multiplier of 1
        // here.
        QCOMPARE(pDevice->bytesAvailable(), 20 + kUnit);
        QByteArray oFirst = readRequest(*pDevice);
        // The fields are the chunk index, the unit count, the unit size, this slice's length and
        // the signature size.
        QCOMPARE(headerOf(oFirst), (QVector<qint32>{0, units, int(kUnit), int(kUnit), nSignature}));
        QCOMPARE(oFirst.size(), int(20 + kUnit));
        QVERIFY(oFirst.mid(20) == oContent.left(int(kUnit)));
        // m_nSent counts content bytes only, not header bytes.
        QCOMPARE(pDevice->m_nSent, kUnit);

        accepted(pDevice.get(), secondsFirst);
        QCOMPARE(pDevice->m_nChunkIndex, secondIndex);
        QCOMPARE(pDevice->m_nChunkMultiplier, secondMultiplier);
        // The second request is the last one exactly when its slice ends at the file's end.
        const bool bLast = secondIndex * kUnit + secondLength == size;
        QCOMPARE(pDevice->isLastRequest(), bLast);
        QCOMPARE(pDevice->bytesAvailable(), 20 + secondLength + (bLast ? nSignature : 0));
        const QByteArray oSecond = readRequest(*pDevice);
        QCOMPARE(headerOf(oSecond),
                 (QVector<qint32>{secondIndex, units, int(kUnit), int(secondLength), nSignature}));
        QVERIFY(oSecond.mid(20, int(secondLength)) == oContent.mid(int(secondIndex * kUnit), int(secondLength)));
        if (bLast) {
            QCOMPARE(oSecond.size(), int(20 + secondLength + nSignature));
            QVERIFY(verifies(m_pController->account().oUserKey, oContent, oSecond.right(nSignature)));
            // After the last request m_nSent includes the signature, so it equals m_nTotal.
            QCOMPARE(pDevice->m_nSent, pDevice->m_nTotal);
        } else {
            QCOMPARE(oSecond.size(), int(20 + secondLength));
            // The third request ends the upload.
            accepted(pDevice.get(), 30);
            const QByteArray oThird = readRequest(*pDevice);
            QCOMPARE(headerOf(oThird).at(0), 2);
            // 20 + 10,000,001 − 8,000,000 + 256 = 2,000,277 bytes.
            QCOMPARE(oThird.size(), int(20 + size - 2 * kUnit + nSignature));
            QVERIFY(verifies(m_pController->account().oUserKey, oContent, oThird.right(nSignature)));
        }
    }

    // A read of one byte serves one byte. The work file is read at most
    // 2,000,000 bytes at a time, one pause after each such read, however
    // small the pieces asked for: the header costs none, and a piece served
    // from what was read costs none either.
    void smallReads()
    {
        const QString sPath = m_oFolder.filePath("small.vorn");
        const QByteArray oContent = pattern(3000000);
        QVERIFY(vorntest::writeFile(sPath, oContent));
        auto pDevice = deviceFor(sPath);
        // Static so the capture-free lambda given to s_fPause can count into it.
        static std::atomic<int> s_nPauses;
        s_nPauses = 0;
        const auto fPause = VornTransferIODevice::s_fPause;
        VornTransferIODevice::s_fPause = [](int) { ++s_nPauses; };
        char c = 0;
        // The first header byte is the low byte of chunk index 0.
        QCOMPARE(pDevice->read(&c, 1), qint64(1));
        QCOMPARE(c, char(0)); // chunk index 0, first byte
        // 3,000,000 bytes fit in one unit, so this single request is also the last one and carries
        // the signature.
        QCOMPARE(pDevice->bytesAvailable(), qint64(20 + 3000000 + 256 - 1));
        // The rest of the 20-byte header is served without reading the file, so no pause is made.
        for (int i = 1; i < 20; ++i)
            QCOMPARE(pDevice->read(&c, 1), qint64(1));
        QCOMPARE(s_nPauses.load(), 0);

        QByteArray oData;
        const auto fRead = [&](qint64 a_nSize) {
            const QByteArray oPiece = pDevice->read(a_nSize);
            oData += oPiece;
            return oPiece.size();
        };
        // The first content byte starts the first read of up to 2,000,000 bytes from the file,
        // which makes one pause.
        QCOMPARE(fRead(1), 1);
        QCOMPARE(s_nPauses.load(), 1);
        // Pieces of 7919 bytes up to the 2,000,000-byte mark come from what was already read.
        while (oData.size() < 2000000 && fRead(std::min(7919, 2000000 - oData.size())) > 0) {
        }
        QCOMPARE(oData.size(), 2000000);
        QCOMPARE(s_nPauses.load(), 1);
        // Byte 2,000,001 needs a second read of the file, which makes the second pause.
        QCOMPARE(fRead(1), 1);
        QCOMPARE(s_nPauses.load(), 2);
        while (oData.size() < oContent.size() && fRead(std::min(7919, oContent.size() - oData.size())) > 0) {
        }
        QCOMPARE(s_nPauses.load(), 2);
        VornTransferIODevice::s_fPause = fPause;
        QVERIFY(oData == oContent);
        // The signature follows without reading the file again.
        QCOMPARE(pDevice->read(256).size(), 256);
        QCOMPARE(s_nPauses.load(), 2);
    }

    // Nothing is served of a work file that is missing.
    void missingFile()
    {
        VornTransferIODevice oDevice(*m_pController, m_oFolder.filePath("absent.vorn"));
        QVERIFY(!oDevice.isValid());
    }

    // The steps that read the finished work file fail on their own when it
    // is missing or cannot be written out, before anything is sent.
    void deliveryFailures_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("workFile");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::newRow("integrity value, no work file")
            << 6 << false << false << QString() << QString::fromUtf8("Une erreur est survenue pendant la signature de l'archive");
        QTest::newRow("upload, no work file")
            << 9 << false << false << QString() << QString::fromUtf8("Le document chiffré n'a pas pu être lu.");
        QTest::newRow("local copy, no work file")
            << 9 << true << false << "copie.vorn" << QString::fromUtf8("Erreur lors de l'écriture du fichier VornFiles");
        QTest::newRow("local copy, folder missing")
            << 9 << true << true << "absent/copie.vorn" << QString::fromUtf8("Impossible d'écrire le fichier ");
    }

    void deliveryFailures()
    {
        QFETCH(int, step);
        QFETCH(bool, local);
        QFETCH(bool, workFile);
        QFETCH(QString, target);
        QFETCH(QString, error);
        // A separate folder and controller per row leave the shared controller untouched.
        QTemporaryDir oFolder;
        VornTransferController oController{QStringList()};
        // Starting at this step makes startBuild run only the steps that read the finished work
        // file.
        oController.m_nStep = step;
        oController.document().bSaveLocal = local;
        oController.m_sWorkFile = oFolder.filePath("work.vorn");
        if (workFile)
            QVERIFY(vorntest::writeFile(oController.m_sWorkFile, pattern(5000)));
        if (!target.isEmpty())
            oController.document().sLocalPath = oFolder.filePath(target);
        QSignalSpy oErrors(&oController, &VornTransferController::generateTransferError);
        QVERIFY(oController.startBuild());
        // The build thread may report before a wait would begin: count instead.
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count(), 1, 20000);
        // Only the start of the message is fixed. For the missing folder the message continues
        // after the trailing space.
        QVERIFY2(oErrors.first().at(0).toString().startsWith(error), qPrintable(oErrors.first().at(0).toString()));
        // A failed step does not advance the controller.
        QCOMPARE(oController.m_nStep, step);
        if (!target.isEmpty())
            QVERIFY(!QFile::exists(oController.document().sLocalPath));
        // The build's tasks and queued events finish first, so the run counts as over and the
        // second startBuild is accepted.
        VornTasks::waitAll();
        QCoreApplication::processEvents();
        // The failed run is over: a retry may start.
        QVERIFY(oController.startBuild());
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count(), 2, 20000);
        // No task of this controller is left running when it and its folder go out of scope.
        VornTasks::waitAll();
    }

    // Beyond 2 GiB every offset is 64-bit: the requests at the end of a
    // sparse work file serve its marks.
    void beyondTwoGiB()
    {
        const QString sPath = m_oFolder.filePath("large.vorn");
        // Resizing without writing gives a sparse 2.5 GiB file, so little disk space is used.
        const qint64 nSize = 2684354560LL; // 2.5 GiB
        {
            QFile oFile(sPath);
            QVERIFY(oFile.open(QIODevice::WriteOnly));
            QVERIFY(oFile.resize(nSize));
            // 600 × 4,000,000 = 2,400,000,000, which is past the 32-bit signed maximum of
            // 2,147,483,647.
            QVERIFY(oFile.seek(600 * kUnit));
            oFile.write("MARK-600");
            QVERIFY(oFile.seek(nSize - 8));
            oFile.write("LAST-END");
        }
        auto pDevice = deviceFor(sPath);
        QVERIFY(pDevice->isValid());
        // 2,684,354,560 / 4,000,000 = 671.09, rounded up to 672 units.
        QCOMPARE(pDevice->m_nChunkCount, 672);

        // Setting the index and calling initializeChunk jumps straight to one request without
        // sending the ones before it.
        pDevice->m_nChunkIndex = 600;
        pDevice->initializeChunk();
        QByteArray oBody = readRequest(*pDevice);
        QCOMPARE(headerOf(oBody), (QVector<qint32>{600, 672, int(kUnit), int(kUnit), 256}));
        QCOMPARE(oBody.mid(20, 8), QByteArray("MARK-600"));

        pDevice->m_nChunkIndex = 671;
        pDevice->initializeChunk();
        QVERIFY(pDevice->isLastRequest());
        oBody = readRequest(*pDevice);
        // 2,684,354,560 − 2,684,000,000 = 354,560 bytes in the last slice.
        const qint64 nRest = nSize - 671 * kUnit;
        QCOMPARE(headerOf(oBody), (QVector<qint32>{671, 672, int(kUnit), int(nRest), 256}));
        QCOMPARE(oBody.size(), int(20 + nRest + 256));
        QCOMPARE(oBody.mid(int(20 + nRest - 8), 8), QByteArray("LAST-END"));
        // Frees the large file before the next test.
        QFile::remove(sPath);
    }
};

QTEST_MAIN(TestTransferUpload)
#include "tst_transferupload.moc"
