#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/profile": one sending profile of the user, as the service keeps
// it (the profile record reads it: VornPrinterProfile::fill).
class VornServices_Profile : public VornServices_Base
{
public:
    // 0 with the service's answer in a_rAnswer; 1 after a report through
    // a_fReport.
    static int callService(VornAccount& a_oAccount, const QString& a_sName, int a_nId,
                           rapidjson::Document& a_rAnswer, const Report& a_fReport);

    VornServices_Profile(VornAccount& a_oAccount, QString a_sName, int a_nId, rapidjson::Document& a_rAnswer,
                         Report a_fReport);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sName;
    int m_nId;
    rapidjson::Document& m_rAnswer;
    Report m_fReport;
};

} // namespace kestrane
