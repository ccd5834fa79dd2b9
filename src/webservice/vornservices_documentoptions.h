#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

class VornController;

// "/printer/documentsecurity": what the service keeps of a document already
// sent, named by the controller's content name: its company, title, version,
// description, keywords, rights, protection mode, recipients and consultation
// period, and on request the content keys wrapped for the sender with the
// document's integrity value and content-password material. On success the
// controller holds them and documentOptionsRetrieved() is emitted; a failure
// is reported through documentPreparationError(QString).
class VornServices_DocumentOptions : public VornServices_Base
{
public:
    // 0 on success, 1 after the report.
    static int callService(VornController* a_pController, bool a_bRetrieveKey);
    // The same read, a refusal told, an unknown outcome left to the caller.
    static VornCallOutcome read(VornController* a_pController, bool a_bRetrieveKey);

    VornServices_DocumentOptions(VornController* a_pController, QString a_sPath, bool a_bRetrieveKey);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    // The consultation period: two texts or two integers, seconds since 1970 UTC.
    void readPeriod(const rapidjson::Value& a_oAnswer);
    // The stored keys, integrity value and content password; 0 or 1 after the report.
    int readKeys(const rapidjson::Value& a_oAnswer);

    bool m_bRetrieveKey;
};

} // namespace kestrane
