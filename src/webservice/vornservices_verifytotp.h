#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/account/vornpass/verify-totp": validates this device with a TOTP code.
// Neither nonce nor signatures: the device has no session yet.
class VornServices_VerifyTOTP : public VornServices_Base
{
public:
    // 0 when the code was accepted; 1 with the message in a_sError. The
    // invalid-code flag tells a refused code (status 1 without text) from
    // other failures.
    static int callService(VornAccount& a_oAccount, const QString& a_sCode, bool a_bCertificate,
                           bool& a_bInvalidCode, QString& a_sError);

    VornServices_VerifyTOTP(VornAccount& a_oAccount, QString a_sPath, QString a_sCode, QString& a_sError,
                            bool& a_bInvalidCode, bool a_bCertificate);
    ~VornServices_VerifyTOTP() override;

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;
    int specialReturnCode(int a_nStatus) override;

private:
    QString m_sCode;
    QString& m_sError;
    bool& m_bInvalidCode;
    bool m_bCertificate;
};

} // namespace kestrane
