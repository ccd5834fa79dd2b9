#include "vornservices_checkappupdate.h"

#include "core/vornaccount.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include "vornbuildsettings.h"

#include <QRegularExpression>
#include <QStringList>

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
    // The signed offer is not bound to this request: a replayed earlier one
    // must not take the user back to a former build.
    if (!isNewer(a_sVersion, QLatin1String(buildsettings::kApplicationVersion)))
        return false;
    a_sUrl = KSJsonAnswer::string(a_oAnswer, "updateURL");
    a_sText = KSJsonAnswer::string(a_oAnswer, "updateText");
    return true;
}

bool VornServices_CheckAppUpdate::isNewer(const QString& a_sVersion, const QString& a_sRunning)
{
    // Dotted decimal numbers, compared number by number (2.10 after 2.9); a
    // missing number counts as 0 (2.3 is 2.3.0). Anything else is no version.
    static const QRegularExpression oForm(QStringLiteral("\\A[0-9]{1,9}(\\.[0-9]{1,9})*\\z"));
    if (!oForm.match(a_sVersion).hasMatch() || !oForm.match(a_sRunning).hasMatch())
        return false;
    const QStringList lOffered = a_sVersion.split(QLatin1Char('.'));
    const QStringList lRunning = a_sRunning.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(lOffered.size(), lRunning.size()); ++i) {
        const int nOffered = i < lOffered.size() ? lOffered.at(i).toInt() : 0;
        const int nRunning = i < lRunning.size() ? lRunning.at(i).toInt() : 0;
        if (nOffered != nRunning)
            return nOffered > nRunning;
    }
    return false;
}

} // namespace kestrane
