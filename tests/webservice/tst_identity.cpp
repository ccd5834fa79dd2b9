// The service key's master signature and the opening of the user's private key
// as the identity answer carries it.
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include "vornbuildsettings.h"

#include <QtTest>

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/queue.h>
#include <cryptopp/sha.h>

#include <cstring>

using namespace kestrane;

namespace {

QString base64(const CryptoPP::SecByteBlock& a_oBytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(a_oBytes.data()), static_cast<int>(a_oBytes.size())).toBase64());
}

CryptoPP::SecByteBlock randomBytes(size_t a_nLength)
{
    CryptoPP::AutoSeededRandomPool oRandom;
    CryptoPP::SecByteBlock oBytes(a_nLength);
    oRandom.GenerateBlock(oBytes, oBytes.size());
    return oBytes;
}

// The four members of an identity answer for a_oPlain enciphered under
// a_sPassword, written here independently of the program's code.
struct sSealedKey
{
    QString salt, iv, aad, privateKey;
};

sSealedKey seal(const CryptoPP::SecByteBlock& a_oPlain, const QByteArray& a_oPassword, size_t a_nAadLength)
{
    const CryptoPP::SecByteBlock oSalt = randomBytes(32), oIv = randomBytes(12), oAad = randomBytes(a_nAadLength);
    CryptoPP::SecByteBlock oKey(32);
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256>().DeriveKey(
        oKey, oKey.size(), 0, reinterpret_cast<const CryptoPP::byte*>(a_oPassword.constData()),
        static_cast<size_t>(a_oPassword.size()), oSalt, oSalt.size(), 10000);
    CryptoPP::GCM<CryptoPP::AES>::Encryption oCipher;
    oCipher.SetKeyWithIV(oKey, oKey.size(), oIv, oIv.size());
    CryptoPP::SecByteBlock oSealed(a_oPlain.size() + 16);
    oCipher.EncryptAndAuthenticate(oSealed, oSealed + a_oPlain.size(), 16, oIv, 12, oAad, oAad.size(), a_oPlain,
                                   a_oPlain.size());
    return {base64(oSalt), base64(oIv), base64(oAad), base64(oSealed)};
}

} // namespace

class TestIdentity : public QObject
{
    Q_OBJECT

private:
    CryptoPP::InvertibleRSAFunction m_oUserKey;
    CryptoPP::SecByteBlock m_oPkcs8;

private slots:
    void initTestCase()
    {
        CryptoPP::AutoSeededRandomPool oRandom;
        m_oUserKey.Initialize(oRandom, 2048);
        CryptoPP::ByteQueue oQueue;
        m_oUserKey.DEREncode(oQueue);
        m_oPkcs8.resize(oQueue.MaxRetrievable());
        oQueue.Get(m_oPkcs8, m_oPkcs8.size());
    }

    void privateKey_data()
    {
        QTest::addColumn<QByteArray>("sealedWith");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("aadLength");
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("plainIsKey");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right password") << QByteArray("Secret-1") << QByteArray("Secret-1") << 16 << 0 << true << true;
        QTest::newRow("accented password, UTF-8 bytes")
            << QString::fromUtf8("Mot-dé-passe").toUtf8() << QString::fromUtf8("Mot-dé-passe").toUtf8() << 16 << 0
            << true << true;
        QTest::newRow("wrong password") << QByteArray("Secret-1") << QByteArray("Secret-2") << 16 << 0 << true << false;
        QTest::newRow("12-byte additional data") << QByteArray("Secret-1") << QByteArray("Secret-1") << 12 << 0
                                                 << true << false;
        QTest::newRow("GCM tag cut by one byte") << QByteArray("Secret-1") << QByteArray("Secret-1") << 16 << 1
                                                 << true << false;
        QTest::newRow("only a tag left") << QByteArray("Secret-1") << QByteArray("Secret-1") << 16 << -1 << true
                                         << false;
        QTest::newRow("plaintext that is not a key") << QByteArray("Secret-1") << QByteArray("Secret-1") << 16 << 0
                                                     << false << false;
    }

