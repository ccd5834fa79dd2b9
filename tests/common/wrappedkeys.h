#pragma once

// Opening what the program wraps for a recipient, with plain Crypto++ calls
// written from the format: RSA (OAEP with SHA-256 or PKCS#1 v1.5) with the
// recipient's private key, then, in the password modes, AES-256-GCM (16-byte
// tag after the ciphertext) under PBKDF2-HMAC-SHA256(content password, salt,
// 10000 rounds, 32 bytes) with the session's IV and additional data.

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <string>

namespace vorntest {

inline CryptoPP::AutoSeededRandomPool& testRandom()
{
    static CryptoPP::AutoSeededRandomPool oRandom;
    return oRandom;
}

// The bytes of a Base64 member of an answer or of a request's parameters.
inline QByteArray fromBase64(const QJsonValue& a_oValue)
{
    return QByteArray::fromBase64(a_oValue.toString().toLatin1());
}

inline QByteArray bytesOf(const CryptoPP::SecByteBlock& a_oBlock)
{
    return QByteArray(reinterpret_cast<const char*>(a_oBlock.data()), int(a_oBlock.size()));
}

// Base64 of the DER SubjectPublicKeyInfo of the key's public half.
inline QString spkiOf(const CryptoPP::RSAFunction& a_oKey)
{
    const CryptoPP::RSAFunction oPublic(a_oKey);
    std::string sDer;
    CryptoPP::StringSink oSink(sDer);
    oPublic.DEREncode(oSink);
    return QString::fromLatin1(QByteArray::fromStdString(sDer).toBase64());
}

// A PKCS#8 private key from its PEM text.
inline CryptoPP::InvertibleRSAFunction privateKeyFromPem(const QByteArray& a_oPem)
{
    QByteArray oBody;
    for (const QByteArray& oLine : a_oPem.split('\n')) {
        if (!oLine.startsWith("-----"))
            oBody += oLine.trimmed();
    }
    const QByteArray oDer = QByteArray::fromBase64(oBody);
    CryptoPP::ByteQueue oQueue;
    oQueue.Put(reinterpret_cast<const CryptoPP::byte*>(oDer.constData()), size_t(oDer.size()));
    CryptoPP::InvertibleRSAFunction oKey;
    oKey.BERDecode(oQueue);
    return oKey;
}

// RSA-decrypts one Base64 wrapped block (padding 1 PKCS#1 v1.5, else OAEP
// with SHA-256); empty when it does not open.
inline QByteArray unwrapKey(const CryptoPP::InvertibleRSAFunction& a_oKey, int a_nPadding, const QString& a_sWrapped)
{
    const QByteArray oCipher = QByteArray::fromBase64(a_sWrapped.toLatin1());
    const auto* pCipher = reinterpret_cast<const CryptoPP::byte*>(oCipher.constData());
    std::string sPlain;
    try {
        if (a_nPadding == 1) {
            CryptoPP::RSAES_PKCS1v15_Decryptor oDecryptor(a_oKey);
            CryptoPP::StringSource(pCipher, size_t(oCipher.size()), true,
                                   new CryptoPP::PK_DecryptorFilter(testRandom(), oDecryptor,
                                                                    new CryptoPP::StringSink(sPlain)));
        } else {
            CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Decryptor oDecryptor(a_oKey);
            CryptoPP::StringSource(pCipher, size_t(oCipher.size()), true,
                                   new CryptoPP::PK_DecryptorFilter(testRandom(), oDecryptor,
                                                                    new CryptoPP::StringSink(sPlain)));
        }
    } catch (const CryptoPP::Exception&) {
        return QByteArray();
    }
    return QByteArray::fromStdString(sPlain);
}

// A block wrapped for a key's holder as the program wraps a content key for
// an account (RSA-OAEP with SHA-256), in Base64.
inline QString wrapKey(const CryptoPP::RSAFunction& a_oKey, const QByteArray& a_oBlock)
{
    CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Encryptor oEncryptor(a_oKey);
    std::string sCipher;
    CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(a_oBlock.constData()), size_t(a_oBlock.size()),
                           true,
                           new CryptoPP::PK_EncryptorFilter(testRandom(), oEncryptor, new CryptoPP::StringSink(sCipher)));
    return QString::fromLatin1(QByteArray::fromStdString(sCipher).toBase64());
}

// Opens a block wrapped under the content password; empty when it does not.
inline QByteArray openWithContentPassword(const QByteArray& a_oPassword, const CryptoPP::SecByteBlock& a_oSalt,
                                          const CryptoPP::SecByteBlock& a_oIV, const CryptoPP::SecByteBlock& a_oAAD,
                                          const QByteArray& a_oSealed)
{
    CryptoPP::SecByteBlock oKey(32);
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> oPbkdf2;
    oPbkdf2.DeriveKey(oKey, oKey.size(), 0, reinterpret_cast<const CryptoPP::byte*>(a_oPassword.constData()),
                      size_t(a_oPassword.size()), a_oSalt, a_oSalt.size(), 10000);
    std::string sPlain;
    try {
        CryptoPP::GCM<CryptoPP::AES>::Decryption oGcm;
        oGcm.SetKeyWithIV(oKey, oKey.size(), a_oIV, a_oIV.size());
        CryptoPP::AuthenticatedDecryptionFilter oFilter(oGcm, new CryptoPP::StringSink(sPlain),
                                                        CryptoPP::AuthenticatedDecryptionFilter::DEFAULT_FLAGS, 16);
        oFilter.ChannelPut(CryptoPP::AAD_CHANNEL, a_oAAD, a_oAAD.size());
        oFilter.ChannelMessageEnd(CryptoPP::AAD_CHANNEL);
        oFilter.ChannelPut(CryptoPP::DEFAULT_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(a_oSealed.constData()),
                           size_t(a_oSealed.size()));
        oFilter.ChannelMessageEnd(CryptoPP::DEFAULT_CHANNEL);
    } catch (const CryptoPP::Exception&) {
        return QByteArray();
    }
    return QByteArray::fromStdString(sPlain);
}

} // namespace vorntest
