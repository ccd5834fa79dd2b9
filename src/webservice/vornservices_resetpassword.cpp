/*
 * Requests a forgotten-password procedure with the account name hex-encoded into the path itself,
 * so no post parameters are sent. Nonce, signing and answer checking are disabled in the
 * constructor, and the answer body is ignored. Success rests on the base call alone, and a
 * failure's text is copied into the caller's string.
 */
#include "vornservices_resetpassword.h"

namespace kestrane {

int VornServices_ResetPassword::callService(VornAccount& a_oAccount, const QString& a_sAccountName,
                                            QString& a_sError)
{
    needServiceKey(a_oAccount);
    VornServices_ResetPassword oCall(a_oAccount, QStringLiteral("/account/vornpass/forgotten-password-request/") + hexText(a_sAccountName),
        a_sError);
    return oCall.callServiceImpl();
}

VornServices_ResetPassword::VornServices_ResetPassword(VornAccount& a_oAccount, QString a_sPath,
                                                       QString& a_sError)
    : VornServices_Base(a_oAccount, std::move(a_sPath)), m_sError(a_sError)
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
