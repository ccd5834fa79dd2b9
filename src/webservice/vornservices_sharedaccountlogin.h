#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/account/vornpass/share-account/authenticate-from-native": signs in the
// person behind a shared account with that person's proof (a password proof
// or a TOTP code).
class VornServices_SharedAccountLogin : public VornServices_Base
{
public:
    // 0 on success; 1 with the message in a_sError.
    static int callService(VornAccount& a_oAccount, const QString& a_sLogin, const QString& a_sProof,
                           QString& a_sError);

    VornServices_SharedAccountLogin(VornAccount& a_oAccount, QString a_sPath, const QString& a_sLogin,
                                    const QString& a_sProof, QString& a_sError);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    const QString& m_sLogin;
    const QString& m_sProof;
    QString& m_sError;
};

} // namespace kestrane
