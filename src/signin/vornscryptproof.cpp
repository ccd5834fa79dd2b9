/*
 * Turns a password, a hexadecimal salt and a cost into the hexadecimal scrypt proof, refusing an
 * unaccepted cost first and wiping the decoded salt and hexadecimal copies.
 */
#include "vornscryptproof.h"

#include "core/vorncryptoutil.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/secblock.h>

#include <string>

namespace kestrane {

bool VornScryptProof::isAcceptedCost(qint64 a_nCost)
{
    // N & (N − 1) clears the lowest set bit, so it is zero only for a power of two: 16 & 15 is 0,
    // 12 & 11 is 8. The test N ≥ 2 comes first, so no negative value is cast.
    return a_nCost >= 2 && quint64(a_nCost) <= MAX_COST && (a_nCost & (a_nCost - 1)) == 0;
}

bool VornScryptProof::derive(const QByteArray& a_oPassword, const QString& a_sSaltHex, qint64 a_nCost,
                             bool a_bUpperCase, QString& a_sProof)
{
    a_sProof.clear();
    if (!isAcceptedCost(a_nCost))
        return false;

    const QByteArray oSaltHex = a_sSaltHex.toLatin1();
    // QByteArray::fromHex skips characters that are not hexadecimal digits.
    QByteArray oDecoded = QByteArray::fromHex(oSaltHex);
    CryptoPP::SecByteBlock oSalt(reinterpret_cast<const CryptoPP::byte*>(oDecoded.constData()), size_t(oDecoded.size()));
    VornCryptoUtil::wipe(oDecoded);
    CryptoPP::SecByteBlock oDigest;
    if (!VornCryptoUtil::scrypt(reinterpret_cast<const CryptoPP::byte*>(a_oPassword.constData()),
                                size_t(a_oPassword.size()), oSalt, oSalt.size(), quint64(a_nCost), DIGEST_LENGTH,
                                oDigest))
        return false;

    std::string sHex;
    // a_bUpperCase picks the digits' case; the 32-byte digest gives 64 digits.
    CryptoPP::HexEncoder oEncoder(new CryptoPP::StringSink(sHex), a_bUpperCase);
    oEncoder.Put(oDigest, oDigest.size());
    oEncoder.MessageEnd();
    a_sProof = QString::fromLatin1(sHex.data(), int(sHex.size()));
    // SecByteBlock wipes itself; the hexadecimal copy is ours to clear.
    VornCryptoUtil::wipe(sHex);
    return true;
}

} // namespace kestrane
