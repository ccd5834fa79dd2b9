#include "vornservices_deleteprofile.h"

#include "app/vorncontroller.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_DeleteProfile::callService(VornController* a_pController, const QString& a_sProfileName,
                                            int a_nProfileId)
{
    VornServices_DeleteProfile oCall(a_pController, QStringLiteral("/printer/deleteprofile"), a_sProfileName,
                                     a_nProfileId);
    return oCall.callServiceImpl();
}

VornServices_DeleteProfile::VornServices_DeleteProfile(VornController* a_pController, QString a_sPath,
                                                       const QString& a_sProfileName, int a_nProfileId)
    : VornServices_Base(a_pController, std::move(a_sPath)), m_sProfileName(a_sProfileName),
      m_nProfileId(a_nProfileId)
{
}

int VornServices_DeleteProfile::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("profilename"), m_sProfileName);
    a_oRequest.addPostParam(QStringLiteral("profileid"), QString::number(m_nProfileId));
    return 0;
}

void VornServices_DeleteProfile::emitError(QString a_sMessage)
{
    emit m_pController->deleteProfileError(a_sMessage);
}

int VornServices_DeleteProfile::treatResponse(rapidjson::Document&)
{
    m_pController->account().oConfiguration.removeProfile(m_sProfileName);
    emit m_pController->deleteProfileDone();
    return 0;
}

} // namespace kestrane
