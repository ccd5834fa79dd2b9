#include "vornservices_resetpassword.h"

namespace kestrane {

int VornServices_ResetPassword::callService(VornController* a_pController, const QString& a_sAccountName,
                                            QString& a_sError)
{
    needServiceKey(a_pController);
    VornServices_ResetPassword oCall(
        a_pController, QStringLiteral("/account/vornpass/forgotten-password-request/") + hexText(a_sAccountName),
        a_sError);
    return oCall.callServiceImpl();
}

VornServices_ResetPassword::VornServices_ResetPassword(VornController* a_pController, QString a_sPath,
                                                       QString& a_sError)
    : VornServices_Base(a_pController, std::move(a_sPath)), m_sError(a_sError)
{
    m_bNonce = false;
    m_bSign = false;
    m_bCheck = false;
}

int VornServices_ResetPassword::setPostParams(KSWebServiceUtilities&)
{
    return 0;
}

void VornServices_ResetPassword::emitError(QString a_sMessage)
{
    m_sError = a_sMessage;
}

int VornServices_ResetPassword::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
