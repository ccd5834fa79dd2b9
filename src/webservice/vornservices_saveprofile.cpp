#include "vornservices_saveprofile.h"

#include "app/vorncontroller.h"
#include "webservice/kswebserviceutilities.h"

#include <QMap>

namespace kestrane {

int VornServices_SaveProfile::callService(VornController* a_pController, QString a_sProfileName, bool a_bOverwrite)
{
    VornServices_SaveProfile oCall(a_pController, QStringLiteral("/printer/saveprofile"), std::move(a_sProfileName),
                                   a_bOverwrite);
    return oCall.callServiceImpl();
}

VornServices_SaveProfile::VornServices_SaveProfile(VornController* a_pController, QString a_sPath,
                                                   QString a_sProfileName, bool a_bOverwrite)
    : VornServices_Base(a_pController, std::move(a_sPath)), m_sProfileName(std::move(a_sProfileName)),
      m_bOverwrite(a_bOverwrite)
{
}

int VornServices_SaveProfile::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    QMap<QString, QString> oDatas;
    m_pController->getProfileDatas(oDatas);
    a_oRequest.addPostParam(QStringLiteral("profilename"), m_sProfileName);
    a_oRequest.addPostParam(QStringLiteral("profileoverwrite"),
                            m_bOverwrite ? QStringLiteral("true") : QStringLiteral("false"));
    for (auto it = oDatas.cbegin(); it != oDatas.cend(); ++it)
        a_oRequest.addPostParam(it.key(), it.value());
    return 0;
}

void VornServices_SaveProfile::emitError(QString a_sMessage)
{
    emit m_pController->saveProfileError(a_sMessage);
}

int VornServices_SaveProfile::treatResponse(rapidjson::Document&)
{
    emit m_pController->saveProfileDone();
    return 0;
}

int VornServices_SaveProfile::specialReturnCode(int a_nStatus)
{
    // A profile of that name exists: the dialog asks whether to replace it.
    if (a_nStatus != 1)
        return 1;
    emit m_pController->saveProfileDouble();
    return 0;
}

} // namespace kestrane
