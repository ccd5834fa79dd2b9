#include "vornstreamcipher.h"

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace kestrane {

namespace {

// The ring between the two threads. Block n lives in slot n % SLOTS; the
// counters say how many blocks were written and how many the hasher has
// finished. Without a hasher a slot is free again as soon as it is written.
class Ring
{
public:
    explicit Ring(bool a_bHashed) : m_bHashed(a_bHashed)
    {
        for (CryptoPP::SecByteBlock& rSlot : m_aSlots)
            rSlot.New(VornStreamCipher::BLOCK);
    }

    unsigned char* slot(size_t a_nBlock) { return m_aSlots[a_nBlock % VornStreamCipher::SLOTS].data(); }

    // Producer: waits until block n may be filled; false once the run stops.
    bool waitFree(size_t a_nBlock)
    {
        std::unique_lock<std::mutex> oLock(m_oMutex);
        m_oChanged.wait(oLock, [&] { return m_bStop || a_nBlock < done() + VornStreamCipher::SLOTS; });
        return !m_bStop;
    }
    void publish(size_t a_nLength)
    {
        {
            std::lock_guard<std::mutex> oLock(m_oMutex);
            m_aLengths[m_nProduced % VornStreamCipher::SLOTS] = a_nLength;
            ++m_nProduced;
        }
        m_oChanged.notify_all();
    }
    void finish()
    {
        {
            std::lock_guard<std::mutex> oLock(m_oMutex);
            m_bFinished = true;
        }
        m_oChanged.notify_all();
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> oLock(m_oMutex);
            m_bStop = true;
        }
        m_oChanged.notify_all();
    }
    bool stopped()
    {
        std::lock_guard<std::mutex> oLock(m_oMutex);
        return m_bStop;
    }

    // Hasher: waits for the next block; false when there is none left or the
    // run stops.
    bool waitBlock(size_t& a_rnBlock, size_t& a_rnLength)
    {
        std::unique_lock<std::mutex> oLock(m_oMutex);
        m_oChanged.wait(oLock, [&] { return m_bStop || m_nHashed < m_nProduced || m_bFinished; });
        if (m_bStop || m_nHashed >= m_nProduced)
            return false;
        a_rnBlock = m_nHashed;
        a_rnLength = m_aLengths[a_rnBlock % VornStreamCipher::SLOTS];
        return true;
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> oLock(m_oMutex);
            ++m_nHashed;
        }
        m_oChanged.notify_all();
    }

    // Waits until the hasher has finished every block; false if the run stopped.
    bool drain()
    {
        std::unique_lock<std::mutex> oLock(m_oMutex);
        m_oChanged.wait(oLock, [&] { return m_bStop || done() == m_nProduced; });
        return !m_bStop;
    }

private:
    size_t done() const { return m_bHashed ? m_nHashed : m_nProduced; }

    const bool m_bHashed;
    CryptoPP::SecByteBlock m_aSlots[VornStreamCipher::SLOTS];
    size_t m_aLengths[VornStreamCipher::SLOTS] = {};
    std::mutex m_oMutex;
    std::condition_variable m_oChanged;
    size_t m_nProduced = 0;
    size_t m_nHashed = 0;
    bool m_bFinished = false;
    bool m_bStop = false;
};

} // namespace

bool VornStreamCipher::writeAll(QIODevice& a_oDevice, const unsigned char* a_pData, size_t a_nLength)
{
    size_t nDone = 0;
    while (nDone < a_nLength) {
        const qint64 nWritten =
            a_oDevice.write(reinterpret_cast<const char*>(a_pData) + nDone, static_cast<qint64>(a_nLength - nDone));
        if (nWritten <= 0)
            return false;
        nDone += static_cast<size_t>(nWritten);
    }
    return true;
}

bool VornStreamCipher::encrypt(QIODevice& a_oSource, QIODevice& a_oDestination, const CryptoPP::SecByteBlock& a_oKey,
                               const CryptoPP::SecByteBlock& a_oIV, const CryptoPP::SecByteBlock& a_oAad,
                               CryptoPP::HMAC<CryptoPP::SHA256>* a_pHmac, const std::atomic<bool>& a_rbCancel)
{
    Ring oRing(a_pHmac != nullptr);
    std::thread oHasher;
    if (a_pHmac)
        oHasher = std::thread([&] {
            size_t nBlock = 0;
            size_t nLength = 0;
            while (oRing.waitBlock(nBlock, nLength)) {
                a_pHmac->Update(oRing.slot(nBlock), nLength);
                oRing.release();
            }
        });
    // A block goes to the file, then to the hasher.
    const auto fHandOver = [&](size_t a_nBlock, size_t a_nLength) {
        if (!writeAll(a_oDestination, oRing.slot(a_nBlock), a_nLength))
            return false;
        oRing.publish(a_nLength);
        return true;
    };

    bool bDone = false;
    try {
        CryptoPP::GCM<CryptoPP::AES>::Encryption oCipher;
        oCipher.SetKeyWithIV(a_oKey, a_oKey.size(), a_oIV, a_oIV.size());
        oCipher.Update(a_oAad, a_oAad.size());

        // The additional data leads the part, in clear.
        size_t nBlock = 0;
        bool bOk = oRing.waitFree(nBlock);
        if (bOk) {
            std::memcpy(oRing.slot(nBlock), a_oAad.data(), a_oAad.size());
            bOk = fHandOver(nBlock, a_oAad.size());
            ++nBlock;
        }
        while (bOk) {
            bOk = oRing.waitFree(nBlock) && !a_rbCancel;
            if (!bOk)
                break;
            unsigned char* pSlot = oRing.slot(nBlock);
            // Reads until the block is full, so every block but the last one is
            // whole whatever the device hands back at a time.
            qint64 nFilled = 0;
            while (nFilled < qint64(BLOCK)) {
                const qint64 nRead = a_oSource.read(reinterpret_cast<char*>(pSlot) + nFilled, qint64(BLOCK) - nFilled);
                if (nRead < 0)
                    bOk = false;
                if (nRead <= 0)
                    break;
                nFilled += nRead;
            }
            if (!bOk || nFilled == 0)
                break;
            oCipher.ProcessString(pSlot, static_cast<size_t>(nFilled));
            bOk = fHandOver(nBlock, static_cast<size_t>(nFilled));
            ++nBlock;
        }
        if (bOk && oRing.waitFree(nBlock)) {
            oCipher.TruncatedFinal(oRing.slot(nBlock), TAG_LENGTH);
            if (fHandOver(nBlock, TAG_LENGTH)) {
                oRing.finish();
                bDone = oRing.drain();
            }
        }
    } catch (const CryptoPP::Exception&) {
        bDone = false;
    }
    if (!bDone)
        oRing.stop();
    else
        oRing.finish();
    if (oHasher.joinable())
        oHasher.join();
    return bDone && !oRing.stopped();
}

} // namespace kestrane
