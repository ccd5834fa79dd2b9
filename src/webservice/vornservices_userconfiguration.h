#pragma once

#include "webservice/vorncalloutcome.h"
#include "webservice/vornservices_base.h"

#include <QString>

namespace kestrane {

class VornAccount;

// "/printer/configuration/<login hex>": the configuration the user's
// organisation set on the service, loaded into the account's settings store. A signed
// call (nonce, signature with the login in hexadecimal as sign string, signed
// answer).
class VornServices_UserConfiguration
{
public:
    // Taken once the configuration is loaded; a refusal is told through
    // a_fReport, an unknown outcome left to the caller.
    static VornCallOutcome load(VornAccount& a_oAccount, const QString& a_sServerUrl,
                                const VornServices_Base::Report& a_fReport);
};

} // namespace kestrane
