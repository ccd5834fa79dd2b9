// The small cryptographic steps every format relies on: strict Base64, AES-GCM
// opening, scrypt and wiping. Known answers come from published vectors (named
// at each table); every negative row changes one thing.
#include "core/vornsettingsfile.h"
#include "core/vorncryptoutil.h"
#include "core/vornprinterconfiguration.h"

#include "common/testsupport.h"

#include <QSettings>
#include <QtTest>

using CryptoPP::SecByteBlock;
using kestrane::VornCryptoUtil;

namespace {

// Turns hex text into a Crypto++ block, so every vector below can stay readable hex; the tests
// never hand raw bytes to the utility otherwise.
SecByteBlock block(const QByteArray& a_oHex)
{
    const QByteArray oBytes = QByteArray::fromHex(a_oHex);
    return SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(oBytes.constData()), size_t(oBytes.size()));
}

// The inverse view, a block as a QByteArray, so QCOMPARE can print both sides when a row fails.
QByteArray bytes(const SecByteBlock& a_oBlock)
{
    return QByteArray(reinterpret_cast<const char*>(a_oBlock.data()), int(a_oBlock.size()));
}

// "The Galois/Counter Mode of Operation (GCM)", McGrew and Viega, test cases 4
// (AES-128) and 16 (AES-256): the same plaintext and additional data.
const QByteArray kPlain = "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e24"
                          "49a6b525b16aedf5aa0de657ba637b39";
// All of these are hex digits, two per byte: kIv is 24 digits, a 12-byte IV, and the keys are 16
// and 32 bytes.
const QByteArray kAad = "feedfacedeadbeeffeedfacedeadbeefabaddad2";
const QByteArray kIv = "cafebabefacedbaddecaf888";
const QByteArray kKey128 = "feffe9928665731c6d6a8f9467308308";
const QByteArray kKey256 = "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308";
// Each sealed value is the ciphertext followed by its 16-byte tag (the last 32 hex digits), the
// layout gcmDecrypt is given.
const QByteArray kSealed128 = "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e21d514b25466931c7d8f6a5a"
                              "ac84aa051ba30b396a0aac973d58e091"
                              "5bc94fbc3221a5db94fae95ae7121a47";
const QByteArray kSealed256 = "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b10"
                              "56828838c5f61e6393ba7a0abcc9f662"
                              "76fc6ece0f4e1768cddf8853bb2d551b";

} // namespace

// Each slot is one test; the _data slots fill a table whose rows QtTest runs through the slot of
// the same name.
class TestCryptoUtil : public QObject
{
    Q_OBJECT

private slots:
    // Settings written by settingsReadTheirFormStrictly go where the program puts them, inside the
    // test's own HOME.
    void initTestCase() { vorntest::setProgramIdentity(); }

