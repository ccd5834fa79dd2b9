#pragma once

#include "webservice/vornservices_base.h"

#include <QString>

namespace kestrane {

class VornAccount;

// "/account/vornpass/identity/pki/<thumbprint>/<machine>[/<code>][/mail]":
// the identity of a certificate account. Like the password form it stores
// the session and the identity nonce; it carries no private key. Nothing in
// the program fills the certificate thumbprint, so only the second-factor
// dialog of a sign-in without password reaches this call.
class VornServices_UserIdentityPKI
{
public:
    // The step results of VornServices_UserIdentity.
    static int callService(VornAccount& a_oAccount, const QString& a_sServerUrl,
                           const VornServices_Base::Report& a_fReport, bool a_bMail, QString& a_sError,
                           const QString& a_sTotp);
};

} // namespace kestrane
