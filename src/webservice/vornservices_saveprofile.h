#pragma once

#include "webservice/vornservices_base.h"

#include <QMap>

namespace kestrane {

// "/printer/saveprofile": stores the controller's current options (its
// getProfileDatas map, which each mode extends) as a named profile. The
// answers reach the save-profile dialog as controller signals: saved
// (saveProfileDone), a profile of that name exists and was not to be replaced
// (saveProfileDouble, status 1 without "error"), or saveProfileError(QString).
//
// A save whose answer was lost may have been stored: the user reads so
// (saveProfileError), and the controller keeps the name and what was sent
// (unsureProfileSave()). When the same save then meets a profile of that
// name, the service is asked what that profile holds ("/printer/configuration"
// for its id, "/printer/profile" for its options): exactly what was sent is
// the save that was lost, taken as done (saveProfileDone); anything else is a
// profile to ask about (saveProfileDouble); no answer leaves it unknown, and
// a refusal of those reads (the profile deleted meanwhile) is told in the
// service's words.
// Before a save is said to be done, the user's list of profiles is read again
// ("/printer/configuration") into the settings store, so that the profile
// lists of this run offer it.
class VornServices_SaveProfile : public VornServices_Base
{
public:
    // 0 when saved or when the name exists, 1 after the report.
    static int callService(VornController* a_pController, QString a_sProfileName, bool a_bOverwrite);

    VornServices_SaveProfile(VornController* a_pController, QString a_sPath, QString a_sProfileName,
                             bool a_bOverwrite);

    // What the user reads when a save's answer was lost, or the service
    // could not tell afterwards what it holds.
    static QString mayHaveSavedText();
    // True when a profile answer of "/printer/profile" holds exactly the
    // options a save sent (the service's own rendering: the rights as
    // booleans, "TextAlign" for the printed mentions' "Align", member names
    // in any case).
    static bool holdsWhatWasSent(const rapidjson::Value& a_oAnswer, const QMap<QString, QString>& a_mSent);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;
    int specialReturnCode(int a_nStatus) override;

private:
    // After the name was found taken by the save that was lost: whether the
    // service holds what it sent. a_rsError says why it could not tell: no
    // answer of its own (Unknown), or its refusal in its own words (Refused).
    enum class Held
    {
        Yes,
        No,
        Unknown,
        Refused
    };
    Held heldAsSent(QString& a_rsError);

    QString m_sProfileName;
    bool m_bOverwrite;
    QMap<QString, QString> m_mSent;
    // The name was taken and the save is the one whose answer was lost.
    bool m_bAskWhatIsHeld = false;
    // The service holds what was sent under that name.
    bool m_bSaved = false;
};

} // namespace kestrane
