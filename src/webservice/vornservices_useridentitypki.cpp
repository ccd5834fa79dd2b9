/*
 * Asks the service who a certificate account is on this device, through the shared identity
 * request with the certificate path. The path carries the thumbprint and the hardware id, then an
 * optional code and a mail request. On Confirmed only, the account takes the session and the
 * identity nonce.
 */
#include "vornservices_useridentitypki.h"

#include "core/vornaccount.h"
#include "core/vornmachineid.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_useridentity.h"

namespace kestrane {

int VornServices_UserIdentityPKI::callService(VornAccount& a_oAccount, const QString& a_sServerUrl,
                                              const VornServices_Base::Report& a_fReport, bool a_bMail,
                                              QString& a_sError, const QString& a_sTotp)
{
    QString sPath = QStringLiteral("/account/vornpass/identity/pki/") + a_oAccount.sCertificateThumbprint + '/'
                    + VornMachineId::getHardwareId(a_oAccount.oConfiguration);
    // An empty code adds no segment, so the path ends at the machine id, or at "/mail".
    if (!a_sTotp.isEmpty())
        sPath += '/' + a_sTotp;
    if (a_bMail)
        sPath += QStringLiteral("/mail");
    KSWebServiceUtilities oRequest(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + sPath,
                                   a_oAccount.oConfiguration);

    // Null-terminated for askIdentity, which confirms only when both members are strings, so the
    // reads below find them.
    static const char* const s_lRequired[] = {"session", "noncevp", nullptr};
    rapidjson::Document oAnswer;
    const int nResult =
        VornServices_UserIdentity::askIdentity(a_oAccount, oRequest, a_fReport, a_sError, s_lRequired, oAnswer);
    // Any other result leaves the account's session and nonce as they were.
    if (nResult == VornServices_UserIdentity::Confirmed) {
        a_oAccount.sSession = KSJsonAnswer::string(oAnswer, "session");
        a_oAccount.sIdentityNonce = KSJsonAnswer::string(oAnswer, "noncevp");
    }
    return nResult;
}

} // namespace kestrane
