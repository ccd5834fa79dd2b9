/*
 * Wraps and unwraps a document's two content keys and its content password, and derives the login
 * proof. RSA-wrapped keys are opened with the user's private key by unwrapContentKeys; when the
 * content-password flag is set, each result is then opened from its GCM wrapping under the
 * password key. Password protection derives a PBKDF2 key from the content password and seals both
 * keys with AES-GCM, with the AAD's length doubling as the tag length. cryptPassword writes an
 * eight-string record holding the password sealed under the AES key plus a scrypt digest, and
 * uncryptPassword reads back its first six. Each public step builds local blocks, swaps them into
 * the bound fields only after every step has succeeded, and turns library exceptions into false.
 */
#include "core/vornkeycrypto.h"

#include "core/vorncryptoutil.h"

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/hex.h>
#include <cryptopp/misc.h>
#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace kestrane {

using CryptoPP::byte;
using CryptoPP::SecByteBlock;

// Compared as text by compareVersion, not as numbers.
const char* const VornKeyCrypto::SCRYPT_COST_VERSION = "2.2.1";

namespace {

// The scrypt cost of the login proof, independent of the service version.
constexpr CryptoPP::word64 LOGIN_SCRYPT_COST = 16384;
// contentScryptCost picks this cost for service versions below SCRYPT_COST_VERSION and the next
// one otherwise.
constexpr CryptoPP::word64 CONTENT_SCRYPT_COST_OLD = 1024;
constexpr CryptoPP::word64 CONTENT_SCRYPT_COST = 16384;
constexpr size_t SCRYPT_DIGEST_LENGTH = 32;
// The GCM tag length of the sealed content password; cryptPassword also draws an AAD of this
// length.
constexpr size_t CONTENT_PASSWORD_TAG_LENGTH = 16;
// A GCM tag shorter than 96 bits would make the check of a wrapped key weak; an
// empty one (no AAD yet) would make any block "verify".
constexpr size_t MIN_TAG_LENGTH = 12;
constexpr size_t MAX_TAG_LENGTH = 16;

// The UTF-8 bytes of a password in a block that wipes itself; the intermediate
// Qt buffer is wiped here.
SecByteBlock utf8Block(const QString& a_sText)
{
    QByteArray oUtf8 = a_sText.toUtf8();
    // The block holds its own copy of the bytes, so wiping the Qt array afterwards leaves the
    // returned block intact.
    SecByteBlock oBlock(reinterpret_cast<const byte*>(oUtf8.constData()), size_t(oUtf8.size()));
    VornCryptoUtil::wipe(oUtf8);
    return oBlock;
}

bool usableTagLength(size_t a_nLength)
{
    // The accepted range is 12 to 16 bytes, so a 16-byte AAD passes while an empty or 20-byte one
    // is refused.
    return a_nLength >= MIN_TAG_LENGTH && a_nLength <= MAX_TAG_LENGTH;
}

bool derivePbkdf2(const SecByteBlock& a_oPassword, const SecByteBlock& a_oSalt, SecByteBlock& a_oKey)
{
    // The key is built in a local block and swapped into a_oKey only on success, so the output is
    // untouched on failure.
    SecByteBlock oKey(VornKeyCrypto::KEY_LENGTH);
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> oKdf;
    const size_t nDone = oKdf.DeriveKey(oKey, oKey.size(), 0, a_oPassword, a_oPassword.size(),
                                        a_oSalt, a_oSalt.size(), VornKeyCrypto::PASSWORD_KEY_ITERATIONS);
    // DeriveKey returns the number of iterations it ran; any other count is treated as a failure.
    if (nDone != VornKeyCrypto::PASSWORD_KEY_ITERATIONS)
        return false;
    a_oKey.swap(oKey);
    return true;
}

// AES-GCM: ciphertext (as long as the plaintext) followed by the tag, whose
// length is the AAD's. Throws on a failure of the library.
SecByteBlock gcmSeal(const SecByteBlock& a_oKey, const SecByteBlock& a_oIV, const SecByteBlock& a_oAAD,
                     size_t a_nTagLength, const byte* a_pPlain, size_t a_nPlainLength)
{
    CryptoPP::GCM<CryptoPP::AES>::Encryption oGcm;
    oGcm.SetKeyWithIV(a_oKey, a_oKey.size(), a_oIV, a_oIV.size());
    // The buffer holds the ciphertext and then the tag, so a 32-byte key sealed with a 16-byte tag
    // gives 48 bytes.
    SecByteBlock oSealed(a_nPlainLength + a_nTagLength);
    oGcm.EncryptAndAuthenticate(oSealed, oSealed + a_nPlainLength, a_nTagLength, a_oIV, int(a_oIV.size()),
                                a_oAAD, a_oAAD.size(), a_pPlain, a_nPlainLength);
    return oSealed;
}

QString toBase64(const SecByteBlock& a_oBytes)
{
    // fromRawData only views the block; toBase64 returns a new array, so the result does not
    // outlive the view.
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(a_oBytes.data()), int(a_oBytes.size())).toBase64());
}

