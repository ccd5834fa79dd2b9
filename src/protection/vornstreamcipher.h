#pragma once

#include <QIODevice>

#include <cryptopp/hmac.h>
#include <cryptopp/secblock.h>
#include <cryptopp/sha.h>

#include <atomic>

namespace kestrane {

// Encrypts a stream into one encrypted part of a container: the 16 bytes of
// additional data in clear, the AES-256-GCM ciphertext, the 16-byte tag.
//
// Reading, encrypting and writing on this thread, and feeding the written
// bytes to an HMAC on a second one, run side by side over a small ring of
// buffers, so the whole runs at the speed of the slower of the two and memory
// stays the same whatever the size:
//
//   this thread: read block -> encrypt in place -> write -> hand over
//   hasher:      HMAC block -> give back (the slot is free again)
//
// Two threads rather than three: with a third one for the writes, a busy
// machine shares its cores among more threads of ours for the same work, and
// the whole gets less done (a tenth less with three busy threads on two cores).
class VornStreamCipher
{
public:
    static constexpr size_t BLOCK = 1 << 20;
    static constexpr size_t SLOTS = 8;
    static constexpr size_t AAD_LENGTH = 16;
    static constexpr size_t TAG_LENGTH = 16;

    // Reads a_oSource to its end and writes the part to a_oDestination; every
    // byte written also goes to a_pHmac when it is not null. False when a read,
    // a write or the cipher failed, or when a_rbCancel was set meanwhile; what
    // was written then is incomplete.
    static bool encrypt(QIODevice& a_oSource, QIODevice& a_oDestination, const CryptoPP::SecByteBlock& a_oKey,
                        const CryptoPP::SecByteBlock& a_oIV, const CryptoPP::SecByteBlock& a_oAad,
                        CryptoPP::HMAC<CryptoPP::SHA256>* a_pHmac, const std::atomic<bool>& a_rbCancel);

    // Writes the whole block or says it could not.
    static bool writeAll(QIODevice& a_oDevice, const unsigned char* a_pData, size_t a_nLength);
};

} // namespace kestrane
