#pragma once

#include <QString>

namespace kestrane {

class VornController;

// "/printer/configuration/<login hex>": the configuration the user's
// organisation set on the service, loaded into the settings store. A signed
// call (nonce, signature with the login in hexadecimal as sign string, signed
// answer) that runs the protocol inline.
class VornServices_UserConfiguration
{
public:
    // False on success; true after one report through the controller method
    // a_sErrorMethod, or with none when the session closed before it was sent.
    // With a_pLostAnswerText (null on the call), a request whose answer was
    // lost is not reported: true, the transport's text (not null) in
    // a_pLostAnswerText.
    static bool callService(VornController* a_pController, const QString& a_sServerUrl,
                            const QString& a_sErrorMethod, QString* a_pLostAnswerText = nullptr);
};

} // namespace kestrane
