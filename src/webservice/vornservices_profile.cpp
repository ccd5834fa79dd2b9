/*
 * Reads one sending profile, sending both its name and its id as a decimal string. The whole
 * answer document goes to the caller untouched, and failures go through the caller's report
 * callback.
 */
#include "vornservices_profile.h"

#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_Profile::callService(VornAccount& a_oAccount, const QString& a_sName, int a_nId,
                                      rapidjson::Document& a_rAnswer, const Report& a_fReport)
{
    VornServices_Profile oCall(a_oAccount, a_sName, a_nId, a_rAnswer, a_fReport);
    return oCall.callServiceImpl();
}

VornServices_Profile::VornServices_Profile(VornAccount& a_oAccount, QString a_sName, int a_nId,
                                           rapidjson::Document& a_rAnswer, Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/profile")), m_sName(std::move(a_sName)), m_nId(a_nId),
      m_rAnswer(a_rAnswer), m_fReport(std::move(a_fReport))
{
}

int VornServices_Profile::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("profilename"), m_sName);
    a_oRequest.addPostParam(QStringLiteral("profileid"), QString::number(m_nId));
    return 0;
}

void VornServices_Profile::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_Profile::treatResponse(rapidjson::Document& a_oAnswer)
{
    // Swap hands over the parsed answer without copying; the caller's earlier document contents
    // land in a_oAnswer instead.
    m_rAnswer.Swap(a_oAnswer);
    return 0;
}

} // namespace kestrane
