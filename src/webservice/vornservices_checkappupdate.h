#pragma once

#include <QString>

#include <rapidjson/document.h>

namespace kestrane {

class VornAccount;

// "/printer/updatePrinter": whether another version of the program is
// offered. A plain request (no session, nonce or request signature) that
// ends the sign-in either way; its answer counts only under the service's
// signature.
class VornServices_CheckAppUpdate
{
public:
    // Another version, with its download address and text.
    struct Offer
    {
        bool bOffered = false;
        QString sVersion;
        QString sUrl;
        QString sText;
    };
    // An offer only when a newer version with a download address is offered
    // in an answer signed with the service's key; a failure offers nothing
    // and is not reported.
    static Offer callService(VornAccount& a_oAccount, const QString& a_sServerUrl);
    // Reads an offer from the answer: false unless it names a version newer
    // than this one and a download address.
    static bool readOffer(const rapidjson::Value& a_oAnswer, QString& a_sVersion, QString& a_sUrl, QString& a_sText);
    // Whether a_sVersion (dotted decimal numbers) comes after a_sRunning.
    static bool isNewer(const QString& a_sVersion, const QString& a_sRunning);
};

} // namespace kestrane
