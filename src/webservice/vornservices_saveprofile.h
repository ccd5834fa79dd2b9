#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/saveprofile": stores the controller's current options (its
// getProfileDatas map, which each mode extends) as a named profile. The
// answers reach the save-profile dialog as controller signals: saved
// (saveProfileDone), a profile of that name exists and was not to be replaced
// (saveProfileDouble, status 1 without "error"), or saveProfileError(QString).
class VornServices_SaveProfile : public VornServices_Base
{
public:
    // 0 when saved or when the name exists, 1 after the report.
    static int callService(VornController* a_pController, QString a_sProfileName, bool a_bOverwrite);

    VornServices_SaveProfile(VornController* a_pController, QString a_sPath, QString a_sProfileName,
                             bool a_bOverwrite);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;
    int specialReturnCode(int a_nStatus) override;

private:
    QString m_sProfileName;
    bool m_bOverwrite;
};

} // namespace kestrane