// One RSA block opened with the decryptor's padding; false when it does not
// open.
template <class Decryptor>
bool openBlock(const Decryptor& a_oDecryptor, const QByteArray& a_oCipher, SecByteBlock& a_oPlain)
{
    // A block whose length differs from the key's fixed ciphertext length is refused before any
    // decryption.
    if (size_t(a_oCipher.size()) != a_oDecryptor.FixedCiphertextLength())
        return false;
    CryptoPP::AutoSeededRandomPool oRng;
    // The buffer starts at the largest possible plaintext and is trimmed to the decoded length
    // below.
    SecByteBlock oPlain(a_oDecryptor.FixedMaxPlaintextLength());
    const CryptoPP::DecodingResult oResult =
        a_oDecryptor.Decrypt(oRng, reinterpret_cast<const byte*>(a_oCipher.constData()), a_oCipher.size(), oPlain);
    if (!oResult.isValidCoding)
        return false;
    oPlain.resize(oResult.messageLength);
    a_oPlain.swap(oPlain);
    return true;
}

// A Base64 block wrapped for the user, opened with the user's private key
// in either padding a recipient's record may ask for.
bool openWrapped(const CryptoPP::InvertibleRSAFunction& a_oUserKey, const QString& a_sWrapped, SecByteBlock& a_oPlain)
{
    const QByteArray oCipher = QByteArray::fromBase64(a_sWrapped.toLatin1());
    // OAEP with SHA-256 is tried first, and PKCS#1 v1.5 only when the same bytes fail to open that
    // way.
    return openBlock(CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Decryptor(a_oUserKey), oCipher, a_oPlain)
           || openBlock(CryptoPP::RSAES_PKCS1v15_Decryptor(a_oUserKey), oCipher, a_oPlain);
}

QString toHex(const SecByteBlock& a_oBytes, bool a_bUpper)
{
    const QByteArray oHex =
        QByteArray::fromRawData(reinterpret_cast<const char*>(a_oBytes.data()), int(a_oBytes.size())).toHex();
    // Lower case serves the login proof and upper case the content-password digest.
    return QString::fromLatin1(a_bUpper ? oHex.toUpper() : oHex);
}

} // namespace

VornKeyCrypto::VornKeyCrypto(const CryptoPP::InvertibleRSAFunction& a_oUserKey, const QString& a_sServerVersion,
                             SecByteBlock& a_oHmacKey, SecByteBlock& a_oAesKey, QString& a_sContentPassword,
                             SecByteBlock& a_oPasswordKey, SecByteBlock& a_oPasswordSalt, SecByteBlock& a_oPasswordIV,
                             SecByteBlock& a_oPasswordAAD, SecByteBlock& a_oWrappedAesKey,
                             SecByteBlock& a_oWrappedHmacKey, bool a_bContentPasswordOk,
                             SecByteBlock& a_oRsaWrappedAesKey, SecByteBlock& a_oRsaWrappedHmacKey)
    : m_oUserKey(a_oUserKey)
    , m_sServerVersion(a_sServerVersion)
    , m_oHmacKey(a_oHmacKey)
    , m_oAesKey(a_oAesKey)
    , m_sContentPassword(a_sContentPassword)
    , m_oPasswordKey(a_oPasswordKey)
    , m_oPasswordSalt(a_oPasswordSalt)
    , m_oPasswordIV(a_oPasswordIV)
    , m_oPasswordAAD(a_oPasswordAAD)
    , m_oWrappedAesKey(a_oWrappedAesKey)
    , m_oWrappedHmacKey(a_oWrappedHmacKey)
    , m_bContentPasswordOk(a_bContentPasswordOk)
    , m_oRsaWrappedAesKey(a_oRsaWrappedAesKey)
    , m_oRsaWrappedHmacKey(a_oRsaWrappedHmacKey)
{
}

