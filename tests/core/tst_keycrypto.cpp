// Password and content-key cryptography. Every value the code produces is
// checked against a computation written here with plain Crypto++ calls (whose
// own helpers are pinned to published vectors first), or against fixed answers
// computed outside this program with Python's hashlib and the "cryptography"
// package (OpenSSL).
#include "core/vornkeycrypto.h"

#include <QtTest>

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/scrypt.h>
#include <cryptopp/sha.h>

using CryptoPP::byte;
using CryptoPP::SecByteBlock;
using kestrane::VornKeyCrypto;

namespace {

// The session fields the operations work on, under the controller's names.
struct Session
{
    // The user's RSA key pair; its private part opens the RSA-wrapped content keys. A
    // default-constructed one is used below as a session with no private key.
    CryptoPP::InvertibleRSAFunction m_oUserKey;
    // Server version text; through contentScryptCost it sets the scrypt cost that cryptPassword
    // writes: 16384 from "2.2.1" up, and 1024 below it or when empty.
    QString m_sServerVersion;
    // Plain content keys; both are 32 bytes in these tests.
    SecByteBlock m_oHmacKey;
    SecByteBlock m_oAesKey;
    // Its UTF-8 bytes feed PBKDF2 for the password key, and they are what cryptPassword seals
    // under the AES content key.
    QString m_sContentPassword;
    // A 32-byte key from PBKDF2-HMAC-SHA256 with 10000 iterations over the content password and
    // salt, used as the AES-256-GCM key of the wrapped keys.
    SecByteBlock m_oPasswordKey;
    // Salt (32 bytes), GCM IV (12) and AAD (16) that go with the password key; both content keys
    // are wrapped under the one IV and AAD.
    SecByteBlock m_oPasswordSalt;
    SecByteBlock m_oPasswordIV;
    SecByteBlock m_oPasswordAAD;
    // Password-wrapped keys: 32 bytes of ciphertext followed by a 16-byte GCM tag, 48 bytes each.
    SecByteBlock m_oWrappedAesKey;
    SecByteBlock m_oWrappedHmacKey;
    // When true, uncryptContentKey also opens the RSA-unwrapped blocks with the password key, as a
    // recipient's keys arrive password-wrapped.
    bool m_bContentPasswordOk = false;
    // RSA-OAEP blocks as the owner or recipient receives them, one modulus long: 256 bytes for the
    // 2048-bit keys here.
    SecByteBlock m_oRsaWrappedAesKey;
    SecByteBlock m_oRsaWrappedHmacKey;

    // Builds the operations object over this session's fields on each call; the tests then read
    // the fields directly to see what an operation changed.
    VornKeyCrypto crypto() { return VornKeyCrypto::of(*this); }
};

// Lower-case hex of the block. Every comparison in this file uses this form, so a mismatch prints
// readably.
QByteArray hex(const SecByteBlock& a_oBlock)
{
    return QByteArray(reinterpret_cast<const char*>(a_oBlock.data()), int(a_oBlock.size())).toHex();
}

// Copies the raw bytes; an empty array gives an empty block.
SecByteBlock block(const QByteArray& a_oBytes)
{
    return SecByteBlock(reinterpret_cast<const byte*>(a_oBytes.constData()), size_t(a_oBytes.size()));
}

SecByteBlock fromHex(const char* a_sHex)
{
    return block(QByteArray::fromHex(a_sHex));
}

// Gives the bytes a_nFirst, a_nFirst+1, and so on, wrapping modulo 256 through the byte cast; for
// example counting(0xA0, 12) is a0 through ab. Distinct starts keep each test's keys, IVs and AADs
// apart.
SecByteBlock counting(int a_nFirst, int a_nLength)
{
    SecByteBlock oBlock{size_t(a_nLength)};
    for (int i = 0; i < a_nLength; ++i)
        oBlock[size_t(i)] = byte(a_nFirst + i);
    return oBlock;
}

// QByteArray::fromBase64 in its default mode skips characters outside the alphabet instead of
// failing, so bad text yields short or empty bytes.
SecByteBlock fromBase64(const QString& a_sText)
{
    return block(QByteArray::fromBase64(a_sText.toLatin1()));
}

// Standard padded Base64, so n bytes give ((n + 2) / 3) * 4 characters: 12 bytes give 16, 16 give
// 24, and 32 give 44.
QString toBase64(const SecByteBlock& a_oBlock)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(a_oBlock.data()), int(a_oBlock.size())).toBase64());
}

// Every field, so that a failed operation can be shown to have changed nothing.
QByteArray state(const Session& a_oSession)
{
    // Hex of each listed block in a fixed order, joined by '|', so a change in any listed field
    // changes the text. The RSA key, server version and password flag are not part of it.
    QByteArrayList lParts;
    for (const SecByteBlock* pBlock :
         {&a_oSession.m_oHmacKey, &a_oSession.m_oAesKey, &a_oSession.m_oPasswordKey, &a_oSession.m_oPasswordSalt,
          &a_oSession.m_oPasswordIV, &a_oSession.m_oPasswordAAD, &a_oSession.m_oWrappedAesKey,
          &a_oSession.m_oWrappedHmacKey, &a_oSession.m_oRsaWrappedAesKey, &a_oSession.m_oRsaWrappedHmacKey})
        lParts << hex(*pBlock);
    // The content password goes last, as UTF-8.
    lParts << a_oSession.m_sContentPassword.toUtf8();
    return lParts.join('|');
}

// --- Reference computations, plain Crypto++ ---------------------------------

SecByteBlock refScrypt(const QByteArray& a_oSecret, const SecByteBlock& a_oSalt, CryptoPP::word64 a_nCost, size_t a_nLength)
{
    SecByteBlock oOut(a_nLength);
    // The cost N is as given, with block size r = 8 and parallelism p = 1; the password proof and
    // the content-password digest are both checked against these parameters.
    CryptoPP::Scrypt().DeriveKey(oOut, oOut.size(), reinterpret_cast<const byte*>(a_oSecret.constData()),
                                 size_t(a_oSecret.size()), a_oSalt, a_oSalt.size(), a_nCost, 8, 1);
    return oOut;
}

