#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cryptopp/rsa.h>
#include <cryptopp/secblock.h>

namespace kestrane {

// Password and content-key cryptography of a session.
//
// A document has two random content keys (AES-256 for the content, HMAC-SHA256
// for its integrity value). For recipients without an account the two keys are
// also wrapped with AES-256-GCM under a key derived from a content password
// (PBKDF2-HMAC-SHA256, 10000 iterations); the service keeps that password
// encrypted under the AES content key plus a scrypt digest of it, so that the
// owner's client can read it back and the service can check a typed password.
//
// The key material is the document's being sent: a VornKeyCrypto is a short-lived
// view that binds, by reference, the fields it reads and writes (the session
// controller binds its draft's), and runs one operation on them.
//
// Every operation returns a result instead of throwing: a failure of the
// cryptographic library becomes false, and then every bound field and output
// is left exactly as it was before the call.
class VornKeyCrypto
{
public:
    // Lengths of the password material written by protectContentByPassword.
    static constexpr size_t KEY_LENGTH = 32;
    static constexpr size_t SALT_LENGTH = 32;
    static constexpr size_t IV_LENGTH = 12;
    static constexpr size_t AAD_LENGTH = 16; // also the GCM tag length
    static constexpr unsigned int PASSWORD_KEY_ITERATIONS = 10000;
    static constexpr size_t CONTENT_HASH_SALT_LENGTH = 16;
    // The service versions older than this one check content passwords with the
    // small scrypt cost.
    static const char* const SCRYPT_COST_VERSION;

    VornKeyCrypto(const CryptoPP::InvertibleRSAFunction& a_oUserKey,
                  const QString& a_sServerVersion,
                  CryptoPP::SecByteBlock& a_oHmacKey,
                  CryptoPP::SecByteBlock& a_oAesKey,
                  QString& a_sContentPassword,
                  CryptoPP::SecByteBlock& a_oPasswordKey,
                  CryptoPP::SecByteBlock& a_oPasswordSalt,
                  CryptoPP::SecByteBlock& a_oPasswordIV,
                  CryptoPP::SecByteBlock& a_oPasswordAAD,
                  CryptoPP::SecByteBlock& a_oWrappedAesKey,
                  CryptoPP::SecByteBlock& a_oWrappedHmacKey,
                  bool a_bContentPasswordOk,
                  CryptoPP::SecByteBlock& a_oRsaWrappedAesKey,
                  CryptoPP::SecByteBlock& a_oRsaWrappedHmacKey);

    // Binds the fields of any object that carries these member names (a test
    // or a benchmark's fixture). The content-password flag is read once, here.
    template <class Session>
    static VornKeyCrypto of(Session& a_oSession)
    {
        return VornKeyCrypto(a_oSession.m_oUserKey, a_oSession.m_sServerVersion,
                             a_oSession.m_oHmacKey, a_oSession.m_oAesKey,
                             a_oSession.m_sContentPassword, a_oSession.m_oPasswordKey,
                             a_oSession.m_oPasswordSalt, a_oSession.m_oPasswordIV,
                             a_oSession.m_oPasswordAAD, a_oSession.m_oWrappedAesKey,
                             a_oSession.m_oWrappedHmacKey,
                             static_cast<bool>(a_oSession.m_bContentPasswordOk),
                             a_oSession.m_oRsaWrappedAesKey, a_oSession.m_oRsaWrappedHmacKey);
    }

    // Proof of the login password sent to the identity service: 64 lower-case
    // hexadecimal digits of scrypt(password, SHA-256(lower-cased login + password),
    // N 16384, r 8, p 1). a_sLogin is the upper-case hexadecimal text of the
    // login's UTF-8 bytes. Empty when the password is empty (or null), and when
    // the derivation could not run.
    static QString generatePasswordScrypt(QByteArray a_sLogin, const char* a_sPassword);

    // Text comparison of a service version with a reference, character by
    // character and case-sensitive: "2.10.0" is below "2.2.1". Negative, zero or
    // positive like QString::compare.
    static int compareVersion(const QString& a_sVersion, const QString& a_sReference);
    // The scrypt cost of the content-password digest for a service version.
    static int contentScryptCost(const QString& a_sServerVersion);

    // Password key := PBKDF2-HMAC-SHA256(content password, password salt, 10000).
    bool derivatePasswordKey();
    // Fresh salt, password key, AAD and IV, then encryptContentKeys. All of the
    // password material is replaced together, or none of it.
    bool protectContentByPassword(const CryptoPP::SecByteBlock& a_oAesKey,
                                  const CryptoPP::SecByteBlock& a_oHmacKey);
    // Both password-wrapped keys := AES-GCM(password key, password IV, AAD as
    // additional data) of the given keys, ciphertext followed by the tag. The
    // two keys share the one IV and AAD: the service's format has room for one.
    bool encryptContentKeys(const CryptoPP::SecByteBlock& a_oAesKey,
                            const CryptoPP::SecByteBlock& a_oHmacKey);
    // Appends the eight content-password strings; the list is untouched on failure.
    bool cryptPassword(QStringList& a_lStrings);
    // Reads the first six content-password strings of an existing document:
    // replaces the content keys, the content password and the password salt,
    // key, IV and AAD, all together.
    bool uncryptPassword(const QStringList& a_lStrings);
    // Keeps the RSA-wrapped content keys of an existing document.
    void setAESKeyAndHMAC(const CryptoPP::SecByteBlock& a_oRsaWrappedAesKey,
                          const CryptoPP::SecByteBlock& a_oRsaWrappedHmacKey);
    // Content keys := the RSA-wrapped keys opened with the user's private key,
    // then, with the content-password flag, unwrapped with the password key.
    bool uncryptContentKey();
    // Replaces a password-wrapped key (ciphertext then tag) by its plain form.
    bool decryptGCMKeyWithPassword(CryptoPP::SecByteBlock& a_oKey) const;

    // Whether two Base64 blocks wrapped for the user (RSA-OAEP with SHA-256,
    // or PKCS#1 v1.5) open with the user's private key to the same key:
    // two wrappings of one document's key differ by their random padding
    // alone. False when either does not open.
    static bool sameWrappedKey(const CryptoPP::InvertibleRSAFunction& a_oUserKey, const QString& a_sWrapped,
                               const QString& a_sOther);

private:
    bool unwrapContentKeys(CryptoPP::SecByteBlock& a_oAesKey, CryptoPP::SecByteBlock& a_oHmacKey) const;

    const CryptoPP::InvertibleRSAFunction& m_oUserKey;
    const QString& m_sServerVersion;
    CryptoPP::SecByteBlock& m_oHmacKey;
    CryptoPP::SecByteBlock& m_oAesKey;
    QString& m_sContentPassword;
    CryptoPP::SecByteBlock& m_oPasswordKey;
    CryptoPP::SecByteBlock& m_oPasswordSalt;
    CryptoPP::SecByteBlock& m_oPasswordIV;
    CryptoPP::SecByteBlock& m_oPasswordAAD;
    CryptoPP::SecByteBlock& m_oWrappedAesKey;
    CryptoPP::SecByteBlock& m_oWrappedHmacKey;
    const bool m_bContentPasswordOk;
    CryptoPP::SecByteBlock& m_oRsaWrappedAesKey;
    CryptoPP::SecByteBlock& m_oRsaWrappedHmacKey;
};

} // namespace kestrane
