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
                                   a_pController->account().oConfiguration);
    rapidjson::Document oAnswer;
    QString sVersion;
    QString sUrl;
    QString sText;
    // The offer leads the user to run a file from the address it names: an
    // answer the service's key does not vouch for (a gateway's, a portal's)
    // offers nothing.
    if (VornServices_Base::runRequest(oRequest) != 2 || !KSJsonAnswer::parse(oRequest.getAnswer(), oAnswer)
        || !KSWebServiceUtilities::checkSignature(oAnswer, oRequest.getAnswer(), a_pController->account().oServerKey)
        || !readOffer(oAnswer, sVersion, sUrl, sText)) {
        emit a_pController->connectUserDoneSig();
        return;
    }
    emit a_pController->updateApplication(sVersion, sUrl, sText);
}

bool VornServices_CheckAppUpdate::readOffer(const rapidjson::Value& a_oAnswer, QString& a_sVersion, QString& a_sUrl,
                                            QString& a_sText)
{
    if (!KSJsonAnswer::hasString(a_oAnswer, "updateVersion") || !KSJsonAnswer::hasString(a_oAnswer, "updateURL"))
        return false;
    a_sVersion = KSJsonAnswer::string(a_oAnswer, "updateVersion");
    if (a_sVersion == QLatin1String(buildsettings::kApplicationVersion))
        return false;
    a_sUrl = KSJsonAnswer::string(a_oAnswer, "updateURL");
    a_sText = KSJsonAnswer::string(a_oAnswer, "updateText");
    return true;
}

} // namespace kestrane