SecByteBlock refPbkdf2(const QByteArray& a_oSecret, const SecByteBlock& a_oSalt, unsigned int a_nIterations, size_t a_nLength)
{
    SecByteBlock oOut(a_nLength);
    // The purpose byte 0 is unused by PKCS5_PBKDF2_HMAC; the iteration count is the only cost.
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256>().DeriveKey(
        oOut, oOut.size(), 0, reinterpret_cast<const byte*>(a_oSecret.constData()), size_t(a_oSecret.size()),
        a_oSalt, a_oSalt.size(), a_nIterations);
    return oOut;
}

// AES-GCM with a 16-byte tag appended to the ciphertext.
SecByteBlock refGcmSeal(const SecByteBlock& a_oKey, const SecByteBlock& a_oIV, const SecByteBlock& a_oAAD,
                        const SecByteBlock& a_oPlain)
{
    // The key length selects the AES variant; the 32-byte keys used here give AES-256.
    CryptoPP::GCM<CryptoPP::AES>::Encryption oGcm;
    oGcm.SetKeyWithIV(a_oKey, a_oKey.size(), a_oIV, a_oIV.size());
    // The output holds the ciphertext followed by the tag, so 32 plain bytes give 48.
    SecByteBlock oOut(a_oPlain.size() + 16);
    // The tag is written right after the ciphertext, at oOut plus the plaintext size.
    oGcm.EncryptAndAuthenticate(oOut, oOut + a_oPlain.size(), 16, a_oIV, int(a_oIV.size()), a_oAAD, a_oAAD.size(),
                                a_oPlain, a_oPlain.size());
    return oOut;
}

// Null block when the tag does not verify.
SecByteBlock refGcmOpen(const SecByteBlock& a_oKey, const SecByteBlock& a_oIV, const SecByteBlock& a_oAAD,
                        const SecByteBlock& a_oSealed)
{
    // Anything shorter than the 16-byte tag has nothing to verify and fails at once.
    if (a_oSealed.size() < 16)
        return SecByteBlock();
    CryptoPP::GCM<CryptoPP::AES>::Decryption oGcm;
    oGcm.SetKeyWithIV(a_oKey, a_oKey.size(), a_oIV, a_oIV.size());
    // The last 16 bytes are the tag and the rest is ciphertext, so 48 bytes split into 32 and 16.
    const size_t nLength = a_oSealed.size() - 16;
    SecByteBlock oPlain(nLength);
    // Returns false when the tag does not match the key, IV, AAD and ciphertext; the partial
    // plaintext is then dropped.
    if (!oGcm.DecryptAndVerify(oPlain, a_oSealed + nLength, 16, a_oIV, int(a_oIV.size()), a_oAAD, a_oAAD.size(),
                               a_oSealed, nLength))
        return SecByteBlock();
    return oPlain;
}

SecByteBlock refRsaWrap(const CryptoPP::InvertibleRSAFunction& a_oKey, const SecByteBlock& a_oPlain)
{
    // Fresh randomness on each call: OAEP padding makes two wrappings of one key differ, which
    // sameWrappedKey_data relies on.
    CryptoPP::AutoSeededRandomPool oRng;
    CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Encryptor oEncryptor{CryptoPP::RSA::PublicKey(a_oKey)};
    // CiphertextLength is the modulus length, 256 bytes for the 2048-bit keys made in
    // initTestCase.
    SecByteBlock oOut(oEncryptor.CiphertextLength(a_oPlain.size()));
    oEncryptor.Encrypt(oRng, a_oPlain, a_oPlain.size(), oOut);
    return oOut;
}

// Fixed password material (see passwordKey and wrappedKeys for its answers).
const char* const FIXED_PASSWORD = "\xc3\x89t\xc3\xa9-2020 \xe2\x98\x82"; // "Été-2020 ☂"
// The PBKDF2-HMAC-SHA256 result for FIXED_PASSWORD over the salt counting(0x00, 32) with 10000
// iterations, 32 bytes long. passwordKey derives it and checks the result against both this value
// and refPbkdf2.
const char* const FIXED_PASSWORD_KEY = "13910b11d19f3b15fc20f84bdb30be33901b3d762a9d192d49c98544c4d91b9d";

// Gives a session a complete set of password material without running any derivation, so wrapping
// can be tested on its own. It overwrites whatever content password and material the session
// already held.
void setFixedPasswordMaterial(Session& a_oSession)
{
    a_oSession.m_sContentPassword = QString::fromUtf8(FIXED_PASSWORD);
    // The salt is the 32 bytes 00 to 1f.
    a_oSession.m_oPasswordSalt = counting(0x00, 32);
    a_oSession.m_oPasswordKey = fromHex(FIXED_PASSWORD_KEY);
    // The IV is the 12 bytes a0 to ab, and the AAD the 16 bytes b0 to bf.
    a_oSession.m_oPasswordIV = counting(0xA0, 12);
    a_oSession.m_oPasswordAAD = counting(0xB0, 16);
}

} // namespace

// QtTest runs the slots in their declared order, after initTestCase, so the reference helpers are
// pinned before anything is compared against them.
class TestKeyCrypto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void referenceComputations();
    void passwordProof_data();
    void passwordProof();
    void passwordProofLoginCase();
    void passwordKey();
    void wrappedKeys();
    void wrappingRefusesMissingMaterial();
    void protectContentByPassword();
    void versionComparison_data();
    void versionComparison();
    void contentPasswordStrings_data();
    void contentPasswordStrings();
    void contentPasswordStringsFailure();
    void readContentPasswordStrings();
    void readContentPasswordStringsRoundTrip();
    void readContentPasswordStringsFailures_data();
    void readContentPasswordStringsFailures();
    void storedDocumentKeys();
    void storedDocumentKeysFailures_data();
    void storedDocumentKeysFailures();
    void tamperedWrappedKey();
    void sameWrappedKey_data();
    void sameWrappedKey();

