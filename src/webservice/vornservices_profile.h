#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

class VornPrinterProfile;

// "/printer/profile": one sending profile of the user, read into a profile
// object. Rights that the answer does not give as booleans are the
// controller's current ones; option texts that are not strings are the print
// controller's current records; recipients come only from a string
// "enlistmentusers". A failure is reported through loadProfileError(QString).
class VornServices_Profile : public VornServices_Base
{
public:
    // 0 when the profile was filled, 1 after the report.
    static int callService(VornController* a_pController, VornPrinterProfile& a_oProfile);

    VornServices_Profile(VornController* a_pController, QString a_sPath, VornPrinterProfile& a_oProfile);

    // Fills the profile from an answer of status 0 (also used by the tests).
    static void fillProfile(VornController* a_pController, VornPrinterProfile& a_oProfile,
                            const rapidjson::Value& a_oAnswer);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    VornPrinterProfile& m_oProfile;
};

} // namespace kestrane
