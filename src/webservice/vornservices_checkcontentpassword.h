#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/checkpassword": the service compares the digest of a typed
// content password with the document's and gives back the document's
// password-key material (PBKDF2 salt, AES-GCM IV and additional data).
class VornServices_CheckContentPassword : public VornServices_Base
{
public:
    // 0 when the digest was accepted and the material stored in the
    // controller; 1 with the message in a_sError, the material untouched.
    static int callService(VornController* a_pController, const QString& a_sPasswordDigest, QString& a_sError);

    VornServices_CheckContentPassword(VornController* a_pController, QString a_sPath,
                                      const QString& a_sPasswordDigest, QString& a_sError);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    const QString& m_sPasswordDigest;
    QString& m_sError;
};

} // namespace kestrane
