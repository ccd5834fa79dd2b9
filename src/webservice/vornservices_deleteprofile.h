#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/deleteprofile": removes one of the user's profiles. On success the
// name leaves the profile list of the settings store and deleteProfileDone()
// is emitted; a failure is reported through deleteProfileError(QString) and
// leaves the list as it was.
class VornServices_DeleteProfile : public VornServices_Base
{
public:
    // 0 when deleted, 1 after the report.
    static int callService(VornController* a_pController, const QString& a_sProfileName, int a_nProfileId);

    VornServices_DeleteProfile(VornController* a_pController, QString a_sPath, const QString& a_sProfileName,
                               int a_nProfileId);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sProfileName;
    int m_nProfileId;
};

} // namespace kestrane