    void privateKey()
    {
        QFETCH(QByteArray, sealedWith);
        QFETCH(QByteArray, typed);
        QFETCH(int, aadLength);
        QFETCH(int, cut);
        QFETCH(bool, plainIsKey);
        QFETCH(bool, opens);

        const CryptoPP::SecByteBlock oPlain =
            plainIsKey ? m_oPkcs8 : CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>("not a key"), 9);
        sSealedKey oSealed = seal(oPlain, sealedWith, static_cast<size_t>(aadLength));
        if (cut != 0) {
            QByteArray oBytes = QByteArray::fromBase64(oSealed.privateKey.toLatin1());
            oBytes = cut > 0 ? oBytes.left(oBytes.size() - cut) : oBytes.right(16);
            oSealed.privateKey = QString::fromLatin1(oBytes.toBase64());
        }

        CryptoPP::InvertibleRSAFunction oKey;
        CryptoPP::AutoSeededRandomPool oRandom;
        oKey.Initialize(oRandom, 1024);
        const CryptoPP::Integer oBefore = oKey.GetModulus();
        QCOMPARE(VornServices_UserIdentity::decipherPrivateKey(typed.constData(), oSealed.salt, oSealed.iv,
                                                               oSealed.aad, oSealed.privateKey, oKey),
                 opens);
        QVERIFY(oKey.GetModulus() == (opens ? m_oUserKey.GetModulus() : oBefore));
        if (opens)
            QVERIFY(oKey.GetPrivateExponent() == m_oUserKey.GetPrivateExponent());
    }

    void serviceKey()
    {
        vorntest::LocalService oService;
        QVERIFY(oService.start());
        rapidjson::Document oAnswer;
        QVERIFY(KSJsonAnswer::parse(QString::fromUtf8(vorntest::httpGet(oService.baseUrl() + "/v1/publickey")), oAnswer));
        const QString sMaster = QString::fromLatin1(buildsettings::kMasterPublicKey);
        const QString sKey = KSJsonAnswer::string(oAnswer, "publickey");
        const QString sSignature = KSJsonAnswer::string(oAnswer, "masterkeysignature");

        CryptoPP::RSAFunction oKey;
        QCOMPARE(VornServices_ServerPublicKey::verifyServiceKey(sMaster, sKey, sSignature, oKey),
                 VornServices_ServerPublicKey::KeyAccepted);
        const QByteArray oDer = QByteArray::fromBase64(sKey.toLatin1());
        CryptoPP::ByteQueue oQueue;
        oQueue.Put(reinterpret_cast<const CryptoPP::byte*>(oDer.constData()), oDer.size());
        CryptoPP::RSAFunction oExpected;
        oExpected.BERDecode(oQueue);
        QVERIFY(oKey.GetModulus() == oExpected.GetModulus());

        // One changed character of the key text, or a signature over the
        // decoded key bytes instead of its text: refused, the key untouched.
        CryptoPP::RSAFunction oUntouched;
        QString sChanged = sKey;
        sChanged[100] = sChanged[100] == 'A' ? 'B' : 'A';
        QCOMPARE(VornServices_ServerPublicKey::verifyServiceKey(sMaster, sChanged, sSignature, oUntouched),
                 VornServices_ServerPublicKey::KeyRefused);
        QVERIFY(oUntouched.GetModulus().IsZero());
        QCOMPARE(VornServices_ServerPublicKey::verifyServiceKey(sMaster, sKey, sSignature.left(40), oUntouched),
                 VornServices_ServerPublicKey::KeyRefused);
        QCOMPARE(VornServices_ServerPublicKey::verifyServiceKey("AAAA", sKey, sSignature, oUntouched),
                 VornServices_ServerPublicKey::KeyUnreadable);
        QVERIFY(oUntouched.GetModulus().IsZero());
    }

    void validationStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        QTest::newRow("1004 device by mail") << 1004 << 2;
        QTest::newRow("1002 identity") << 1002 << 3;
        QTest::newRow("1003 identity") << 1003 << 3;
        QTest::newRow("2002 account to finish") << 2002 << 4;
        QTest::newRow("1010 device TOTP") << 1010 << 5;
        QTest::newRow("1012 second factor") << 1012 << 7;
        QTest::newRow("1005 other") << 1005 << 1;
        QTest::newRow("0") << 0 << 1;
    }

    void validationStatuses()
    {
        QFETCH(int, status);
        QTEST(VornServices_UserIdentity::validationResult(status), "result");
    }
};

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
