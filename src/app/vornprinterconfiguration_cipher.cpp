/*
 * Seals configuration strings with AES-GCM under one key held in the system key store, and opens
 * them again. Both cipher methods first call obtainKey, which loads the key once under a mutex, or
 * creates and stores a new 32-byte key when the store has no item, and gives each caller its own
 * copy. A sealed value is Base64 text holding, in this order, a 12-byte IV, 16 random bytes used
 * as associated data, the ciphertext and a 16-byte tag. uncryptFromRegistry splits the decoded
 * bytes at those same offsets.
 */
#include "vornprinterconfiguration.h"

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
// These are byte sizes. The IV, AAD and tag sizes fix the stored layout, so changing any of them
// makes values already stored unreadable.
constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 12;
constexpr size_t kAadSize = 16;
constexpr size_t kTagSize = 16;

QMutex g_oKeyMutex;
CryptoPP::SecByteBlock g_oKeyChainKey; // guarded by g_oKeyMutex until filled

bool validAesKeyLength(size_t a_nLength)
{
    // These are the three AES key lengths. A stored key of any other length is refused rather than
    // used.
    return a_nLength == 16 || a_nLength == 24 || a_nLength == 32;
}

// Fills the settings key from the Secret Service on first need, creating the
// item when there is none. Returns a copy so that callers never race on it.
bool obtainKey(CryptoPP::SecByteBlock& a_oKey)
{
    QMutexLocker oLock(&g_oKeyMutex);
    // An empty cached key means the key is not loaded yet. Every failing path returns before
    // filling it, so the next call asks the store again.
    if (g_oKeyChainKey.empty()) {
        CryptoPP::SecByteBlock oStored;
        switch (VornKeyStore::find(kKeyService, kKeyAccount, oStored)) {
        case VornKeyStore::Lookup::Found: {
            CryptoPP::SecByteBlock oDecoded;
            try {
                CryptoPP::Base64Decoder oDecoder;
                oDecoder.Put(oStored.BytePtr(), oStored.size());
                oDecoder.MessageEnd();
                // The buffer is sized from what the decoder holds after MessageEnd, since the
                // decoded length is known only then.
                oDecoded.CleanNew(static_cast<size_t>(oDecoder.MaxRetrievable()));
                oDecoder.Get(oDecoded.BytePtr(), oDecoded.size());
            } catch (const CryptoPP::Exception&) {
                return false;
            }
            // An item that holds no usable key is left alone: replacing it would
            // make every stored value unreadable for good.
            if (!validAesKeyLength(oDecoded.size()))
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
                // Line breaks every 72 characters. The store keeps this text, while the cache
                // keeps the raw bytes.
                CryptoPP::Base64Encoder oEncoder(nullptr, true, 72);
                oEncoder.Put(oKey.BytePtr(), oKey.size());
                oEncoder.MessageEnd();
                oText.CleanNew(static_cast<size_t>(oEncoder.MaxRetrievable()));
                oEncoder.Get(oText.BytePtr(), oText.size());
            } catch (const CryptoPP::Exception&) {
                return false;
            }
            // The key is cached only after the store accepted it, so no value is ever sealed with
            // a key that was not saved.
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
    // On a null input or a key failure the call fails with a_oOut left unchanged.
    if (!a_sPlain || !obtainKey(oKey))
        return false;
    try {
        CryptoPP::AutoSeededRandomPool oRandom;
        CryptoPP::SecByteBlock oAad(kAadSize);
        CryptoPP::SecByteBlock oIv(kIvSize);
        // A new IV and AAD on each call make two seals of the same text differ. Both are stored in
        // clear in front of the ciphertext.
        oRandom.GenerateBlock(oAad.BytePtr(), oAad.size());
        oRandom.GenerateBlock(oIv.BytePtr(), oIv.size());

        const size_t nPlain = std::strlen(a_sPlain);
        CryptoPP::GCM<CryptoPP::AES>::Encryption oCipher;
        oCipher.SetKeyWithIV(oKey.BytePtr(), oKey.size(), oIv.BytePtr(), oIv.size());
        // Ciphertext and tag share one buffer. For a 5-character text, bytes 0 to 4 hold the
        // ciphertext and bytes 5 to 20 hold the tag.
        CryptoPP::SecByteBlock oSealed(nPlain + kTagSize);
        oCipher.EncryptAndAuthenticate(oSealed.BytePtr(), oSealed.BytePtr() + nPlain, kTagSize, oIv.BytePtr(),
                                       static_cast<int>(oIv.size()), oAad.BytePtr(), oAad.size(),
                                       reinterpret_cast<const CryptoPP::byte*>(a_sPlain), nPlain);

        std::string sStored;
        CryptoPP::Base64Encoder oEncoder(new CryptoPP::StringSink(sStored), true, 72);
        // The order written here is the order in which uncryptFromRegistry reads the bytes back.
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

bool VornPrinterConfiguration::uncryptFromRegistry(const char* a_sStored, char** a_ppOut)
{
    CryptoPP::SecByteBlock oKey;
    if (!a_sStored || !a_ppOut || !obtainKey(oKey))
        return false;
    try {
        CryptoPP::Base64Decoder oDecoder;
        oDecoder.Put(reinterpret_cast<const CryptoPP::byte*>(a_sStored), std::strlen(a_sStored));
        oDecoder.MessageEnd();
        CryptoPP::SecByteBlock oBytes(static_cast<size_t>(oDecoder.MaxRetrievable()));
        oDecoder.Get(oBytes.BytePtr(), oBytes.size());
        // Fewer than 44 bytes cannot hold IV, AAD and tag. Exactly 44 bytes decode to an empty
        // text.
        if (oBytes.size() < kIvSize + kAadSize + kTagSize)
            return false;

        const CryptoPP::byte* pIv = oBytes.BytePtr();
        const CryptoPP::byte* pAad = pIv + kIvSize;
        const CryptoPP::byte* pCipher = pAad + kAadSize;
        // For example, 49 decoded bytes give nCipher = 49 − 12 − 16 − 16 = 5, and the tag starts
        // at offset 33.
        const size_t nCipher = oBytes.size() - kIvSize - kAadSize - kTagSize;
        const CryptoPP::byte* pTag = pCipher + nCipher;

        CryptoPP::GCM<CryptoPP::AES>::Decryption oCipher;
        oCipher.SetKeyWithIV(oKey.BytePtr(), oKey.size(), pIv, kIvSize);
        CryptoPP::SecByteBlock oPlain(nCipher + 1);
        // A tag mismatch, from a wrong key or altered bytes, returns false before anything is
        // allocated, leaving *a_ppOut untouched.
        if (!oCipher.DecryptAndVerify(oPlain.BytePtr(), pTag, kTagSize, pIv, static_cast<int>(kIvSize), pAad,
                                      kAadSize, pCipher, nCipher))
            return false;
        // The extra byte turns the nCipher plaintext bytes into a terminated C string.
        oPlain[nCipher] = 0;
        // The caller owns this buffer and releases it with delete[].
        char* pOut = new char[nCipher + 1];
        std::memcpy(pOut, oPlain.BytePtr(), nCipher + 1);
        *a_ppOut = pOut;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
    return true;
}

} // namespace kestrane
