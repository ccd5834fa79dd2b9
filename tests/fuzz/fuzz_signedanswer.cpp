// Any answer text the network can deliver to a signed call: parsed, its
// signature checked against the service key, its status and error read.
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"
#include "webservice/vornservices_base.h"

#include <QFile>

#include <cryptopp/base64.h>
#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

namespace {

// The public half of the key that signed the seeds (make_seeds.py).
const CryptoPP::RSAFunction& serviceKey()
{
    static const CryptoPP::RSAFunction s_oKey = [] {
        QFile oFile(QStringLiteral(VORN_FUZZ_SERVICE_KEY));
        oFile.open(QIODevice::ReadOnly);
        const QByteArray oDer = QByteArray::fromBase64(oFile.readAll().trimmed());
        CryptoPP::ByteQueue oQueue;
        oQueue.Put(reinterpret_cast<const CryptoPP::byte*>(oDer.constData()), oDer.size());
        CryptoPP::RSAFunction oKey;
        oKey.BERDecode(oQueue);
        return oKey;
    }();
    return s_oKey;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sRaw, oAnswer))
        return 0;
    KSRequestSignature::checkAnswer(oAnswer, sRaw, serviceKey());
    if (!oAnswer.IsObject())
        return 0;
    const int nStatus = KSJsonAnswer::integer(oAnswer, "status", -1);
    VornServices_Base::statusError(oAnswer, nStatus);
    KSJsonAnswer::string(oAnswer, "nonce");
    return 0;
}