private:
    // Session of a stored document: the user's key, the RSA-wrapped keys
    // (plain content keys, as the owner receives them) and nothing else.
    void makeStoredDocument(Session& a_oSession);

    // Both pairs are made once and copied into sessions; m_oOtherKey is a second pair whose
    // wrappings the user's key must fail to open.
    CryptoPP::InvertibleRSAFunction m_oUserKey;
    CryptoPP::InvertibleRSAFunction m_oOtherKey;
    // The content keys are 00 to 1f and 20 to 3f. They are fixed so that wrapped outputs can be
    // compared with answers computed elsewhere.
    SecByteBlock m_oAesKey;
    SecByteBlock m_oHmacKey;
};

void TestKeyCrypto::initTestCase()
{
    CryptoPP::AutoSeededRandomPool oRng;
    // Generating a 2048-bit key is slow, so both pairs are made once for all tests rather than
    // once per test.
    m_oUserKey.Initialize(oRng, 2048);
    m_oOtherKey.Initialize(oRng, 2048);
    m_oAesKey = counting(0x00, 32);
    m_oHmacKey = counting(0x20, 32);
}

// Builds a stored document as its owner opens it: only the user's key and the two RSA-wrapped
// plain keys. Callers then set whatever else their case needs.
void TestKeyCrypto::makeStoredDocument(Session& a_oSession)
{
    a_oSession.m_oUserKey = m_oUserKey;
    a_oSession.m_oRsaWrappedAesKey = refRsaWrap(m_oUserKey, m_oAesKey);
    a_oSession.m_oRsaWrappedHmacKey = refRsaWrap(m_oUserKey, m_oHmacKey);
}

// Checks the helpers first, so that a later mismatch points at VornKeyCrypto and not at the
// reference code.
void TestKeyCrypto::referenceComputations()
{
    // RFC 7914, section 12, third vector (first 32 of its 64 bytes: a shorter
    // output is a prefix of the longer one).
    QCOMPARE(hex(refScrypt("pleaseletmein", block("SodiumChloride"), 16384, 32)),
             QByteArray("7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"));
    // RFC 7914, section 11, first PBKDF2-HMAC-SHA256 vector.
    QCOMPARE(hex(refPbkdf2("passwd", block("salt"), 1, 64)),
             QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    // McGrew and Viega, "The Galois/Counter Mode of Operation", test case 16
    // (AES-256, 96-bit IV, 20 bytes of additional data).
    const SecByteBlock oKey = fromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const SecByteBlock oIV = fromHex("cafebabefacedbaddecaf888");
    const SecByteBlock oAAD = fromHex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
    const SecByteBlock oPlain = fromHex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                                        "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39");
    // The ciphertext and tag come out joined, so the expected string holds both.
    const SecByteBlock oSealed = refGcmSeal(oKey, oIV, oAAD, oPlain);
    QCOMPARE(hex(oSealed), QByteArray("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
                                      "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662"
                                      "76fc6ece0f4e1768cddf8853bb2d551b"));
    // Opening the sealed block restores the plaintext, which checks how refGcmOpen splits the
    // ciphertext from the tag.
    QCOMPARE(hex(refGcmOpen(oKey, oIV, oAAD, oSealed)), hex(oPlain));
}

void TestKeyCrypto::passwordProof_data()
{
    // Each row holds the login text, the raw password bytes and the expected proof as lower-case
    // hex.
    QTest::addColumn<QString>("login");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("expected");
    // Answers computed with Python's hashlib.scrypt (OpenSSL).
    QTest::newRow("ascii") << "jean.dupont@example.com" << QByteArray("Secret-2020!")
                           << "0538ad4edb8410d6e943bd4cc77da7b5cae3769e6267f8d88056c40c25a69888";
    QTest::newRow("other case") << "Jean.Dupont@example.com" << QByteArray("Secret-2020!")
                                << "3113aa09e37963cd214e22db70934b77da86ac3252fca4b8950c6dfe2d26c9ff";
    QTest::newRow("accented") << QString::fromUtf8("élodie.müller@exemple.fr")
                              << QString::fromUtf8("Mot de passe ü€").toUtf8()
                              << "2e52a2f6e72528590142243e6e7a5855f4dc692349002c68fcf3c011189eeb8a";
    // An empty password is expected to give an empty proof rather than a digest.
    QTest::newRow("empty password") << "jean.dupont@example.com" << QByteArray() << QString();
}

// Compares each proof with the fixed answer and then recomputes it. The salt is SHA-256 over the
// lower-case hex login followed by the password bytes; the proof is scrypt(password, salt, N =
// 16384, r = 8, p = 1) to 32 bytes, in lower-case hex.
void TestKeyCrypto::passwordProof()
{
    QFETCH(QString, login);
    QFETCH(QByteArray, password);
    QFETCH(QString, expected);

    // What the identity calls pass: the upper-case hexadecimal of the UTF-8 login.
    const QByteArray oLoginHex = login.toUtf8().toHex().toUpper();
    const QString sProof = VornKeyCrypto::generatePasswordScrypt(oLoginHex, password.constData());
    QCOMPARE(sProof, expected);
    // An empty password expects no digest, so there is nothing to recompute.
    if (password.isEmpty())
        return;

    CryptoPP::SHA256 oHash;
    SecByteBlock oSalt(32);
    // Lowering happens after hex-encoding, so "ascii" and "other case" still differ: 'J' is 4a and
    // 'j' is 6a, which are different digits and not just different cases.
    const QByteArray oLower = oLoginHex.toLower();
    oHash.Update(reinterpret_cast<const byte*>(oLower.constData()), size_t(oLower.size()));
    oHash.Update(reinterpret_cast<const byte*>(password.constData()), size_t(password.size()));
    oHash.Final(oSalt);
    // hex() yields lower case, which matches the form of the proof.
    QCOMPARE(sProof, QString::fromLatin1(hex(refScrypt(password, oSalt, 16384, 32))));
}

