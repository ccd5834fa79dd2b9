#pragma once

#include "webservice/vornservices_base.h"

#include <QMap>
#include <QPair>

namespace kestrane {

// "/printer/saveprofile": stores the caller's current options (the
// controller's getProfileDatas map, which each mode extends) as a named
// profile. The call ends saved, with a profile of that name that was not to
// be replaced (status 1 without "error"), or failed, told through the
// caller's report.
//
// A save whose answer was lost may have been stored: the user reads so
// (the report), and the caller's Unsure keeps the name and what was sent.
// When the same save then meets a profile of that
// name, the service is asked what that profile holds ("/printer/configuration"
// for its id, "/printer/profile" for its options): exactly what was sent is
// the save that was lost, taken as done (Saved); anything else is a
// profile to ask about (NameTaken); no answer leaves it unknown, and
// a refusal of those reads (the profile deleted meanwhile) is told in the
// service's words.
// Before a save is said to be done, the user's list of profiles is read again
// ("/printer/configuration") into the settings store, so that the profile
// lists of this run offer it. The service signs its answers, not the
// request each answers: a save said taken counts only once that list holds
// the profile (and a replaced profile, read, holds what was sent); else it is
// told as a save whose answer was lost.
class VornServices_SaveProfile : public VornServices_Base
{
public:
    // A save whose answer was lost: its name and what it sent.
    struct Unsure
    {
        bool bUnsure = false;
        QString sName;
        QMap<QString, QString> mSent;
    };
    enum class End
    {
        Saved,
        NameTaken,
        Failed
    };
    struct Outcome
    {
        End eEnd = End::Failed;
        // Saved: the user's profiles as the service now lists them, when the
        // list could be read.
        bool bListed = false;
        QMap<QString, QPair<int, QString>> mProfiles;
    };

    // Saves a_mOptions under a_sProfileName; a failure is told through
    // a_fReport (nothing once the session closes). a_rUnsure is the
    // caller's, read and kept across saves.
    static Outcome callService(VornAccount& a_oAccount, QMap<QString, QString> a_mOptions, QString a_sProfileName,
                               bool a_bOverwrite, Unsure& a_rUnsure, const Report& a_fReport);

    VornServices_SaveProfile(VornAccount& a_oAccount, QString a_sPath, QMap<QString, QString> a_mOptions,
                             QString a_sProfileName, bool a_bOverwrite, Unsure& a_rUnsure, Report a_fReport);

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
    // After a save the service said taken: whether its list now holds the
    // profile (replacing one, whether that one holds what was sent), the
    // list then in a_rOutcome. a_rsError: the transport's text when it
    // could not tell.
    Held confirmSaved(Outcome& a_rOutcome, QString& a_rsError);

    QString m_sProfileName;
    bool m_bOverwrite;
    QMap<QString, QString> m_mOptions;
    Unsure& m_rUnsure;
    Report m_fReport;
    QMap<QString, QString> m_mSent;
    // The name was taken and the save is the one whose answer was lost.
    bool m_bAskWhatIsHeld = false;
    // The service holds what was sent under that name.
    bool m_bSaved = false;
    // A profile of that name exists, not to be replaced.
    bool m_bNameTaken = false;
};

} // namespace kestrane
