#include "vornservices_checkcontentpassword.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

namespace {

void storeBase64(const QString& a_sText, CryptoPP::SecByteBlock& a_oBlock)
{
    QByteArray oBytes = QByteArray::fromBase64(a_sText.toLatin1());
    a_oBlock.Assign(reinterpret_cast<const CryptoPP::byte*>(oBytes.constData()), static_cast<size_t>(oBytes.size()));
    oBytes.fill('\0');
}

} // namespace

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
    a_oRequest.addPostParam(QStringLiteral("contentid"), m_pController->m_sContentName);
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
    storeBase64(KSJsonAnswer::string(a_oAnswer, "password_salt"), m_pController->m_oPasswordSalt);
    storeBase64(KSJsonAnswer::string(a_oAnswer, "password_iv"), m_pController->m_oPasswordIV);
    // Named "_tag", it holds the additional authenticated data.
    storeBase64(KSJsonAnswer::string(a_oAnswer, "password_tag"), m_pController->m_oPasswordAAD);
    return 0;
}

} // namespace kestrane
