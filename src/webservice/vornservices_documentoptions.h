#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

class VornController;

// "/printer/documentsecurity": what the service keeps of a document already
// sent, named by the controller's content name: its company, title, version,
// description, keywords, rights, protection mode, recipients and consultation
// period, and on request the content keys wrapped for the sender with the
// document's integrity value and content-password material. On success the
// controller's document draft holds them, with the answer as the stored
// document's state that the user sees, and documentOptionsRetrieved() is
// emitted; a failure is reported through documentPreparationError(QString).
class VornServices_DocumentOptions : public VornServices_Base
{
public:
    // 0 on success, 1 after the report.
    static int callService(VornController* a_pController, bool a_bRetrieveKey);
    // The same call with the keys, which only reads: the answer, checked as
    // callService checks it, is copied into a_oAnswer and nothing of it is
    // kept. A refusal's text goes to a_rsError, reported to nobody (empty
    // once the session closes); an unknown outcome is the caller's.
    static VornCallOutcome fetch(VornController* a_pController, rapidjson::Document& a_oAnswer, QString& a_rsError);
    // Keeps what an answer that fetch() gave holds, as callService does with
    // its own (documentOptionsRetrieved() follows); 0, or 1 after the report.
    static int keep(VornController* a_pController, const rapidjson::Value& a_oAnswer);

    VornServices_DocumentOptions(VornController* a_pController, QString a_sPath, bool a_bRetrieveKey);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    // Writes a checked answer into the controller; 0, or 1 after the report.
    int keepAnswer(const rapidjson::Value& a_oAnswer);
    // The consultation period: two texts or two integers, seconds since 1970 UTC.
    void readPeriod(const rapidjson::Value& a_oAnswer);
    // The stored keys, integrity value and content password; 0 or 1 after the report.
    int readKeys(const rapidjson::Value& a_oAnswer);

    bool m_bRetrieveKey;
    // Set by read(): where the answer goes, and the failure's text.
    rapidjson::Document* m_pAnswer = nullptr;
    QString m_sError;
};

} // namespace kestrane
