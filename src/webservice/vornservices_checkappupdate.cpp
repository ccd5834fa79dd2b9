#include "vornservices_checkappupdate.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include "vornbuildsettings.h"

namespace kestrane {

void VornServices_CheckAppUpdate::callService(VornController* a_pController, const QString& a_sServerUrl)
{
    KSWebServiceUtilities oRequest(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION
                                       + QStringLiteral("/printer/updatePrinter"),
                                   a_pController->m_oConfiguration);
    rapidjson::Document oAnswer;
    if (VornServices_Base::runRequest(oRequest) != 2 || !KSJsonAnswer::parse(oRequest.getAnswer(), oAnswer)
        || !KSJsonAnswer::hasString(oAnswer, "updateVersion") || !KSJsonAnswer::hasString(oAnswer, "updateURL")) {
        emit a_pController->connectUserDoneSig();
        return;
    }
    const QString sVersion = KSJsonAnswer::string(oAnswer, "updateVersion");
    if (sVersion == QLatin1String(buildsettings::kApplicationVersion)) {
        emit a_pController->connectUserDoneSig();
        return;
    }
    emit a_pController->updateApplication(sVersion, KSJsonAnswer::string(oAnswer, "updateURL"),
                                          KSJsonAnswer::string(oAnswer, "updateText"));
}

} // namespace kestrane
