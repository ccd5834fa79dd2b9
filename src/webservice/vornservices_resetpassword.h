#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/account/vornpass/forgotten-password-request/<account name in hex>": asks
// the service to start a forgotten-password procedure for the typed name.
class VornServices_ResetPassword : public VornServices_Base
{
public:
    // 0 when the service took the request; 1 with the message in a_sError.
    static int callService(VornAccount& a_oAccount, const QString& a_sAccountName, QString& a_sError);

    VornServices_ResetPassword(VornAccount& a_oAccount, QString a_sPath, QString& a_sError);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString& m_sError;
};

} // namespace kestrane
