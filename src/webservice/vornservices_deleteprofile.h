#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/deleteprofile": removes one of the user's profiles.
class VornServices_DeleteProfile : public VornServices_Base
{
public:
    // 0 when deleted, 1 after a report through a_fReport.
    static int callService(VornAccount& a_oAccount, const QString& a_sProfileName, int a_nProfileId,
                           const Report& a_fReport);

    VornServices_DeleteProfile(VornAccount& a_oAccount, const QString& a_sProfileName, int a_nProfileId,
                               Report a_fReport);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sProfileName;
    int m_nProfileId;
    Report m_fReport;
};

} // namespace kestrane
