// Any answer text the network can deliver to a signed call: parsed, its
// signature checked against the service key, its status and error read.
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"
#include "webservice/vornservices_base.h"

#include "servicekey.h"

#include <cstddef>
#include <cstdint>

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sRaw, oAnswer))
        return 0;
    KSRequestSignature::checkAnswer(oAnswer, sRaw, fuzzServiceKey());
    if (!oAnswer.IsObject())
        return 0;
    const int nStatus = KSJsonAnswer::integer(oAnswer, "status", -1);
    VornServices_Base::statusError(oAnswer, nStatus);
    KSJsonAnswer::string(oAnswer, "nonce");
    return 0;
}
