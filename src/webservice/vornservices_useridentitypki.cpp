#include "vornservices_useridentitypki.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_useridentity.h"

namespace kestrane {

int VornServices_UserIdentityPKI::callService(VornController* a_pController, const QString& a_sServerUrl,
                                              const QString& a_sErrorMethod, bool a_bMail, QString& a_sError,
                                              const QString& a_sTotp)
{
    QString sPath = QStringLiteral("/account/vornpass/identity/pki/") + a_pController->account().sCertificateThumbprint + '/'
                    + a_pController->getHardwareId();
    if (!a_sTotp.isEmpty())
        sPath += '/' + a_sTotp;
    if (a_bMail)
        sPath += QStringLiteral("/mail");
    KSWebServiceUtilities oRequest(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + sPath,
                                   a_pController->account().oConfiguration);

    static const char* const s_lRequired[] = {"session", "noncevp", nullptr};
    rapidjson::Document oAnswer;
    const int nResult =
        VornServices_UserIdentity::askIdentity(a_pController, oRequest, a_sErrorMethod, a_sError, s_lRequired, oAnswer);
    if (nResult == VornServices_UserIdentity::Confirmed) {
        a_pController->account().sSession = KSJsonAnswer::string(oAnswer, "session");
        a_pController->account().sIdentityNonce = KSJsonAnswer::string(oAnswer, "noncevp");
    }
    return nResult;
}

} // namespace kestrane
