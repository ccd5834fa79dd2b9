#pragma once

#include "webservice/vorncalloutcome.h"

#include <QString>

namespace kestrane {

class VornController;

// "/printer/configuration/<login hex>": the configuration the user's
// organisation set on the service, loaded into the settings store. A signed
// call (nonce, signature with the login in hexadecimal as sign string, signed
// answer).
class VornServices_UserConfiguration
{
public:
    // False on success; true after one report through the controller method
    // a_sErrorMethod, or with none when the session closed before it was sent.
    static bool callService(VornController* a_pController, const QString& a_sServerUrl,
                            const QString& a_sErrorMethod);
    // The same call, a refusal told, an unknown outcome left to the caller.
    static VornCallOutcome load(VornController* a_pController, const QString& a_sServerUrl,
                                const QString& a_sErrorMethod);
};

} // namespace kestrane
