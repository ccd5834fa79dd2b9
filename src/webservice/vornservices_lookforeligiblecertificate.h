#pragma once

#include "webservice/vornservices_base.h"

#include <QStringList>

namespace kestrane {

// "/account/vornpass/authorizedCA": the certificate authorities accepted for
// a certificate sign-in. Nothing in the program offers that sign-in yet.
class VornServices_LookForEligibleCertificate : public VornServices_Base
{
public:
    // 0 with the authorities appended to a_lAuthorities; 1 after a report
    // through a_fReport.
    static int callService(VornAccount& a_oAccount, QStringList& a_lAuthorities, const Report& a_fReport);

    VornServices_LookForEligibleCertificate(VornAccount& a_oAccount, QString a_sPath,
                                            QStringList& a_lAuthorities, Report a_fReport);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QStringList& m_lAuthorities;
    Report m_fReport;
};

} // namespace kestrane
