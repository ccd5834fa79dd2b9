#pragma once

#include <QString>

namespace kestrane {

class VornController;

// "/printer/updatePrinter": whether another version of the program is
// offered. A plain request (no session, nonce or signature) that ends the
// sign-in either way.
class VornServices_CheckAppUpdate
{
public:
    // Emits the controller's updateApplication(version, URL, text) when
    // another version with a download address is offered, else
    // connectUserDoneSig(); a failure is not reported.
    static void callService(VornController* a_pController, const QString& a_sServerUrl);
};

} // namespace kestrane
