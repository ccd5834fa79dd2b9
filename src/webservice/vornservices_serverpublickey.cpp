#include "vornservices_serverpublickey.h"

#include "webservice/ksrequestsignature.h"

#include <QByteArray>

#include <cryptopp/queue.h>

namespace kestrane {

namespace {

// A DER SubjectPublicKeyInfo from its Base64 text; throws on bad DER.
CryptoPP::RSAFunction loadSpki(const QString& a_sBase64)
{
    const QByteArray oDer = QByteArray::fromBase64(a_sBase64.toLatin1());
    CryptoPP::ByteQueue oQueue;
    oQueue.Put(reinterpret_cast<const CryptoPP::byte*>(oDer.constData()), static_cast<size_t>(oDer.size()));
    CryptoPP::RSAFunction oKey;
    oKey.BERDecode(oQueue);
    if (!oQueue.IsEmpty())
        throw CryptoPP::BERDecodeErr("trailing bytes after the key");
    return oKey;
}

} // namespace

VornServices_ServerPublicKey::KeyCheck VornServices_ServerPublicKey::verifyServiceKey(
    const QString& a_sMasterKey, const QString& a_sPublicKey, const QString& a_sMasterSignature,
    CryptoPP::RSAFunction& a_oKey)
{
    try {
        const CryptoPP::RSAFunction oMaster = loadSpki(a_sMasterKey);
        const QByteArray oSignature = QByteArray::fromBase64(a_sMasterSignature.toLatin1());
        if (!KSRequestSignature::verify(oMaster, a_sPublicKey.toUtf8(), oSignature))
            return KeyRefused;
        a_oKey = loadSpki(a_sPublicKey);
        return KeyAccepted;
    } catch (const CryptoPP::Exception&) {
        return KeyUnreadable;
    }
}

} // namespace kestrane
