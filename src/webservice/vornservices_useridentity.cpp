#include "vornservices_useridentity.h"

#include <QByteArray>

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/queue.h>
#include <cryptopp/sha.h>

#include <cstring>

namespace kestrane {

namespace {

constexpr unsigned int kKeyIterations = 10000;
constexpr size_t kGcmTagLength = 16;

// Base64 text into a self-wiping block.
CryptoPP::SecByteBlock decodeBase64(const QString& a_sText)
{
    QByteArray oBytes = QByteArray::fromBase64(a_sText.toLatin1());
    CryptoPP::SecByteBlock oBlock(reinterpret_cast<const CryptoPP::byte*>(oBytes.constData()),
                                  static_cast<size_t>(oBytes.size()));
    oBytes.fill('\0');
    return oBlock;
}

} // namespace

int VornServices_UserIdentity::validationResult(int a_nStatus)
{
    switch (a_nStatus) {
    case 1004: return DeviceMailValidation;
    case 1002:
    case 1003: return IdentityNotValidated;
    case 2002: return AccountNotFinalised;
    case 1010: return DeviceTotp;
    case 1012: return SecondFactorTotp;
    default: return Failed;
    }
}

bool VornServices_UserIdentity::decipherPrivateKey(const char* a_sPassword, const QString& a_sSalt,
                                                   const QString& a_sIv, const QString& a_sAad,
                                                   const QString& a_sPrivateKey,
                                                   CryptoPP::InvertibleRSAFunction& a_oKey)
{
    const CryptoPP::SecByteBlock oSalt = decodeBase64(a_sSalt);
    const CryptoPP::SecByteBlock oIv = decodeBase64(a_sIv);
    const CryptoPP::SecByteBlock oAad = decodeBase64(a_sAad);
    const CryptoPP::SecByteBlock oSealed = decodeBase64(a_sPrivateKey);
    if (oAad.size() != kGcmTagLength || oSealed.size() <= kGcmTagLength || oIv.empty() || !a_sPassword)
        return false;

    try {
        CryptoPP::SecByteBlock oKey(32);
        CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> oDerivation;
        oDerivation.DeriveKey(oKey, oKey.size(), 0, reinterpret_cast<const CryptoPP::byte*>(a_sPassword),
                              std::strlen(a_sPassword), oSalt, oSalt.size(), kKeyIterations);

        const size_t nCipherLength = oSealed.size() - kGcmTagLength;
        CryptoPP::SecByteBlock oPlain(nCipherLength);
        CryptoPP::GCM<CryptoPP::AES>::Decryption oCipher;
        oCipher.SetKeyWithIV(oKey, oKey.size(), oIv, oIv.size());
        const bool bAuthentic = oCipher.DecryptAndVerify(
            oPlain, oSealed.data() + nCipherLength, kGcmTagLength, oIv, static_cast<int>(oIv.size()), oAad,
            oAad.size(), oSealed, nCipherLength);
        if (!bAuthentic || oPlain.empty())
            return false;

        CryptoPP::ByteQueue oQueue;
        oQueue.Put(oPlain, oPlain.size());
        CryptoPP::InvertibleRSAFunction oLoaded;
        oLoaded.BERDecode(oQueue);
        a_oKey = oLoaded;
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

} // namespace kestrane
