/*
 * Wraps the Crypto++ steps the program needs behind calls that answer true or false, catching the
 * library's exceptions, and in scrypt a failed allocation too. Each result is built in a local
 * SecByteBlock and swapped into the caller's block only on success, so a failure leaves the
 * caller's block as it was. Base64 decoding checks the text's shape before Qt's decoder runs, and
 * wipes its temporary copies.
 */
#include "vorncryptoutil.h"

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/misc.h>
#include <cryptopp/scrypt.h>

#include <exception>
#include <new>

namespace kestrane {

namespace {

constexpr unsigned int SCRYPT_BLOCK_SIZE = 8;
constexpr unsigned int SCRYPT_PARALLELISM = 1;

bool isBase64Character(char a_c)
{
    return (a_c >= 'A' && a_c <= 'Z') || (a_c >= 'a' && a_c <= 'z') || (a_c >= '0' && a_c <= '9') || a_c == '+' ||
           a_c == '/';
}

} // namespace

bool VornCryptoUtil::decodeBase64(const QByteArray& a_oText, CryptoPP::SecByteBlock& a_oOut, bool a_bLineBreaks)
{
    // A local copy, so that removing line breaks leaves the caller's text alone; it is wiped below
    // whatever the outcome.
    QByteArray oText = a_oText;
    if (a_bLineBreaks)
        oText.replace('\n', QByteArray());
    // Whole groups of four; the pads only at the very end, at most two.
    bool bValid = oText.size() % 4 == 0;
    int nPads = 0;
    for (int i = 0; bValid && i < oText.size(); ++i) {
        const char c = oText.at(i);
        // For example, "QQ==" passes with two pads, "Q=Q=" is refused at its third character, a
        // letter after a pad, and "Q===" is refused after the loop for its three pads.
        if (c == '=') {
            ++nPads;
        } else if (nPads > 0 || !isBase64Character(c)) {
            bValid = false;
        }
    }
    bValid = bValid && nPads <= 2;
    QByteArray::FromBase64Result oResult;
    if (bValid) {
        oResult = QByteArray::fromBase64Encoding(oText, QByteArray::AbortOnBase64DecodingErrors);
        bValid = oResult.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
    }
    wipe(oText);
    if (bValid) {
        // The bytes are copied into a self-wiping block and swapped into a_oOut, so the caller's
        // block changes only for a valid text.
        CryptoPP::SecByteBlock oBytes(reinterpret_cast<const CryptoPP::byte*>(oResult.decoded.constData()),
                                      size_t(oResult.decoded.size()));
        a_oOut.swap(oBytes);
    }
    wipe(oResult.decoded);
    return bValid;
}

bool VornCryptoUtil::decodeBase64(const QString& a_sText, CryptoPP::SecByteBlock& a_oOut, bool a_bLineBreaks)
{
    // Characters outside Latin-1 become "?", which is refused.
    return decodeBase64(a_sText.toLatin1(), a_oOut, a_bLineBreaks);
}

bool VornCryptoUtil::gcmDecrypt(const CryptoPP::byte* a_pKey, size_t a_nKeyLength, const CryptoPP::byte* a_pIv,
                                size_t a_nIvLength, const CryptoPP::byte* a_pAad, size_t a_nAadLength,
                                const CryptoPP::byte* a_pSealed, size_t a_nSealedLength, size_t a_nTagLength,
                                CryptoPP::SecByteBlock& a_oPlain)
{
    // A 48-byte block with a 16-byte tag gives 32 bytes of plaintext, the tag being its last 16
    // bytes, at offset 32.
    if (a_nTagLength < 4 || a_nTagLength > 16 || a_nSealedLength < a_nTagLength || a_nIvLength == 0)
        return false;
    const size_t nPlainLength = a_nSealedLength - a_nTagLength;
    try {
        CryptoPP::GCM<CryptoPP::AES>::Decryption oCipher;
        oCipher.SetKeyWithIV(a_pKey, a_nKeyLength, a_pIv, a_nIvLength);
        CryptoPP::SecByteBlock oPlain(nPlainLength);
        // On a tag mismatch, the local block is dropped and a_oPlain stays as it was.
        if (!oCipher.DecryptAndVerify(oPlain, a_pSealed + nPlainLength, int(a_nTagLength), a_pIv, int(a_nIvLength),
                                      a_pAad, a_nAadLength, a_pSealed, nPlainLength))
            return false;
        a_oPlain.swap(oPlain);
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

bool VornCryptoUtil::gcmDecrypt(const CryptoPP::SecByteBlock& a_oKey, const CryptoPP::SecByteBlock& a_oIv,
                                const CryptoPP::SecByteBlock& a_oAad, const CryptoPP::SecByteBlock& a_oSealed,
                                size_t a_nTagLength, CryptoPP::SecByteBlock& a_oPlain)
{
    return gcmDecrypt(a_oKey, a_oKey.size(), a_oIv, a_oIv.size(), a_oAad, a_oAad.size(), a_oSealed, a_oSealed.size(),
                      a_nTagLength, a_oPlain);
}

bool VornCryptoUtil::scrypt(const CryptoPP::byte* a_pPassword, size_t a_nPasswordLength, const CryptoPP::byte* a_pSalt,
                            size_t a_nSaltLength, quint64 a_nCost, size_t a_nLength, CryptoPP::SecByteBlock& a_oOut)
{
    // A power of two has one bit set, so n & (n - 1) is zero only for it: 1024 & 1023 is 0, while
    // 1000 & 999 is 992 and is refused.
    if (a_nCost < 2 || (a_nCost & (a_nCost - 1)) != 0 || a_nLength == 0)
        return false;
    try {
        CryptoPP::SecByteBlock oDigest(a_nLength);
        CryptoPP::Scrypt oScrypt;
        oScrypt.DeriveKey(oDigest, oDigest.size(), a_pPassword, a_nPasswordLength, a_pSalt, a_nSaltLength,
                          CryptoPP::word64(a_nCost), SCRYPT_BLOCK_SIZE, SCRYPT_PARALLELISM);
        a_oOut.swap(oDigest);
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void VornCryptoUtil::wipe(QByteArray& a_oBytes)
{
    // data() detaches: a buffer shared with another copy is not touched.
    if (!a_oBytes.isEmpty())
        CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(a_oBytes.data()), size_t(a_oBytes.size()));
    a_oBytes.clear();
}

void VornCryptoUtil::wipe(QString& a_sText)
{
    if (!a_sText.isEmpty())
        CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::word16*>(a_sText.data()), size_t(a_sText.size()));
    a_sText.clear();
}

void VornCryptoUtil::wipe(std::string& a_sText)
{
    if (!a_sText.empty())
        CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(&a_sText[0]), a_sText.size());
    a_sText.clear();
}

void VornCryptoUtil::wipe(char* a_pText, size_t a_nLength)
{
    // A null pointer or a zero length does nothing; the buffer is not emptied, as its owner holds
    // the length.
    if (a_pText && a_nLength)
        CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(a_pText), a_nLength);
}

} // namespace kestrane