void TestKeyCrypto::passwordProofLoginCase()
{
    // The login text is lowered before it salts the digest: hexadecimal digits
    // in either case give one proof.
    QCOMPARE(VornKeyCrypto::generatePasswordScrypt("4A6F", "x"),
             QStringLiteral("fd4e80fd7e732077004ae971c8532c30a58ce6a5c940adeba021c5eae30cfd47"));
    QCOMPARE(VornKeyCrypto::generatePasswordScrypt("4a6f", "x"),
             QStringLiteral("fd4e80fd7e732077004ae971c8532c30a58ce6a5c940adeba021c5eae30cfd47"));
    // A null password also yields an empty proof.
    QCOMPARE(VornKeyCrypto::generatePasswordScrypt("4A6F", nullptr), QString());
}

void TestKeyCrypto::passwordKey()
{
    Session oSession;
    setFixedPasswordMaterial(oSession);
    // Emptying the preset key first shows that the value checked below was written by
    // derivatePasswordKey and not left over from setFixedPasswordMaterial.
    oSession.m_oPasswordKey.CleanNew(0);
    oSession.m_oAesKey = m_oAesKey;
    QVERIFY(oSession.crypto().derivatePasswordKey());
    // Answer computed with Python's hashlib.pbkdf2_hmac("sha256", ..., 10000).
    QCOMPARE(hex(oSession.m_oPasswordKey), QByteArray(FIXED_PASSWORD_KEY));
    // PBKDF2 with 10000 iterations over the UTF-8 password and the session salt, giving 32 bytes.
    QCOMPARE(hex(oSession.m_oPasswordKey), hex(refPbkdf2(FIXED_PASSWORD, oSession.m_oPasswordSalt, 10000, 32)));
    // Derivation reads the salt without changing it, and it does not touch the content key.
    QCOMPARE(hex(oSession.m_oPasswordSalt), hex(counting(0x00, 32)));
    QCOMPARE(hex(oSession.m_oAesKey), hex(m_oAesKey));
}

void TestKeyCrypto::wrappedKeys()
{
    Session oSession;
    setFixedPasswordMaterial(oSession);
    // Both keys are wrapped under the fixed password key, IV and AAD. With every input fixed, the
    // outputs are fixed too.
    QVERIFY(oSession.crypto().encryptContentKeys(m_oAesKey, m_oHmacKey));

    // Answers computed with AESGCM of Python's "cryptography" package.
    QCOMPARE(hex(oSession.m_oWrappedAesKey),
             QByteArray("7c8005c5e920eacfafa938fb2eb1658c29e7c88e7190fbc021b7d3ef2e302ff5"
                        "5f06d22dfd2dcaa02c3ad3f964c4133a"));
    // Each expected value is 96 hex digits: 32 bytes of ciphertext and a 16-byte tag.
    QCOMPARE(hex(oSession.m_oWrappedHmacKey),
             QByteArray("5ca025e5c900caef8f8918db0e9145ac09c7e8ae51b0dbe00197f3cf0e100fd5"
                        "5e8ffcacc0ff3c82fcd2971d6db2a0a9"));
    // Both open with the one password IV and AAD.
    QCOMPARE(hex(refGcmOpen(oSession.m_oPasswordKey, oSession.m_oPasswordIV, oSession.m_oPasswordAAD,
                            oSession.m_oWrappedAesKey)),
             hex(m_oAesKey));
    QCOMPARE(hex(refGcmOpen(oSession.m_oPasswordKey, oSession.m_oPasswordIV, oSession.m_oPasswordAAD,
                            oSession.m_oWrappedHmacKey)),
             hex(m_oHmacKey));
}

void TestKeyCrypto::wrappingRefusesMissingMaterial()
{
    Session oSession;
    setFixedPasswordMaterial(oSession);
    // Recognisable wrapped values, so the state comparison shows that a refused wrap does not
    // overwrite them.
    oSession.m_oWrappedAesKey = counting(1, 48);
    oSession.m_oWrappedHmacKey = counting(2, 48);

    // No password key yet: the library refuses the key size.
    oSession.m_oPasswordKey.CleanNew(0);
    QByteArray oBefore = state(oSession);
    QVERIFY(!oSession.crypto().encryptContentKeys(m_oAesKey, m_oHmacKey));
    // A refusal leaves every field as it was.
    QCOMPARE(state(oSession), oBefore);

    // No AAD yet: the tag would be empty and the wrapping unauthenticated.
    setFixedPasswordMaterial(oSession);
    oSession.m_oPasswordAAD.CleanNew(0);
    oBefore = state(oSession);
    QVERIFY(!oSession.crypto().encryptContentKeys(m_oAesKey, m_oHmacKey));
    // decryptGCMKeyWithPassword also refuses without an AAD, and its in-out block keeps the bytes
    // it was given.
    SecByteBlock oWrapped = counting(3, 32);
    QVERIFY(!oSession.crypto().decryptGCMKeyWithPassword(oWrapped));
    QCOMPARE(hex(oWrapped), hex(counting(3, 32)));
    QCOMPARE(state(oSession), oBefore);
}

void TestKeyCrypto::protectContentByPassword()
{
    Session oSession;
    // Only a content password is set; protectContentByPassword draws the salt, IV and AAD itself
    // and derives the key.
    oSession.m_sContentPassword = QString::fromUtf8("Cl\xc3\xa9-du-document");
    QVERIFY(oSession.crypto().protectContentByPassword(m_oAesKey, m_oHmacKey));

    // Salt 32, IV 12 and AAD 16 bytes; each wrapped key is 32 bytes plus a 16-byte tag.
    QCOMPARE(oSession.m_oPasswordSalt.size(), size_t(32));
    QCOMPARE(oSession.m_oPasswordIV.size(), size_t(12));
    QCOMPARE(oSession.m_oPasswordAAD.size(), size_t(16));
    QCOMPARE(oSession.m_oWrappedAesKey.size(), size_t(48));
    QCOMPARE(oSession.m_oWrappedHmacKey.size(), size_t(48));
    // The key is the content password's own, from the stored salt...
    const SecByteBlock oKey = refPbkdf2(oSession.m_sContentPassword.toUtf8(), oSession.m_oPasswordSalt, 10000, 32);
    QCOMPARE(hex(oSession.m_oPasswordKey), hex(oKey));
    // ...and a recipient who knows the password opens both keys with it.
    QCOMPARE(hex(refGcmOpen(oKey, oSession.m_oPasswordIV, oSession.m_oPasswordAAD, oSession.m_oWrappedAesKey)),
             hex(m_oAesKey));
    QCOMPARE(hex(refGcmOpen(oKey, oSession.m_oPasswordIV, oSession.m_oPasswordAAD, oSession.m_oWrappedHmacKey)),
             hex(m_oHmacKey));
    // The content keys themselves are not the session's to change here.
    QVERIFY(oSession.m_oAesKey.empty());

    // A second protection draws new material.
    const QByteArray oFirstSalt = hex(oSession.m_oPasswordSalt);
    const QByteArray oFirstIV = hex(oSession.m_oPasswordIV);
    QVERIFY(oSession.crypto().protectContentByPassword(m_oAesKey, m_oHmacKey));
    QVERIFY(hex(oSession.m_oPasswordSalt) != oFirstSalt);
    QVERIFY(hex(oSession.m_oPasswordIV) != oFirstIV);
}

