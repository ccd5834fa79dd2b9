/*
 * Asks the service whether one recipient belongs to the user's company, posting only the
 * recipient's trimmed user name and never reading the answer body. callService returns the base
 * call's code and routes failure text into the caller's string. companyOf runs the same request
 * through call() and maps its outcome to a three-way belonging, discarding the text.
 */
#include "vornservices_isfromsamecompany.h"

#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_IsFromSameCompany::callService(VornAccount& a_oAccount, VornEnlistmentContact* a_pRecipient,
                                                QString& a_sError)
{
    VornServices_IsFromSameCompany oCall(a_oAccount, QStringLiteral("/printer/isfromsamecompany"), a_pRecipient,
                                         a_sError);
    return oCall.callServiceImpl();
}

VornEnlistmentContact::Belonging VornServices_IsFromSameCompany::companyOf(VornAccount& a_oAccount,
                                                                          VornEnlistmentContact* a_pRecipient)
{
    QString sError;
    VornServices_IsFromSameCompany oCall(a_oAccount, QStringLiteral("/printer/isfromsamecompany"), a_pRecipient,
                                         sError);
    // isTaken is tested first, so an accepted answer is Member whoever produced it; only a
    // non-taken outcome is split between the service's refusal (Outside) and no answer of its own
    // (Unknown).
    const VornCallOutcome oOutcome = oCall.call();
    if (oOutcome.isTaken())
        return VornEnlistmentContact::Belonging::Member;
    return oOutcome.byTheService() ? VornEnlistmentContact::Belonging::Outside
                                   : VornEnlistmentContact::Belonging::Unknown;
}

VornServices_IsFromSameCompany::VornServices_IsFromSameCompany(VornAccount& a_oAccount, QString a_sPath,
                                                               VornEnlistmentContact* a_pRecipient, QString& a_sError)
    : VornServices_Base(a_oAccount, std::move(a_sPath)), m_pRecipient(a_pRecipient), m_sError(a_sError)
{
}

int VornServices_IsFromSameCompany::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    // m_pRecipient is dereferenced unchecked, so it must not be null.
    a_oRequest.addPostParam(QStringLiteral("username"), m_pRecipient->m_sUserName.trimmed());
    return 0;
}

void VornServices_IsFromSameCompany::emitError(QString a_sMessage)
{
    m_sError = a_sMessage;
}

int VornServices_IsFromSameCompany::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
