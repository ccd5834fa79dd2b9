#pragma once

#include <QByteArray>
#include <QString>

namespace kestrane {

// The password proofs that the shared-account and content-password dialogs send
// to the service: 32 bytes of scrypt (r 8, p 1) over the UTF-8 password under
// a salt given in hexadecimal, written as 64 hexadecimal digits.
class VornScryptProof
{
public:
    VornScryptProof() = delete;

    static const int DIGEST_LENGTH = 32;
    // The largest cost accepted from the service: scrypt needs 128 × r × N
    // bytes of memory, 1 GiB at this cost.
    static const quint64 MAX_COST = quint64(1) << 20;

    // A power of two from 2 to MAX_COST.
    static bool isAcceptedCost(qint64 a_nCost);

    // False when the cost is not accepted or the derivation fails; a_sProof is
    // then left empty. The derived bytes and the decoded salt are wiped.
    static bool derive(const QByteArray& a_oPassword, const QString& a_sSaltHex, qint64 a_nCost,
                       bool a_bUpperCase, QString& a_sProof);
};

} // namespace kestrane
