/*
 * Asks the service to delete one profile, naming it both by its name and by its numeric id; any
 * failure message goes to the caller's Report through the base class's report helper.
 */
#include "vornservices_deleteprofile.h"

#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_DeleteProfile::callService(VornAccount& a_oAccount, const QString& a_sProfileName, int a_nProfileId,
                                            const Report& a_fReport)
{
    VornServices_DeleteProfile oCall(a_oAccount, a_sProfileName, a_nProfileId, a_fReport);
    return oCall.callServiceImpl();
}

VornServices_DeleteProfile::VornServices_DeleteProfile(VornAccount& a_oAccount, const QString& a_sProfileName,
                                                       int a_nProfileId, Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/deleteprofile")), m_sProfileName(a_sProfileName),
      m_nProfileId(a_nProfileId), m_fReport(std::move(a_fReport))
{
}

int VornServices_DeleteProfile::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("profilename"), m_sProfileName);
    // The id is posted as its decimal text: 42 becomes "42".
    a_oRequest.addPostParam(QStringLiteral("profileid"), QString::number(m_nProfileId));
    return 0;
}

void VornServices_DeleteProfile::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

// The answer carries nothing to read: returning 0 lets the call count as a deletion.
int VornServices_DeleteProfile::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
