#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/documentsecurity": what the service keeps of a document already
// sent, named by its content name: its company, title, version, description,
// keywords, rights, protection mode, recipients and consultation period, and
// on request the content keys wrapped for the sender with the document's
// integrity value and content-password material. The call checks the answer
// (its members, its recipients' form and depth) and hands it to the caller,
// which keeps what it needs of it.
class VornServices_DocumentOptions : public VornServices_Base
{
public:
    // 0 with the checked answer in a_oAnswer, 1 after the report.
    static int callService(VornAccount& a_oAccount, const QString& a_sContentName, bool a_bRetrieveKey,
                           rapidjson::Document& a_oAnswer, const Report& a_fReport);
    // The same call with the keys, for a caller that must know its outcome:
    // a refusal's text goes to a_rsError, reported to nobody (empty once the
    // session closes); an unknown outcome is the caller's.
    static VornCallOutcome fetch(VornAccount& a_oAccount, const QString& a_sContentName,
                                 rapidjson::Document& a_oAnswer, QString& a_rsError);

    VornServices_DocumentOptions(VornAccount& a_oAccount, QString a_sContentName, bool a_bRetrieveKey,
                                 rapidjson::Document& a_oAnswer);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sContentName;
    bool m_bRetrieveKey;
    rapidjson::Document& m_rAnswer;
    Report m_fReport;
};

} // namespace kestrane
