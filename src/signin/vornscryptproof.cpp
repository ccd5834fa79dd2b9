#include "vornscryptproof.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/scrypt.h>
#include <cryptopp/secblock.h>

#include <algorithm>
#include <new>
#include <string>

namespace kestrane {

bool VornScryptProof::isAcceptedCost(qint64 a_nCost)
{
    return a_nCost >= 2 && quint64(a_nCost) <= MAX_COST && (a_nCost & (a_nCost - 1)) == 0;
}

bool VornScryptProof::derive(const QByteArray& a_oPassword, const QString& a_sSaltHex, qint64 a_nCost,
                             bool a_bUpperCase, QString& a_sProof)
{
    a_sProof.clear();
    if (!isAcceptedCost(a_nCost))
        return false;

    const QByteArray oSaltHex = a_sSaltHex.toLatin1();
    QByteArray oDecoded = QByteArray::fromHex(oSaltHex);
    CryptoPP::SecByteBlock oSalt(reinterpret_cast<const CryptoPP::byte*>(oDecoded.constData()), size_t(oDecoded.size()));
    oDecoded.fill('\0');
    CryptoPP::SecByteBlock oDigest(DIGEST_LENGTH);
    try {
        CryptoPP::Scrypt oScrypt;
        oScrypt.DeriveKey(oDigest, oDigest.size(), reinterpret_cast<const CryptoPP::byte*>(a_oPassword.constData()),
                          size_t(a_oPassword.size()), oSalt, oSalt.size(), CryptoPP::word64(a_nCost), 8, 1);
    } catch (const CryptoPP::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }

    std::string sHex;
    CryptoPP::HexEncoder oEncoder(new CryptoPP::StringSink(sHex), a_bUpperCase);
    oEncoder.Put(oDigest, oDigest.size());
    oEncoder.MessageEnd();
    a_sProof = QString::fromLatin1(sHex.data(), int(sHex.size()));
    // SecByteBlock wipes itself; the hexadecimal copy is ours to clear.
    std::fill(sHex.begin(), sHex.end(), '\0');
    return true;
}

} // namespace kestrane
