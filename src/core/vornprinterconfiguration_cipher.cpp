#include "vornprinterconfiguration.h"

#include "vorncryptoutil.h"
#include "vornkeystore.h"

#include <QMutex>
#include <QMutexLocker>

#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/osrng.h>

#include <cstring>

// The settings key in the Secret Service and the cipher of the stored values.

namespace kestrane {

// --- The settings key -----------------------------------------------------

namespace {

constexpr const char* kKeyService = "VornFilesPrinter";
constexpr const char* kKeyAccount = "VornFiles";
constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 12;
constexpr size_t kAadSize = 16;
constexpr size_t kTagSize = 16;

QMutex g_oKeyMutex;
CryptoPP::SecByteBlock g_oKeyChainKey; // guarded by g_oKeyMutex until filled

bool validAesKeyLength(size_t a_nLength)
{
    return a_nLength == 16 || a_nLength == 24 || a_nLength == 32;
}

// Fills the settings key from the Secret Service on first need, creating the
// item when there is none. Returns a copy so that callers never race on it.
bool obtainKey(CryptoPP::SecByteBlock& a_oKey)
{
    QMutexLocker oLock(&g_oKeyMutex);
    if (g_oKeyChainKey.empty()) {
        CryptoPP::SecByteBlock oStored;
        switch (VornKeyStore::find(kKeyService, kKeyAccount, oStored)) {
        case VornKeyStore::Lookup::Found: {
            CryptoPP::SecByteBlock oDecoded;
            QByteArray oText(reinterpret_cast<const char*>(oStored.BytePtr()), static_cast<int>(oStored.size()));
            const bool bDecoded = VornCryptoUtil::decodeBase64(oText, oDecoded, true);
            VornCryptoUtil::wipe(oText);
            // An item that holds no usable key is left alone: replacing it would
            // make every stored value unreadable for good.
            if (!bDecoded || !validAesKeyLength(oDecoded.size()))
                return false;
            g_oKeyChainKey = oDecoded;
            break;
        }
        case VornKeyStore::Lookup::NotFound: {
            CryptoPP::SecByteBlock oKey(kKeySize);
            CryptoPP::SecByteBlock oText;
            try {
                CryptoPP::AutoSeededRandomPool oRandom;
                oRandom.GenerateBlock(oKey.BytePtr(), oKey.size());
                CryptoPP::Base64Encoder oEncoder(nullptr, true, 72);
                oEncoder.Put(oKey.BytePtr(), oKey.size());
                oEncoder.MessageEnd();
                oText.CleanNew(static_cast<size_t>(oEncoder.MaxRetrievable()));
                oEncoder.Get(oText.BytePtr(), oText.size());
            } catch (const CryptoPP::Exception&) {
                return false;
            }
            if (!VornKeyStore::add(kKeyService, kKeyAccount, oText))
                return false;
            g_oKeyChainKey = oKey;
            break;
        }
        case VornKeyStore::Lookup::Unavailable:
            // No Secret Service, or it refused us: never overwrite an item we
            // could not read; the settings simply cannot be used this time.
            return false;
        }
    }
    a_oKey = g_oKeyChainKey;
    return true;
}

} // namespace

// --- Ciphering ------------------------------------------------------------

bool VornPrinterConfiguration::cryptForRegistry(const char* a_sPlain, QByteArray& a_oOut)
{
    CryptoPP::SecByteBlock oKey;
    if (!a_sPlain || !obtainKey(oKey))
        return false;
    try {
        CryptoPP::AutoSeededRandomPool oRandom;
        CryptoPP::SecByteBlock oAad(kAadSize);
        CryptoPP::SecByteBlock oIv(kIvSize);
        oRandom.GenerateBlock(oAad.BytePtr(), oAad.size());
        oRandom.GenerateBlock(oIv.BytePtr(), oIv.size());

        const size_t nPlain = std::strlen(a_sPlain);
        CryptoPP::GCM<CryptoPP::AES>::Encryption oCipher;
        oCipher.SetKeyWithIV(oKey.BytePtr(), oKey.size(), oIv.BytePtr(), oIv.size());
        CryptoPP::SecByteBlock oSealed(nPlain + kTagSize);
        oCipher.EncryptAndAuthenticate(oSealed.BytePtr(), oSealed.BytePtr() + nPlain, kTagSize, oIv.BytePtr(),
                                       static_cast<int>(oIv.size()), oAad.BytePtr(), oAad.size(),
                                       reinterpret_cast<const CryptoPP::byte*>(a_sPlain), nPlain);

        std::string sStored;
        CryptoPP::Base64Encoder oEncoder(new CryptoPP::StringSink(sStored), true, 72);
        oEncoder.Put(oIv.BytePtr(), oIv.size());
        oEncoder.Put(oAad.BytePtr(), oAad.size());
        oEncoder.Put(oSealed.BytePtr(), oSealed.size());
        oEncoder.MessageEnd();
        a_oOut = QByteArray::fromStdString(sStored);
    } catch (const CryptoPP::Exception&) {
        return false;
    }
    return true;
}

bool VornPrinterConfiguration::canKeepSettings()
{
    CryptoPP::SecByteBlock oKey;
    return obtainKey(oKey);
}

bool VornPrinterConfiguration::uncryptFromRegistry(const char* a_sStored, char** a_ppOut)
{
    CryptoPP::SecByteBlock oKey;
    if (!a_sStored || !a_ppOut || !obtainKey(oKey))
        return false;
    // The stored form is exactly what cryptForRegistry writes: Base64 in lines
    // of 72 characters of the IV, the AAD, the ciphertext and the tag.
    CryptoPP::SecByteBlock oBytes;
    if (!VornCryptoUtil::decodeBase64(QByteArray(a_sStored), oBytes, true) ||
        oBytes.size() < kIvSize + kAadSize + kTagSize)
        return false;
    const CryptoPP::byte* pIv = oBytes.BytePtr();
    const CryptoPP::byte* pAad = pIv + kIvSize;
    const CryptoPP::byte* pSealed = pAad + kAadSize;
    CryptoPP::SecByteBlock oPlain;
    if (!VornCryptoUtil::gcmDecrypt(oKey.BytePtr(), oKey.size(), pIv, kIvSize, pAad, kAadSize, pSealed,
                                    oBytes.size() - kIvSize - kAadSize, kTagSize, oPlain))
        return false;
    char* pOut = new char[oPlain.size() + 1];
    if (!oPlain.empty())
        std::memcpy(pOut, oPlain.BytePtr(), oPlain.size());
    pOut[oPlain.size()] = 0;
    *a_ppOut = pOut;
    return true;
}

} // namespace kestrane
