#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

class VornEnlistmentContact;

// "/printer/isfromsamecompany": whether a recipient belongs to the user's
// company (status 0). Nothing in the program asks it yet.
class VornServices_IsFromSameCompany : public VornServices_Base
{
public:
    // 0 when the service answers status 0; 1 with the message in a_sError.
    static int callService(VornController* a_pController, VornEnlistmentContact* a_pRecipient, QString& a_sError);

    VornServices_IsFromSameCompany(VornController* a_pController, QString a_sPath,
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
