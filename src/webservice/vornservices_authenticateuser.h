#pragma once

#include "core/vornaccount.h"
#include "webservice/vornservices_base.h"

#include <vector>

namespace kestrane {

// "/account/vornpass/authenticate/<login hex>/<machine>": ends a password
// sign-in. Proves the private key (a signature of the identity nonce, the
// request's own signature with the sign string "<login hex>/<machine>") and
// the password (its scrypt proof). The answer tells whether the content is
// protected by a content password and whether the account is shared.
class VornServices_AuthenticateUser : public VornServices_Base
{
public:
    // What a taken answer tells.
    struct Result
    {
        // The content (a_sContentName) is protected by a content password,
        // proved with this salt and scrypt cost (1024 unless the answer
        // gives another).
        bool bContentPassword = false;
        QString sContentHashSalt;
        int nContentScryptCost = 1024;
        // A shared account, and the persons behind it.
        bool bSharedAccount = false;
        std::vector<sSharedUser> vSharedUsers;
    };

    // Authenticates the account's identity, for the content a_sContentName
    // when there is one: a refusal told through a_fReport, an unknown
    // outcome left to the caller; a_rResult filled once taken.
    static VornCallOutcome authenticate(VornAccount& a_oAccount, const QString& a_sContentName,
                                        const char* a_sPassword, const Report& a_fReport, Result& a_rResult);

    VornServices_AuthenticateUser(VornAccount& a_oAccount, QString a_sPath, QString a_sContentName,
                                  QString a_sPasswordDigest, QString a_sSignString, Report a_fReport,
                                  Result& a_rResult);
    ~VornServices_AuthenticateUser() override;

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sContentName;
    QString m_sPasswordDigest;
    Report m_fReport;
    Result& m_rResult;
};

} // namespace kestrane
