#include "vornservices_checkappupdate.h"

#include "core/vornaccount.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include "vornbuildsettings.h"

namespace kestrane {

VornServices_CheckAppUpdate::Offer VornServices_CheckAppUpdate::callService(VornAccount& a_oAccount,
                                                                             const QString& a_sServerUrl)
{
    KSWebServiceUtilities oRequest(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION
                                       + QStringLiteral("/printer/updatePrinter"),
                                   a_oAccount.oConfiguration);
    rapidjson::Document oAnswer;
    Offer oOffer;
    // The offer leads the user to run a file from the address it names: an
    // answer the service's key does not vouch for (a gateway's, a portal's)
    // offers nothing.
    if (VornServices_Base::runRequest(oRequest) != 2 || !KSJsonAnswer::parse(oRequest.getAnswer(), oAnswer)
        || !KSWebServiceUtilities::checkSignature(oAnswer, oRequest.getAnswer(), a_oAccount.oServerKey)
        || !readOffer(oAnswer, oOffer.sVersion, oOffer.sUrl, oOffer.sText))
        return Offer();
    oOffer.bOffered = true;
    return oOffer;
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
