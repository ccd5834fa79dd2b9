/*
 * Fetches the certificate authorities the service accepts, sending no parameters, after
 * needServiceKey has been called on the account. The constructor switches off nonce, signing and
 * answer checking before the call runs. treatResponse copies the string entries of the answer's
 * authorities array into the caller's list, and errors go through report with the caller's
 * callback.
 */
#include "vornservices_lookforeligiblecertificate.h"

#include "core/vornaccount.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_LookForEligibleCertificate::callService(VornAccount& a_oAccount, QStringList& a_lAuthorities,
                                                         const Report& a_fReport)
{
    needServiceKey(a_oAccount);
    VornServices_LookForEligibleCertificate oCall(a_oAccount, QStringLiteral("/account/vornpass/authorizedCA"),
                                                  a_lAuthorities, a_fReport);
    return oCall.callServiceImpl();
}

VornServices_LookForEligibleCertificate::VornServices_LookForEligibleCertificate(VornAccount& a_oAccount,
                                                                                 QString a_sPath,
                                                                                 QStringList& a_lAuthorities,
                                                                                 Report a_fReport)
    : VornServices_Base(a_oAccount, std::move(a_sPath)), m_lAuthorities(a_lAuthorities),
      m_fReport(std::move(a_fReport))
{
    // Cleared in the constructor, before callServiceImpl runs, so they hold for this request.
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
    report(m_fReport, a_sMessage);
}

int VornServices_LookForEligibleCertificate::treatResponse(rapidjson::Document& a_oAnswer)
{
    const rapidjson::Value* pAuthorities = KSJsonAnswer::member(a_oAnswer, "authorities");
    // A missing or non-array member fails the call with ERROR_MISSING_DATA and returns 1, while an
    // empty array still succeeds with nothing appended.
    if (!pAuthorities || !pAuthorities->IsArray()) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    for (const rapidjson::Value& oAuthority : pAuthorities->GetArray()) {
        // Non-string entries are skipped silently: ["A", 3, "B"] appends A and B. Entries are
        // appended, so whatever the caller's list already held stays in front.
        if (oAuthority.IsString())
            m_lAuthorities.append(KSJsonAnswer::text(oAuthority));
    }
    return 0;
}

} // namespace kestrane
