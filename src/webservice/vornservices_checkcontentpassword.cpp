#include "vornservices_checkcontentpassword.h"

#include "app/vorncontroller.h"
#include "core/vorncryptoutil.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_CheckContentPassword::callService(VornController* a_pController, const QString& a_sPasswordDigest,
                                                   QString& a_sError)
{
    VornServices_CheckContentPassword oCall(a_pController, QStringLiteral("/printer/checkpassword"),
                                            a_sPasswordDigest, a_sError);
    return oCall.callServiceImpl();
}

VornServices_CheckContentPassword::VornServices_CheckContentPassword(VornController* a_pController, QString a_sPath,
                                                                     const QString& a_sPasswordDigest,
                                                                     QString& a_sError)
    : VornServices_Base(a_pController, std::move(a_sPath)), m_sPasswordDigest(a_sPasswordDigest), m_sError(a_sError)
{
}

int VornServices_CheckContentPassword::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("contentid"), m_pController->document().sContentName);
    a_oRequest.addPostParam(QStringLiteral("passwordHash"), m_sPasswordDigest);
    return 0;
}

void VornServices_CheckContentPassword::emitError(QString a_sMessage)
{
    m_sError = a_sMessage;
}

int VornServices_CheckContentPassword::treatResponse(rapidjson::Document& a_oAnswer)
{
    if (!KSJsonAnswer::hasString(a_oAnswer, "password_salt") || !KSJsonAnswer::hasString(a_oAnswer, "password_iv")
        || !KSJsonAnswer::hasString(a_oAnswer, "password_tag")) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    // All three or none: a value that is not Base64 leaves the previous
    // material in place and is reported.
    CryptoPP::SecByteBlock oSalt;
    CryptoPP::SecByteBlock oIv;
    CryptoPP::SecByteBlock oAad;
    // Named "_tag", it holds the additional authenticated data.
    if (!VornCryptoUtil::decodeBase64(KSJsonAnswer::string(a_oAnswer, "password_salt"), oSalt) ||
        !VornCryptoUtil::decodeBase64(KSJsonAnswer::string(a_oAnswer, "password_iv"), oIv) ||
        !VornCryptoUtil::decodeBase64(KSJsonAnswer::string(a_oAnswer, "password_tag"), oAad)) {
        emitError(KSWebServiceUtilities::ERROR_JSON_FORMAT);
        return 1;
    }
    m_pController->document().oPasswordSalt.swap(oSalt);
    m_pController->document().oPasswordIV.swap(oIv);
    m_pController->document().oPasswordAAD.swap(oAad);
    return 0;
}

} // namespace kestrane