    // One column for the text, whether line feeds may stand in it, whether it is accepted and,
    // when it is, the bytes it decodes to.
    void base64_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("lineBreaks");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("decoded");
        // RFC 4648, section 10, then one way to break it a row.
        QTest::newRow("empty") << QByteArray() << false << true << QByteArray();
        QTest::newRow("f") << QByteArray("Zg==") << false << true << QByteArray("f");
        QTest::newRow("fo") << QByteArray("Zm8=") << false << true << QByteArray("fo");
        QTest::newRow("foobar") << QByteArray("Zm9vYmFy") << false << true << QByteArray("foobar");
        // The only row that exercises the two characters past letters and digits, so a decoder
        // mapping either wrongly fails here.
        QTest::newRow("both special characters") << QByteArray("+/+/") << false << true << QByteArray::fromHex("fbffbf");
        QTest::newRow("missing padding") << QByteArray("Zg") << false << false << QByteArray();
        QTest::newRow("padding inside") << QByteArray("Zg==Zg==") << false << false << QByteArray();
        QTest::newRow("three pads") << QByteArray("Z===") << false << false << QByteArray();
        QTest::newRow("character outside the alphabet") << QByteArray("Zm9v*mFy") << false << false << QByteArray();
        QTest::newRow("URL alphabet") << QByteArray("-_-_") << false << false << QByteArray();
        QTest::newRow("blank") << QByteArray("Zm9v YmFy") << false << false << QByteArray();
        QTest::newRow("line break when none is allowed") << QByteArray("Zm9v\nYmFy") << false << false << QByteArray();
        // Line feeds are dropped when allowed, but the carriage return in the next row is refused
        // even then.
        QTest::newRow("line breaks allowed") << QByteArray("Zm9v\nYmFy\n") << true << true << QByteArray("foobar");
        QTest::newRow("carriage return never") << QByteArray("Zm9v\r\nYmFy") << true << false << QByteArray();
        QTest::newRow("escaped slash") << QByteArray("+\\/+/") << false << false << QByteArray();
    }

    void base64()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, lineBreaks);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, decoded);
        // Filled with one known byte first, so a refused decode can be checked to leave the output
        // untouched.
        SecByteBlock oOut = block("aa");
        QCOMPARE(VornCryptoUtil::decodeBase64(text, oOut, lineBreaks), accepted);
        if (accepted)
            QCOMPARE(bytes(oOut), decoded);
        else
            QCOMPARE(bytes(oOut), QByteArray::fromHex("aa")); // untouched on refusal
        // The text form reads the same, and a character outside Latin-1 is refused.
        SecByteBlock oFromText;
        // The same text as a QString must give the same verdict as the byte form.
        QCOMPARE(VornCryptoUtil::decodeBase64(QString::fromLatin1(text), oFromText, lineBreaks), accepted);
        QVERIFY(!VornCryptoUtil::decodeBase64(QString::fromUtf8("Zm9v\xc3\xa9mFy"), oFromText));
    }

    // Besides the key, IV, AAD and sealed text, each row gives the tag length to check and whether
    // the block opens.
    void gcm_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("iv");
        QTest::addColumn<QByteArray>("aad");
        QTest::addColumn<QByteArray>("sealed");
        QTest::addColumn<int>("tagLength");
        QTest::addColumn<bool>("opens");

        // Test case 2: zero key, zero IV, one zero block, no AAD.
        QTest::newRow("case 2") << QByteArray(32, '0') << QByteArray(24, '0') << QByteArray()
                                << QByteArray("0388dace60b6a392f328c2b971b2fe78ab6e47d42cec13bdf53a67b21257bddf") << 16
                                << true;
        // Test cases 4 and 16 share plaintext, IV and AAD, so swapping the keys in the wrong key
        // row changes only the key.
        QTest::newRow("case 4, AES-128") << kKey128 << kIv << kAad << kSealed128 << 16 << true;
        QTest::newRow("case 16, AES-256") << kKey256 << kIv << kAad << kSealed256 << 16 << true;
        // The published tag cut to 12 bytes still verifies as a 96-bit tag.
        QByteArray oShortTag = kSealed256;
        // chop(8) drops 8 hex digits, 4 bytes of the tag, leaving a 12-byte tag checked with
        // tagLength 12.
        oShortTag.chop(8);
        QTest::newRow("96-bit tag") << kKey256 << kIv << kAad << oShortTag << 12 << true;

        QByteArray oTag = kSealed256;
        // Changes the last hex digit of the tag: it is 'b', not '0', so it becomes '0'; a single
        // altered bit range must fail authentication.
        oTag[oTag.size() - 1] = oTag.at(oTag.size() - 1) == '0' ? '1' : '0';
        QTest::newRow("changed tag") << kKey256 << kIv << kAad << oTag << 16 << false;
        QByteArray oCipher = kSealed256;
        // The first digit is '5', so it becomes '6', altering the first ciphertext byte while the
        // tag stays as published.
        oCipher[0] = oCipher.at(0) == '5' ? '6' : '5';
        QTest::newRow("changed ciphertext") << kKey256 << kIv << kAad << oCipher << 16 << false;
        QTest::newRow("wrong AAD") << kKey256 << kIv << QByteArray("feedface") << kSealed256 << 16 << false;
        QTest::newRow("no AAD") << kKey256 << kIv << QByteArray() << kSealed256 << 16 << false;
        QTest::newRow("wrong key") << kKey128 << kIv << kAad << kSealed256 << 16 << false;
        QTest::newRow("wrong IV") << kKey256 << QByteArray("cafebabefacedbaddecaf889") << kAad << kSealed256 << 16
                                  << false;
        // mid(2) removes the first byte, so the ciphertext is one byte short and the tag no longer
        // matches.
        QTest::newRow("cut ciphertext") << kKey256 << kIv << kAad << kSealed256.mid(2) << 16 << false;
        // Four bytes, less than the 16-byte tag the row asks for, so there is no ciphertext and
        // not even a whole tag.
        QTest::newRow("shorter than the tag") << kKey256 << kIv << kAad << QByteArray("76fc6ece") << 16 << false;
        QTest::newRow("tag length 0") << kKey256 << kIv << kAad << kSealed256 << 0 << false;
        QTest::newRow("tag length 17") << kKey256 << kIv << kAad << kSealed256 << 17 << false;
        // Forty '1' digits make 20 bytes, a length AES takes as no key.
        QTest::newRow("key of 20 bytes") << QByteArray(40, '1') << kIv << kAad << kSealed256 << 16 << false;
    }

    void gcm()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, iv);
        QFETCH(QByteArray, aad);
        QFETCH(QByteArray, sealed);
        QFETCH(int, tagLength);
        QFETCH(bool, opens);
        // Pre-filled like the Base64 output, to prove that a failed opening writes no partial
        // plaintext.
        SecByteBlock oPlain = block("aa");
        QCOMPARE(VornCryptoUtil::gcmDecrypt(block(key), block(iv), block(aad), block(sealed), size_t(tagLength), oPlain),
                 opens);
        if (!opens) {
            QCOMPARE(bytes(oPlain), QByteArray::fromHex("aa"));
            return;
        }
        // Case 2 is exactly 64 hex digits (16 bytes of ciphertext, 16 of tag) and decrypts to one
        // zero block; every other opening row is longer and yields kPlain.
        if (sealed.size() > 64)
            QCOMPARE(bytes(oPlain).toHex(), kPlain);
        else
            QCOMPARE(bytes(oPlain), QByteArray(16, '\0'));
    }

    // RFC 7914, section 12, the vector with r = 8 and p = 1; then the costs
    // that must be refused.
    void scrypt()
    {
        SecByteBlock oOut;
        const QByteArray oPassword = "pleaseletmein";
        const QByteArray oSalt = "SodiumChloride";
        const auto* pPassword = reinterpret_cast<const CryptoPP::byte*>(oPassword.constData());
        const auto* pSalt = reinterpret_cast<const CryptoPP::byte*>(oSalt.constData());
        // Only N (16384) and the 64-byte output length are passed; the expected hex is the
        // vector's 64-byte result.
        QVERIFY(VornCryptoUtil::scrypt(pPassword, size_t(oPassword.size()), pSalt, size_t(oSalt.size()), 16384, 64,
                                       oOut));
        QCOMPARE(bytes(oOut).toHex(), QByteArray("7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"
                                                 "d5432955613f0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887"));
        // Costs 0 and 1 and the non-powers of two 3 and 1000, each expected to be refused.
        for (quint64 nCost : {quint64(0), quint64(1), quint64(3), quint64(1000)}) {
            SecByteBlock oRefused = block("aa");
            // The same password and salt as above, 13 and 14 bytes; the output must stay as
            // pre-filled.
            QVERIFY(!VornCryptoUtil::scrypt(pPassword, 13, pSalt, 14, nCost, 32, oRefused));
            QCOMPARE(bytes(oRefused), QByteArray::fromHex("aa"));
        }
        // A cost whose memory cannot be had is a refusal, not a crash.
        SecByteBlock oHuge;
        // 2^62 as cost; the expected result is false rather than an allocation failure that ends
        // the process.
        QVERIFY(!VornCryptoUtil::scrypt(pPassword, 13, pSalt, 14, quint64(1) << 62, 32, oHuge));
    }

    // Wiping overwrites the text where it lies, never a copy that shares it.
    void wipe()
    {
        QByteArray oSecret("secret bytes");
        // oShared shares oSecret's data until one is written, so the check below proves that wipe
        // detaches before overwriting, or would have wiped this copy too.
        const QByteArray oShared = oSecret;
        VornCryptoUtil::wipe(oSecret);
        QVERIFY(oSecret.isEmpty());
        QCOMPARE(oShared, QByteArray("secret bytes"));

        QString sSecret = QStringLiteral("secret text");
        const QString sShared = sSecret;
        VornCryptoUtil::wipe(sSecret);
        QVERIFY(sSecret.isEmpty());
        QCOMPARE(sShared, QStringLiteral("secret text"));

        char aBuffer[] = "abc";
        VornCryptoUtil::wipe(aBuffer, 3);
        // Four bytes are read to include the array's terminating NUL: the three wiped bytes plus
        // that NUL must all be zero.
        QCOMPARE(QByteArray(aBuffer, 4), QByteArray(4, '\0'));
        std::string sText = "abc";
        VornCryptoUtil::wipe(sText);
        QVERIFY(sText.empty());
    }

    // The settings read their stored form strictly: a stored value with a
    // character its writer never writes is refused, not read around.
    void settingsReadTheirFormStrictly()
    {
        using Conf = kestrane::VornPrinterConfiguration;
        // Written through the program's own writer, so the stored form is exactly what that writer
        // produces.
        Conf::setValue(Conf::KEY_LOGIN, QStringLiteral("me@x.fr"));
        Conf oStore;
        QCOMPARE(oStore.valueS(Conf::KEY_LOGIN, "d", Conf::Local), QString("me@x.fr"));
        // Read raw, past the configuration class, to get the stored form rather than the decoded
        // value.
        const QString sStored = kestrane::VornSettings().value(Conf::KEY_LOGIN).toString();
        QVERIFY(sStored.endsWith('\n'));
        // A character inserted at index 8, inside the stored form, that the writer never emits;
        // reading must fall back to the default "d".
        kestrane::VornSettings().setValue(Conf::KEY_LOGIN, QString(sStored).insert(8, '*'));
        QCOMPARE(oStore.valueS(Conf::KEY_LOGIN, "d", Conf::Local), QString("d"));
        // A blank is refused the same way, not skipped over as whitespace.
        kestrane::VornSettings().setValue(Conf::KEY_LOGIN, QString(sStored).insert(8, ' '));
        QCOMPARE(oStore.valueS(Conf::KEY_LOGIN, "d", Conf::Local), QString("d"));
        // Restoring the exact stored form reads the login again, so the refusals above came from
        // the inserted characters alone.
        kestrane::VornSettings().setValue(Conf::KEY_LOGIN, sStored);
        QCOMPARE(oStore.valueS(Conf::KEY_LOGIN, "d", Conf::Local), QString("me@x.fr"));
        // Removed so no login stays in the settings for tests that follow.
        Conf::remove(Conf::KEY_LOGIN);
    }
};

// A QCoreApplication drives the tests: none of them opens a window.
QTEST_GUILESS_MAIN(TestCryptoUtil)

#include "tst_cryptoutil.moc"