void TestKeyCrypto::versionComparison_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("order"); // sign of the comparison with "2.2.1"
    QTest::addColumn<int>("cost");
    // The expected signs match a character-by-character comparison of the text. "2.10.0" falls
    // below "2.2.1" because '1' < '2' at the third character, while "2.2.10" is above it as a
    // longer string that begins with "2.2.1". The cost is 16384 at or above "2.2.1" and 1024
    // otherwise, including empty.
    QTest::newRow("2.2.1") << "2.2.1" << 0 << 16384;
    QTest::newRow("2.3") << "2.3" << 1 << 16384;
    QTest::newRow("2.10.0 reads below") << "2.10.0" << -1 << 1024;
    QTest::newRow("empty") << "" << -1 << 1024;
    QTest::newRow("2.2.10 reads above") << "2.2.10" << 1 << 16384;
    QTest::newRow("2.2.0") << "2.2.0" << -1 << 1024;
    QTest::newRow("2.2") << "2.2" << -1 << 1024;
    QTest::newRow("3") << "3" << 1 << 16384;
}

void TestKeyCrypto::versionComparison()
{
    QFETCH(QString, version);
    QFETCH(int, order);
    QFETCH(int, cost);
    const int nCompare = VornKeyCrypto::compareVersion(version, QStringLiteral("2.2.1"));
    // Reduces the compareVersion result to its sign, so only the order is checked, not the
    // magnitude returned.
    QCOMPARE((nCompare > 0) - (nCompare < 0), order);
    QCOMPARE(VornKeyCrypto::contentScryptCost(version), cost);
}

void TestKeyCrypto::contentPasswordStrings_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("cost");
    // The cost column is the scrypt cost cryptPassword is expected to use for that version, and
    // also the number it writes as string 7.
    QTest::newRow("ten ascii, 2.2.1") << "abcdefghij" << "2.2.1" << 16384;
    QTest::newRow("ten ascii, 2.2.0") << "abcdefghij" << "2.2.0" << 1024;
    QTest::newRow("ten ascii, 2.10.0") << "abcdefghij" << "2.10.0" << 1024;
    QTest::newRow("accented, 2.3") << QString::fromUtf8("mot-de-passe-\xc3\xa9t\xc3\xa9-\xe2\x82\xac") << "2.3" << 16384;
    // With an empty password, the sealed string is the 16-byte tag alone, 24 Base64 characters; an
    // empty version falls back to cost 1024.
    QTest::newRow("empty, unknown version") << "" << "" << 1024;
}

void TestKeyCrypto::contentPasswordStrings()
{
    QFETCH(QString, password);
    QFETCH(QString, version);
    QFETCH(int, cost);

    Session oSession;
    setFixedPasswordMaterial(oSession);
    oSession.m_sContentPassword = password;
    oSession.m_sServerVersion = version;
    oSession.m_oAesKey = m_oAesKey;
    oSession.m_oHmacKey = m_oHmacKey;
    // The snapshot is taken after every field is set; cryptPassword must leave the session
    // unchanged.
    const QByteArray oBefore = state(oSession);

    // The list is appended to, not replaced: two existing strings plus eight new ones make ten.
    QStringList lStrings{"kept", "as well"};
    QVERIFY(oSession.crypto().cryptPassword(lStrings));
    QCOMPARE(lStrings.size(), 10);
    QCOMPARE(lStrings.mid(0, 2), (QStringList{"kept", "as well"}));
    const QStringList lNew = lStrings.mid(2);
    QCOMPARE(state(oSession), oBefore);

    // String 0 is Base64 of the ciphertext plus its 16-byte tag. For "abcdefghij" that is 10 + 16
    // = 26 bytes, and (26 + 2) / 3 * 4 = 36 characters.
    const QByteArray oUtf8 = password.toUtf8();
    // 0, 1, 2: the password under the AES content key.
    QCOMPARE(lNew.at(0).size(), ((oUtf8.size() + 16 + 2) / 3) * 4);
    const SecByteBlock oIV = fromBase64(lNew.at(1));
    const SecByteBlock oAAD = fromBase64(lNew.at(2));
    // A 12-byte IV gives 16 characters and a 16-byte AAD gives 24, which shows the sizes they are
    // drawn at.
    QCOMPARE(lNew.at(1).size(), 16);
    QCOMPARE(lNew.at(2).size(), 24);
    // Opening with the AES content key and the returned IV and AAD gives back exactly the UTF-8
    // password bytes, with nothing added.
    QCOMPARE(hex(refGcmOpen(m_oAesKey, oIV, oAAD, fromBase64(lNew.at(0)))), hex(block(oUtf8)));
    // The HMAC key is not the one that seals it.
    QVERIFY(refGcmOpen(m_oHmacKey, oIV, oAAD, fromBase64(lNew.at(0))).empty());
    // 3, 4, 5: the password material as it stands.
    QCOMPARE(lNew.at(3), toBase64(oSession.m_oPasswordSalt));
    QCOMPARE(lNew.at(4), toBase64(oSession.m_oPasswordIV));
    QCOMPARE(lNew.at(5), toBase64(oSession.m_oPasswordAAD));
    // Strings 3 to 5 copy the session's password salt, IV and AAD unchanged; the 32-byte salt
    // gives 44 characters.
    QCOMPARE(lNew.at(3).size(), 44);
    // 6, 7: salted scrypt digest with the version's cost.
    const QString sHash = lNew.at(6);
    // String 6 is 96 upper-case hex digits: 32 for a 16-byte salt, then 64 for the 32-byte scrypt
    // digest of the password under that salt.
    QCOMPARE(sHash.size(), 96);
    QVERIFY(QRegularExpression("^[0-9A-F]{96}$").match(sHash).hasMatch());
    const SecByteBlock oHashSalt = fromHex(sHash.left(32).toLatin1().constData());
    // The digest uses the row's cost with r = 8 and p = 1; it is lowered here to match hex().
    QCOMPARE(sHash.mid(32).toLower().toLatin1(), hex(refScrypt(oUtf8, oHashSalt, CryptoPP::word64(cost), 32)));
    // String 7 is the cost as decimal text, for example "16384".
    QCOMPARE(lNew.at(7), QString::number(cost));

    // Each call draws its own IV, AAD and scrypt salt.
    QStringList lAgain;
    // lAgain starts empty, so it receives only the eight new strings and its indices line up with
    // lNew.
    QVERIFY(oSession.crypto().cryptPassword(lAgain));
    QVERIFY(lAgain.at(1) != lNew.at(1));
    QVERIFY(lAgain.at(2) != lNew.at(2));
    QVERIFY(lAgain.at(6) != lNew.at(6));
}

