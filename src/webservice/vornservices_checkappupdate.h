#pragma once

#include <QString>

#include <rapidjson/document.h>

namespace kestrane {

class VornController;

// "/printer/updatePrinter": whether another version of the program is
// offered. A plain request (no session, nonce or request signature) that
// ends the sign-in either way; its answer counts only under the service's
// signature.
class VornServices_CheckAppUpdate
{
public:
    // Emits the controller's updateApplication(version, URL, text) when
    // another version with a download address is offered in an answer signed
    // with the service's key, else connectUserDoneSig(); a failure is not
    // reported.
    static void callService(VornController* a_pController, const QString& a_sServerUrl);
    // Reads an offer from the answer: false unless it names a version other
    // than this one and a download address.
    static bool readOffer(const rapidjson::Value& a_oAnswer, QString& a_sVersion, QString& a_sUrl, QString& a_sText);
};

} // namespace kestrane
