#pragma once

#include <QByteArray>
#include <QString>

#include <cryptopp/secblock.h>

#include <string>

namespace kestrane {

// The program's one place for each small cryptographic step: strict Base64
// reading, AES-GCM opening, scrypt and wiping. Nothing here throws: a failure
// of the library is a false answer.
class VornCryptoUtil
{
public:
    VornCryptoUtil() = delete;

    // Strict Base64 (standard alphabet, "=" padding to a whole group): a text
    // holding any other character, a missing or misplaced pad, or a cut group
    // is refused rather than read as whatever its valid characters give. With
    // a_bLineBreaks, "\n" between characters (as the settings' own encoder
    // writes every 72 characters) is allowed and skipped. The decoded bytes go
    // to a self-wiping block; an empty text decodes to an empty block.
    static bool decodeBase64(const QByteArray& a_oText, CryptoPP::SecByteBlock& a_oOut, bool a_bLineBreaks = false);
    static bool decodeBase64(const QString& a_sText, CryptoPP::SecByteBlock& a_oOut, bool a_bLineBreaks = false);

    // AES-GCM opening of a block laid out as ciphertext then tag. False when the
    // key or tag length is unusable, the block is shorter than the tag or the
    // tag does not verify; a_oPlain is only written on success.
    static bool gcmDecrypt(const CryptoPP::byte* a_pKey, size_t a_nKeyLength, const CryptoPP::byte* a_pIv,
                           size_t a_nIvLength, const CryptoPP::byte* a_pAad, size_t a_nAadLength,
                           const CryptoPP::byte* a_pSealed, size_t a_nSealedLength, size_t a_nTagLength,
                           CryptoPP::SecByteBlock& a_oPlain);
    static bool gcmDecrypt(const CryptoPP::SecByteBlock& a_oKey, const CryptoPP::SecByteBlock& a_oIv,
                           const CryptoPP::SecByteBlock& a_oAad, const CryptoPP::SecByteBlock& a_oSealed,
                           size_t a_nTagLength, CryptoPP::SecByteBlock& a_oPlain);

    // scrypt with block size 8 and parallelism 1 into a_nLength bytes; false
    // when the cost is not a power of two of at least 2, or the memory it needs
    // cannot be had.
    static bool scrypt(const CryptoPP::byte* a_pPassword, size_t a_nPasswordLength, const CryptoPP::byte* a_pSalt,
                       size_t a_nSaltLength, quint64 a_nCost, size_t a_nLength, CryptoPP::SecByteBlock& a_oOut);

    // Overwrites the buffer where it lies (the compiler may not drop the
    // writes), then empties it.
    static void wipe(QByteArray& a_oBytes);
    static void wipe(QString& a_sText);
    static void wipe(std::string& a_sText);
    static void wipe(char* a_pText, size_t a_nLength);
};

} // namespace kestrane
