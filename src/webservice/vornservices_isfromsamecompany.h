#pragma once

#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/isfromsamecompany": whether a recipient belongs to the user's
// company (status 0). The recipients editor asks it for the recipients whose
// company no answer told, before it leaves the company's members alone.
class VornServices_IsFromSameCompany : public VornServices_Base
{
public:
    // 0 when the service answers status 0; 1 with the message in a_sError.
    static int callService(VornAccount& a_oAccount, VornEnlistmentContact* a_pRecipient, QString& a_sError);
    // The service's word on the recipient: Member for status 0, Outside for
    // any other status of its own answer, Unknown when no answer of its own
    // came (nothing sent, the answer lost, unsigned or not the service's).
    // Reports nothing.
    static VornEnlistmentContact::Belonging companyOf(VornAccount& a_oAccount,
                                                      VornEnlistmentContact* a_pRecipient);

    VornServices_IsFromSameCompany(VornAccount& a_oAccount, QString a_sPath,
                                   VornEnlistmentContact* a_pRecipient, QString& a_sError);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    VornEnlistmentContact* m_pRecipient;
    QString& m_sError;
};

} // namespace kestrane