void TestKeyCrypto::contentPasswordStringsFailure()
{
    Session oSession;
    setFixedPasswordMaterial(oSession); // but no AES content key
    QStringList lStrings{"kept"};
    // Without an AES content key, cryptPassword fails and appends nothing.
    QVERIFY(!oSession.crypto().cryptPassword(lStrings));
    QCOMPARE(lStrings, QStringList{"kept"});
}

void TestKeyCrypto::readContentPasswordStrings()
{
    // The strings of a stored document, built here from the format.
    const QString sPassword = QString::fromUtf8("Secr\xc3\xa8te du document");
    const SecByteBlock oIV = counting(0x40, 12);
    const SecByteBlock oAAD = counting(0x50, 16);
    const SecByteBlock oSalt = counting(0x60, 32);
    const SecByteBlock oPasswordIV = counting(0x80, 12);
    const SecByteBlock oPasswordAAD = counting(0x90, 16);
    // A NUL byte ends the password.
    const QStringList lStrings{toBase64(refGcmSeal(m_oAesKey, oIV, oAAD, block(sPassword.toUtf8() + '\0' + "tail"))),
                               toBase64(oIV),
                               toBase64(oAAD),
                               toBase64(oSalt),
                               toBase64(oPasswordIV),
                               toBase64(oPasswordAAD)};

    Session oSession;
    // The AES content key is present here only in RSA-wrapped form, so uncryptPassword has to
    // unwrap it before it can open string 0.
    makeStoredDocument(oSession);
    QVERIFY(oSession.crypto().uncryptPassword(lStrings));
    // Success also leaves both unwrapped content keys in the session.
    QCOMPARE(hex(oSession.m_oAesKey), hex(m_oAesKey));
    QCOMPARE(hex(oSession.m_oHmacKey), hex(m_oHmacKey));
    QCOMPARE(oSession.m_sContentPassword, sPassword);
    QCOMPARE(hex(oSession.m_oPasswordSalt), hex(oSalt));
    // The password key is derived again by PBKDF2 from the password read back and the salt in
    // string 3.
    QCOMPARE(hex(oSession.m_oPasswordKey), hex(refPbkdf2(sPassword.toUtf8(), oSalt, 10000, 32)));
    QCOMPARE(hex(oSession.m_oPasswordIV), hex(oPasswordIV));
    QCOMPARE(hex(oSession.m_oPasswordAAD), hex(oPasswordAAD));
}

void TestKeyCrypto::readContentPasswordStringsRoundTrip()
{
    // What one session declares, the owner's next session reads back, and
    // then wraps the keys exactly as the first did.
    Session oFirst;
    oFirst.m_sContentPassword = QStringLiteral("abcdefghij");
    oFirst.m_sServerVersion = QStringLiteral("2.3");
    oFirst.m_oAesKey = m_oAesKey;
    oFirst.m_oHmacKey = m_oHmacKey;
    // Protection runs first, so cryptPassword records the salt, IV and AAD actually used for the
    // wrapped keys.
    QVERIFY(oFirst.crypto().protectContentByPassword(m_oAesKey, m_oHmacKey));
    QStringList lStrings;
    QVERIFY(oFirst.crypto().cryptPassword(lStrings));

    Session oNext;
    // A new owner session that starts from the RSA-wrapped keys alone.
    makeStoredDocument(oNext);
    QVERIFY(oNext.crypto().uncryptPassword(lStrings));
    QCOMPARE(oNext.m_sContentPassword, oFirst.m_sContentPassword);
    QCOMPARE(hex(oNext.m_oPasswordKey), hex(oFirst.m_oPasswordKey));
    // With the same key, IV, AAD and plaintext, GCM output is fixed, so equal wrapped keys show
    // the material was read back in full.
    QVERIFY(oNext.crypto().encryptContentKeys(oNext.m_oAesKey, oNext.m_oHmacKey));
    QCOMPARE(hex(oNext.m_oWrappedAesKey), hex(oFirst.m_oWrappedAesKey));
    QCOMPARE(hex(oNext.m_oWrappedHmacKey), hex(oFirst.m_oWrappedHmacKey));
}

void TestKeyCrypto::readContentPasswordStringsFailures_data()
{
    QTest::addColumn<int>("fault");
    // Each row changes one thing in an otherwise valid set of six strings.
    QTest::newRow("five strings") << 0;
    QTest::newRow("string 0 under another AES key") << 1;
    QTest::newRow("keys wrapped for another user") << 2;
    QTest::newRow("string 0 shorter than a tag") << 3;
    QTest::newRow("salt is not Base64") << 4;
    QTest::newRow("wrong AAD") << 5;
}

