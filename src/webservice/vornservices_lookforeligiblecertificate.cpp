#include "vornservices_lookforeligiblecertificate.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_LookForEligibleCertificate::callService(VornController* a_pController, QStringList& a_lAuthorities)
{
    needServiceKey(a_pController);
    VornServices_LookForEligibleCertificate oCall(a_pController, QStringLiteral("/account/vornpass/authorizedCA"),
                                                  a_lAuthorities);
    return oCall.callServiceImpl();
}

VornServices_LookForEligibleCertificate::VornServices_LookForEligibleCertificate(VornController* a_pController,
                                                                                 QString a_sPath,
                                                                                 QStringList& a_lAuthorities)
    : VornServices_Base(a_pController, std::move(a_sPath)), m_lAuthorities(a_lAuthorities)
{
    m_bNonce = false;
    m_bSign = false;
    m_bCheck = false;
}

int VornServices_LookForEligibleCertificate::setPostParams(KSWebServiceUtilities&)
{
    return 0;
}

void VornServices_LookForEligibleCertificate::emitError(QString a_sMessage)
{
    emit m_pController->getEligibleCertificateError(a_sMessage);
}

int VornServices_LookForEligibleCertificate::treatResponse(rapidjson::Document& a_oAnswer)
{
    const rapidjson::Value* pAuthorities = KSJsonAnswer::member(a_oAnswer, "authorities");
    if (!pAuthorities || !pAuthorities->IsArray()) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    for (const rapidjson::Value& oAuthority : pAuthorities->GetArray()) {
        if (oAuthority.IsString())
            m_lAuthorities.append(KSJsonAnswer::text(oAuthority));
    }
    return 0;
}

} // namespace kestrane
