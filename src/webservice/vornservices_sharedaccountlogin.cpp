/*
 * Sends a shared account's login and proof to the service through the common call protocol. Errors
 * land in the caller's string, and the answer body is not read.
 */
#include "vornservices_sharedaccountlogin.h"

#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_SharedAccountLogin::callService(VornAccount& a_oAccount, const QString& a_sLogin,
                                                 const QString& a_sProof, QString& a_sError)
{
    // The call keeps references to a_sLogin, a_sProof and a_sError. They outlive it here because
    // the call object lives only inside this function.
    VornServices_SharedAccountLogin oCall(a_oAccount,
                                          QStringLiteral("/account/vornpass/share-account/authenticate-from-native"),
                                          a_sLogin, a_sProof, a_sError);
    return oCall.callServiceImpl();
}

VornServices_SharedAccountLogin::VornServices_SharedAccountLogin(VornAccount& a_oAccount, QString a_sPath,
                                                                 const QString& a_sLogin, const QString& a_sProof,
                                                                 QString& a_sError)
    : VornServices_Base(a_oAccount, std::move(a_sPath)), m_sLogin(a_sLogin), m_sProof(a_sProof), m_sError(a_sError)
{
}

int VornServices_SharedAccountLogin::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("user"), m_sLogin);
    a_oRequest.addPostParam(QStringLiteral("code"), m_sProof);
    return 0;
}

// The only error path: the text is written straight into the caller's string, and no report is
// made.
void VornServices_SharedAccountLogin::emitError(QString a_sMessage)
{
    m_sError = a_sMessage;
}

// Nothing in the answer is used; success is whatever the base protocol decided.
int VornServices_SharedAccountLogin::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
