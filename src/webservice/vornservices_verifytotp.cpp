/*
 * Validates this device with a TOTP code through the base service's request cycle. callService
 * builds one call object and runs it; the base then calls the overrides here to post the form,
 * handle a refusal and report errors. Results and messages go back through the caller's references
 * rather than any report. The code is zeroed when the object ends.
 */
#include "vornservices_verifytotp.h"

#include "core/vornaccount.h"
#include "core/vornmachineid.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_VerifyTOTP::callService(VornAccount& a_oAccount, const QString& a_sCode, bool a_bCertificate,
                                         bool& a_bInvalidCode, QString& a_sError)
{
    VornServices_VerifyTOTP oCall(a_oAccount, QStringLiteral("/account/vornpass/verify-totp"), a_sCode, a_sError,
                                  a_bInvalidCode, a_bCertificate);
    return oCall.callServiceImpl();
}

VornServices_VerifyTOTP::VornServices_VerifyTOTP(VornAccount& a_oAccount, QString a_sPath, QString a_sCode,
                                                 QString& a_sError, bool& a_bInvalidCode, bool a_bCertificate)
    : VornServices_Base(a_oAccount, std::move(a_sPath))
    , m_sCode(std::move(a_sCode))
    , m_sError(a_sError)
    , m_bInvalidCode(a_bInvalidCode)
    , m_bCertificate(a_bCertificate)
{
    m_bNonce = false;
    m_bSign = false;
    m_bCheck = false;
    // Cleared at the start so a true left from an earlier call cannot describe this one.
    m_bInvalidCode = false;
}

VornServices_VerifyTOTP::~VornServices_VerifyTOTP()
{
    // Overwrites the code's characters before the string's memory is released.
    m_sCode.fill(QChar(0));
}

int VornServices_VerifyTOTP::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("code"), m_sCode);
    // A certificate account is identified by its thumbprint, any other by its login mail.
    if (m_bCertificate)
        a_oRequest.addPostParam(QStringLiteral("certThumbprint"), m_rAccount.sCertificateThumbprint);
    else
        a_oRequest.addPostParam(QStringLiteral("email"), m_rAccount.sLogin);
    a_oRequest.addPostParam(QStringLiteral("access_point"), VornMachineId::getHardwareId(m_rAccount.oConfiguration));
    return 0;
}

void VornServices_VerifyTOTP::emitError(QString a_sMessage)
{
    // Kept for the caller, nothing is shown.
    m_sError = a_sMessage;
}

int VornServices_VerifyTOTP::treatResponse(rapidjson::Document&)
{
    // An accepted code needs nothing read from the answer.
    return 0;
}

int VornServices_VerifyTOTP::specialReturnCode(int a_nStatus)
{
    // Only status 1 marks the code as refused; status 2, say, leaves the flag false, and both
    // still return 1.
    m_bInvalidCode = a_nStatus == 1;
    return 1;
}

} // namespace kestrane
