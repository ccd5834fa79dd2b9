// The identity answer: its status and the user's private key sealed under the
// password, opened with the password the seeds were made with.
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_useridentity.h"

#include <cryptopp/rsa.h>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sRaw, oAnswer) || !oAnswer.IsObject())
        return 0;
    VornServices_UserIdentity::validationResult(KSJsonAnswer::integer(oAnswer, "status", -1));
    CryptoPP::InvertibleRSAFunction oKey;
    VornServices_UserIdentity::decipherPrivateKey(
        "fuzz-password", KSJsonAnswer::string(oAnswer, "salt"), KSJsonAnswer::string(oAnswer, "iv"),
        KSJsonAnswer::string(oAnswer, "tag"), KSJsonAnswer::string(oAnswer, "privatekey"), oKey);
    return 0;
}