QString VornKeyCrypto::generatePasswordScrypt(QByteArray a_sLogin, const char* a_sPassword)
{
    // A null or empty password yields an empty string without any hashing.
    if (a_sPassword == nullptr || a_sPassword[0] == '\0')
        return QString();
    const size_t nPasswordLength = std::strlen(a_sPassword);
    const byte* pPassword = reinterpret_cast<const byte*>(a_sPassword);

    // Only ASCII letters are lowered: the callers pass hexadecimal text, whose
    // digits A to F become a to f.
    for (char& c : a_sLogin) {
        // The login is taken by value, so only this copy is lowered.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }

    try {
        // The salt is SHA-256 of the lowered login followed directly by the password, with no
        // separator between them.
        SecByteBlock oSalt(CryptoPP::SHA256::DIGESTSIZE);
        CryptoPP::SHA256 oHash;
        oHash.Update(reinterpret_cast<const byte*>(a_sLogin.constData()), size_t(a_sLogin.size()));
        oHash.Update(pPassword, nPasswordLength);
        oHash.Final(oSalt);

        SecByteBlock oDigest;
        if (!VornCryptoUtil::scrypt(pPassword, nPasswordLength, oSalt, oSalt.size(), LOGIN_SCRYPT_COST,
                                    SCRYPT_DIGEST_LENGTH, oDigest))
            return QString();
        // The 32-byte digest becomes 64 lower-case hexadecimal digits.
        return toHex(oDigest, false);
    } catch (const std::exception&) {
        return QString();
    }
}

int VornKeyCrypto::compareVersion(const QString& a_sVersion, const QString& a_sReference)
{
    // Character by character, "2.10.0" against "2.2.1" first differs at '1' versus '2', so the
    // result is negative.
    return a_sVersion.compare(a_sReference, Qt::CaseSensitive);
}

int VornKeyCrypto::contentScryptCost(const QString& a_sServerVersion)
{
    // "2.1.9" and "2.10.0" both compare below "2.2.1" and get 1024, while "2.2.1" itself and "2.3"
    // get 16384.
    return compareVersion(a_sServerVersion, QLatin1String(SCRYPT_COST_VERSION)) < 0 ? int(CONTENT_SCRYPT_COST_OLD)
                                                                                     : int(CONTENT_SCRYPT_COST);
}

bool VornKeyCrypto::derivatePasswordKey()
{
    try {
        // The stored password salt is used, and m_oPasswordKey changes only when the derivation
        // succeeds.
        const SecByteBlock oPassword = utf8Block(m_sContentPassword);
        return derivePbkdf2(oPassword, m_oPasswordSalt, m_oPasswordKey);
    } catch (const std::exception&) {
        return false;
    }
}

bool VornKeyCrypto::protectContentByPassword(const SecByteBlock& a_oAesKey, const SecByteBlock& a_oHmacKey)
{
    try {
        CryptoPP::AutoSeededRandomPool oRng;
        SecByteBlock oSalt(SALT_LENGTH);
        // The new salt is used for this derivation and stored only once both keys are sealed.
        oRng.GenerateBlock(oSalt, oSalt.size());

        SecByteBlock oKey;
        const SecByteBlock oPassword = utf8Block(m_sContentPassword);
        if (!derivePbkdf2(oPassword, oSalt, oKey))
            return false;

        SecByteBlock oIV(IV_LENGTH);
        SecByteBlock oAAD(AAD_LENGTH);
        oRng.GenerateBlock(oAAD, oAAD.size());
        oRng.GenerateBlock(oIV, oIV.size());

        // The tag length is the AAD's size (16), which decryptGCMKeyWithPassword reads back from
        // m_oPasswordAAD to open these blocks.
        SecByteBlock oWrappedAes = gcmSeal(oKey, oIV, oAAD, oAAD.size(), a_oAesKey, a_oAesKey.size());
        SecByteBlock oWrappedHmac = gcmSeal(oKey, oIV, oAAD, oAAD.size(), a_oHmacKey, a_oHmacKey.size());

        // Nothing below can fail: the salt, key, IV, AAD and both wrapped keys
        // always belong together.
        m_oPasswordSalt.swap(oSalt);
        m_oPasswordKey.swap(oKey);
        m_oPasswordIV.swap(oIV);
        m_oPasswordAAD.swap(oAAD);
        m_oWrappedAesKey.swap(oWrappedAes);
        m_oWrappedHmacKey.swap(oWrappedHmac);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VornKeyCrypto::encryptContentKeys(const SecByteBlock& a_oAesKey, const SecByteBlock& a_oHmacKey)
{
    // The stored AAD's size serves as the tag length, so an empty AAD, or one outside 12 to 16
    // bytes, fails before any sealing.
    if (!usableTagLength(m_oPasswordAAD.size()))
        return false;
    try {
        SecByteBlock oWrappedAes =
            gcmSeal(m_oPasswordKey, m_oPasswordIV, m_oPasswordAAD, m_oPasswordAAD.size(), a_oAesKey, a_oAesKey.size());
        SecByteBlock oWrappedHmac = gcmSeal(m_oPasswordKey, m_oPasswordIV, m_oPasswordAAD, m_oPasswordAAD.size(),
                                            a_oHmacKey, a_oHmacKey.size());
        // Both blocks are swapped in only after both seals have succeeded.
        m_oWrappedAesKey.swap(oWrappedAes);
        m_oWrappedHmacKey.swap(oWrappedHmac);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VornKeyCrypto::cryptPassword(QStringList& a_lStrings)
{
    try {
        CryptoPP::AutoSeededRandomPool oRng;
        SecByteBlock oAAD(CONTENT_PASSWORD_TAG_LENGTH);
        SecByteBlock oIV(IV_LENGTH);
        oRng.GenerateBlock(oAAD, oAAD.size());
        oRng.GenerateBlock(oIV, oIV.size());

        const SecByteBlock oPassword = utf8Block(m_sContentPassword);
        // The password is sealed under the content AES key, so reading it back requires the
        // content keys first, as uncryptPassword does.
        const SecByteBlock oSealed =
            gcmSeal(m_oAesKey, oIV, oAAD, CONTENT_PASSWORD_TAG_LENGTH, oPassword, oPassword.size());

        // The scrypt cost follows the bound service version and is written as the eighth string,
        // so the digest can be checked with the same cost.
        const int nCost = contentScryptCost(m_sServerVersion);
        SecByteBlock oHashSalt(CONTENT_HASH_SALT_LENGTH);
        oRng.GenerateBlock(oHashSalt, oHashSalt.size());
        SecByteBlock oDigest;
        if (!VornCryptoUtil::scrypt(oPassword, oPassword.size(), oHashSalt, oHashSalt.size(), quint64(nCost),
                                    SCRYPT_DIGEST_LENGTH, oDigest))
            return false;

        QStringList lStrings;
        // Order of the record: sealed password, its IV, its AAD, password salt, password IV,
        // password AAD, then 32 hex digits of hash salt and 64 of digest, then the cost.
        lStrings << toBase64(oSealed) << toBase64(oIV) << toBase64(oAAD) << toBase64(m_oPasswordSalt)
                 << toBase64(m_oPasswordIV) << toBase64(m_oPasswordAAD)
                 << toHex(oHashSalt, true) + toHex(oDigest, true) << QString::number(nCost);
        // Appending happens only after every string has been built, so a throw earlier leaves the
        // caller's list unchanged.
        a_lStrings.append(lStrings);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VornKeyCrypto::uncryptPassword(const QStringList& a_lStrings)
{
    // Fewer than six strings fail with nothing changed; the digest and cost strings are not read
    // here.
    if (a_lStrings.size() < 6)
        return false;
    try {
        SecByteBlock oAesKey;
        SecByteBlock oHmacKey;
        // With the content-password flag set, this uses the password key, IV and AAD already
        // bound, not the ones decoded from the list below.
        if (!unwrapContentKeys(oAesKey, oHmacKey))
            return false;

        SecByteBlock oSealed;
        SecByteBlock oIV;
        SecByteBlock oAAD;
        if (!VornCryptoUtil::decodeBase64(a_lStrings.at(0), oSealed) || !VornCryptoUtil::decodeBase64(a_lStrings.at(1), oIV)
            || !VornCryptoUtil::decodeBase64(a_lStrings.at(2), oAAD))
            return false;
        SecByteBlock oPlain;
        if (!VornCryptoUtil::gcmDecrypt(oAesKey, oIV, oAAD, oSealed, CONTENT_PASSWORD_TAG_LENGTH, oPlain))
            return false;
        // The password ends at its first NUL byte, if it has one.
        const size_t nLength = size_t(std::find(oPlain.begin(), oPlain.end(), byte(0)) - oPlain.begin());
        // For example, decrypted bytes "abc" followed by two NUL bytes give the password "abc".
        QString sPassword = QString::fromUtf8(reinterpret_cast<const char*>(oPlain.data()), int(nLength));

        SecByteBlock oSalt;
        SecByteBlock oPasswordKey;
        SecByteBlock oPasswordIV;
        SecByteBlock oPasswordAAD;
        // The password key is derived from the decoded salt between the decoding steps; any
        // failure here leaves the bound fields unchanged.
        if (!VornCryptoUtil::decodeBase64(a_lStrings.at(3), oSalt) || !derivePbkdf2(utf8Block(sPassword), oSalt, oPasswordKey)
            || !VornCryptoUtil::decodeBase64(a_lStrings.at(4), oPasswordIV) || !VornCryptoUtil::decodeBase64(a_lStrings.at(5), oPasswordAAD))
            return false;

        // The swaps run only after every decode, decryption and derivation above has succeeded.
        m_oAesKey.swap(oAesKey);
        m_oHmacKey.swap(oHmacKey);
        m_sContentPassword.swap(sPassword);
        m_oPasswordSalt.swap(oSalt);
        m_oPasswordKey.swap(oPasswordKey);
        m_oPasswordIV.swap(oPasswordIV);
        m_oPasswordAAD.swap(oPasswordAAD);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void VornKeyCrypto::setAESKeyAndHMAC(const SecByteBlock& a_oRsaWrappedAesKey, const SecByteBlock& a_oRsaWrappedHmacKey)
{
    // The blocks are copied without any check; they are opened only later, by uncryptContentKey.
    m_oRsaWrappedAesKey = a_oRsaWrappedAesKey;
    m_oRsaWrappedHmacKey = a_oRsaWrappedHmacKey;
}

bool VornKeyCrypto::uncryptContentKey()
{
    try {
        SecByteBlock oAesKey;
        SecByteBlock oHmacKey;
        if (!unwrapContentKeys(oAesKey, oHmacKey))
            return false;
        m_oAesKey.swap(oAesKey);
        m_oHmacKey.swap(oHmacKey);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VornKeyCrypto::unwrapContentKeys(SecByteBlock& a_oAesKey, SecByteBlock& a_oHmacKey) const
{
    CryptoPP::AutoSeededRandomPool oRng;
    CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Decryptor oDecryptor(m_oUserKey);
    SecByteBlock oKeys[2];
    const SecByteBlock* aWrapped[2] = {&m_oRsaWrappedAesKey, &m_oRsaWrappedHmacKey};
    // Index 0 holds the AES key and index 1 the HMAC key.
    for (int i = 0; i < 2; ++i) {
        const SecByteBlock& oWrapped = *aWrapped[i];
        const size_t nMax = oDecryptor.MaxPlaintextLength(oWrapped.size());
        // The decryptor reports 0 when the wrapped block's length is not the key's ciphertext
        // length.
        if (nMax == 0)
            return false;
        SecByteBlock oPlain(nMax);
        const CryptoPP::DecodingResult oResult = oDecryptor.Decrypt(oRng, oWrapped, oWrapped.size(), oPlain);
        if (!oResult.isValidCoding)
            return false;
        oPlain.resize(oResult.messageLength);
        oKeys[i].swap(oPlain);
    }
    // The flag was copied at construction, so changes to the caller's flag after that are not seen
    // here.
    if (m_bContentPasswordOk) {
        // These are the password-wrapped keys that a recipient protected by the
        // content password receives.
        if (!decryptGCMKeyWithPassword(oKeys[0]) || !decryptGCMKeyWithPassword(oKeys[1]))
            return false;
    }
    // The outputs receive keys only after both blocks have opened.
    a_oAesKey.swap(oKeys[0]);
    a_oHmacKey.swap(oKeys[1]);
    return true;
}

bool VornKeyCrypto::decryptGCMKeyWithPassword(SecByteBlock& a_oKey) const
{
    // The tag length is the AAD's size, which matches how protectContentByPassword seals with
    // oAAD.size().
    const size_t nTagLength = m_oPasswordAAD.size();
    if (!usableTagLength(nTagLength))
        return false;
    try {
        SecByteBlock oPlain;
        if (!VornCryptoUtil::gcmDecrypt(m_oPasswordKey, m_oPasswordIV, m_oPasswordAAD, a_oKey, nTagLength, oPlain))
            return false;
        a_oKey.swap(oPlain);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VornKeyCrypto::sameWrappedKey(const CryptoPP::InvertibleRSAFunction& a_oUserKey, const QString& a_sWrapped,
                                   const QString& a_sOther)
{
    try {
        SecByteBlock oKey;
        SecByteBlock oOther;
        // Both blocks must open and the key must be non-empty and of equal length before
        // VerifyBufsEqual compares every byte.
        return openWrapped(a_oUserKey, a_sWrapped, oKey) && openWrapped(a_oUserKey, a_sOther, oOther)
               && !oKey.empty() && oKey.size() == oOther.size() && CryptoPP::VerifyBufsEqual(oKey, oOther, oKey.size());
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kestrane