void TestKeyCrypto::readContentPasswordStringsFailures()
{
    QFETCH(int, fault);
    const SecByteBlock oIV = counting(0x40, 12);
    const SecByteBlock oAAD = counting(0x50, 16);
    // Case 1 seals string 0 under a key other than the AES content key.
    SecByteBlock oSealingKey = fault == 1 ? counting(0x70, 32) : m_oAesKey;
    QStringList lStrings{toBase64(refGcmSeal(oSealingKey, oIV, oAAD, block("nouveau"))),
                         toBase64(oIV),
                         toBase64(oAAD),
                         toBase64(counting(0x60, 32)),
                         toBase64(counting(0x80, 12)),
                         toBase64(counting(0x90, 16))};
    Session oSession;
    makeStoredDocument(oSession);
    switch (fault) {
    // Five strings instead of six.
    case 0: lStrings.removeLast(); break;
    case 2:
        // Case 2 wraps the content keys for the other user's RSA key, so the session's private key
        // cannot open them.
        oSession.m_oRsaWrappedAesKey = refRsaWrap(m_oOtherKey, m_oAesKey);
        oSession.m_oRsaWrappedHmacKey = refRsaWrap(m_oOtherKey, m_oHmacKey);
        break;
    // 15 bytes, one short of a GCM tag.
    case 3: lStrings[0] = toBase64(counting(0, 15)); break;
    case 4: lStrings[3] = QStringLiteral("not*base64!"); break;
    // The AAD string no longer matches the one string 0 was sealed with.
    case 5: lStrings[2] = toBase64(counting(0x51, 16)); break;
    default: break;
    }
    // Distinct preset values, so the state comparison catches any partial write made before the
    // failure.
    oSession.m_sContentPassword = QStringLiteral("ancien");
    oSession.m_oAesKey = counting(0xC0, 32);
    oSession.m_oHmacKey = counting(0xE0, 32);
    // This resets the content password and password material to the fixed ones, and the snapshot
    // then holds those values.
    setFixedPasswordMaterial(oSession);
    const QByteArray oBefore = state(oSession);
    QVERIFY(!oSession.crypto().uncryptPassword(lStrings));
    QCOMPARE(state(oSession), oBefore);
}

void TestKeyCrypto::storedDocumentKeys()
{
    // The owner receives the plain keys wrapped with its RSA key.
    Session oSession;
    oSession.m_oUserKey = m_oUserKey;
    // The owner's blocks hold the plain content keys, each RSA-wrapped with the user's public key.
    oSession.crypto().setAESKeyAndHMAC(refRsaWrap(m_oUserKey, m_oAesKey), refRsaWrap(m_oUserKey, m_oHmacKey));
    // 256 bytes, one 2048-bit modulus.
    QCOMPARE(oSession.m_oRsaWrappedAesKey.size(), size_t(256));
    // m_bContentPasswordOk is false here, so the RSA-opened bytes are taken as the keys
    // themselves.
    QVERIFY(oSession.crypto().uncryptContentKey());
    QCOMPARE(hex(oSession.m_oAesKey), hex(m_oAesKey));
    QCOMPARE(hex(oSession.m_oHmacKey), hex(m_oHmacKey));

    // A recipient who gave the content password receives the password-wrapped keys.
    Session oRecipient;
    oRecipient.m_oUserKey = m_oUserKey;
    setFixedPasswordMaterial(oRecipient);
    // With the flag set, the RSA-opened blocks are 48-byte GCM wrappings that uncryptContentKey
    // must open with the password key, IV and AAD.
    oRecipient.m_bContentPasswordOk = true;
    const SecByteBlock oWrappedAes = refGcmSeal(oRecipient.m_oPasswordKey, oRecipient.m_oPasswordIV,
                                                oRecipient.m_oPasswordAAD, m_oAesKey);
    const SecByteBlock oWrappedHmac = refGcmSeal(oRecipient.m_oPasswordKey, oRecipient.m_oPasswordIV,
                                                 oRecipient.m_oPasswordAAD, m_oHmacKey);
    // RSA-OAEP with SHA-256 and a 256-byte modulus holds up to 256 - 2*32 - 2 = 190 bytes, so the
    // 48-byte wrappings fit.
    oRecipient.crypto().setAESKeyAndHMAC(refRsaWrap(m_oUserKey, oWrappedAes), refRsaWrap(m_oUserKey, oWrappedHmac));
    QVERIFY(oRecipient.crypto().uncryptContentKey());
    QCOMPARE(hex(oRecipient.m_oAesKey), hex(m_oAesKey));
    QCOMPARE(hex(oRecipient.m_oHmacKey), hex(m_oHmacKey));
}

void TestKeyCrypto::storedDocumentKeysFailures_data()
{
    QTest::addColumn<int>("fault");
    // Each row breaks one step of the path from the RSA blocks to the plain keys.
    QTest::newRow("keys wrapped for another user") << 0;
    QTest::newRow("wrong content password") << 1;
    QTest::newRow("HMAC key wrapped under another password") << 2;
    QTest::newRow("no private key") << 3;
    QTest::newRow("cut RSA block") << 4;
}

