#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/reservedocument" for a printed document: the service gives the
// new document its content name, under which it is encrypted, uploaded and
// declared, and names the sender's company. On success the account holds the
// company and its identifier and the caller gets the content name; a failure
// is told through the caller's report.
class VornServices_ReserveDocumentID : public VornServices_Base
{
public:
    // 0 with the name in a_sContentName, 1 after the report (a_sContentName
    // untouched).
    static int callService(VornAccount& a_oAccount, QString& a_sContentName, const Report& a_fReport);

    VornServices_ReserveDocumentID(VornAccount& a_oAccount, QString a_sType, QString& a_sContentName,
                                   Report a_fReport);

    // The three members of a reservation answer, checked before anything is
    // stored: an empty text when they were all there and are now in the
    // account and a_sContentName, else the error to report. The content name
    // becomes part of the upload address and of a cache folder's path, so a
    // name with other characters than those of the service's names fails the
    // reservation here rather than the sending at its end.
    static QString storeReservation(VornAccount& a_oAccount, const rapidjson::Value& a_oAnswer,
                                    QString& a_sContentName);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sType;
    QString& m_sContentName;
    Report m_fReport;
};

} // namespace kestrane
