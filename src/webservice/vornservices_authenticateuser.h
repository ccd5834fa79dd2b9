#pragma once

#include "webservice/vornservices_base.h"

#include <vector>

namespace kestrane {

struct sSharedUser;

// "/account/vornpass/authenticate/<login hex>/<machine>": ends a password
// sign-in. Proves the private key (a signature of the identity nonce, the
// request's own signature with the sign string "<login hex>/<machine>") and
// the password (its scrypt proof). The answer tells whether the content is
// protected by a content password and whether the account is shared.
class VornServices_AuthenticateUser : public VornServices_Base
{
public:
    // 0 on success, 1 after a report through the controller's connectUserError.
    static int callService(VornController* a_pController, bool& a_bSharedAccount,
                           std::vector<sSharedUser>& a_vSharedUsers, const char* a_sPassword);
    // The same call, a refusal told, an unknown outcome left to the caller.
    static VornCallOutcome authenticate(VornController* a_pController, bool& a_bSharedAccount,
                                        std::vector<sSharedUser>& a_vSharedUsers, const char* a_sPassword);

    VornServices_AuthenticateUser(VornController* a_pController, QString a_sPath, bool& a_bSharedAccount,
                                  std::vector<sSharedUser>& a_vSharedUsers, QString a_sPasswordDigest,
                                  QString a_sSignString);
    ~VornServices_AuthenticateUser() override;

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    bool& m_bSharedAccount;
    std::vector<sSharedUser>& m_vSharedUsers;
    QString m_sPasswordDigest;
};

} // namespace kestrane