void TestKeyCrypto::storedDocumentKeysFailures()
{
    QFETCH(int, fault);
    Session oSession;
    oSession.m_oUserKey = m_oUserKey;
    setFixedPasswordMaterial(oSession);
    oSession.m_bContentPasswordOk = true;
    // The password key of a different password over the same salt.
    const SecByteBlock oOtherPasswordKey = refPbkdf2("mauvais", oSession.m_oPasswordSalt, 10000, 32);
    const SecByteBlock oWrappedAes =
        refGcmSeal(oSession.m_oPasswordKey, oSession.m_oPasswordIV, oSession.m_oPasswordAAD, m_oAesKey);
    // In case 2 only the HMAC key is sealed under the other password, so the AES block still opens
    // and the HMAC block does not.
    const SecByteBlock oWrappedHmac =
        refGcmSeal(fault == 2 ? oOtherPasswordKey : oSession.m_oPasswordKey, oSession.m_oPasswordIV,
                   oSession.m_oPasswordAAD, m_oHmacKey);
    // Case 0 wraps both blocks for the other user.
    const CryptoPP::InvertibleRSAFunction& oWrapFor = fault == 0 ? m_oOtherKey : m_oUserKey;
    oSession.m_oRsaWrappedAesKey = refRsaWrap(oWrapFor, oWrappedAes);
    oSession.m_oRsaWrappedHmacKey = refRsaWrap(oWrapFor, oWrappedHmac);
    // Case 1 sets the session key through derivatePasswordKey from the wrong password, checked
    // against the reference value first.
    if (fault == 1) {
        // The password key of a password the user mistyped.
        oSession.m_sContentPassword = QStringLiteral("mauvais");
        QVERIFY(oSession.crypto().derivatePasswordKey());
        QCOMPARE(hex(oSession.m_oPasswordKey), hex(oOtherPasswordKey));
    }
    // A default-constructed key has no private part with which to open the RSA blocks.
    if (fault == 3)
        oSession.m_oUserKey = CryptoPP::InvertibleRSAFunction();
    // One byte short of the 256-byte block that RSA decryption expects.
    if (fault == 4)
        oSession.m_oRsaWrappedHmacKey.resize(oSession.m_oRsaWrappedHmacKey.size() - 1);
    // Recognisable content keys; the state check shows they survive every case, including case 2,
    // where the AES block alone would open.
    oSession.m_oAesKey = counting(0xC0, 32);
    oSession.m_oHmacKey = counting(0xE0, 32);

    const QByteArray oBefore = state(oSession);
    QVERIFY(!oSession.crypto().uncryptContentKey());
    QCOMPARE(state(oSession), oBefore);
}

void TestKeyCrypto::tamperedWrappedKey()
{
    Session oSession;
    setFixedPasswordMaterial(oSession);
    QVERIFY(oSession.crypto().encryptContentKeys(m_oAesKey, m_oHmacKey));

    // decryptGCMKeyWithPassword works in place: on success the wrapped block becomes the plain
    // key.
    SecByteBlock oBlock = oSession.m_oWrappedAesKey;
    QVERIFY(oSession.crypto().decryptGCMKeyWithPassword(oBlock));
    QCOMPARE(hex(oBlock), hex(m_oAesKey));

    oBlock = oSession.m_oWrappedAesKey;
    // Flips one bit of the last byte, which lies in the tag, so verification must fail.
    oBlock[oBlock.size() - 1] ^= 0x01;
    const QByteArray oTampered = hex(oBlock);
    QVERIFY(!oSession.crypto().decryptGCMKeyWithPassword(oBlock));
    // On failure the block keeps its input bytes.
    QCOMPARE(hex(oBlock), oTampered);

    oBlock = counting(0, 15); // shorter than the tag
    QVERIFY(!oSession.crypto().decryptGCMKeyWithPassword(oBlock));
    QCOMPARE(hex(oBlock), hex(counting(0, 15)));

    // The AAD is authenticated too.
    oBlock = oSession.m_oWrappedAesKey;
    // Changing one AAD byte makes verification fail even though the block itself is intact.
    oSession.m_oPasswordAAD[0] ^= 0x01;
    QVERIFY(!oSession.crypto().decryptGCMKeyWithPassword(oBlock));
    QCOMPARE(hex(oBlock), hex(oSession.m_oWrappedAesKey));
}

// Two wrappings of one document's key for the user differ by their random
// padding alone; what opens to another key, or not at all, is not the same.
void TestKeyCrypto::sameWrappedKey_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    // The reference wrapping that every row compares against.
    const QString sWrapped = toBase64(refRsaWrap(m_oUserKey, m_oAesKey));
    CryptoPP::AutoSeededRandomPool oRng;
    // The same AES key under PKCS#1 v1.5 padding is expected to count as the same key, so the
    // result follows what each block opens to, under either padding.
    CryptoPP::RSAES_PKCS1v15_Encryptor oPkcs1{CryptoPP::RSA::PublicKey(m_oUserKey)};
    SecByteBlock oPkcs1Wrapped(oPkcs1.CiphertextLength(m_oAesKey.size()));
    oPkcs1.Encrypt(oRng, m_oAesKey, m_oAesKey.size(), oPkcs1Wrapped);
    // The decoded bytes of the reference, cut by one byte below.
    const SecByteBlock oCut = fromBase64(sWrapped);
    QTest::newRow("the same key wrapped again") << sWrapped << toBase64(refRsaWrap(m_oUserKey, m_oAesKey)) << true;
    QTest::newRow("the same key, PKCS#1 v1.5") << sWrapped << toBase64(oPkcs1Wrapped) << true;
    QTest::newRow("another document's key") << sWrapped << toBase64(refRsaWrap(m_oUserKey, m_oHmacKey)) << false;
    QTest::newRow("wrapped for another user") << sWrapped << toBase64(refRsaWrap(m_oOtherKey, m_oAesKey)) << false;
    QTest::newRow("cut block") << sWrapped << toBase64(SecByteBlock(oCut.data(), oCut.size() - 1)) << false;
    // Text that does not decode to a valid block, so it opens to nothing.
    QTest::newRow("not Base64 of a block") << sWrapped << QStringLiteral("pas une clé") << false;
    QTest::newRow("empty") << sWrapped << QString() << false;
    // Two empty strings open to nothing, so they are not the same key.
    QTest::newRow("both empty") << QString() << QString() << false;
}

void TestKeyCrypto::sameWrappedKey()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    // Checked in both orders, so the answer must not depend on which string comes first.
    QCOMPARE(VornKeyCrypto::sameWrappedKey(m_oUserKey, first, second), same);
    QCOMPARE(VornKeyCrypto::sameWrappedKey(m_oUserKey, second, first), same);
}

// Runs the tests under a QCoreApplication without a GUI; the moc include below supplies the
// Q_OBJECT code for the class defined in this source file.
QTEST_GUILESS_MAIN(TestKeyCrypto)
#include "tst_keycrypto.moc"
